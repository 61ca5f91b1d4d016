#pragma once

// Whether the window's thread keeps its pace while it waits for something
// (a meter that does not answer): a 50 ms timer on it, and the longest time
// between two of its ticks.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace TestSupport {

class PaceWatch : public QObject
{
public:
    // The longest gap a window that never waits for its meter shows: its
    // own work between two ticks (a page built and drawn, a list filled).
    static constexpr qint64 LongestPause = 200;

    PaceWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_longest = qMax(m_longest, m_since.restart()); });
        m_since.start();
        m_timer.start();
    }
    // The longest gap so far, the one still open counted.
    qint64 longestGap()
    {
        m_longest = qMax(m_longest, m_since.elapsed());
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

} // namespace TestSupport
