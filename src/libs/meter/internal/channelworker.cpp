#include "channelworker.h"

#include "../imessage.h"
#include "timing.h"

#include <chrono>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Meter {
namespace Internal {

namespace {
using Clock = std::chrono::steady_clock;

// Each side watches for the other a moment before it sleeps: a caller for
// the answer to its request, the worker for the next request of a series.
// Waking a sleeping thread takes about as long as a short exchange on a
// network or a port itself. A side watches only when the same wait was
// short the last time (at most LongestWatch), and then for twice as long
// (ShortestWatch at least, LongestWatch at most); a long one, such as a
// meter's measurement, is slept through at once and costs no processor
// time. Before the first exchange nothing is watched.
constexpr Clock::duration LongestWatch = std::chrono::microseconds(200);
constexpr Clock::duration ShortestWatch = std::chrono::microseconds(50);

Clock::duration watchTime(Clock::duration last)
{
    if (last > LongestWatch)
        return Clock::duration::zero();
    return std::min(std::max(2 * last, ShortestWatch), LongestWatch);
}

// Watches for `done` for at most `time`, letting other threads run while it
// does; true once it was seen.
template<typename Done> bool watchFor(Clock::duration time, Done &&done)
{
    if (time <= Clock::duration::zero())
        return done();
    auto const until = Clock::now() + time;
    for (int round = 0;; ++round) {
        if (done())
            return true;
        if (round % 64 == 63 && Clock::now() >= until)
            return false;
#if defined(__SSE2__)
        _mm_pause();
#endif
        if (round % 16 == 15)
            std::this_thread::yield();
    }
}
} // namespace

ChannelWorker::ChannelWorker(QObject *parent)
    : QThread(parent)
{ }

ChannelWorker::~ChannelWorker()
{
    stopThread();
}

bool ChannelWorker::open()
{
    return post(Open);
}

bool ChannelWorker::close()
{
    return post(Close);
}

bool ChannelWorker::command(IMessage *message, short attempts)
{
    return post(Command, message, attempts);
}

bool ChannelWorker::post(int request, IMessage *message, short attempts)
{
    // One step, so that two callers can never both pass.
    bool idle = false;
    if (!m_busy.compare_exchange_strong(idle, true)) {
        // Another operation holds the channel (it may be shared by two
        // meters); the refusal must say so.
        const QString text = tr("Communication channel is in use");
        if (message)
            message->setStatus(-5, text);
        else
            setLastError(text);
        return false;
    }

    quint64 ticket;
    Clock::duration watch;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ticket = ++m_requests;
        // An abort meant for an earlier exchange does not reach this one.
        m_abort.store(false);
        m_request = request;
        m_message = message;
        m_attempts = attempts;
        m_posted = true;
        m_postedSeen.store(true, std::memory_order_release);
        m_postedAt = Clock::now();
        if (m_finishedAt != Clock::time_point())
            m_lastPause = m_postedAt - m_finishedAt;
        watch = watchTime(m_lastExchange);
        if (isRunning())
            m_wakeUp.notify_one();
        else
            start();
    }
    // Most exchanges are over within a moment: the caller watches for the
    // worker that long before it sleeps. It never runs an event loop here:
    // one would deliver whatever is pending for its thread (a window's
    // clicks, a queued call to an object being destroyed) in the middle of
    // the caller's work. Exchanges are made off the window's thread; one
    // made there all the same (a meter closed as its window goes) keeps the
    // thread until it ends.
    watchFor(watch,
             [this, ticket] { return m_completedSeen.load(std::memory_order_acquire) >= ticket; });
    bool result;
    {
        // The message and the caller's buffers are the worker's until it has
        // served the request (or been stopped).
        std::unique_lock<std::mutex> lock(m_lock);
        m_served.wait(lock, [this, ticket] { return m_completed >= ticket; });
        result = m_result;
        m_message = nullptr;
        m_attempts = 1;
    }
    m_busy.store(false);
    return request == Command ? result : true;
}

QString ChannelWorker::lastError() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastError;
}

void ChannelWorker::setLastError(const QString &text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lastError = text;
}

LinkLoss ChannelWorker::linkLoss() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_linkLoss;
}

void ChannelWorker::setLinkLoss(const LinkLoss &loss)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_linkLoss = loss;
}

bool ChannelWorker::takeJob(std::unique_lock<std::mutex> &lock, Job *job)
{
    if (!m_posted && !m_quit) {
        // The next request of a series comes at once: watched for a moment
        // before sleeping. Only a hint; the state under the lock decides.
        Clock::duration const watch = watchTime(m_lastPause);
        lock.unlock();
        watchFor(watch, [this] { return m_postedSeen.load(std::memory_order_acquire); });
        lock.lock();
    }
    m_wakeUp.wait(lock, [this] { return m_posted || m_quit; });
    if (m_quit)
        return false;
    m_posted = false;
    m_postedSeen.store(false, std::memory_order_relaxed);
    job->request = m_request;
    job->message = m_message;
    job->attempts = m_attempts;
    return true;
}

void ChannelWorker::abortExchange()
{
    if (m_busy.load())
        m_abort.store(true);
}

bool ChannelWorker::takeFirstJob(Job *job)
{
    // The exchanges on this thread end when the channel is aborted.
    setAbortFlag(&m_abort);
    std::unique_lock<std::mutex> lock(m_lock);
    return takeJob(lock, job);
}

bool ChannelWorker::finishAndTakeNext(bool result, Job *job)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_result = result;
    ++m_completed;
    m_finishedAt = Clock::now();
    m_lastExchange = m_finishedAt - m_postedAt;
    m_completedSeen.store(m_completed, std::memory_order_release);
    m_served.notify_all();
    emit completed();
    return takeJob(lock, job);
}

void ChannelWorker::stopThread()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_quit = true;
        m_wakeUp.notify_one();
    }
    wait();
    // Nothing is served any more: nobody may wait for it.
    std::lock_guard<std::mutex> guard(m_lock);
    m_completed = m_requests;
    m_completedSeen.store(m_completed, std::memory_order_release);
    m_served.notify_all();
}

} // namespace Internal
} // namespace Meter
