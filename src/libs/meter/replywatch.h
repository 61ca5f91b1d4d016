#pragma once

#include <QtGlobal>

#include <chrono>
#include <mutex>

namespace Meter {

// How a meter answers, as its channel measures each exchange: whether the
// exchange under way has waited well past its read wait (the meter does
// not answer), and how long the recent replies took to begin (a reply that
// took more than half its read wait, and a second at least, is slow: a
// little slower and it would have failed). The channel feeds it on the
// thread of each exchange; any thread reads it.
class ReplyWatch
{
public:
    enum State { Answering = 0, Slow = 1, NotAnswering = 2 };

    struct Reading
    {
        State state = Answering;
        // NotAnswering: how long the exchange under way has waited; Slow:
        // the longest of the recent replies; otherwise 0.
        qint64 milliseconds = 0;

        bool operator==(Reading const &other) const
        {
            return state == other.state && milliseconds == other.milliseconds;
        }
        bool operator!=(Reading const &other) const { return !(*this == other); }
    };

    // The replies looked at, the newest ones.
    static constexpr int RecentReplies = 10;
    // A reply slower than this, and than half its read wait, is slow.
    static constexpr qint64 SlowReply = 1000;
    // An exchange is the meter's silence once it has waited this much
    // beyond its read wait (writing a long request, a new connection).
    static constexpr qint64 SilenceMargin = 1000;

    // An exchange begins whose reply is due within `readWait` ms.
    void exchangeStarted(int readWait);
    // It ended. `answerWait`: how long its reply took to begin, the longest
    // of its attempts (an attempt that got none counts its whole wait), in
    // ms; below 0 when the exchange measured none (it was cut short).
    void exchangeEnded(qint64 answerWait, int readWait);

    // Now, in whole seconds for NotAnswering (so that a reader sees a change
    // once a second at most) and in milliseconds for Slow.
    Reading reading() const;

private:
    using Clock = std::chrono::steady_clock;

    mutable std::mutex m_lock;
    // Exchanges begun and not ended: one runs, others may be refused at
    // once (the channel is in use) while it does.
    int m_underWay = 0;
    Clock::time_point m_started;
    int m_readWait = 0;
    // The newest replies' waits of slow ones (0 for one in time), a ring.
    qint64 m_recent[RecentReplies] = {};
    int m_next = 0;
};

} // namespace Meter
