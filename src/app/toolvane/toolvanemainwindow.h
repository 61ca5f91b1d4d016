#pragma once

#include <corvane/activities/activity.h>
#include <corvane/activities/activitystatus.h>
#include <corvane/activities/pooltasks.h>
#include <meter/imeter.h>
#include <startup/statefiles.h>

#include <QIcon>
#include <QMainWindow>
#include <QStringList>

#include <atomic>

class QMenu;
class QToolButton;
class Ui_ToolvaneMainWindow;

namespace Application {
class ActionManager;
class ActivityManager;
class IApplication;
class MeterManager;
} // namespace Application
namespace Sondrel {
class MaintenancePane;
class MeterSelector;
class ToolvaneApplication;
} // namespace Sondrel
namespace Utils {
class PaneWidget;
}

// The one window of the meter utility: the panes of the selected meter
// (connection and maintenance always; calibration, colour-matching
// functions, network and setup when they suit it), the activity in the
// status bar, and the meter registry's state kept between runs. While the
// maintenance pane transfers with the meter on the pool, only that pane
// holds the meter: the others let it go and the meter's opened and closed
// news wait, so that nothing reads the meter while the pool opens or
// writes it; the panes are made again when the transfer ends. It adopts
// the utility's services object it is given, so it and its managers die
// with it.
class ToolvaneMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit ToolvaneMainWindow(Sondrel::ToolvaneApplication *application,
                                QWidget *parent = nullptr);
    ~ToolvaneMainWindow() override;

    // The services object the window was given (and holds).
    Sondrel::ToolvaneApplication *application() const { return m_application; }

    Utils::PaneWidget *paneWidget() const { return m_paneWidget; }
    QToolButton *statusButton() const { return m_statusButton; }
    QWidget *activityPopup() const { return m_activityPopup; }

    // The state file of the meter registry.
    static QString stateFilePath();

    // Reads the state file into the meter registry: a damaged one is
    // logged and kept aside, the defaults stay, the user is told.
    void restoreState();
    // False, with the file and the reason added to `problems`, when the
    // file could not be written.
    bool saveState(QStringList *problems);

public slots:
    void showApplicationAbout();
    void setMeter(Meter::MeterPtr const &meter);
    void onPaneCurrentChanged(int index);
    void selectedMeterChanged();
    void showActivityList();
    void activityStatus(Application::ActivityStatus const &status);
    void activityStateChanged(Application::Activity::ActivityState state);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void clearActivity();
    void createPanes();
    void connectManagers();
    void createActions();
    void createMenus();
    void removeMeterPanes();
    void releaseMeterDuringTransfer();
    void transferEnded();
    void attachMeter(Meter::MeterPtr const &meter);
    // Asks the selected meter on the pool whether it still answers, so that
    // a link lost while nothing talked to the meter shows.
    void checkSelectedMeterLink();

    Ui_ToolvaneMainWindow *m_form;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    Sondrel::ToolvaneApplication *const m_application;
    Application::MeterManager *m_meterManager = nullptr;
    Application::ActivityManager *m_activityManager = nullptr;
    Application::ActionManager *m_actionManager = nullptr;
    Utils::PaneWidget *m_paneWidget = nullptr;
    Sondrel::MeterSelector *m_meterSelector = nullptr;
    Sondrel::MaintenancePane *m_maintenancePane = nullptr;
    QWidget *m_setupPane = nullptr;
    QWidget *m_networkPane = nullptr;
    QWidget *m_calibrationPane = nullptr;
    QWidget *m_colorMatchingFunctionPane = nullptr;
    QToolButton *m_statusButton = nullptr;
    QWidget *m_activityPopup = nullptr;
    bool m_warningLatch = false;
    bool m_meterNewsWaiting = false;
    // The link checks on the pool; the window waits for them before it goes.
    Application::PoolTasks m_linkChecks;
    std::atomic<bool> m_linkCheckRunning { false };
    QIcon m_statusIcon;
    QIcon m_warningIcon;
    Startup::StateFiles m_stateFiles;
};
