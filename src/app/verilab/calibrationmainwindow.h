#pragma once

#include <corvane/activities/activity.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <meter/imeter.h>
#include <startup/statefiles.h>

#include <QMainWindow>
#include <QStringList>

class MeterWaitLabel;
class QAction;
class QMenu;
class QSignalMapper;
class QSettings;
class Ui_CalibrationMainWindow;

namespace Application {
class ActionManager;
class ActivityManager;
class IWorkspace;
class LampManager;
class MeasurementManager;
class MeasurementType;
class MeterManager;
class WorkspaceManager;
} // namespace Application
namespace Calibrator {
class CalibrationApplication;
class CalibrationWorkspace;
class SidebarWidget;
} // namespace Calibrator
namespace Utils {
class SkinnySplitter;
}

// The one window of the calibration program: the calibration sidebar beside
// the calibration workspace (Calibrate, Inspect, Test, Tools), the program's
// commands, the window's size and place in the settings and the
// light-source library in a state file. It adopts the calibration
// program's services object it is given, so it and its managers die with
// it.
class CalibrationMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit CalibrationMainWindow(Calibrator::CalibrationApplication *application);
    ~CalibrationMainWindow() override;

    // The services object the window was given (and holds).
    Calibrator::CalibrationApplication *application() const { return m_application; }

    Calibrator::SidebarWidget *sidebar() const { return m_sidebar; }
    Calibrator::CalibrationWorkspace *workspace() const { return m_workspace; }
    // The setup menu under the meter-setup command while two or more
    // meters are listed, else null.
    QMenu *setupMenu() const { return m_setupMenu; }

    // The state file of the light-source library.
    static QString lightSourceStateFilePath();
    static QString workspaceStateFolder();

public slots:
    bool showOptionsDialog(QString const &category = QString(), QString const &page = QString(),
                           QWidget *parent = nullptr);
    void showApplicationAbout();
    void toggleMeterLink();
    void saveOnClose();
    void openWorkspace();
    void closeWorkspace();
    bool saveWorkspace();
    void toggleSidebar();
    void meterSetup();
    void showSetup(QObject *object);
    void showSetup(Meter::MeterPtr const &meter);
    void meterOpened(Meter::MeterPtr const &meter);
    void meterClosed(Meter::MeterPtr const &meter);
    void meterAdded(Meter::MeterPtr const &meter);
    void meterRemoved(Meter::MeterPtr const &meter);
    void selectedMeterChanged();
    void updateSetupMenu();
    void activityStateChanged(Application::Activity::ActivityState state);
    void stopActivity();
    void updateMeterCommands();
    void measurementTypeChanged(Application::MeasurementType *type);
    void lampSetup();

protected:
    void closeEvent(QCloseEvent *event) override;
    // A window that grows for an editor's room stays on its screen.
    void resizeEvent(QResizeEvent *event) override;

private:
    static QString workspaceStartPath(QSettings const &settings);
    void connectManagers();
    void createPanes();
    void createActions();
    void createMenus();
    void restoreSettings();
    void saveSettings();
    void restoreState();
    // False, with the file and the reason added to `problems`, when the
    // file could not be written.
    bool saveState(QStringList *problems);
    void restoreWorkspaceState(Application::IWorkspace *const &workspace);
    void saveWorkspaceState(Application::IWorkspace *const &workspace, QStringList *problems);
    void updateSidebarAction(bool visible);
    void tellUser(QString const &title, QString const &text);
    // True, after telling the user why, when the active workspace keeps no
    // workspace files to open or save.
    bool keepsNoWorkspaceFiles(QString const &title);

    Ui_CalibrationMainWindow *m_form;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QMenu *m_setupMenu = nullptr;
    QAction *m_captureAction = nullptr;
    QAction *m_stopAction = nullptr;
    QAction *m_meterSetupAction = nullptr;
    QAction *m_lampSetupAction = nullptr;
    MeterWaitLabel *m_waitLabel = nullptr;
    // No activity runs (the last one reported its end, or none ran yet).
    bool m_activityOver = true;
    Calibrator::CalibrationApplication *m_application;
    Application::MeasurementManager *m_measurementManager = nullptr;
    Application::MeterManager *m_meterManager = nullptr;
    Application::ActivityManager *m_activityManager = nullptr;
    Application::WorkspaceManager *m_workspaceManager = nullptr;
    Application::ActionManager *m_actionManager = nullptr;
    Application::LampManager *m_lampManager = nullptr;
    Calibrator::SidebarWidget *m_sidebar = nullptr;
    Calibrator::CalibrationWorkspace *m_workspace = nullptr;
    Utils::SkinnySplitter *m_splitter = nullptr;
    QSignalMapper *m_setupMapper = nullptr;
    QSignalMapper *m_measurementTypeMapper = nullptr;
    Startup::StateFiles m_stateFiles;
};
