#pragma once

#include <corvane/activity.h>
#include <meter/imeter.h>

#include <QMainWindow>
#include <QMessageBox>
#include <QUrl>

class QAction;
class QCloseEvent;
class QDialog;
class QMenu;
class QSignalMapper;
class QToolButton;
class Ui_PexaroMainWindow;

namespace Application {
class ActionManager;
class ActivityManager;
class IWorkspace;
class MeasurementManager;
class MeasurementType;
class MeterManager;
class WorkspaceManager;
} // namespace Application

namespace Utils {
class SkinnySplitter;
}

// The standard dialogs the main window shows, replaceable by tests. Each
// entry starts as the platform dialog.
struct MainWindowDialogs
{
    QString (*getOpenFileName)(QWidget *parent, QString const &caption, QString const &dir,
                               QString const &filter);
    QString (*getSaveFileName)(QWidget *parent, QString const &caption, QString const &dir,
                               QString const &filter);
    // A modal box; answers the button pressed.
    QMessageBox::StandardButton (*message)(QWidget *parent, QMessageBox::Icon icon,
                                           QString const &title, QString const &text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton);
    // Hands a file to the desktop; false when it could not be opened.
    bool (*openUrl)(QUrl const &url);
    // Shows a window-modal dialog without waiting for it; the dialog
    // deletes itself when it closes.
    void (*showDialog)(QDialog *dialog);
};

// The dialogs in use. Tests may replace entries for a while.
MainWindowDialogs &mainWindowDialogs();
MainWindowDialogs defaultMainWindowDialogs();

// The one main window of the measuring program: its commands, menus and
// tool bar, the sidebar and the measurement workspace side by side, the
// window settings and the state files, the workspace files, the recovery
// of a workspace after an abnormal end, and the close handling. It adopts
// the workspace plug-in's application object, so that object and all its
// managers die with the window.
class VistrelAppMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    VistrelAppMainWindow();
    ~VistrelAppMainWindow() override;

    // The sidebar beside the workspace.
    QWidget *sidebar() const { return m_sidebar; }
    QToolButton *measurementTypeButton() const { return m_measurementTypeButton; }
    QToolBar *toolBar() const;

    // The five manager state files under the data location.
    void saveState();
    void restoreState();
    void saveSettings();
    void restoreSettings();
    void saveWorkspaceState(Application::IWorkspace *const &workspace);
    void restoreWorkspaceState(Application::IWorkspace *const &workspace);

    // The recovery archive's path; creates its folder.
    static QString getRecoveryWorkspace();
    // The data location's folder for the state files.
    static QString dataLocation();
    // The saved geometry placed on the screen it opens on: no larger than
    // the screen's free area and wholly inside it.
    static QRect fitOnScreen(QRect const &saved);

    // The manual beside the installation: the folder searched.
    static QString manualFolder();

public slots:
    void openWorkspace();
    bool saveWorkspace();
    void closeWorkspace();
    bool backupWorkspace();
    bool recoverWorkspace();
    void saveOnClose();

    void selectedMeterChanged();
    void activityStateChanged(Application::Activity::ActivityState state);
    void stopActivity();
    void measurementTypeChanged(Application::MeasurementType *type);
    void metersAllowVirtualMeterChanged();
    void toggleVirtualMeter();
    void meterSetup();
    void showSetup(Meter::MeterPtr const &meter);
    void toggleSidebar();
    void updateSidebarAction(bool visible);
    void toggleToolbar();
    void updateToolbarAction(bool visible);
    void showOptionsDialog(QString const &category = QString(), QString const &page = QString(),
                           QWidget *parent = nullptr);
    void showApplicationAbout();
    void showApplicationHelp();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createActions();
    void createMenus();
    // Asks whether to save new measurements before they are dropped: true
    // when the caller may go on.
    bool maybeSaveChanges();

    Ui_PexaroMainWindow *m_form;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_deviceMenu = nullptr;
    QMenu *m_toolsMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QAction *m_captureAction = nullptr;
    QAction *m_stopAction = nullptr;
    QAction *m_meterSetupAction = nullptr;
    QAction *m_virtualMeterAction = nullptr;
    QToolButton *m_measurementTypeButton = nullptr;
    Application::MeasurementManager *m_measurementManager = nullptr;
    Application::MeterManager *m_meterManager = nullptr;
    Application::ActivityManager *m_activityManager = nullptr;
    Application::WorkspaceManager *m_workspaceManager = nullptr;
    Application::ActionManager *m_actionManager = nullptr;
    QWidget *m_sidebar = nullptr;
    Utils::SkinnySplitter *m_splitter = nullptr;
    QSignalMapper *m_measurementTypeMapper = nullptr;
};
