#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>

namespace Application {

class PoolTask;

// A group of tasks on the global thread pool that one owner waits for: the
// per-meter captures of a cycle, the cycles of a run. Work is handed to the
// pool and its end back to the waiter under a standard lock, so a thread
// checker sees both hand-overs (Qt's own pool and futures synchronise in
// code it cannot see). A waiter that is itself a pool thread first runs,
// in its own thread, the tasks that have not started yet, so a small pool
// cannot stall on tasks that wait for each other.
class PoolTasks
{
public:
    PoolTasks();
    ~PoolTasks();

    PoolTasks(PoolTasks const &) = delete;
    PoolTasks &operator=(PoolTasks const &) = delete;

    void start(std::function<void()> work);
    // Until every task started so far has ended.
    void wait();

private:
    friend class PoolTask;
    void taskStarted(PoolTask *task);
    void taskEnded(PoolTask *task);
    // The group's lock must be held.
    void collect();

    std::mutex m_lock;
    std::condition_variable m_ended;
    std::list<PoolTask *> m_queued;
    std::list<PoolTask *> m_running;
    std::list<PoolTask *> m_ended_;
};

} // namespace Application
