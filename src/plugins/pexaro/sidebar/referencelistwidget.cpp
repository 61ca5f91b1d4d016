/*
 * Lists the references of a ReferenceManager, numbered and with their values, and lets the user
 * add, edit and remove them. The manager is the source: the item model is a copy that
 * updateReferences rebuilds after a signal from it or a change of the factory setting. Each item
 * carries its reference, reading and ready-made text under the roles, and the delegate paints rows
 * and makes tool tips from these. A dropped reading goes from the model to addReading, a double
 * click opens the same kind of dialog on an existing row, and removal asks first.
 */
#include "referencelistwidget.h"

#include "internal/sidebarrowtext.h"
#include "sidebarstyle.h"

#include <colorimeter/ireadings.h>
#include <corvane/libraries/reference.h>
#include <corvane/libraries/referencemanager.h>
#include <corvane/model/readingstandardmodel.h>
#include <numbers/typednumber.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <utils/dialogs/dialogseam.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDragMoveEvent>
#include <QHelpEvent>
#include <QLayout>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

namespace Pexaro {
namespace Internal {

// ReadingRole holds what normalReading() gave, which is what the row shows; the reference itself,
// under ReferenceObjectRole, leads to the plain reading.
enum ReferenceRole {
    ReadingRole = Qt::UserRole,
    ReferenceObjectRole = Qt::UserRole + 1,
    NameRole = Qt::UserRole + 4,
    IconRole = Qt::UserRole + 5,
    ValuesRole = Qt::UserRole + 6,
    BuiltInRole = Qt::UserRole + 7
};

class ReferenceList : public QListView
{
public:
    using QListView::QListView;

protected:
    // Answers without the base class and its test of the row below the cursor, so a drag over
    // empty space is accepted as well.
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        // A reference dragged within its own list is no new reading.
        if (event->source() == this
            && qobject_cast<Application::ReadingMimeData const *>(event->mimeData())) {
            event->ignore();
            return;
        }
        event->accept();
    }
};

// Turns a dropped reading into a question to the user: instead of filling a row, updateDropItem
// passes the reading to the widget, whose addReading opens a dialog and tells the manager.
class ReferenceReadingStandardModel : public Application::ReadingStandardModel
{
public:
    // The parent is also the receiver of drops. The cast succeeds because the widget makes its
    // model in its constructor's body, when it already counts as a ReferenceListWidget; another
    // kind of parent leaves m_list null and drops without effect.
    explicit ReferenceReadingStandardModel(QObject *parent)
        : Application::ReadingStandardModel(parent)
        , m_list(qobject_cast<ReferenceListWidget *>(parent))
    { }
    void updateDropItem(int, QVariant const &value) override
    {
        // A value that holds no reading gives a null pointer and stops here; addReading does not
        // test for it.
        Meter::IReadingPtr const reading = value.value<Meter::IReadingPtr>();
        if (reading && m_list)
            m_list->addReading(reading);
    }

private:
    QPointer<ReferenceListWidget> m_list;
};

// helpEvent and paint use the same title weight and the same inset of 43 pixels. If one changes
// alone, the tool tip no longer matches what the row cuts off.
class ReferenceListDelegate : public QStyledItemDelegate
{
    static QString rowName(QModelIndex const &index)
    {
        // Rows count from 1, so row 0 with the name White reads "1. White". The name goes in last,
        // so a "%1" within it is not taken for a place to fill.
        return QStringLiteral("%1. %2").arg(index.row() + 1).arg(index.data(NameRole).toString());
    }
    // Beside the icon, to the row's right edge.
    static int room(QStyleOptionViewItem const &option) { return option.rect.width() - 43; }

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &) const override
    {
        // Two text lines but at least 32, plus 10: a line spacing of 15 gives 42 and one of 20
        // gives 50. The index plays no part, as setUniformItemSizes on the view requires.
        return QSize(option.rect.width(), qMax(2 * option.fontMetrics.lineSpacing(), 32) + 10);
    }
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, QStyleOptionViewItem const &option,
                   QModelIndex const &index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QFont title = option.font;
        title.setWeight(75);
        QString const tip = Internal::SidebarRowText::cutRowToolTip(
            rowName(index), title, index.data(ValuesRole).toString(), 0, room(option));
        if (tip.isEmpty()) {
            // A tip still open from another row has to go when this row has none.
            QToolTip::hideText();
            return false;
        }
        QToolTip::showText(event->globalPos(), tip, view, view->visualRect(index));
        return true;
    }
    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override
    {
        // The base class goes first, for the background and the selection. setItem gives the items
        // no display text or decoration, so the name, values and icon are drawn here.
        QStyledItemDelegate::paint(painter, option, index);
        // The painter goes on to other rows, so the font, pen, shift and clip set below have to be
        // undone at the end.
        painter->save();
        QFont title = option.font;
        title.setWeight(75);
        QFont values = option.font;
        values.setWeight(qMax(0, option.font.weight() - 2));
        QFontMetrics const titleMetrics(title);
        QFontMetrics const valuesMetrics(values);
        QIcon const icon = index.data(IconRole).value<QIcon>();
        if (!icon.isNull()) {
            // The pixmap is placed by its top left corner: one 22 wide starts 13 from the row's
            // left edge and ends before the text at 43.
            QSize const size = icon.actualSize(option.decorationSize);
            painter->drawPixmap(option.rect.left() + size.width() / 2 + 2,
                                option.rect.top() + size.height() / 2 + 6,
                                icon.pixmap(size, QIcon::Normal, QIcon::Off));
        }
        // A selected row is drawn in the highlight's text colour, a
        // built-in one too: grey on the highlight can hardly be read.
        bool const builtIn = index.data(BuiltInRole).toBool();
        bool const selected = option.state & QStyle::State_Selected;
        QColor const color = selected ? option.palette.color(QPalette::HighlightedText)
            : builtIn                 ? QColor(Qt::darkGray)
                                      : option.palette.color(QPalette::Text);
        painter->setFont(title);
        painter->setPen(color);
        painter->drawText(
            option.rect.left() + 43, option.rect.top() + titleMetrics.ascent() + 2,
            Internal::SidebarRowText::elidedName(rowName(index), title, room(option)));
        QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        QRect const textRect
            = style->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget);
        // The document is drawn from its top, not from a baseline. With an ascent of 12 and a line
        // spacing of 15 it starts 15 below the row's top.
        QPoint const origin(option.rect.left() + 43,
                            option.rect.top() + valuesMetrics.ascent() + valuesMetrics.lineSpacing()
                                - 12);
        QRect clip(origin,
                   QPoint(qMax(textRect.right(), option.rect.right()), option.rect.bottom()));
        // After the shift the document draws from 0, 0, so the clip is shifted back by the same
        // amount to cover the same pixels. In a row 243 wide it runs from 0 to 199, a width of 200
        // as room() gives the tool tip, unless the style's text rectangle reaches further right.
        painter->translate(origin);
        clip.translate(-origin);
        painter->setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text,
                                 selected ? option.palette.color(QPalette::HighlightedText)
                                          : QColor(Qt::lightGray));
        context.clip = clip;
        // The values that fit whole; the tool tip says them all.
        std::unique_ptr<QTextDocument> const shown = Internal::SidebarRowText::fittedValues(
            index.data(ValuesRole).toString(), 0, clip.width());
        shown->documentLayout()->draw(painter, context);
        painter->restore();
    }
};

// The view, model, delegate and layout are children of the widget and go with it. The manager may
// go first, so it is held by a QPointer and tested before use.
class ReferenceListWidgetPrivate
{
public:
    QPointer<Application::ReferenceManager> manager;
    ReferenceReadingStandardModel *model = nullptr;
    ReferenceListDelegate *delegate = nullptr;
    ReferenceList *view = nullptr;
    QVBoxLayout *layout = nullptr;
    bool showFactoryReferences = true;
    TristimulusEditorDataType displayFormat = Yxy;
    QPointer<QMessageBox> question;

    // The values text (well-formed rich text) and icon of a reading.
    void setValues(QStandardItem *item, Meter::IReadingPtr const &reading) const
    {
        // Made at the first call and not at program start, when there would be no application
        // object for an icon yet.
        static QIcon const photopic(QStringLiteral(":/pexaro/images/bullet_photopic_22x22.png"));
        auto tristimulusReading = reading.dynamicCast<Colorimeter::ITristimulusReading>();
        if (!tristimulusReading) {
            item->setData(QString(), ValuesRole);
            return;
        }
        Spectrane::Tristimulus const t
            = tristimulusReading->tristimulus(Spectrane::ColorMatchingFunctionType(0));
        if (!t.isTristimulus()) {
            item->setData(
                QStringLiteral("<b>Y:</b> %1").arg(Numbers::TypedNumber::numberText(t.Y(), 'g', 6)),
                ValuesRole);
            // A luminance alone replaces whichever icon is there, so setItem has to choose its own
            // before it calls setValues.
            item->setData(photopic, IconRole);
            return;
        }
        QString text;
        switch (displayFormat) {
        case XYZ:
            text = QStringLiteral("<b>X:</b> %1 <b>Y:</b> %2 <b>Z:</b> %3")
                       .arg(Numbers::TypedNumber::numberText(t.X(), 'g', 6))
                       .arg(Numbers::TypedNumber::numberText(t.Y(), 'g', 6))
                       .arg(Numbers::TypedNumber::numberText(t.Z(), 'g', 6));
            break;
        case Yxy:
        case Yuv:
        case Yupvp: {
            QPointF const c = displayFormat == Yxy ? t.CIExy()
                : displayFormat == Yuv             ? t.CIEuv()
                                                   : t.CIEupvp();
            QString const names = displayFormat == Yxy ? QStringLiteral("x|y")
                : displayFormat == Yuv                 ? QStringLiteral("u|v")
                                                       : QStringLiteral("u'|v'");
            // Each arg fills the lowest number left, so the order of the calls is the order on the
            // row. For Yxy with Y = 100, x = 0.3127 and y = 0.329 the row reads Y: 100 x: 0.3127
            // y: 0.3290.
            text = QStringLiteral("<b>Y:</b> %1 <b>%2:</b> %3 <b>%4:</b> %5")
                       .arg(Numbers::TypedNumber::numberText(t.Y(), 'g', 6))
                       .arg(names.section(QLatin1Char('|'), 0, 0))
                       .arg(Numbers::TypedNumber::numberText(c.x(), 'f', 4))
                       .arg(names.section(QLatin1Char('|'), 1, 1))
                       .arg(Numbers::TypedNumber::numberText(c.y(), 'f', 4));
            break;
        }
        default:
            break;
        }
        item->setData(text, ValuesRole);
    }

    void setItem(Application::ReferencePtr const &reference, QStandardItem *item,
                 bool builtIn) const
    {
        static QIcon const spectrum(QStringLiteral(":/pexaro/images/bullet_spectrum_22x22.png"));
        static QIcon const tristimulus(
            QStringLiteral(":/pexaro/images/bullet_tristimulus_22x22.png"));
        // The reference must not be null; both callers test it first. The stored reading is the
        // normalised one, so a changed factor shows only after setItem has run again.
        Meter::IReadingPtr const reading = reference->normalReading();
        item->setData(tristimulus, IconRole);
        item->setData(QVariant::fromValue(reference), ReferenceObjectRole);
        item->setData(QVariant::fromValue(reading), ReadingRole);
        auto spectral = reading.dynamicCast<Colorimeter::ISpectralReading>();
        if (spectral && spectral->spectrum())
            item->setData(spectrum, IconRole);
        setValues(item, reading);
        item->setData(reference->name(), NameRole);
        item->setData(builtIn, BuiltInRole);
        // setFlags replaces the default flags, so a row cannot be edited in place; its name
        // changes through the dialog.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                       | Qt::ItemIsDropEnabled);
    }
};

} // namespace Internal

using namespace Internal;

ReferenceListWidget::ReferenceListWidget(Application::ReferenceManager *manager, QWidget *parent)
    : QWidget(parent)
    , d(new ReferenceListWidgetPrivate)
{
    qRegisterMetaType<Application::ReferencePtr>("Application::ReferencePtr");
    d->manager = manager;
    d->delegate = new ReferenceListDelegate(this);
    d->view = new ReferenceList(this);
    d->view->setObjectName(QStringLiteral("ReferenceListView"));
    d->view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    d->view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->view->setFrameShape(QFrame::NoFrame);
    d->view->setUniformItemSizes(true);
    d->view->setSelectionMode(QAbstractItemView::SingleSelection);
    d->view->setWindowTitle(tr("References"));
    applySidebarListStyle(d->view);
    d->view->setItemDelegate(d->delegate);
    d->view->setDragEnabled(true);
    d->view->setDragDropMode(QAbstractItemView::DragDrop);
    d->model = new ReferenceReadingStandardModel(this);
    // setModel gives the view a new selection model, so the connection to that model has to come
    // after it.
    d->view->setModel(d->model);
    d->layout = new QVBoxLayout(this);
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->layout->addWidget(d->view);

    connect(d->view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ReferenceListWidget::referencesSelectionChanged);
    connect(d->view, &QListView::doubleClicked, this, &ReferenceListWidget::referenceItemClicked);
    if (manager) {
        connect(manager, &Application::ReferenceManager::referenceAdded, this,
                &ReferenceListWidget::onReferenceAdded);
        connect(manager, &Application::ReferenceManager::referenceRemoved, this,
                &ReferenceListWidget::onReferenceRemoved);
        connect(manager, &Application::ReferenceManager::reset, this,
                QOverload<>::of(&ReferenceListWidget::updateReferences));
    }
    updateReferences();
}

ReferenceListWidget::~ReferenceListWidget() = default;

Application::ReferencePtr ReferenceListWidget::selectedReference() const
{
    QModelIndexList const selected = d->view->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return Application::ReferencePtr();
    return selected.first().data(ReferenceObjectRole).value<Application::ReferencePtr>();
}

void ReferenceListWidget::setSelectedReference(Application::ReferencePtr const &reference)
{
    if (!reference)
        return;
    // Looks for the reference itself and not its name, which two rows may share. One that is not
    // listed changes nothing.
    for (int row = 0; row < d->model->rowCount(); ++row) {
        QModelIndex const index = d->model->index(row, 0);
        if (index.data(ReferenceObjectRole).value<Application::ReferencePtr>() == reference) {
            d->view->selectionModel()->select(index, QItemSelectionModel::Select);
            return;
        }
    }
}

bool ReferenceListWidget::showFactoryReferences() const
{
    return d->showFactoryReferences;
}

void ReferenceListWidget::setShowFactoryReferences(bool show)
{
    if (show == d->showFactoryReferences)
        return;
    d->showFactoryReferences = show;
    updateReferences();
}

TristimulusEditorDataType ReferenceListWidget::displayFormat() const
{
    return d->displayFormat;
}

void ReferenceListWidget::setDisplayFormat(TristimulusEditorDataType format)
{
    if (format == d->displayFormat)
        return;
    d->displayFormat = format;
    // Only the texts are written anew, from the stored readings. The rows stay, and with them the
    // selection, which a rebuild would lose.
    for (int row = 0; row < d->model->rowCount(); ++row) {
        QStandardItem *item = d->model->item(row);
        d->setValues(item, item->data(ReadingRole).value<Meter::IReadingPtr>());
    }
}

void ReferenceListWidget::updateReferences()
{
    // Clearing comes before the test of the manager, so one that has gone leaves an empty list.
    // Factory references come first and the numbers run on: after three of them the first of the
    // others is number 4.
    d->model->clear();
    if (!d->manager)
        return;
    if (d->showFactoryReferences)
        updateReferences(d->manager->factoryReferences(), true);
    updateReferences(d->manager->references(), false);
}

void ReferenceListWidget::updateReferences(QList<Application::ReferencePtr> const &references,
                                           bool factory)
{
    for (Application::ReferencePtr const &reference : references) {
        if (!reference)
            continue;
        auto *item = new QStandardItem;
        d->setItem(reference, item, factory);
        // The model takes over the item and deletes it at the next clear().
        d->model->appendRow(item);
    }
}

void ReferenceListWidget::onReferenceAdded(Application::ReferencePtr const &)
{
    // A full rebuild keeps the order and numbers in step with the manager, at the price of the
    // selection.
    updateReferences();
}

void ReferenceListWidget::onReferenceRemoved(Application::ReferencePtr const &)
{
    updateReferences();
}

void ReferenceListWidget::referencesSelectionChanged(QModelIndex const &current,
                                                     QModelIndex const &)
{
    // A built-in row sends false. No current row sends true, and maybeRemoveReference returns by
    // itself when nothing is selected.
    emit canDelete(!current.isValid() || !current.data(BuiltInRole).toBool());
}

void ReferenceListWidget::maybeRemoveReference()
{
    QModelIndexList const selected = d->view->selectionModel()->selectedIndexes();
    if (selected.isEmpty() || !selected.first().data(ReadingRole).value<Meter::IReadingPtr>())
        return;
    Utils::showBox(this,
                   Utils::removalQuestion(tr("Remove reference"),
                                          tr("Are you sure you want to remove the reference %1?")
                                              .arg(selected.first().data(NameRole).toString())),
                   [this](int result) { removeReference(result); });
}

void ReferenceListWidget::removeReference(int result)
{
    if (result != QMessageBox::Ok || !d->manager)
        return;
    // The local pointer keeps the reference alive while the rebuild deletes the item that also
    // holds it.
    Application::ReferencePtr const reference = selectedReference();
    if (reference && d->manager->removeReference(reference))
        updateReferences();
}

void ReferenceListWidget::referenceItemClicked(QModelIndex const &index)
{
    Application::ReferencePtr const reference
        = index.data(ReferenceObjectRole).value<Application::ReferencePtr>();
    if (!index.isValid() || !reference)
        return;
    // A built-in reference keeps its name but not its factor: the name field is off and setName is
    // skipped, while the switch and the factor are written back for both kinds.
    bool const builtIn = index.data(BuiltInRole).toBool();
    AddReferenceDialog dialog(this);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The dialog gets reading(), where the row shows normalReading(), so the two can differ when a
    // factor is on.
    dialog.setReading(reference->reading());
    dialog.setName(reference->name());
    dialog.setNameEnabled(!builtIn);
    dialog.setFactorEnabled(reference->isFactorEnabled());
    dialog.setFactor(reference->normalizingFactor());
    dialog.setFactorVisible(true);
    if (Utils::dialogSeam().runDialog(&dialog) != QDialog::Accepted)
        return;
    if (!builtIn)
        reference->setName(dialog.name());
    reference->setFactorEnabled(dialog.isFactorEnabled());
    reference->setNormalizingFactor(dialog.factor());
    // Just this row is filled again, which brings the new factor into its values without a
    // rebuild.
    if (QStandardItem *item = d->model->itemFromIndex(index))
        d->setItem(reference, item, builtIn);
}

void ReferenceListWidget::addReading(Meter::IReadingPtr reading)
{
    AddReferenceDialog dialog(this);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
    dialog.setReading(reading);
    dialog.setName(tr("Reference"));
    dialog.setFactor(1.0);
    dialog.setFactorEnabled(false);
    // The factor is neither offered nor read back here; it can be set later by a double click on
    // the row.
    dialog.setFactorVisible(false);
    // The manager is tested only after the dialog, since it may have gone while that was open.
    if (Utils::dialogSeam().runDialog(&dialog) != QDialog::Accepted || !d->manager)
        return;
    Application::ReferencePtr const reference(
        new Application::Reference(dialog.name(), dialog.reading()));
    d->manager->addReference(reference);
    // This finds a row only once referenceAdded has led to a rebuild; nothing here adds one
    // directly.
    setSelectedReference(reference);
}

} // namespace Pexaro
