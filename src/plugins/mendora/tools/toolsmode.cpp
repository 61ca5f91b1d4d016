/*
 * Runs the tools that work on the selected meter or lamp, and shows either the list of their
 * status widgets or the editor of the one open tool. A meter selection passes through setMeter(),
 * and meterChanged() then hands the meter to the registered tools and builds or clears the list. A
 * tool's launchTool signal leads to openTool(), its closed signal to closeTool(). updateMeter()
 * brings the page in line with the meter's state after each change, opening or closing. The tools
 * are shared through the private list, while the status widgets and the open tool are plain
 * pointers that have to be dropped in step with it.
 */
#include "toolsmode.h"

#include "correctionfactorstool.h"
#include "hardwareserializationtool.h"
#include "wavelengthalignmenttool.h"

#include "ui_toolsmode.h"

#include <mendora/base/calibrationmodes.h>
#include <mendora/base/calibrationtitle.h>

#include <corvane/devices/containslamp.h>
#include <corvane/devices/imetertool.h>
#include <corvane/devices/lampmanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/shell/iapplication.h>
#include <corvane/shell/itool.h>
#include <meter/imeter.h>

#include <QHideEvent>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace Calibrator {
namespace Internal {

// The tools list holds what is registered; statusWidgets holds just those that support the present
// meter and made a widget. With three tools registered and one unsupported, the lists have three
// and two entries.
class ToolsModePrivate
{
public:
    Ui_ToolsMode ui;
    Application::IApplication *application = nullptr;
    Application::MeterManager *meterManager = nullptr;
    Application::LampManager *lampManager = nullptr;
    QList<QSharedPointer<Application::ITool>> tools;
    QList<QPair<Application::ITool *, QWidget *>> statusWidgets;
    // Points into tools without owning, null while no tool is open. openEditor may be null even
    // when this is set, since a tool may create no editor.
    Application::ITool *openTool = nullptr;
    QWidget *openEditor = nullptr;
    CalibrationTitle *title = nullptr;
    QLabel *emptyLabel = nullptr;
    QVBoxLayout *toolListLayout = nullptr;
    QVBoxLayout *mainLayout = nullptr;
    QStackedLayout *pageStack = nullptr;
};

} // namespace Internal

namespace {

void styleToolsEmptyLabel(QLabel *label)
{
    QFont font = label->font();
    font.setPixelSize(22);
    font.setWeight(75);
    label->setFont(font);
    QPalette palette = label->palette();
    // Set for each of the three groups, so the text keeps its colour when the label is disabled or
    // its window loses focus.
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::WindowText, QColor(QStringLiteral("#797c7c")));
    label->setPalette(palette);
}

} // namespace

ToolsMode::ToolsMode(Application::IApplication *application, QWidget *parent)
    : Application::IModeWidget(application, parent)
    , d(new Internal::ToolsModePrivate)
{
    setNumber(CalibrationModeTools);
    // The page's contents (charts, editors) do not set the smallest size of
    // the program's window: a small window clips them instead.
    setMinimumSize(1, 1);
    d->application = application;
    // Without an application both managers stay null, so later uses test them and fall back to an
    // empty meter or lamp.
    if (application) {
        d->meterManager = application->meterManager();
        d->lampManager = application->lampManager();
    }

    d->ui.setupUi(this);
    // The mode has never had a name of its own; its layouts keep theirs.
    setObjectName(QString());
    d->ui.toolListLayout->setObjectName(QStringLiteral("Caliration Tools Layout"));
    d->ui.mainLayout->setObjectName(QStringLiteral("Calibration Tools Main Layout"));
    d->title = d->ui.title;
    d->emptyLabel = d->ui.emptyLabel;
    d->toolListLayout = d->ui.toolListLayout;
    d->mainLayout = d->ui.mainLayout;
    d->pageStack = d->ui.pageStack;
    d->title->action()->hide();
    styleToolsEmptyLabel(d->emptyLabel);

    if (d->meterManager)
        connect(d->meterManager, &Application::MeterManager::selectedMeterChanged, this,
                &ToolsMode::onSelectedMeterChanged);
    if (d->lampManager)
        connect(d->lampManager, &Application::LampManager::selectedLampChanged, this,
                &ToolsMode::onSelectedLampChanged);
    registerTools();
    // The manager's signal tells of later changes only, so a meter selected before this mode
    // existed is fetched here. The tools must be registered by then, because addTools() walks
    // their list.
    onSelectedMeterChanged();
}

ToolsMode::~ToolsMode()
{
    // The tools go before the widgets they made: their status widgets and
    // editors are children of this mode and die with it afterwards.
    if (d->openTool && d->openEditor)
        d->pageStack->removeWidget(d->openEditor);
    // Drops this mode's share of each tool; a tool lives on if a caller still keeps a pointer from
    // tools().
    d->tools.clear();
}

void ToolsMode::registerTools()
{
    registerTool(new HardwareSerializationTool(d->application));
    registerTool(new WavelengthAlignmentTool(d->application));
    registerTool(new CorrectionFactorsTool(d->application));
}

// Takes ownership of the tool, which must not be held by another shared pointer already. Null is
// ignored.
void ToolsMode::registerTool(Application::ITool *tool)
{
    if (!tool)
        return;
    connect(tool, &Application::ITool::launchTool, this, &ToolsMode::openTool);
    connect(tool, &Application::ITool::closed, this, &ToolsMode::closeTool);
    d->tools.append(QSharedPointer<Application::ITool>(tool));
    // A tool that works on a lamp follows the lamp manager's selection.
    if (auto *lampUser = dynamic_cast<ContainsLamp *>(tool))
        lampUser->setLamp(d->lampManager ? d->lampManager->selectedLamp() : Lamp::LampPtr());
    // Registered while the tools are shown for a meter: shown with them.
    if (meter()) {
        addTool(tool);
        updateMeter();
    }
}

void ToolsMode::onSelectedLampChanged()
{
    Lamp::LampPtr const lamp = d->lampManager ? d->lampManager->selectedLamp() : Lamp::LampPtr();
    for (auto const &tool : qAsConst(d->tools))
        if (auto *lampUser = dynamic_cast<ContainsLamp *>(tool.data()))
            lampUser->setLamp(lamp);
}

bool ToolsMode::canCapture() const
{
    auto *meterTool = qobject_cast<Application::IMeterTool *>(d->openTool);
    // The cast of a null openTool gives null, so with no tool open, or one that uses no meter, the
    // answer is false.
    return meterTool && meterTool->canCapture();
}

bool ToolsMode::canClose() const
{
    return pendingWork().isEmpty();
}

QString ToolsMode::pendingWork() const
{
    // Asks every registered tool, open or not, and returns the first non-empty text in order of
    // registration. An open tool that implements PendingWork and reports nothing therefore does
    // not keep the mode from closing.
    for (auto const &tool : qAsConst(d->tools))
        if (auto const *work = dynamic_cast<PendingWork const *>(tool.data())) {
            QString const pending = work->pendingWork();
            if (!pending.isEmpty())
                return pending;
        }
    // A tool that cannot say what it holds is judged as open.
    if (d->openTool && !dynamic_cast<PendingWork const *>(d->openTool))
        return tr("A tool is open in the Tools mode.");
    return QString();
}

void ToolsMode::capture()
{
    if (auto *meterTool = qobject_cast<Application::IMeterTool *>(d->openTool))
        meterTool->capture();
}

void ToolsMode::meterSetup() { }

void ToolsMode::onSelectedMeterChanged()
{
    setMeter(d->meterManager ? d->meterManager->selectedMeter() : Meter::MeterPtr());
}

void ToolsMode::giveMeter(Application::ITool *tool, QSharedPointer<Meter::IMeter> const &meter)
{
    if (auto *meterTool = qobject_cast<Application::IMeterTool *>(tool))
        meterTool->setMeter(meter);
}

void ToolsMode::abortTool(Application::ITool *tool)
{
    // A null tool passes through the cast as null, so callers need not check whether one is open.
    auto *meterTool = qobject_cast<Application::IMeterTool *>(tool);
    if (meterTool && meterTool->canAbort())
        meterTool->abort();
}

void ToolsMode::meterChanged(bool valid)
{
    Meter::MeterPtr const held = meter();
    if (valid) {
        if (held) {
            connect(held.data(), &Meter::IMeter::opened, this, &ToolsMode::updateMeter);
            connect(held.data(), &Meter::IMeter::closed, this, &ToolsMode::updateMeter);
        }
        addTools();
    } else {
        // Cuts all connections from this meter to the mode, so its later opening or closing no
        // longer reaches updateMeter().
        if (held)
            disconnect(held.data(), nullptr, this, nullptr);
        removeTools();
    }
    updateMeter();
}

void ToolsMode::addTools()
{
    for (auto const &tool : qAsConst(d->tools))
        addTool(tool.data());
}

void ToolsMode::addTool(Application::ITool *tool)
{
    // The meter goes in before the question, as support depends on it: the wavelength tool reports
    // itself unsupported until it has one. An unsupported tool stays registered but gets no entry
    // in the list.
    giveMeter(tool, meter());
    if (!tool->isSupported())
        return;
    if (QWidget *status = tool->createStatus(this)) {
        d->statusWidgets.append(qMakePair(tool, status));
        d->toolListLayout->addWidget(status);
    }
}

void ToolsMode::removeTools()
{
    for (auto const &entry : qAsConst(d->statusWidgets))
        d->toolListLayout->removeWidget(entry.second);
    // Emptied before the tools destroy their widgets, so no entry is left pointing at a deleted
    // one.
    d->statusWidgets.clear();
    for (auto const &tool : qAsConst(d->tools)) {
        giveMeter(tool.data(), Meter::MeterPtr());
        tool->destroyStatus(0);
    }
}

void ToolsMode::updateMeter()
{
    Meter::MeterPtr const held = meter();
    // A meter that closes ends the open tool, yet the status widgets stay listed and are merely
    // enabled or disabled below. A supported tool can thus be visible but not startable, as the
    // wavelength tool is with a closed KV-610.
    if (held && !held->isOpen())
        closeTool();
    if (d->statusWidgets.isEmpty()) {
        d->emptyLabel->setText(tr("No tools available."));
        styleToolsEmptyLabel(d->emptyLabel);
        d->emptyLabel->show();
        return;
    }
    d->emptyLabel->hide();
    if (d->openTool)
        giveMeter(d->openTool, held);
    for (auto const &entry : qAsConst(d->statusWidgets))
        entry.second->setEnabled(entry.first->isAvailable());
}

void ToolsMode::openTool(int id)
{
    // Only one tool is open at a time; launching the open one again closes and reopens it.
    if (d->openTool)
        closeTool();
    // The tool is known only as the sender of launchTool, so this slot has to be reached through
    // that signal. Without a sender it closes the open tool and opens nothing.
    QObject *origin = sender();
    auto *tool = origin ? qobject_cast<Application::ITool *>(origin) : nullptr;
    if (!tool)
        return;
    d->openTool = tool;
    giveMeter(tool, meter());
    // registerTool() has made this connection already; the unique type keeps closeTool() from
    // being called twice for one signal.
    connect(tool, &Application::ITool::closed, this, &ToolsMode::closeTool, Qt::UniqueConnection);
    d->openEditor = tool->createEditor(id, this);
    if (d->openEditor) {
        d->pageStack->addWidget(d->openEditor);
        d->pageStack->setCurrentWidget(d->openEditor);
    }
}

// Does nothing when no tool is open, so a repeated closed signal is harmless.
void ToolsMode::closeTool()
{
    if (!d->openTool)
        return;
    Application::ITool *tool = d->openTool;
    // What the tool runs ends with it.
    abortTool(tool);
    // Taken away after the abort, so the running work is stopped while the tool still has its
    // meter. openTool() hands the meter over again.
    giveMeter(tool, Meter::MeterPtr());
    if (d->openEditor) {
        // Leaving the layout does not delete the widget; its fate is the tool's to decide. The
        // wavelength tool returns the same editor when it is reopened.
        d->pageStack->removeWidget(d->openEditor);
        tool->destroyEditor(0);
        d->openEditor = nullptr;
    }
    d->pageStack->setCurrentIndex(0);
    d->openTool = nullptr;
}

// Switching to another mode stops the tool's work but leaves the tool and its editor open.
void ToolsMode::hideEvent(QHideEvent *event)
{
    Application::IModeWidget::hideEvent(event);
    // A window minimised hides the mode too, on the window system's word:
    // that is no choice of another mode.
    if (!event->spontaneous())
        abortTool(d->openTool);
}

QList<QSharedPointer<Application::ITool>> ToolsMode::tools() const
{
    return d->tools;
}

QList<QWidget *> ToolsMode::statusWidgets() const
{
    QList<QWidget *> widgets;
    for (auto const &entry : qAsConst(d->statusWidgets))
        widgets.append(entry.second);
    return widgets;
}

Application::ITool *ToolsMode::currentTool() const
{
    return d->openTool;
}

QWidget *ToolsMode::currentEditor() const
{
    return d->openEditor;
}

QLabel *ToolsMode::emptyLabel() const
{
    return d->emptyLabel;
}

CalibrationTitle *ToolsMode::title() const
{
    return d->title;
}

QStackedLayout *ToolsMode::pageStack() const
{
    return d->pageStack;
}

} // namespace Calibrator
