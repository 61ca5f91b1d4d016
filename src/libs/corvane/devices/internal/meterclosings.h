#pragma once

#include <meter/imeter.h>

#include <QList>

#include <memory>
#include <mutex>

class QThreadPool;

namespace Application {
namespace Internal {

// The closes of meters that a registry let go as it went: each runs on a
// pool of its own, off the window's thread (an idle meter that answers is
// closed as usual, its changed setup sent back, then the closing command).
// Nobody waits for them but the end of the program (finish(), or else the
// application object as it goes), and for a bounded time only: a meter
// that hangs, or whose connection went, is then let go without another
// word. Not the application's global pool, which the end of the program
// would wait for without a bound.
class MeterClosings
{
public:
    static MeterClosings &instance();
    ~MeterClosings();

    MeterClosings(MeterClosings const &) = delete;
    MeterClosings &operator=(MeterClosings const &) = delete;

    // Closes the meter on the pool; held here until finish().
    void close(Meter::MeterPtr const &meter);
    // Waits up to `msecs` for the closes under way; each still under way
    // then is let go (IMeter::dropLink) and its end waited for, again for
    // `msecs` at most. The meters whose close ended are released on the
    // calling thread. True when every close has ended.
    bool finish(int msecs);

private:
    MeterClosings();

    std::unique_ptr<QThreadPool> m_pool;
    std::mutex m_lock;
    // The meters whose close is under way, and those whose close ended,
    // until finish() releases them; under the lock.
    QList<Meter::MeterPtr> m_closing;
    QList<Meter::MeterPtr> m_closed;
};

} // namespace Internal
} // namespace Application
