#pragma once

#include <meter/ichannel.h>
#include <meter/meterstatus.h>

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Meter {
class BusyHelper;
class IMessage;
} // namespace Meter

namespace Colorimeter {
class IColorimeter;
}

namespace Tovani {

// The exchanges of one of the maker's meters: the channel they run on, the
// turn each takes, the status report of one that fails, and the link, open
// or lost. Every other part of the driver talks to the meter through it.
class KVExchange : public QObject
{
    Q_OBJECT

public:
    // `meter` is the meter object the exchanges report to, whose busy mark,
    // measuring signals and abort flag they use; its channel is taken now.
    explicit KVExchange(Colorimeter::IColorimeter *meter);
    ~KVExchange() override;

    // The meter object; null for a driver made without one.
    Colorimeter::IColorimeter *meter() const { return m_meter; }
    Meter::IChannel::ChannelPtr channel() const { return m_channel; }
    // The meter's new channel; the old one is left as it is.
    void setChannel(Meter::IChannel::ChannelPtr channel);

    // Holds the exchanges for this thread while it lives: an exchange of
    // another thread (and a link check) waits until it goes, this thread's
    // own go through. A transfer of several exchanges (select an index, then
    // read or write at it) holds them throughout, so that no other thread's
    // selection comes between its steps.
    class Hold
    {
    public:
        explicit Hold(KVExchange &exchange);
        ~Hold();
        Hold(Hold const &) = delete;
        Hold &operator=(Hold const &) = delete;

    private:
        KVExchange &m_exchange;
    };

    // Runs the message on the channel in its turn; a failure is reported
    // with the message's status, and a channel that closed itself loses the
    // link.
    bool executeMessage(Meter::IMessage &message, short attempts);
    // Runs one binary command with the driver's conventions, the meter
    // marked busy; `reply` receives the reply payload when one is expected.
    bool command(short code, QByteArray const &payload, int replyLength, int readWait,
                 QByteArray *reply, int pause = 10, short attempts = 3);
    // The same command in its turn, three attempts, the meter marked busy,
    // but no status report and the link left as it is: for the firmware
    // upgrade, which holds the meter and the turn throughout and says itself
    // what failed.
    bool unreportedCommand(short code, QByteArray const &payload, int replyLength, int readWait,
                           QByteArray *reply);
    // A command whose 2-byte reply is a status word.
    bool statusWordCommand(short code, int readWait, short *word);
    // Reports to the meter object; the result is that of its setStatus()
    // (false for errors), or without one whether the type is no error.
    bool report(Meter::MeterStatus::Type type, qint64 code, QString const &text);
    // Reports "Meter is busy" and answers true when `guard` found the meter
    // busy with another operation.
    bool refuseWhenBusy(Meter::BusyHelper const &guard);
    // What the meter said of an exchange that failed, for a problem line.
    QString lastExchangeFailure() const;

    // Open from the end of a successful opening until the meter is closed,
    // let go or its link lost; read by any thread.
    bool isOpen() const { return m_open.load(); }
    void setOpen(bool open) { m_open.store(open); }
    // An opening starts afresh: no link lost, nothing let go.
    void startLink();
    // While the meter is being closed a link that fails is no news, and
    // dropLink() leaves the closing to close().
    void setClosing(bool closing);
    // Set by dropLink(): every exchange is refused until the next opening.
    bool isDropped() const { return m_dropped.load(); }
    // Lets the meter go at once, without another word to it: nothing more
    // is sent, the exchange under way is cut short and its end waited for
    // (it ends at once), and the channel closed. For a program or a window
    // that ends and for a meter that does not answer: it never waits on the
    // meter. True when this call closed the meter; false when it was
    // closed, or a close under way (now without its exchanges) does that.
    bool dropLink();
    // The meter is taken for gone while open: no longer open, its channel
    // closed without a word to the meter, and linkLost() emitted. Nothing
    // while the meter is being closed or is closed already.
    void loseLink();
    // True once after the link was lost under an open meter: the meter
    // object then announces itself closed.
    bool takeLinkLost() { return m_linkLost.exchange(false); }

    // The link check: one status request, asked only while no other
    // exchange of this meter runs (an exchange of another thread that comes
    // meanwhile waits for it), so that the check never makes a command of
    // the user's fail, nor takes a channel held by that command for a meter
    // gone. An unanswered request loses the link.
    enum class LinkAnswer { Answered, Unanswered, NotAsked };
    LinkAnswer checkLink();
    // One status request, tried once: whether the meter answers now. A meter
    // that hangs costs one wait here, not one for each attempt.
    bool answersNow();

signals:
    // The channel closed itself under an open meter (the meter's connection
    // is gone), or the meter stopped answering a link check; emitted on the
    // thread of the failed exchange.
    void linkLost();

private:
    Colorimeter::IColorimeter *m_meter;
    Meter::IChannel::ChannelPtr m_channel;
    // Read by the user interface while a pool thread opens, measures or
    // closes.
    std::atomic<bool> m_open { false };
    std::atomic<bool> m_closing { false };
    std::atomic<bool> m_linkLost { false };
    std::atomic<bool> m_dropped { false };
    // The exchanges under way and the transfers holding them (their thread,
    // counted), and the link check (its thread), under the lock; an
    // exchange waits until the check and the exchanges of another thread
    // have ended.
    std::mutex m_exchangeLock;
    std::condition_variable m_checkEnded;
    int m_exchanges = 0;
    std::thread::id m_exchangeThread;
    bool m_checking = false;
    std::thread::id m_checkingThread;
};

} // namespace Tovani
