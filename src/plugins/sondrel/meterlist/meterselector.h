#pragma once

#include <corvane/devices/containsmeter.h>

#include <meter/imeter.h>

#include <QWidget>

class QItemSelection;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;

namespace Application {
class ActionManager;
class IApplication;
class MeterManager;
} // namespace Application

namespace Sondrel {

class ListViewStyledItemDelegate;
class MeterConnectSummary;
class MeterSetupSummary;
class Ui_MeterSelector;

// The meter utility's "Connection" pane: the registry's meters in a list
// (connection icon, title, channel) with Add, Remove and Refresh; for the
// selected meter the connection summary while it is closed or the setup
// summary while it is open, the automatic-connection switch and a button
// that connects or disconnects it through a connect activity. The list
// selection and the registry's selected meter follow each other.
class MeterSelector : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    explicit MeterSelector(Application::IApplication *application, QWidget *parent = nullptr);
    ~MeterSelector() override;

    void meterChanged(bool taken) override;
    void setItem(Meter::MeterPtr meter, QStandardItem *item);
    // The title of a meter's row: alias, model and serial number as far
    // as the meter has them.
    static QString title(Meter::MeterPtr const &meter);

public slots:
    void updateAvailableMeters();
    void updateMeter();
    void updateMeter(Meter::MeterPtr const &meter);
    void meterListClicked(QModelIndex const &index);
    void selectedMeterChanged();
    void addMeter();
    void maybeRemoveMeter();
    void removeMeter(int result);
    void connectionToggled();
    // Whether the button can act now, and beside it why not or what it
    // does while the meter is held.
    void updateConnectButton();
    void metersSelectionChanged(QItemSelection const &selected, QItemSelection const &deselected);
    void launchDFUProgrammer();

private:
    // The list follows the meter manager's meters: opened, closed, added,
    // removed, chosen, renamed, turned slow or silent.
    void connectMeterManager();
    Meter::MeterPtr meterAt(QModelIndex const &index) const;

    Ui_MeterSelector *ui;
    // On the form's two pages: the closed meter's and the open meter's.
    MeterConnectSummary *m_connectSummary;
    MeterSetupSummary *m_setupSummary;
    Application::IApplication *m_application;
    Application::MeterManager *m_meterManager;
    Application::ActionManager *m_actionManager;
    QStandardItemModel *m_model;
    ListViewStyledItemDelegate *m_delegate;
    // A Disconnect of this pane is under way (until the meter shows closed).
    bool m_disconnecting = false;
};

} // namespace Sondrel
