/*
 * Mirrors the meter manager's meters in a list and hands the user's picks back to it. Manager
 * signals land in slots that find the meter's row with rowOf(), refill its item through setItem()
 * and book its busy state through setBusyRow(). Selection runs both ways: a pick goes out by
 * metersSelectionChanged(), and the manager's own change comes in by onSelectedMeterChanged() with
 * the selection model's signals blocked, so that it does not echo. The busy rows and the
 * delegate's busy state must change together.
 */
#include "meterlistwidget.h"

#include "../internal/meterresponse.h"
#include "../setup/metersetupdialog.h"
#include "meterlistroles.h"
#include "meterrowsview.h"
#include "meterselectorstyleditemdelegate.h"

#include <corvane/devices/metermanager.h>
#include <corvane/devices/metersetupwidget.h>
#include <corvane/shell/iapplication.h>
#include <meter/ichannel.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/style/sidebarliststyle.h>

#include <QApplication>
#include <QCursor>
#include <QListView>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRegion>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

namespace Sondrel {
namespace Internal {

// The model, delegate, view and layout are children of the widget, which deletes them; nothing is
// freed here.
class MeterListWidgetPrivate
{
public:
    Application::IApplication *application = nullptr;
    // Turns null by itself once the manager is destroyed, so it is tested before each use.
    QPointer<Application::MeterManager> meterManager;
    QStandardItemModel *model = nullptr;
    MeterSelectorStyledItemDelegate *delegate = nullptr;
    MeterRowsView *view = nullptr;
    QVBoxLayout *layout = nullptr;
    // Rows of busy meters; persistent, so removing rows does not shift them
    // onto other meters.
    QList<QPersistentModelIndex> busyRows;

    // Compares the meter pointers, not serial numbers, so two meters of one model stay apart. A
    // null or unlisted meter gives -1, which callers test before they touch the model.
    int rowOf(Meter::MeterPtr const &meter) const
    {
        if (!meter)
            return -1;
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->item(row)->data(MeterListMeterRole).value<Meter::MeterPtr>() == meter)
                return row;
        return -1;
    }
    bool isBusyRow(int row) const
    {
        for (QPersistentModelIndex const &index : busyRows)
            if (index.row() == row)
                return true;
        return false;
    }
    // Marks the row busy or not; answers whether that changed.
    bool setBusyRow(int row, bool busy)
    {
        // Stops a repeat before it reaches the delegate: busy, busy, idle on one row gives one
        // setBusy(true) and one setBusy(false).
        if (busy == isBusyRow(row))
            return false;
        if (busy) {
            busyRows.append(QPersistentModelIndex(model->index(row, 0)));
        } else {
            for (int i = busyRows.size() - 1; i >= 0; --i)
                if (busyRows.at(i).row() == row)
                    busyRows.removeAt(i);
        }
        delegate->setBusy(busy);
        return true;
    }
    // Needs a meter that is not null. The state it writes is 0 for closed or 1 for open, never 2,
    // so a caller that knows the meter is busy writes 2 afterwards.
    void setItem(Meter::MeterPtr const &meter, QStandardItem *item)
    {
        item->setData(QVariant::fromValue(meter), MeterListMeterRole);
        QString const model = QString::fromLatin1(meter->model());
        QString const serial = QString::fromLatin1(meter->serialNumber());
        QString name;
        // Alias Bench, model M5 and serial 17 give "Bench (M5 - 17)"; without the serial "Bench
        // (M5)", without the alias "M5 - 17", with neither "M5". The arg() with several arguments
        // replaces its markers in one pass, so an alias containing %2 stays as typed.
        if (meter->supportsAlias() && !meter->alias().isEmpty())
            name = serial.isEmpty()
                ? QStringLiteral("%1 (%2)").arg(meter->alias(), model)
                : QStringLiteral("%1 (%2 - %3)").arg(meter->alias(), model, serial);
        else
            name = serial.isEmpty() ? model : QStringLiteral("%1 - %2").arg(model, serial);
        item->setData(name, MeterListNameRole);
        QString const connection = meterConnectionLine(
            *meter,
            meterManager ? meterManager->meterResponse(meter) : Meter::ReplyWatch::Reading());
        item->setData(connection, MeterListConnectionRole);
        // Whole, wherever the sidebar shortens them.
        item->setToolTip(name + QLatin1Char('\n') + connection);
        item->setData(meter->isOpen() ? 1 : 0, MeterListStateRole);
        item->setEditable(false);
    }
};

} // namespace Internal

using namespace Internal;

// A null application is allowed: there is no manager to connect to then, and the list stays empty.
MeterListWidget::MeterListWidget(Application::IApplication *application, QWidget *parent)
    : QWidget(parent)
    , d(new MeterListWidgetPrivate)
{
    d->application = application;
    d->meterManager = application ? application->meterManager() : nullptr;
    d->model = new QStandardItemModel(this);
    d->delegate = new MeterSelectorStyledItemDelegate(this);
    connect(d->delegate, &MeterSelectorStyledItemDelegate::repaintRequest, this,
            &MeterListWidget::updateBusyIcon);

    d->view = new MeterRowsView(MeterListStateRole, this);
    d->view->setObjectName(QStringLiteral("MeterListView"));
    d->view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    d->view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->view->setFrameShape(QFrame::NoFrame);
    d->view->setUniformItemSizes(true);
    d->view->setSelectionMode(QAbstractItemView::SingleSelection);
    Utils::applySidebarListStyle(d->view);
    d->view->setItemDelegate(d->delegate);
    d->view->setModel(d->model);
    // Installed after the view's own filter on its viewport, this one runs first, so eventFilter()
    // sets the delegate's mode before the rows are painted.
    d->view->viewport()->installEventFilter(this);
    d->layout = new QVBoxLayout(this);
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->layout->addWidget(d->view);

    // setModel() gave the view a new selection model, so this connection has to come after it.
    connect(d->view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MeterListWidget::metersSelectionChanged);
    connect(d->view, &QListView::doubleClicked, this, &MeterListWidget::meterItemClicked);
    if (Application::MeterManager *meters = d->meterManager.data()) {
        using M = Application::MeterManager;
        connect(meters, &M::meterAdded, this, &MeterListWidget::onMeterAdded);
        connect(meters, &M::meterRemoved, this, &MeterListWidget::onMeterRemoved);
        connect(meters, &M::meterOpened, this, &MeterListWidget::onMeterOpened);
        connect(meters, &M::meterClosed, this, &MeterListWidget::onMeterClosed);
        connect(meters, &M::meterBusyChanged, this, &MeterListWidget::onMeterBusyChanged);
        connect(meters, &M::linkMetersChanged, this, &MeterListWidget::onLinkMetersChanged);
        connect(meters, &M::selectedMeterChanged, this, &MeterListWidget::onSelectedMeterChanged);
        connect(meters, &M::meterFriendlyNameChanged, this,
                &MeterListWidget::onMeterFriendlyNameChanged);
        // A meter that turns slow or silent, or answers again.
        connect(meters, &M::meterResponseChanged, this,
                &MeterListWidget::onMeterFriendlyNameChanged);
    }
    updateMeters();
}

MeterListWidget::~MeterListWidget() = default;

Meter::MeterPtr MeterListWidget::selectedMeter() const
{
    for (QModelIndex const &index : d->view->selectionModel()->selectedIndexes())
        if (Meter::MeterPtr const meter = index.data(MeterListMeterRole).value<Meter::MeterPtr>())
            return meter;
    return Meter::MeterPtr();
}

// A null meter changes nothing; an unlisted one clears the selection without the manager being
// told.
void MeterListWidget::setSelectedMeter(Meter::MeterPtr const &meter)
{
    if (!meter)
        return;
    {
        // Unblocked, the clearing would reach metersSelectionChanged() with nothing selected and
        // set the manager's meter to null.
        QSignalBlocker blocker(d->view->selectionModel());
        d->view->selectionModel()->clearSelection();
    }
    int const row = d->rowOf(meter);
    // This select is not blocked, so metersSelectionChanged() passes the meter on to the manager.
    if (row >= 0)
        d->view->selectionModel()->select(d->model->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect
                                              | QItemSelectionModel::Rows);
    // The blocked clearing left the view unpainted.
    d->view->viewport()->update();
}

void MeterListWidget::updateMeters()
{
    // Each entry stands for one setBusy(true) and is undone by one setBusy(false). This comes
    // before clear(), which removes the rows the entries point to.
    while (!d->busyRows.isEmpty()) {
        d->busyRows.removeLast();
        d->delegate->setBusy(false);
    }
    d->model->clear();
    if (!d->meterManager)
        return;
    for (Meter::MeterPtr const &meter : d->meterManager->meters()) {
        if (!meter)
            continue;
        auto *item = new QStandardItem;
        d->setItem(meter, item);
        d->model->appendRow(item);
        // setItem() wrote 1 for an open meter; 2 marks it busy. setBusyRow() needs a row number,
        // which the item has only after appendRow().
        if (meter->isBusy() && meter->isOpen()) {
            item->setData(2, MeterListStateRole);
            d->setBusyRow(item->row(), true);
        }
    }
    setSelectedMeter(d->meterManager->selectedMeter());
}

void MeterListWidget::onMeterAdded(Meter::MeterPtr meter)
{
    // The meter may be listed already; a second row for it would never be updated, as rowOf()
    // stops at the first.
    if (!meter || d->rowOf(meter) >= 0)
        return;
    auto *item = new QStandardItem;
    d->setItem(meter, item);
    d->model->appendRow(item);
    if (meter->isBusy() && meter->isOpen()) {
        item->setData(2, MeterListStateRole);
        d->setBusyRow(item->row(), true);
    }
}

void MeterListWidget::onMeterRemoved(Meter::MeterPtr meter)
{
    int const row = d->rowOf(meter);
    if (row < 0)
        return;
    // A busy meter that goes takes its share of the animation with it.
    d->setBusyRow(row, false);
    // Comes after setBusyRow(): once the row is gone, its persistent index no longer matches the
    // row number and the busy mark could not be found.
    d->model->removeRow(row);
}

void MeterListWidget::onMeterOpened(Meter::MeterPtr meter)
{
    int const row = d->rowOf(meter);
    if (row >= 0)
        d->setItem(meter, d->model->item(row));
}

// Drops the busy mark itself, so the animation does not wait for an idle signal from a meter that
// closed while busy.
void MeterListWidget::onMeterClosed(Meter::MeterPtr meter)
{
    int const row = d->rowOf(meter);
    if (row < 0)
        return;
    d->setBusyRow(row, false);
    d->setItem(meter, d->model->item(row));
}

// Serves meterResponseChanged too, as the connection line is made from the response. setItem()
// resets the state to 0 or 1, so a 2 is read first and put back afterwards; otherwise a rename
// during a reading would show the meter as idle.
void MeterListWidget::onMeterFriendlyNameChanged(Meter::MeterPtr meter)
{
    int const row = d->rowOf(meter);
    if (row >= 0) {
        int const state = d->model->item(row)->data(MeterListStateRole).toInt();
        d->setItem(meter, d->model->item(row));
        if (state == 2)
            d->model->item(row)->setData(2, MeterListStateRole);
    }
}

// Closed wins over busy: a closed meter reported busy gets state 0 and no busy mark, while an open
// one gets 2 when busy and 1 when not.
void MeterListWidget::onMeterBusyChanged(Meter::MeterPtr meter, bool busy)
{
    int const row = d->rowOf(meter);
    if (row < 0)
        return;
    QStandardItem *item = d->model->item(row);
    bool const nowBusy = meter->isOpen() && busy;
    item->setData(meter->isOpen() ? (busy ? 2 : 1) : 0, MeterListStateRole);
    // Counted per meter: a meter that reports busy twice counts once.
    d->setBusyRow(row, nowBusy);
}

void MeterListWidget::onLinkMetersChanged() { }

// The select is blocked here as well as the clearing, since the manager already knows its choice.
// A null or unlisted meter leaves no row selected.
void MeterListWidget::onSelectedMeterChanged()
{
    if (!d->meterManager)
        return;
    Meter::MeterPtr const selected = d->meterManager->selectedMeter();
    {
        QSignalBlocker blocker(d->view->selectionModel());
        d->view->selectionModel()->clearSelection();
        int const row = d->rowOf(selected);
        if (row >= 0)
            d->view->selectionModel()->select(d->model->index(row, 0),
                                              QItemSelectionModel::ClearAndSelect
                                                  | QItemSelectionModel::Rows);
    }
    d->view->viewport()->update();
}

void MeterListWidget::metersSelectionChanged(QItemSelection const &selected, QItemSelection const &)
{
    if (!d->meterManager)
        return;
    QModelIndexList const indexes = d->view->selectionModel()->selectedIndexes();
    if (indexes.isEmpty()) {
        d->meterManager->setSelectedMeter(Meter::MeterPtr());
        return;
    }
    // Rows just picked are tried before the rest of the selection, so the newest pick wins where
    // both hold a meter.
    QModelIndexList candidates = selected.indexes();
    candidates += indexes;
    for (QModelIndex const &index : qAsConst(candidates))
        if (Meter::MeterPtr const meter = index.data(MeterListMeterRole).value<Meter::MeterPtr>()) {
            d->meterManager->setSelectedMeter(meter);
            return;
        }
}

void MeterListWidget::maybeRemoveMeter()
{
    Meter::MeterPtr const meter = selectedMeter();
    if (!meter)
        return;
    QString const model = QString::fromLatin1(meter->model());
    QString const serial = QString::fromLatin1(meter->serialNumber());
    QString const name = serial.isEmpty() ? model : QStringLiteral("%1 - %2").arg(model, serial);
    Utils::showBox(
        this,
        Utils::removalQuestion(tr("Remove meter"),
                               tr("Are you sure you want to remove the meter %1?").arg(name)),
        [this](int result) { removeMeter(result); });
}

void MeterListWidget::removeMeter(int result)
{
    if (result != QMessageBox::Ok || !d->meterManager)
        return;
    // The row itself goes when the manager's meterRemoved signal reaches onMeterRemoved().
    if (Meter::MeterPtr const meter = selectedMeter())
        d->meterManager->removeMeter(meter);
}

void MeterListWidget::meterItemClicked(QModelIndex const &index)
{
    showQuickSetup(index.data(MeterListMeterRole).value<Meter::MeterPtr>());
}

void MeterListWidget::showQuickSetup(Meter::MeterPtr meter)
{
    if (!meter || !d->meterManager)
        return;
    Application::MeterSetupWidget *setup
        = d->meterManager->createSetupWidget(meter->model(), nullptr);
    if (!setup)
        return;
    setup->setMeter(meter);
    PopupWidget *popup = createQuickSetup(d->application, setup);
    popup->setObjectName(QStringLiteral("MeterSetupPopup"));
    // Starts at the list's right edge, centred on the pointer's height: with the pointer at y 500
    // and a setup 200 high, the top is at 400.
    QPoint const corner(d->view->mapToGlobal(QPoint(d->view->width(), 0)).x(),
                        QCursor::pos().y() - setup->height() / 2);
    popup->move(corner);
    popup->adjustWithinDesktop();
    popup->show();
}

PopupWidget *MeterListWidget::createQuickSetup(Application::IApplication *application,
                                               Application::MeterSetupWidget *setupWidget)
{
    return new MeterSetupPopup(application, setupWidget);
}

// The animation's next frame: the busy icons are painted again, and nothing
// else of their rows.
void MeterListWidget::updateBusyIcon()
{
    for (QPersistentModelIndex const &index : qAsConst(d->busyRows))
        if (index.isValid())
            d->view->viewport()->update(d->delegate->iconRect(d->view->rowRect(index)));
}

// A paint within the rows' icons (an animation frame, a meter turning busy
// or idle) needs the icons alone: the texts lie beside them.
bool MeterListWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->view->viewport() && event->type() == QEvent::Paint) {
        QRegion const shown = static_cast<QPaintEvent *>(event)->region();
        QRegion icons;
        for (int row = 0; row < d->model->rowCount(); ++row)
            icons += d->delegate->iconRect(d->view->rowRect(d->model->index(row, 0)));
        // Nothing is left after the subtraction only if the paint stays within icons; one pixel of
        // text in the region turns the mode off. Without rows there are no icons, and the mode is
        // off as well.
        d->delegate->setIconsOnly(!icons.isEmpty() && (shown - icons).isEmpty());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Sondrel
