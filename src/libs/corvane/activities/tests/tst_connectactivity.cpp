/*
 * Checks that ConnectActivity opens or closes a list of meters and reports the ones it cannot
 * handle. ConnectRun gives one activity to the manager of a shell application and attaches a
 * StateRecorder first, so that its states and reports can still be read when the activity is gone.
 * The tests that use it wait for gone() before they look at the meters or the record. A table
 * covers mixed lists, two tests talk to the simulated meter, and the remaining ones use an
 * activity without a manager.
 */
#include <corvane/testing/shelltesting.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/connectactivity.h>

#include <kvsimulator.h>
#include <tovani/kvcolorimeter.h>

#include <testsupport/testregistry.h>

#include <QSignalSpy>
#include <QTest>

using namespace Application;
using namespace ShellTesting;

namespace {

using ConnectActivityStates = QList<Activity::ActivityState>;
using Meters = QList<Meter::MeterPtr>;

// What a report should hold, except its time, which a table cannot know beforehand; the test
// checks only that the time is valid.
struct Expected
{
    int type;
    qint64 number;
    QString title;
    QString description;
};

// Runs a connect activity through an activity manager and keeps what it did.
struct ConnectRun
{
    // Everything is set before the activity is handed over, because the manager decides about its
    // start from then on.
    ConnectRun(Meters const &meters, bool connect, bool async = false)
    {
        auto *activity = new ConnectActivity(meters, connect);
        activity->setAsynchronous(async);
        // Attached before addActivity(), so that not even Started can be missed.
        recorder.reset(new StateRecorder(activity));
        application.activityManager()->addActivity(activity);
    }
    // Declared ahead of the recorder, so it is destroyed after it.
    ShellApplication application;
    std::unique_ptr<StateRecorder> recorder;
    bool gone() const { return recorder->isGone(); }
};

} // namespace

// Lets the list be kept in a QVariant, which is how the test table stores its columns.
Q_DECLARE_METATYPE(QList<Expected>)

class tst_ConnectActivity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initializeFramework(); }

    void construction()
    {
        // The argument says whether the meter starts out open.
        auto const meter = kv900(false);
        ConnectActivity connecting(meter, true);
        ConnectActivity disconnecting(Meters { meter, kv900() }, false);
        // Off the window's thread: opening a meter is an exchange with it.
        QVERIFY(connecting.isAsynchronous());
        QCOMPARE(connecting.toString(), QString("Connecting..."));
        QCOMPARE(disconnecting.toString(), QString("Disconnecting..."));
        // An activity can be built from a single meter or from a list; the single one comes back
        // as a list of one.
        QCOMPARE(connecting.meters(), Meters { meter });
        QCOMPARE(disconnecting.meters().size(), 2);
    }

    void connectAndDisconnect_data()
    {
        QTest::addColumn<QList<int>>("meters"); // 1 open, 0 closed, -1 none
        QTest::addColumn<bool>("connect");
        QTest::addColumn<QList<bool>>("openAfter");
        QTest::addColumn<ConnectActivityStates>("states");
        QTest::addColumn<QList<Expected>>("reports");
        // The course of a run in which at least one meter could be worked on. Meters that do not
        // fit are reported and passed over without ending it.
        ConnectActivityStates const done { Activity::Started, Activity::StoppableOn,
                                           Activity::StoppableOff, Activity::Finished };
        // The course when no meter in the list can be worked on: the activity never becomes
        // stoppable and goes through Stopped to its end.
        ConnectActivityStates const refused { Activity::Started, Activity::Stopped,
                                              Activity::Finished };
        // A stays open and earns the report, B is opened. A report about a single meter has the
        // number -1 and the action as its title.
        QTest::newRow("connect open A and closed B")
            << QList<int> { 1, 0 } << true << QList<bool> { true, true } << done
            << QList<Expected> { { ActivityStatus::Error, -1, "Connect",
                                   "The meter is already connected" } };
        // With nothing to do there is one report for the whole list, not one for each meter; it
        // has the number 0 and no title.
        QTest::newRow("disconnect two closed")
            << QList<int> { 0, 0 } << false << QList<bool> { false, false } << refused
            << QList<Expected> { { ActivityStatus::Error, 0, "",
                                   "There are no meters to disconnect" } };
        QTest::newRow("connect none and closed B")
            << QList<int> { -1, 0 } << true << QList<bool> { false, true } << done
            << QList<Expected> { { ActivityStatus::Error, -1, "Connect",
                                   "The meter is not available" } };
        // The reports follow the order of the list: A is closed without one, then come the absent
        // meter and the closed B.
        QTest::newRow("disconnect open A, none, closed B")
            << QList<int> { 1, -1, 0 } << false << QList<bool> { false, false, false } << done
            << QList<Expected> {
                   { ActivityStatus::Error, -1, "Disconnect", "The meter is not available" },
                   { ActivityStatus::Error, -1, "Disconnect", "The meter is already disconnected" }
               };
        QTest::newRow("connect two open")
            << QList<int> { 1, 1 } << true << QList<bool> { true, true } << refused
            << QList<Expected> { { ActivityStatus::Error, 0, "",
                                   "There are no meters to connect" } };
        // An empty list has a text of its own, unlike a list whose meters are all in the wanted
        // state already.
        QTest::newRow("no meters")
            << QList<int>() << true << QList<bool>() << refused
            << QList<Expected> { { ActivityStatus::Error, 0, "", "No meters available" } };
    }

    void connectAndDisconnect()
    {
        QFETCH(QList<int>, meters);
        QFETCH(bool, connect);
        QFETCH(QList<bool>, openAfter);
        QFETCH(ConnectActivityStates, states);
        QFETCH(QList<Expected>, reports);
        Meters list;
        // A kind of -1 becomes a null pointer, 0 a closed meter and 1 an open one.
        for (int kind : meters)
            list.append(kind < 0 ? Meter::MeterPtr() : Meter::MeterPtr(kv900(kind == 1)));
        ConnectRun run(list, connect);
        QTRY_VERIFY(run.gone());
        // An absent meter counts as not open, and the null check has to come first for that.
        for (int i = 0; i < list.size(); ++i)
            QCOMPARE(list.at(i) && list.at(i)->isOpen(), openAfter.at(i));
        QCOMPARE(run.recorder->states(), states);
        QList<ActivityStatus> const made = run.recorder->reports();
        // A differing size ends the test here, so the loop below never reads past the end of the
        // expected reports.
        QCOMPARE(made.size(), reports.size());
        for (int i = 0; i < made.size(); ++i) {
            QCOMPARE(int(made.at(i).type()), reports.at(i).type);
            QCOMPARE(made.at(i).number(), reports.at(i).number);
            QCOMPARE(made.at(i).title(), reports.at(i).title);
            QCOMPARE(made.at(i).description(), reports.at(i).description);
            QVERIFY(made.at(i).timeStamp().isValid());
        }
        QList<LogRow> const rows = logRows(run.application);
        // The manager logs the activity's text when it starts, ahead of anything the activity
        // reports.
        QCOMPARE(rows.first().description, QString(connect ? "Connecting..." : "Disconnecting..."));
    }

    // The maker's meter on the simulated KV meter, opened and closed by
    // connect activities; its own reports are relayed under its name.
    void kvMeterOverTcp_data()
    {
        QTest::addColumn<bool>("async");
        QTest::newRow("in the manager's thread") << false;
        QTest::newRow("on the pool") << true;
    }

    void kvMeterOverTcp()
    {
        QFETCH(bool, async);
        SimulatedKV kv;
        QVERIFY(kv.isListening());
        {
            // Each run has a block of its own, so the first application is destroyed before the
            // second one starts; the meter and its simulator live on across both.
            ConnectRun run({ kv.meterPtr() }, true, async);
            QTRY_VERIFY_WITH_TIMEOUT(run.gone(), 10000);
            QVERIFY(kv.meter()->isOpen());
            // Counted on the simulator's side, which shows that the request reached it once and
            // was not repeated.
            QCOMPARE(kv.simulator().count(35), 1);
            QVERIFY(run.recorder->reports().isEmpty());
        }
        {
            ConnectRun run({ kv.meterPtr() }, false, async);
            // Longer than the default wait of the QTRY macros, since the exchange with the meter
            // takes its own time.
            QTRY_VERIFY_WITH_TIMEOUT(run.gone(), 10000);
            QVERIFY(!kv.meter()->isOpen());
            QCOMPARE(kv.simulator().count(63), 1);
        }
    }

    // A meter that refuses its identification fails to open; its own report
    // reaches the log under its model (its serial number is known only once
    // it is open).
    void kvMeterReportIsRelayed()
    {
        SimulatedKV kv;
        QVERIFY(kv.isListening());
        // Set before the run starts, so that the very first attempt to open the meter meets the
        // refusal.
        kv.simulator().misbehave(35, MeterTest::PeerAction::wrongHandshake(QByteArray()), 50);
        ConnectRun run({ kv.meterPtr() }, true);
        QTRY_VERIFY_WITH_TIMEOUT(run.gone(), 20000);
        QVERIFY(!kv.meter()->isOpen());
        Meter::MeterStatus const last = kv.meter()->lastStatus();
        QCOMPARE(int(last.type()), int(Meter::MeterStatus::Error));
        QVERIFY(!last.toString().isEmpty());
        QList<ActivityStatus> const made = run.recorder->reports();
        QVERIFY(!made.isEmpty());
        // The title is the model, a hyphen and the serial number. The serial number is still empty
        // here, so the hyphen ends the title.
        QCOMPARE(made.last().title(), QString("KV-510-"));
        QCOMPARE(made.last().description(), last.toString());
        QCOMPARE(made.last().number(), last.code());
        QCOMPARE(made.last().timeStamp(), last.timeStamp());
        // Looks for the same report in the application's log, with the code as its number, and
        // waits in case the row arrives later than the recorder's entry.
        QTRY_VERIFY(hasRow(logRows(run.application), ActivityStatus::Error, last.code(), "KV-510-",
                           last.toString()));
    }

    void stopEndsTheActivityAtOnce()
    {
        auto const meter = kv900(false);
        ConnectActivity activity(meter, true);
        StateRecorder recorder(&activity);
        // Set by hand because start() is never called here. Without it the StoppableOff sent by
        // stop() would change nothing and be missing from the recorded states.
        activity.setState(Activity::StoppableOn);
        activity.stop();
        QCOMPARE(recorder.states(),
                 ConnectActivityStates({ Activity::StoppableOn, Activity::StoppableOff,
                                         Activity::Stopped, Activity::Finished }));
        // The activity was stopped without having been started, so the meter must be as closed as
        // before.
        QVERIFY(!meter->isOpen());
    }
};

VISTREL_TEST(tst_ConnectActivity)
#include "tst_connectactivity.moc"
