// The measurement workspace: construction, tool bars, views and their
// switching, inspector and sidebar toggles, selection pop-ups, view state,
// reset and close, captures and additions, the flicker settings. Properties,
// archive, import and export authentication live in the workspace*.cpp files.

#include "colorimeterworkspace.h"

#include "../../pexaroapplication.h"
#include "../../workspacecomponents.h"
#include "../../workspaceviews.h"
#include "../archive/recoverycopystate.h"
#include "../properties/propertywidget.h"
#include "flickerrecalculation.h"
#include "measurementintake.h"
#include "viewtable.h"
#include "workspacecommands.h"
#include "workspacefields.h"
#include "workspaceframe.h"
#include "workspacemeasurements.h"
#include "workspacepropertyvalues.h"
#include "workspaceviewstack.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementproject.h>
#include <corvane/serialization/variantcheck.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/iview.h>
#include <corvane/workspace/iviewwidget.h>

#include <utils/widgets/popupwidget.h>
#include <utils/widgets/skinnysplitter.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QActionGroup>
#include <QDataStream>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QScrollArea>
#include <QSettings>
#include <QStackedLayout>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Pexaro {

namespace {

// Assembles the measurement workspace from parts held behind pointers (frame, commands, views,
// measurements, intake, flicker) that the methods share. The constructor builds them in dependency
// order: widgets, model and fields, views, then command connections and stored settings. Readings
// enter through addReading or addReadings, become measurements in the intake, are placed in the
// project and announced by signals that data logging and scrolling follow. Flicker changes
// invalidate caches on pool threads and report back through the event loop. The stream version is
// fixed so that saved view state keeps one format whichever Qt library writes it.
QDataStream::Version const stateStreamVersion = QDataStream::Qt_4_8;

QString const splitLeftIcon = QStringLiteral(":/pexaro/images/split_left_dark_12x12.png");
QString const splitRightIcon = QStringLiteral(":/pexaro/images/split_right_dark_12x12.png");

QString const workspaceStyleSheet
    = QStringLiteral("QToolBar#ViewTools, QToolBar#ViewStatus { border-top: 1px solid darkgray; } "
                     "#MeasurementTools{ border-bottom: 1px solid darkgray; } "
                     "QLabel#CompanyLogo { border-top: 1px solid darkgray; }");

// The application's command of the id; null without one.
QAction *commandOf(Application::ActionManager *actions, char const *id)
{
    // The result belongs to the action manager and may be null, so callers test it before
    // connecting or placing it.
    return actions ? actions->action(QByteArray(id)) : nullptr;
}

// Gives a usable settings object in every case, so callers need no null check. The fallback is
// made on first need and lives until the program ends; neither object is the caller's to delete.
QSettings *settingsOf(Application::IApplication *application)
{
    if (application)
        if (QSettings *settings = application->settings(QSettings::UserScope))
            return settings;
    static QSettings fallback;
    return &fallback;
}

} // namespace

// The order of calls matters. The tool bars and the splitter come before the central widget that
// lays them out, the project before its model, the model before its fields, and the command
// look-ups before the tool bars are filled with them.
ColorimeterWorkspace::ColorimeterWorkspace(Application::IApplication *application, QWidget *parent)
    : Application::IWorkspaceWidget(application, parent)
    , m_frame(new Internal::WorkspaceFrame)
    , m_commands(new Internal::WorkspaceCommands)
    , m_views(new Internal::WorkspaceViewStack)
    , m_measurements(new Internal::WorkspaceMeasurements)
    , m_intake(new Internal::MeasurementIntake(application))
    , m_properties(new Internal::WorkspacePropertyValues)
    , m_recovery(new Internal::RecoveryCopyState)
    , m_flicker(new Internal::FlickerRecalculation)
{
    // createModel hands this project to the model, so it has to exist before that call.
    m_measurements->project.reset(new Application::MeasurementProject);
    setStyleSheet(workspaceStyleSheet);
    createToolBars();
    createCentralWidget();
    createInspector(application);
    createModel(application);
    createFields();
    // The view area is named as the parent just for the span of createViews and cleared right
    // after it, so widgets made later do not land in the view stack's area.
    setViewParent(m_frame->viewArea);
    createViews();
    setViewParent(nullptr);
    createProperties();
    placeSplitter();
    Application::ActionManager *actions = application ? application->actionManager() : nullptr;
    connectSelectionCommands(actions);
    followShownView();
    connectFileCommands(actions);
    followDataLogging();
    if (m_intake->meterManager) {
        connect(m_intake->meterManager, &Application::MeterManager::openedMetersChanged, this,
                &ColorimeterWorkspace::openMetersChanged);
        // A capture setting refused, or the timer switched off again.
        connect(m_intake->meterManager, &Application::MeterManager::timerChanged, this,
                &ColorimeterWorkspace::openMetersChanged);
    }
    fillStatusToolBar();
    fillMeasurementToolBar();
    // Export follows the shown view.
    if (m_commands->fileExport) {
        // followShownView already ran currentViewChanged, but before connectFileCommands had
        // looked up the export command, so the command's first enabled state has to be set here.
        auto *view = dynamic_cast<Application::IView *>(m_views->stackedLayout->currentWidget());
        m_commands->fileExport->setEnabled(view && view->canExportData());
    }
    // Comes after followShownView, which hides the inspector and creates the action whose icon is
    // updated here. Run earlier, the stored visibility would be overwritten and the action would
    // not exist yet.
    restoreSettings();
    // Gives the read command its first enabled state and tool tip; until a meter signal arrives
    // nothing else here would set them.
    openMetersChanged();
}

// The bars are parented to the workspace for now. The three heights are fixed, and showPopup
// counts on the 24 pixels of the status bar when it places a pop-up above it.
void ColorimeterWorkspace::createToolBars()
{
    m_frame->splitter = new Utils::SkinnySplitter(Qt::Horizontal, this);
    m_frame->viewToolBar = new QToolBar(tr("Views"), this);
    m_frame->viewToolBar->setObjectName(QStringLiteral("ViewTools"));
    m_frame->viewToolBar->layout()->setSpacing(10);
    m_frame->viewToolBar->layout()->setContentsMargins(10, 10, 10, 10);
    m_frame->viewToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_frame->viewToolBar->setFixedHeight(72);
    m_frame->statusToolBar = new QToolBar(tr("Status"), this);
    m_frame->statusToolBar->setObjectName(QStringLiteral("ViewStatus"));
    m_frame->statusToolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_frame->statusToolBar->setIconSize(QSize(12, 12));
    m_frame->statusToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_frame->statusToolBar->setFixedHeight(24);
    m_frame->measurementToolBar = new QToolBar(this);
    m_frame->measurementToolBar->setObjectName(QStringLiteral("MeasurementTools"));
    m_frame->measurementToolBar->setFixedHeight(24);
}

// The central widget and the inspector are made in the splitter, and the
// views in the central widget: a finished part moved under the style sheet
// would be polished again with all it contains.
void ColorimeterWorkspace::createCentralWidget()
{
    m_frame->centralWidget = new QWidget(m_frame->splitter);
    auto *central = new QVBoxLayout(m_frame->centralWidget);
    central->setContentsMargins(0, 0, 0, 0);
    central->setSpacing(0);
    central->addWidget(m_frame->measurementToolBar);
    auto *scroll = new QScrollArea(m_frame->centralWidget);
    scroll->setObjectName(QStringLiteral("ViewScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The view area fills the scroll area when there is room, and scroll bars appear once the
    // front view's minimum size is larger than the space left. currentViewChanged keeps that
    // minimum down to the front view's own.
    scroll->setWidgetResizable(true);
    // Stretch 1 gives the views all spare height; the bars above and below have fixed heights.
    central->addWidget(scroll, 1);
    m_frame->viewArea = new QWidget(scroll);
    m_frame->viewArea->setObjectName(QStringLiteral("ViewArea"));
    // Installed on the view area itself, so pages added to the stack become children of that area.
    m_views->stackedLayout = new QStackedLayout(m_frame->viewArea);
    m_views->stackedLayout->setContentsMargins(0, 0, 0, 0);
    m_views->stackedLayout->setSpacing(0);
    scroll->setWidget(m_frame->viewArea);
    auto *viewRow = new QHBoxLayout;
    viewRow->setContentsMargins(0, 0, 0, 0);
    viewRow->setSpacing(0);
    viewRow->addWidget(m_frame->viewToolBar);
    central->addLayout(viewRow);
    central->addWidget(m_frame->statusToolBar);
}

// Needs the splitter and the central widget, so it follows createCentralWidget. Without a
// registered inspector factory the splitter holds the central widget alone, and the other methods
// test the inspector for null.
void ColorimeterWorkspace::createInspector(Application::IApplication *application)
{
    m_frame->inspector = workspaceComponents().inspector
        ? workspaceComponents().inspector(m_frame->splitter)
        : nullptr;
    if (m_frame->inspector)
        m_frame->inspector->setDataLoggerApplication(application);
    // Both widgets were already created inside the splitter. QSplitter moves a widget it already
    // holds to the end, so these two addWidget calls settle the order: central widget at index 0,
    // inspector at index 1, as the stretch factors below require.
    m_frame->splitter->addWidget(m_frame->centralWidget);
    if (!m_frame->inspector)
        return;
    m_frame->splitter->addWidget(m_frame->inspector->widget());
    // The views take what the inspector, at the width it asks, leaves.
    m_frame->splitter->setStretchFactor(0, 1);
    m_frame->splitter->setStretchFactor(1, 0);
}

void ColorimeterWorkspace::createModel(Application::IApplication *application)
{
    // The model shares the project with the workspace and is deleted with the workspace as its
    // child.
    m_measurements->model
        = new Application::HierarchicalMeasurementsModel(m_measurements->project, this);
    // The colour map is optional: without an application or a measurement manager the model keeps
    // its own default.
    if (application && application->measurementManager())
        m_measurements->model->setColorMap(application->measurementManager()->colorMap());
}

void ColorimeterWorkspace::placeSplitter()
{
    // Called once the splitter has its contents; from here on the splitter fills the workspace
    // without margins.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_frame->splitter);
}

// The window's sidebar toggle and the selection pop-ups of the meters,
// references and colour profiles, with the export file check.
void ColorimeterWorkspace::connectSelectionCommands(Application::ActionManager *actions)
{
    m_commands->sideBar = commandOf(actions, "Varnelle.Window.SideBar");
    if (m_commands->sideBar) {
        m_commands->sideBar->setIcon(QIcon(splitLeftIcon));
        connect(m_commands->sideBar, &QAction::triggered, this,
                &ColorimeterWorkspace::toggleSidebar);
    }
    // Kept without a connection: fillStatusToolBar and toggleSidebar put it on the status bar or
    // take it off.
    m_commands->activityLog = commandOf(actions, "Varnelle.View.ActivityLog");
    m_commands->meters = commandOf(actions, "Varnelle.View.MetersSelector");
    if (m_commands->meters)
        connect(m_commands->meters, &QAction::triggered, this,
                &ColorimeterWorkspace::showMeterSelection);
    m_commands->references = commandOf(actions, "Varnelle.View.ReferenceSelector");
    if (m_commands->references)
        connect(m_commands->references, &QAction::triggered, this,
                &ColorimeterWorkspace::showReferenceSelection);
    m_commands->colorProfiles = commandOf(actions, "Varnelle.View.ColorProfileSelector");
    if (m_commands->colorProfiles)
        connect(m_commands->colorProfiles, &QAction::triggered, this,
                &ColorimeterWorkspace::showColorProfileSelection);
    if (QAction *authenticate = commandOf(actions, "Varnelle.Tools.AuthenticateFile"))
        connect(authenticate, &QAction::triggered, this,
                &ColorimeterWorkspace::authenticateExportFile);
}

// The commands follow the view shown; the inspector starts hidden, with the
// status bar's toggle.
void ColorimeterWorkspace::followShownView()
{
    connect(m_views->stackedLayout, &QStackedLayout::currentChanged, this,
            &ColorimeterWorkspace::currentViewChanged);
    // The signal reports later changes only, so the view that is already current is passed on once
    // by hand.
    currentViewChanged(m_views->stackedLayout->currentIndex());
    if (m_frame->inspector)
        m_frame->inspector->widget()->hide();
    // Created even without an inspector, since fillStatusToolBar and updateInspectorAction use it
    // unconditionally; toggleInspector then simply returns.
    m_frame->inspectorAction
        = new QAction(QIcon(splitLeftIcon), QStringLiteral("Toggle inspector"), this);
    connect(m_frame->inspectorAction, &QAction::triggered, this,
            &ColorimeterWorkspace::toggleInspector);
}

// Read, the inspector command, export, import and the data log.
void ColorimeterWorkspace::connectFileCommands(Application::ActionManager *actions)
{
    // Stored here for openMetersChanged, which sets its enabled state and tool tip.
    m_commands->read = commandOf(actions, "Varnelle.Meter.Read");
    if (QAction *inspector = commandOf(actions, "Varnelle.Window.Inspector"))
        connect(inspector, &QAction::triggered, this, &ColorimeterWorkspace::toggleInspector);
    m_commands->fileExport = commandOf(actions, "Varnelle.File.Export");
    if (m_commands->fileExport)
        connect(m_commands->fileExport, &QAction::triggered, this,
                &ColorimeterWorkspace::fileExport);
    m_commands->fileImport = commandOf(actions, "Varnelle.File.Import");
    if (m_commands->fileImport)
        connect(m_commands->fileImport, &QAction::triggered, this,
                &ColorimeterWorkspace::fileImport);
    m_commands->dataLog = commandOf(actions, "Varnelle.File.DataLog");
    if (m_commands->dataLog) {
        // The command drives the logging manager directly, and the icon follows through
        // updateDataLoggingStatus. With no manager there is nothing to toggle, so the command is
        // hidden.
        if (m_intake->loggingManager)
            connect(m_commands->dataLog, &QAction::triggered, m_intake->loggingManager,
                    &Application::LoggingManager::toggleDataLogging);
        else
            m_commands->dataLog->setVisible(false);
    }
}

void ColorimeterWorkspace::followDataLogging()
{
    if (!m_intake->loggingManager)
        return;
    // The present state is applied by hand because the signal connected next tells of changes
    // alone. It needs the data log command, so connectFileCommands must have run.
    updateDataLoggingStatus(m_intake->loggingManager->isDataLoggingEnabled());
    connect(m_intake->loggingManager, &Application::LoggingManager::dataLoggingEnableChanged, this,
            &ColorimeterWorkspace::updateDataLoggingStatus);
    // Each measurement announced by this signal is passed on to the logging manager, whose own
    // state decides about logging.
    connect(this, &Application::IWorkspaceWidget::measurementAdded, m_intake->loggingManager,
            &Application::LoggingManager::logMeasurement);
}

void ColorimeterWorkspace::fillStatusToolBar()
{
    if (m_commands->sideBar)
        m_frame->statusToolBar->addAction(m_commands->sideBar);
    // The meters and activity log commands start on the status bar only while the sidebar
    // command's data is false; toggleSidebar adds or removes them later by the same data.
    if (m_commands->sideBar && m_commands->sideBar->data() == QVariant(false)) {
        if (m_commands->meters)
            m_frame->statusToolBar->addAction(m_commands->meters);
        if (m_commands->activityLog)
            m_frame->statusToolBar->addAction(m_commands->activityLog);
    }
    m_frame->statusSpacer = new Utils::ToolBarSpacer(m_frame->statusToolBar);
    // The action that stands for the spacer is kept because QToolBar inserts before an action, not
    // a widget: toggleSidebar uses it to put commands back on the left side, while the inspector
    // toggle stays at the right end.
    m_frame->statusSpacerAction = m_frame->statusToolBar->addWidget(m_frame->statusSpacer);
    m_frame->statusToolBar->addAction(m_frame->inspectorAction);
}

// The manual-entry menu and the "CUSTOM CMF" indicator.
void ColorimeterWorkspace::fillMeasurementToolBar()
{
    m_frame->addButton = new QToolButton(m_frame->measurementToolBar);
    m_frame->addButton->setIcon(QIcon(QStringLiteral(":/pexaro/images/plus_blue_ex_16x10.png")));
    m_frame->addButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_frame->addButton->setStyleSheet(
        QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    // A click opens the menu at once; the button has no action of its own.
    m_frame->addButton->setPopupMode(QToolButton::InstantPopup);
    auto *addMenu = new QMenu(m_frame->addButton);
    m_frame->addTristimulusAction = addMenu->addAction(tr("Add Tristimulus"));
    // Passes 0, the one index that addManualMeasurement accepts.
    connect(m_frame->addTristimulusAction, &QAction::triggered, this,
            [this]() { addManualMeasurement(0); });
    m_frame->addButton->setMenu(addMenu);
    m_frame->measurementToolBar->addWidget(m_frame->addButton);
    m_frame->measurementToolBar->addWidget(new Utils::ToolBarSpacer(m_frame->measurementToolBar));
    m_frame->customCmfWidget = new QWidget(m_frame->measurementToolBar);
    m_frame->customCmfWidget->setObjectName(QStringLiteral("CustomCMF"));
    auto *cmfLayout = new QHBoxLayout(m_frame->customCmfWidget);
    cmfLayout->setContentsMargins(0, 0, 0, 0);
    auto *cmfIcon = new QLabel(m_frame->customCmfWidget);
    cmfIcon->setPixmap(QIcon(QStringLiteral(":/pexaro/images/cmf_12x12.png")).pixmap(12, 12));
    auto *cmfLabel = new QLabel(QStringLiteral("CUSTOM CMF"), m_frame->customCmfWidget);
    QFont cmfFont = cmfLabel->font();
    cmfFont.setPixelSize(10);
    // 75 is the bold step on QFont's integer weight scale.
    cmfFont.setWeight(75);
    cmfLabel->setFont(cmfFont);
    cmfLayout->addWidget(cmfIcon);
    cmfLayout->addWidget(cmfLabel);
    // A widget placed in a QToolBar is shown and hidden through the action returned here, not
    // through the widget, so the action is what has to be kept.
    m_frame->customCmfAction = m_frame->measurementToolBar->addWidget(m_frame->customCmfWidget);
    m_frame->customCmfAction->setVisible(false);
}

// The destructor body runs before members and base class are destroyed, so a run that still uses
// the workspace and its project finds both intact while this waits.
ColorimeterWorkspace::~ColorimeterWorkspace()
{
    // Recalculations still on the pool must not outlive the workspace.
    m_flicker->stopAndWait();
}

QByteArray ColorimeterWorkspace::identifier() const
{
    return QByteArrayLiteral("Colorimeter.Workspace");
}

// Writes nothing, as deserialize reads nothing: the views' state travels as bytes through
// saveState and restoreState.
void ColorimeterWorkspace::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const
{ }

void ColorimeterWorkspace::deserialize(QMap<QString, QVariant> const &,
                                       Core::ISerializationContext *)
{ }

// Accepts indexes from 0 to count - 1 and ignores others: with ten pages, 9 switches and 10 or -1
// leaves the current view. Callers may therefore pass an index read from a file.
void ColorimeterWorkspace::switchView(int index)
{
    if (index < 0 || index >= m_views->stackedLayout->count())
        return;
    // A view is built the first time it is asked for, and before the stack turns to it below. The
    // size check guards against a stack holding more pages than there are slots.
    if (index < m_views->viewSlots.size() && !m_views->viewSlots.at(index).view)
        buildView(index);
    m_views->stackedLayout->setCurrentIndex(index);
    // The switch may come from code rather than from the tool bar, as in restoreState, so the
    // view's action is checked here to match.
    QAction *action = m_views->viewActions.value(index);
    if (action && !action->isChecked())
        action->setChecked(true);
}

void ColorimeterWorkspace::currentViewChanged(int index)
{
    // Only the view in front asks for room: the hidden ones (the RGB and
    // response-time charts need over 600 pixels of height) would keep the
    // window taller than a 1366 x 768 screen, its content scrolling and the
    // ACTIVITY panel cut.
    for (int i = 0; i < m_views->stackedLayout->count(); ++i) {
        // QStackedLayout takes its size from all pages, not just the front one, but counts a page
        // with an Ignored policy as asking for nothing. With index 2 of five pages, page 2 gets
        // Preferred and the other four Ignored; each switch sets them all anew.
        QSizePolicy::Policy const policy
            = i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_views->stackedLayout->widget(i)->setSizePolicy(policy, policy);
    }
    if (!m_commands->fileExport)
        return;
    // Index -1, an empty stack, gives a null widget here; the cast then yields null and export is
    // disabled, as it is for a page that is not an IView.
    auto *view = dynamic_cast<Application::IView *>(m_views->stackedLayout->widget(index));
    m_commands->fileExport->setEnabled(view && view->canExportData());
}

int ColorimeterWorkspace::currentViewIndex() const
{
    return m_views->stackedLayout->currentIndex();
}

QByteArray ColorimeterWorkspace::saveState() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Has to be set before anything is streamed, since it decides how the map and the variants in
    // it are encoded.
    stream.setVersion(stateStreamVersion);
    QVariantMap state;
    state.insert(QStringLiteral("Views"), m_views->states());
    state.insert(QStringLiteral("CurrentViewIndex"), m_views->stackedLayout->currentIndex());
    state.insert(QStringLiteral("Properties"), QVariantMap());
    stream << state;
    return bytes;
}

// Returns false for empty bytes, an unreadable map or a refused view state, and in those cases
// leaves the current view alone. The index and the logging fields are applied only after all view
// states have been accepted.
bool ColorimeterWorkspace::restoreState(QByteArray const &state)
{
    // The state comes from a file: checked before the data stream builds
    // anything, so a damaged count cannot make it allocate or read wild.
    QVariantMap map;
    if (state.isEmpty() || !Application::readVariantMap(state, 0, map))
        return false;
    QVariantMap const views = map.value(QStringLiteral("Views")).toMap();
    bool ok = false;
    // A missing or non-numeric index falls back to 0, the first view. A number out of range is not
    // refused: switchView ignores it, the view stays as it was and the result is still true.
    int index = map.value(QStringLiteral("CurrentViewIndex")).toInt(&ok);
    if (!ok)
        index = 0;
    // A view whose state cannot be read makes the whole state refused, with
    // every view as it was: the caller keeps the file aside and says so
    // instead of writing over it at the next quit.
    // A field set to show automatically keeps its visibility when its state
    // is restored, so a view's earlier state alone would leave a field the
    // refused state showed on screen: the fields' visibility is kept apart.
    QList<QPair<Application::MeasurementDataFieldPtr, bool>> visibility;
    for (Application::MeasurementDataFieldPtr const &field : m_measurements->model->fields())
        if (field)
            visibility.append({ field, field->isVisible() });
    // Puts every recorded field back to the visibility it had on entry. It refers to the local
    // list, so it must not be kept or called after this method has returned.
    auto const keepVisibility = [&visibility] {
        for (auto const &each : visibility)
            each.first->setVisible(each.second);
    };
    if (!restoreViewStates(views, keepVisibility))
        return false;
    // Handed over again after the restore, because the view states may have changed the fields
    // since createFields first passed them on.
    if (m_intake->loggingManager)
        m_intake->loggingManager->setMeasurementDataFields(m_measurements->model->fields());
    switchView(index);
    return true;
}

// The model is cleared between the two loading calls, and the modified flag is dropped last, so
// that a change noted during the clearing does not leave an empty workspace marked as modified.
void ColorimeterWorkspace::close()
{
    setLoading(true);
    m_measurements->model->clear();
    setLoading(false);
    setModified(false);
}

void ColorimeterWorkspace::reset()
{
    // The measurements go first, so the views are reset against an already empty model.
    close();
    // A view not built yet has nothing to reset.
    for (Internal::WorkspaceViewStack::ViewSlot const &slot : qAsConst(m_views->viewSlots))
        if (slot.view)
            slot.view->resetView();
}

void ColorimeterWorkspace::restoreSettings()
{
    QSettings *settings = settingsOf(application());
    // Without a stored value the inspector stays hidden.
    bool const visible = settings->value(QStringLiteral("Inspector/IsVisible"), false).toBool();
    if (m_frame->inspector)
        m_frame->inspector->widget()->setVisible(visible);
    updateInspectorAction(visible);
}

void ColorimeterWorkspace::toggleInspector()
{
    if (!m_frame->inspector)
        return;
    QWidget *inspector = m_frame->inspector->widget();
    // Asks whether the inspector would show if the workspace did. Plain isVisible is false
    // whenever the window is hidden, and the toggle would then show an inspector that is already
    // switched on.
    bool const visible = !inspector->isVisibleTo(this);
    inspector->setVisible(visible);
    updateInspectorAction(visible);
    // The same key that restoreSettings reads, so the choice holds for the next start.
    settingsOf(application())->setValue(QStringLiteral("Inspector/IsVisible"), visible);
}

// The icon shows the right split while the inspector is visible and the left split while it is
// hidden; the action's data carries the same state for others to read.
void ColorimeterWorkspace::updateInspectorAction(bool visible)
{
    m_frame->inspectorAction->setIcon(QIcon(visible ? splitRightIcon : splitLeftIcon));
    m_frame->inspectorAction->setData(visible);
}

void ColorimeterWorkspace::onDisplayNameChanged()
{
    if (m_frame->inspector)
        m_frame->inspector->setDisplayName(displayName());
}

void ColorimeterWorkspace::toggleSidebar()
{
    if (!m_commands->sideBar)
        return;
    // Data of true takes the two commands off the status bar; any other value puts them back. The
    // data is read and never written here, so it must already hold the new state when the trigger
    // arrives.
    if (m_commands->sideBar->data() == QVariant(true)) {
        if (m_commands->meters)
            m_frame->statusToolBar->removeAction(m_commands->meters);
        if (m_commands->activityLog)
            m_frame->statusToolBar->removeAction(m_commands->activityLog);
        return;
    }
    // Both are inserted before the spacer, so the meters come first and the activity log after
    // them. QWidget moves an action it already has instead of adding it twice, so a repeated
    // trigger leaves no duplicates.
    if (m_commands->meters)
        m_frame->statusToolBar->insertAction(m_frame->statusSpacerAction, m_commands->meters);
    if (m_commands->activityLog)
        m_frame->statusToolBar->insertAction(m_frame->statusSpacerAction, m_commands->activityLog);
}

namespace {

// A selection pop-up over the lower left corner of the workspace.
void showPopup(QWidget *workspace, QWidget *list)
{
    // A null list means that no factory is registered for it; no empty pop-up is opened.
    if (!list)
        return;
    auto *popup = new PopupWidget(workspace);
    // The list is made a child of the pop-up below, so closing the pop-up deletes both, and each
    // opening builds a new list.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    list->setParent(popup);
    list->setFixedSize(220, 400);
    auto *layout = new QVBoxLayout(popup);
    // Ties the pop-up's size to the list's fixed 220 by 400 and the zero margins.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(list);
    QPoint const bottomLeft = workspace->mapToGlobal(QPoint(0, workspace->height() - 1));
    // Example: for a workspace 800 high with its top at screen row 50, the bottom row is 849. The
    // 400-pixel list starts at 849 - 399 - 25 = 425 and ends at 824, just above the status bar,
    // whose 24 rows begin at 826.
    popup->move(bottomLeft.x(), bottomLeft.y() - (list->height() - 1) - 25);
    popup->setWindowOpacity(0.9);
    popup->show();
}

} // namespace

void ColorimeterWorkspace::showMeterSelection()
{
    WorkspaceComponents const &c = workspaceComponents();
    // The list is created without a parent, because showPopup takes it over.
    showPopup(this, c.meterList ? c.meterList(application(), nullptr) : nullptr);
}

void ColorimeterWorkspace::showReferenceSelection()
{
    WorkspaceComponents const &c = workspaceComponents();
    Application::ReferenceManager *manager
        = application() ? application()->referenceManager() : nullptr;
    // Without an application the factory is still called, with a null manager.
    showPopup(this, c.referenceList ? c.referenceList(manager, nullptr) : nullptr);
}

void ColorimeterWorkspace::showColorProfileSelection()
{
    WorkspaceComponents const &c = workspaceComponents();
    Application::ColorProfileManager *manager
        = application() ? application()->colorProfileManager() : nullptr;
    showPopup(this, c.colorProfileList ? c.colorProfileList(manager, nullptr) : nullptr);
}

void ColorimeterWorkspace::updateDataLoggingStatus(bool enabled)
{
    if (m_commands->dataLog)
        m_commands->dataLog->setIcon(
            QIcon(enabled ? QStringLiteral(":/pexaro/images/data_warehouse_blue_128x128.png")
                          : QStringLiteral(":/pexaro/images/data_warehouse_128x128.png")));
    // Switching logging on also brings the inspector forward with its data logger tab; switching
    // it off changes just the icon and leaves the inspector as the user has it.
    if (!enabled || !m_frame->inspector)
        return;
    m_frame->inspector->widget()->show();
    if (QWidget *dataLog = m_frame->inspector->dataLogger())
        m_frame->inspector->activateTab(dataLog);
}

QSharedPointer<Application::MeasurementProject> ColorimeterWorkspace::project() const
{
    return m_measurements->project;
}

Application::HierarchicalMeasurementsModel *ColorimeterWorkspace::model() const
{
    return m_measurements->model;
}

// An id without a field gives a null pointer, so callers have to test the result.
Application::MeasurementDataFieldPtr ColorimeterWorkspace::field(int id) const
{
    return m_measurements->fields.value(id);
}

QList<Application::MeasurementDataFieldPtr> ColorimeterWorkspace::fields() const
{
    // The same fields as an ordered list, as given to the model; field() looks them up by id
    // instead.
    return m_measurements->columns;
}

Application::IMeasurementPtr ColorimeterWorkspace::lastMeasurement() const
{
    return m_intake->lastMeasurement;
}

IWorkspaceInspector *ColorimeterWorkspace::inspector() const
{
    return m_frame->inspector;
}

PropertyWidget *ColorimeterWorkspace::propertyWidget(int id) const
{
    return m_properties->propertyWidgets.value(id);
}

// Capture and additions: readings become standard measurements, placed in
// the project as the insert settings, which the Data view edits, say.

bool ColorimeterWorkspace::canCapture() const
{
    return m_intake->canCapture();
}

// Runs on meter and timer changes and once from the constructor. It brings the read command in
// line with canCapture and, while a capture setting is refused, puts the reason in the tool tip.
void ColorimeterWorkspace::openMetersChanged()
{
    QAction *read = m_commands->read;
    if (!read)
        return;
    read->setEnabled(canCapture());
    // Greyed for a refused capture setting, Capture says why where the user
    // points at it (it kept "Capture readings Ctrl+R").
    if (!m_commands->readToolTipKept) {
        // The original text is saved once, before the first replacement. Read again on a later
        // call, it could already be the refusal message, and the original would be lost.
        m_commands->readToolTip = read->toolTip();
        m_commands->readToolTipKept = true;
    }
    QString const refusal = m_intake->captureRefusal();
    read->setToolTip(
        refusal.isEmpty()
            ? m_commands->readToolTip
            : tr("Capture is off while a capture setting is refused: %1").arg(refusal));
}

void ColorimeterWorkspace::capture()
{
    m_intake->startCapture(*this);
}

void ColorimeterWorkspace::addReading(Meter::IReadingPtr reading, QString const &name)
{
    // Its temporal cache is invalidated as it is placed, on the window's
    // thread (addMeasurement).
    if (reading)
        addMeasurement(m_intake->measurementOf(reading, name));
}

void ColorimeterWorkspace::addReadings(QList<Meter::IReadingPtr> readings)
{
    QList<Application::IMeasurementPtr> const measurements
        = Internal::MeasurementIntake::measurementsOf(readings);
    // addMeasurements places a batch without touching the caches, so they are invalidated here
    // first; addMeasurement does this itself for a single one.
    for (Application::IMeasurementPtr const &measurement : measurements)
        updateTemporalCache(measurement);
    addMeasurements(measurements);
}

MeasurementInsertSettings ColorimeterWorkspace::insertSettings() const
{
    return m_intake->insertSettings;
}

void ColorimeterWorkspace::setInsertSettings(MeasurementInsertSettings const &settings)
{
    m_intake->insertSettings = settings;
}

// A null measurement is ignored. The cache is dropped before the measurement is placed, and
// listeners hear of it only once it is in the project and the workspace is marked modified, so
// they can look it up there.
void ColorimeterWorkspace::addMeasurement(Application::IMeasurementPtr measurement)
{
    if (!measurement)
        return;
    updateTemporalCache(measurement);
    // Uses the settings that place returns for this one measurement, not the stored ones read
    // afterwards.
    MeasurementInsertSettings const settings
        = m_intake->place(*m_measurements->project, measurement);
    setModified(true);
    emitMeasurementAdded(measurement);
    if (settings.autoScroll)
        emit insertedToScroll();
    if (autoShowFields(measurement))
        emit fieldsShown();
}

void ColorimeterWorkspace::addMeasurements(QList<Application::IMeasurementPtr> measurements)
{
    // An empty batch must not mark the workspace modified or send signals.
    if (measurements.isEmpty())
        return;
    m_intake->placeAll(*m_measurements->project, measurements);
    setModified(true);
    if (m_intake->insertSettings.autoScroll)
        emit insertedToScroll();
    // The fields are switched on before the batch is announced, and the result is kept so that
    // fieldsShown still goes out last.
    bool const shown = autoShowFields(measurements);
    emitMeasurementsAdded(measurements);
    if (shown)
        emit fieldsShown();
}

void ColorimeterWorkspace::addManualMeasurement(int index)
{
    if (index != 0 || !workspaceComponents().enterTristimulus)
        return;
    // A null reading, as when nothing was entered, adds nothing. The empty name goes on to
    // measurementOf with the reading.
    if (Meter::IReadingPtr reading = workspaceComponents().enterTristimulus(this))
        addReading(reading, QString());
}

// The flicker settings: a change drops the temporal caches of every
// measurement in a run on the global thread pool; the last run to finish
// announces the flicker filter property.

Spectrane::DigitalFilterPtr ColorimeterWorkspace::flickerFilter() const
{
    return m_flicker->filter();
}

void ColorimeterWorkspace::setFlickerFilter(Spectrane::DigitalFilterPtr filter)
{
    // Starts a run on every call, without comparing filters; the two frequency setters start one
    // only when the stored value is reported as changed.
    m_flicker->setFilter(filter);
    startFlickerFilterCalculations();
}

void ColorimeterWorkspace::onFlickerFilterChanged(Spectrane::DigitalFilterPtr filter)
{
    setFlickerFilter(filter);
}

bool ColorimeterWorkspace::overrideMximumFlickerSearchFrequency() const
{
    return m_flicker->overrideFrequency();
}

void ColorimeterWorkspace::setOverrideMaximumFlickerSearchFrequency(bool enabled)
{
    if (m_flicker->setOverrideFrequency(enabled))
        startFlickerFilterCalculations();
}

double ColorimeterWorkspace::maximumFlickerSearchFrequency() const
{
    return m_flicker->frequency();
}

void ColorimeterWorkspace::setMaximumFlickerSearchFrequency(double frequency)
{
    if (m_flicker->setFrequency(frequency))
        startFlickerFilterCalculations();
}

void ColorimeterWorkspace::onMaximumFlickerSearchFrequencyChanged(bool enabled,
                                                                  qreal searchFrequency)
{
    // Takes both values in one step, so a change to the switch and the frequency together starts
    // one run instead of two.
    if (!m_flicker->setFrequencySettings(enabled, searchFrequency))
        return;
    // Announces the property with an empty value at once; the filter itself follows from
    // doFlickerPropertyChanged when the last run is done.
    setPropertyChanged(FlickerFilterId, QVariant());
    startFlickerFilterCalculations();
}

void ColorimeterWorkspace::startFlickerFilterCalculations()
{
    // The run reports back through the event loop; a workspace going away
    // waits for its runs first, and the reports still queued go with it.
    m_flicker->start([this] {
        // Executed on a pool thread, so nothing called from here may touch widgets.
        doFlickerFilterCalculations();
        // The queued call moves the follow-up to the workspace's own thread, where properties may
        // be changed. The method is found by its name as text, so renaming it without changing
        // this string compiles but fails at run time.
        QMetaObject::invokeMethod(this, "cleanupFlickerFilterCalculations", Qt::QueuedConnection);
    });
}

bool ColorimeterWorkspace::doFlickerFilterCalculations()
{
    return updateTemporalCache();
}

int ColorimeterWorkspace::flickerCalculationCount() const
{
    return m_flicker->pendingRuns();
}

void ColorimeterWorkspace::cleanupFlickerFilterCalculations()
{
    // Called once for each finished run. With three quick changes there are three calls, and the
    // property is announced just once, when finishRun returns true.
    if (m_flicker->finishRun())
        doFlickerPropertyChanged();
}

void ColorimeterWorkspace::doFlickerPropertyChanged()
{
    setPropertyChanged(FlickerFilterId, QVariant::fromValue(m_flicker->filter()));
}

// Covers the whole project, unlike the overloads that take one measurement. It runs on a pool
// thread when a flicker change leads here, and on the caller's thread through updateCache.
bool ColorimeterWorkspace::updateTemporalCache()
{
    return m_flicker->invalidateAll(*m_measurements->project);
}

// The argument is not used: whatever its value, all measurements are invalidated.
void ColorimeterWorkspace::updateCache(int)
{
    updateTemporalCache();
}

void ColorimeterWorkspace::updateTemporalCache(Application::IMeasurementPtr measurement)
{
    // A null pointer or another implementation of the interface makes the cast give null and is
    // skipped, since the cache call takes a Measurement.
    if (auto *m = dynamic_cast<Application::Measurement *>(measurement.data()))
        m_flicker->invalidate(*m);
}

void ColorimeterWorkspace::updateTemporalCache(Application::MeasurementPtr measurement)
{
    if (measurement)
        m_flicker->invalidate(*measurement);
}

void ColorimeterWorkspace::createFields()
{
    // Fills the id look-up and the column list together, so both refer to the same field objects.
    // The model has to exist by now, as it is given the columns at the end.
    Internal::makeWorkspaceFields(m_measurements->fields, m_measurements->columns);
    if (m_intake->loggingManager)
        m_intake->loggingManager->setMeasurementDataFields(m_measurements->columns);
    m_measurements->model->setFields(m_measurements->columns);
}

} // namespace Pexaro
