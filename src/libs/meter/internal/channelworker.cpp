#include "channelworker.h"

#include "../exchangethreadcheck.h"
#include "../imessage.h"
#include "timing.h"

namespace Meter {
namespace Internal {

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
    static char const *const names[] = { "open", "close", "status request", "command" };
    ExchangeThreadCheck::notePost(
        request >= Open && request <= Command ? names[request] : "request", message);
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

    if (request == Command && message) {
        bool idle;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_abort.store(false);
            idle = isRunning() && !m_posted && m_completed == m_requests && !m_quit;
        }
        if (idle) {
            std::atomic<bool> const *const callerFlag = abortFlag();
            setAbortFlag(&m_abort);
            HereResult const here = commandHere(message, attempts);
            setAbortFlag(callerFlag);
            if (here == HereResult::Done) {
                m_busy.store(false);
                return true;
            }
            if (here == HereResult::Failed)
                request = Reconcile;
        }
    }

    quint64 ticket;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ticket = ++m_requests;
        // An abort meant for an earlier exchange does not reach this one
        // (unless it came while this one was made on the caller's thread).
        if (request != Reconcile)
            m_abort.store(false);
        m_request = request;
        m_message = message;
        m_attempts = attempts;
        m_posted = true;
        if (!isRunning())
            start();
    }
    // Woken once the lock is free, so that the worker does not wake only to
    // wait for it. The caller then sleeps until the worker has served the
    // request. It never runs an event loop here: one would deliver whatever
    // is pending for its thread (a window's clicks, a queued call to an
    // object being destroyed) in the middle of the caller's work. Exchanges
    // are made off the window's thread; one made there all the same keeps
    // the thread until it ends.
    m_wakeUp.notify_one();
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
    return request == Command || request == Reconcile ? result : true;
}

ChannelWorker::HereResult ChannelWorker::commandHere(IMessage *, short)
{
    return HereResult::NotHere;
}

ChannelWorker::HereResult ChannelWorker::commandThrough(qintptr descriptor,
                                                        DescriptorDevice::Kind kind,
                                                        IMessage *message, short attempts,
                                                        IMessage::CommunicationMethod method)
{
    DescriptorDevice device(descriptor, kind);
    if (!device.discardStaleInput())
        return HereResult::NotHere;
    if (message->run(&device, attempts, method)) {
        // The meter answers: whatever was feared of it is over.
        if (linkLoss().isLost())
            setLinkLoss(LinkLoss());
        return HereResult::Done;
    }
    m_endedHere = device.hasEnded();
    return HereResult::Failed;
}

bool ChannelWorker::takeEndedHere()
{
    bool const ended = m_endedHere;
    m_endedHere = false;
    return ended;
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
    m_wakeUp.wait(lock, [this] { return m_posted || m_quit; });
    if (m_quit)
        return false;
    m_posted = false;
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
    // The caller woken once the lock is free (see post()); the next request
    // is taken under the lock again, so none posted meanwhile is missed.
    lock.unlock();
    m_served.notify_all();
    emit completed();
    lock.lock();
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
    m_served.notify_all();
}

} // namespace Internal
} // namespace Meter
