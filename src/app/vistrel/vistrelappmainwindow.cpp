/*
 * Builds the application's main window around the services object it is given, and carries a
 * session from start to quit. The constructor registers the commands, builds menus, tool bar and
 * panes from them, then restores settings, state files and finally the unsaved work of an earlier
 * session. While the window is open, workspace changes start a timer whose end writes a recovery
 * copy in the background. Opening and saving archives run as one watched job at a time, which
 * makes other file commands, captures and closing wait. An accepted close writes the state and
 * removes the recovery copy, whereas destruction without one leaves it on disk.
 */
#include "vistrelappmainwindow.h"

#include <startup/settingsfile.h>
#include <startup/startboxes.h>
#include <startup/startup.h>

#include "recoverycopyslot.h"
#include "ui_pexaromainwindow.h"

#include <core/statefile.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/devices/metersetupwidget.h>
#include <corvane/libraries/colorprofilemanager.h>
#include <corvane/libraries/referencemanager.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/optionsdialog.h>
#include <corvane/workspace/iworkspace.h>
#include <corvane/workspace/iworkspacewidget.h>
#include <corvane/workspace/workspacemanager.h>
#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/pexaroapplication.h>
#include <pexaro/sidebar/metersetupdialog.h>
#include <pexaro/sidebar/sidebarwidget.h>
#include <projectversion.h>
#include <startup/windowplacement.h>
#include <utils/dialogs/filedialoghelpers.h>
#include <utils/widgets/skinnysplitter.h>
#include <utils/widgets/toolbarspacer.h>
#include <utils/widgets/widthkeptwhole.h>

#include <utils/dialogs/dialogseam.h>

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSignalMapper>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtConcurrent>

namespace {

// The state file of each manager, in the order they are read and written.
struct ManagerStateFile
{
    char const *fileName;
    unsigned int magic;
    // Both functions are empty when the application has no such manager; restoreState and
    // saveState test for that before they call them.
    std::function<QByteArray()> save;
    std::function<bool(QByteArray const &)> restore;
};

// Ties a manager to its file. The two lambdas keep the bare pointer, so an entry must not outlive
// the manager; the callers here build the list, walk it once and drop it.
template<typename Manager> ManagerStateFile stateFile(char const *name, unsigned magic, Manager *m)
{
    // Without a manager the entry stays in the list with empty functions, so an existing file of
    // that name is neither read nor overwritten.
    if (!m)
        return { name, magic, nullptr, nullptr };
    return { name, magic, [m] { return m->saveState(); },
             [m](QByteArray const &bytes) { return m->restoreState(bytes); } };
}

// One list serves both directions, so a file is read back under the same name and magic it was
// written with. Changing either here cuts a user off from the state already on disk.
QList<ManagerStateFile> managerStateFiles(Pexaro::PexaroApplication *application)
{
    return { stateFile("referencemanager.data", 0x40A8C993, application->referenceManager()),
             stateFile("colorprofilemanager.data", 0xD4991695, application->colorProfileManager()),
             stateFile("measurementmanager.data", 0xF0DFD2E5, application->measurementManager()),
             stateFile("loggingmanager.data", 0xF9388A7E, application->loggingManager()),
             stateFile("metermanager.data", 0xF9388A7E, application->meterManager()) };
}

QString workspaceStateFolder()
{
    return QStringLiteral("%1/workspaces").arg(VistrelAppMainWindow::dataLocation());
}

QString workspaceStatePath(Application::IWorkspace *workspace)
{
    return QStringLiteral("%1/%2").arg(
        workspaceStateFolder(),
        QStringLiteral("%1.data").arg(QString::fromLatin1(workspace->identifier())));
}

// Handed to both restoreWorkspaceState and saveWorkspaceState; the two have to agree, or a file
// written at one quit would not be recognised at the next start.
constexpr unsigned int workspaceStateMagic = 0xFAC78189;

// The folder of the recovery copies, made when it is missing.
QString recoveryFolder()
{
    QString const folder = QStringLiteral("%1%2workspaces")
                               .arg(VistrelAppMainWindow::dataLocation(), QDir::separator());
    QDir const dir(folder);
    // The result of mkpath is not looked at here: the path is returned either way, and
    // takeRecoverySlot checks that it is a writable folder before it uses it.
    if (!dir.exists())
        dir.mkpath(QStringLiteral("."));
    return folder;
}

// The archive last opened or saved, or the nearest folder left of it.
QString defaultPath()
{
    // The setting is written by chooseAndOpen and saveWorkspaceThen. Before the first of them has
    // run, the user's documents folder stands in.
    return Utils::FileDialogHelpers::existingStart(
        QSettings()
            .value(QStringLiteral("WorkspaceDefaultPath"),
                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .toString());
}

// The window's commands as its menus and tool bar show them: the text
// (translated in the window's context unless plain; an argument put into
// it), the shortcut (a portable text, or else a standard key), the icon and
// the tool tip (none: text only, no tip).
struct WindowCommand
{
    char const *id;
    char const *text;
    // Takes the place of %1 in the text: "About %1" with "Vistrel App" becomes "About Vistrel
    // App". Null leaves the text as it is.
    char const *argument;
    bool plainText;
    char const *shortcut;
    // Looked at only when shortcut is null. UnknownKey then gives an empty sequence, and the
    // command gets no shortcut.
    QKeySequence::StandardKey standardKey;
    // A name below :/pexaro/images/ in the program's resources; null makes an action without an
    // icon.
    char const *icon;
    char const *toolTip;
};

// clang-format off
WindowCommand const WindowCommands[] = {
    { "Varnelle.Meter.Read", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "&Capture"), nullptr, false, "Ctrl+R", QKeySequence::UnknownKey, "capture_light_64x64.png", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Capture readings") },
    { "Varnelle.Meter.Add", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "&Add Meter"), nullptr, false, "CTRL+M, CTRL++", QKeySequence::UnknownKey, "plus_dark_12x12.png", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Add a meter") },
    { "Varnelle.Meter.Remove", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "&Remove Meter"), nullptr, false, "CTRL+M, CTRL+-", QKeySequence::UnknownKey, "minus_dark_12x12.png", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Remove selected meter") },
    { "Varnelle.Meter.Abort", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "&Stop"), nullptr, false, "CTRL+Esc", QKeySequence::UnknownKey, "delete_128x128.png", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Stop") },
    { "Varnelle.Meter.Link", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "&Link Meters"), nullptr, false, "Ctrl+M, CTRL+L", QKeySequence::UnknownKey, "sync_dark_12x12", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Link open meters") },
    { "Varnelle.Meter.Virtual", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "&Virtual Colorimeter"), nullptr, false, "Ctrl+M, CTRL+V", QKeySequence::UnknownKey, nullptr, QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Allow adding a virtual colorimeter") },
    { "Varnelle.Meter.Setup", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Meter Setup"), nullptr, false, "Ctrl+Shift+R", QKeySequence::UnknownKey, "camera-settings_gray_256x256.png", nullptr },
    { "Varnelle.Window.SideBar", "Toggle Sidebar", nullptr, true, "Ctrl+0", QKeySequence::UnknownKey, "split_left_dark_12x12.png", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Toggle sidebar") },
    { "Varnelle.Window.ToolBar", "Toggle Toolbar", nullptr, true, nullptr, QKeySequence::UnknownKey, nullptr, QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Toggle toolbar") },
    { "Varnelle.Window.Inspector", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "&Inspector"), nullptr, false, "Ctrl+1", QKeySequence::UnknownKey, "information_256x256.png", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Toggle inspector") },
    { "Varnelle.View.ActivityLog", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Show &Activity"), nullptr, false, "Ctrl+2", QKeySequence::UnknownKey, "status_14x14.png", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Show activity") },
    { "Varnelle.View.MetersSelector", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Select &Meters"), nullptr, false, "Ctrl+3", QKeySequence::UnknownKey, "meter_selector_15x15.png", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Select meters") },
    { "Varnelle.View.ReferenceSelector", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Select &References"), nullptr, false, "Ctrl+4", QKeySequence::UnknownKey, "light_bulb_15x15.png", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Select references") },
    { "Varnelle.View.ColorProfileSelector", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Select Color &Profiles"), nullptr, false, "Ctrl+5", QKeySequence::UnknownKey, "icc_256x256.png", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Select color profiles") },
    { "Varnelle.File.Open", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "&Open..."), nullptr, false, nullptr, QKeySequence::Open, nullptr, QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Open...") },
    { "Varnelle.File.Save", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "&Save..."), nullptr, false, nullptr, QKeySequence::Save, nullptr, QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Save...") },
    { "Varnelle.File.Close", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "&Close..."), nullptr, false, nullptr, QKeySequence::Close, nullptr, QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Close") },
    { "Varnelle.File.Export", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Export..."), nullptr, false, nullptr, QKeySequence::UnknownKey, "file_export_32x32.png", nullptr },
    { "Varnelle.File.Import", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Import..."), nullptr, false, nullptr, QKeySequence::UnknownKey, "file_import_32x32.png", nullptr },
    { "Varnelle.File.DataLog", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Data Log"), nullptr, false, nullptr, QKeySequence::UnknownKey, "data_warehouse_128x128.png", nullptr },
    { "Varnelle.Help.Help", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Manual..."), nullptr, false, nullptr, QKeySequence::UnknownKey, nullptr, nullptr },
    { "Varnelle.Help.About", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "About %1"), "Vistrel App", false, nullptr, QKeySequence::UnknownKey, nullptr, nullptr },
    { "Varnelle.Exit", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "E&xit"), nullptr, false, nullptr, QKeySequence::Quit, nullptr, nullptr },
    { "Varnelle.Tools.Options", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Preferences..."), nullptr, false, nullptr, QKeySequence::Preferences, nullptr, nullptr },
    { "Varnelle.Tools.Illuminants", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Illuminants"), nullptr, false, nullptr, QKeySequence::UnknownKey, nullptr, nullptr },
    { "Varnelle.Tools.AuthenticateFile", QT_TRANSLATE_NOOP("VistrelAppMainWindow", "Authenticate File..."), nullptr, false, nullptr, QKeySequence::UnknownKey, nullptr, nullptr },
};
// clang-format on

} // namespace

// The order of the steps matters: commands before the menus and panes that look them up, panes
// before the settings that show or hide the sidebar, the recovery slot before the recovery, and
// the problem box after the last step that can add a problem.
VistrelAppMainWindow::VistrelAppMainWindow(Pexaro::PexaroApplication *application)
    : QMainWindow(nullptr)
    , m_form(new Ui_PexaroMainWindow)
    , m_application(application)
{
    // The style sheet and icon live in this static library: named here, so
    // that the linker keeps them in every program and test that builds the
    // window (unnamed, the program ran without either).
    Q_INIT_RESOURCE(vistrelapp);
    m_form->setupUi(this);
    // Made before createMenus, which maps the action of each measurement type onto it.
    m_measurementTypeMapper = new QSignalMapper(this);
    setObjectName(QStringLiteral("MeasurementWindow"));

    setDocumentMode(true);
    setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);
    // The side dock areas get the top corners, so docks at the left and right reach the full
    // height there and a top dock lies between them.
    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);

    // The window becomes the parent of the services object, and with that its owner. The
    // destructor has to take this into account when it orders what is deleted.
    application->setParent(this);
    m_actionManager = application->actionManager();
    m_meterManager = application->meterManager();
    m_activityManager = application->activityManager();
    m_measurementManager = application->measurementManager();
    m_workspaceManager = application->workspaceManager();

    // The actions and the tool bar button do not exist yet. The slots connected here check their
    // pointers, so a signal that comes early is harmless to them.
    connectManagers();

    // The workspace and the sidebar fetch commands by identifier while they
    // are built, so every command is registered first.
    createActions();
    createMenus();

    createPanes();
    // The last link of a chain: a type's action is triggered, the mapper turns it into the type's
    // id, and the manager switches to that type. The manager's answer comes back through
    // measurementTypeChanged.
    connect(m_measurementTypeMapper, SIGNAL(mapped(int)), m_measurementManager,
            SLOT(setMeasurementType(int)));

    // Before anything is restored, so that the timer and the watchers of background jobs are in
    // place for the steps that follow.
    createRecoveryTimer();
    restoreSession();
    // The recovery runs first, as the argument of the call. It relies on the slot that
    // restoreSession took at its end.
    tellWhatWasRecovered(recoverWorkspace());
    // Only now, since a recovery that failed has added its own entry to the list.
    showStartupProblems();
    // Connected after restoring, so that what the restoring itself changes does not schedule
    // copies one by one; the single call below covers a recovered workspace.
    watchWorkspaceChanges();
    // A recovered workspace is unsaved work: its copy is kept from now on.
    scheduleRecoveryCopy();
}

// Tells two separate things, and either, both or neither may apply: that unsaved work came back,
// and that another window shares the data folder.
void VistrelAppMainWindow::tellWhatWasRecovered(bool recovered)
{
    // Told once the window is placed (as every box at the start).
    if (recovered) {
        Startup::StartBoxes::tell(
            this,
            Utils::message(
                QMessageBox::Information, QStringLiteral("Workspace Recovery"),
                QStringLiteral("We detected that the your last session quit unexpectedly without "
                               "saving. \n\nYour session has been restored."),
                QMessageBox::Ok));
    }
    // The slot is missing when the recovery folder could not be used; then nothing is known about
    // other windows and nothing is said.
    if (m_recoverySlot && m_recoverySlot->othersRunning())
        Startup::StartBoxes::tell(
            this,
            Utils::message(
                QMessageBox::Information, tr("Another Window"),
                tr("Another %1 window is open with the same data folder. Its unsaved measurements "
                   "stay its own: this window keeps a recovery copy of its own, and restores "
                   "neither the other window's measurements nor its copy.")
                    .arg(QCoreApplication::applicationName()),
                QMessageBox::Ok));
}

// Reads back what earlier sessions left, and collects each trouble in m_startupProblems instead of
// showing it, so that the user gets one box for all of them.
void VistrelAppMainWindow::restoreSession()
{
    // What the start-up's check of the settings files found comes first.
    m_startupProblems << Startup::SettingsFile::takeProblems();
    restoreSettings();
    // Tells the user early that changes will not be kept, before a whole session is spent on them;
    // it does not stop the start.
    checkWritableLocations();
    restoreState();
    for (Application::IWorkspace *const &each : m_workspaceManager->workspaces())
        restoreWorkspaceState(each);
    // Has to come before recoverWorkspace, which finds no path and gives up while there is no
    // slot.
    takeRecoverySlot();
}

void VistrelAppMainWindow::createRecoveryTimer()
{
    m_recoveryTimer = new QTimer(this);
    // One start gives one copy. scheduleRecoveryCopy starts the timer again at the next change, so
    // an idle window writes nothing.
    m_recoveryTimer->setSingleShot(true);
    m_recoveryTimer->setInterval(recoveryDelay());
    connect(m_recoveryTimer, &QTimer::timeout, this, &VistrelAppMainWindow::writeRecoveryCopy);
    // The watchers live in the window's thread, so both handlers run there and may touch the
    // workspace and widgets, though the jobs themselves run elsewhere.
    connect(&m_recoveryCopy, &QFutureWatcherBase::finished, this,
            &VistrelAppMainWindow::recoveryCopyWritten);
    connect(&m_fileJob, &QFutureWatcherBase::finished, this, &VistrelAppMainWindow::fileJobEnded);
}

// Builds scroll area, splitter, workspace and sidebar from the outside in. The commands must be
// registered by now, and m_sidebar is valid only after this has run.
void VistrelAppMainWindow::createPanes()
{
    // The panels and views need more room than a small screen has (a
    // 1366 x 768 laptop): the window may still be made that small, and what
    // does not fit scrolls instead of lying off the screen.
    // The frame is put in place first and everything is made in the place
    // where it stays: a finished part moved under the style sheet is
    // polished again, with all it contains.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("CentralScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The splitter grows with the scroll area; scroll bars come only once the area is smaller than
    // the splitter's minimum size.
    scroll->setWidgetResizable(true);
    setCentralWidget(scroll);
    m_splitter = new Utils::SkinnySplitter(Qt::Horizontal, this);
    scroll->setWidget(m_splitter);

    auto *workspace = new Pexaro::ColorimeterWorkspace(m_application, m_splitter);
    // Makes it the workspace that activeWorkspace gives to the file, recovery and close methods
    // below.
    m_workspaceManager->activateWorkspace(workspace);
    QSizePolicy policy = workspace->sizePolicy();
    // Stretch 1 here against 0 for the sidebar: width gained by enlarging the window goes to the
    // workspace.
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    workspace->setSizePolicy(policy);

    // The sidebar with its panels, left of the workspace.
    m_sidebar = new Pexaro::SidebarWidget(m_application, m_splitter);
    m_sidebar->setObjectName(QStringLiteral("SidebarWidget"));
    // The sidebar asks for the room its lists need and no more: at the
    // first start's 800 x 600 a view beside it gets the rest. It keeps that
    // width whichever view is in front and whether the inspector shows (the
    // RGB view squeezed it from 256 pixels to 117, its lists cut and the
    // view bar's buttons moved under the pointer): the views and the
    // inspector give way, or scroll inside themselves.
    policy = m_sidebar->sizePolicy();
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(1);
    m_sidebar->setSizePolicy(policy);
    Utils::WidthKeptWhole::keep(m_sidebar);

    // A splitter takes its children in the order they were made, which puts the workspace first.
    // Inserting a widget that is already inside moves it, so this sets the order: sidebar at 0,
    // workspace at 1.
    m_splitter->insertWidget(0, m_sidebar);
    m_splitter->insertWidget(1, workspace);
}

// These connections are matched by their text at run time, so the signatures, namespaces included,
// must be spelled exactly as they are declared. A mismatch is not a compile error: Qt prints a
// warning and the slot is never called.
void VistrelAppMainWindow::connectManagers()
{
    connect(m_meterManager, SIGNAL(selectedMeterChanged()), this, SLOT(selectedMeterChanged()));
    connect(m_activityManager, SIGNAL(stateChanged(Application::Activity::ActivityState)), this,
            SLOT(activityStateChanged(Application::Activity::ActivityState)));
    connect(m_measurementManager, SIGNAL(measurementTypeChanged(Application::MeasurementType *)),
            this, SLOT(measurementTypeChanged(Application::MeasurementType *)));
    connect(m_meterManager, SIGNAL(allowVirtualMeterChanged()), this,
            SLOT(metersAllowVirtualMeterChanged()));
}

// Waits for a copy still being written before the workspace is torn down. After an accepted close
// the slot is already released, and there is little left to do.
VistrelAppMainWindow::~VistrelAppMainWindow()
{
    // Ending without a clean quit keeps the recovery copy for the next start.
    finishRecoveryCopies(false);
    // The workspace, its views and the sidebar use the services object, a
    // child made before them that Qt would delete first: they go before it.
    delete takeCentralWidget();
    // The form is a plain object without a parent, so Qt does not delete it; the widgets it set up
    // belong to the window.
    delete m_form;
}

QToolBar *VistrelAppMainWindow::toolBar() const
{
    return m_form->toolBar;
}

// Turns each row of WindowCommands into an action, connects it where the window handles it itself,
// and registers it by its identifier. From then on menus, tool bar and other parts get it from the
// action manager.
void VistrelAppMainWindow::createActions()
{
    // The window's own handlers; the workspace and the sidebar connect the
    // other commands themselves.
    QHash<QByteArray, std::function<void()>> const handlers = {
        { "Varnelle.Meter.Abort", [this] { stopActivity(); } },
        { "Varnelle.Meter.Virtual", [this] { toggleVirtualMeter(); } },
        { "Varnelle.Meter.Setup", [this] { meterSetup(); } },
        { "Varnelle.Window.SideBar", [this] { toggleSidebar(); } },
        { "Varnelle.Window.ToolBar", [this] { toggleToolbar(); } },
        { "Varnelle.File.Open", [this] { openWorkspace(); } },
        { "Varnelle.File.Save", [this] { saveWorkspace(); } },
        { "Varnelle.File.Close", [this] { closeWorkspace(); } },
        { "Varnelle.Help.Help", [this] { showApplicationHelp(); } },
        { "Varnelle.Help.About", [this] { showApplicationAbout(); } },
        { "Varnelle.Exit", [this] { close(); } },
        { "Varnelle.Tools.Options", [this] { showOptionsDialog(); } },
    };

    for (WindowCommand const &command : WindowCommands) {
        QByteArray const id(command.id);
        // The table's texts are only marked for translation; the look-up happens here, in the
        // window's context. Plain texts skip it and look the same in every language.
        QString text = command.plainText ? QString::fromLatin1(command.text) : tr(command.text);
        if (command.argument)
            text = text.arg(QLatin1String(command.argument));
        QAction *action = command.icon
            ? new QAction(QIcon(QStringLiteral(":/pexaro/images/") + QLatin1String(command.icon)),
                          text, this)
            : new QAction(text, this);
        action->setObjectName(QString::fromLatin1(id));
        // A shortcut text wins over the standard key. A comma in the text separates key strokes
        // pressed one after the other: "Ctrl+M, CTRL+L" means Ctrl+M, then Ctrl+L.
        QKeySequence const shortcut = command.shortcut
            ? QKeySequence(QString::fromLatin1(command.shortcut), QKeySequence::NativeText)
            : QKeySequence(command.standardKey);
        // Empty when a row has neither text nor standard key, as for "Varnelle.Window.ToolBar".
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        // After setShortcut, because the tip repeats the action's shortcut and would otherwise
        // find none. Rows without a tip keep Qt's own, made from the action's text.
        if (command.toolTip)
            action->setToolTip(Application::ActionManager::stringWithAppendedShortcut(
                tr(command.toolTip), action->shortcut()));
        // Commands whose state changes while the program runs are remembered in members, so that
        // the slots further down need not look them up.
        if (id == "Varnelle.Meter.Abort") {
            // Nothing runs yet that could be stopped; activityStateChanged enables it when the
            // activity manager says so.
            action->setEnabled(false);
            m_stopAction = action;
        } else if (id == "Varnelle.Meter.Read") {
            // Connected here and absent from the handlers table, so that one click captures once.
            m_captureAction = action;
            // Not while an archive is opened beside the window, which would
            // drop what it captures.
            connect(action, &QAction::triggered, this, [this] {
                if (!refusedWhileFileJob(tr("Capture")))
                    m_measurementManager->capture();
            });
        } else if (id == "Varnelle.Meter.Setup") {
            m_meterSetupAction = action;
        } else if (id == "Varnelle.Meter.Virtual") {
            // A click flips the check mark by itself before the handler runs; toggleVirtualMeter
            // then sets it from the manager again.
            action->setCheckable(true);
            m_virtualMeterAction = action;
        } else if (id == "Varnelle.Tools.Options") {
            action->setMenuRole(QAction::PreferencesRole);
        }
        auto const handler = handlers.find(id);
        if (handler != handlers.end()) {
            // The function is copied into the connection, because the handlers table is gone when
            // this method returns.
            std::function<void()> const run = handler.value();
            connect(action, &QAction::triggered, this, [run] { run(); });
        }
        // setChecked emits toggled but not triggered, so showing the manager's flag at the start
        // does not run the handler and flip it.
        if (id == "Varnelle.Meter.Virtual")
            action->setChecked(m_meterManager->allowVirtualMeter());
        m_actionManager->registerAction(action, id);
        // Hidden but registered: whoever asks for it by its identifier still gets the action.
        if (id == "Varnelle.View.ColorProfileSelector")
            action->setVisible(false);
    }
}

// Fills the menu bar and the tool bar with the actions createActions has registered, and builds
// the button that picks the measurement type.
void VistrelAppMainWindow::createMenus()
{
    QMenuBar *bar = m_form->menubar;
    m_fileMenu = bar->addMenu(tr("&File"));
    m_viewMenu = bar->addMenu(tr("&View"));
    m_deviceMenu = bar->addMenu(tr("&Device"));
    m_toolsMenu = bar->addMenu(tr("&Tools"));
    m_helpMenu = bar->addMenu(tr("&Help"));

    // An empty identifier stands for a separator. One that is not registered is left out without a
    // word, so a misspelt identifier shows up only as a missing entry.
    auto const fill = [this](QMenu *menu, QList<QByteArray> const &ids) {
        for (QByteArray const &id : ids) {
            if (id.isEmpty())
                menu->addSeparator();
            else if (QAction *action = m_actionManager->action(id))
                menu->addAction(action);
        }
    };
    fill(m_fileMenu,
         { "Varnelle.File.Open", "Varnelle.File.Save", "", "Varnelle.File.Close", "",
           "Varnelle.File.Import", "Varnelle.File.Export", "", "Varnelle.Exit" });
    fill(m_viewMenu,
         { "Varnelle.Window.SideBar", "Varnelle.Window.Inspector", "Varnelle.View.ActivityLog",
           "Varnelle.Window.ToolBar" });
    fill(m_deviceMenu,
         { "Varnelle.Meter.Read", "Varnelle.Meter.Setup", "Varnelle.Meter.Abort", "",
           "Varnelle.Meter.Link", "Varnelle.Meter.Add", "Varnelle.Meter.Remove", "",
           "Varnelle.Meter.Virtual" });
    fill(m_toolsMenu, { "Varnelle.Tools.AuthenticateFile" });
    fill(m_helpMenu, { "Varnelle.Help.Help", "Varnelle.Help.About" });

    QToolBar *toolBar = m_form->toolBar;
    m_measurementTypeButton = new QToolButton;
    m_measurementTypeButton->setObjectName(QStringLiteral("MeasurementTypeButton"));
    // The button's main part triggers its default action, the current type; the small arrow beside
    // it opens the menu with all types.
    m_measurementTypeButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_measurementTypeButton->setToolButtonStyle(toolBar->toolButtonStyle());
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    for (Application::MeasurementType *type : m_measurementManager->measurementTypes()) {
        QAction *action = type->action();
        // A type without an action cannot be chosen from the button and gets no mapping.
        if (!action)
            continue;
        group->addAction(action);
        // The number sent along is the type's id, which setMeasurementType expects. It is not the
        // position in the list.
        m_measurementTypeMapper->setMapping(action, int(type->id()));
        connect(action, SIGNAL(triggered()), m_measurementTypeMapper, SLOT(map()));
    }
    // A first choice for the button's face; measurementTypeChanged replaces it as soon as the
    // manager reports a type. With no types at all the button has no default action.
    if (!group->actions().isEmpty())
        m_measurementTypeButton->setDefaultAction(group->actions().first());
    auto *menu = new QMenu;
    menu->addActions(group->actions());
    m_measurementTypeButton->setMenu(menu);
    // The button does not own its menu.
    connect(m_measurementTypeButton, &QObject::destroyed, menu, &QObject::deleteLater);

    // As in the menus, a command that is not registered is skipped.
    auto const add = [this, toolBar](char const *id) {
        if (QAction *action = m_actionManager->action(QByteArray(id)))
            toolBar->addAction(action);
    };
    add("Varnelle.Meter.Read");
    toolBar->addWidget(m_measurementTypeButton);
    add("Varnelle.Meter.Setup");
    toolBar->addSeparator();
    add("Varnelle.Meter.Abort");
    // This spacer and the one further down take up spare width between groups of buttons: capture
    // and stop, then the file commands, then the inspector.
    toolBar->addWidget(new Utils::ToolBarSpacer(toolBar));
    add("Varnelle.File.Import");
    add("Varnelle.File.Export");
    add("Varnelle.File.DataLog");
    toolBar->addWidget(new Utils::ToolBarSpacer(toolBar));
    add("Varnelle.Window.Inspector");
}

// ---- window settings and state files

QString VistrelAppMainWindow::dataLocation()
{
    // Qt builds this path from the application's and organisation's names, so it is right only
    // once those are set. State files and recovery copies all lie below it.
    return QStandardPaths::writableLocation(QStandardPaths::DataLocation);
}

QRect VistrelAppMainWindow::fitOnScreen(QRect const &saved, QMargins const &frame)
{
    // A geometry saved on a larger or a lost screen is shrunk and moved so
    // that the whole window is reachable, with the frame it will have.
    return Startup::placeInside(saved, Startup::availableArea(saved), QSize(), frame);
}

// Needs the sidebar, and so createPanes before it. Geometry goes through fitOnScreen first, so a
// place saved on a screen that is gone still ends up visible.
void VistrelAppMainWindow::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("MainWindow"));
    // A place that is none (a size of 0 x 0, a position far off any
    // screen) is the first start's, put on the screen like any other.
    QRect const saved = Startup::savedPlace(settings, QRect(200, 200, 800, 600));
    QRect const placed = fitOnScreen(saved, Startup::expectedFrame(this));
    // The placed size is applied even when the window opens maximised, so that there is a normal
    // geometry to go back to.
    resize(placed.size());
    move(placed.topLeft());
    // Maximised at the last close: shown maximised, the placed geometry
    // being the one un-maximising brings back.
    if (settings.value(QStringLiteral("maximized"), false).toBool())
        Startup::openMaximised(this);
    settings.endGroup();
    settings.beginGroup(QStringLiteral("Sidebar"));
    // Shown unless the user has hidden it before; toggleSidebar writes this value.
    bool const visible = settings.value(QStringLiteral("IsVisible"), true).toBool();
    m_sidebar->setVisible(visible);
    updateSidebarAction(visible);
    settings.endGroup();
}

// Writes the window's place alone. The sidebar's visibility is not part of it, as toggleSidebar
// stores that at the moment of the click.
void VistrelAppMainWindow::saveSettings()
{
    // Written with the rest of the session's settings at the quit, which
    // tells when they could not be.
    QSettings settings;
    settings.beginGroup(QStringLiteral("MainWindow"));
    Startup::writeWindowPlace(settings, this);
    settings.endGroup();
}

// Only adds messages to m_startupProblems; it makes no folder and blocks nothing. The saving
// methods still try at the quit and report their own failures.
void VistrelAppMainWindow::checkWritableLocations()
{
    // The folder itself or, while it does not exist yet, the folder it
    // will be made in.
    auto const writable = [](QString const &path) {
        QFileInfo info(path);
        // Climbs to the nearest folder that exists. With only /a present, /a/b/c leads to /a/b and
        // then /a, and it is /a that must be writable.
        while (!info.exists()) {
            QString const parent = info.absolutePath();
            // A root is its own parent. If even that does not exist, as with a drive that is not
            // there, the loop would never end without this test.
            if (parent == info.absoluteFilePath())
                return false;
            info = QFileInfo(parent);
        }
        // A plain file standing where the folder should be counts as not writable, since nothing
        // can be made inside it.
        return info.isDir() && info.isWritable();
    };
    QString const folder = dataLocation();
    if (!writable(folder)) {
        // The workspace folder lies inside the data folder, so it gets a message of its own only
        // when the data folder itself is fine. One cause gives one message.
        m_startupProblems << tr("The data folder %1 cannot be written: what changes in this "
                                "session is not kept.")
                                 .arg(QDir::toNativeSeparators(folder));
    } else if (!writable(workspaceStateFolder())) {
        m_startupProblems << tr("The folder %1 cannot be written: the workspace's views and "
                                "the recovery of unsaved measurements are not kept.")
                                 .arg(QDir::toNativeSeparators(workspaceStateFolder()));
    }
    // The user's file, which the session's settings go to at the quit.
    QString const settings = Startup::SettingsFile::programPath();
    if (!QSettings(settings, QSettings::IniFormat).isWritable()
        && !Startup::SettingsFile::isDetached())
        m_startupProblems << tr("The settings file %1 cannot be written: the window's settings "
                                "of this session are not kept.")
                                 .arg(QDir::toNativeSeparators(settings));
}

// Shared by manager and workspace files. An empty answer from readStateBytes means there is
// nothing to tell. The same m_stateFiles object is asked by the saving methods which paths must be
// left alone.
void VistrelAppMainWindow::restoreStateFile(QString const &path, unsigned int magic,
                                            std::function<bool(QByteArray const &)> const &restore)
{
    QString const problem = m_stateFiles.readStateBytes(path, magic, restore);
    if (!problem.isEmpty())
        m_startupProblems << problem;
}

// One file that cannot be used does not stop the rest: its problem is noted and the next manager
// is restored.
void VistrelAppMainWindow::restoreState()
{
    QString const folder = dataLocation();
    for (ManagerStateFile const &file : managerStateFiles(m_application)) {
        if (file.restore)
            restoreStateFile(QStringLiteral("%1/%2").arg(folder, QLatin1String(file.fileName)),
                             file.magic, file.restore);
    }
}

// Writes what it can: a file that fails makes the result false and adds a line to problems, and
// the remaining files are still written. The list may be null when only the result matters.
bool VistrelAppMainWindow::saveState(QStringList *problems)
{
    QString const folder = dataLocation();
    // Without the folder no file can be written, so there is one message about the folder and not
    // one for each manager.
    if (!QDir().exists(folder) && !QDir().mkpath(folder)) {
        if (problems)
            *problems << tr("The data folder %1 could not be made.")
                             .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    bool saved = true;
    for (ManagerStateFile const &file : managerStateFiles(m_application)) {
        QString const path = QStringLiteral("%1/%2").arg(folder, QLatin1String(file.fileName));
        // Both cases are skipped without counting as failures: no manager to ask, or a file that
        // must stay as it is on disk.
        if (!file.save || m_stateFiles.isUntouchable(path))
            continue;
        QString error;
        if (!m_stateFiles.writeStateBytes(path, file.magic, file.save(), &error)) {
            saved = false;
            if (problems)
                *problems << tr("%1: %2").arg(QDir::toNativeSeparators(path), error);
        }
    }
    return saved;
}

// A workspace without a saved file goes through the same path as one with a file; what is worth
// telling is decided in restoreStateFile.
void VistrelAppMainWindow::restoreWorkspaceState(Application::IWorkspace *const &workspace)
{
    if (!workspace)
        return;
    restoreStateFile(
        workspaceStatePath(workspace), workspaceStateMagic,
        [workspace](QByteArray const &bytes) { return workspace->restoreState(bytes); });
}

bool VistrelAppMainWindow::saveWorkspaceState(Application::IWorkspace *const &workspace,
                                              QStringList *problems)
{
    // No workspace means nothing to lose, so it counts as saved. The same holds for the
    // untouchable file below: true means no failure, not that a file was written.
    if (!workspace)
        return true;
    QString const path = workspaceStatePath(workspace);
    if (m_stateFiles.isUntouchable(path))
        return true;
    QString error;
    if (m_stateFiles.writeStateBytes(path, workspaceStateMagic, workspace->saveState(), &error))
        return true;
    // The writing can fail without an error text; the message then names the folder as the cause,
    // so the user does not see a path followed by nothing.
    if (problems)
        *problems << tr("%1: %2").arg(QDir::toNativeSeparators(path),
                                      error.isEmpty() ? tr("its folder could not be made.")
                                                      : error);
    return false;
}

void VistrelAppMainWindow::showProblems(QString const &title, QString const &text,
                                        QStringList const &problems)
{
    // Callers hand over their list without checking it; an empty one shows no box.
    if (problems.isEmpty())
        return;
    Startup::StartBoxes::tell(
        this,
        Utils::message(QMessageBox::Warning, title,
                       text + QStringLiteral("\n\n") + problems.join(QStringLiteral("\n\n")),
                       QMessageBox::Ok));
}

void VistrelAppMainWindow::showStartupProblems()
{
    showProblems(tr("Saved State"), tr("Not everything the last session saved could be used:"),
                 m_startupProblems);
}

// ---- workspace files, recovery and closing

QString VistrelAppMainWindow::getRecoveryWorkspace()
{
    // The path of slot 0, whichever slot this window holds. Use recoveryWorkspace for the file
    // this window itself writes.
    return RecoveryCopySlot::pathOf(recoveryFolder(), 0);
}

// Empty without a slot, that is before takeRecoverySlot, when the folder cannot be used, and after
// a clean quit. The methods that back up and recover treat an empty path as nothing to do.
QString VistrelAppMainWindow::recoveryWorkspace() const
{
    return m_recoverySlot ? m_recoverySlot->path() : QString();
}

// Claims this window's own recovery file, so that two windows with the same data folder do not
// write over each other's copies. Failing is not fatal: the session goes on without copies.
void VistrelAppMainWindow::takeRecoverySlot()
{
    QString const folder = recoveryFolder();
    // A folder that cannot be made or written was named at the start.
    if (!QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable()) {
        // Stops both ends: scheduleRecoveryCopy no longer starts the timer, and
        // finishRecoveryCopies no longer removes files.
        m_recoveryCopiesBlocked = true;
        return;
    }
    m_recoverySlot.reset(new RecoveryCopySlot(folder));
    if (m_recoverySlot->isOwned())
        return;
    m_recoveryCopiesBlocked = true;
    m_startupProblems << tr("No recovery copy of this session's unsaved measurements is kept: %1")
                             .arg(m_recoverySlot->error());
}

// True when no copy is due, being written or waiting for its turn. All three are asked because a
// change passes from one to the next.
bool VistrelAppMainWindow::isRecoveryCopyIdle() const
{
    return !m_recoveryTimer->isActive() && !m_recoveryCopy.isRunning() && !m_recoveryCopyPending;
}

// In milliseconds: the time from the first change to its copy, and so about the most work that is
// lost if the program ends abruptly.
int VistrelAppMainWindow::recoveryDelay()
{
    return 1000;
}

bool VistrelAppMainWindow::isFileJobRunning() const
{
    // The callback stays set until fileJobEnded takes it. A job that has finished but whose end is
    // not handled yet therefore still counts as running, and no new one can slip in between.
    if (m_fileJob.isRunning() || m_fileJobOver)
        return true;
    // An import the workspace reads beside the window counts too.
    Application::IWorkspace const *workspace = m_workspaceManager->activeWorkspace();
    return workspace && workspace->isFileJobRunning();
}

// Returns true when the command must not go on, so callers leave at once. The reason goes to the
// activity log and not into a box, which would interrupt the user.
bool VistrelAppMainWindow::refusedWhileFileJob(QString const &title)
{
    if (!isFileJobRunning())
        return false;
    // Only this kind of workspace can say what it is busy with. For others, or when it has nothing
    // to say, the general sentence about a file in use is reported.
    auto *workspace
        = dynamic_cast<Pexaro::ColorimeterWorkspace *>(m_workspaceManager->activeWorkspace());
    QString const doing = workspace ? workspace->fileJobRefusal() : QString();
    m_activityManager->report(
        Application::ActivityStatus::Warning, title,
        tr("%1 Try again once it is done.")
            .arg(doing.isEmpty() ? tr("A workspace file is in use.") : doing));
    return true;
}

// Follows a job the caller has already started. The texts for its end and the callback are kept in
// members, so there is room for one job at a time: a second call would replace the first one's
// callback.
void VistrelAppMainWindow::watchFileJob(QString const &title, QString const &path, bool reading,
                                        QFuture<FileOutcome> const &job,
                                        std::function<void(FileOutcome const &)> const &over)
{
    QString const name = QFileInfo(path).fileName();
    m_fileJobTitle = title;
    m_fileJobDone = reading ? tr("%1 was read.").arg(name) : tr("%1 was written.").arg(name);
    m_fileJobNotDone
        = reading ? tr("%1 was not read.").arg(name) : tr("%1 was not written.").arg(name);
    // Set before the future is handed to the watcher, so that the end of even a very short job
    // finds its callback.
    m_fileJobOver = over;
    m_activityManager->report(Application::ActivityStatus::Information, title,
                              reading ? tr("Reading %1 ...").arg(name)
                                      : tr("Writing %1 ...").arg(name));
    m_fileJob.setFuture(job);
}

void VistrelAppMainWindow::fileJobEnded()
{
    // Taken out of the member before it is called. The callback may close the window or start the
    // next job: closeEvent would refuse while the member is set, and clearing it afterwards would
    // wipe the new job's callback.
    std::function<void(FileOutcome const &)> const over = std::move(m_fileJobOver);
    // A moved-from std::function may hold anything, so it is emptied explicitly; isFileJobRunning
    // relies on that.
    m_fileJobOver = nullptr;
    if (!over)
        return;
    // A cancelled job can end without a result, and asking for one would be an error. The default
    // outcome stands in for it.
    FileOutcome const outcome
        = m_fileJob.future().resultCount() > 0 ? m_fileJob.result() : FileOutcome();
    m_activityManager->report(Application::ActivityStatus::Information, m_fileJobTitle,
                              outcome.done ? m_fileJobDone : m_fileJobNotDone);
    over(outcome);
}

// Runs the given step once unsaved changes are dealt with. With nothing unsaved it runs at once;
// on Yes it runs later, after the file is written; on Cancel, or when the save fails, it does not
// run at all.
void VistrelAppMainWindow::afterSavingChanges(std::function<void()> const &then)
{
    Application::IWorkspace *workspace = m_workspaceManager->activeWorkspace();
    if (!workspace || !workspace->isModified()) {
        then();
        return;
    }
    QMessageBox::StandardButton const answer = Utils::ask(this, Startup::saveChangesQuestion());
    if (answer == QMessageBox::Yes)
        saveWorkspaceThen(then);
    else if (answer != QMessageBox::Cancel)
        then();
}

void VistrelAppMainWindow::openWorkspace()
{
    if (!m_workspaceManager->activeWorkspace() || refusedWhileFileJob(tr("Open File")))
        return;
    // Opening replaces the workspace's measurements: new ones are offered
    // for saving first.
    afterSavingChanges([this] { chooseAndOpen(); });
}

// May run long after the menu click, once a save has ended, so the active workspace is fetched
// again and not taken from the caller.
void VistrelAppMainWindow::chooseAndOpen()
{
    Application::IWorkspace *workspace = m_workspaceManager->activeWorkspace();
    if (!workspace)
        return;
    QString const path
        = Utils::openFileName(this, tr("Open File"), defaultPath(), tr("Readings (*.pexa)"));
    // The user left the file dialog without choosing.
    if (path.isEmpty())
        return;
    // Remembered before the outcome is known, so after a failed open the next dialog starts at the
    // same place.
    QSettings().setValue(QStringLiteral("WorkspaceDefaultPath"),
                         QFileInfo(path).absoluteFilePath());
    // A failed open leaves the workspace as it was; a cancelled one says
    // nothing.
    watchFileJob(tr("Open File"), path, true, workspace->startOpen(path, false),
                 [this](FileOutcome const &outcome) {
                     if (!outcome.done && !outcome.error.isEmpty())
                         Utils::tell(
                             this,
                             Utils::message(
                                 QMessageBox::Warning, tr("Open File"),
                                 tr("The workspace could not be opened.\n\n%1").arg(outcome.error),
                                 QMessageBox::Ok));
                 });
}

// True means that a save was started, not that the file is written; how it ended is told later
// through the watched job.
bool VistrelAppMainWindow::saveWorkspace()
{
    if (refusedWhileFileJob(tr("Save File")))
        return false;
    return saveWorkspaceThen(nullptr);
}

// Asks for a file name and starts the save. The step in then runs only after a successful end; it
// may be empty, as for the plain Save command.
bool VistrelAppMainWindow::saveWorkspaceThen(std::function<void()> const &then)
{
    // A name typed without a suffix gets ".pexa": Open lists only those.
    QString const path = Utils::FileDialogHelpers::withSuffix(
        Utils::saveFileNameWithSuffix(this, tr("Save File"), defaultPath(),
                                      tr("Readings (*.pexa)")),
        QStringLiteral("pexa"));
    Application::IWorkspace *workspace = m_workspaceManager->activeWorkspace();
    // False also when the user cancels the file dialog. Then is not called in that case, so a
    // close or open that waited for this save is dropped.
    if (!workspace || path.isEmpty())
        return false;
    QSettings().setValue(QStringLiteral("WorkspaceDefaultPath"),
                         QFileInfo(path).absoluteFilePath());
    // The callback runs after this method has returned, so path and then are captured by value.
    watchFileJob(tr("Save File"), path, false, workspace->startSave(path),
                 [this, path, then](FileOutcome const &outcome) {
                     if (outcome.done) {
                         if (then)
                             then();
                         return;
                     }
                     // The waiting step is left out here: a window that was to close after saving
                     // stays open with its measurements.
                     Utils::tell(this,
                                 Utils::message(QMessageBox::Warning, tr("Save File"),
                                                tr("The workspace could not be saved; the "
                                                   "measurements are still unsaved.\n\n%1")
                                                    .arg(outcome.error.isEmpty()
                                                             ? QDir::toNativeSeparators(path)
                                                             : outcome.error),
                                                QMessageBox::Ok));
                 });
    return true;
}

void VistrelAppMainWindow::closeWorkspace()
{
    if (!m_workspaceManager->activeWorkspace() || refusedWhileFileJob(tr("Close File")))
        return;
    // The workspace is looked up when the step runs, which may be after a save has finished in the
    // background.
    afterSavingChanges([this] {
        if (Application::IWorkspace *workspace = m_workspaceManager->activeWorkspace())
            workspace->close();
    });
}

// Writes a recovery copy at once and waits for it, unlike the timer's way. Returns whether a copy
// was written; an unmodified workspace gives false, as there is nothing to back up.
bool VistrelAppMainWindow::backupWorkspace()
{
    QString const path = recoveryWorkspace();
    Application::IWorkspace *workspace = m_workspaceManager->activeWorkspace();
    if (!workspace || path.isEmpty() || !workspace->isModified())
        return false;
    // Stops the timer and waits for a background copy, so that two writers do not work on the same
    // path.
    finishRecoveryCopies(false);
    // The copy leaves the workspace unsaved: it is still to be saved.
    if (Application::IWorkspace::SaveTask const write = workspace->prepareSave(path))
        return write(nullptr);
    // For a workspace that offers no save task: it writes the file itself.
    return workspace->save(path, nullptr);
}

// Opens the copy an earlier session left in this window's slot. A file that cannot be restored is
// moved aside and named to the user. Returns true only if the measurements are back in the
// workspace.
bool VistrelAppMainWindow::recoverWorkspace()
{
    QString const path = recoveryWorkspace();
    Application::IWorkspace *workspace = m_workspaceManager->activeWorkspace();
    if (!workspace || path.isEmpty() || !QFileInfo::exists(path))
        return false;
    QString error;
    // The file stays until its next copy replaces it: an end right after the
    // start would otherwise lose what was just recovered.
    if (workspace->open(path, &error, true))
        return true;
    // The file is kept aside, so that the copies of this session cannot
    // replace what it holds.
    QString keepError;
    // Gives the new path, or an empty one when the move failed. The cases below depend on this.
    QString const kept = Core::StateFile::keepAside(path, &keepError);
    // What belongs to the file goes aside with it, or at least out of the
    // way of this session's copies.
    if (!kept.isEmpty())
        for (QString const &part : workspace->recoveryCopyPaths(path))
            if (part != path && QFileInfo::exists(part))
                Core::StateFile::keepAside(part);
    // A failure without an error text is a restore the user cancelled, and it is worded that way.
    QString problem = error.isEmpty()
        ? tr("Restoring the unsaved measurements of the last session was cancelled.")
        : tr("The unsaved measurements of the last session could not be restored: %1").arg(error);
    if (kept.isEmpty()) {
        // The old file could not be moved and still holds the lost work. With copies blocked,
        // neither a new copy nor the clean-up at the quit touches it.
        m_recoveryCopiesBlocked = true;
        problem += QLatin1Char(' ')
            + tr("The recovery file stays at %1 (%2); no new one is written in this session.")
                  .arg(QDir::toNativeSeparators(path), keepError);
    } else {
        problem += QLatin1Char(' ')
            + tr("The recovery file was kept as %1.").arg(QDir::toNativeSeparators(kept));
    }
    m_startupProblems << problem;
    return false;
}

// Connects the workspaces that exist at this point. Saving counts as a change too: the timer then
// leads to writeRecoveryCopy, which finds nothing unsaved and removes the copy.
void VistrelAppMainWindow::watchWorkspaceChanges()
{
    for (Application::IWorkspace *const &each : m_workspaceManager->workspaces()) {
        // The change signals belong to the widget interface; a workspace that is not one of those
        // cannot be watched and gets no scheduled copies of its own.
        auto *widget = dynamic_cast<Application::IWorkspaceWidget *>(each);
        if (!widget)
            continue;
        connect(widget, &Application::IWorkspaceWidget::modificationChanged, this,
                &VistrelAppMainWindow::scheduleRecoveryCopy);
        connect(widget, &Application::IWorkspaceWidget::measurementAdded, this,
                &VistrelAppMainWindow::scheduleRecoveryCopy);
        connect(widget, &Application::IWorkspaceWidget::measurementsAdded, this,
                &VistrelAppMainWindow::scheduleRecoveryCopy);
        connect(widget, &Application::IWorkspaceWidget::propertyChanged, this,
                &VistrelAppMainWindow::scheduleRecoveryCopy);
    }
}

// With the delay of 1000 ms, changes at 0, 300 and 900 ms share one copy at 1000 ms, and a change
// at 1100 ms leads to the next at 2100 ms. If each change restarted the timer, a steady stream
// would postpone the copy for ever.
void VistrelAppMainWindow::scheduleRecoveryCopy()
{
    // Not restarted by later changes: captures in quick succession still
    // get a copy a moment after the first of them.
    if (m_recoveryTimer && !m_recoveryCopiesBlocked && !m_recoveryTimer->isActive())
        m_recoveryTimer->start();
}

// Brings the recovery file in line with the workspace: unsaved work is written, and otherwise the
// file is removed. Called by the timer and again by recoveryCopyWritten.
void VistrelAppMainWindow::writeRecoveryCopy()
{
    // One copy at a time. The request is only noted, and recoveryCopyWritten takes it up, so
    // several changes during one writing end in a single further copy.
    if (m_recoveryCopy.isRunning()) {
        m_recoveryCopyPending = true;
        return;
    }
    Application::IWorkspace *workspace = m_workspaceManager->activeWorkspace();
    QString const path = recoveryWorkspace();
    if (!workspace || !workspace->isModified()) {
        // Saved, closed or opened: nothing left to recover.
        removeRecoveryCopy(workspace, path);
        return;
    }
    // What is written is taken now; the writing goes on beside the program.
    // Only what changed since the last copy is written.
    Application::IWorkspace::SaveTask const write = workspace->prepareRecoveryCopy(path);
    // No task means there is nothing to write this time.
    if (!write)
        return;
    // The job carries its own copy of the task and does not touch the window, since it runs in a
    // thread of the pool. Its result is the error text, empty on success.
    m_recoveryCopy.setFuture(QtConcurrent::run([write] {
        QString error;
        if (write(&error))
            return QString();
        return error.isEmpty() ? tr("The file could not be written.") : error;
    }));
}

// Runs in the window's thread after each background copy: reports trouble, then decides whether
// another pass is needed.
void VistrelAppMainWindow::recoveryCopyWritten()
{
    QString const error = m_recoveryCopy.result();
    // Reported once, not at every change while the trouble lasts.
    if (!error.isEmpty() && error != m_lastRecoveryError && m_activityManager)
        m_activityManager->report(
            Application::ActivityStatus::Warning, tr("Workspace Recovery"),
            tr("The recovery copy of the unsaved measurements could not be written: %1")
                .arg(error));
    // Stored on success as well, which empties it: an error that comes back after a good copy is
    // reported again.
    m_lastRecoveryError = error;
    if (m_recoveryCopyPending) {
        // Cleared before the next pass starts, or its end would start one more, without end.
        m_recoveryCopyPending = false;
        writeRecoveryCopy();
        return;
    }
    // The workspace may have been saved or closed while the copy was being written. The call then
    // removes the copy just made, which would otherwise be restored at the next start although
    // nothing was lost.
    Application::IWorkspace *workspace = m_workspaceManager->activeWorkspace();
    if (!workspace || !workspace->isModified())
        writeRecoveryCopy();
}

// Brings the copying to rest: nothing scheduled, nothing waiting, nothing being written. With
// remove set the files go as well, which is meant for a clean quit; the destructor and
// backupWorkspace keep them.
void VistrelAppMainWindow::finishRecoveryCopies(bool remove)
{
    if (m_recoveryTimer)
        m_recoveryTimer->stop();
    // Cleared before the wait, so that the end of the running copy does not set off another one.
    m_recoveryCopyPending = false;
    m_recoveryCopy.waitForFinished();
    // While copies are blocked the file may hold work that could not be restored, so it stays even
    // at a clean quit.
    if (!remove || m_recoveryCopiesBlocked)
        return;
    removeRecoveryCopy(m_workspaceManager->activeWorkspace(), recoveryWorkspace());
}

void VistrelAppMainWindow::removeRecoveryCopy(Application::IWorkspace *workspace,
                                              QString const &path)
{
    // A copy may consist of several files and folders, which only the workspace can list. Without
    // one, the path itself is all that is known.
    QStringList const paths = workspace ? workspace->recoveryCopyPaths(path) : QStringList { path };
    for (QString const &each : paths) {
        // Parts that are not there are passed over, so calling this with no copy on disk does no
        // harm.
        QFileInfo const info(each);
        if (info.isDir())
            QDir(each).removeRecursively();
        else if (info.exists())
            QFile::remove(each);
    }
}

// Decides in turn: busy, the window stays; unsaved work, the user is asked; otherwise the event is
// accepted and the session saved. Each way out accepts or ignores the event explicitly.
void VistrelAppMainWindow::closeEvent(QCloseEvent *event)
{
    // Not while a capture runs, nor while a workspace file is read or
    // written: said in words, and the window stays.
    if (m_activityManager->canStop() || isFileJobRunning()) {
        // Qt's flags for a message box, as a sheet.
        Startup::showBusyOnClose(this, Utils::MessageBoxRequest().flags | Qt::Sheet);
        event->ignore();
        return;
    }
    Application::IWorkspace *workspace = m_workspaceManager->activeWorkspace();
    if (workspace && workspace->isModified()) {
        QMessageBox::StandardButton const answer = Utils::ask(this, Startup::saveChangesQuestion());
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        // The window closes once the workspace is written.
        if (answer == QMessageBox::Yes) {
            // This event is refused because the save runs in the background. Once the file is
            // written, close() brings a new event here, which finds the workspace saved and goes
            // through. After a failed save no second event comes.
            event->ignore();
            saveWorkspaceThen([this] { close(); });
            return;
        }
    }
    // Also reached when the user chose to drop the changes.
    event->accept();
    saveOnClose();
}

// Called for an accepted close. State files come first and the recovery copy goes last, so an end
// in the middle of saving still leaves the copy for the next start.
void VistrelAppMainWindow::saveOnClose()
{
    saveSettings();
    Startup::SettingsFile::saveAtQuit(this, [this](QStringList *problems) {
        // The result is not needed: each failure has its own line in the list that saveAtQuit
        // passes in.
        saveState(problems);
        for (Application::IWorkspace *const &workspace : m_workspaceManager->workspaces())
            saveWorkspaceState(workspace, problems);
        // A clean quit: whatever was not saved, the user chose to drop. The
        // session is over, and its recovery copy free for the next window.
        finishRecoveryCopies(true);
        // A late change signal must not start a new copy now. The slot is released after the files
        // are removed, because their path comes from it.
        m_recoveryCopiesBlocked = true;
        m_recoverySlot.reset();
    });
}

// ---- command states

void VistrelAppMainWindow::activityStateChanged(Application::Activity::ActivityState state)
{
    // Capturing, meter setup and the choice of type wait for this state; they are disabled in each
    // of the others.
    bool const finished = state == Application::Activity::Finished;
    if (m_stopAction)
        m_stopAction->setEnabled(m_activityManager->canStop());
    if (m_meterSetupAction)
        m_meterSetupAction->setEnabled(finished && !m_meterManager->selectedMeter().isNull());
    if (m_captureAction)
        m_captureAction->setEnabled(finished);
    if (m_measurementTypeButton)
        m_measurementTypeButton->setEnabled(finished);
}

void VistrelAppMainWindow::selectedMeterChanged()
{
    if (m_meterSetupAction)
        m_meterSetupAction->setEnabled(!m_meterManager->selectedMeter().isNull());
}

void VistrelAppMainWindow::stopActivity()
{
    // Asked again at the click, because the activity may have ended since the button was enabled.
    if (m_activityManager->canStop())
        m_activityManager->stop();
}

// The button shows what the manager has set, so it is right for a type chosen in its own menu as
// well as for one set elsewhere.
void VistrelAppMainWindow::measurementTypeChanged(Application::MeasurementType *type)
{
    if (type && m_measurementManager && m_measurementTypeButton)
        m_measurementTypeButton->setDefaultAction(type->action());
}

void VistrelAppMainWindow::metersAllowVirtualMeterChanged()
{
    // setChecked does not emit triggered, so following the manager's flag does not flip it back
    // through toggleVirtualMeter.
    if (m_virtualMeterAction)
        m_virtualMeterAction->setChecked(m_meterManager->allowVirtualMeter());
}

void VistrelAppMainWindow::toggleVirtualMeter()
{
    m_meterManager->setAllowVirtualMeter(!m_meterManager->allowVirtualMeter());
    // The check mark shows the manager's flag, not the click.
    metersAllowVirtualMeterChanged();
}

void VistrelAppMainWindow::meterSetup()
{
    Meter::MeterPtr const meter = m_meterManager->selectedMeter();
    if (meter)
        showSetup(meter);
}

// Puts the page made for the meter's model into a dialog of its own. The caller need not keep
// anything: the dialog deletes itself when it is closed.
void VistrelAppMainWindow::showSetup(Meter::MeterPtr const &meter)
{
    if (!meter || !m_meterManager)
        return;
    // A model without a setup page has nothing to show, and says nothing.
    Application::MeterSetupWidget *const page
        = m_meterManager->createSetupWidget(meter->model(), this);
    if (!page)
        return;
    // Before the dialog is built around it, so that the page already knows its meter.
    page->setMeter(meter);
    auto *const dialog = new MeterSetupDialog(m_application, page, this, Qt::WindowTitleHint);
    dialog->setWindowTitle(tr("%1 Setup").arg(QString::fromLatin1(meter->model())));
    // The page holds the meter: a finished dialog goes, so a meter the user
    // removes afterwards is released (and its port with it).
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Blocks this window only. The order counts: setModal keeps a modality that is already set,
    // but on its own would choose blocking the whole application.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setModal(true);
    Utils::dialogSeam().openDialog(dialog);
}

// Unlike the tool bar, the sidebar's state is written to the settings at once, and restoreSettings
// applies it at the next start.
void VistrelAppMainWindow::toggleSidebar()
{
    // The user's choice, also while the window itself is hidden.
    bool const visible = m_sidebar->isHidden();
    m_sidebar->setVisible(visible);
    updateSidebarAction(visible);
    QSettings settings;
    settings.beginGroup(QStringLiteral("Sidebar"));
    settings.setValue(QStringLiteral("IsVisible"), !m_sidebar->isHidden());
    settings.endGroup();
}

// The icon tells whether the sidebar is shown, and the action's data carries the same flag for
// other users of the action. Called at the start and after each toggle, so both stay in step with
// the widget.
void VistrelAppMainWindow::updateSidebarAction(bool visible)
{
    if (QAction *action = m_actionManager->action("Varnelle.Window.SideBar")) {
        action->setIcon(QIcon(visible
                                  ? QStringLiteral(":/pexaro/images/split_left_dark_12x12.png")
                                  : QStringLiteral(":/pexaro/images/split_right_dark_12x12.png")));
        action->setData(visible);
    }
}

void VistrelAppMainWindow::toggleToolbar()
{
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // window is not shown.
    bool const visible = m_form->toolBar->isHidden();
    m_form->toolBar->setVisible(visible);
    updateToolbarAction(visible);
}

void VistrelAppMainWindow::updateToolbarAction(bool visible)
{
    if (QAction *action = m_actionManager->action("Varnelle.Window.ToolBar"))
        action->setData(visible);
}

void VistrelAppMainWindow::showOptionsDialog(QString const &category, QString const &page,
                                             QWidget *parent)
{
    // Without a dialog for the request nothing happens. The main window is the parent when the
    // caller names none.
    if (Application::OptionsDialog *dialog
        = Application::OptionsDialog::getOptionsDialog(parent ? parent : this, category, page))
        dialog->execDialog();
}

void VistrelAppMainWindow::showApplicationAbout()
{
    // Arguments go by number, not by place in the text: %1 name, %2 version, %3 year, %4 word
    // size, for example 64. As they are passed in one call, a percent sign inside the name is not
    // taken for a placeholder.
    QString const text = tr("%1 (%4-bit) - Version %2<p><p><p>"
                            "Copyright &copy; %3 Brenvale Instruments. All rights reserved.<p>"
                            "<a href=\"https://www.brenvale.com\">www.brenvale.com</a><p>"
                            "The program is provided AS IS with NO WARRANTY OF ANY KIND.")
                             .arg(QCoreApplication::applicationName().toHtmlEscaped(),
                                  QCoreApplication::applicationVersion().toHtmlEscaped(),
                                  QStringLiteral("2020"), QString::number(QSysInfo::WordSize));
    // As Qt's About box: the program's icon, the text (the program's own
    // markup, its name and version escaped into it) and OK.
    Utils::MessageBoxRequest box
        = Utils::message(QMessageBox::NoIcon, tr("About"), text).withFormat(Qt::RichText);
    // Escape and the window's close button count as OK, the only answer there is.
    box.escapeButton = QMessageBox::Ok;
    box.iconImage = QApplication::windowIcon();
    Utils::tell(this, box);
}

// From /opt/app/bin this gives /opt/app/share/doc/vistrel. Whether the folder exists is not
// checked here; showApplicationHelp then finds no file in it.
QString VistrelAppMainWindow::manualFolder()
{
    // The installation keeps the manual in its doc folder beside bin/.
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    return dir.filePath(QStringLiteral("share/doc/vistrel"));
}

// Looks for the manual of this very version first, then for one of any version, and hands it to
// the desktop's viewer. The user is told when none is found or it cannot be opened.
void VistrelAppMainWindow::showApplicationHelp()
{
    QString const name = QStringLiteral("Vistrel App Manual");
    QDir const folder(manualFolder());
    auto const notFound = [this] {
        Utils::tell(this,
                    Utils::message(QMessageBox::Information, QStringLiteral("Help"),
                                   QStringLiteral("Help file was not found."), QMessageBox::Ok));
    };
    // Only regular files that others cannot change are handed to the
    // desktop.
    auto const usable = [&folder](QString const &fileName) {
        QFileInfo const info(folder.filePath(fileName));
        // isFile follows a link to its target, so links have to be ruled out by a test of their
        // own.
        return info.isFile() && !info.isSymLink()
            && !(info.permissions() & (QFile::WriteGroup | QFile::WriteOther));
    };
    // Gives the first usable name, or an empty string. Names come sorted as text; with last set
    // they are tried from the end, so a manual ending in _2.0 comes before one ending in _1.9.
    auto const pick = [&](QString const &pattern, bool last) {
        QStringList names = folder.entryList({ pattern }, QDir::Files, QDir::Name);
        if (last)
            std::reverse(names.begin(), names.end());
        for (QString const &each : names) {
            if (usable(each))
                return each;
        }
        return QString();
    };
    // Project version 1.2, say, asks for "Vistrel App Manual_1.2.pdf".
    QString chosen = pick(
        QStringLiteral("%1_%2.pdf").arg(name, QStringLiteral(VISTREL_PROJECT_VERSION)), false);
    if (chosen.isEmpty())
        chosen = pick(QStringLiteral("%1_*.pdf").arg(name), true);
    if (chosen.isEmpty()) {
        notFound();
        return;
    }
    QString const path = QDir::cleanPath(folder.path() + QDir::separator() + chosen);
    if (!QFileInfo::exists(path))
        return;
    // Built with fromLocalFile, which turns the path, with the spaces in its name, into a proper
    // file URL.
    if (!mainWindowDialogs().openUrl(QUrl::fromLocalFile(path)))
        notFound();
}
