#include "pooltasks.h"

#include <QRunnable>
#include <QThreadPool>

namespace Application {

namespace {

// Hands a task and everything its thread wrote before (the group among it)
// to the pool thread that runs it. It exists before any thread does, so the
// pool thread's first touch of it needs no earlier hand-over of its own.
std::mutex &handOverLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

class PoolTask : public QRunnable
{
public:
    PoolTask(PoolTasks *group, std::function<void()> work)
        : m_group(group)
        , m_work(std::move(work))
    {
        setAutoDelete(false);
    }

    void run() override
    {
        {
            std::lock_guard<std::mutex> takeOver(handOverLock());
        }
        m_group->taskStarted(this);
        m_work();
        // The group deletes the task once it has ended; nothing of it is
        // touched after that.
        m_group->taskEnded(this);
    }

    // Runs a task taken back from the pool's queue in the waiting thread.
    void runHere() { m_work(); }

private:
    PoolTasks *m_group;
    std::function<void()> m_work;
};

PoolTasks::PoolTasks() = default;

PoolTasks::~PoolTasks()
{
    wait();
}

void PoolTasks::start(std::function<void()> work)
{
    auto *task = new PoolTask(this, std::move(work));
    {
        std::lock_guard<std::mutex> locker(m_lock);
        collect();
        m_queued.push_back(task);
    }
    {
        std::lock_guard<std::mutex> handOver(handOverLock());
    }
    QThreadPool::globalInstance()->start(task);
}

void PoolTasks::taskStarted(PoolTask *task)
{
    std::lock_guard<std::mutex> locker(m_lock);
    m_queued.remove(task);
    m_running.push_back(task);
}

void PoolTasks::taskEnded(PoolTask *task)
{
    std::lock_guard<std::mutex> locker(m_lock);
    m_running.remove(task);
    m_ended_.push_back(task);
    m_ended.notify_all();
}

void PoolTasks::collect()
{
    for (PoolTask *task : m_ended_)
        delete task;
    m_ended_.clear();
}

void PoolTasks::wait()
{
    // Tasks still in the pool's queue are taken back and run here.
    for (;;) {
        PoolTask *taken = nullptr;
        {
            std::lock_guard<std::mutex> locker(m_lock);
            for (PoolTask *task : m_queued) {
                if (QThreadPool::globalInstance()->tryTake(task)) {
                    taken = task;
                    m_queued.remove(task);
                    break;
                }
            }
        }
        if (!taken)
            break;
        taken->runHere();
        delete taken;
    }
    std::unique_lock<std::mutex> locker(m_lock);
    m_ended.wait(locker, [this] { return m_queued.empty() && m_running.empty(); });
    collect();
}

} // namespace Application
