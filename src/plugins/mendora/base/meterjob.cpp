#include "meterjob.h"

#include <corvane/activities/pooltasks.h>
#include <meter/busyhelper.h>
#include <meter/ichannel.h>
#include <meter/imeter.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace Calibrator {

namespace {

// What the jobs share, never freed: a job may still be asked for while the
// program ends. The pool tasks are waited for as a group; the meters of the
// jobs that run now are listed, each once per job (a job holds its meter
// until it has left the list); the meters of the jobs that have ended
// travel back to `returns`, an object of the window's thread.
struct MeterJobs
{
    Application::PoolTasks tasks;
    std::mutex lock;
    std::list<Meter::IMeter *> running;
    QObject *returns = nullptr;
};

MeterJobs &meterJobs()
{
    static auto *const jobs = new MeterJobs;
    return *jobs;
}

// Until no job's work runs or waits for the pool, cutting their exchanges
// short when asked, or until the deadline (false then). Looked at from
// here, not through the pool's own wait, which would run a job still
// queued on this thread, the window's.
bool awaitJobs(bool cutShort,
               QDeadlineTimer const &deadline = QDeadlineTimer(QDeadlineTimer::Forever))
{
    MeterJobs &jobs = meterJobs();
    for (;;) {
        {
            std::lock_guard<std::mutex> const guard(jobs.lock);
            if (jobs.running.empty())
                break;
            if (deadline.hasExpired())
                return false;
            // An exchange cut short lets the job go on to its next one,
            // which is cut short in turn.
            if (cutShort) {
                for (Meter::IMeter *meter : jobs.running)
                    if (Meter::IChannel::ChannelPtr const channel = meter->channel())
                        channel->abort();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Every task has done its work: what is left of them ends at once.
    jobs.tasks.wait();
    return true;
}

} // namespace

bool MeterJob::start(QSharedPointer<Meter::IMeter> const &meter, Work work)
{
    if (!meter || !work)
        return false;
    // Marked busy here, on the caller's thread: whatever the caller does
    // next finds the meter taken, before the pool has run anything.
    auto busy = std::make_shared<Meter::BusyHelper>(meter.data());
    if (busy->isPreviouslyBusy())
        return false;
    MeterJobs &jobs = meterJobs();
    if (!jobs.returns)
        jobs.returns = new QObject;
    {
        std::lock_guard<std::mutex> const guard(jobs.lock);
        jobs.running.push_back(meter.data());
    }
    // The meter is held by a copy of its own, which the job gives away.
    jobs.tasks.start([meter = QSharedPointer<Meter::IMeter>(meter), work = std::move(work), busy,
                      &jobs]() mutable {
        work(*meter);
        busy.reset();
        work = Work();
        std::lock_guard<std::mutex> const guard(jobs.lock);
        jobs.running.erase(std::find(jobs.running.begin(), jobs.running.end(), meter.data()));
        // Nothing of the meter stays on this thread.
        QMetaObject::invokeMethod(
            jobs.returns, [held = std::move(meter)] {}, Qt::QueuedConnection);
    });
    return true;
}

bool MeterJob::waitForAll(int msecs)
{
    return awaitJobs(false, QDeadlineTimer(msecs));
}

void MeterJob::endAll()
{
    awaitJobs(true);
    MeterJobs &jobs = meterJobs();
    if (jobs.returns)
        QCoreApplication::sendPostedEvents(jobs.returns, QEvent::MetaCall);
}

} // namespace Calibrator
