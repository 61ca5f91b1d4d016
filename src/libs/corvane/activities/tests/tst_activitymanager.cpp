/*
 * Runs scripted activities and a simulated meter through ActivityManager and checks what it
 * relays, logs and deletes. ManualActivity and LingeringStopActivity leave their traces in static
 * atomics and a locked journal, because they may run on another thread and be gone before the test
 * looks. Where a start, a relayed state or a deletion comes later, the tests wait with the QTRY
 * macros, which keep the event loop running. The journal is emptied before each test, but the
 * static flags are reset only by the tests that need them.
 */
#include <corvane/testing/shelltesting.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatusmodel.h>

#include <kvsimulator.h>
#include <tovani/kvcolorimeter.h>

#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace Application;
using namespace ShellTesting;

namespace {

// Guards the journal, which start() fills from an activity's thread while the test reads it in the
// main thread.
std::mutex journalLock;
QStringList journal;

void note(QString const &entry)
{
    std::lock_guard<std::mutex> locker(journalLock);
    journal << entry;
}

// Returns a copy made under the lock, so a caller can compare it at leisure while an activity may
// still be adding entries.
QStringList notes()
{
    std::lock_guard<std::mutex> locker(journalLock);
    return journal;
}

// An activity that starts, becomes stoppable and waits to be finished or
// stopped; or finishes at once. Its end is recorded from whichever thread.
class ManualActivity : public Activity
{
    Q_OBJECT

public:
    // The thread choice is made here, before the activity is handed to a manager. With
    // finishAtOnce, start() runs straight through to Finished and the activity never becomes
    // stoppable.
    ManualActivity(QString const &name, bool async, bool finishAtOnce = false)
        : m_name(name)
        , m_finishAtOnce(finishAtOnce)
    {
        setAsynchronous(async);
        // The direct connection runs the lambda in whichever thread deletes the object; a queued
        // call to an object being destroyed would be dropped. The derived part no longer exists at
        // that point, so the lambda touches only the static flag.
        connect(
            this, &QObject::destroyed, this, [] { gone.store(true); }, Qt::DirectConnection);
    }

    QString toString() const override { return m_name; }
    // Runs in the caller's thread. Finished comes last, because the activity may be deleted once
    // that state is out.
    void stop() override
    {
        ++stops;
        setState(StoppableOff);
        setState(Stopped);
        setState(Finished);
    }
    // The regular end, without Stopped, so a test can tell it from an end through stop().
    void finishNow()
    {
        setState(StoppableOff);
        setState(Finished);
    }

    // Shared by all instances: the deletion of any ManualActivity raises it, so a test lowers it
    // before waiting for a particular one.
    static std::atomic<bool> gone;
    // Kept outside the object, which its thread may delete at any time
    // after it finished.
    static std::atomic<int> stops;
    // Null until start() has run; atomic because it is written on the activity's thread and read
    // by the test.
    std::atomic<QThread *> startThread { nullptr };

protected slots:
    // The thread and the name are recorded before the first state goes out, so a test that has
    // seen the activity become stoppable can rely on both.
    void start() override
    {
        startThread.store(QThread::currentThread());
        note(m_name);
        setState(Started);
        // Nothing may follow Finished, hence the early return before StoppableOn.
        if (m_finishAtOnce) {
            setState(Finished);
            return;
        }
        setState(StoppableOn);
    }

private:
    QString m_name;
    bool m_finishAtOnce;
};

std::atomic<bool> ManualActivity::gone { false };
std::atomic<int> ManualActivity::stops { 0 };

// An asynchronous activity that, like a capture ended by the user, emits
// Finished from inside stop() in the caller's (main) thread and still runs
// its own code for a while once that emission has returned.
class LingeringStopActivity : public Activity
{
    Q_OBJECT

public:
    LingeringStopActivity()
    {
        setAsynchronous(true);
        connect(
            this, &QObject::destroyed, this, [] { gone.store(true); }, Qt::DirectConnection);
    }

    QString toString() const override { return QStringLiteral("lingering"); }
    void stop() override
    {
        setState(StoppableOff);
        setState(Stopped);
        setState(Finished);
        // Time enough for the activity's thread to act on a disposal handed
        // to it during the emission.
        QThread::msleep(150);
        // Only statics are used from here on, so a deletion that came too early is recorded as
        // false instead of being read from a dead object.
        aliveAfterFinished.store(!gone.load());
    }

    static std::atomic<bool> gone;
    static std::atomic<bool> aliveAfterFinished;

protected slots:
    void start() override
    {
        setState(Started);
        setState(StoppableOn);
    }
};

std::atomic<bool> LingeringStopActivity::gone { false };
std::atomic<bool> LingeringStopActivity::aliveAfterFinished { false };

// Sends meter reports without being a meter.
class NotAMeter : public QObject
{
    Q_OBJECT

signals:
    void status(Meter::MeterStatus const &status);
};

} // namespace

class tst_ActivityManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initializeFramework(); }

    void init()
    {
        std::lock_guard<std::mutex> locker(journalLock);
        journal.clear();
    }

    // With one activity running, a manager built with false turns a second one away: addActivity()
    // returns false, a warning is logged and the refused object is deleted without having been
    // started.
    void refusedActivityIsLoggedAndDeleted()
    {
        ActivityManager manager(false);
        auto *first = new ManualActivity("first", true);
        QVERIFY(manager.addActivity(first));
        QTRY_VERIFY(first->canStop());
        QCOMPARE(manager.runningActivity(), first);
        // The activity raised its own flag on another thread and the manager's may lag behind it,
        // so this one is waited for separately.
        QTRY_VERIFY(manager.canStop());

        std::atomic<bool> refusedGone { false };
        auto *second = new ManualActivity("second", true);
        connect(second, &QObject::destroyed, [&refusedGone] { refusedGone = true; });
        // The caller learns of the refusal at once, not only from the log.
        QVERIFY(!manager.addActivity(second));
        QTRY_VERIFY(refusedGone.load());
        QCOMPARE(manager.activities(), QList<Activity *>() << first);
        QList<LogRow> rows;
        for (int row = 0; row < manager.statusModel()->rowCount(); ++row) {
            ActivityStatus const s = manager.statusModel()->status(row);
            rows.append({ s.type(), s.number(), s.title(), s.description() });
        }
        QVERIFY(hasRow(rows, ActivityStatus::Warning, 0, QString(),
                       "Another activity is running: \"second\" was not started."));
        // start() notes the name, so its absence shows that the refused activity never ran.
        QVERIFY(!notes().contains("second"));

        // The running activity was started on a thread of its own.
        QVERIFY(first->startThread.load() != QThread::currentThread());
        // The deletion of the second activity has already raised this shared flag; without the
        // reset the wait below would pass before the first one is gone.
        ManualActivity::gone = false;
        // Created after Started and StoppableOn have been relayed, so finishNow() leaves exactly
        // two entries: StoppableOff and Finished.
        QSignalSpy states(&manager, &ActivityManager::stateChanged);
        first->finishNow();
        QTRY_VERIFY(ManualActivity::gone.load());
        QVERIFY(!manager.runningActivity());
        QVERIFY(manager.activities().isEmpty());
        QVERIFY(!manager.canStop());
        QCOMPARE(states.count(), 2);
        QCOMPARE(states.at(0).at(0).value<Activity::ActivityState>(), Activity::StoppableOff);
        QCOMPARE(states.at(1).at(0).value<Activity::ActivityState>(), Activity::Finished);
    }

    // A manager built with true accepts activities while others are waiting and runs them in the
    // order they were added.
    void queuedActivitiesRunInTurn()
    {
        ActivityManager manager(true);
        for (QString const &name : { "a", "b", "c" })
            QVERIFY(manager.addActivity(new ManualActivity(name, false, true)));
        // Each of them ends within its own start(), yet all three are still listed here, as the
        // event loop has not run since they were added.
        QCOMPARE(manager.activities().size(), 3);
        QTRY_VERIFY(manager.activities().isEmpty());
        QCOMPARE(notes(), QStringList({ "a", "b", "c" }));
        // One row for each activity that ran, holding its toString() as the description: row 0 is
        // "a", row 1 "b", row 2 "c".
        QCOMPARE(manager.statusModel()->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            ActivityStatus const logged = manager.statusModel()->status(row);
            QCOMPARE(logged.type(), ActivityStatus::Information);
            QVERIFY(logged.title().isEmpty());
            QCOMPARE(logged.description(), QString(QChar('a' + row)));
        }
    }

    void nullsAndRepeatedEndsChangeNothing()
    {
        ActivityManager manager(false);
        QVERIFY(!manager.addActivity(nullptr));
        manager.removeActivity(nullptr);
        QVERIFY(manager.activities().isEmpty());

        QSignalSpy states(&manager, &ActivityManager::stateChanged);
        auto *activity = new ManualActivity("twice", false);
        manager.addActivity(activity);
        // The activity runs in this thread, so once its name is seen here its whole start() has
        // returned and it is stoppable.
        QTRY_COMPARE(notes(), QStringList { "twice" });
        // A second Finished after the first, as a stopped cycle would send.
        activity->finishNow();
        // The event loop has not turned since finishNow(), so the activity has not been disposed
        // of yet and can still send its second Finished.
        activity->setState(Activity::Finished);
        int finished = 0;
        // The other states are relayed too, so only the Finished ones are counted; each comparison
        // adds 0 or 1.
        for (auto const &arguments : states)
            finished += arguments.at(0).value<Activity::ActivityState>() == Activity::Finished;
        QCOMPARE(finished, 1);
        QVERIFY(!manager.runningActivity());
    }

    // The flag is announced only when it changes: true, true, false makes two emissions out of
    // three calls. No activity is needed for that.
    void canStopMirrorsOnce()
    {
        ActivityManager manager(false);
        QSignalSpy states(&manager, &ActivityManager::stateChanged);
        manager.setCanStop(true);
        manager.setCanStop(true);
        manager.setCanStop(false);
        QCOMPARE(states.count(), 2);
        QCOMPARE(states.at(0).at(0).value<Activity::ActivityState>(), Activity::StoppableOn);
        QCOMPARE(states.at(1).at(0).value<Activity::ActivityState>(), Activity::StoppableOff);
    }

    void stopReachesAStoppableActivity()
    {
        ManualActivity::gone = false;
        ManualActivity::stops = 0;
        auto manager = std::make_unique<ActivityManager>(false);
        auto *activity = new ManualActivity("long", true);
        manager->addActivity(activity);
        QTRY_VERIFY(manager->canStop());
        manager->stop();
        // The activity's stop() has been run inside the manager's, so the count is there without
        // waiting; only the deletion comes later.
        QCOMPARE(ManualActivity::stops.load(), 1);
        QTRY_VERIFY(ManualActivity::gone.load());

        // The destructor stops what still runs.
        ManualActivity::gone = false;
        // The first activity is deleted by now, so the pointer is given a new object. The stop
        // counter is kept on purpose and goes from 1 to 2.
        activity = new ManualActivity("at exit", true);
        manager->addActivity(activity);
        QTRY_VERIFY(manager->canStop());
        manager.reset();
        QCOMPARE(ManualActivity::stops.load(), 2);
        QTRY_VERIFY(ManualActivity::gone.load());
    }

    // An activity stopped in the main thread is disposed of only once the
    // emission of its Finished has returned; a manager that goes before its
    // next turn of the event loop still disposes of it.
    void stoppedActivityOutlivesItsFinishedEmission_data()
    {
        QTest::addColumn<bool>("managerGoesAtOnce");
        QTest::newRow("event loop runs") << false;
        QTest::newRow("manager destroyed at once") << true;
    }
    void stoppedActivityOutlivesItsFinishedEmission()
    {
        QFETCH(bool, managerGoesAtOnce);
        // Both rows share these statics, and the deletion at the end of the first row leaves the
        // flag raised for the second.
        LingeringStopActivity::gone = false;
        LingeringStopActivity::aliveAfterFinished = false;
        auto manager = std::make_unique<ActivityManager>(false);
        QSignalSpy states(manager.get(), &ActivityManager::stateChanged);
        manager->addActivity(new LingeringStopActivity);
        QTRY_VERIFY(manager->canStop());
        manager->stop();
        // The manager's stop() returns only after the activity's own stop() has slept and looked
        // at the flag, so the answer is ready here.
        QVERIFY(LingeringStopActivity::aliveAfterFinished.load());
        // The manager lets go of the activity as soon as Finished is sent, although the object
        // itself still exists.
        QVERIFY(!manager->runningActivity());
        QVERIFY(!manager->canStop());
        QCOMPARE(states.last().at(0).value<Activity::ActivityState>(), Activity::Finished);
        if (managerGoesAtOnce)
            manager.reset();
        QTRY_VERIFY(LingeringStopActivity::gone.load());
    }

    // A KV-510 on the simulator reports a weak light as an error.
    void meterErrorIsLogged()
    {
        SimulatedKV kv;
        QVERIFY(kv.isListening());
        ActivityManager manager(false);
        manager.registerMeter(kv.meter().data());
        QVERIFY(kv.meter()->open());
        kv.simulator().setMeasurementCode(-305);
        kv.simulator().setMeasureDelay(10);
        QVERIFY(!kv.meter()->measure());

        ActivityStatusModel *const model = manager.statusModel();
        // Keeps the last error row, as other rows may surround it; -1 means that none was found.
        int found = -1;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->status(row).type() == ActivityStatus::Error)
                found = row;
        }
        QVERIFY(found >= 0);
        ActivityStatus const logged = model->status(found);
        // The simulator stores the serial number SIM00001; the driver reads an
        // eight-character serial number back as "A" and its last five.
        QCOMPARE(logged.title(), "KV-510-" + QString::fromLatin1(kv.meter()->serialNumber()));
        QCOMPARE(logged.title(), QString("KV-510-A00001"));
        QCOMPARE(logged.number(), qint64(-305));
        // The type column shows an icon and gives its text only as a tool tip, while the
        // description column repeats its text in the tool tip.
        QCOMPARE(model->data(model->index(found, 1), Qt::ToolTipRole).toString(), QString("Error"));
        QCOMPARE(model->data(model->index(found, 2), Qt::DisplayRole).toString(),
                 QString("Weak light"));
        QCOMPARE(model->data(model->index(found, 2), Qt::ToolTipRole).toString(),
                 QString("Weak light"));
        QVERIFY(!model->data(model->index(found, 1), Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(model->data(model->index(found, 0), Qt::DisplayRole).toDateTime(),
                 logged.timeStamp());

        // Counted before the meter is taken off, so that the second failing measurement can be
        // shown to add no row.
        int const rows = model->rowCount();
        manager.unregisterMeter(kv.meter().data());
        QVERIFY(!kv.meter()->measure());
        QCOMPARE(model->rowCount(), rows);
    }

    void reportsOfOthersHaveNoTitle()
    {
        ActivityManager manager(false);
        NotAMeter other;
        // The string form drops const and the reference when it normalizes a signature, so the
        // signal matches the slot. The sender is no meter, which is what leaves the title empty
        // further down.
        QVERIFY(connect(&other, SIGNAL(status(Meter::MeterStatus)), &manager,
                        SLOT(meterStatus(Meter::MeterStatus))));
        QSignalSpy relayed(&manager, &ActivityManager::status);
        emit other.status(Meter::MeterStatus(Meter::MeterStatus::Warning, 12, "odd",
                                             QDateTime::currentDateTime()));
        QCOMPARE(relayed.count(), 1);
        auto const logged = relayed.at(0).at(0).value<ActivityStatus>();
        QVERIFY(logged.title().isEmpty());
        QCOMPARE(logged.type(), ActivityStatus::Warning);
        QCOMPARE(logged.number(), qint64(12));
        QCOMPARE(logged.description(), QString("odd"));
    }

    void logKeepsItsNewestRows()
    {
        ActivityManager manager(false);
        ActivityStatusModel *const model = manager.statusModel();
        // Attached before any row exists, so it checks the model's signals through every insertion
        // and removal that follows.
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->maximumRowCount(), ActivityStatusModel::defaultMaximumRowCount());
        // With room for three, the reports 1 to 5 leave 3, 4 and 5, the oldest at row 0.
        model->setMaximumRowCount(3);
        for (int i = 1; i <= 5; ++i)
            manager.report(ActivityStatus::Information, "t", QString::number(i));
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->status(0).description(), QString("3"));
        QCOMPARE(model->status(2).description(), QString("5"));
        // A lower limit cuts the rows at once, from the oldest end, so only 5 is left.
        model->setMaximumRowCount(1);
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->status(0).description(), QString("5"));
        // Asking for 0 leaves the limit at 1.
        model->setMaximumRowCount(0);
        QCOMPARE(model->maximumRowCount(), 1);
    }

    // The log cannot be edited through the model interface, and clearing it removes the rows while
    // the three columns and their headers stay.
    void clearedLogKeepsItsColumns()
    {
        ActivityManager manager(false);
        ActivityStatusModel *const model = manager.statusModel();
        manager.report(ActivityStatus::Success, "t", "done");
        QVERIFY(!model->setData(model->index(0, 2), "changed"));
        QVERIFY(!model->setHeaderData(0, Qt::Horizontal, "changed"));
        QCOMPARE(model->status(0).description(), QString("done"));
        model->clearActivity();
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Time"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QString("Description"));
        // The header of the type column has an icon in place of a text.
        QVERIFY(!model->headerData(1, Qt::Horizontal).isValid());
        QVERIFY(!model->headerData(1, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!model->headerData(0, Qt::Vertical).isValid());
    }
};

VISTREL_TEST(tst_ActivityManager)
#include "tst_activitymanager.moc"
