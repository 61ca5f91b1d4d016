/*
 * Shows the colour profiles of a manager as a numbered list with a small gamut picture, from which
 * a profile can be dragged or removed. The widget copies what a row shows into a standard item
 * model under its own roles, and the delegate and the drag code read only those roles. When the
 * manager reports a change, the whole model is rebuilt instead of patched. A move of the current
 * row is passed on as colorProfileSelectionChanged().
 */
#include "colorprofilelistwidget.h"

#include "../colorprofiledrop.h"
#include "../colorprofiletext.h"
#include "internal/sidebarrowtext.h"
#include "sidebarstyle.h"

#include <corvane/libraries/colorprofilemanager.h>
#include <spectrane/colorimetry/cie.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <utils/dialogs/dialogseam.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QDragMoveEvent>
#include <QHelpEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

namespace Pexaro {
namespace Internal {

// The keys under which updateColorProfiles() stores a row. No item gets a display text, so the
// delegate has to draw everything from these.
enum ColorProfileRole {
    ProfileRole = Qt::UserRole,
    ProfileNameRole = Qt::UserRole + 1,
    GamutIconRole = Qt::UserRole + 2,
    SubHeaderRole = Qt::UserRole + 4,
    BuiltInProfileRole = Qt::UserRole + 5
};

class ColorProfileListWidgetPrivate
{
public:
    // Becomes null when the manager is destroyed, so the methods that use it test it first.
    QPointer<Application::ColorProfileManager> manager;
    QStandardItemModel *model = nullptr;
    ColorProfileSelectorDelegate *delegate = nullptr;
    ColorProfileListView *view = nullptr;
    QVBoxLayout *layout = nullptr;
    bool showFactory = true;

    Spectrane::ColorProfilePtr firstSelected() const
    {
        QModelIndexList const selected = view->selectionModel()->selectedIndexes();
        if (selected.isEmpty())
            return Spectrane::ColorProfilePtr();
        return selected.first().data(ProfileRole).value<Spectrane::ColorProfilePtr>();
    }
};

// Draws in chromaticity units: the painter is scaled so that the square from 0 to 1 fills the 48
// pixels. The point x = 0.64, y = 0.33 lands near pixel 31, 16.
QIcon gamutIcon(Spectrane::ColorProfile const &profile)
{
    QImage image(48, 48, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before drawing.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(48, 48);
        // Width 0 gives a cosmetic pen, one pixel wide at any scale. A width of 1 would be scaled
        // to 48 pixels and cover the picture.
        painter.setPen(QPen(Qt::darkGray, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(QPolygonF(Spectrane::CIE::CIEPoints(Spectrane::CIExy2Degree)),
                            Qt::OddEvenFill);
        painter.setPen(QPen(Qt::black, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(QBrush(Qt::lightGray, Qt::SolidPattern));
        QPolygonF triangle;
        triangle << profile.red().CIExy() << profile.green().CIExy() << profile.blue().CIExy();
        painter.drawPolygon(triangle);
    }
    // Pixel rows count downwards but y grows upwards, so the image is flipped top to bottom. The
    // painter's block has ended by now, so nothing is still drawing on the image.
    return QIcon(QPixmap::fromImage(image.mirrored(false, true)));
}

// The caller owns the result until it passes it to a QDrag, which then takes it over. A receiver
// must read the payload with the stream operator that matches the one used here.
QMimeData *colorProfileMimeData(Spectrane::ColorProfile const &profile)
{
    QByteArray payload;
    {
        QDataStream stream(&payload, QIODevice::WriteOnly);
        stream << profile;
    }
    auto *data = new QMimeData;
    data->setData(colorProfileMimeType(), payload);
    return data;
}

ColorProfileSelectorDelegate::ColorProfileSelectorDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

ColorProfileSelectorDelegate::~ColorProfileSelectorDelegate() = default;

void ColorProfileSelectorDelegate::setShowIcon(bool show)
{
    m_showIcon = show;
}

QFont ColorProfileSelectorDelegate::headerFont(QFont const &font) const
{
    QFont f = font;
    // 75 is the bold weight on Qt 5's scale of 0 to 99.
    f.setWeight(75);
    return f;
}

QFont ColorProfileSelectorDelegate::subHeaderFont(QFont const &font) const
{
    QFont f = font;
    f.setWeight(qMax(0, font.weight() - 2));
    return f;
}

QSize ColorProfileSelectorDelegate::sizeHint(QStyleOptionViewItem const &option,
                                             QModelIndex const &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // Room for two lines plus 20 pixels: a font 16 pixels high gives 32 + 20 = 52, and one 10
    // pixels high gives 22 + 20 = 42 through the minimum. The height depends only on the font,
    // which lets the view treat all rows as equally tall.
    return QSize(option.rect.width(), qMax(2 * option.fontMetrics.height(), 22) + 20);
}

// The number is the position in the list, counted from 1, so it can change when the list is
// rebuilt. The name is inserted last, so a "%1" inside it stays as it is.
QString ColorProfileSelectorDelegate::rowName(QModelIndex const &index)
{
    return QStringLiteral("%1. %2")
        .arg(index.row() + 1)
        .arg(index.data(ProfileNameRole).toString());
}

int ColorProfileSelectorDelegate::room(QStyleOptionViewItem const &option)
{
    // Beside the gamut, to the right edge of the row's text, where the
    // values are clipped.
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    // QRect::right() is the last pixel inside, hence the + 1. The 43 is the left edge at which
    // paint() starts the text and must change together with it. A text rectangle ending at pixel
    // 199 leaves 199 + 1 - 43 = 157.
    return style->subElementRect(QStyle::SE_ItemViewItemText, &option, nullptr).right() + 1 - 43;
}

bool ColorProfileSelectorDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                             QStyleOptionViewItem const &option,
                                             QModelIndex const &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Uses the same name, font, margin and room as paint(), so that the tip and the drawing agree
    // on what was cut.
    QString const tip = SidebarRowText::cutRowToolTip(
        rowName(index), headerFont(option.font), index.data(SubHeaderRole).toString(),
        int(QTextDocument().documentMargin()), room(option));
    // An empty text means there is nothing to add for this row, so a tip left from another row is
    // taken down.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(event->globalPos(), tip, view, view->visualRect(index));
    return true;
}

// Draws in layers: the base class first, then the gamut picture, the name, and the values as rich
// text. The painter's font, pen, shift and clip are changed on the way and put back by restore()
// for the next row.
void ColorProfileSelectorDelegate::paint(QPainter *painter, QStyleOptionViewItem const &option,
                                         QModelIndex const &index) const
{
    QStyleOptionViewItem opt(option);
    bool const builtIn = index.data(BuiltInProfileRole).toBool();
    // The items carry no display text or decoration, so this draws just the row's background and
    // selection. It must come first or it would cover the rest.
    QStyledItemDelegate::paint(painter, opt, index);
    painter->save();
    QFont const header = headerFont(opt.font);
    QFont const subHeader = subHeaderFont(opt.font);
    bool const selected = opt.state & QStyle::State_Selected;
    QColor const pen = builtIn
        ? QColor(selected ? Qt::lightGray : Qt::darkGray)
        : opt.palette.color(QPalette::Current,
                            selected ? QPalette::HighlightedText : QPalette::Text);
    int const x = opt.rect.left();
    int const y = opt.rect.top();
    if (m_showIcon) {
        QIcon const icon = index.data(GamutIconRole).value<QIcon>();
        QSize const size = icon.actualSize(QSize(32, 32), QIcon::Normal, QIcon::Off);
        // For a 32 pixel picture this is 8 pixels right of and 7 below the row's corner.
        painter->drawPixmap(x + size.width() / 2 - 8, y + size.height() / 2 - 9,
                            icon.pixmap(size, QIcon::Normal, QIcon::Off));
    }
    QFontMetrics const headerMetrics(header);
    QFontMetrics const subMetrics(subHeader);
    painter->setFont(header);
    painter->setPen(pen);
    painter->drawText(QPoint(43, y + headerMetrics.ascent() + 2),
                      Internal::SidebarRowText::elidedName(rowName(index), header, room(opt)));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::lightGray);
    // With an ascent of 12 and a height of 15 the values start 12 + 15 - 12 = 15 pixels below the
    // top of the row.
    QPoint const origin(43, y + subMetrics.ascent() + subMetrics.height() - 12);
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    QRect const textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, nullptr);
    // The document draws itself from its own 0, 0, so the painter is moved there. The clip below
    // is therefore measured from the new origin: a text rectangle ending at 199 gives 199 - 43 =
    // 156 as the last pixel, a width of 157 as in room().
    painter->translate(origin);
    QRect const clip(QPoint(0, 0), textRect.bottomRight() - origin);
    painter->setClipRect(clip, Qt::ReplaceClip);
    context.clip = clip;
    // The values that fit the clip whole; the tool tip says them all.
    std::unique_ptr<QTextDocument> const values = Internal::SidebarRowText::fittedValues(
        index.data(SubHeaderRole).toString(), int(QTextDocument().documentMargin()), room(opt));
    values->documentLayout()->draw(painter, context);
    painter->restore();
}

void ColorProfileListView::dragMoveEvent(QDragMoveEvent *event)
{
    event->accept();
}

// Drags the current row and ignores the actions offered: only a copy is made, so the list keeps
// its row. An invalid index, a different kind of model or an empty profile ends it quietly.
void ColorProfileListView::startDrag(Qt::DropActions)
{
    QModelIndex const index = selectionModel()->currentIndex();
    auto *model = qobject_cast<QStandardItemModel *>(this->model());
    if (!index.isValid() || !model)
        return;
    QStandardItem *item = model->itemFromIndex(index);
    if (!item)
        return;
    Spectrane::ColorProfilePtr const profile
        = item->data(ProfileRole).value<Spectrane::ColorProfilePtr>();
    if (!profile)
        return;
    QPixmap const pixmap
        = item->data(GamutIconRole).value<QIcon>().pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off);
    auto *drag = new QDrag(this);
    drag->setMimeData(colorProfileMimeData(*profile));
    // Puts the pointer at the lower left of the picture, at 5, 32 for one 32 pixels high, so that
    // the picture does not hide the target.
    drag->setHotSpot(QPoint(5, pixmap.height()));
    drag->setPixmap(pixmap);
    drag->exec(Qt::CopyAction);
}

} // namespace Internal

using namespace Internal;

ColorProfileListWidget::ColorProfileListWidget(Application::ColorProfileManager *manager,
                                               QWidget *parent)
    : QWidget(parent)
    , d(new ColorProfileListWidgetPrivate)
{
    d->manager = manager;
    d->delegate = new ColorProfileSelectorDelegate(this);
    d->view = new ColorProfileListView(this);
    d->view->setObjectName(QStringLiteral("ColorProfileListView"));
    d->view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    d->view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->view->setFrameStyle(0);
    d->view->setItemDelegate(d->delegate);
    d->view->setDragEnabled(true);
    d->view->setDragDropMode(QAbstractItemView::DragOnly);
    d->view->setUniformItemSizes(true);
    d->view->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->view->setWindowTitle(tr("ColorProfiles"));
    d->view->setAttribute(Qt::WA_MacShowFocusRect, false);
    d->view->setAlternatingRowColors(true);
    d->view->setStyleSheet(QStringLiteral("QListView { show-decoration-selected: 1; }")
                           + sidebarListStyleSheet());
    d->model = new QStandardItemModel(this);
    // The view gets a new selection model together with its model, so the connection to
    // selectionModel() below has to come after this.
    d->view->setModel(d->model);
    d->layout = new QVBoxLayout(this);
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->layout->addWidget(d->view);

    connect(d->view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            QOverload<QModelIndex const &, QModelIndex const &>::of(
                &ColorProfileListWidget::colorProfileSelectionChanged));
    // Without a manager the list simply stays empty. The final call fills it with what the manager
    // already holds, since the signals report only later changes.
    if (manager) {
        connect(manager, &Application::ColorProfileManager::colorProfileAdded, this,
                &ColorProfileListWidget::onColorProfileAdded);
        connect(manager, &Application::ColorProfileManager::colorProfileRemoved, this,
                &ColorProfileListWidget::onColorProfileRemoved);
        connect(manager, &Application::ColorProfileManager::reset, this,
                QOverload<>::of(&ColorProfileListWidget::updateColorProfiles));
    }
    updateColorProfiles();
}

ColorProfileListWidget::~ColorProfileListWidget() = default;

Spectrane::ColorProfilePtr ColorProfileListWidget::selectedColorProfile() const
{
    for (QModelIndex const &index : d->view->selectionModel()->selectedIndexes())
        if (auto profile = index.data(ProfileRole).value<Spectrane::ColorProfilePtr>())
            return profile;
    return Spectrane::ColorProfilePtr();
}

void ColorProfileListWidget::setSelectedColorProfile(Spectrane::ColorProfilePtr profile)
{
    if (!profile)
        return;
    for (int row = 0; row < d->model->rowCount(); ++row) {
        QModelIndex const index = d->model->index(row, 0);
        // Compares the pointers, not the contents, so an equal copy of a listed profile is not
        // found.
        if (index.data(ProfileRole).value<Spectrane::ColorProfilePtr>() == profile) {
            // Changes the selection but not the current row. As colorProfileSelectionChanged()
            // follows the current row, this call does not emit it.
            d->view->selectionModel()->select(index, QItemSelectionModel::Select);
            d->view->scrollTo(index, QAbstractItemView::EnsureVisible);
        }
    }
}

bool ColorProfileListWidget::showFactoryColorProfiles() const
{
    return d->showFactory;
}

void ColorProfileListWidget::setShowFactoryColorProfiles(bool enable)
{
    if (enable == d->showFactory)
        return;
    d->showFactory = enable;
    updateColorProfiles();
}

void ColorProfileListWidget::updateColorProfiles()
{
    // Clearing also drops the view's selection. It happens before the manager is tested, so a list
    // whose manager has gone ends up empty.
    d->model->clear();
    if (!d->manager)
        return;
    // Built-in profiles come first and the others follow in the same model, so the row numbers run
    // on: after three built-in ones the next is number 4.
    if (d->showFactory)
        updateColorProfiles(d->manager->factoryColorProfiles(), true);
    updateColorProfiles(d->manager->colorProfiles(), false);
}

void ColorProfileListWidget::updateColorProfiles(QList<Spectrane::ColorProfilePtr> const &profiles,
                                                 bool factory)
{
    // The name, values and picture are worked out once per row here. A profile changed later looks
    // the same in the list until the next rebuild. Null entries get no row and so use up no
    // number.
    for (Spectrane::ColorProfilePtr const &profile : profiles) {
        if (!profile)
            continue;
        auto *item = new QStandardItem;
        item->setData(QVariant::fromValue(profile), ProfileRole);
        QString const subHeader
            = QStringLiteral("<font size='2'>%1</font>").arg(colorProfileChromaticities(*profile));
        item->setData(profile->name(), ProfileNameRole);
        item->setData(subHeader, SubHeaderRole);
        item->setData(gamutIcon(*profile), GamutIconRole);
        item->setData(factory, BuiltInProfileRole);
        item->setEditable(false);
        d->model->appendRow(item);
    }
}

// Which profile was added does not matter: rebuilding keeps the order and the numbering in line
// with the manager.
void ColorProfileListWidget::onColorProfileAdded(Spectrane::ColorProfilePtr)
{
    updateColorProfiles();
}

void ColorProfileListWidget::onColorProfileRemoved(Spectrane::ColorProfilePtr)
{
    updateColorProfiles();
}

void ColorProfileListWidget::colorProfileSelectionChanged(QModelIndex const &current,
                                                          QModelIndex const &)
{
    if (!current.isValid()) {
        // The second argument is true for a profile that is not built in. With no current row the
        // signal carries an empty profile and true.
        emit colorProfileSelectionChanged(Spectrane::ColorProfilePtr(), true);
        return;
    }
    emit colorProfileSelectionChanged(current.data(ProfileRole).value<Spectrane::ColorProfilePtr>(),
                                      !current.data(BuiltInProfileRole).toBool());
}

void ColorProfileListWidget::colorProfileItemClicked(QModelIndex const &) { }

// Only asks. The removal itself waits for the answer, which reaches removeColorProfile() through
// the callback.
void ColorProfileListWidget::maybeRemoveColorProfile()
{
    Spectrane::ColorProfilePtr const profile = d->firstSelected();
    if (!profile)
        return;
    Utils::showBox(
        this,
        Utils::removalQuestion(
            tr("Remove color profile"),
            tr("Are you sure you want to remove the color profile \"%1\"?").arg(profile->name())),
        [this](int result) { removeColorProfile(result); });
}

void ColorProfileListWidget::removeColorProfile(int result)
{
    if (result != QMessageBox::Ok)
        return;
    // The selection is read again when the answer arrives, and nothing is removed if it or the
    // manager has gone by then.
    Spectrane::ColorProfilePtr const profile = d->firstSelected();
    if (!profile || !d->manager)
        return;
    d->manager->removeColorProfile(profile);
    updateColorProfiles();
}

} // namespace Pexaro
