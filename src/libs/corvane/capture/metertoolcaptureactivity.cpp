/*
 * Repeats a meter tool's processing until the tool reports completion, its meter is lost or a stop
 * is requested. start() validates, starts a 500 ms timer and puts the first cycle on the pool;
 * later cycles run from the timer's ticks. The cycle lock keeps cycles from overlapping, and the
 * over flag makes the end of the run go out once. A stop request holds back new cycles and
 * readings, while finish() closes a run that got under way.
 */
#include "metertoolcaptureactivity.h"

#include <corvane/activities/meterstatusrelay.h>
#include <corvane/activities/pooltasks.h>
#include <corvane/devices/imetertool.h>
#include <corvane/devices/lostmeters.h>

#include <meter/imeter.h>

#include <QTimer>

#include <atomic>
#include <mutex>

namespace Application {
namespace Internal {

class MeterToolCaptureActivityPrivate
{
public:
    explicit MeterToolCaptureActivityPrivate(IMeterTool &tool)
        : tool(tool)
    { }

    IMeterTool &tool;
    std::atomic<bool> abortOnCaptureError { false };
    // Set from the tool's out parameter during processing and read at the end of the same cycle.
    std::atomic<bool> completed { false };
    // The tool's processing of the current cycle.
    std::unique_ptr<PoolTasks> futures;
    QTimer *timer = nullptr;
    std::atomic<bool> inCycle { false };
    std::atomic<bool> over { false };
    // The StoppableOff and Stopped states went out (a stop or a lost meter).
    std::atomic<bool> stopStatesSent { false };
    // Held for a whole cycle, so taking it means waiting for the cycle to end. It is not
    // recursive: stop() and waitForTasks() must not be called from the thread that is running a
    // cycle.
    std::mutex cycleLock;
    LostMeters lostMeters;
    // The first cycle runs on the pool; its end is awaited before the
    // activity goes.
    PoolTasks firstCycle;
};

} // namespace Internal

MeterToolCaptureActivity::MeterToolCaptureActivity(IMeterTool &tool)
    : d(new Internal::MeterToolCaptureActivityPrivate(tool))
{
    setStopRequested(false);
    setAsynchronous(true);
    create();
}

MeterToolCaptureActivity::~MeterToolCaptureActivity()
{
    waitForTasks();
}

void MeterToolCaptureActivity::waitForTasks()
{
    // Requested first, so that a first cycle still queued returns at its check instead of
    // measuring.
    setStopRequested(true);
    // That cycle takes cycleLock itself, so it is awaited before the lock is taken here; the other
    // way round, neither side could go on.
    d->firstCycle.wait();
    if (d->futures) {
        std::lock_guard<std::mutex> locker(d->cycleLock);
        d->futures->wait();
    }
}

void MeterToolCaptureActivity::create()
{
    d->futures.reset(new PoolTasks);
    // When init() calls this again, the old timer takes its own connections with it. The reading
    // signal's connection belongs to the activity and would stay, so init() breaks it beforehand.
    delete d->timer;
    d->timer = new QTimer(this);
    d->timer->setInterval(500);
    // The connections that cross threads go by name: they then share no
    // slot object between the threads that use and release it.
    connect(this, SIGNAL(dataAvailable(Meter::IReadingPtr)), this,
            SLOT(dispatchReading(Meter::IReadingPtr)), Qt::QueuedConnection);
    connect(d->timer, &QTimer::timeout, this, &MeterToolCaptureActivity::timerExpired);
    connect(this, SIGNAL(stopped()), d->timer, SLOT(stop()));
    connect(this, SIGNAL(finished()), d->timer, SLOT(stop()));
}

void MeterToolCaptureActivity::init()
{
    d->abortOnCaptureError.store(false);
    d->completed.store(false);
    d->inCycle.store(false);
    d->over.store(false);
    d->stopStatesSent.store(false);
    setStopRequested(false);
    // create() connects the signal again; without this, a reading would reach the slot twice after
    // one init() and three times after two.
    disconnect(this, SIGNAL(dataAvailable(Meter::IReadingPtr)), this,
               SLOT(dispatchReading(Meter::IReadingPtr)));
    create();
}

QString MeterToolCaptureActivity::toString() const
{
    return tr("Capturing...");
}

IMeterTool &MeterToolCaptureActivity::tool() const
{
    return d->tool;
}

bool MeterToolCaptureActivity::isBusy()
{
    return d->inCycle.load();
}

bool MeterToolCaptureActivity::abortOnCaptureError() const
{
    return d->abortOnCaptureError.load();
}

void MeterToolCaptureActivity::setAbortOnCaptureError(bool abort)
{
    d->abortOnCaptureError.store(abort);
}

bool MeterToolCaptureActivity::validate()
{
    Meter::MeterPtr const meter = d->tool.meter();
    if (!meter) {
        setStatus(ActivityStatus::Error, 0, QString(), tr("Meter is not available"),
                  QDateTime::currentDateTime());
        return false;
    }
    if (!meter->isOpen()) {
        setStatus(ActivityStatus::Error, 0, QString(), tr("Meter is not open"),
                  QDateTime::currentDateTime());
        return false;
    }
    return true;
}

void MeterToolCaptureActivity::start()
{
    setStopRequested(false);
    // Checked before Started goes out, yet a run that fails the check still passes through
    // Started, Stopped and Finished, so whoever follows the states sees it end.
    bool const valid = validate();
    setState(Started);
    if (!valid) {
        setState(Stopped);
        d->over.store(true);
        setState(Finished);
        return;
    }
    // Comes before the first cycle is queued, since capture() asks this record whether a closed
    // meter counts as lost.
    d->lostMeters.remember({ d->tool.meter() });
    setState(StoppableOn);
    d->timer->start();
    // The first cycle does not wait 500 ms for a tick, and start() returns while the tool is still
    // working.
    d->firstCycle.start([this] { capture(); });
}

void MeterToolCaptureActivity::capture()
{
    std::lock_guard<std::mutex> locker(d->cycleLock);
    // Checked under the lock, because the run may have ended or been stopped while this thread
    // waited for it.
    if (d->over.load() || isStopRequested() || !canStop())
        return;
    d->inCycle.store(true);
    if (isAsynchronous()) {
        d->futures->start([this] { capture(&d->tool); });
        // Holds the calling thread until the tool is done: a pool thread for the first cycle, the
        // activity's thread for a cycle started by a tick.
        d->futures->wait();
    } else {
        capture(&d->tool);
    }
    // A lost meter ends the run as a stop does.
    if (d->lostMeters.isAnyLost())
        enterStopped();
    // Read after the processing has ended, so completion ends the run in this very cycle. finish()
    // takes no lock and can be called with cycleLock held.
    if (d->completed.load() || !canStop())
        finish();
    d->inCycle.store(false);
}

void MeterToolCaptureActivity::capture(IMeterTool *tool)
{
    Meter::MeterPtr const meter = tool->meter();
    if (!meter || !meter->isOpen()) {
        // A loss requests a stop in place of the error below. A meter that is unavailable but not
        // taken as lost is only reported, and a later tick tries again.
        if (d->lostMeters.take(meter.data(), *this)) {
            setStopRequested(true);
            return;
        }
        setStatus(ActivityStatus::Error, -1, QStringLiteral("Capture"),
                  QStringLiteral("The meter is not available"), QDateTime::currentDateTime());
        return;
    }
    if (meter->isBusy()) {
        setStatus(ActivityStatus::Error, -1, QStringLiteral("Capture"),
                  QStringLiteral("The meter is busy"), QDateTime::currentDateTime());
        return;
    }
    bool completed = false;
    bool const processed = tool->process(completed);
    // Recorded whatever the return value, so a tool that fails its last step still ends the run.
    if (completed)
        d->completed.store(true);
    // Without a loss or abort on capture error, a failure leaves the run going and a later tick
    // tries again.
    if (!processed) {
        // The link went while the tool worked: named now.
        if (!meter->isOpen() && d->lostMeters.take(meter.data(), *this))
            setStopRequested(true);
        else if (d->abortOnCaptureError.load() && !isStopRequested())
            setStopRequested(true);
    } else if (!isStopRequested()) {
        emit dataAvailable(meter->reading());
    }
}

void MeterToolCaptureActivity::timerExpired()
{
    if (d->over.load())
        return;
    // With abort on capture error, a failed cycle only sets the request; a tick turns it into a
    // full stop() here, outside the cycle and its lock.
    if (isStopRequested()) {
        if (d->abortOnCaptureError.load())
            stop();
        return;
    }
    // Ticks during a cycle are dropped, not saved up: if the first cycle takes 1200 ms, those at
    // about 500 and 1000 ms do nothing and the one at 1500 ms starts the next.
    if (!d->inCycle.load())
        capture();
}

void MeterToolCaptureActivity::stop()
{
    if (d->over.load())
        return;
    enterStopped();
    // Set before the aborts, so a tool that returns because of them sends no reading and is not
    // treated as a capture error.
    setStopRequested(true);
    if (d->tool.canAbort())
        d->tool.abort();
    if (Meter::MeterPtr const meter = d->tool.meter()) {
        if (meter->canAbort())
            meter->abort();
        if (Meter::IChannel::ChannelPtr const channel = meter->channel())
            channel->abort();
    }
    {
        // Waits for a cycle under way, so Finished does not overtake its work. The aborts come
        // first, since otherwise the wait could last as long as the measurement.
        std::lock_guard<std::mutex> locker(d->cycleLock);
        d->futures->wait();
    }
    finish();
}

void MeterToolCaptureActivity::enterStopped()
{
    // The user's stop and a lost meter may meet: the states go out once.
    if (d->stopStatesSent.exchange(true))
        return;
    setState(StoppableOff);
    setState(Stopped);
}

void MeterToolCaptureActivity::finish()
{
    // The first caller sends the states. If a cycle completes while stop() waits for the lock, the
    // call from stop() finds the flag set and does nothing.
    if (d->over.exchange(true))
        return;
    setState(StoppableOff);
    setState(Finished);
}

void MeterToolCaptureActivity::onStarted()
{
    relayMeterStatus(d->tool.meter(), this);
}

void MeterToolCaptureActivity::onStopped() { }

void MeterToolCaptureActivity::onFinished()
{
    if (Meter::MeterPtr const meter = d->tool.meter())
        disconnect(meter.data(), nullptr, this, nullptr);
}

void MeterToolCaptureActivity::meterStatus(Meter::MeterStatus const &status)
{
    ActivityStatus const relayed = relayedStatus(status, sender(), isStopRequested());
    setStatus(relayed.type(), relayed.number(), relayed.title(), relayed.description(),
              relayed.timeStamp());
}

void MeterToolCaptureActivity::dispatchReading(Meter::IReadingPtr) { }

void MeterToolCaptureActivity::futureFinished() { }

} // namespace Application
