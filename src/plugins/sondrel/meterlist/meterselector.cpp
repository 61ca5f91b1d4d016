/*
 * Lists the manager's meters, shows a pane for the meter this widget holds, and connects,
 * disconnects, adds or removes meters. A pick in the list goes to the manager first; its
 * selectedMeterChanged signal then comes back and setMeter() moves the pane to that meter.
 * meterChanged() ties the held meter's signals to the pane, and updateMeter() and
 * updateConnectButton() redraw the pane from the meter's present state. The m_disconnecting flag
 * links a press of the button with the texts shown until the meter has closed.
 */
#include "meterselector.h"

#include "../connect/meterconnectsummary.h"
#include "../connect/meterconnectwidget.h"
#include "../internal/meterresponse.h"
#include "../setup/metersetupsummary.h"
#include "../widgets/listviewstyleditemdelegate.h"
#include "ui_meterselector.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/connectactivity.h>
#include <corvane/devices/metermanager.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/iapplication.h>

#include <utils/dialogs/dialogseam.h>

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Sondrel {

namespace {

// Must differ from the delegate's title, detail and icon roles, which setItem() writes to the same
// item after this one.
constexpr int MeterRole = Qt::UserRole + 5;

} // namespace

// Needs an application with a meter manager, as both are used without a test; the action manager
// may be null.
MeterSelector::MeterSelector(Application::IApplication *application, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_MeterSelector)
    , m_connectSummary(nullptr)
    , m_setupSummary(nullptr)
    , m_application(application)
    , m_meterManager(application->meterManager())
    , m_actionManager(application->actionManager())
    , m_model(new QStandardItemModel(0, 1, this))
    , m_delegate(new ListViewStyledItemDelegate(this))
{
    ui->setupUi(this);
    // Made here rather than by the form: they take the services object.
    m_connectSummary = new MeterConnectSummary(application, ui->pageDisconnected);
    m_connectSummary->setObjectName(QStringLiteral("meterConnectSummary"));
    ui->verticalLayoutDisconnected->addWidget(m_connectSummary);
    m_setupSummary = new MeterSetupSummary(application, ui->pageConnected);
    m_setupSummary->setObjectName(QStringLiteral("meterSetupSummary"));
    ui->verticalLayoutConnected->addWidget(m_setupSummary);
    if (m_actionManager) {
        if (QAction *program = m_actionManager->action("Varnelle.Program"))
            connect(program, &QAction::triggered, this, &MeterSelector::launchDFUProgrammer);
    }
    m_delegate->setShowIcon(true);
    ui->listViewMeters->setItemDelegate(m_delegate);
    ui->listViewMeters->setModel(m_model);
    ui->listViewMeters->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Set before toggled is connected below, so showing the present setting does not write it back
    // to the manager.
    ui->checkBoxAutoConnect->setChecked(m_meterManager->autoConnectEnabled());
    // The button shows only while a meter is chosen; its room is kept
    // meanwhile, so that the pane does not grow when it shows.
    QSizePolicy connectPolicy = ui->pushButtonConnect->sizePolicy();
    connectPolicy.setRetainSizeWhenHidden(true);
    ui->pushButtonConnect->setSizePolicy(connectPolicy);
    ui->pushButtonConnect->hide();

    connect(ui->listViewMeters, &QListView::clicked, this, &MeterSelector::meterListClicked);
    // The selection model belongs to the model set above, so this connection has to follow
    // setModel().
    connect(ui->listViewMeters->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MeterSelector::metersSelectionChanged);
    connectMeterManager();
    connect(ui->pushButtonConnect, &QPushButton::clicked, this, &MeterSelector::connectionToggled);
    connect(ui->checkBoxAutoConnect, &QCheckBox::toggled, m_meterManager,
            [manager = m_meterManager](bool on) { manager->enableAutoConnect(on); });
    connect(ui->toolButtonRefresh, &QToolButton::clicked, this,
            &MeterSelector::updateAvailableMeters);
    connect(ui->toolButtonAdd, &QToolButton::clicked, this, &MeterSelector::addMeter);
    connect(ui->toolButtonRemove, &QToolButton::clicked, this, &MeterSelector::maybeRemoveMeter);
    updateAvailableMeters();
}

void MeterSelector::connectMeterManager()
{
    connect(m_meterManager, &Application::MeterManager::meterOpened, this,
            qOverload<Meter::MeterPtr const &>(&MeterSelector::updateMeter));
    connect(m_meterManager, &Application::MeterManager::meterClosed, this,
            qOverload<Meter::MeterPtr const &>(&MeterSelector::updateMeter));
    connect(m_meterManager, &Application::MeterManager::meterAdded, this,
            &MeterSelector::updateAvailableMeters);
    connect(m_meterManager, &Application::MeterManager::meterRemoved, this,
            &MeterSelector::updateAvailableMeters);
    connect(m_meterManager, &Application::MeterManager::selectedMeterChanged, this,
            &MeterSelector::selectedMeterChanged);
    connect(m_meterManager, &Application::MeterManager::meterFriendlyNameChanged, this,
            qOverload<Meter::MeterPtr const &>(&MeterSelector::updateMeter));
    // A meter that turns slow or silent, or answers again.
    connect(m_meterManager, &Application::MeterManager::meterResponseChanged, this,
            qOverload<Meter::MeterPtr const &>(&MeterSelector::updateMeter));
}

MeterSelector::~MeterSelector()
{
    delete ui;
}

// Needs a meter that is not null. Alias Bench, model M5 and serial 17 give "Bench (M5 - 17)"; an
// empty alias gives "M5 - 17", and an empty serial as well gives "M5".
QString MeterSelector::title(Meter::MeterPtr const &meter)
{
    QString const model = QString::fromLatin1(meter->model());
    QString const serial = QString::fromLatin1(meter->serialNumber());
    QString const alias = meter->supportsAlias() ? meter->alias() : QString();
    if (!alias.isEmpty())
        return serial.isEmpty() ? QStringLiteral("%1 (%2)").arg(alias, model)
                                : QStringLiteral("%1 (%2 - %3)").arg(alias, model, serial);
    return serial.isEmpty() ? model : QStringLiteral("%1 - %2").arg(model, serial);
}

// Dereferences the meter, so callers sort out null first. It rewrites the whole row, which makes
// it fit for new items and for refreshing old ones.
void MeterSelector::setItem(Meter::MeterPtr meter, QStandardItem *item)
{
    item->setData(QVariant::fromValue(meter), MeterRole);
    QString const connection
        = Internal::meterConnectionLine(*meter, m_meterManager->meterResponse(meter));
    item->setData(title(meter), ListViewStyledItemDelegate::TitleRole);
    item->setData(connection, ListViewStyledItemDelegate::DetailRole);
    // Whole, wherever the list cuts them ("127.0.0.1:47420 - slow: a r...").
    item->setToolTip(title(meter) + QLatin1Char('\n') + connection);
    item->setData(QIcon(meter->isOpen() ? QStringLiteral(":/colorimeter/icons/Connected")
                                        : QStringLiteral(":/colorimeter/icons/Disconnected")),
                  ListViewStyledItemDelegate::IconRole);
    item->setEditable(false);
}

Meter::MeterPtr MeterSelector::meterAt(QModelIndex const &index) const
{
    return m_model->data(m_model->index(index.row(), 0), MeterRole).value<Meter::MeterPtr>();
}

void MeterSelector::updateAvailableMeters()
{
    // Resetting the model empties the selection without a selectionChanged signal, so
    // metersSelectionChanged() does not clear the manager's choice during the rebuild.
    m_model->clear();
    Meter::MeterPtr const selected = m_meterManager->selectedMeter();
    Meter::MeterList const meters = m_meterManager->meters();
    for (Meter::MeterPtr const &meter : meters) {
        if (!meter)
            continue;
        auto *item = new QStandardItem;
        setItem(meter, item);
        m_model->appendRow(item);
        // The item has a valid index only once it is in the model, so the selection is restored
        // after appendRow().
        QModelIndex const index = item->index();
        if (meter == selected && index.isValid())
            ui->listViewMeters->selectionModel()->select(index, QItemSelectionModel::Select);
    }
    // The registry may have selected the meter before it reached this list
    // (its own handlers run first): the pane follows the selection here too.
    if (selected && meters.contains(selected) && meter() != selected) {
        setMeter(selected);
        return;
    }
    updateMeter();
}

// Refreshes the pane for the held meter: page, button and row. Without a held meter the
// disconnected page shows and the rows stay as they are.
void MeterSelector::updateMeter()
{
    Meter::MeterPtr const current = meter();
    bool const open = current && current->isOpen();
    ui->stackedWidget->setCurrentWidget(open ? ui->pageConnected : ui->pageDisconnected);
    ui->pushButtonConnect->setText(open ? tr("Disconnect") : tr("Connect"));
    updateConnectButton();
    if (!current)
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (meterAt(m_model->index(row, 0)) == current)
            setItem(current, m_model->item(row));
    }
}

// Refreshes the row of whichever meter changed, held or not. Page and button text are left to the
// other updateMeter(), which the held meter's opened and closed signals call.
void MeterSelector::updateMeter(Meter::MeterPtr const &changed)
{
    if (!changed)
        return;
    // The meter may have fallen silent or answered again.
    if (changed == meter())
        updateConnectButton();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (meterAt(m_model->index(row, 0)) == changed)
            setItem(changed, m_model->item(row));
    }
}

// A click on the row that is already selected changes no selection, so metersSelectionChanged()
// stays silent; this still tells the manager.
void MeterSelector::meterListClicked(QModelIndex const &index)
{
    m_meterManager->setSelectedMeter(meterAt(index));
}

// Looks at the newly selected rows only. A change that merely deselects brings none and sets the
// manager's meter to null.
void MeterSelector::metersSelectionChanged(QItemSelection const &selected, QItemSelection const &)
{
    QModelIndexList const indexes = selected.indexes();
    if (indexes.isEmpty()) {
        m_meterManager->setSelectedMeter(Meter::MeterPtr());
        return;
    }
    for (QModelIndex const &index : indexes) {
        if (Meter::MeterPtr const chosen = meterAt(index)) {
            m_meterManager->setSelectedMeter(chosen);
            return;
        }
    }
}

// Follows the manager's choice. If the chosen meter is not in the list yet, the pane keeps its
// meter, and updateAvailableMeters() catches up once the row exists.
void MeterSelector::selectedMeterChanged()
{
    Meter::MeterPtr const selected = m_meterManager->selectedMeter();
    QItemSelectionModel *selection = ui->listViewMeters->selectionModel();
    {
        // Unblocked, the clearing would run metersSelectionChanged() with no rows and undo the
        // very choice being shown.
        QSignalBlocker blocker(selection);
        selection->clearSelection();
    }
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QModelIndex const index = m_model->index(row, 0);
        Meter::MeterPtr const rowMeter = meterAt(index);
        if (rowMeter && rowMeter == selected) {
            // This select is not blocked, so metersSelectionChanged() hands the manager the meter
            // it already has. The round ends only because an unchanged choice is not signalled
            // again, which the manager has to keep to.
            selection->select(index, QItemSelectionModel::Select);
            m_meterManager->setSelectedMeter(rowMeter);
            setMeter(rowMeter);
            return;
        }
    }
    // No meter selected any more (the selected one was removed): the pane
    // lets it go, so that Connect cannot reach a meter the registry dropped.
    if (!selected && meter())
        setMeter(Meter::MeterPtr());
}

// Ties the pane to the held meter when taken is true and unties it when false. In the second case
// meter() must still answer the meter being let go, or its connections would stay.
void MeterSelector::meterChanged(bool taken)
{
    Meter::MeterPtr const held = meter();
    ui->pushButtonConnect->setVisible(taken);
    if (taken) {
        m_setupSummary->setMeter(held);
        m_connectSummary->setMeter(held);
        if (held) {
            connect(held.data(), &Meter::IMeter::opened, this,
                    qOverload<>(&MeterSelector::updateMeter));
            connect(held.data(), &Meter::IMeter::closed, this,
                    qOverload<>(&MeterSelector::updateMeter));
            // The signal's busy flag is passed straight to setDisabled(), so the connect summary
            // cannot be edited while the meter is busy.
            connect(held.data(), &Meter::IMeter::busyChanged, m_connectSummary,
                    &QWidget::setDisabled);
            connect(held.data(), &Meter::IMeter::busyChanged, this,
                    &MeterSelector::updateConnectButton);
        }
    } else {
        m_setupSummary->setMeter(Meter::MeterPtr());
        m_connectSummary->setMeter(Meter::MeterPtr());
        if (held) {
            // The connections above have two receivers, so each needs its own call. The null
            // signal and slot drop everything the meter sends to that receiver, including
            // connections made elsewhere.
            disconnect(held.data(), nullptr, this, nullptr);
            disconnect(held.data(), nullptr, m_connectSummary, nullptr);
        }
    }
    // A disconnect begun on one meter must not colour the texts of the next; updateMeter() then
    // reads the cleared flag.
    m_disconnecting = false;
    updateMeter();
}

void MeterSelector::updateConnectButton()
{
    Meter::MeterPtr const current = meter();
    bool const open = current && current->isOpen();
    // A meter that is closed has finished any disconnect, so the flag ends here and a later busy
    // spell is not taken for a closing one.
    if (!open)
        m_disconnecting = false;
    bool const busy = current && current->isBusy();
    bool const silent = current
        && m_meterManager->meterResponse(current).state == Meter::ReplyWatch::NotAnswering;
    bool enabled = true;
    QString why;
    // The order decides. A busy meter normally turns the button off, but one that is closing or
    // has fallen silent while open is caught first and keeps it on, so it can be let go. A busy
    // meter that is not open yet reaches the last case even when silent.
    if (open && m_disconnecting && busy) {
        why = tr("Waiting for the meter to close; Disconnect lets it go now.");
    } else if (open && silent) {
        why = tr("The meter does not answer; Disconnect lets it go without waiting for it.");
    } else if (busy) {
        // Held by an exchange of its own (a reading, an opening) that
        // answers: the button acts once it is done.
        enabled = false;
        why = open ? tr("Waiting for the meter to finish what it is doing.")
                   : tr("Waiting for the meter to connect.");
    }
    ui->pushButtonConnect->setEnabled(enabled);
    ui->labelConnectState->setText(why);
    ui->labelConnectState->setVisible(!why.isEmpty());
}

void MeterSelector::connectionToggled()
{
    Meter::MeterPtr const current = meter();
    if (!current)
        return;
    // A meter held by an exchange, or one that does not answer, is let go
    // at once, without the exchanges of a close: nothing waits on it.
    if (current->isOpen()
        && (current->isBusy()
            || m_meterManager->meterResponse(current).state == Meter::ReplyWatch::NotAnswering)) {
        current->dropLink();
        return;
    }
    // Set before the activity is added, so that the busy signal of the close already finds it. The
    // button then stays on, and a second press during the close takes the dropLink() way above.
    m_disconnecting = current->isOpen();
    // The second argument is the wanted state: true for a closed meter, which is to be opened, and
    // false for an open one.
    auto *activity = new Application::ConnectActivity(current, !current->isOpen());
    m_application->activityManager()->addActivity(activity);
}

void MeterSelector::addMeter()
{
    // Made without a parent; adding it to the dialog's layout below gives it to the dialog, which
    // deletes itself and the form on closing.
    auto *form = new MeterConnectWidget(m_application);
    auto *dialog = new QDialog(this, Qt::WindowTitleHint);
    dialog->setWindowTitle(QStringLiteral("Colorimeter Setup"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(dialog, &QDialog::accepted, form, &MeterConnectWidget::apply);
    connect(dialog, &QDialog::rejected, form, &MeterConnectWidget::reset);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    connect(form, &MeterConnectWidget::canApplyChanged, ok, &QPushButton::setEnabled);
    // A typed address that is no address keeps OK off; the form says why.
    connect(form, &MeterConnectWidget::channelAcceptedChanged, ok, &QPushButton::setEnabled);
    // No port or address yet: nothing to add.
    ok->setEnabled(form->isChannelAccepted());
    auto *layout = new QVBoxLayout(dialog);
    // Ties the dialog to its layout's size hint, so it follows the form as that grows or shrinks
    // and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(form);
    layout->addWidget(buttons);
    Utils::dialogSeam().openDialog(dialog);
}

void MeterSelector::maybeRemoveMeter()
{
    QModelIndexList const selected = ui->listViewMeters->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    Meter::MeterPtr const chosen = meterAt(selected.first());
    if (!chosen)
        return;
    Utils::MessageBoxRequest box
        = Utils::okCancelQuestion(
              QMessageBox::Critical, tr("Remove meter"),
              tr("Are you sure you want to remove the meter %1?").arg(title(chosen)))
              .withModality(Qt::WindowModal);
    // Together with the window modality this shows the box on macOS as a sheet attached to the
    // window.
    box.flags |= Qt::Sheet;
    Utils::showBox(this, box, [this](QMessageBox::StandardButton answer) { removeMeter(answer); });
}

void MeterSelector::removeMeter(int result)
{
    if (result != QMessageBox::Ok)
        return;
    QModelIndexList const selected = ui->listViewMeters->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    // The row is not taken out here: the manager's meterRemoved signal runs
    // updateAvailableMeters(), which rebuilds the list without it.
    if (Meter::MeterPtr const chosen = meterAt(selected.first()))
        m_meterManager->removeMeter(chosen);
}

void MeterSelector::launchDFUProgrammer() { }

} // namespace Sondrel
