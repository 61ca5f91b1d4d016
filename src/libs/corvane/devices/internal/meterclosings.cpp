#include "meterclosings.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace Application {
namespace Internal {

namespace {

// Called as the application object goes (a program or a test that did not
// finish its closes): its threads and their event loops still run.
void finishAtQuit()
{
    MeterClosings::instance().finish(5000);
}

} // namespace

MeterClosings::MeterClosings()
    : m_pool(new QThreadPool)
{
    qAddPostRoutine(finishAtQuit);
}

MeterClosings &MeterClosings::instance()
{
    static MeterClosings closings;
    return closings;
}

MeterClosings::~MeterClosings()
{
    // After the application object nothing is waited for: a close still
    // under way past the bound is left, with its pool and its meter, to
    // the end of the process (the pool's destructor would wait for it).
    if (m_pool->activeThreadCount() == 0)
        return;
    (void)m_pool.release();
    static auto *const leftClosing = new QList<Meter::MeterPtr>;
    leftClosing->swap(m_closing);
}

void MeterClosings::close(Meter::MeterPtr const &meter)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_closing.append(meter);
    }
    // The job does not hold the meter: released on the pool's thread, the
    // meter would be deleted later by an event loop that no longer runs.
    Meter::IMeter *const closing = meter.data();
    m_pool->start([this, closing] {
        closing->close();
        std::lock_guard<std::mutex> lock(m_lock);
        for (int i = 0; i < m_closing.size(); ++i)
            if (m_closing.at(i).data() == closing)
                m_closed.append(m_closing.takeAt(i));
    });
}

bool MeterClosings::finish(int msecs)
{
    bool done = m_pool->waitForDone(msecs);
    if (!done) {
        QList<Meter::MeterPtr> waiting;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            waiting = m_closing;
        }
        for (Meter::MeterPtr const &meter : qAsConst(waiting))
            meter->dropLink();
        done = m_pool->waitForDone(msecs);
    }
    // Released here, on the thread that finishes: the meters closed are
    // deleted at once.
    QList<Meter::MeterPtr> closed;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        closed.swap(m_closed);
    }
    return done;
}

} // namespace Internal
} // namespace Application
