#include "capturerun.h"

#include <corvane/activities/activity.h>

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <limits>

namespace Application {
namespace Internal {

CaptureRun::CaptureRun(Activity &activity, Meter::MeterList const &meters, double delay, int repeat)
    : m_activity(activity)
    , m_meters(meters)
    , m_delay(delay < 0.0 ? 0.0 : delay)
    , m_repeat(repeat)
{ }

CaptureRun::~CaptureRun()
{
    shutdown();
}

QTimer *CaptureRun::createTimer()
{
    m_timer = new QTimer(&m_activity);
    int interval = int(qMin(m_delay * 1000.0, double(std::numeric_limits<int>::max())));
    if (m_delay == 0.0)
        interval = m_activity.isAsynchronous() ? 50 : 200;
    m_timer->setInterval(interval);
    return m_timer;
}

QTimer *CaptureRun::timer() const
{
    return m_timer;
}

Meter::MeterList CaptureRun::meters() const
{
    std::lock_guard<std::mutex> locker(m_listLock);
    return m_meters;
}

void CaptureRun::clearMeters()
{
    Meter::MeterList released;
    std::lock_guard<std::mutex> locker(m_listLock);
    m_meters.swap(released);
}

double CaptureRun::delay() const
{
    return m_delay;
}

qint64 CaptureRun::repeat() const
{
    return m_repeat;
}

bool CaptureRun::abortOnCaptureError() const
{
    return m_abortOnCaptureError.load();
}

void CaptureRun::setAbortOnCaptureError(bool abort)
{
    m_abortOnCaptureError.store(abort);
}

bool CaptureRun::isBusy() const
{
    return m_inCycle.load();
}

bool CaptureRun::isOver() const
{
    return m_over.load();
}

QString CaptureRun::description() const
{
    QString text = QCoreApplication::translate("Application::CaptureActivity", "Capturing...");
    if (m_repeat >= 2)
        text += QCoreApplication::translate("Application::CaptureActivity", "%n reading(s)",
                                            nullptr, int(m_repeat));
    else if (m_repeat <= 0)
        text += QCoreApplication::translate("Application::CaptureActivity", "continuously");
    if (m_delay > 0.0)
        text += QStringLiteral(" with %1 second(s) pause").arg(m_delay, 0, 'f', 1);
    return text;
}

bool CaptureRun::validate()
{
    Meter::MeterList const list = meters();
    if (list.isEmpty()) {
        m_activity.setStatus(
            ActivityStatus::Error, 0, QString(),
            QCoreApplication::translate("Application::CaptureActivity", "No meters available"),
            QDateTime::currentDateTime());
        return false;
    }
    bool const anyOpen = std::any_of(list.cbegin(), list.cend(),
                                     [](Meter::MeterPtr const &m) { return m && m->isOpen(); });
    if (!anyOpen) {
        m_activity.setStatus(ActivityStatus::Error, 0, QString(),
                             QCoreApplication::translate("Application::CaptureActivity",
                                                         "None of the meters are open"),
                             QDateTime::currentDateTime());
        return false;
    }
    return true;
}

void CaptureRun::start()
{
    m_activity.setStopRequested(false);
    if (!validate()) {
        m_activity.setState(Activity::Started);
        m_activity.setState(Activity::Stopped);
        m_over.store(true);
        m_activity.setState(Activity::Finished);
        return;
    }
    m_cycleCount = 0;
    m_lostMeters.remember(meters());
    m_activity.setState(Activity::Started);
    m_activity.setState(Activity::StoppableOn);
    if (m_timer)
        m_timer->start();
    scheduleCycle();
}

void CaptureRun::scheduleCycle()
{
    m_cyclePending.store(true);
    m_cycleTasks.start([this] { cycle(); });
}

void CaptureRun::cycle()
{
    for (;;) {
        std::lock_guard<std::mutex> locker(m_cycleLock);
        m_cyclePending.store(false);
        // A cycle that comes after the end of the run, or once a stop is
        // under way, takes nothing; after the user's stop it ends the run.
        if (m_over.load())
            return;
        if (m_stopped.load()) {
            finish();
            return;
        }
        if (m_activity.isStopRequested() || !m_activity.canStop())
            return;
        m_inCycle.store(true);
        Meter::MeterList const list = meters();
        if (m_activity.isAsynchronous()) {
            captureAll(list);
        } else {
            for (Meter::MeterPtr const &meter : list)
                captureMeter(meter);
        }
        ++m_cycleCount;
        bool const lost = m_lostMeters.isAnyLost() && !m_over.load();
        bool const last = lost || (m_repeat >= 0 && m_cycleCount >= m_repeat)
            || !m_activity.canStop() || m_stopped.load();
        if (last)
            waitForAllMeters();
        // A lost meter ends the run as a stop does, whatever the count.
        if (lost) {
            enterStopped();
            finish();
        }
        if (last)
            finish();
        bool const again = m_tickMissed.exchange(false) && !m_over.load();
        if (again)
            m_cyclePending.store(true);
        m_inCycle.store(false);
        // A stop that came while the cycle ran, and saw it running, left
        // the end of the run to the cycle.
        if (m_stopped.load()) {
            finish();
            return;
        }
        if (!again)
            return;
    }
}

void CaptureRun::captureAll(Meter::MeterList const &list)
{
    auto const captures = std::make_shared<CycleCaptures>();
    {
        std::lock_guard<std::mutex> locker(m_captureLock);
        captures->started = list.size();
        m_captures = captures;
    }
    for (Meter::MeterPtr const &meter : list)
        m_meterTasks.start([this, meter, captures] {
            captureMeter(meter);
            captureEnded(*captures);
        });
    // While this pool thread waits, the pool may start another, so that
    // the captures run even on a pool as small as the machine's processors
    // with a late meter's capture holding one of them.
    QThreadPool::globalInstance()->releaseThread();
    {
        std::unique_lock<std::mutex> locker(m_captureLock);
        m_captureEnded.wait(locker, [&captures] {
            return captures->ended == captures->started
                || (captures->tickCame && captures->ended > 0);
        });
        m_captures.reset();
    }
    QThreadPool::globalInstance()->reserveThread();
}

void CaptureRun::captureEnded(CycleCaptures &captures)
{
    std::lock_guard<std::mutex> locker(m_captureLock);
    ++captures.ended;
    m_captureEnded.notify_all();
}

bool CaptureRun::leaveLateMeters()
{
    std::lock_guard<std::mutex> locker(m_captureLock);
    if (!m_captures || m_captures->ended == 0 || m_captures->ended == m_captures->started)
        return false;
    m_captures->tickCame = true;
    // Seen by the cycle as it ends: the next one starts at once.
    m_tickMissed.store(true);
    m_captureEnded.notify_all();
    return true;
}

void CaptureRun::waitForAllMeters()
{
    QThreadPool::globalInstance()->releaseThread();
    m_meterTasks.wait();
    QThreadPool::globalInstance()->reserveThread();
}

void CaptureRun::captureMeter(Meter::MeterPtr const &meter)
{
    QString const title = QStringLiteral("Capture");
    if (!meter || !meter->isOpen()) {
        if (takeLostMeter(meter))
            return;
        m_activity.setStatus(ActivityStatus::Error, -1, title,
                             QCoreApplication::translate("Application::CaptureActivity",
                                                         "The meter is not available"),
                             QDateTime::currentDateTime());
        return;
    }
    if (meter->isBusy()) {
        m_activity.setStatus(
            ActivityStatus::Error, -1, title,
            QCoreApplication::translate("Application::CaptureActivity", "The meter is busy"),
            QDateTime::currentDateTime());
        return;
    }
    if (meter->measure()) {
        Meter::IReadingPtr const reading = meter->reading();
        // Everything written for this reading is handed over with it. The
        // stop is looked at under the same lock that stop() passes, so no
        // reading goes out once stop() has returned.
        std::lock_guard<std::mutex> handOver(m_readingLock);
        if (m_activity.isStopRequested())
            return;
        if (deliver)
            deliver(reading);
    } else if (!meter->isOpen() && takeLostMeter(meter)) {
        // The link went during the measurement: named now, not only at the
        // next cycle, which a stop on error would never reach.
        return;
    } else if (m_abortOnCaptureError.load() && !m_activity.isStopRequested()) {
        m_activity.setStopRequested(true);
    }
}

bool CaptureRun::takeLostMeter(Meter::MeterPtr const &meter)
{
    if (!m_lostMeters.take(meter.data(), m_activity))
        return false;
    // No reading of any meter is handed over after the loss.
    std::lock_guard<std::mutex> handOver(m_readingLock);
    m_activity.setStopRequested(true);
    return true;
}

void CaptureRun::takeOverReading()
{
    std::lock_guard<std::mutex> takeOver(m_readingLock);
}

void CaptureRun::timerExpired()
{
    if (m_over.load())
        return;
    if (m_activity.isStopRequested()) {
        if (m_abortOnCaptureError.load())
            m_activity.stop();
        return;
    }
    if (m_inCycle.load() || m_cyclePending.load()) {
        if (m_delay == 0.0)
            m_tickMissed.store(true);
        else if (!leaveLateMeters())
            m_activity.setStatus(ActivityStatus::Information, -1, QStringLiteral("Capture"),
                                 QCoreApplication::translate("Application::CaptureActivity",
                                                             "Busy... Skipping time cycle"),
                                 QDateTime::currentDateTime());
        return;
    }
    scheduleCycle();
}

void CaptureRun::stop()
{
    if (m_over.load())
        return;
    enterStopped();
    m_activity.setStopRequested(true);
    m_stopped.store(true);
    // The exchanges under way are cut short, and the caller (the window)
    // never waits for a meter, which may be silent. A cycle under way ends
    // the run when its meters let go, so that their reports of the stop
    // still reach the log; it delivers no reading (the stop is seen first).
    // The activity waits for its tasks on its own thread before it goes.
    for (Meter::MeterPtr const &meter : meters()) {
        if (!meter)
            continue;
        if (meter->canAbort())
            meter->abort();
        if (Meter::IChannel::ChannelPtr const channel = meter->channel())
            channel->abort();
    }
    {
        // A reading being handed over now is the last one.
        std::lock_guard<std::mutex> handOver(m_readingLock);
    }
    if (!m_inCycle.load())
        finish();
}

void CaptureRun::enterStopped()
{
    // The user's stop and a lost meter may meet: the states go out once.
    if (m_stopStatesSent.exchange(true))
        return;
    m_activity.setState(Activity::StoppableOff);
    m_activity.setState(Activity::Stopped);
}

void CaptureRun::finish()
{
    if (m_over.exchange(true))
        return;
    m_activity.setState(Activity::StoppableOff);
    m_activity.setState(Activity::Finished);
}

void CaptureRun::shutdown()
{
    // Cycles still queued find the run over and return at once.
    m_activity.setStopRequested(true);
    m_cycleTasks.wait();
    std::lock_guard<std::mutex> locker(m_cycleLock);
    m_meterTasks.wait();
}

} // namespace Internal
} // namespace Application
