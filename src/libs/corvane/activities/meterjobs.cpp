#include "meterjobs.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace Application {
namespace Internal {

// Where a job's end goes: the jobs object while it lives. Its lock is held
// while an end is handed over and while the object goes, so that nothing
// is handed to an object on its way out; the hand-over through it also
// lets a thread checker see the job's work before its end is used.
struct MeterJobsReceiver
{
    std::mutex lock;
    MeterJobs *jobs = nullptr;
};

} // namespace Internal

namespace {

// The jobs waiting for each meter; the first of a meter's list is the one
// running. The lock also hands each job to the pool thread that runs it.
struct MeterQueues
{
    std::mutex lock;
    std::unordered_map<Meter::IMeter const *, std::deque<std::function<void()>>> waiting;
};

MeterQueues &queues()
{
    static MeterQueues all;
    return all;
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

// Runs the jobs of one meter, one after the other, until none is left.
void drain(Meter::IMeter const *meter)
{
    MeterQueues &all = queues();
    std::unique_lock<std::mutex> lock(all.lock);
    for (;;) {
        std::deque<std::function<void()>> &list = all.waiting[meter];
        std::function<void()> job = std::move(list.front());
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        std::deque<std::function<void()>> &left = all.waiting[meter];
        left.pop_front();
        if (left.empty()) {
            all.waiting.erase(meter);
            return;
        }
    }
}

// How long a job waits for a short exchange of someone else (a link check,
// the end of an opening whose news came first) to let go of the meter.
constexpr int MeterFreeWait = 10000;

void enqueue(Meter::MeterPtr const &meter, std::function<void()> job)
{
    // The job holds the meter: it goes after the job at the earliest.
    auto held = [meter, job = std::move(job)] {
        QDeadlineTimer const free(MeterFreeWait);
        while (meter && meter->isBusy() && !free.hasExpired())
            QThread::msleep(5);
        job();
    };
    // Jobs without a meter wait for each other as the jobs of one meter do.
    Meter::IMeter const *key = meter.data();
    MeterQueues &all = queues();
    {
        std::lock_guard<std::mutex> guard(all.lock);
        std::deque<std::function<void()>> &list = all.waiting[key];
        list.push_back(std::move(held));
        if (list.size() > 1)
            return;
    }
    QThreadPool::globalInstance()->start([key] { drain(key); });
}

} // namespace

MeterJobs::MeterJobs(QObject *parent)
    : QObject(parent)
    , m_receiver(std::make_shared<Internal::MeterJobsReceiver>())
{
    m_receiver->jobs = this;
}

MeterJobs::~MeterJobs()
{
    std::lock_guard<std::mutex> guard(m_receiver->lock);
    m_receiver->jobs = nullptr;
}

void MeterJobs::post(Meter::MeterPtr const &meter, std::function<void()> work,
                     std::function<void()> done)
{
    if (m_running++ == 0)
        emit runningChanged(true);
    std::shared_ptr<Internal::MeterJobsReceiver> const receiver = m_receiver;
    auto const counted = std::make_shared<PendingJob>();
    enqueue(meter, [receiver, counted, work = std::move(work), done = std::move(done)]() mutable {
        work();
        work = nullptr;
        std::lock_guard<std::mutex> guard(receiver->lock);
        if (!receiver->jobs)
            return;
        // Posted while the receiver cannot go; should it go before the call
        // is delivered, the call goes with it, undelivered.
        QMetaObject::invokeMethod(
            receiver->jobs,
            [receiver, counted = std::shared_ptr<PendingJob>(counted),
             done = std::move(done)]() mutable {
                MeterJobs *jobs;
                {
                    std::lock_guard<std::mutex> guard(receiver->lock);
                    jobs = receiver->jobs;
                }
                // The job has come back: what its end does from here (a
                // dialog it opens and the jobs started there among it) is
                // not this job's any more.
                counted.reset();
                if (jobs)
                    jobs->ended(done);
            },
            Qt::QueuedConnection);
    });
}

int MeterJobs::pending()
{
    return pendingJobs.load();
}

void MeterJobs::ended(std::function<void()> &done)
{
    if (--m_running == 0)
        emit runningChanged(false);
    done();
}

} // namespace Application
