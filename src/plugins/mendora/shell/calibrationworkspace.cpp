/*
 * Keeps four places in a stack and puts a real mode into a place only when it is needed. The
 * constructor makes the path bar, loads the form, and has createModes fill the stack with bare
 * pages, wire the host's commands to them and build the first mode. A triggered command then runs
 * through the signal mapper to switchMode, which lets buildMode swap the page for its mode before
 * showing it. Capture and close go to the mode in front, while pendingWork asks each mode built so
 * far. The path label follows the application's named storage path.
 */
#include "calibrationworkspace.h"

#include "ui_calibrationworkspace.h"

#include <mendora/base/calibrationapplication.h>
#include <mendora/base/icalibrationeditor.h>
#include <mendora/base/storagefolder.h>
#include <mendora/calibrate/calibratemode.h>

#include <mendora/inspect/inspectmode.h>
#include <mendora/testmode/testmode.h>
#include <mendora/tools/toolsmode.h>

#include <corvane/shell/actionmanager.h>
#include <corvane/shell/iapplication.h>
#include <corvane/shell/iview.h>
#include <utils/widgets/elidedlabel.h>
#include <utils/widgets/skinnysplitter.h>
#include <utils/widgets/toolbarwidget.h>

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QPointer>
#include <QSignalMapper>
#include <QStackedLayout>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

namespace Calibrator {

namespace Internal {

class CalibrationWorkspacePrivate
{
public:
    Ui_CalibrationWorkspace ui;
    QSignalMapper *modeMapper = nullptr;
    QActionGroup *modeGroup = nullptr;
    Utils::SkinnySplitter *splitter = nullptr;
    QWidget *modeArea = nullptr;
    QStackedLayout *modeStack = nullptr;
    // The action comes from the host's action manager, so this guarded pointer turns null if the
    // action is destroyed before the workspace.
    QPointer<QAction> setupCommand;
    Utils::ToolBarWidget *pathBar = nullptr;
    Utils::ElidedLabel *pathLabel = nullptr;
    QAction *updateFolder = nullptr;
    QAction *goToFolder = nullptr;
    // The modes by position, each built when it is first shown or asked
    // for; until then a bare page holds its place in the stack.
    QWidget *modes[4] = {};
    // Once createModes has run, a position has either its page here or its mode in modes;
    // buildMode clears the page when it fills the mode.
    QWidget *pages[4] = {};
    std::function<void(Application::IMode *)> modeSetup;
};

namespace {

struct WorkspaceModeEntry
{
    char const *command;
    bool on;
};

// The row number is the mode's position in the stack, in modes and pages, and in buildMode's
// switch. A new or moved row needs the same change there, and in the fixed count of 4.
WorkspaceModeEntry const workspaceModeTable[] = {
    { "Calibration.Mode.Calibrate", true },
    { "Calibration.Mode.Inspect", false },
    { "Calibration.Mode.Test", false },
    { "Calibration.Mode.Tools", false },
};

} // namespace

} // namespace Internal

// The order of steps matters: the path bar must exist before it goes into areaLayout, setupUi must
// run before the form's stack is used, and the mapper must be there before createModes connects
// it.
CalibrationWorkspace::CalibrationWorkspace(Application::IApplication *application, QWidget *parent)
    : Application::IWorkspaceWidget(application, parent)
    , d(new Internal::CalibrationWorkspacePrivate)
{
    createPathBar();
    d->modeMapper = new QSignalMapper(this);
    d->ui.setupUi(this);
    // The workspace has never had a name of its own.
    setObjectName(QString());
    d->splitter = d->ui.splitter;
    d->modeArea = d->ui.modeArea;
    d->modeStack = d->ui.modeStack;
    d->ui.areaLayout->insertWidget(0, d->pathBar);
    Application::ActionManager *actions = application ? application->actionManager() : nullptr;
    if (actions)
        d->setupCommand = actions->action("Varnelle.Meter.Setup");

    // Connected before the stack is filled, so currentModeChanged also hears of the bare pages; it
    // ignores them because they are no IMode.
    connect(d->modeStack, &QStackedLayout::currentChanged, this,
            &CalibrationWorkspace::currentModeChanged);
    if (application)
        connect(application, &Application::IApplication::namedPathChanged, this,
                &CalibrationWorkspace::onNamedPathChanged);
    createModes();
    currentModeChanged(d->modeStack->currentIndex());
}

// Defaulted here, where the private class is complete, because unique_ptr cannot delete the type
// that the header only declares.
CalibrationWorkspace::~CalibrationWorkspace() = default;

void CalibrationWorkspace::createPathBar()
{
    if (d->pathBar)
        return;
    Application::IApplication *app = const_cast<CalibrationWorkspace *>(this)->application();
    d->pathBar = new Utils::ToolBarWidget(this, tr("STORAGE PATH:"), 24, false);
    d->pathBar->setObjectName(QStringLiteral("storagePathBar"));
    d->pathBar->setFixedHeight(24);
    d->pathLabel = new Utils::ElidedLabel(this);
    d->pathLabel->setObjectName(QStringLiteral("storagePathLabel"));
    // Eliding in the middle keeps both the start of the path and its last folder readable when the
    // bar is narrow.
    d->pathLabel->setElideMode(Qt::ElideMiddle);
    d->pathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    d->pathLabel->setText(app ? app->namedPath(CalibrationApplication::storageName()) : QString());
    QFont font = d->pathLabel->font();
    font.setPixelSize(10);
    d->pathLabel->setFont(font);
    QPalette palette = d->pathLabel->palette();
    // All three colour groups are set, so the text keeps the same grey when the window loses focus
    // or the label is disabled.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::WindowText, QColor(QStringLiteral("#797c7c")));
    d->pathLabel->setPalette(palette);

    d->updateFolder = new QAction(QIcon(QStringLiteral(":/calibrator/images/folder_16x16.png")),
                                  tr("Update Folder"), this);
    connect(d->updateFolder, &QAction::triggered, this,
            &CalibrationWorkspace::onChangeFolderClicked);
    d->goToFolder = new QAction(QIcon(QStringLiteral(":/calibrator/images/button-arrow-right.png")),
                                tr("Go to Folder..."), this);
    connect(d->goToFolder, &QAction::triggered, this, &CalibrationWorkspace::onGoToFolderClicked);
    // The order of these calls is the order on the bar: the arrow, the path, then the folder
    // button.
    d->pathBar->addAction(d->goToFolder);
    d->pathBar->toolbar()->addWidget(d->pathLabel);
    d->pathBar->addAction(d->updateFolder);
}

// The first mode shown is built with the workspace; the others when they are
// first shown or asked for (mode()).
void CalibrationWorkspace::createModes()
{
    if (!d->modeGroup) {
        d->modeGroup = new QActionGroup(this);
        d->modeGroup->setExclusive(true);
        connect(d->modeMapper, &QSignalMapper::mappedInt, this, &CalibrationWorkspace::switchMode);
    }
    Application::IApplication *app = application();
    Application::ActionManager *actions = app ? app->actionManager() : nullptr;
    for (int position = 0; position < 4; ++position) {
        QWidget *page = new QWidget(this);
        d->pages[position] = page;
        Internal::WorkspaceModeEntry const &entry = Internal::workspaceModeTable[position];
        // The host registers the mode commands before it builds the workspace.
        QAction *command = actions ? actions->action(entry.command) : nullptr;
        // A command the action manager does not know is skipped, but its page is still added
        // below, so later positions do not shift.
        if (command) {
            command->setCheckable(true);
            command->setChecked(entry.on);
            if (position == 1 || position == 3)
                command->setVisible(true);
            // Listens to triggered, which setChecked does not emit, so checking a command from
            // code never switches modes by itself.
            connect(command, &QAction::triggered, d->modeMapper, qOverload<>(&QSignalMapper::map));
            d->modeGroup->addAction(command);
            d->modeMapper->setMapping(command, position);
        }
        d->modeStack->addWidget(page);
    }
    buildMode(0);
    // Hiding Varnelle.Meter.Setup is separate from enabling it: currentModeChanged enables that
    // same action but leaves it hidden.
    if (actions) {
        for (char const *id : { "Varnelle.Lamp.Setup", "Varnelle.Meter.Setup" }) {
            if (QAction *command = actions->action(id))
                command->setVisible(false);
        }
    }
}

// Const because mode() is const and builds on demand; the state it changes sits behind the d
// pointer. A position out of range or already built is left alone, so callers need not check
// first.
void CalibrationWorkspace::buildMode(int position) const
{
    if (position < 0 || position >= 4 || d->modes[position])
        return;
    Application::IApplication *app = const_cast<CalibrationWorkspace *>(this)->application();
    auto *self = const_cast<CalibrationWorkspace *>(this);
    QWidget *mode = nullptr;
    switch (position) {
    case 0:
        mode = new CalibrateMode(app, self);
        break;
    case 1:
        mode = new InspectMode(app, self);
        break;
    case 2:
        mode = new TestMode(app, self);
        break;
    default:
        mode = new ToolsMode(app, self);
        break;
    }
    d->modes[position] = mode;
    QWidget *page = d->pages[position];
    // The mode goes in ahead of its page and the page is then taken out, so the other positions
    // hold. For position 2, the mode enters at 2, the page moves to 3 and the Tools place to 4;
    // removing the page brings Tools back to 3.
    int const index = d->modeStack->indexOf(page);
    d->modeStack->insertWidget(index, mode);
    // The page shown so far gives way to its mode, not to the next page.
    if (d->modeStack->currentWidget() == page)
        d->modeStack->setCurrentIndex(index);
    d->modeStack->removeWidget(page);
    delete page;
    d->pages[position] = nullptr;
    // Runs last, when the mode already stands in the stack at its final position.
    if (d->modeSetup)
        if (auto *built = qobject_cast<Application::IMode *>(mode))
            d->modeSetup(built);
}

// Modes built earlier get the callback now and the rest get it from buildMode. Setting a second
// callback runs it on modes that already had the first; an empty one only stops further calls.
void CalibrationWorkspace::setModeSetup(std::function<void(Application::IMode *)> setup)
{
    d->modeSetup = std::move(setup);
    if (!d->modeSetup)
        return;
    for (QWidget *mode : d->modes)
        if (auto *built = qobject_cast<Application::IMode *>(mode))
            d->modeSetup(built);
}

QByteArray CalibrationWorkspace::identifier() const
{
    return QByteArrayLiteral("Calibration.Workspace");
}

bool CalibrationWorkspace::canCapture() const
{
    Application::IMode *front = currentMode();
    return front && front->canCapture();
}

void CalibrationWorkspace::capture()
{
    if (Application::IMode *front = currentMode())
        front->capture();
}

void CalibrationWorkspace::close()
{
    if (Application::IMode *front = currentMode())
        front->close();
}

bool CalibrationWorkspace::canClose() const
{
    return pendingWork().isEmpty();
}

// Goes by position, not by which mode is in front, and stops at the first mode that objects.
// canClose rests on this text being empty, so a refusal must always return some words.
QString CalibrationWorkspace::pendingWork() const
{
    // A mode not built yet has nothing open.
    for (QWidget *built : d->modes) {
        auto *page = qobject_cast<Application::IMode *>(built);
        if (!page)
            continue;
        // PendingWork is a separate interface beside the mode's own class, so a dynamic_cast finds
        // out whether this mode offers it.
        if (auto const *work = dynamic_cast<PendingWork const *>(page)) {
            QString const pending = work->pendingWork();
            if (!pending.isEmpty())
                return pending;
        }
        // Catches a mode that refuses to close without naming its work; a general text stands in
        // for the missing one.
        if (!page->canClose())
            return tr("A task is open in another mode.");
    }
    return QString();
}

// Closes the mode in front first, then resets the views; null entries in the list are skipped.
void CalibrationWorkspace::reset()
{
    close();
    for (Application::IView *view : views(0)) {
        if (view)
            view->resetView();
    }
}

// Always refuses, and leaves the caller's error string untouched; save does the same.
bool CalibrationWorkspace::open(QString const &, QString *, bool)
{
    return false;
}

bool CalibrationWorkspace::save(QString const &, QString *)
{
    return false;
}

// Readings and measurements handed to the workspace are dropped here and in the three methods
// below.
void CalibrationWorkspace::addReading(QSharedPointer<Meter::IReading>, QString const &) { }

void CalibrationWorkspace::addReadings(QList<QSharedPointer<Meter::IReading>>) { }

void CalibrationWorkspace::addMeasurement(QSharedPointer<Application::IMeasurement>) { }

void CalibrationWorkspace::addMeasurements(QList<QSharedPointer<Application::IMeasurement>>) { }

// Adds nothing to the map, and deserialize accordingly reads nothing back.
void CalibrationWorkspace::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const
{ }

void CalibrationWorkspace::deserialize(QMap<QString, QVariant> const &,
                                       Core::ISerializationContext *)
{ }

// Bare pages count too, so the number does not tell how many modes are built.
int CalibrationWorkspace::modeCount() const
{
    return d->modeStack->count();
}

// Builds the mode without bringing it to the front. A position outside the stack gives null, since
// buildMode ignores it and the layout has no widget there.
Application::IMode *CalibrationWorkspace::mode(int position) const
{
    buildMode(position);
    return qobject_cast<Application::IMode *>(d->modeStack->widget(position));
}

// Null while a bare page is in front, which is why callers test the result.
Application::IMode *CalibrationWorkspace::currentMode() const
{
    return qobject_cast<Application::IMode *>(d->modeStack->currentWidget());
}

// Compares the number the mode gives itself, not its position in the stack.
bool CalibrationWorkspace::isModeActive(CalibrationModeType type) const
{
    Application::IMode *front = currentMode();
    return front && front->number() == int(type);
}

void CalibrationWorkspace::switchMode(int index)
{
    if (index < 0 || index >= d->modeStack->count())
        return;
    // Built before it is shown, so currentModeChanged finds a real mode at this index rather than
    // a bare page.
    buildMode(index);
    d->modeStack->setCurrentIndex(index);
    // Brings the command into line when the switch came from code. The exclusive group then
    // unchecks the former one; the mapping is null if the command was not registered.
    if (QAction *command = qobject_cast<QAction *>(d->modeMapper->mapping(index))) {
        if (!command->isChecked())
            command->setChecked(true);
    }
}

void CalibrationWorkspace::switchToMode(CalibrationModeType type)
{
    if (int(type) >= 0 && int(type) <= 3)
        switchMode(int(type));
}

void CalibrationWorkspace::switchToCalibrationMode()
{
    switchMode(0);
}

void CalibrationWorkspace::switchToVerificationMode()
{
    switchMode(1);
}

Utils::ElidedLabel *CalibrationWorkspace::pathLabel() const
{
    return d->pathLabel;
}

// An index without a widget, such as -1 for an empty stack, fails the cast and changes nothing.
void CalibrationWorkspace::currentModeChanged(int position)
{
    if (qobject_cast<Application::IMode *>(d->modeStack->widget(position)) && d->setupCommand)
        d->setupCommand->setEnabled(true);
}

// The signal reports every named path by name, so changes to others are filtered out.
void CalibrationWorkspace::onNamedPathChanged(QString const &name)
{
    if (name == CalibrationApplication::storageName())
        d->pathLabel->setText(application()->namedPath(name));
}

// Does not touch the label; its text changes when the application reports the new path through
// onNamedPathChanged.
void CalibrationWorkspace::changeCalibrationFolder(QString const &folder)
{
    Internal::changeStorageFolder(application(), this, folder);
}

// The callback holds this workspace, so it must not run after the workspace is gone.
void CalibrationWorkspace::onChangeFolderClicked()
{
    Internal::openStorageFolderDialog(
        application(), this, [this](QString const &folder) { changeCalibrationFolder(folder); });
}

// Reads the path at the moment of the click, so it opens the folder now in force rather than the
// label's text.
void CalibrationWorkspace::onGoToFolderClicked()
{
    Application::IApplication *app = application();
    if (app)
        ICalibrationEditor::openLocation(
            this, tr("Go to Folder"), app->namedPath(CalibrationApplication::storageName()), true);
}

} // namespace Calibrator
