#include "devicejobs.h"

#include "ownergate.h"

#include <meter/busyhelper.h>
#include <meter/ichannel.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <unordered_map>

namespace Application {
namespace Internal {

// The jobs of one jobs object whose work has not ended, and how to cut short
// the exchanges of those that run; shared with their pool tasks.
struct DeviceJobsState
{
    std::mutex lock;
    std::condition_variable ended;
    int working = 0;
    std::list<std::function<void()>> running;
};

} // namespace Internal

namespace {

// The jobs waiting for each device; the first of a device's list is the one
// running. The lock also hands each job to the pool thread that runs it.
struct DeviceQueues
{
    std::mutex lock;
    std::unordered_map<QObject const *, std::deque<std::function<void()>>> waiting;
};

DeviceQueues &queues()
{
    static DeviceQueues all;
    return all;
}

// Hands a job that waits in no queue to the pool thread that runs it, so
// that a thread checker sees the hand-over (the pool's own lock is not seen
// by it).
std::mutex &jobHandOverLock()
{
    static std::mutex lock;
    return lock;
}

std::atomic<int> pendingJobs { 0 };

// Counts a job from its start until the last of its parts (the work on the
// pool, the end on its way back) has gone.
struct PendingJob
{
    PendingJob() { ++pendingJobs; }
    ~PendingJob() { --pendingJobs; }
    PendingJob(PendingJob const &) = delete;
    PendingJob &operator=(PendingJob const &) = delete;
};

// Runs the jobs of one device, one after the other, until none is left.
void drain(QObject const *device)
{
    DeviceQueues &all = queues();
    std::unique_lock<std::mutex> lock(all.lock);
    for (;;) {
        std::deque<std::function<void()>> &list = all.waiting[device];
        std::function<void()> job = std::move(list.front());
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        std::deque<std::function<void()>> &left = all.waiting[device];
        left.pop_front();
        if (left.empty()) {
            all.waiting.erase(device);
            return;
        }
    }
}

// Jobs without a device wait for each other as the jobs of one device do.
void enqueue(QObject const *device, std::function<void()> job)
{
    DeviceQueues &all = queues();
    {
        std::lock_guard<std::mutex> guard(all.lock);
        std::deque<std::function<void()>> &list = all.waiting[device];
        list.push_back(std::move(job));
        if (list.size() > 1)
            return;
    }
    QThreadPool::globalInstance()->start([device] { drain(device); });
}

void startAlone(std::function<void()> job)
{
    std::lock_guard<std::mutex> handOver(jobHandOverLock());
    QThreadPool::globalInstance()->start([job = std::move(job)]() mutable {
        {
            std::lock_guard<std::mutex> takeOver(jobHandOverLock());
        }
        job();
    });
}

// How long a job waits for a short exchange of someone else (a link check,
// the end of an opening whose news came first) to let go of the device.
constexpr int DeviceFreeWait = 10000;

// Holds a device until the window's thread lets go of it: the last hold of a
// device closes it, an exchange of its own. Let go elsewhere (its jobs object
// has gone, so no end comes back), it is handed to the window's thread.
struct WindowThreadHold
{
    explicit WindowThreadHold(std::shared_ptr<void> held)
        : hold(std::move(held))
    { }
    ~WindowThreadHold()
    {
        QCoreApplication *const application = QCoreApplication::instance();
        if (!hold || !application || QThread::currentThread() == application->thread())
            return;
        QMetaObject::invokeMethod(
            application, [held = std::move(hold)] {}, Qt::QueuedConnection);
    }
    WindowThreadHold(WindowThreadHold const &) = delete;
    WindowThreadHold &operator=(WindowThreadHold const &) = delete;

    std::shared_ptr<void> hold;
};

} // namespace

DeviceJobs::DeviceJobs(QObject *parent)
    : QObject(parent)
    , m_gate(OwnerGate::create())
    , m_state(std::make_shared<Internal::DeviceJobsState>())
{ }

DeviceJobs::~DeviceJobs()
{
    m_gate->close();
}

std::function<void()> DeviceJobs::cutShortOf(Meter::IMeter *meter)
{
    return [meter] {
        if (Meter::IChannel::ChannelPtr const channel = meter->channel())
            channel->abort();
    };
}

bool DeviceJobs::markBusy(Job &job, Meter::IMeter *meter)
{
    auto busy = std::make_shared<Meter::BusyHelper>(meter);
    if (busy->isPreviouslyBusy())
        return false;
    job.busyMark = std::move(busy);
    job.isBusy = nullptr;
    return true;
}

void DeviceJobs::post(Job job, bool queued)
{
    if (m_running++ == 0)
        emit runningChanged(true);
    std::shared_ptr<Internal::DeviceJobsState> const state = m_state;
    {
        std::lock_guard<std::mutex> guard(state->lock);
        ++state->working;
    }
    QObject const *const device = job.device;
    auto body = [this, gate = m_gate, state, counted = std::make_shared<PendingJob>(),
                 job = std::move(job)]() mutable {
        if (job.isBusy) {
            QDeadlineTimer const free(DeviceFreeWait);
            while (job.isBusy() && !free.hasExpired())
                QThread::msleep(5);
        }
        std::list<std::function<void()>>::iterator running;
        {
            std::lock_guard<std::mutex> guard(state->lock);
            running = state->running.insert(state->running.end(), job.cutShort);
        }
        job.work();
        job.work = nullptr;
        job.busyMark.reset();
        // Passed before the work counts as ended, so that a program that
        // waits for its jobs finds their ends on its thread.
        gate->pass([owner = this, counted = std::shared_ptr<PendingJob>(counted),
                    hold = std::make_shared<WindowThreadHold>(std::move(job.hold)),
                    done = std::move(job.done)]() mutable {
            // The job has come back: what its end does from here (a dialog
            // it opens and the jobs started there among it) is not this
            // job's any more.
            counted.reset();
            owner->ended(done);
            done = nullptr;
            hold.reset();
        });
        {
            std::lock_guard<std::mutex> guard(state->lock);
            state->running.erase(running);
            --state->working;
        }
        state->ended.notify_all();
    };
    if (queued)
        enqueue(device, std::move(body));
    else
        startAlone(std::move(body));
}

int DeviceJobs::pending()
{
    return pendingJobs.load();
}

void DeviceJobs::ended(std::function<void()> &done)
{
    if (--m_running == 0)
        emit runningChanged(false);
    if (done)
        done();
}

bool DeviceJobs::waitForAll(int msecs)
{
    std::unique_lock<std::mutex> lock(m_state->lock);
    return m_state->ended.wait_for(lock, std::chrono::milliseconds(qMax(0, msecs)),
                                   [this] { return m_state->working == 0; });
}

void DeviceJobs::endAll()
{
    {
        std::unique_lock<std::mutex> lock(m_state->lock);
        while (m_state->working > 0) {
            // An exchange cut short lets the job go on to its next one,
            // which is cut short in turn.
            for (std::function<void()> const &cutShort : m_state->running)
                if (cutShort)
                    cutShort();
            m_state->ended.wait_for(lock, std::chrono::milliseconds(5));
        }
    }
    m_gate->deliverWaiting();
}

} // namespace Application
