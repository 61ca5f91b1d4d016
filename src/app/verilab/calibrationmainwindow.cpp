#include "calibrationmainwindow.h"

#include "meterwaitlabel.h"
#include "ui_calibrationmainwindow.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/devicejobs.h>
#include <corvane/devices/capturesettings.h>
#include <corvane/devices/lampmanager.h>
#include <corvane/devices/lampsetupwidget.h>
#include <corvane/devices/metermanager.h>
#include <corvane/devices/metersetupwidget.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/optionsdialog.h>
#include <corvane/workspace/iworkspace.h>
#include <corvane/workspace/workspacemanager.h>
#include <lamp/ilamp.h>
#include <lumentor/lampconnectwidget.h>
#include <lumentor/lampsetupdialog.h>
#include <lumentor/lightsourcecalibrationtool.h>
#include <mendora/base/calibrationapplication.h>
#include <mendora/base/pendingwork.h>
#include <mendora/shell/calibrationworkspace.h>
#include <mendora/sidebar/metersetupdialog.h>
#include <mendora/sidebar/sidebarwidget.h>
#include <mendora/tools/toolsmode.h>
#include <startup/mainwindowdialogs.h>
#include <startup/settingsfile.h>
#include <startup/startboxes.h>
#include <startup/startup.h>
#include <startup/windowplacement.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/widgets/skinnysplitter.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalMapper>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr unsigned int verilabLightSourceStateMagic = 0xa5536ca0;

// One row of the command table: what the user sees and the key that runs
// it. A null shortcut text with a standard key of UnknownKey means none.
struct VerilabCommand
{
    char const *identifier;
    char const *text;
    char const *shortcut;
    QKeySequence::StandardKey standardKey;
    char const *toolTip;
    char const *icon;
};

// The four mode commands keep Ctrl+0 to Ctrl+3; the window's own toggles
// take Ctrl+Alt+0 to Ctrl+Alt+3, so that no key sits on two commands (a key
// on two commands fires neither).
VerilabCommand const verilabCommands[] = {
    { "Calibration.Mode.Calibrate", QT_TRANSLATE_NOOP("CalibrationMainWindow", "&Calibrate"),
      "Ctrl+0", QKeySequence::UnknownKey,
      QT_TRANSLATE_NOOP("CalibrationMainWindow", "Calibrate an instrument"),
      ":/calibrator/images/calibrate_64x64.png" },
    { "Calibration.Mode.Inspect", QT_TRANSLATE_NOOP("CalibrationMainWindow", "&Inspect"), "Ctrl+1",
      QKeySequence::UnknownKey,
      QT_TRANSLATE_NOOP("CalibrationMainWindow", "Inspect an incoming instrument calibration"),
      ":/calibrator/images/binoculars_128x128.png" },
    { "Calibration.Mode.Test", QT_TRANSLATE_NOOP("CalibrationMainWindow", "&Test"), "Ctrl+2",
      QKeySequence::UnknownKey,
      QT_TRANSLATE_NOOP("CalibrationMainWindow", "Test an instrument calibration"),
      ":/calibrator/images/compass_128x128.png" },
    { "Calibration.Mode.Tools", QT_TRANSLATE_NOOP("CalibrationMainWindow", "&Tools"), "Ctrl+3",
      QKeySequence::UnknownKey,
      QT_TRANSLATE_NOOP("CalibrationMainWindow", "Additional tools for instrument calibration"),
      ":/calibrator/images/tools_128x128.png" },
    { "Varnelle.Meter.Read", QT_TRANSLATE_NOOP("CalibrationMainWindow", "&Capture"), "Ctrl+R",
      QKeySequence::UnknownKey, QT_TRANSLATE_NOOP("CalibrationMainWindow", "Capture readings"),
      ":/calibrator/images/capture_light_64x64.png" },
    { "Varnelle.Meter.Add", QT_TRANSLATE_NOOP("CalibrationMainWindow", "&Add Meter"),
      "CTRL+M, CTRL++", QKeySequence::UnknownKey,
      QT_TRANSLATE_NOOP("CalibrationMainWindow", "Add a meter"),
      ":/application/images/plus_dark_12x12.png" },
    { "Varnelle.Meter.Remove", QT_TRANSLATE_NOOP("CalibrationMainWindow", "&Remove Meter"),
      "CTRL+M, CTRL+-", QKeySequence::UnknownKey,
      QT_TRANSLATE_NOOP("CalibrationMainWindow", "Remove selected meter"),
      ":/application/images/minus_dark_12x12.png" },
    { "Varnelle.Meter.Abort", QT_TRANSLATE_NOOP("CalibrationMainWindow", "&Stop"), "CTRL+Esc",
      QKeySequence::UnknownKey, QT_TRANSLATE_NOOP("CalibrationMainWindow", "Stop"),
      ":/calibrator/images/delete_128x128.png" },
    { "Varnelle.Meter.Link", QT_TRANSLATE_NOOP("CalibrationMainWindow", "&Link Meters"),
      "Ctrl+M, CTRL+L", QKeySequence::UnknownKey,
      QT_TRANSLATE_NOOP("CalibrationMainWindow", "Link open meters"),
      ":/pexaro/images/link_dark_12x12" },
    { "Varnelle.Meter.Setup", QT_TRANSLATE_NOOP("CalibrationMainWindow", "Meter Setup"),
      "Ctrl+Shift+R", QKeySequence::UnknownKey, nullptr,
      ":/calibrator/images/camera-settings_gray_256x256.png" },
    { "Varnelle.Lamp.Setup", QT_TRANSLATE_NOOP("CalibrationMainWindow", "Lamp Setup"),
      "Ctrl+Shift+L", QKeySequence::UnknownKey, nullptr,
      ":/calibrator/images/camera-settings_gray_256x256.png" },
    { "Varnelle.Window.SideBar", nullptr, "Ctrl+Alt+0", QKeySequence::UnknownKey,
      QT_TRANSLATE_NOOP("CalibrationMainWindow", "Toggle sidebar"),
      ":/application/images/split_left_dark_12x12.png" },
    { "Varnelle.Window.Inspector", QT_TRANSLATE_NOOP("CalibrationMainWindow", "&Inspector"),
      "Ctrl+Alt+1", QKeySequence::UnknownKey,
      QT_TRANSLATE_NOOP("CalibrationMainWindow", "Toggle inspector"),
      ":/calibrator/images/information_256x256.png" },
    { "Varnelle.View.ActivityLog", QT_TRANSLATE_NOOP("CalibrationMainWindow", "Show &Activity"),
      "Ctrl+Alt+2", QKeySequence::UnknownKey,
      QT_TRANSLATE_NOOP("CalibrationMainWindow", "Show activity"),
      ":/calibrator/images/status_14x14.png" },
    { "Varnelle.View.MetersSelector", QT_TRANSLATE_NOOP("CalibrationMainWindow", "Select &Meters"),
      "Ctrl+Alt+3", QKeySequence::UnknownKey,
      QT_TRANSLATE_NOOP("CalibrationMainWindow", "Select meters"),
      ":/calibrator/images/meter_selector_15x15.png" },
    { "Varnelle.View.ReferenceSelector",
      QT_TRANSLATE_NOOP("CalibrationMainWindow", "Select &References"), "Ctrl+4",
      QKeySequence::UnknownKey, QT_TRANSLATE_NOOP("CalibrationMainWindow", "Select references"),
      ":/calibrator/images/light_bulb_15x15.png" },
    { "Varnelle.View.ColorProfileSelector",
      QT_TRANSLATE_NOOP("CalibrationMainWindow", "Select Color &Profiles"), "Ctrl+5",
      QKeySequence::UnknownKey, QT_TRANSLATE_NOOP("CalibrationMainWindow", "Select color profiles"),
      ":/calibrator/images/icc_15x15.png" },
    { "Varnelle.File.Open", QT_TRANSLATE_NOOP("CalibrationMainWindow", "&Open..."), nullptr,
      QKeySequence::Open, QT_TRANSLATE_NOOP("CalibrationMainWindow", "Open..."), nullptr },
    { "Varnelle.File.Save", QT_TRANSLATE_NOOP("CalibrationMainWindow", "&Save..."), nullptr,
      QKeySequence::Save, QT_TRANSLATE_NOOP("CalibrationMainWindow", "Save..."), nullptr },
    { "Varnelle.File.Close", QT_TRANSLATE_NOOP("CalibrationMainWindow", "&Close..."), nullptr,
      QKeySequence::Close, QT_TRANSLATE_NOOP("CalibrationMainWindow", "Close"), nullptr },
    { "Varnelle.File.Export", QT_TRANSLATE_NOOP("CalibrationMainWindow", "Export..."), nullptr,
      QKeySequence::UnknownKey, nullptr, ":/calibrator/images/file_export_32x32.png" },
    { "Varnelle.File.Import", QT_TRANSLATE_NOOP("CalibrationMainWindow", "Import..."), nullptr,
      QKeySequence::UnknownKey, nullptr, ":/application/images/file_import_32x32.png" },
    { "Varnelle.Help.About", nullptr, nullptr, QKeySequence::UnknownKey, nullptr, nullptr },
    { "Varnelle.Exit", QT_TRANSLATE_NOOP("CalibrationMainWindow", "E&xit"), nullptr,
      QKeySequence::Quit, nullptr, nullptr },
    { "Varnelle.Tools.Options", QT_TRANSLATE_NOOP("CalibrationMainWindow", "Preferences..."),
      nullptr, QKeySequence::Preferences, nullptr, nullptr },
    { "Varnelle.Tools.Illuminants", QT_TRANSLATE_NOOP("CalibrationMainWindow", "Illuminants"),
      nullptr, QKeySequence::UnknownKey, nullptr, nullptr },
};

} // namespace

CalibrationMainWindow::CalibrationMainWindow(Calibrator::CalibrationApplication *application)
    : QMainWindow(nullptr)
    , m_form(new Ui_CalibrationMainWindow)
    , m_application(application)
{
    // The resources live in this static library: named here, so that the
    // linker keeps them in every program and test that builds the window.
    Q_INIT_RESOURCE(verilab);
    m_form->setupUi(this);
    m_setupMapper = new QSignalMapper(this);
    m_measurementTypeMapper = new QSignalMapper(this);
    setObjectName(QStringLiteral("Verilab"));
    setDocumentMode(true);
    setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);
    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);

    m_application->setParent(this);
    m_actionManager = m_application->actionManager();
    m_meterManager = m_application->meterManager();
    m_activityManager = m_application->activityManager();
    m_measurementManager = m_application->measurementManager();
    m_workspaceManager = m_application->workspaceManager();
    m_lampManager = m_application->lampManager();

    connectManagers();

    // Registered before the workspace and the sidebar, which fetch them.
    createActions();
    createMenus();

    createPanes();

    connect(m_setupMapper, &QSignalMapper::mappedObject, this,
            QOverload<QObject *>::of(&CalibrationMainWindow::showSetup));
    connect(m_measurementTypeMapper, &QSignalMapper::mappedInt, m_measurementManager,
            QOverload<int>::of(&Application::MeasurementManager::setMeasurementType));

    restoreSettings();
    restoreState();
    for (Application::IWorkspace *workspace : m_workspaceManager->workspaces())
        restoreWorkspaceState(workspace);
}

void CalibrationMainWindow::createPanes()
{
    // The splitter is put in place first and the workspace and the sidebar
    // are made in it: a finished part moved under the style sheet is
    // polished again, with all it contains.
    m_splitter = new Utils::SkinnySplitter(Qt::Horizontal, this);
    setCentralWidget(m_splitter);
    m_workspace = new Calibrator::CalibrationWorkspace(m_application, m_splitter);
    m_workspaceManager->activateWorkspace(m_workspace);
    // The calibration program also calibrates lamps as light sources: that
    // tool joins the Tools mode's own three, fourth.
    // The mode is built when it is first shown.
    m_workspace->setModeSetup([application = m_application](Application::IMode *mode) {
        if (auto *tools = dynamic_cast<Calibrator::ToolsMode *>(mode))
            tools->registerTool(new Lumentor::LightSourceCalibrationTool(application));
    });
    QSizePolicy workspacePolicy = m_workspace->sizePolicy();
    workspacePolicy.setHorizontalStretch(1);
    workspacePolicy.setVerticalStretch(1);
    m_workspace->setSizePolicy(workspacePolicy);
    m_sidebar = new Calibrator::SidebarWidget(m_application, m_splitter);
    QSizePolicy sidebarPolicy = m_sidebar->sizePolicy();
    sidebarPolicy.setHorizontalStretch(0);
    sidebarPolicy.setVerticalStretch(1);
    m_sidebar->setSizePolicy(sidebarPolicy);
    m_splitter->insertWidget(0, m_sidebar);
    m_splitter->insertWidget(1, m_workspace);
}

void CalibrationMainWindow::connectManagers()
{
    connect(m_meterManager, &Application::MeterManager::meterOpened, this,
            &CalibrationMainWindow::meterOpened);
    connect(m_meterManager, &Application::MeterManager::meterClosed, this,
            &CalibrationMainWindow::meterClosed);
    connect(m_meterManager, &Application::MeterManager::meterAdded, this,
            &CalibrationMainWindow::updateSetupMenu);
    connect(m_meterManager, &Application::MeterManager::meterRemoved, this,
            &CalibrationMainWindow::updateSetupMenu);
    connect(m_activityManager, &Application::ActivityManager::stateChanged, this,
            &CalibrationMainWindow::activityStateChanged);
    connect(m_meterManager, &Application::MeterManager::meterBusyChanged, this,
            &CalibrationMainWindow::updateMeterCommands);
    connect(m_meterManager, &Application::MeterManager::selectedMeterChanged, this,
            &CalibrationMainWindow::updateMeterCommands);
    connect(m_measurementManager, &Application::MeasurementManager::measurementTypeChanged, this,
            &CalibrationMainWindow::measurementTypeChanged);
}

// Nothing reaches a window being destroyed, and no meter is closed on its
// thread: its connections end before its services stop, a running
// activity is stopped while what it reports to is whole, the parts that use
// the services go before them, and the meters, kept until the services are
// gone, are closed on a thread of their own.
CalibrationMainWindow::~CalibrationMainWindow()
{
    for (QObject *service : std::initializer_list<QObject *> {
             m_application, m_meterManager, m_activityManager, m_measurementManager,
             m_workspaceManager, m_actionManager, m_lampManager }) {
        disconnect(service, nullptr, this, nullptr);
        disconnect(service, nullptr, m_waitLabel, nullptr);
    }
    if (m_activityManager->canStop())
        m_activityManager->stop();
    delete m_splitter;
    m_splitter = nullptr;
    m_sidebar = nullptr;
    m_workspace = nullptr;
    // What the parts asked of their meters on their way out (a setup put
    // back, queued to the meter so that it reaches nothing of a part half
    // gone) is done now that they have gone: the event loop has ended, and
    // the meters would be closed with the setups the parts left on them.
    // It ends before the meters are closed, a bounded time for a meter
    // that does not answer: what is left then is cut short as the
    // services go.
    for (Meter::MeterPtr const &meter : m_meterManager->meters())
        if (meter)
            QCoreApplication::sendPostedEvents(meter.data(), QEvent::MetaCall);
    m_application->meterJobs()->waitForAll(Application::MeterManager::ClosingsBound);
    // The meter registry goes with the services and lets its meters go
    // without this thread waiting on any: an idle one that answers is closed
    // as usual off this thread, its changed setup sent back.
    delete m_application;
    m_application = nullptr;
    delete m_form;
}

void CalibrationMainWindow::createActions()
{
    for (VerilabCommand const &row : verilabCommands) {
        QString text;
        if (qstrcmp(row.identifier, "Varnelle.Help.About") == 0)
            text = tr("About %1").arg(QStringLiteral("Verilab"));
        else if (qstrcmp(row.identifier, "Varnelle.Window.SideBar") == 0)
            text = QStringLiteral("Toggle Sidebar");
        else
            text = tr(row.text);
        auto *action = row.icon ? new QAction(QIcon(QString::fromLatin1(row.icon)), text, this)
                                : new QAction(text, this);
        if (row.shortcut)
            action->setShortcut(QKeySequence::fromString(QString::fromLatin1(row.shortcut),
                                                         QKeySequence::NativeText));
        else if (row.standardKey != QKeySequence::UnknownKey)
            action->setShortcuts(row.standardKey);
        if (row.toolTip)
            action->setToolTip(Application::ActionManager::stringWithAppendedShortcut(
                tr(row.toolTip), action->shortcut()));
        QByteArray const identifier(row.identifier);
        if (identifier == "Varnelle.Meter.Read") {
            m_captureAction = action;
            connect(action, &QAction::triggered, m_workspaceManager,
                    &Application::WorkspaceManager::capture);
        } else if (identifier == "Varnelle.Meter.Abort") {
            m_stopAction = action;
            action->setEnabled(false);
            connect(action, &QAction::triggered, this, &CalibrationMainWindow::stopActivity);
        } else if (identifier == "Varnelle.Meter.Setup") {
            m_meterSetupAction = action;
            connect(action, &QAction::triggered, this, &CalibrationMainWindow::meterSetup);
        } else if (identifier == "Varnelle.Lamp.Setup") {
            m_lampSetupAction = action;
            connect(action, &QAction::triggered, this, &CalibrationMainWindow::lampSetup);
        } else if (identifier == "Varnelle.Window.SideBar") {
            connect(action, &QAction::triggered, this, &CalibrationMainWindow::toggleSidebar);
        } else if (identifier == "Varnelle.File.Open") {
            action->setEnabled(false);
            connect(action, &QAction::triggered, this, &CalibrationMainWindow::openWorkspace);
        } else if (identifier == "Varnelle.File.Save") {
            action->setEnabled(false);
            connect(action, &QAction::triggered, this, [this] { saveWorkspace(); });
        } else if (identifier == "Varnelle.File.Close") {
            connect(action, &QAction::triggered, this, &CalibrationMainWindow::closeWorkspace);
        } else if (identifier == "Varnelle.Help.About") {
            connect(action, &QAction::triggered, this,
                    &CalibrationMainWindow::showApplicationAbout);
        } else if (identifier == "Varnelle.Exit") {
            connect(action, &QAction::triggered, this, &QWidget::close);
        } else if (identifier == "Varnelle.Tools.Options") {
            action->setMenuRole(QAction::PreferencesRole);
            connect(action, &QAction::triggered, this, [this] { showOptionsDialog(); });
        }
        m_actionManager->registerAction(action, identifier);
        if (identifier == "Varnelle.View.ColorProfileSelector")
            action->setVisible(false);
        // The sidebar's activity panel shows its list on this command; it
        // sits in no menu or tool bar, so its key is the window's own.
        if (identifier == "Varnelle.View.ActivityLog")
            addAction(action);
        // The calibration modes have no inspector and the METERS panel is
        // the meter selector: nothing takes these two up, and a button that
        // does nothing is shown as such.
        if (identifier == "Varnelle.Window.Inspector"
            || identifier == "Varnelle.View.MetersSelector")
            action->setEnabled(false);
    }
}

void CalibrationMainWindow::createMenus()
{
    auto command = [this](char const *identifier) {
        return m_actionManager->action(QByteArray(identifier));
    };
    // Open and Save are not offered: the calibration workspace keeps no
    // workspace files (its results go to the calibration storage).
    m_fileMenu = m_form->menubar->addMenu(tr("&File"));
    m_fileMenu->addAction(command("Varnelle.File.Close"));
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(command("Varnelle.Exit"));

    m_viewMenu = m_form->menubar->addMenu(tr("&View"));
    for (char const *mode : { "Calibration.Mode.Calibrate", "Calibration.Mode.Inspect",
                              "Calibration.Mode.Test", "Calibration.Mode.Tools" })
        m_viewMenu->addAction(command(mode));
    m_viewMenu->addSeparator();
    m_viewMenu->addAction(command("Varnelle.Window.SideBar"));
    m_viewMenu->addAction(command("Varnelle.Window.Inspector"));

    m_helpMenu = m_form->menubar->addMenu(tr("&Help"));
    m_helpMenu->addAction(command("Varnelle.Help.About"));

    QToolBar *toolBar = m_form->toolBar;
    toolBar->addAction(command("Varnelle.Meter.Read"));
    toolBar->addAction(command("Varnelle.Meter.Setup"));
    toolBar->addAction(command("Varnelle.Lamp.Setup"));
    toolBar->addSeparator();
    toolBar->addAction(command("Varnelle.Meter.Abort"));
    // Beside Stop, what the window waits for while it does.
    m_waitLabel = new MeterWaitLabel(m_activityManager, m_meterManager, toolBar);
    QAction *const waiting = toolBar->addWidget(m_waitLabel);
    waiting->setVisible(false);
    connect(m_waitLabel, &MeterWaitLabel::waitingChanged, waiting, &QAction::setVisible);
    // While it is shown the label has the spacers' room, the modes staying
    // at the right edge: shared with them, the window's first size showed
    // no more than "Capturing... Wa…", not the meter waited for.
    for (int spacer = 0; spacer < 2; ++spacer) {
        QAction *const room = toolBar->addWidget(new Utils::ToolBarSpacer(toolBar));
        connect(m_waitLabel, &MeterWaitLabel::waitingChanged, room,
                [room](bool waiting) { room->setVisible(!waiting); });
    }
    for (char const *mode : { "Calibration.Mode.Calibrate", "Calibration.Mode.Inspect",
                              "Calibration.Mode.Test", "Calibration.Mode.Tools" })
        toolBar->addAction(command(mode));
    toolBar->addSeparator();
    toolBar->addAction(command("Varnelle.Window.Inspector"));
}

bool CalibrationMainWindow::showOptionsDialog(QString const &category, QString const &page,
                                              QWidget *parent)
{
    return Application::OptionsDialog::getOptionsDialog(parent ? parent : this, category, page)
        ->execDialog();
}

void CalibrationMainWindow::showApplicationAbout()
{
    QString const text
        = tr("<p><b>%1 - Version %2</b></p>"
             "<p>Copyright &copy; %3 Brenvale Instruments. All rights reserved.</p>"
             "<p><a href=\"https://www.brenvale.com\">www.brenvale.com</a></p>")
              .arg(QCoreApplication::applicationName().toHtmlEscaped(),
                   QCoreApplication::applicationVersion().toHtmlEscaped(), QStringLiteral("2020"));
    Startup::showAbout(this, text);
}

void CalibrationMainWindow::toggleMeterLink()
{
    Application::CaptureSettings *settings = m_meterManager->captureSettings();
    settings->setLinkMeters(!settings->linkMeters());
}

void CalibrationMainWindow::saveOnClose()
{
    saveSettings();
    Startup::SettingsFile::saveAtQuit(this, [this](QStringList *problems) {
        saveState(problems);
        for (Application::IWorkspace *workspace : m_workspaceManager->workspaces())
            saveWorkspaceState(workspace, problems);
    });
}

// Where the open and save dialogs start: the last workspace file, else
// the user's documents.
QString CalibrationMainWindow::workspaceStartPath(QSettings const &settings)
{
    return settings
        .value(QStringLiteral("WorkspaceDefaultPath"),
               QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .toString();
}

// The calibration workspace keeps its results in the instrument folders of
// the calibration storage, not in workspace files: opening or saving one
// cannot work, and the user is told why instead of being asked for a file.
bool CalibrationMainWindow::keepsNoWorkspaceFiles(QString const &title)
{
    if (!qobject_cast<Calibrator::CalibrationWorkspace *>(
            dynamic_cast<QObject *>(m_workspaceManager->activeWorkspace())))
        return false;
    tellUser(title,
             tr("Verilab keeps no workspace files: its calibrations, inspections and tests are "
                "kept in the instrument folders of the calibration storage."));
    return true;
}

void CalibrationMainWindow::openWorkspace()
{
    if (keepsNoWorkspaceFiles(tr("Open File")))
        return;
    QSettings settings;
    QString const start = workspaceStartPath(settings);
    QString const path = Utils::openFileName(this, tr("Open File"), start, tr("Readings (*.pexa)"));
    Application::IWorkspace *workspace = m_workspaceManager->activeWorkspace();
    if (!workspace || path.isEmpty())
        return;
    settings.setValue(QStringLiteral("WorkspaceDefaultPath"), path);
    QString error;
    // A file that cannot be opened says why, in the window.
    if (!workspace->open(path, &error, false))
        tellUser(tr("Open File"),
                 error.isEmpty()
                     ? tr("%1 could not be opened.").arg(QDir::toNativeSeparators(path))
                     : tr("%1 could not be opened: %2").arg(QDir::toNativeSeparators(path), error));
}

bool CalibrationMainWindow::saveWorkspace()
{
    if (keepsNoWorkspaceFiles(tr("Save File")))
        return false;
    QSettings settings;
    QString const start = workspaceStartPath(settings);
    QString const path
        = Utils::saveFileNameWithSuffix(this, tr("Save File"), start, tr("Readings (*.pexa)"));
    Application::IWorkspace *workspace = m_workspaceManager->activeWorkspace();
    if (!workspace || path.isEmpty())
        return false;
    settings.setValue(QStringLiteral("WorkspaceDefaultPath"), path);
    QString error;
    if (workspace->save(path, &error))
        return true;
    tellUser(tr("Save File"),
             error.isEmpty()
                 ? tr("%1 could not be saved.").arg(QDir::toNativeSeparators(path))
                 : tr("%1 could not be saved: %2").arg(QDir::toNativeSeparators(path), error));
    return false;
}

void CalibrationMainWindow::closeWorkspace()
{
    if (Application::IWorkspace *workspace = m_workspaceManager->activeWorkspace())
        workspace->close();
}

void CalibrationMainWindow::toggleSidebar()
{
    bool const visible = m_sidebar->isHidden();
    m_sidebar->setVisible(visible);
    updateSidebarAction(visible);
    QSettings settings;
    settings.beginGroup(QStringLiteral("Sidebar"));
    settings.setValue(QStringLiteral("IsVisible"), visible);
}

void CalibrationMainWindow::updateSidebarAction(bool visible)
{
    QAction *action = m_actionManager->action(QByteArrayLiteral("Varnelle.Window.SideBar"));
    if (!action)
        return;
    action->setIcon(QIcon(visible
                              ? QStringLiteral(":/application/images/split_left_dark_12x12.png")
                              : QStringLiteral(":/application/images/split_right_dark_12x12.png")));
    action->setData(visible);
}

void CalibrationMainWindow::meterSetup()
{
    if (Meter::MeterPtr const meter = m_meterManager->selectedMeter())
        showSetup(meter);
}

void CalibrationMainWindow::showSetup(QObject *object)
{
    if (object)
        showSetup(object->property("Colorimeter").value<Meter::MeterPtr>());
}

void CalibrationMainWindow::showSetup(Meter::MeterPtr const &meter)
{
    if (!meter)
        return;
    m_meterManager->setSelectedMeter(meter);
    Application::MeterSetupWidget *widget
        = m_meterManager->createSetupWidget(meter->model(), nullptr);
    if (!widget)
        return;
    widget->setMeter(meter);
    auto *dialog
        = new Calibrator::MeterSetupDialog(m_application, widget, this, Qt::WindowTitleHint);
    dialog->setObjectName(QStringLiteral("MeterSetupDialog"));
    dialog->setWindowTitle(tr("%1 Setup").arg(QString::fromLatin1(meter->model())));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setModal(true);
    // Freed once closed, not kept for the life of the window.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    Utils::dialogSeam().openDialog(dialog);
}

void CalibrationMainWindow::meterOpened(Meter::MeterPtr const &) { }
void CalibrationMainWindow::meterClosed(Meter::MeterPtr const &) { }
void CalibrationMainWindow::meterAdded(Meter::MeterPtr const &) { }
void CalibrationMainWindow::meterRemoved(Meter::MeterPtr const &) { }
void CalibrationMainWindow::selectedMeterChanged() { }
void CalibrationMainWindow::measurementTypeChanged(Application::MeasurementType *) { }

void CalibrationMainWindow::updateSetupMenu()
{
    QList<Meter::MeterPtr> const meters = m_meterManager->meters();
    if (m_setupMenu) {
        m_meterSetupAction->setMenu(nullptr);
        delete m_setupMenu;
        m_setupMenu = nullptr;
    }
    if (meters.size() < 2)
        return;
    m_setupMenu = new QMenu(this);
    m_setupMenu->setObjectName(QStringLiteral("MeterSetupMenu"));
    for (Meter::MeterPtr const &meter : meters) {
        QAction *entry = m_setupMenu->addAction(QStringLiteral("%1 - %2").arg(
            QString::fromLatin1(meter->model()), QString::fromLatin1(meter->serialNumber())));
        entry->setProperty("Colorimeter", QVariant::fromValue(meter));
        connect(entry, &QAction::triggered, m_setupMapper, QOverload<>::of(&QSignalMapper::map));
        m_setupMapper->setMapping(entry, entry);
    }
    m_meterSetupAction->setMenu(m_setupMenu);
}

void CalibrationMainWindow::activityStateChanged(Application::Activity::ActivityState state)
{
    m_activityOver = state == Application::Activity::Finished;
    if (m_stopAction)
        m_stopAction->setEnabled(m_activityManager->canStop());
    updateMeterCommands();
}

// The commands that need the meter are off while an activity runs and while
// the selected meter is busy with an exchange the window asked for: a
// capture asked for then could only be refused.
void CalibrationMainWindow::updateMeterCommands()
{
    Meter::MeterPtr const selected = m_meterManager->selectedMeter();
    bool const free = m_activityOver && !(selected && selected->isBusy());
    if (m_meterSetupAction)
        m_meterSetupAction->setEnabled(free);
    if (m_captureAction)
        m_captureAction->setEnabled(free);
}

void CalibrationMainWindow::stopActivity()
{
    if (m_activityManager->canStop())
        m_activityManager->stop();
}

void CalibrationMainWindow::lampSetup()
{
    Lamp::LampPtr const lamp = m_lampManager->selectedLamp();
    QDialog *page = nullptr;
    if (lamp) {
        if (Application::LampSetupWidget *setup
            = m_lampManager->createSetupWidget(lamp->model(), nullptr)) {
            setup->setLamp(lamp);
            page = new Lumentor::LampSetupDialog(m_application, setup, this, Qt::WindowTitleHint);
            page->setWindowTitle(tr("%1 Setup").arg(QString::fromLatin1(lamp->model())));
        }
    }
    if (!page) {
        // No lamp yet, or none with a setup page: the form that adds one.
        auto *dialog = new QDialog(this, Qt::WindowTitleHint);
        auto *layout = new QVBoxLayout(dialog);
        layout->addWidget(new Lumentor::LampConnectWidget(m_application, dialog));
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        layout->addWidget(buttons);
        dialog->setWindowTitle(tr("Lamp Setup"));
        page = dialog;
    }
    QDialog *dialog = page;
    dialog->setObjectName(QStringLiteral("LampSetupDialog"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    Utils::dialogSeam().openDialog(dialog);
}

void CalibrationMainWindow::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("MainWindow"));
    // The program puts the window on its screen once it is built.
    QRect const saved = Startup::savedPlace(settings, QRect(200, 200, 800, 600));
    resize(saved.size());
    move(saved.topLeft());
    if (settings.value(QStringLiteral("maximized"), false).toBool()) {
        // The window comes back maximised; its normal place, which
        // un-maximising brings back, is put on this screen first (the
        // program's start places only a normal window).
        Startup::placeOnScreen(this);
        Startup::openMaximised(this);
    }
}

void CalibrationMainWindow::saveSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("MainWindow"));
    Startup::writeWindowPlace(settings, this);
}

QString CalibrationMainWindow::lightSourceStateFilePath()
{
    return QStringLiteral("%1/%2").arg(
        QStandardPaths::writableLocation(QStandardPaths::DataLocation),
        QStringLiteral("lightsourcemanager.data"));
}

QString CalibrationMainWindow::workspaceStateFolder()
{
    return QStringLiteral("%1/workspaces")
        .arg(QStandardPaths::writableLocation(QStandardPaths::DataLocation));
}

void CalibrationMainWindow::restoreState()
{
    Application::LightSourceManager *lightSources = m_application->lightSourceManager();
    QString const problem = m_stateFiles.readStateBytes(
        lightSourceStateFilePath(), verilabLightSourceStateMagic,
        [lightSources](QByteArray const &bytes) { return lightSources->restoreState(bytes); });
    // Told once the window is placed: asked while it is made, the box came
    // before the window, away from it.
    if (!problem.isEmpty())
        Startup::StartBoxes::tell(
            this,
            Utils::message(QMessageBox::Warning, tr("Saved State"), problem, QMessageBox::Ok));
}

bool CalibrationMainWindow::saveState(QStringList *problems)
{
    QString error;
    if (m_stateFiles.writeStateBytes(lightSourceStateFilePath(), verilabLightSourceStateMagic,
                                     m_application->lightSourceManager()->saveState(), &error))
        return true;
    *problems << tr("The light-source library could not be saved to %1: %2")
                     .arg(QDir::toNativeSeparators(lightSourceStateFilePath()), error);
    return false;
}

void CalibrationMainWindow::restoreWorkspaceState(Application::IWorkspace *const &) { }

void CalibrationMainWindow::saveWorkspaceState(Application::IWorkspace *const &,
                                               QStringList *problems)
{
    QString const folder = workspaceStateFolder();
    if (!QDir().exists(folder) && !QDir().mkpath(folder))
        *problems << tr("The folder %1 could not be made.").arg(QDir::toNativeSeparators(folder));
}

void CalibrationMainWindow::tellUser(QString const &title, QString const &text)
{
    Utils::tell(this, Utils::message(QMessageBox::Warning, title, text, QMessageBox::Ok));
}

void CalibrationMainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // An editor that needs more room than the window has grows it (a wide
    // table, a second column); grown past the screen's edge, the window is
    // moved back onto it, so that no button of the editor's foot lies
    // below the screen. Once the resize is over: a move inside it would
    // fight the window system.
    if (isVisible() && !isMaximized() && !isFullScreen())
        QTimer::singleShot(0, this, [this] { Startup::keepOnScreen(this); });
}

void CalibrationMainWindow::closeEvent(QCloseEvent *event)
{
    if (m_activityManager->canStop()) {
        Startup::showBusyOnClose(this);
        event->ignore();
        return;
    }
    Application::IWorkspace *workspace = m_workspaceManager->activeWorkspace();
    if (workspace && workspace->isModified()) {
        QMessageBox::StandardButton const answer = Utils::ask(this, Startup::saveChangesQuestion());
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !saveWorkspace())) {
            event->ignore();
            return;
        }
    }
    if (workspace && !workspace->canClose()) {
        Utils::MessageBoxRequest box
            = Utils::message(
                  QMessageBox::Warning, tr("Closing Workspace"),
                  tr("The workspace cannot be closed at this time! Please complete pending "
                     "tasks before closing."),
                  QMessageBox::Ok)
                  .withModality(Qt::WindowModal);
        // Which task: a calibration left open under another mode was
        // refused without a word of it.
        if (auto const *work = dynamic_cast<Calibrator::PendingWork const *>(workspace))
            box.informativeText = work->pendingWork();
        box.escapeButton = QMessageBox::Ok;
        Utils::showBox(this, box);
        event->ignore();
        return;
    }
    event->accept();
    saveOnClose();
}
