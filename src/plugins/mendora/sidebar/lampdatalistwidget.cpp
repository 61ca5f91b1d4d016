/*
 * Turns the light source manager's records into rows of a standard item model and paints them with
 * a delegate. Each row carries its title, its description markup and the shared record pointer
 * under separate roles; the delegate reads the first two, selection and removal the last. Manager
 * signals and filter changes all lead to updateLampDataList(), which rebuilds the whole model
 * instead of patching rows, so indexes and the selection do not outlive a change. Selection
 * changes are reported through canDelete, and removal runs in two steps: a question, then the call
 * that acts on its answer.
 */
#include "lampdatalistwidget.h"

#include <utils/dialogs/dialogseam.h>
#include <utils/style/sidebarliststyle.h>

#include <corvane/libraries/lightsourcemanager.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QVBoxLayout>

namespace Calibrator {

namespace Internal {

class LampDataListWidgetPrivate
{
public:
    // Turns null by itself when the manager is destroyed, which is why the methods test it before
    // each use.
    QPointer<Application::LightSourceManager> manager;
    QStandardItemModel *model = nullptr;
    LampDataListDelegate *delegate = nullptr;
    LampDataList *view = nullptr;
    QVBoxLayout *layout = nullptr;
    // The value -1 lies outside the real types and means that no type filter is set.
    Spectrane::RadiometricType type = Spectrane::RadiometricType(-1);
    bool filterExpired = false;
};

LampDataListDelegate::LampDataListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

// Draws in two coordinate systems: the title in the view's coordinates, the description after the
// painter has been moved to its origin. The save and restore pair keeps that shift, the clip and
// the pen from leaking into the next row.
void LampDataListDelegate::paint(QPainter *painter, QStyleOptionViewItem const &option,
                                 QModelIndex const &index) const
{
    // The base class supplies the background and the selection highlight. The rows set no display
    // text, so it writes nothing where the two lines go.
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    QFont title = option.font;
    title.setWeight(75);
    QFont metrics = option.font;
    metrics.setWeight(qMax(0, option.font.weight() - 2));
    QPalette::ColorGroup const group
        = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    bool const selected = option.state & QStyle::State_Selected;
    painter->setPen(
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(title);
    // Text is placed by its baseline, hence the added ascent. The elision width leaves 6 pixels on
    // either side: a row 200 wide gives the title 188.
    QFontMetrics const titleMetrics(title);
    // A long name is shortened with an ellipsis (the row's tool tip holds
    // it whole), never cut at the row's edge.
    painter->drawText(
        QPoint(6, option.rect.top() + titleMetrics.ascent() + 2),
        titleMetrics.elidedText(QStringLiteral("%1. %2")
                                    .arg(index.row() + 1)
                                    .arg(index.data(LampDataListWidget::TitleRole).toString()),
                                Qt::ElideRight, qMax(0, option.rect.width() - 12)));
    QTextDocument document;
    // The description is made of the record's own texts and numbers; its
    // markup is the list's.
    document.setHtml(index.data(LampDataListWidget::DescriptionRole).toString().trimmed());
    QFontMetrics const small(metrics);
    // With an ascent of 12 and a height of 15 the description starts 12 + 15 - 12 = 15 pixels
    // below the row's top.
    QPoint const origin(6, option.rect.top() + small.ascent() + small.height() - 12);
    QWidget const *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    QRect const textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
    // The document layout draws from (0, 0), so the painter is moved instead. The clip is set
    // after the move and therefore has the origin subtracted from its corner; it stops long
    // descriptions from running past the item's text area.
    painter->translate(origin);
    painter->setClipRect(QRect(QPoint(0, 0), textRect.bottomRight() - origin));
    QAbstractTextDocumentLayout::PaintContext context;
    // Grey on the list, the highlight's text colour on a selected row
    // (grey on the highlight is unreadable).
    QColor const detail
        = selected ? option.palette.color(group, QPalette::HighlightedText) : QColor(128, 128, 128);
    // The colour is set in all three groups so that it holds whichever one the layout reads.
    for (QPalette::ColorGroup g : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        context.palette.setColor(g, QPalette::Text, detail);
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

// Depends on the font alone, not on the record, which is what lets the view assume uniform item
// sizes. A font 15 pixels high gives max(30, 32) + 10 = 42, one 20 high gives 50.
QSize LampDataListDelegate::sizeHint(QStyleOptionViewItem const &option, QModelIndex const &) const
{
    return QSize(option.rect.width(), qMax(2 * QFontMetrics(option.font).height(), 32) + 10);
}

} // namespace Internal

LampDataListWidget::LampDataListWidget(Application::LightSourceManager *manager, QWidget *parent)
    : QWidget(parent)
    , d(new Internal::LampDataListWidgetPrivate)
{
    d->manager = manager;
    d->delegate = new Internal::LampDataListDelegate(this);
    d->view = new Internal::LampDataList(this);
    d->view->setObjectName(QStringLiteral("LampDataListView"));
    d->view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    d->view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->view->setFrameShape(QFrame::NoFrame);
    d->view->setUniformItemSizes(true);
    d->view->setSelectionMode(QAbstractItemView::SingleSelection);
    d->view->setWindowTitle(tr("Lamp Data"));
    Utils::applySidebarListStyle(d->view);
    // The view does not take ownership of the delegate; it lives as a child of this widget.
    d->view->setItemDelegate(d->delegate);
    d->model = new QStandardItemModel(this);
    d->view->setModel(d->model);
    d->layout = new QVBoxLayout(this);
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->layout->addWidget(d->view);

    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would watch the wrong one. The overload is named because the slot also exists for
    // model indexes.
    connect(d->view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            qOverload<QItemSelection const &, QItemSelection const &>(
                &LampDataListWidget::lampDataSelectionChanged));
    connect(d->view, &QListView::doubleClicked, this, &LampDataListWidget::lampDataItemClicked);
    if (manager) {
        connect(manager, &Application::LightSourceManager::lampDataAdded, this,
                &LampDataListWidget::onLampDataAdded);
        connect(manager, &Application::LightSourceManager::lampDataRemoved, this,
                &LampDataListWidget::onLampDataRemoved);
        connect(manager, &Application::LightSourceManager::reset, this,
                qOverload<>(&LampDataListWidget::updateLampDataList));
    }
    updateLampDataList();
}

LampDataListWidget::~LampDataListWidget() = default;

QString LampDataListWidget::typeWord(int type)
{
    switch (type) {
    case 0:
        return tr("Radiance");
    case 1:
        return tr("Irradiance");
    case 2:
        return tr("Radiant Intensity");
    case 3:
        return tr("Radiant Flux");
    default:
        return tr("None");
    }
}

// The model is emptied even without a manager, so a vanished library leaves an empty list and not
// stale rows.
void LampDataListWidget::updateLampDataList()
{
    d->model->clear();
    if (d->manager)
        updateLampDataList(d->manager->lampDataList());
}

// Appends to the model without clearing it; the overload without arguments does that first. Null
// records and those that fail either filter are skipped, so row numbers count the listed records,
// not the library's.
void LampDataListWidget::updateLampDataList(QList<Colorimeter::LampDataPtr> const &list)
{
    for (Colorimeter::LampDataPtr const &record : list) {
        if (!record)
            continue;
        if (int(d->type) != -1 && record->type() != d->type)
            continue;
        if (d->filterExpired && record->hasCalibrationExpired())
            continue;
        auto *item = new QStandardItem;
        item->setEditable(false);
        item->setData(QStringLiteral("%1 [%2]").arg(record->name(), typeWord(record->type())),
                      TitleRole);
        // Each arg call fills the lowest marker left, so the date, passed last, lands in %4
        // although it stands first in the text. A spectrum from 380 to 780 in steps of 5 reads
        // "380 to 780 nm. every 5 nm."
        Spectrane::Spectrum const spectrum = record->spectrum();
        // The name is shown by the title line; the description is markup,
        // so nothing of the record's own text goes into it unescaped.
        item->setData(tr("Expires on: %4 (%1 to %2 nm. every %3 nm.)")
                          .arg(spectrum.start())
                          .arg(spectrum.end())
                          .arg(spectrum.delta())
                          .arg(record->calibrationDue()
                                   .toString(QStringLiteral("dd-MMM-yyyy"))
                                   .toHtmlEscaped()),
                      DescriptionRole);
        // The shared pointer keeps the record alive while its row exists and serves as the row's
        // identity in setSelectedLampData.
        item->setData(QVariant::fromValue(record), LampDataRole);
        item->setToolTip(record->name());
        d->model->appendRow(item);
    }
}

// Single selection mode means that the first index is the whole selection. Without one the result
// is a null pointer, which callers must test.
Colorimeter::LampDataPtr LampDataListWidget::selectedLampData() const
{
    QModelIndexList const selected = d->view->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return Colorimeter::LampDataPtr();
    return selected.first().data(LampDataRole).value<Colorimeter::LampDataPtr>();
}

// Compares pointers, not contents: an equal copy of a record is not found. A record that a filter
// hides has no row, and the selection then stays as it is.
void LampDataListWidget::setSelectedLampData(Colorimeter::LampDataPtr const &lampData)
{
    if (!lampData)
        return;
    for (int row = 0; row < d->model->rowCount(); ++row) {
        QModelIndex const index = d->model->index(row, 0);
        if (index.data(LampDataRole).value<Colorimeter::LampDataPtr>() == lampData) {
            d->view->selectionModel()->select(index, QItemSelectionModel::Select);
            return;
        }
    }
}

void LampDataListWidget::setRadiometricType(Spectrane::RadiometricType type)
{
    if (type == d->type)
        return;
    d->type = type;
    // Sent before the rebuild, so a directly connected slot sees the new type but still the old
    // rows.
    emit radiometricTypeChanged(type);
    updateLampDataList();
}

Spectrane::RadiometricType LampDataListWidget::radiometricType() const
{
    return d->type;
}

void LampDataListWidget::setFilterExpired(bool filter)
{
    if (filter == d->filterExpired)
        return;
    d->filterExpired = filter;
    updateLampDataList();
}

bool LampDataListWidget::filterExpired() const
{
    return d->filterExpired;
}

void LampDataListWidget::addReading(Meter::IReadingPtr) { }

// Asks first and hands the box's result to removeLampData; nothing is removed here.
void LampDataListWidget::maybeRemoveLampData()
{
    Colorimeter::LampDataPtr const record = selectedLampData();
    if (!record)
        return;
    Utils::showBox(
        this,
        Utils::removalQuestion(QWidget::tr("Remove Lamp Data"),
                               QWidget::tr("Are you sure you want to remove the lamp data \"%1\"?")
                                   .arg(record->name())),
        [this](int result) { removeLampData(result); });
}

// Acts on the row selected at the time of the call, since the question passes on no record. Any
// result but Ok leaves the library untouched.
void LampDataListWidget::removeLampData(int result)
{
    if (result != QMessageBox::Ok || !d->manager)
        return;
    Colorimeter::LampDataPtr const record = selectedLampData();
    // The list is rebuilt only when the manager reports success.
    if (record && d->manager->removeLampData(record))
        updateLampDataList();
}

void LampDataListWidget::onLampDataAdded(Colorimeter::LampDataPtr)
{
    updateLampDataList();
}

void LampDataListWidget::onLampDataRemoved(Colorimeter::LampDataPtr)
{
    updateLampDataList();
}

// The first argument holds just the newly selected rows. With at most one row selected, an empty
// one means that the row was deselected, and canDelete(false) goes out.
void LampDataListWidget::lampDataSelectionChanged(QItemSelection const &selected,
                                                  QItemSelection const &)
{
    emit canDelete(!selected.indexes().isEmpty());
}

void LampDataListWidget::lampDataSelectionChanged(QModelIndex const &current, QModelIndex const &)
{
    emit canDelete(current.isValid());
}

void LampDataListWidget::lampDataItemClicked(QModelIndex const &) { }

} // namespace Calibrator
