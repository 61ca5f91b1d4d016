/*
 * Judges a meter by the running exchange's wait first, then by a ring of recent replies, all under
 * one lock.
 */
#include "replywatch.h"

#include <algorithm>

namespace Meter {

void ReplyWatch::exchangeStarted(int readWait)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // An overlapping exchange must not restart the clock of the one under way.
    if (m_underWay++ > 0)
        return;
    m_started = Clock::now();
    m_readWait = qMax(readWait, 0);
}

void ReplyWatch::exchangeEnded(qint64 answerWait, int readWait)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_underWay = qMax(m_underWay - 1, 0);
    if (answerWait < 0)
        return;
    // With a read wait of 3000 ms, 1600 ms is slow (3200 > 3000) and 1400 ms is not. Replies in
    // time are stored as 0, so they push old slow ones out of the ring.
    bool const slow = answerWait >= SlowReply && 2 * answerWait > qint64(qMax(readWait, 0));
    m_recent[m_next] = slow ? answerWait : 0;
    m_next = (m_next + 1) % RecentReplies;
}

ReplyWatch::Reading ReplyWatch::reading() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    Reading result;
    if (m_underWay > 0) {
        qint64 const waited
            = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_started)
                  .count();
        if (waited > m_readWait + SilenceMargin) {
            result.state = NotAnswering;
            result.milliseconds = waited / 1000 * 1000;
            return result;
        }
    }
    qint64 const slowest = *std::max_element(std::begin(m_recent), std::end(m_recent));
    if (slowest > 0) {
        result.state = Slow;
        result.milliseconds = slowest;
    }
    return result;
}

} // namespace Meter
