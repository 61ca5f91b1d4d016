#include "meterjob.h"

#include <corvane/activities/pooltasks.h>
#include <meter/busyhelper.h>
#include <meter/imeter.h>

#include <QCoreApplication>
#include <QObject>

#include <memory>
#include <mutex>

namespace Calibrator {

namespace {

// The jobs under way, waited for as a group. Never freed: a job may still
// be asked for while the program ends.
Application::PoolTasks &meterJobs()
{
    static auto *const jobs = new Application::PoolTasks;
    return *jobs;
}

// The way from a job back to its receiver. The relay is a child of the
// receiver and goes with it; the job posts its result to the relay under
// the lock, and the relay's going takes the lock first, so nothing is ever
// posted to an object on its way out.
struct ReturnWay
{
    std::mutex lock;
    QObject *relay = nullptr;
};

class ReturnRelay : public QObject
{
public:
    ReturnRelay(QObject *receiver, std::shared_ptr<ReturnWay> way)
        : QObject(receiver)
        , m_way(std::move(way))
    {
        std::lock_guard<std::mutex> const guard(m_way->lock);
        m_way->relay = this;
    }
    ~ReturnRelay() override
    {
        std::lock_guard<std::mutex> const guard(m_way->lock);
        m_way->relay = nullptr;
    }

private:
    std::shared_ptr<ReturnWay> m_way;
};

} // namespace

bool MeterJob::start(QSharedPointer<Meter::IMeter> const &meter, Work work, QObject *receiver,
                     Done done)
{
    if (!meter || !work)
        return false;
    // Marked busy here, on the caller's thread: whatever the caller does
    // next finds the meter taken, before the pool has run anything.
    auto busy = std::make_shared<Meter::BusyHelper>(meter.data());
    if (busy->isPreviouslyBusy())
        return false;
    auto way = std::make_shared<ReturnWay>();
    if (receiver)
        new ReturnRelay(receiver, way);
    // The meter is held by a copy of its own, which the job can give away.
    meterJobs().start([meter = QSharedPointer<Meter::IMeter>(meter), work = std::move(work),
                       done = std::move(done), busy, way]() mutable {
        bool const result = work(*meter);
        busy.reset();
        work = Work();
        // The meter goes back with the answer, and nothing of it stays
        // here: it is let go where the answer is taken or dropped, on the
        // receiver's thread, or the program's when nobody listens any more.
        std::lock_guard<std::mutex> const guard(way->lock);
        if (way->relay) {
            QMetaObject::invokeMethod(
                way->relay,
                [held = std::move(meter), done = std::move(done), result, way] {
                    // The relay has served: it goes, once this call is over.
                    way->relay->deleteLater();
                    if (done)
                        done(result);
                },
                Qt::QueuedConnection);
        } else if (QCoreApplication *const program = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                program, [held = std::move(meter)] {}, Qt::QueuedConnection);
        }
    });
    return true;
}

void MeterJob::waitForAll()
{
    meterJobs().wait();
}

} // namespace Calibrator
