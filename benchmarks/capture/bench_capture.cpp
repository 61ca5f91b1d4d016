// Continuous captures of N = 1, 4 and 16 virtual KV-900s through the
// activity manager, each reading handed on to the main thread and counted
// there, beside the bare cycle measured in the same run: a pool task per
// meter, wait for all, repeat. At 200 ms per reading the capture should
// reach at least 0.85 of the bare cycle's readings per second; at 0 ms it
// should start a cycle on at least 18 of the 20 ticks a second; every
// reading must arrive once.

#include <benchsupport.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/capture/captureactivity.h>
#include <corvane/capture/capturereceiver.h>
#include <corvane/corvane.h>

#include <colorimeter/virtualcolorimeter.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFutureSynchronizer>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <cstdio>

namespace {

Meter::MeterList kv900s(int count, int delayMs)
{
    Meter::MeterList meters;
    for (int i = 0; i < count; ++i) {
        auto meter = QSharedPointer<Colorimeter::VirtualColorimeter>::create();
        meter->setMeasurementDelay(delayMs);
        meter->setMode(Colorimeter::VirtualColorimeter::Tristimulus);
        meter->open();
        meters.append(meter);
    }
    return meters;
}

// Waits in the event loop until `done` or the deadline.
template<typename F> void spinUntil(F done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// Counts the readings that reach the main thread and checks each is new.
class Counter : public QObject
{
public:
    void take(Meter::IReadingPtr const &reading)
    {
        if (seen.contains(reading))
            ++duplicates;
        seen.insert(reading);
    }
    QSet<Meter::IReadingPtr> seen;
    int duplicates = 0;
};

// Takes every reading on the main thread, where the capture hands it, as a
// view would.
class Forwarder : public Application::CaptureReceiver
{
public:
    explicit Forwarder(Counter *counter)
        : m_counter(counter)
    { }
    Meter::MeterPtr meter() const override { return Meter::MeterPtr(); }
    void addReading(QSharedPointer<Meter::IReading> reading, short) override
    {
        ++handed;
        m_counter->take(reading);
    }
    void onCaptureCompeted() override { ++completions; }
    std::atomic<int> handed { 0 };
    std::atomic<int> completions { 0 };

private:
    Counter *m_counter;
};

struct Figures
{
    double readingsPerSecond = 0;
    double cyclesPerSecond = 0;
    bool everyReadingOnce = true;
};

// The bare cycle: from a pool task, a pool task per meter, wait, repeat.
Figures bareCycle(int count, int delayMs, int windowMs)
{
    Meter::MeterList const meters = kv900s(count, delayMs);
    std::atomic<int> readings { 0 };
    std::atomic<int> cycles { 0 };
    std::atomic<bool> running { true };
    QElapsedTimer clock;
    clock.start();
    QFuture<void> loop = QtConcurrent::run([&] {
        while (running.load()) {
            QFutureSynchronizer<void> tasks;
            for (Meter::MeterPtr const &meter : meters)
                tasks.addFuture(QtConcurrent::run([&readings, meter] {
                    if (meter->measure() && meter->reading())
                        ++readings;
                }));
            tasks.waitForFinished();
            ++cycles;
        }
    });
    spinUntil([&] { return clock.elapsed() >= windowMs; }, windowMs + 1000);
    running = false;
    int const inWindow = readings.load();
    int const cyclesInWindow = cycles.load();
    double const seconds = clock.elapsed() / 1000.0;
    loop.waitForFinished();
    return { inWindow / seconds, cyclesInWindow / seconds, true };
}

// The same meters in a continuous capture through the activity manager.
Figures activityCapture(int count, int delayMs, int windowMs)
{
    Application::ActivityManager manager(false);
    Counter counter;
    Forwarder forwarder(&counter);
    auto *activity
        = new Application::CaptureActivity(kv900s(count, delayMs), forwarder, 0, 0.0, -1);
    QPointer<Application::CaptureActivity> running(activity);
    std::atomic<bool> gone { false };
    QObject::connect(
        activity, &QObject::destroyed, &counter, [&gone] { gone = true; }, Qt::DirectConnection);
    manager.addActivity(activity);
    spinUntil([&] { return manager.canStop(); }, 5000);
    QElapsedTimer clock;
    clock.start();
    int const before = counter.seen.size();
    spinUntil([&] { return clock.elapsed() >= windowMs; }, windowMs + 1000);
    int const inWindow = counter.seen.size() - before;
    double const seconds = clock.elapsed() / 1000.0;
    manager.stop();
    spinUntil([&] { return gone.load(); }, 10000);
    // Whatever was handed on before the end reaches the main thread.
    QCoreApplication::processEvents();
    Figures figures;
    figures.readingsPerSecond = inWindow / seconds;
    figures.cyclesPerSecond = figures.readingsPerSecond / count;
    figures.everyReadingOnce = gone.load() && counter.duplicates == 0
        && forwarder.handed.load() == counter.seen.size() && forwarder.completions.load() == 1;
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    Application::Corvane framework;
    framework.initialize(QStringList(), nullptr);
    bool reached = true;

    std::printf("capture of N virtual KV-900s, continuous, through the activity manager\n");
    int const slowWindowMs = Bench::sized(3000, 500);
    int const fastWindowMs = Bench::sized(2000, 300);
    for (int count : { 1, 4, 16 }) {
        // Room for every meter's task beside the cycle, in both runs.
        QThreadPool::globalInstance()->setMaxThreadCount(
            qMax(QThread::idealThreadCount(), count + 2));

        Figures const bare200 = bareCycle(count, 200, slowWindowMs);
        Figures const capture200 = activityCapture(count, 200, slowWindowMs);
        double const ratio = capture200.readingsPerSecond / bare200.readingsPerSecond;
        std::printf("N=%-2d 200 ms per reading: %7.1f readings/s   baseline bare cycle %7.1f "
                    "readings/s   ratio %.2f (reach 0.85)   every reading once: %s\n",
                    count, capture200.readingsPerSecond, bare200.readingsPerSecond, ratio,
                    capture200.everyReadingOnce ? "yes" : "NO");

        Figures const bare0 = bareCycle(count, 0, fastWindowMs);
        Figures const capture0 = activityCapture(count, 0, fastWindowMs);
        std::printf("N=%-2d   0 ms per reading: %7.1f readings/s   baseline bare cycle %7.1f "
                    "readings/s   cycles %.1f of 20 ticks a second (reach 18)   every reading "
                    "once: %s\n",
                    count, capture0.readingsPerSecond, bare0.readingsPerSecond,
                    capture0.cyclesPerSecond, capture0.everyReadingOnce ? "yes" : "NO");
        std::fflush(stdout);
        reached = reached && ratio >= 0.85 && capture0.cyclesPerSecond >= 18.0
            && capture200.everyReadingOnce && capture0.everyReadingOnce;
    }
    std::printf("reach: %s\n", reached ? "met" : "NOT met");
    return 0;
}
