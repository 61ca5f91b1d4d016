/*
 * Presents the light-source calibration as a meter tool built around one search object, which
 * lives as long as the tool. The host's lamp and meter changes go to the search and to an open
 * editor. capture() lets the editor agree, hands the search its calibration, lamp, meter and mode,
 * starts it and adds an activity for the run. process() then passes single steps to the search,
 * but just while the state is StateTargetCurrent. What the search signals is sent on as the tool's
 * own signals.
 */
#include "lightsourcecalibrationtool.h"

#include "lightsourcecalibrationeditor.h"
#include "lightsourcecalibrationstatus.h"

#include <colorimeter/icalibrationprocess.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatus.h>
#include <corvane/capture/metertoolcaptureactivity.h>
#include <corvane/shell/iapplication.h>
#include <lamp/icalibration.h>
#include <meter/imeter.h>

#include <QDateTime>
#include <QPointer>

#include <atomic>

namespace Lumentor {

namespace Internal {

class LightSourceCalibrationToolPrivate
{
public:
    LightSourceCalibrationTool *q = nullptr;
    Application::IApplication *application = nullptr;
    Application::ActivityManager *activityManager = nullptr;
    // Both widgets live under a parent that may delete them first. The weak pointers then turn
    // null, and destroyEditor() and destroyStatus() return without a second delete.
    QPointer<LightSourceCalibrationEditor> editor;
    QPointer<LightSourceCalibrationStatus> status;
    // The reading, the calibration and the search values live in the
    // search, under its lock: the worker writes them, the editor reads them.
    LightSourceCalibrationSearch search;
    // State and mode are atomic because process() reads the state on the worker thread while
    // setState() may change it from another.
    std::atomic<int> state { StateIdle };
    std::atomic<int> mode { PartialCalibration };
};

} // namespace Internal

LightSourceCalibrationTool::LightSourceCalibrationTool(Application::IApplication *application)
    : Application::IMeterTool(application)
    , d(new Internal::LightSourceCalibrationToolPrivate)
{
    d->q = this;
    d->application = application;
    d->activityManager = application ? application->activityManager() : nullptr;
    LightSourceCalibrationSearch *const search = &d->search;
    // A direct connection emits the tool's signal on the thread the search emits from, which is
    // the worker during a run. A receiver that touches widgets therefore must not connect directly
    // to the tool.
    connect(search, &LightSourceCalibrationSearch::readingChanged, this,
            &LightSourceCalibrationTool::readingChanged, Qt::DirectConnection);
    connect(search, &LightSourceCalibrationSearch::busyChanged, this,
            &LightSourceCalibrationTool::busyChanged, Qt::DirectConnection);
    connect(search, &LightSourceCalibrationSearch::factorCompleted, this,
            &LightSourceCalibrationTool::factorCompleted, Qt::DirectConnection);
}

LightSourceCalibrationTool::~LightSourceCalibrationTool()
{
    // The widgets go before d: they were given a pointer to this tool, and both destroy methods
    // read d.
    destroyEditor(0);
    destroyStatus(0);
    delete d;
}

Application::IApplication *LightSourceCalibrationTool::application()
{
    return d->application;
}

bool LightSourceCalibrationTool::isSupported() const
{
    Meter::MeterPtr const held = meter();
    // Support depends on the meter alone: without a meter, or with one that lacks this interface,
    // the cast gives null and the answer is false.
    auto const bundle = held.dynamicCast<Colorimeter::IColorimeterCalibrationBundle>();
    return bundle && bundle->isFactoryCalibrationSupported();
}

bool LightSourceCalibrationTool::isAvailable() const
{
    bool const supported = isSupported();
    Meter::MeterPtr const held = meter();
    return supported && held && held->isOpen() && held->meterType() == 102;
}

QString LightSourceCalibrationTool::id() const
{
    return QStringLiteral("OLLamp.LightSourceCalibration");
}

QString LightSourceCalibrationTool::displayName() const
{
    return QStringLiteral("Light Source Calibration");
}

void LightSourceCalibrationTool::setDisplayName(QString const &) { }

bool LightSourceCalibrationTool::supportsLogging() const
{
    return false;
}

QString LightSourceCalibrationTool::logFileName() const
{
    return QString();
}

QString LightSourceCalibrationTool::storageLocation() const
{
    return QString();
}

QWidget *LightSourceCalibrationTool::createStatus(QWidget *parent)
{
    // One status widget serves all calls: while it exists, a further call returns it and ignores
    // the new parent.
    if (!d->status)
        d->status = new LightSourceCalibrationStatus(d->application, this, parent);
    return d->status;
}

void LightSourceCalibrationTool::destroyStatus(int)
{
    if (!d->status)
        return;
    d->status->setParent(nullptr);
    delete d->status.data();
    d->status.clear();
}

QWidget *LightSourceCalibrationTool::createEditor(int, QWidget *parent)
{
    if (!d->editor) {
        d->editor = new LightSourceCalibrationEditor(d->application, this, parent);
        // The editor is created on demand and so missed earlier meter changes; meterChanged()
        // reaches just an editor that exists.
        d->editor->setMeter(meter());
    }
    return d->editor;
}

void LightSourceCalibrationTool::destroyEditor(int)
{
    if (!d->editor)
        return;
    d->editor->setParent(nullptr);
    delete d->editor.data();
    d->editor.clear();
}

void LightSourceCalibrationTool::meterChanged(bool)
{
    d->search.setMeter(meter());
    if (d->editor)
        d->editor->setMeter(meter());
}

void LightSourceCalibrationTool::lampChanged(bool)
{
    d->search.setLamp(lamp());
    if (d->editor)
        d->editor->setLamp(lamp());
}

LightSourceCalibrationMode LightSourceCalibrationTool::calibrationMode() const
{
    return LightSourceCalibrationMode(d->mode.load());
}

void LightSourceCalibrationTool::setCalibrationMode(LightSourceCalibrationMode mode)
{
    // Setting the same mode again must stop here, as a change also initializes the calibration the
    // search holds.
    if (d->mode.load() == mode)
        return;
    d->mode = mode;
    d->search.setMode(mode);
    if (auto calibration = d->search.calibration())
        calibration->initialize();
    emit calibrationModeChanged(mode);
}

LightSourceCalibrationState LightSourceCalibrationTool::state() const
{
    return LightSourceCalibrationState(d->state.load());
}

void LightSourceCalibrationTool::setState(LightSourceCalibrationState state)
{
    // The exchange hands back the former state in one step, so stateChanged goes out just for a
    // real change, even when two threads set the same state at once.
    if (d->state.exchange(state) == state)
        return;
    emit stateChanged(state);
}

void LightSourceCalibrationTool::setSettleTime(int milliseconds)
{
    d->search.setSettleTime(milliseconds);
}

LightSourceCalibrationSearch *LightSourceCalibrationTool::search() const
{
    return &d->search;
}

bool LightSourceCalibrationTool::canCapture() const
{
    Meter::MeterPtr const held = meter();
    return held && held->isOpen() && d->editor && state() == StateTargetCurrent;
}

void LightSourceCalibrationTool::capture()
{
    // The editor has its say after the cheap checks; when its process() returns false, nothing has
    // been handed to the search yet.
    if (!canCapture() || !d->editor || !d->editor->process())
        return;
    if (auto calibration = lamp().dynamicCast<Lamp::ICalibration>())
        d->search.setCalibration(calibration->chromaticityCalibration());
    // The state is asked a second time because the editor's process() ran since the first check.
    if (!d->search.calibration() || state() != StateTargetCurrent)
        return;
    // Lamp, meter and mode must be in place before start(), which picks the first level and
    // current from them.
    d->search.setLamp(lamp());
    d->search.setMeter(meter());
    d->search.setMode(calibrationMode());
    // The search switches the lamp on and picks the first level and
    // current; the first step sets it and settles on its worker thread.
    if (!d->search.start() || !d->activityManager)
        return;
    auto *activity = new Application::MeterToolCaptureActivity(*this);
    // A run that cannot go on ends its activity with an error.
    connect(
        &d->search, &LightSourceCalibrationSearch::failed, activity,
        [activity](QString const &message) {
            activity->setStatus(Application::ActivityStatus::Error, 0,
                                QStringLiteral("Light Source Calibration"), message,
                                QDateTime::currentDateTime());
        },
        Qt::DirectConnection);
    d->activityManager->addActivity(activity);
}

void LightSourceCalibrationTool::abort() { }

bool LightSourceCalibrationTool::canAbort() const
{
    return false;
}

bool LightSourceCalibrationTool::process(bool &finished)
{
    finished = false;
    // Once the state has left StateTargetCurrent, a further step returns false with finished still
    // false and does not reach the search.
    if (state() != StateTargetCurrent)
        return false;
    return d->search.process(finished);
}

bool LightSourceCalibrationTool::isCalibrationCompleted() const
{
    return d->search.isCompleted();
}

} // namespace Lumentor
