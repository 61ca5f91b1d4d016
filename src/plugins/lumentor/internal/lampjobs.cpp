#include "lampjobs.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <mutex>

namespace Lumentor {
namespace Internal {

namespace {

// Held while a job goes to the pool and while its end is posted back, and
// taken on the other side before the job is touched: a thread checker then
// sees each hand-over (the pool's and the event queue's own locks are not
// seen by it).
std::mutex &handOverLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

LampJobs::LampJobs(QObject *parent)
    : QObject(parent)
{ }

LampJobs::~LampJobs() = default;

void LampJobs::post(Lamp::LampPtr const &lamp, std::function<void(Lamp::ILamp &)> work,
                    std::function<void()> done)
{
    auto job = std::make_shared<Job>();
    job->lamp = lamp;
    job->work = std::move(work);
    job->done = std::move(done);
    job->receiver = this;
    m_waiting.push_back(std::move(job));
    startNext();
}

void LampJobs::startNext()
{
    if (m_running || m_waiting.empty())
        return;
    m_running = true;
    std::shared_ptr<Job> job = std::move(m_waiting.front());
    m_waiting.pop_front();
    std::lock_guard<std::mutex> handOver(handOverLock());
    QThreadPool::globalInstance()->start([job = std::move(job)]() mutable {
        {
            std::lock_guard<std::mutex> takeOver(handOverLock());
        }
        runOnPool(std::move(job));
    });
}

void LampJobs::runOnPool(std::shared_ptr<Job> job)
{
    if (job->lamp)
        job->work(*job->lamp);
    job->work = nullptr;
    QCoreApplication *const application = QCoreApplication::instance();
    if (!application)
        return;
    // The job goes whole to the window's thread, the lamp with it: nothing
    // of it is let go here.
    std::lock_guard<std::mutex> handOver(handOverLock());
    QMetaObject::invokeMethod(
        application,
        [job = std::move(job)]() {
            {
                std::lock_guard<std::mutex> takeBack(handOverLock());
            }
            if (LampJobs *const jobs = job->receiver.data())
                jobs->ended(*job);
        },
        Qt::QueuedConnection);
}

void LampJobs::ended(Job &job)
{
    QPointer<LampJobs> const self(this);
    m_running = false;
    std::function<void()> const done = std::move(job.done);
    job.done = nullptr;
    if (done)
        done();
    // What `done` did may have taken this object away (its page closed).
    if (self)
        startNext();
}

} // namespace Internal
} // namespace Lumentor
