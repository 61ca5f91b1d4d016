#include "calibrationcaptureactivity.h"

#include "icalibrationeditor.h"

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>
#include <corvane/activities/meterstatusrelay.h>
#include <corvane/activities/pooltasks.h>
#include <meter/ichannel.h>

#include <QPointer>

#include <atomic>
#include <mutex>

namespace Calibrator {

namespace Internal {

class CalibrationCaptureActivityPrivate
{
public:
    CalibrationCaptureActivityPrivate(QSharedPointer<Meter::IMeter> const &meter,
                                      ICalibrationEditor &editor)
        : meter(meter)
        , editor(&editor)
        , editorAtStart(&editor)
    { }

    // The meter is released when the activity finishes, on another thread
    // than the main thread's stop(): it is read and released under a lock.
    QSharedPointer<Meter::IMeter> currentMeter() const
    {
        std::lock_guard<std::mutex> locker(meterLock);
        return meter;
    }
    void releaseMeter()
    {
        std::lock_guard<std::mutex> locker(meterLock);
        meter.reset();
    }

    mutable std::mutex meterLock;
    QSharedPointer<Meter::IMeter> meter;
    // Followed on the main thread; the pool threads only pass the pointer on.
    QPointer<ICalibrationEditor> editor;
    ICalibrationEditor *const editorAtStart;
    // What the measurement uses of the editor, taken on the main thread.
    Colorimeter::CalibrationMode mode = Colorimeter::CalibrateMode;
    Meter::CalibrationStepPtr step;
    int hint = 0;
    QSharedPointer<Colorimeter::ICalibrationProcess> process;

    std::atomic<bool> abortOnCaptureError { false };
    std::atomic<bool> busy { false };
    std::atomic<bool> over { false };
    std::mutex cycleLock;
    // The measurement of the running cycle, and the cycle itself.
    Application::PoolTasks measurement;
    Application::PoolTasks cycle;
};

// Why a capture failed: the meter's report when it made a new one.
QString captureFailureText(Meter::IMeter const &meter, Meter::MeterStatus const &before)
{
    if (!meter.isOpen())
        return QStringLiteral("The capture failed: the meter is not connected.");
    Meter::MeterStatus const now = meter.lastStatus();
    bool const reported = now.type() >= Meter::MeterStatus::Warning
        && (now.code() != before.code() || now.toString() != before.toString()
            || now.timeStamp() != before.timeStamp() || now.type() != before.type());
    if (reported && !now.toString().isEmpty())
        return QStringLiteral("The capture failed: %1").arg(now.toString());
    return QStringLiteral("The capture failed.");
}

} // namespace Internal

CalibrationCaptureActivity::CalibrationCaptureActivity(QSharedPointer<Meter::IMeter> const &meter,
                                                       ICalibrationEditor &editor)
    : d(new Internal::CalibrationCaptureActivityPrivate(meter, editor))
{
    setStopRequested(false);
    setAsynchronous(true);
    d->mode = editor.mode();
    d->step = editor.currentStep();
    d->hint = editor.captureHint();
    // The process belongs to the editor's meter; with another meter there is
    // none to measure with.
    if (meter && editor.meter() == meter)
        d->process = editor.process();
    // Connections that cross threads go by name: they share no slot object
    // between the threads that use and release it.
    connect(this, SIGNAL(dataAvailable(Meter::IReadingPtr)), this,
            SLOT(dispatchReading(Meter::IReadingPtr)), Qt::QueuedConnection);
}

CalibrationCaptureActivity::~CalibrationCaptureActivity()
{
    waitForTasks();
}

void CalibrationCaptureActivity::waitForTasks()
{
    d->cycle.wait();
    std::lock_guard<std::mutex> locker(d->cycleLock);
    d->measurement.wait();
}

QString CalibrationCaptureActivity::toString() const
{
    return tr("Capturing...");
}

QSharedPointer<Meter::IMeter> CalibrationCaptureActivity::meter() const
{
    return d->currentMeter();
}

ICalibrationEditor *CalibrationCaptureActivity::editor() const
{
    return d->editor;
}

bool CalibrationCaptureActivity::isBusy() const
{
    return d->busy.load();
}

bool CalibrationCaptureActivity::abortOnCaptureError() const
{
    return d->abortOnCaptureError.load();
}

void CalibrationCaptureActivity::setAbortOnCaptureError(bool abort)
{
    d->abortOnCaptureError.store(abort);
}

void CalibrationCaptureActivity::start()
{
    setStopRequested(false);
    QSharedPointer<Meter::IMeter> const meter = d->currentMeter();
    bool valid = true;
    if (!meter) {
        setStatus(Application::ActivityStatus::Error, 0, QString(),
                  QStringLiteral("Meter is not available"), QDateTime::currentDateTime());
        valid = false;
    } else if (!meter->isOpen()) {
        setStatus(Application::ActivityStatus::Error, 0, QString(),
                  QStringLiteral("Meter is not open"), QDateTime::currentDateTime());
        valid = false;
    }
    setState(Started);
    if (!valid) {
        setState(Stopped);
        finish();
        return;
    }
    setState(StoppableOn);
    d->cycle.start([this] { capture(); });
}

void CalibrationCaptureActivity::capture()
{
    std::lock_guard<std::mutex> locker(d->cycleLock);
    // Before the stop is looked at: a stop that finds the cycle not busy
    // ends the run itself, and the cycle then finds it over.
    d->busy.store(true);
    if (!d->over.load() && !isStopRequested()) {
        QSharedPointer<Meter::IMeter> const meter = d->currentMeter();
        ICalibrationEditor *editor = d->editorAtStart;
        d->measurement.start([this, meter, editor] { capture(meter, editor); });
        d->measurement.wait();
    }
    finish();
    d->busy.store(false);
}

void CalibrationCaptureActivity::capture(QSharedPointer<Meter::IMeter> const &meter,
                                         ICalibrationEditor *)
{
    if (!meter || !meter->isOpen()) {
        setStatus(Application::ActivityStatus::Error, -1, QStringLiteral("Capture"),
                  QStringLiteral("The meter is not available"), QDateTime::currentDateTime());
        return;
    }
    if (meter->isBusy()) {
        setStatus(Application::ActivityStatus::Error, -1, QStringLiteral("Capture"),
                  QStringLiteral("The meter is busy"), QDateTime::currentDateTime());
        return;
    }
    if (!d->process) {
        setStatus(Application::ActivityStatus::Error, -1, QStringLiteral("Capture"),
                  QStringLiteral("The calibration process is not available for this meter"),
                  QDateTime::currentDateTime());
        return;
    }
    // A capture that fails leaves its step invalid, with the reason the
    // driver gave, whatever readings it stored on the way.
    Meter::MeterStatus const before = meter->lastStatus();
    if (d->step)
        d->step->setCaptureFailure(QString());
    bool succeeded = false;
    if (d->mode == Colorimeter::CalibrateMode)
        succeeded = d->process->measure(d->step, d->hint);
    else if (d->mode == Colorimeter::VerifyMode)
        succeeded = d->process->verify(d->step, d->hint);
    if (!succeeded && d->step)
        d->step->setCaptureFailure(Internal::captureFailureText(*meter, before));
    if (succeeded) {
        if (!isStopRequested())
            emit dataAvailable(meter->reading());
    } else if (d->abortOnCaptureError.load() && !isStopRequested()) {
        setStopRequested(true);
    }
}

void CalibrationCaptureActivity::stop()
{
    if (d->over.load())
        return;
    // The meter is taken here, before the run may release it.
    QSharedPointer<Meter::IMeter> const meter = d->currentMeter();
    setState(StoppableOff);
    setState(Stopped);
    setStopRequested(true);
    if (ICalibrationEditor *editor = d->editor) {
        if (editor->process() && editor->canAbort())
            editor->abort();
    }
    if (meter) {
        if (meter->canAbort())
            meter->abort();
        if (Meter::IChannel::ChannelPtr const channel = meter->channel())
            channel->abort();
    }
    // The caller (the window) never waits for the meter, which may be
    // silent: a cycle under way ends the run once the measurement lets go,
    // and hands on no reading (the stop is seen first). Without one the run
    // ends here.
    if (!d->busy.load())
        finish();
}

void CalibrationCaptureActivity::finish()
{
    // The cycle and stop() both end the run; it finishes once.
    if (d->over.exchange(true))
        return;
    setState(StoppableOff);
    setState(Finished);
}

void CalibrationCaptureActivity::onStarted()
{
    Application::relayMeterStatus(d->currentMeter(), this);
}

void CalibrationCaptureActivity::onStopped() { }

void CalibrationCaptureActivity::onFinished()
{
    if (QSharedPointer<Meter::IMeter> const meter = d->currentMeter())
        disconnect(meter.data(), nullptr, this, nullptr);
    d->releaseMeter();
}

void CalibrationCaptureActivity::meterStatus(Meter::MeterStatus const &status)
{
    Application::ActivityStatus const relayed = Application::relayedStatus(status, sender());
    setStatus(relayed.type(), relayed.number(), relayed.title(), relayed.description(),
              relayed.timeStamp());
}

void CalibrationCaptureActivity::dispatchReading(Meter::IReadingPtr) { }

void CalibrationCaptureActivity::futureFinished() { }

} // namespace Calibrator
