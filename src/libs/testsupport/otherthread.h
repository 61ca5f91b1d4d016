#pragma once

// An exchange with a meter run as the programs run theirs: on a thread of
// its own, while the test's thread goes on with its event loop (its timers
// fire, its windows answer). An exchange never runs an event loop of its
// own, so a test that wants something to happen during one runs it here.

#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>

namespace TestSupport {

// Runs `work` on a thread of its own and returns its result once it has
// ended; the calling thread's events are processed meanwhile.
inline bool runOnAnotherThread(std::function<bool()> const &work)
{
    std::atomic<int> result { -1 };
    QThread *thread = QThread::create([&] { result = work() ? 1 : 0; });
    thread->start();
    bool const ended = QTest::qWaitFor([thread] { return thread->isFinished(); }, 600000);
    Q_UNUSED(ended) // waited for below in any case
    thread->wait();
    delete thread;
    return result.load() == 1;
}

} // namespace TestSupport
