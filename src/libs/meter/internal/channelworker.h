#pragma once

#include "../imessage.h"
#include "../linkloss.h"
#include "descriptordevice.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace Meter {

namespace Internal {

// The hand-over of requests between a channel and the worker thread that
// owns its port or socket. The caller posts one request at a time and sleeps
// on a wait condition until the worker reports completion, never in an event
// loop of its own; the worker sleeps on a wait condition between requests.
// Neither side watches for the other in a loop: a real meter's exchange takes
// milliseconds, and a watching thread takes the processor from the ones that
// do the work. A channel that can makes a command on the caller's thread
// instead while the worker sleeps between requests (commandHere()): a
// hand-over costs two thread wakes, as much as the exchange itself on a
// fast link.
class ChannelWorker : public QThread
{
    Q_OBJECT

public:
    // Reconcile: the rest of a command that failed on the caller's thread.
    enum Request { Open = 0, Close = 1, Status = 2, Command = 3, Reconcile = 4 };

    explicit ChannelWorker(QObject *parent = nullptr);
    ~ChannelWorker() override;

    // Calling side. Each returns false at once when another request is
    // pending on this worker.
    bool open();
    bool close();
    virtual bool command(Meter::IMessage *message, short attempts);
    bool post(int request, Meter::IMessage *message = nullptr, short attempts = 1);

    // Cuts the exchange under way short (its waits end at once); the next
    // request runs as usual. Any thread may call it.
    void abortExchange();

    bool isOpen() const { return m_open.load(); }
    bool isBusy() const { return m_busy.load(); }
    QString lastError() const;
    // Why the meter was lost, set by the worker.
    LinkLoss linkLoss() const;

signals:
    void completed();
    void response(QByteArray bytes);
    void error(int code, QString text);
    void timeout(QString text);
    void status();

protected:
    struct Job
    {
        int request = -1;
        Meter::IMessage *message = nullptr;
        short attempts = 1;
    };

    enum class HereResult { NotHere, Done, Failed };
    // Caller side, called with no request in flight and the worker asleep
    // between requests (what it left is visible): makes the command on the
    // caller's thread, which spares the two hand-overs, when the channel
    // can. NotHere leaves the command to the worker; Failed hands it what is
    // left of the failed command as a Reconcile request. The command's
    // waits end when the channel is aborted.
    virtual HereResult commandHere(Meter::IMessage *message, short attempts);
    // The part of commandHere() every channel shares: the command made
    // through the worker's open socket or port `descriptor` itself, after
    // what came since the last exchange is dropped. NotHere when the link
    // is found ended before anything is written (the worker deals with it);
    // takeEndedHere() then tells the worker whether a failed command met the
    // end of the link.
    HereResult commandThrough(qintptr descriptor, DescriptorDevice::Kind kind,
                              Meter::IMessage *message, short attempts,
                              Meter::IMessage::CommunicationMethod method);
    // Worker side, for a Reconcile request: whether the failed command met
    // the end of the link; asking forgets it.
    bool takeEndedHere();

    // Worker side: takes the first posted request; false when asked to quit.
    bool takeFirstJob(Job *job);
    // Stores the result, reports completion and sleeps until the next
    // request; false when asked to quit.
    bool finishAndTakeNext(bool result, Job *job);
    // Ends the thread; subclasses call it first in their destructors so that
    // the thread never runs on a half-destroyed object.
    void stopThread();

    void setOpenFlag(bool open) { m_open.store(open); }
    void setLastError(const QString &text);
    void setLinkLoss(const LinkLoss &loss);

private:
    bool takeJob(std::unique_lock<std::mutex> &lock, Job *job);

    mutable std::mutex m_lock;
    std::condition_variable m_wakeUp;
    std::condition_variable m_served;
    bool m_posted = false; // a request waits for the worker
    quint64 m_requests = 0; // requests posted so far
    quint64 m_completed = 0; // requests the worker has finished
    bool m_quit = false;
    int m_request = -1;
    Meter::IMessage *m_message = nullptr;
    short m_attempts = 1;
    bool m_result = false;
    QString m_lastError;
    LinkLoss m_linkLoss;
    std::atomic<bool> m_open { false };
    std::atomic<bool> m_busy { false };
    std::atomic<bool> m_abort { false };
    // Written on the caller's thread, read by the worker after the hand-over.
    bool m_endedHere = false;
};

} // namespace Internal
} // namespace Meter
