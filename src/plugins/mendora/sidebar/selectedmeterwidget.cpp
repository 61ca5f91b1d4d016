/*
 * Keeps a list of at most one row, which shows the meter manager's selected meter. A changed
 * selection rebuilds the row through updateSelectedMeter(), while opened, closed and busy signals
 * edit the row in place and are ignored for a meter that has none. busyRows and the delegate must
 * stay in step: each entry stands for one setBusy(true) that still needs its setBusy(false). The
 * delegate's repaint requests then redraw just those rows. Removal runs from the question to the
 * manager, and a double click opens the setup pop-up.
 */
#include "selectedmeterwidget.h"

#include "metersetupdialog.h"

#include <sondrel/meterlist/meterlistroles.h>
#include <sondrel/meterlist/meterlistwidget.h>
#include <sondrel/meterlist/meterselectorstyleditemdelegate.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/style/sidebarliststyle.h>

#include <corvane/devices/metermanager.h>
#include <corvane/devices/metersetupwidget.h>
#include <corvane/shell/iapplication.h>
#include <meter/ichannel.h>

#include <QCursor>
#include <QListView>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Calibrator {

namespace Internal {

class SelectedMeterWidgetPrivate
{
public:
    Application::IApplication *application = nullptr;
    QPointer<Application::MeterManager> meterManager;
    QStandardItemModel *model = nullptr;
    Sondrel::MeterSelectorStyledItemDelegate *delegate = nullptr;
    QListView *view = nullptr;
    QVBoxLayout *layout = nullptr;
    // Persistent, so that an entry follows its row and turns invalid when the row goes. Add or
    // remove an entry only together with the matching setBusy() call on the delegate.
    QList<QPersistentModelIndex> busyRows;

    // Cuts at the first zero byte: "M2\0\0" becomes "M2", and bytes without a zero are decoded
    // whole, here as UTF-8.
    static QString textUpToZero(QByteArray const &bytes)
    {
        int const zero = bytes.indexOf('\0');
        return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
    }

    // Gives -1 for a meter without a row. The null test in the loop condition makes a null meter
    // end there too, without looking at a row.
    int rowOf(Meter::MeterPtr const &meter) const
    {
        for (int row = 0; meter && row < model->rowCount(); ++row) {
            if (model->item(row)->data(Sondrel::MeterListMeterRole).value<Meter::MeterPtr>()
                == meter)
                return row;
        }
        return -1;
    }

    // An entry whose row has gone reports row -1, so it can't match a real row.
    bool isBusyRow(int row) const
    {
        for (QPersistentModelIndex const &index : busyRows) {
            if (index.row() == row)
                return true;
        }
        return false;
    }

    // Writes the meter's texts and state into an item, both for a new row and to refresh an old
    // one. The meter must not be null, since it is used without a test.
    void setItem(Meter::MeterPtr const &meter, QStandardItem *item) const
    {
        item->setData(QVariant::fromValue(meter), Sondrel::MeterListMeterRole);
        QString const modelText = textUpToZero(meter->model());
        QString const serial = textUpToZero(meter->serialNumber());
        // "M2" with serial "17" reads "M2 - 17"; without a serial the model stands alone.
        QString const name
            = serial.isEmpty() ? modelText : QStringLiteral("%1 - %2").arg(modelText, serial);
        item->setData(name, Sondrel::MeterListNameRole);
        // Two cases are told apart: a meter without a channel shows "None", one whose channel has
        // an empty name shows "Unknown". This class is no QObject, so tr() is borrowed from the
        // widget, which also sets the translation context.
        QString connection = SelectedMeterWidget::tr("None");
        if (Meter::IChannel::ChannelPtr const channel = meter->channel()) {
            connection = channel->channelName();
            if (connection.isEmpty())
                connection = SelectedMeterWidget::tr("Unknown");
        }
        item->setData(connection, Sondrel::MeterListConnectionRole);
        // Whole, wherever the sidebar shortens them.
        item->setToolTip(name + QLatin1Char('\n') + connection);
        item->setData(meter->isOpen() ? 1 : 0, Sondrel::MeterListStateRole);
        item->setEditable(false);
    }
};

} // namespace Internal

SelectedMeterWidget::SelectedMeterWidget(Application::IApplication *application, QWidget *parent)
    : QWidget(parent)
    , d(new Internal::SelectedMeterWidgetPrivate)
{
    d->application = application;
    d->meterManager = application ? application->meterManager() : nullptr;
    d->delegate = new Sondrel::MeterSelectorStyledItemDelegate(this);
    connect(d->delegate, &Sondrel::MeterSelectorStyledItemDelegate::repaintRequest, this,
            &SelectedMeterWidget::updateBusyIcon);
    d->view = new QListView(this);
    d->view->setObjectName(QStringLiteral("MeterListView"));
    d->view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    d->view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->view->setFrameShape(QFrame::NoFrame);
    d->view->setUniformItemSizes(true);
    d->view->setWindowTitle(tr("Meters"));
    Utils::applySidebarListStyle(d->view);
    d->view->setItemDelegate(d->delegate);
    d->model = new QStandardItemModel(this);
    d->view->setModel(d->model);
    d->layout = new QVBoxLayout(this);
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->layout->addWidget(d->view);

    connect(d->view, &QListView::doubleClicked, this, &SelectedMeterWidget::meterItemClicked);
    if (Application::MeterManager *meters = d->meterManager.data()) {
        using M = Application::MeterManager;
        connect(meters, &M::meterOpened, this, &SelectedMeterWidget::onMeterOpened);
        connect(meters, &M::meterClosed, this, &SelectedMeterWidget::onMeterClosed);
        connect(meters, &M::meterBusyChanged, this, &SelectedMeterWidget::onMeterBusyChanged);
        connect(meters, &M::selectedMeterChanged, this,
                &SelectedMeterWidget::onSelectedMeterChanged);
    }
    // A meter may have been selected before this widget existed, and no signal reports that, so
    // the row is built once here.
    updateSelectedMeter();
}

SelectedMeterWidget::~SelectedMeterWidget() = default;

void SelectedMeterWidget::updateSelectedMeter()
{
    // A busy row that goes takes its share of the animation with it.
    for (int i = 0; i < d->busyRows.size(); ++i)
        d->delegate->setBusy(false);
    d->busyRows.clear();
    // Comes after the busy entries have been settled: from here on their indexes no longer point
    // to a row.
    d->model->clear();
    d->view->setSelectionMode(QAbstractItemView::SingleSelection);
    Meter::MeterPtr const selected
        = d->meterManager ? d->meterManager->selectedMeter() : Meter::MeterPtr();
    // Without a manager or a selected meter the list stays empty.
    if (!selected)
        return;
    auto *item = new QStandardItem;
    d->setItem(selected, item);
    d->model->appendRow(item);
    if (selected->isBusy() && selected->isOpen()) {
        // An item has a valid index only once it is in a model, so appendRow() must come before
        // this.
        d->busyRows.append(QPersistentModelIndex(item->index()));
        d->delegate->setBusy(true);
    }
    // select() marks the row but does not make it the current one, which is why the removal code
    // asks for selectedIndexes() first.
    d->view->selectionModel()->select(
        item->index(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void SelectedMeterWidget::onSelectedMeterChanged()
{
    updateSelectedMeter();
}

// Rewrites the existing item instead of rebuilding the list, so the selection and the busy entry
// of the row survive.
void SelectedMeterWidget::onMeterOpened(Meter::MeterPtr meter)
{
    int const row = d->rowOf(meter);
    if (row >= 0)
        d->setItem(meter, d->model->item(row));
}

// The same refresh serves both directions because setItem() asks the meter itself whether it is
// open.
void SelectedMeterWidget::onMeterClosed(Meter::MeterPtr meter)
{
    onMeterOpened(meter);
}

void SelectedMeterWidget::onMeterBusyChanged(Meter::MeterPtr meter, bool busy)
{
    int const row = d->rowOf(meter);
    if (row < 0)
        return;
    // A closed meter never counts as busy, whatever the signal says. The state is 0 for closed, 1
    // for open and idle and 2 for open and busy: closed with busy set gives 0, open with busy set
    // gives 2.
    bool const nowBusy = meter->isOpen() && busy;
    d->model->item(row)->setData(meter->isOpen() ? (busy ? 2 : 1) : 0, Sondrel::MeterListStateRole);
    // Counted per row: a meter that reports busy twice counts once.
    if (nowBusy == d->isBusyRow(row))
        return;
    if (nowBusy) {
        d->busyRows.append(QPersistentModelIndex(d->model->index(row, 0)));
    } else {
        // Runs backwards so that removeAt() doesn't shift entries that are still to be looked at.
        for (int i = d->busyRows.size() - 1; i >= 0; --i) {
            if (d->busyRows.at(i).row() == row)
                d->busyRows.removeAt(i);
        }
    }
    // Reached only when the row's busy state really changed. For the reports busy, busy, idle the
    // delegate gets true once and false once, which keeps its count even.
    d->delegate->setBusy(nowBusy);
}

// Answers the delegate's repaintRequest by redrawing the busy rows alone; an entry without a row
// is passed over.
void SelectedMeterWidget::updateBusyIcon()
{
    for (QPersistentModelIndex const &index : qAsConst(d->busyRows)) {
        if (index.isValid())
            d->view->update(index);
    }
}

void SelectedMeterWidget::meterItemClicked(QModelIndex const &index)
{
    showQuickSetup(index.data(Sondrel::MeterListMeterRole).value<Meter::MeterPtr>());
}

void SelectedMeterWidget::showQuickSetup(Meter::MeterPtr meter)
{
    if (!meter || !d->meterManager)
        return;
    // The setup widget is chosen by the meter's model; if the manager has none for it, no pop-up
    // appears.
    Application::MeterSetupWidget *setup
        = d->meterManager->createSetupWidget(meter->model(), nullptr);
    if (!setup)
        return;
    setup->setMeter(meter);
    auto *popup = new MeterSetupPopup(d->application, setup);
    popup->setObjectName(QStringLiteral("MeterSetupPopup"));
    // Puts the pop-up's left edge at the right edge of the list and centres it on the mouse
    // pointer by the setup widget's height: with the pointer at y 500 and a height of 200 the top
    // is at 400.
    QPoint const corner(d->view->mapToGlobal(d->view->rect().bottomRight()).x(),
                        QCursor::pos().y() - setup->height() / 2);
    popup->move(corner);
    popup->adjustWithinDesktop();
    popup->show();
}

void SelectedMeterWidget::maybeRemoveMeter()
{
    QModelIndexList const selected = d->view->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    Meter::MeterPtr const meter
        = selected.first().data(Sondrel::MeterListMeterRole).value<Meter::MeterPtr>();
    if (!meter)
        return;
    // Puts the name together by the same rule as setItem(), so the question names the meter as its
    // row does.
    QString const modelText = Internal::SelectedMeterWidgetPrivate::textUpToZero(meter->model());
    QString const serial
        = Internal::SelectedMeterWidgetPrivate::textUpToZero(meter->serialNumber());
    QString const name
        = serial.isEmpty() ? modelText : QStringLiteral("%1 - %2").arg(modelText, serial);
    Utils::showBox(
        this,
        Utils::removalQuestion(tr("Remove meter"),
                               tr("Are you sure you want to remove the meter %1?").arg(name)),
        [this](int result) { removeMeter(result); });
}

void SelectedMeterWidget::removeMeter(int result)
{
    // The manager is tested again because it may have gone while the question was open.
    if (result != QMessageBox::Ok || !d->meterManager)
        return;
    // The row the question was about is the selected one; the view's
    // current row may never have been set.
    QModelIndexList const selected = d->view->selectionModel()->selectedIndexes();
    QModelIndex const index = selected.isEmpty() ? d->view->currentIndex() : selected.first();
    if (!index.isValid())
        return;
    // Only the manager is told. The row stays until selectedMeterChanged arrives and
    // updateSelectedMeter() rebuilds the list.
    if (Meter::MeterPtr const meter
        = index.data(Sondrel::MeterListMeterRole).value<Meter::MeterPtr>())
        d->meterManager->removeMeter(meter);
}

} // namespace Calibrator
