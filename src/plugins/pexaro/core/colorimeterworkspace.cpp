// The measurement workspace: construction, tool bars, views and their
// switching, inspector and sidebar toggles, selection pop-ups, view state,
// reset and close. Properties, additions, flicker recalculation, archive,
// import and export authentication live in the workspace*.cpp files.

#include "colorimeterworkspace.h"

#include "../pexaroapplication.h"
#include "../workspacecomponents.h"
#include "../workspaceviews.h"
#include "colorimeterworkspaceprivate.h"
#include "propertywidget.h"
#include "viewtable.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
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
#include <QSettings>
#include <QStackedLayout>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Pexaro {

namespace {

// Pinned so that the bytes of saveState() keep one layout whichever Qt builds the program. Qt_4_8
// is stream version 12, the number the archive entries' bodies use too. Raising it would change
// what is written for states already kept in files.
QDataStream::Version const stateStreamVersion = QDataStream::Qt_4_8;

// Left stands for a hidden inspector, right for a shown one; updateInspectorAction() swaps them.
// The side bar command gets the left one once and keeps it here.
QString const splitLeftIcon = QStringLiteral(":/pexaro/images/split_left_dark_12x12.png");
QString const splitRightIcon = QStringLiteral(":/pexaro/images/split_right_dark_12x12.png");

// The rules find their widgets by object name, so ViewTools, ViewStatus and MeasurementTools must
// match the setObjectName() calls in createToolBars(); a renamed bar loses its border line without
// any error.
QString const workspaceStyleSheet
    = QStringLiteral("QToolBar#ViewTools, QToolBar#ViewStatus { border-top: 1px solid darkgray; } "
                     "#MeasurementTools{ border-bottom: 1px solid darkgray; } "
                     "QLabel#CompanyLogo { border-top: 1px solid darkgray; }");

// The application's command of the id; null without one.
QAction *commandOf(Application::ActionManager *actions, char const *id)
{
    // A null manager is answered with null as well, so callers test just the action and the
    // workspace can be made without an application.
    return actions ? actions->action(QByteArray(id)) : nullptr;
}

// Never null: the application's user settings when it has them, otherwise one shared
// default-constructed QSettings. Callers use the result unchecked.
QSettings *settingsOf(Application::IApplication *application)
{
    if (application)
        if (QSettings *settings = application->settings(QSettings::UserScope))
            return settings;
    // Built at the first call that needs it and kept until the program ends, so the returned
    // pointer stays valid.
    static QSettings fallback;
    return &fallback;
}

} // namespace

// The order of the steps matters, since later ones use what earlier ones leave in d: the tool bars
// go into the central widget, the model takes the project, and the status bar takes the actions
// that connectSelectionCommands() and followShownView() set.
ColorimeterWorkspace::ColorimeterWorkspace(Application::IApplication *application, QWidget *parent)
    : Application::IWorkspaceWidget(application, parent)
    , d(new ColorimeterWorkspacePrivate)
{
    d->project.reset(new Application::MeasurementProject);
    takeManagers(application);
    setStyleSheet(workspaceStyleSheet);
    createToolBars();
    createCentralWidget();
    createInspector(application);
    createModel(application);
    createFields();
    // The view parent is set just around createViews(), so that the views are made directly inside
    // the central widget; it is cleared again before anything else is created.
    setViewParent(d->centralWidget);
    createViews();
    setViewParent(nullptr);
    createProperties();
    placeSplitter();
    Application::ActionManager *actions = application ? application->actionManager() : nullptr;
    connectSelectionCommands(actions);
    followShownView();
    connectFileCommands(actions);
    // Comes after connectFileCommands(), because it calls updateDataLoggingStatus() at once and
    // that sets the icon of dataLogAction.
    followDataLogging();
    if (d->meterManager) {
        connect(d->meterManager, &Application::MeterManager::openedMetersChanged, this,
                &ColorimeterWorkspace::openMetersChanged);
        // A capture setting refused, or the timer switched off again.
        connect(d->meterManager, &Application::MeterManager::timerChanged, this,
                &ColorimeterWorkspace::openMetersChanged);
    }
    fillStatusToolBar();
    fillMeasurementToolBar();
    // Export follows the shown view.
    if (d->exportAction) {
        // followShownView() already ran currentViewChanged(), but before exportAction was looked
        // up, so that call returned early. Without this the command would keep its old enabled
        // state until the first switch of views.
        auto *view = dynamic_cast<Application::IView *>(d->stackedLayout->currentWidget());
        d->exportAction->setEnabled(view && view->canExportData());
    }
    // Needs inspectorAction, made in followShownView(). It also has the last word on the
    // inspector's visibility, after followDataLogging() may have shown it.
    restoreSettings();
    // Called once by hand, as the signals connected above report later changes only.
    openMetersChanged();
}

// Without an application nothing is taken; the constructor and followDataLogging() therefore test
// a manager before connecting to it.
void ColorimeterWorkspace::takeManagers(Application::IApplication *application)
{
    if (!application)
        return;
    d->meterManager = application->meterManager();
    d->activityManager = application->activityManager();
    d->loggingManager = application->loggingManager();
}

void ColorimeterWorkspace::createToolBars()
{
    // Created first because the central widget and the inspector are constructed as its children;
    // placeSplitter() lays it out when both are filled.
    d->splitter = new Utils::SkinnySplitter(Qt::Horizontal, this);
    d->viewToolBar = new QToolBar(tr("Views"), this);
    d->viewToolBar->setObjectName(QStringLiteral("ViewTools"));
    d->viewToolBar->layout()->setSpacing(10);
    d->viewToolBar->layout()->setContentsMargins(10, 10, 10, 10);
    d->viewToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    d->viewToolBar->setFixedHeight(72);
    d->statusToolBar = new QToolBar(tr("Status"), this);
    d->statusToolBar->setObjectName(QStringLiteral("ViewStatus"));
    d->statusToolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    d->statusToolBar->setIconSize(QSize(12, 12));
    d->statusToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // showPopup() counts on this height: its offset of 25 pixels keeps a pop-up just above the
    // bar.
    d->statusToolBar->setFixedHeight(24);
    d->measurementToolBar = new QToolBar(this);
    d->measurementToolBar->setObjectName(QStringLiteral("MeasurementTools"));
    d->measurementToolBar->setFixedHeight(24);
}

// The central widget and the inspector are made in the splitter, and the
// views in the central widget: a finished part moved under the style sheet
// would be polished again with all it contains.
void ColorimeterWorkspace::createCentralWidget()
{
    d->centralWidget = new QWidget(d->splitter);
    auto *central = new QVBoxLayout(d->centralWidget);
    central->setContentsMargins(0, 0, 0, 0);
    central->setSpacing(0);
    central->addWidget(d->measurementToolBar);
    // Made without a parent; addLayout() below hands it to the central layout, which then owns it.
    // The index of a widget in this stack is the view index used by switchView() and saveState().
    d->stackedLayout = new QStackedLayout;
    d->stackedLayout->setContentsMargins(0, 0, 0, 0);
    d->stackedLayout->setSpacing(0);
    central->addLayout(d->stackedLayout);
    auto *viewRow = new QHBoxLayout;
    viewRow->setContentsMargins(0, 0, 0, 0);
    viewRow->setSpacing(0);
    viewRow->addWidget(d->viewToolBar);
    central->addLayout(viewRow);
    central->addWidget(d->statusToolBar);
}

void ColorimeterWorkspace::createInspector(Application::IApplication *application)
{
    // The inspector is optional: with no factory registered the pointer is null, and each later
    // use here tests it first.
    d->inspector
        = workspaceComponents().inspector ? workspaceComponents().inspector(d->splitter) : nullptr;
    if (d->inspector)
        d->inspector->setDataLoggerApplication(application);
    // Both widgets may already be children of the splitter; adding the central one first and the
    // inspector second settles the order, with the inspector on the right.
    d->splitter->addWidget(d->centralWidget);
    if (d->inspector)
        d->splitter->addWidget(d->inspector->widget());
}

void ColorimeterWorkspace::createModel(Application::IApplication *application)
{
    // The model works on the same project that project() hands out, so the project has to exist
    // before this runs.
    d->model = new Application::HierarchicalMeasurementsModel(d->project, this);
    if (application && application->measurementManager())
        d->model->setColorMap(application->measurementManager()->colorMap());
}

void ColorimeterWorkspace::placeSplitter()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->splitter);
}

// The window's sidebar toggle and the selection pop-ups of the meters,
// references and colour profiles, with the export file check.
void ColorimeterWorkspace::connectSelectionCommands(Application::ActionManager *actions)
{
    // Each command may be missing from the application. Its pointer is then null, and the places
    // that put it in a tool bar check for that.
    d->sideBarAction = commandOf(actions, "Varnelle.Window.SideBar");
    if (d->sideBarAction) {
        d->sideBarAction->setIcon(QIcon(splitLeftIcon));
        connect(d->sideBarAction, &QAction::triggered, this, &ColorimeterWorkspace::toggleSidebar);
    }
    // Kept without a connection: this class only adds it to the status tool bar or removes it
    // there.
    d->activityAction = commandOf(actions, "Varnelle.View.ActivityLog");
    d->metersAction = commandOf(actions, "Varnelle.View.MetersSelector");
    if (d->metersAction)
        connect(d->metersAction, &QAction::triggered, this,
                &ColorimeterWorkspace::showMeterSelection);
    d->referencesAction = commandOf(actions, "Varnelle.View.ReferenceSelector");
    if (d->referencesAction)
        connect(d->referencesAction, &QAction::triggered, this,
                &ColorimeterWorkspace::showReferenceSelection);
    d->colorProfilesAction = commandOf(actions, "Varnelle.View.ColorProfileSelector");
    if (d->colorProfilesAction)
        connect(d->colorProfilesAction, &QAction::triggered, this,
                &ColorimeterWorkspace::showColorProfileSelection);
    if (QAction *authenticate = commandOf(actions, "Varnelle.Tools.AuthenticateFile"))
        connect(authenticate, &QAction::triggered, this,
                &ColorimeterWorkspace::authenticateExportFile);
}

// The commands follow the view shown; the inspector starts hidden, with the
// status bar's toggle.
void ColorimeterWorkspace::followShownView()
{
    connect(d->stackedLayout, &QStackedLayout::currentChanged, this,
            &ColorimeterWorkspace::currentViewChanged);
    // The views entered the stack before the connection was made, so the first one is handled by
    // hand; otherwise the hidden views would keep their size demands until the first switch.
    currentViewChanged(d->stackedLayout->currentIndex());
    if (d->inspector)
        d->inspector->widget()->hide();
    // Made even without an inspector, since updateInspectorAction() and fillStatusToolBar() use it
    // unchecked; toggleInspector() then simply returns.
    d->inspectorAction
        = new QAction(QIcon(splitLeftIcon), QStringLiteral("Toggle inspector"), this);
    connect(d->inspectorAction, &QAction::triggered, this, &ColorimeterWorkspace::toggleInspector);
}

// Read, the inspector command, export, import and the data log.
void ColorimeterWorkspace::connectFileCommands(Application::ActionManager *actions)
{
    d->readAction = commandOf(actions, "Varnelle.Meter.Read");
    // Works beside the status bar's own toggle: both end in toggleInspector(), so either one
    // updates the icon and the saved setting.
    if (QAction *inspector = commandOf(actions, "Varnelle.Window.Inspector"))
        connect(inspector, &QAction::triggered, this, &ColorimeterWorkspace::toggleInspector);
    d->exportAction = commandOf(actions, "Varnelle.File.Export");
    if (d->exportAction)
        connect(d->exportAction, &QAction::triggered, this, &ColorimeterWorkspace::fileExport);
    d->importAction = commandOf(actions, "Varnelle.File.Import");
    if (d->importAction)
        connect(d->importAction, &QAction::triggered, this, &ColorimeterWorkspace::fileImport);
    d->dataLogAction = commandOf(actions, "Varnelle.File.DataLog");
    if (d->dataLogAction) {
        // With no logging manager nothing could answer the command, so it is hidden instead of
        // being left without effect.
        if (d->loggingManager)
            connect(d->dataLogAction, &QAction::triggered, d->loggingManager,
                    &Application::LoggingManager::toggleDataLogging);
        else
            d->dataLogAction->setVisible(false);
    }
}

void ColorimeterWorkspace::followDataLogging()
{
    if (!d->loggingManager)
        return;
    // Applies the state logging is in already; the signal connected next tells of changes only.
    updateDataLoggingStatus(d->loggingManager->isDataLoggingEnabled());
    connect(d->loggingManager, &Application::LoggingManager::dataLoggingEnableChanged, this,
            &ColorimeterWorkspace::updateDataLoggingStatus);
    // Connected whether logging is on or off, so the manager is handed each measurement the
    // workspace reports as added.
    connect(this, &Application::IWorkspaceWidget::measurementAdded, d->loggingManager,
            &Application::LoggingManager::logMeasurement);
}

void ColorimeterWorkspace::fillStatusToolBar()
{
    if (d->sideBarAction)
        d->statusToolBar->addAction(d->sideBarAction);
    // The same rule as in toggleSidebar(): the meters and activity commands sit in the status bar
    // while the side bar command's data is false.
    if (d->sideBarAction && d->sideBarAction->data() == QVariant(false)) {
        if (d->metersAction)
            d->statusToolBar->addAction(d->metersAction);
        if (d->activityAction)
            d->statusToolBar->addAction(d->activityAction);
    }
    d->statusSpacer = new Utils::ToolBarSpacer(d->statusToolBar);
    // The spacer's action is kept as the insertion mark for toggleSidebar(): what goes in before
    // it stays on the left, while the inspector toggle is pushed to the right edge.
    d->statusSpacerAction = d->statusToolBar->addWidget(d->statusSpacer);
    d->statusToolBar->addAction(d->inspectorAction);
}

// The manual-entry menu and the "CUSTOM CMF" indicator.
void ColorimeterWorkspace::fillMeasurementToolBar()
{
    d->addButton = new QToolButton(d->measurementToolBar);
    d->addButton->setIcon(QIcon(QStringLiteral(":/pexaro/images/plus_blue_ex_16x10.png")));
    d->addButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    d->addButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    // The button has no action of its own, so one click opens the menu at once.
    d->addButton->setPopupMode(QToolButton::InstantPopup);
    auto *addMenu = new QMenu(d->addButton);
    d->addTristimulusAction = addMenu->addAction(tr("Add Tristimulus"));
    connect(d->addTristimulusAction, &QAction::triggered, this,
            [this]() { addManualMeasurement(0); });
    d->addButton->setMenu(addMenu);
    d->measurementToolBar->addWidget(d->addButton);
    d->measurementToolBar->addWidget(new Utils::ToolBarSpacer(d->measurementToolBar));
    d->customCmfWidget = new QWidget(d->measurementToolBar);
    d->customCmfWidget->setObjectName(QStringLiteral("CustomCMF"));
    auto *cmfLayout = new QHBoxLayout(d->customCmfWidget);
    cmfLayout->setContentsMargins(0, 0, 0, 0);
    auto *cmfIcon = new QLabel(d->customCmfWidget);
    cmfIcon->setPixmap(QIcon(QStringLiteral(":/pexaro/images/cmf_12x12.png")).pixmap(12, 12));
    auto *cmfLabel = new QLabel(QStringLiteral("CUSTOM CMF"), d->customCmfWidget);
    QFont cmfFont = cmfLabel->font();
    cmfFont.setPixelSize(10);
    // 75 is QFont::Bold on the weight scale of Qt 5.
    cmfFont.setWeight(75);
    cmfLabel->setFont(cmfFont);
    cmfLayout->addWidget(cmfIcon);
    cmfLayout->addWidget(cmfLabel);
    // A widget in a tool bar is shown and hidden through the action addWidget() returns, not
    // through the widget itself, so that action is what is kept. The indicator starts hidden.
    d->customCmfAction = d->measurementToolBar->addWidget(d->customCmfWidget);
    d->customCmfAction->setVisible(false);
}

ColorimeterWorkspace::~ColorimeterWorkspace()
{
    // Recalculations still on the pool must not outlive the workspace.
    d->flickerRun.store(false);
    // The flag is lowered before the wait, so no task is waited for while it still says to run.
    // The wait has to end before d is destroyed.
    d->flickerTasks.wait();
}

QByteArray ColorimeterWorkspace::identifier() const
{
    return QByteArrayLiteral("Colorimeter.Workspace");
}

// Writes nothing; the state of the views travels through saveState() and restoreState() instead.
void ColorimeterWorkspace::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const
{ }

void ColorimeterWorkspace::deserialize(QMap<QString, QVariant> const &,
                                       Core::ISerializationContext *)
{ }

// Shows the view at the index, building it first if this is its first showing. An index outside
// the stack is ignored: with five views, -1 and 5 change nothing.
void ColorimeterWorkspace::switchView(int index)
{
    if (index < 0 || index >= d->stackedLayout->count())
        return;
    // Building comes before the switch because setCurrentIndex() runs currentViewChanged() at
    // once, which asks the widget in front whether it can export.
    if (index < d->viewSlots.size() && !d->viewSlots.at(index).view)
        buildView(index);
    d->stackedLayout->setCurrentIndex(index);
    QAction *action = d->viewActions.value(index);
    // Keeps the view buttons in step when the switch comes from code, as in restoreState(), and
    // not from a click.
    if (action && !action->isChecked())
        action->setChecked(true);
}

void ColorimeterWorkspace::currentViewChanged(int index)
{
    // Only the view in front asks for room: the hidden ones (the RGB and
    // response-time charts need over 600 pixels of height) would keep the
    // window taller than a 1366 x 768 screen, its content scrolling and the
    // ACTIVITY panel cut.
    for (int i = 0; i < d->stackedLayout->count(); ++i) {
        // With index 2, widget 2 gets Preferred and the others Ignored, in both directions. The
        // policies are set anew at each change, so the view just left gives up its claim.
        QSizePolicy::Policy const policy
            = i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        d->stackedLayout->widget(i)->setSizePolicy(policy, policy);
    }
    if (!d->exportAction)
        return;
    // An index without a widget, such as -1 for an empty stack, gives null here and so disables
    // the export.
    auto *view = dynamic_cast<Application::IView *>(d->stackedLayout->widget(index));
    d->exportAction->setEnabled(view && view->canExportData());
}

int ColorimeterWorkspace::currentViewIndex() const
{
    return d->stackedLayout->currentIndex();
}

// Packs the views' states and the shown index into one map, the form restoreState() reads back.
QByteArray ColorimeterWorkspace::saveState() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(stateStreamVersion);
    QVariantMap state;
    state.insert(QStringLiteral("Views"), viewStates());
    state.insert(QStringLiteral("CurrentViewIndex"), d->stackedLayout->currentIndex());
    // Written empty, and not looked at by restoreState().
    state.insert(QStringLiteral("Properties"), QVariantMap());
    stream << state;
    return bytes;
}

// Returns false for an empty or unreadable state and for a view that refuses its part. The
// logger's fields and the shown view are touched only after the views have accepted theirs.
bool ColorimeterWorkspace::restoreState(QByteArray const &state)
{
    // The state comes from a file: checked before the data stream builds
    // anything, so a damaged count cannot make it allocate or read wild.
    QVariantMap map;
    if (state.isEmpty() || !Application::readVariantMap(state, 0, map))
        return false;
    QVariantMap const views = map.value(QStringLiteral("Views")).toMap();
    bool ok = false;
    // A missing or non-numeric index falls back to the first view. A number beyond the stack
    // passes here, but switchView() ignores it, so the current view stays and the restore still
    // succeeds.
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
    for (Application::MeasurementDataFieldPtr const &field : d->model->fields())
        if (field)
            visibility.append({ field, field->isVisible() });
    // Holds the list by reference, so it may be called only while this function runs.
    auto const keepVisibility = [&visibility] {
        for (auto const &each : visibility)
            each.first->setVisible(each.second);
    };
    if (!restoreViewStates(views, keepVisibility))
        return false;
    if (d->loggingManager)
        d->loggingManager->setMeasurementDataFields(d->model->fields());
    switchView(index);
    return true;
}

void ColorimeterWorkspace::close()
{
    // The model is emptied with the loading mark set, and the modified mark is cleared last, so
    // whatever the clearing marks as changed does not leave an empty workspace modified.
    setLoading(true);
    d->model->clear();
    setLoading(false);
    setModified(false);
}

void ColorimeterWorkspace::reset()
{
    // The measurements go first, so the views are reset over an empty model.
    close();
    // A view not built yet has nothing to reset.
    for (ViewSlot const &slot : qAsConst(d->viewSlots))
        if (slot.view)
            slot.view->resetView();
}

void ColorimeterWorkspace::restoreSettings()
{
    QSettings *settings = settingsOf(application());
    // Hidden unless a former toggleInspector() saved otherwise.
    bool const visible = settings->value(QStringLiteral("Inspector/IsVisible"), false).toBool();
    if (d->inspector)
        d->inspector->widget()->setVisible(visible);
    updateInspectorAction(visible);
}

void ColorimeterWorkspace::toggleInspector()
{
    if (!d->inspector)
        return;
    QWidget *inspector = d->inspector->widget();
    // isVisibleTo() tells whether the inspector would show along with the workspace. While the
    // workspace itself is hidden, isVisible() would be false for an inspector that is switched on,
    // and the toggle would leave it on.
    bool const visible = !inspector->isVisibleTo(this);
    inspector->setVisible(visible);
    updateInspectorAction(visible);
    settingsOf(application())->setValue(QStringLiteral("Inspector/IsVisible"), visible);
}

void ColorimeterWorkspace::updateInspectorAction(bool visible)
{
    d->inspectorAction->setIcon(QIcon(visible ? splitRightIcon : splitLeftIcon));
    d->inspectorAction->setData(visible);
}

void ColorimeterWorkspace::onDisplayNameChanged()
{
    if (d->inspector)
        d->inspector->setDisplayName(displayName());
}

void ColorimeterWorkspace::toggleSidebar()
{
    if (!d->sideBarAction)
        return;
    // True takes the two commands out of the status bar, anything else puts them in. The value is
    // only read here, never changed.
    if (d->sideBarAction->data() == QVariant(true)) {
        if (d->metersAction)
            d->statusToolBar->removeAction(d->metersAction);
        if (d->activityAction)
            d->statusToolBar->removeAction(d->activityAction);
        return;
    }
    // Both go in directly before the spacer, one after the other, which gives side bar, meters,
    // activity, spacer: the order fillStatusToolBar() builds.
    if (d->metersAction)
        d->statusToolBar->insertAction(d->statusSpacerAction, d->metersAction);
    if (d->activityAction)
        d->statusToolBar->insertAction(d->statusSpacerAction, d->activityAction);
}

namespace {

// A selection pop-up over the lower left corner of the workspace.
void showPopup(QWidget *workspace, QWidget *list)
{
    // Null when no factory for this list is registered; the command then does nothing.
    if (!list)
        return;
    auto *popup = new PopupWidget(workspace);
    // The pop-up is made anew for each showing and deleted when closed, and the list, its child,
    // goes with it.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    list->setParent(popup);
    list->setFixedSize(220, 400);
    auto *layout = new QVBoxLayout(popup);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(list);
    QPoint const bottomLeft = workspace->mapToGlobal(QPoint(0, workspace->height() - 1));
    // Leaves 25 rows below the list, enough for the 24-pixel status bar. With the workspace's last
    // row at y 799 and a height of 400, the top is 799 - 399 - 25 = 375 and the last row 774,
    // while the bar starts at 776.
    popup->move(bottomLeft.x(), bottomLeft.y() - (list->height() - 1) - 25);
    popup->setWindowOpacity(0.9);
    popup->show();
}

} // namespace

void ColorimeterWorkspace::showMeterSelection()
{
    WorkspaceComponents const &c = workspaceComponents();
    // The list is made without a parent because showPopup() gives it one.
    showPopup(this, c.meterList ? c.meterList(application(), nullptr) : nullptr);
}

void ColorimeterWorkspace::showReferenceSelection()
{
    WorkspaceComponents const &c = workspaceComponents();
    // Null without an application; the factory is called all the same and receives the null
    // manager.
    Application::ReferenceManager *manager
        = application() ? application()->referenceManager() : nullptr;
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
    if (d->dataLogAction)
        d->dataLogAction->setIcon(
            QIcon(enabled ? QStringLiteral(":/pexaro/images/data_warehouse_blue_128x128.png")
                          : QStringLiteral(":/pexaro/images/data_warehouse_128x128.png")));
    // Switching logging off changes just the icon; the inspector stays as it is. Switching it on
    // brings the inspector up with the data logger's tab in front, if it has one.
    if (!enabled || !d->inspector)
        return;
    d->inspector->widget()->show();
    if (QWidget *dataLog = d->inspector->dataLogger())
        d->inspector->activateTab(dataLog);
}

QSharedPointer<Application::MeasurementProject> ColorimeterWorkspace::project() const
{
    return d->project;
}

Application::HierarchicalMeasurementsModel *ColorimeterWorkspace::model() const
{
    return d->model;
}

Application::MeasurementDataFieldPtr ColorimeterWorkspace::field(int id) const
{
    // An unknown id gives a null pointer, so callers have to check.
    return d->fields.value(id);
}

QList<Application::MeasurementDataFieldPtr> ColorimeterWorkspace::fields() const
{
    return d->columns;
}

Application::IMeasurementPtr ColorimeterWorkspace::lastMeasurement() const
{
    return d->lastMeasurement;
}

IWorkspaceInspector *ColorimeterWorkspace::inspector() const
{
    // Null when no inspector factory was registered as the workspace was made.
    return d->inspector;
}

PropertyWidget *ColorimeterWorkspace::propertyWidget(int id) const
{
    // Null for an id without a widget.
    return d->propertyWidgets.value(id);
}

} // namespace Pexaro
