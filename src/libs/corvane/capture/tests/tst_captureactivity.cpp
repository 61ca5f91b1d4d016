#include <corvane/testing/shelltesting.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatusmodel.h>
#include <corvane/capture/captureactivity.h>

#include <kvsimulator.h>
#include <meter/tcpchannel.h>
#include <tovani/kvcolorimeter.h>

#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>

using namespace Application;
using namespace ShellTesting;

namespace {

// A KV-900 that counts its measurements.
class CountingKV900 : public Colorimeter::VirtualColorimeter
{
    Q_OBJECT

public:
    explicit CountingKV900(int delayMs)
    {
        setMeasurementDelay(delayMs);
        setMode(Tristimulus);
        open();
    }
    bool measure() override
    {
        ++measures;
        return VirtualColorimeter::measure();
    }
    std::atomic<int> measures { 0 };
};

// A counting KV-900 whose first measurement, once taken, waits for the
// test's word: the cycle it belongs to stays under way until then.
class HoldingKV900 : public CountingKV900
{
public:
    using CountingKV900::CountingKV900;
    bool measure() override
    {
        bool const taken = CountingKV900::measure();
        if (measures.load() == 1) {
            m_held.release();
            m_release.acquire();
        }
        return taken;
    }
    // Asked on the test's thread only.
    bool isHeld()
    {
        m_wasHeld = m_wasHeld || m_held.tryAcquire();
        return m_wasHeld;
    }
    void letGo() { m_release.release(); }

    // Lets the measurement go on the way out of a test, so that a failed
    // check leaves no cycle waiting while the application ends.
    class LetGoOnExit
    {
    public:
        explicit LetGoOnExit(HoldingKV900 &meter)
            : m_meter(meter)
        { }
        ~LetGoOnExit() { m_meter.letGo(); }
        LetGoOnExit(LetGoOnExit const &) = delete;
        LetGoOnExit &operator=(LetGoOnExit const &) = delete;

    private:
        HoldingKV900 &m_meter;
    };

private:
    QSemaphore m_held;
    QSemaphore m_release;
    bool m_wasHeld = false;
};

// Holds the thread an object lives in, from inside its event loop, until
// let go or destroyed: meanwhile no timer of that thread fires and no
// queued call reaches it.
class ThreadHold
{
public:
    explicit ThreadHold(QObject *object)
    {
        auto const held = m_held;
        auto const release = m_release;
        QMetaObject::invokeMethod(
            object,
            [held, release] {
                held->release();
                release->acquire();
            },
            Qt::QueuedConnection);
    }
    ~ThreadHold() { letGo(); }
    ThreadHold(ThreadHold const &) = delete;
    ThreadHold &operator=(ThreadHold const &) = delete;

    // Asked on the test's thread only.
    bool isHeld()
    {
        m_wasHeld = m_wasHeld || m_held->tryAcquire();
        return m_wasHeld;
    }
    void letGo()
    {
        if (!m_letGo)
            m_release->release();
        m_letGo = true;
    }

private:
    // Shared with the call, which may come after a failed test has gone.
    std::shared_ptr<QSemaphore> const m_held = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> const m_release = std::make_shared<QSemaphore>();
    bool m_wasHeld = false;
    bool m_letGo = false;
};

// What reached a receiver, kept by the test: it outlives the receiver, so
// a call that reaches the receiver after it has gone is counted there.
struct Tally
{
    std::atomic<int> readings { 0 };
    std::atomic<int> completions { 0 };
    std::atomic<bool> gone { false };
    // Calls that came once the receiver had gone.
    std::atomic<int> late { 0 };
};

// A receiver that tells the test's tally of every call.
class TallyingReceiver : public Application::CaptureReceiver
{
public:
    explicit TallyingReceiver(Tally &tally)
        : m_tally(tally)
    { }
    ~TallyingReceiver() override { m_tally.gone = true; }
    Meter::MeterPtr meter() const override { return Meter::MeterPtr(); }
    void onCaptureCompeted() override { count(m_tally.completions); }
    void addReading(QSharedPointer<Meter::IReading>, short) override { count(m_tally.readings); }

private:
    void count(std::atomic<int> &calls)
    {
        ++calls;
        if (m_tally.gone)
            ++m_tally.late;
    }
    Tally &m_tally;
};

// Watches an activity from construction to deletion.
struct Watch
{
    explicit Watch(Activity *activity)
        : recorder(new StateRecorder(activity))
    { }
    std::unique_ptr<StateRecorder> recorder;

    bool gone() const { return recorder->isGone(); }
    int reportsSaying(QString const &text) const
    {
        int n = 0;
        for (ActivityStatus const &report : recorder->reports())
            n += report.description() == text;
        return n;
    }
};

using States = QList<Activity::ActivityState>;

// A KV-510 served by its own program, and the maker's meter open on it.
struct ServedKV510
{
    TestSupport::ServedMeter server;
    QSharedPointer<Tovani::KVColorimeter> meter;

    QString open()
    {
        QString const address = server.start(QStringLiteral(KVSIMULATOR_SERVE), {});
        if (address.isEmpty())
            return server.error();
        meter.reset(new Tovani::KVColorimeter("KV-510"));
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(
            QStringLiteral("127.0.0.1"), quint16(address.section(QLatin1Char(':'), 1).toUInt()));
        meter->setChannel(channel);
        return meter->open() ? QString() : QStringLiteral("%1 did not open").arg(address);
    }
};

} // namespace

class tst_CaptureActivity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initializeFramework(); }

    void descriptionAndTimer_data()
    {
        QTest::addColumn<int>("repeat");
        QTest::addColumn<double>("delay");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("interval");
        QTest::addColumn<double>("storedDelay");
        QTest::newRow("three with a pause")
            << 3 << 1.5 << "Capturing...3 reading(s) with 1.5 second(s) pause" << 1500 << 1.5;
        QTest::newRow("repeat 0") << 0 << 0.0 << "Capturing...continuously" << 50 << 0.0;
        QTest::newRow("once") << 1 << 0.0 << "Capturing..." << 50 << 0.0;
        QTest::newRow("until stopped")
            << -1 << 0.5 << "Capturing...continuously with 0.5 second(s) pause" << 500 << 0.5;
        QTest::newRow("negative delay") << 1 << -2.0 << "Capturing..." << 50 << 0.0;
        QTest::newRow("truncated interval")
            << 2 << 1.2345 << "Capturing...2 reading(s) with 1.2 second(s) pause" << 1234 << 1.2345;
    }

    void descriptionAndTimer()
    {
        QFETCH(int, repeat);
        QFETCH(double, delay);
        QFETCH(QString, text);
        QFETCH(int, interval);
        QFETCH(double, storedDelay);
        Receiver receiver;
        CaptureActivity activity({ kv900() }, receiver, 0, delay, repeat);
        QCOMPARE(activity.toString(), text);
        QCOMPARE(activity.delay(), storedDelay);
        QCOMPARE(activity.repeat(), repeat);
        QVERIFY(activity.isAsynchronous());
        QVERIFY(!activity.abortOnCaptureError());
        auto *timer = activity.findChild<QTimer *>();
        QVERIFY(timer);
        QCOMPARE(timer->interval(), interval);
    }

    // Three cycles a second apart from one KV-900, each reading with the
    // caller's hint; the run ends by itself, once. The readings and the end
    // reach the receiver on its own thread, the test's, where a receiver's
    // widgets live.
    void threeReadingsASecondApart()
    {
        ShellApplication application;
        Receiver receiver;
        auto *activity = new CaptureActivity({ kv900(true, 200) }, receiver, 7, 1.0, 3);
        Watch watch(activity);
        application.activityManager()->addActivity(activity);
        QTRY_VERIFY_WITH_TIMEOUT(watch.gone(), 10000);

        QCOMPARE(receiver.readingCount(), 3);
        QCOMPARE(receiver.hints(), QList<short>({ 7, 7, 7 }));
        // Taken about a second apart: the later cycles start on the ticks,
        // the first at once (as soon as a pool thread takes it).
        QList<QDateTime> const at = receiver.takenAt();
        qint64 const first = at.at(0).msecsTo(at.at(1));
        qint64 const second = at.at(1).msecsTo(at.at(2));
        QVERIFY2(first > 0 && first < 1400, qPrintable(QString::number(first)));
        QVERIFY2(second > 850 && second < 1400, qPrintable(QString::number(second)));
        QCOMPARE(watch.recorder->states(),
                 States({ Activity::Started, Activity::StoppableOn, Activity::StoppableOff,
                          Activity::Finished }));
        QCOMPARE(receiver.completions(), 1);
        QCOMPARE(receiver.threads(), QSet<QThread *> { QThread::currentThread() });
        QList<LogRow> const rows = logRows(application);
        QVERIFY(hasRow(rows, ActivityStatus::Information, 0, QString(),
                       "Capturing...3 reading(s) with 1.0 second(s) pause"));
        QVERIFY(!application.activityManager()->runningActivity());
    }

    // A tool closed while its capture winds down (the receiver goes with
    // it): a reading still on its way through the activity's thread, and
    // the run's end, reach nothing. (Without the gate the sanitizers see a
    // use of the freed receiver.)
    void aReceiverGoneGetsNothing()
    {
        ShellApplication application;
        Tally tally;
        auto *receiver = new TallyingReceiver(tally);
        auto *activity = new CaptureActivity({ kv900(true, 5) }, *receiver, 0, 0.0, -1);
        Watch watch(activity);
        application.activityManager()->addActivity(activity);
        QTRY_VERIFY_WITH_TIMEOUT(tally.readings >= 1, 10000);

        // The activity's thread is held while a reading queues behind it
        // and the receiver goes.
        QSharedPointer<Colorimeter::VirtualColorimeter> const other = kv900(true, 0);
        QVERIFY(other->measure());
        Meter::IReadingPtr const late = other->reading();
        QVERIFY(late);
        ThreadHold hold(activity);
        QTRY_VERIFY_WITH_TIMEOUT(hold.isHeld(), 10000);
        emit activity->dataAvailable(late);
        delete receiver;
        int const received = tally.readings;
        hold.letGo();

        application.activityManager()->stop();
        QTRY_VERIFY_WITH_TIMEOUT(watch.gone(), 10000);
        QVERIFY(!application.activityManager()->runningActivity());
        // The queued reading and the run's end came after the receiver had
        // gone: neither reached it.
        QCOMPARE(tally.late.load(), 0);
        QCOMPARE(tally.readings.load(), received);
        QCOMPARE(tally.completions.load(), 0);
    }

    // The user stops a 30 s measurement of the KV-510 on the simulator: the
    // abort reaches the instrument, the run ends once and takes nothing more.
    void stopAbortsALongMeasurement()
    {
        SimulatedKV kv;
        QVERIFY(kv.isListening());
        QVERIFY(kv.meter()->open());
        kv.simulator().setMeasureDelay(30000);
        ShellApplication application;
        Receiver receiver;
        auto *activity = new CaptureActivity({ kv.meterPtr() }, receiver, 1, 0.0, -1);
        Watch watch(activity);
        application.activityManager()->addActivity(activity);
        QTRY_VERIFY_WITH_TIMEOUT(kv.simulator().isMeasuring() && kv.meter()->canAbort(), 10000);
        QTRY_VERIFY(application.activityManager()->canStop());

        QElapsedTimer clock;
        clock.start();
        application.activityManager()->stop();
        QVERIFY2(clock.elapsed() < 5000, "the stop waited for the measurement");
        QTRY_VERIFY_WITH_TIMEOUT(watch.gone(), 10000);

        QVERIFY(kv.simulator().count(31) >= 1);
        QCOMPARE(kv.simulator().count(30), 1);
        QCOMPARE(watch.recorder->states(),
                 States({ Activity::Started, Activity::StoppableOn, Activity::StoppableOff,
                          Activity::Stopped, Activity::Finished }));
        QCOMPARE(receiver.completions(), 1);
        QCOMPARE(receiver.readingCount(), 0);
        QVERIFY(!application.activityManager()->canStop());
        // The meter's own report of the abort was relayed under its name,
        // as information: the user's own stop is not an error.
        QTRY_VERIFY(hasRow(logRows(application), ActivityStatus::Information, -106,
                           "KV-510-" + QString::fromLatin1(kv.meter()->serialNumber()),
                           "Measurement aborted."));
        for (LogRow const &row : logRows(application))
            QVERIFY2(row.type != ActivityStatus::Error, qPrintable(row.description));
    }

    // The meter stops answering in the middle of a capture (its program is
    // paused): the user's stop returns at once instead of waiting out the
    // measurement's read wait, and the meter is free again soon after.
    void stopReturnsAtOnceAgainstASilentMeter()
    {
        KVImages::Meter description;
        description.asyncMeasurement = false; // one long wait per measurement
        SimulatedKV kv(description);
        QVERIFY(kv.isListening());
        QVERIFY(kv.meter()->open());
        kv.simulator().setMeasureDelay(50);
        ShellApplication application;
        Receiver receiver;
        auto *activity = new CaptureActivity({ kv.meterPtr() }, receiver, 1, 0.0, -1);
        Watch watch(activity);
        application.activityManager()->addActivity(activity);
        QTRY_VERIFY_WITH_TIMEOUT(receiver.readingCount() >= 1, 10000);
        // From now on every exchange waits out its read wait (one to ten
        // seconds). Every request before the silence was answered; the
        // first one after it holds the capture in its wait.
        kv.simulator().clearCommands();
        kv.simulator().setSilent(true);
        int const answered = kv.simulator().commands().size();
        QTRY_VERIFY_WITH_TIMEOUT(kv.simulator().commands().size() > answered, 10000);
        QVERIFY(kv.meter()->isBusy());

        QElapsedTimer clock;
        clock.start();
        application.activityManager()->stop();
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QTRY_VERIFY_WITH_TIMEOUT(!kv.meter()->isBusy(), 1500);
        QTRY_VERIFY_WITH_TIMEOUT(watch.gone(), 3000);
        QCOMPARE(receiver.completions(), 1);
        QCOMPARE(watch.recorder->count(Activity::Finished), 1);
        // The exchange the stop cut short is no error of the meter.
        for (LogRow const &row : logRows(application))
            QVERIFY2(row.type != ActivityStatus::Error, qPrintable(row.description));
        kv.simulator().setSilent(false);
    }

    // A stop during a measurement that cannot be aborted: the measurement
    // completes, its reading is dropped, and the run finishes once.
    void readingAfterAStopIsDropped()
    {
        ShellApplication application;
        Receiver receiver;
        auto meter = QSharedPointer<CountingKV900>::create(600);
        auto *activity = new CaptureActivity({ meter }, receiver, 0, 0.0, -1);
        Watch watch(activity);
        application.activityManager()->addActivity(activity);
        QTRY_VERIFY(meter->isBusy());
        application.activityManager()->stop();
        QTRY_VERIFY_WITH_TIMEOUT(watch.gone(), 10000);
        QCOMPARE(receiver.readingCount(), 0);
        QCOMPARE(meter->measures.load(), 1);
        QCOMPARE(watch.recorder->count(Activity::Finished), 1);
        QCOMPARE(watch.recorder->states().mid(2),
                 States({ Activity::StoppableOff, Activity::Stopped, Activity::Finished }));
        QCOMPARE(receiver.completions(), 1);
    }

    // Runs that end by their count take exactly their cycles: no late tick
    // starts another once the run is over.
    void cycleCountIsExact_data()
    {
        QTest::addColumn<int>("repeat");
        QTest::addColumn<int>("cycles");
        QTest::newRow("repeat 0") << 0 << 1;
        QTest::newRow("repeat 1") << 1 << 1;
        QTest::newRow("repeat 3") << 3 << 3;
    }

    void cycleCountIsExact()
    {
        QFETCH(int, repeat);
        QFETCH(int, cycles);
        ShellApplication application;
        Receiver receiver;
        auto meter = QSharedPointer<CountingKV900>::create(120);
        auto *activity = new CaptureActivity({ meter }, receiver, 0, 0.0, repeat);
        Watch watch(activity);
        application.activityManager()->addActivity(activity);
        QTRY_VERIFY_WITH_TIMEOUT(watch.gone(), 10000);
        QCOMPARE(meter->measures.load(), cycles);
        QCOMPARE(receiver.readingCount(), cycles);
        QCOMPARE(watch.recorder->count(Activity::Finished), 1);
        // Ticks during a cycle are skipped silently with no pause.
        QCOMPARE(watch.reportsSaying("Busy... Skipping time cycle"), 0);
    }

    void busyTicksAreReported()
    {
        ShellApplication application;
        Receiver receiver;
        auto *activity = new CaptureActivity({ kv900(true, 1200) }, receiver, 0, 0.5, 2);
        Watch watch(activity);
        application.activityManager()->addActivity(activity);
        QTRY_VERIFY_WITH_TIMEOUT(watch.gone(), 15000);
        QCOMPARE(receiver.readingCount(), 2);
        QCOMPARE(watch.reportsSaying("Busy... Skipping time cycle"), 4);
        // The second cycle started on a tick after the first had ended.
        QList<QDateTime> const at = receiver.takenAt();
        QVERIFY(at.at(0).msecsTo(at.at(1)) >= 1200);
        for (ActivityStatus const &report : watch.recorder->reports()) {
            if (report.description().startsWith("Busy")) {
                QCOMPARE(report.type(), ActivityStatus::Information);
                QCOMPARE(report.number(), qint64(-1));
                QCOMPARE(report.title(), QString("Capture"));
            }
        }
    }

    void closedMeterIsReportedEachCycle()
    {
        ShellApplication application;
        Receiver receiver;
        auto *activity = new CaptureActivity({ kv900(true), kv900(false) }, receiver, 0, 0.0, 2);
        Watch watch(activity);
        application.activityManager()->addActivity(activity);
        QTRY_VERIFY_WITH_TIMEOUT(watch.gone(), 10000);
        QCOMPARE(receiver.readingCount(), 2);
        QCOMPARE(watch.reportsSaying("The meter is not available"), 2);
        QTRY_VERIFY(hasRow(logRows(application), ActivityStatus::Error, -1, "Capture",
                           "The meter is not available"));
    }

    void nothingToCapture_data()
    {
        QTest::addColumn<QList<Meter::MeterPtr>>("meters");
        QTest::addColumn<QString>("report");
        QTest::newRow("no meters") << QList<Meter::MeterPtr>() << "No meters available";
        QTest::newRow("all closed") << QList<Meter::MeterPtr>({ kv900(false), kv900(false) })
                                    << "None of the meters are open";
    }

    void nothingToCapture()
    {
        QFETCH(QList<Meter::MeterPtr>, meters);
        QFETCH(QString, report);
        ShellApplication application;
        Receiver receiver;
        auto *activity = new CaptureActivity(meters, receiver, 0, 0.0, 1);
        Watch watch(activity);
        application.activityManager()->addActivity(activity);
        QTRY_VERIFY(watch.gone());
        QCOMPARE(watch.recorder->states(),
                 States({ Activity::Started, Activity::Stopped, Activity::Finished }));
        QCOMPARE(watch.recorder->reports().size(), 1);
        QCOMPARE(watch.recorder->reports().at(0).type(), ActivityStatus::Error);
        QCOMPARE(watch.recorder->reports().at(0).number(), qint64(0));
        QCOMPARE(watch.recorder->reports().at(0).description(), report);
        QCOMPARE(receiver.completions(), 1);
        QCOMPARE(receiver.readingCount(), 0);
    }

    // With abort on capture error, a failed measurement (a weak light on
    // the KV-510) stops the run at the next tick.
    void captureErrorStopsTheRun()
    {
        SimulatedKV kv;
        QVERIFY(kv.isListening());
        QVERIFY(kv.meter()->open());
        kv.simulator().setMeasureDelay(10);
        kv.simulator().setMeasurementCode(-305);
        ShellApplication application;
        Receiver receiver;
        auto *activity = new CaptureActivity({ kv.meterPtr() }, receiver, 0, 0.0, -1);
        activity->setAbortOnCaptureError(true);
        Watch watch(activity);
        application.activityManager()->addActivity(activity);
        QTRY_VERIFY_WITH_TIMEOUT(watch.gone(), 10000);
        QCOMPARE(kv.simulator().count(30), 1);
        QCOMPARE(receiver.readingCount(), 0);
        QCOMPARE(watch.recorder->states(),
                 States({ Activity::Started, Activity::StoppableOn, Activity::StoppableOff,
                          Activity::Stopped, Activity::Finished }));
        QTRY_VERIFY(hasRow(logRows(application), Meter::MeterStatus::Error, -305,
                           "KV-510-" + QString::fromLatin1(kv.meter()->serialNumber()),
                           "Weak light"));
    }

    // A timed series of the KV-510 alone: it goes in the middle of the run,
    // its simulator ended or the meter closed between two cycles. With
    // abort on capture error on or off, the series stops, names the lost
    // meter once as the user knew it at the start (with its serial number
    // and address) with the reason of the loss, and no reading arrives
    // after the loss.
    void lostMeterStopsTheSeries_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<bool>("abortOnError");
        QTest::newRow("simulator ended, abort on error off") << true << false;
        QTest::newRow("simulator ended, abort on error on") << true << true;
        QTest::newRow("closed between cycles, abort on error off") << false << false;
        QTest::newRow("closed between cycles, abort on error on") << false << true;
    }

    void lostMeterStopsTheSeries()
    {
        QFETCH(bool, dropped);
        QFETCH(bool, abortOnError);
        SimulatedKV kv;
        QVERIFY(kv.isListening());
        QVERIFY(kv.meter()->open());
        // As the meter list shows it while it is open.
        QString const serial = QString::fromLatin1(kv.meter()->serialNumber());
        kv.simulator().setMeasureDelay(10);
        ShellApplication application;
        Receiver receiver;
        auto *activity = new CaptureActivity({ kv.meterPtr() }, receiver, 0, 0.3, -1);
        activity->setAbortOnCaptureError(abortOnError);
        Watch watch(activity);
        application.activityManager()->addActivity(activity);
        QTRY_VERIFY_WITH_TIMEOUT(receiver.readingCount() >= 2, 10000);
        if (dropped) {
            // Its program ends: the connection drops and a new one is refused.
            kv.simulator().peer()->stopListening();
            kv.simulator().peer()->dropConnections();
        } else {
            // Closed between two cycles: the loss is found at the next one.
            QTRY_VERIFY_WITH_TIMEOUT(!kv.meter()->isBusy()
                                         && kv.simulator().count(30) == receiver.readingCount(),
                                     10000);
            QVERIFY(kv.meter()->close());
        }
        QTRY_VERIFY_WITH_TIMEOUT(watch.gone(), 10000);
        QVERIFY(!kv.meter()->isOpen());

        // Its program ended: the reason the channel knows is given. Closed
        // by the user, it is only not connected.
        QString const lost = dropped
            ? QStringLiteral("The connection to KV-510 %1 (127.0.0.1:%2) was lost: it refuses a "
                             "new connection. Nothing was captured and the series stopped. "
                             "Connect it again or select another meter.")
                  .arg(serial)
                  .arg(kv.simulator().port())
            : QStringLiteral("KV-510 %1 (127.0.0.1:%2) is not connected: nothing was "
                             "captured and the series stopped. Connect it again or select "
                             "another meter.")
                  .arg(serial)
                  .arg(kv.simulator().port());
        QCOMPARE(watch.reportsSaying(lost), 1);
        QCOMPARE(watch.reportsSaying("The meter is not available"), 0);
        QTRY_VERIFY(hasRow(logRows(application), ActivityStatus::Error, -1, "Capture", lost));
        QCOMPARE(watch.recorder->states(),
                 States({ Activity::Started, Activity::StoppableOn, Activity::StoppableOff,
                          Activity::Stopped, Activity::Finished }));
        QCOMPARE(receiver.completions(), 1);
        // Every measurement the meter answered before the loss was handed
        // over; none came after (one cut short by the drop gives none).
        int const answered = kv.simulator().count(30);
        QVERIFY(receiver.readingCount() >= 2);
        QVERIFY(receiver.readingCount() >= answered - 1);
        QVERIFY(receiver.readingCount() <= answered);
    }

    // Linked meters: the KV-510 and a KV-900 measure together, and the
    // KV-510 goes between the first two cycles, its simulator ended or the
    // meter closed. The series runs all its cycles: each one after the loss
    // reports "The meter is not available" once and delivers the KV-900's
    // reading; nothing says the series stopped.
    void lostLinkedMeterLeavesTheOthersMeasuring_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<bool>("abortOnError");
        QTest::newRow("simulator ended") << true << false;
        QTest::newRow("closed between cycles") << false << false;
        QTest::newRow("closed between cycles, abort on error on") << false << true;
    }

    void lostLinkedMeterLeavesTheOthersMeasuring()
    {
        QFETCH(bool, dropped);
        QFETCH(bool, abortOnError);
        SimulatedKV kv;
        QVERIFY(kv.isListening());
        QVERIFY(kv.meter()->open());
        kv.simulator().setMeasureDelay(10);
        auto other = QSharedPointer<HoldingKV900>::create(20);
        int const cycles = 8;
        ShellApplication application;
        Receiver receiver;
        auto *activity = new CaptureActivity({ kv.meterPtr(), other }, receiver, 0, 0.2, cycles);
        activity->setAbortOnCaptureError(abortOnError);
        Watch watch(activity);
        // Destroyed before the application.
        HoldingKV900::LetGoOnExit const letOtherGo(*other);
        application.activityManager()->addActivity(activity);
        // The moment between two cycles is made to last, whatever the load
        // (watched for, it passed unseen: the second cycle had begun before
        // the test looked). The KV-900 keeps the first cycle under way while
        // the activity's thread, whose ticks start the cycles, is held; then
        // the cycle ends, and no other starts until the KV-510 has gone.
        QTRY_VERIFY_WITH_TIMEOUT(other->isHeld(), 10000);
        ThreadHold ticks(activity);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.isHeld(), 10000);
        other->letGo();
        QTRY_VERIFY_WITH_TIMEOUT(!activity->isBusy(), 10000);
        QCOMPARE(other->measures.load(), 1);
        QCOMPARE(kv.simulator().count(30), 1);
        if (dropped) {
            kv.simulator().peer()->stopListening();
            kv.simulator().peer()->dropConnections();
        } else {
            QVERIFY(kv.meter()->close());
        }
        ticks.letGo();
        QTRY_VERIFY_WITH_TIMEOUT(watch.gone(), 20000);
        QVERIFY(!kv.meter()->isOpen());

        QCOMPARE(other->measures.load(), cycles);
        QCOMPARE(watch.recorder->states(),
                 States({ Activity::Started, Activity::StoppableOn, Activity::StoppableOff,
                          Activity::Finished }));
        QCOMPARE(receiver.completions(), 1);
        int const notAvailable = watch.reportsSaying("The meter is not available");
        // A KV-510 still closing its link says it is busy instead.
        int const busy = watch.reportsSaying("The meter is busy");
        int const missed = notAvailable + busy;
        int const fromLost = receiver.readingCount() - cycles;
        QStringList said;
        for (ActivityStatus const &report : watch.recorder->reports())
            said << report.description();
        QString const seen = QStringLiteral("%1 from the lost meter; %2")
                                 .arg(fromLost)
                                 .arg(said.join(QStringLiteral(" | ")));
        // The KV-510 gave its reading in the first cycle and none after it
        // went. With the drop, the next cycle may still find it open and
        // fail on the cut link; every other cycle says once that it is not
        // there.
        QVERIFY2(fromLost == 1, qPrintable(seen));
        QVERIFY2(notAvailable >= 1, qPrintable(seen));
        if (dropped)
            QVERIFY2(missed >= cycles - 2 && missed <= cycles - 1, qPrintable(seen));
        else
            QVERIFY2(notAvailable == cycles - 1 && busy == 0, qPrintable(seen));
        for (ActivityStatus const &report : watch.recorder->reports())
            QVERIFY2(!report.description().contains(QLatin1String("series stopped")),
                     qPrintable(report.description()));
    }

    // Two linked KV-510s, each served by its own program, one of them
    // stopped (kill -STOP: its connection stays, nothing answers) before a
    // timed series starts. The stopped meter's first measurement waits out
    // its read waits, seconds long; meanwhile every tick delivers the other
    // meter's reading: a cycle that finds the stopped meter still measuring
    // says it is busy and captures the other, and no tick is skipped.
    void stoppedLinkedMeterHoldsNoCycleBack()
    {
        ServedKV510 healthy;
        ServedKV510 stopped;
        QString problem = healthy.open();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        problem = stopped.open();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(stopped.server.stop());
        ShellApplication application;
        Receiver receiver;
        auto *activity
            = new CaptureActivity({ stopped.meter, healthy.meter }, receiver, 0, 0.5, -1);
        Watch watch(activity);
        application.activityManager()->addActivity(activity);
        // Five ticks take two and a half seconds; the stopped meter's
        // measurement, once under way, is given up only after three read
        // waits of two seconds or more each.
        QTRY_VERIFY_WITH_TIMEOUT(stopped.meter->isBusy(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(receiver.readingCount() >= 5 || !stopped.meter->isBusy(), 30000);
        bool const stillWaiting = stopped.meter->isBusy() && stopped.meter->isOpen();
        int const readings = receiver.readingCount();
        int const skipped = watch.reportsSaying("Busy... Skipping time cycle");
        int const busy = watch.reportsSaying("The meter is busy");
        application.activityManager()->stop();
        // Let go, so that nothing waits for it while the test ends.
        stopped.server.kill();
        QTRY_VERIFY_WITH_TIMEOUT(watch.gone(), 30000);
        QString const seen = QStringLiteral("%1 readings, %2 ticks skipped, %3 busy reports")
                                 .arg(readings)
                                 .arg(skipped)
                                 .arg(busy);
        QVERIFY2(stillWaiting, qPrintable(seen));
        QVERIFY2(readings >= 5, qPrintable(seen));
        QVERIFY2(skipped == 0, qPrintable(seen));
        QVERIFY2(busy >= readings - 1, qPrintable(seen));
    }

    // The log under the model tester while a continuous capture appends
    // (a closed meter reports every cycle) and the oldest rows make way.
    void logModelStaysConsistent()
    {
        ShellApplication application;
        ActivityStatusModel *const model = application.activityManager()->statusModel();
        model->setMaximumRowCount(10);
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Receiver receiver;
        auto *activity
            = new CaptureActivity({ kv900(true, 5), kv900(false) }, receiver, 0, 0.0, -1);
        Watch watch(activity);
        application.activityManager()->addActivity(activity);
        QTRY_VERIFY_WITH_TIMEOUT(watch.reportsSaying("The meter is not available") >= 30, 10000);
        QCOMPARE(model->rowCount(), 10);
        application.activityManager()->stop();
        QTRY_VERIFY(watch.gone());
        QCOMPARE(model->rowCount(), 10);
        QCOMPARE(model->status(9).description(), QString("The meter is not available"));
        int const errors = watch.reportsSaying("The meter is not available");
        QVERIFY2(
            receiver.readingCount() >= errors - 1,
            qPrintable(
                QStringLiteral("%1 readings, %2 errors").arg(receiver.readingCount()).arg(errors)));
    }
};

VISTREL_TEST(tst_CaptureActivity)
#include "tst_captureactivity.moc"
