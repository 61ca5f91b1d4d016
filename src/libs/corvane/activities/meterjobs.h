#pragma once

#include <meter/imeter.h>

#include <QObject>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Application {

namespace Internal {
struct MeterJobsReceiver;
}

// The exchanges a part of a window has with its meter, run off the
// window's thread. A job runs on the global thread pool after every job
// started before on the same meter (one at a time per meter, so that two
// parts never find the meter held by each other) and once a short exchange
// of someone else (a link check) has let go of it; its end comes back to
// this object's thread by a queued call, which is dropped once this object
// has gone (it goes with its parent, the part). Nothing waits for a job:
// the part answers everything else meanwhile and is told when it ends.
class MeterJobs : public QObject
{
    Q_OBJECT

public:
    explicit MeterJobs(QObject *parent);
    ~MeterJobs() override;

    // Whether a job started here has not come back yet.
    bool isRunning() const { return m_running > 0; }
    // The jobs of the whole program that have not ended yet (run and come
    // back, or dropped with their receiver). A job has ended once its end
    // is handed to `done`: what `done` does (a dialog it runs among it) is
    // no longer the job's.
    static int pending();

    // Runs `work()` off this thread, then `done(result)` on this thread,
    // unless this object has gone meanwhile. `work` holds what it uses (the
    // meter among it), never the part, which may go while it runs.
    template<typename Work, typename Done>
    void run(Meter::MeterPtr const &meter, Work work, Done done)
    {
        using Result = std::decay_t<decltype(work())>;
        if constexpr (std::is_void_v<Result>) {
            post(meter, std::move(work), std::move(done));
        } else {
            auto result = std::make_shared<Result>();
            post(
                meter, [work = std::move(work), result]() mutable { *result = work(); },
                [done = std::move(done), result]() mutable { done(std::move(*result)); });
        }
    }

signals:
    // True when a first job starts, false when the last one has come back
    // (before its `done` runs).
    void runningChanged(bool running);

private:
    void post(Meter::MeterPtr const &meter, std::function<void()> work, std::function<void()> done);
    void ended(std::function<void()> &done);

    std::shared_ptr<Internal::MeterJobsReceiver> m_receiver;
    int m_running = 0;
};

} // namespace Application
