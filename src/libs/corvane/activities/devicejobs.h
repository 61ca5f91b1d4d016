#pragma once

#include <meter/imeter.h>

#include <QObject>
#include <QSharedPointer>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Application {

class OwnerGate;

namespace Internal {
struct DeviceJobsState;
}

// The exchanges a part of a program has with a device (a meter, a lamp), run
// off the window's thread, and the one way to run them. A job runs on the
// global thread pool after every job started before on the same device by
// any part (one at a time per device, so that two parts never find the
// device held by each other) and once a short exchange of someone else (a
// link check) has let go of it. It holds the device until it has come back;
// its end comes back to this object's thread through its gate, which closes
// when this object goes (with its parent, the part): an end that comes later
// is dropped, and the device let go on the window's thread all the same (the
// last hold of a device closes it, an exchange of its own). Nothing waits for
// a job: the part answers everything else meanwhile and is told when it
// ends; a program that owns such an object for the whole of its run waits
// for its jobs at its end, a bounded time, and cuts what is left short.
class DeviceJobs : public QObject
{
    Q_OBJECT

public:
    explicit DeviceJobs(QObject *parent);
    ~DeviceJobs() override;

    // Whether a job started here has not come back yet.
    bool isRunning() const { return m_running > 0; }
    // The jobs of the whole program that have not ended yet (run and come
    // back, or dropped with their receiver). A job has ended once its end
    // is handed to `done`: what `done` does (a dialog it runs among it) is
    // no longer the job's.
    static int pending();

    // Runs `work` off this thread, then `done(result)` on this thread, unless
    // this object has gone meanwhile. `work` is called with the device
    // (`work(device)`, not at all without one: the result is then a default
    // one) or without (`work()`); it holds what else it uses, never the part,
    // which may go while it runs.
    template<typename Device, typename Work, typename Done>
    void run(QSharedPointer<Device> const &device, Work work, Done done)
    {
        post(jobFor(device, std::move(work), std::move(done)), true);
    }

    // A job for a meter that is marked busy from now, on the caller's
    // thread, until its work is over: whatever the caller does next finds
    // the meter taken (a capture asked for is refused and says so, the
    // controls that need the meter are off) before the pool has run
    // anything. False, with nothing run, when the meter is missing or busy
    // already. It waits for no one's exchange: the meter is its own.
    template<typename Work, typename Done>
    bool runMarkingBusy(Meter::MeterPtr const &meter, Work work, Done done)
    {
        if (!meter)
            return false;
        Job job = jobFor(meter, std::move(work), std::move(done));
        if (!markBusy(job, meter.data()))
            return false;
        post(std::move(job), false);
        return true;
    }
    template<typename Work> bool runMarkingBusy(Meter::MeterPtr const &meter, Work work)
    {
        return runMarkingBusy(meter, std::move(work), [](auto &&...) {});
    }

    // Until the work of every job started here has ended, or `msecs` have
    // passed; true when it has.
    bool waitForAll(int msecs);
    // Cuts the exchanges of the jobs started here short until the work of
    // every one has ended, and lets go of their devices: for the end of a
    // program's services, which no job may outlive (a meter that hangs
    // would keep it waiting). What comes back is handed over here and now.
    void endAll();

signals:
    // True when a first job starts, false when the last one has come back
    // (before its `done` runs).
    void runningChanged(bool running);

private:
    // A job with its device's part erased: filled on this thread, run on the
    // pool, its end handed back here.
    struct Job
    {
        QObject *device = nullptr;
        // Keeps the device until the job has come back.
        std::shared_ptr<void> hold;
        std::function<bool()> isBusy;
        // Ends the device's exchange under way (endAll()).
        std::function<void()> cutShort;
        std::function<void()> work;
        std::function<void()> done;
        // The busy mark of runMarkingBusy(), let go once the work is over.
        std::shared_ptr<void> busyMark;
    };

    template<typename Device, typename Work>
    static auto callWork(Work &work, QSharedPointer<Device> const &device)
    {
        if constexpr (std::is_invocable_v<Work &, Device &>) {
            using Result = std::invoke_result_t<Work &, Device &>;
            if (!device)
                return Result();
            return work(*device);
        } else {
            return work();
        }
    }

    template<typename Device, typename Work, typename Done>
    static Job jobFor(QSharedPointer<Device> const &device, Work work, Done done)
    {
        Job job;
        job.device = device.data();
        job.hold = std::make_shared<QSharedPointer<Device>>(device);
        if (Device *const held = device.data()) {
            job.isBusy = [held] { return held->isBusy(); };
            job.cutShort = cutShortOf(held);
        }
        using Result = decltype(callWork(work, device));
        if constexpr (std::is_void_v<Result>) {
            job.work = [work = std::move(work), device]() mutable { callWork(work, device); };
            job.done = std::move(done);
        } else {
            auto result = std::make_shared<Result>();
            job.work = [work = std::move(work), device, result]() mutable {
                *result = callWork(work, device);
            };
            job.done = [done = std::move(done), result]() mutable { done(std::move(*result)); };
        }
        return job;
    }

    static std::function<void()> cutShortOf(Meter::IMeter *meter);
    static std::function<void()> cutShortOf(QObject *) { return nullptr; }
    static bool markBusy(Job &job, Meter::IMeter *meter);

    // `queued`: after the device's other jobs and once it is free.
    void post(Job job, bool queued);
    void ended(std::function<void()> &done);

    std::shared_ptr<OwnerGate> m_gate;
    std::shared_ptr<Internal::DeviceJobsState> m_state;
    int m_running = 0;
};

} // namespace Application
