#pragma once

#include <lamp/ilamp.h>

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Lumentor {
namespace Internal {

// The exchanges a lamp page has with its lamp, run off the window's thread
// so that a slow or silent lamp never holds the window: each exchange waits
// for its reply and pauses after it on the thread that asks. The jobs of
// one such object run one after the other, in the order they were asked
// for, on the global thread pool. A job holds its lamp while it runs; its
// end comes back to the window's thread by a queued call, which lets go of
// the lamp there (the last hold of a lamp closes it) and hands the result
// to `done` while this object lives. Nothing waits for a job: once this
// object has gone, a job still running ends unheard.
class LampJobs : public QObject
{
    Q_OBJECT

public:
    explicit LampJobs(QObject *parent);
    ~LampJobs() override;

    // Runs `work(lamp)` off this thread, then `done(result)` on this
    // thread, unless this object has gone meanwhile. `work` holds what it
    // uses, never the page, which may go while it runs.
    template<typename Work, typename Done> void run(Lamp::LampPtr const &lamp, Work work, Done done)
    {
        using Result = std::decay_t<decltype(work(std::declval<Lamp::ILamp &>()))>;
        auto result = std::make_shared<Result>();
        post(
            lamp,
            [work = std::move(work), result](Lamp::ILamp &held) mutable { *result = work(held); },
            [done = std::move(done), result]() mutable { done(std::move(*result)); });
    }

private:
    // One job: filled on this thread, run on the pool, read back here.
    struct Job
    {
        Lamp::LampPtr lamp;
        std::function<void(Lamp::ILamp &)> work;
        std::function<void()> done;
        QPointer<LampJobs> receiver;
    };

    void post(Lamp::LampPtr const &lamp, std::function<void(Lamp::ILamp &)> work,
              std::function<void()> done);
    void startNext();
    static void runOnPool(std::shared_ptr<Job> job);
    void ended(Job &job);

    std::deque<std::shared_ptr<Job>> m_waiting;
    bool m_running = false;
};

} // namespace Internal
} // namespace Lumentor
