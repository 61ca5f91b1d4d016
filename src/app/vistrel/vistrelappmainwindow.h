#pragma once

#include <corvane/activities/activity.h>
#include <corvane/workspace/iworkspace.h>
#include <meter/imeter.h>
#include <startup/mainwindowdialogs.h>
#include <startup/statefiles.h>

#include <QFutureWatcher>
#include <QMainWindow>
#include <QMargins>
#include <QMessageBox>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QAction;
class QCloseEvent;
class QDialog;
class QMenu;
class QSignalMapper;
class QTimer;
class QToolButton;
class RecoveryCopySlot;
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

namespace Pexaro {
class PexaroApplication;
}

namespace Utils {
class SkinnySplitter;
}

// The one main window of the measuring program: its commands, menus and
// tool bar, the sidebar and the measurement workspace side by side, the
// window settings and the state files, the workspace files, the recovery
// of a workspace after an abnormal end, and the close handling. It adopts
// the program's services object it is given, so that object and all its
// managers die with the window.
class VistrelAppMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit VistrelAppMainWindow(Pexaro::PexaroApplication *application);
    ~VistrelAppMainWindow() override;

    // The services object the window was given (and holds).
    Pexaro::PexaroApplication *application() const { return m_application; }
    // The sidebar beside the workspace.
    QWidget *sidebar() const { return m_sidebar; }
    QToolButton *measurementTypeButton() const { return m_measurementTypeButton; }
    QToolBar *toolBar() const;

    // The five manager state files under the data location and the
    // workspaces' state files, read and written through Core::StateFile. A
    // file that cannot be used is kept aside (renamed to end in ".damaged")
    // and its part starts with its defaults; one that cannot even be kept
    // aside is never written over. The window tells the user once, when it
    // has been built. The saves answer false, adding what failed to
    // `problems`, when a file could not be written; the file that was there
    // then stays as it was.
    bool saveState(QStringList *problems = nullptr);
    void restoreState();
    void saveSettings();
    void restoreSettings();
    bool saveWorkspaceState(Application::IWorkspace *const &workspace,
                            QStringList *problems = nullptr);
    void restoreWorkspaceState(Application::IWorkspace *const &workspace);
    // What the start found wrong with the saved state, shown once after the
    // window was built.
    QStringList startupProblems() const { return m_startupProblems; }

    // The recovery archive's path of the first window; creates its folder.
    // While the workspace holds unsaved changes, a copy is written in the
    // background a moment after each change; a clean quit or a saved
    // workspace removes it. Each running window owns its copy
    // (RecoveryCopySlot): a window started while another runs numbers one
    // of its own beside it and never restores the other's.
    static QString getRecoveryWorkspace();
    // The archive of this window's own copy; empty when it could take none.
    QString recoveryWorkspace() const;
    // Whether every change so far is in the recovery copy: none waits for
    // its copy and none is being written.
    bool isRecoveryCopyIdle() const;
    // The wait between a change and its recovery copy, in milliseconds.
    static int recoveryDelay();
    // The data location's folder for the state files.
    static QString dataLocation();
    // The saved geometry placed on the screen it opens on: no larger than
    // the screen's free area and wholly inside it, with the frame the
    // window system draws around it.
    static QRect fitOnScreen(QRect const &saved, QMargins const &frame = QMargins());

    // The manual beside the installation: the folder searched.
    static QString manualFolder();

    // Whether an open or a save the window started, or an import of the
    // workspace, runs beside it. Open,
    // Save, Close, Import, Capture and the window's close are refused in
    // words meanwhile; everything else the window takes at once.
    bool isFileJobRunning() const;

public slots:
    // Opens an archive beside the window, new measurements offered for
    // saving first; a failure says why once the reading is over.
    void openWorkspace();
    // Starts a save beside the window; true when one was started (a file was
    // chosen, nothing refused). A failure says why once it is over.
    bool saveWorkspace();
    void closeWorkspace();
    bool backupWorkspace();
    bool recoverWorkspace();
    // Says that the last session was restored, or that another window
    // shares the data folder.
    void tellWhatWasRecovered(bool recovered);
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
    void connectManagers();
    void restoreSession();
    void createPanes();
    void createRecoveryTimer();
    void createActions();
    void createMenus();
    // Asks whether to save new measurements before they are dropped, and
    // goes on with `then` when the user may: at once, or once the save he
    // asked for has written its file.
    void afterSavingChanges(std::function<void()> const &then);
    void chooseAndOpen();
    // Chooses a file and starts the save; `then` runs once it is written.
    bool saveWorkspaceThen(std::function<void()> const &then);
    // Watches an open or a save the workspace started: the activity strip
    // says what the window reads or writes, and `over` is told the outcome.
    using FileOutcome = Application::IWorkspace::FileOutcome;
    void watchFileJob(QString const &title, QString const &path, bool reading,
                      QFuture<FileOutcome> const &job,
                      std::function<void(FileOutcome const &)> const &over);
    void fileJobEnded();
    // True, saying why in the activity strip, while an open or a save runs.
    bool refusedWhileFileJob(QString const &title);
    // Reads one state file into `restore`; a damaged file is kept aside.
    void restoreStateFile(QString const &path, unsigned int magic,
                          std::function<bool(QByteArray const &)> const &restore);
    // Notes folders and the settings store the program cannot write.
    void checkWritableLocations();
    void showStartupProblems();
    void showProblems(QString const &title, QString const &text, QStringList const &problems);
    // The background copy of the workspace for recovery.
    void watchWorkspaceChanges();
    void scheduleRecoveryCopy();
    void writeRecoveryCopy();
    void recoveryCopyWritten();
    // Waits for a copy being written; with `remove`, removes the file.
    void finishRecoveryCopies(bool remove);
    // Takes this window's recovery copy; says when another window runs.
    void takeRecoverySlot();
    // Removes the recovery copy with everything that belongs to it.
    static void removeRecoveryCopy(Application::IWorkspace *workspace, QString const &path);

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
    Pexaro::PexaroApplication *const m_application;
    Application::MeasurementManager *m_measurementManager = nullptr;
    Application::MeterManager *m_meterManager = nullptr;
    Application::ActivityManager *m_activityManager = nullptr;
    Application::WorkspaceManager *m_workspaceManager = nullptr;
    Application::ActionManager *m_actionManager = nullptr;
    QWidget *m_sidebar = nullptr;
    Utils::SkinnySplitter *m_splitter = nullptr;
    QSignalMapper *m_measurementTypeMapper = nullptr;
    QStringList m_startupProblems;
    // State files that could not be read nor kept aside are never written.
    Startup::StateFiles m_stateFiles;
    std::unique_ptr<RecoveryCopySlot> m_recoverySlot;
    QTimer *m_recoveryTimer = nullptr;
    QFutureWatcher<QString> m_recoveryCopy;
    // The open or save under way and what follows it.
    QFutureWatcher<FileOutcome> m_fileJob;
    QString m_fileJobTitle;
    QString m_fileJobDone;
    QString m_fileJobNotDone;
    std::function<void(FileOutcome const &)> m_fileJobOver;
    bool m_recoveryCopyPending = false;
    bool m_recoveryCopiesBlocked = false;
    QString m_lastRecoveryError;
};
