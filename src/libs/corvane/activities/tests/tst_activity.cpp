/*
 * Checks the base activity's state handling and the status value it reports. JournalActivity
 * writes hooks and signals into one list, so the table test for setState() can compare both what
 * ran and in which order. The other tests call the setters directly or build ActivityStatus values
 * by hand, with no manager and no second thread involved. QtTest runs initTestCase() before the
 * rest, so the framework is set up by then.
 */
#include <corvane/testing/shelltesting.h>

#include <corvane/activities/activity.h>
#include <corvane/activities/activitystatus.h>

#include <testsupport/testregistry.h>

#include <QSignalSpy>
#include <QTest>

using namespace Application;

namespace {

// An activity that writes every hook call and signal into one journal.
class JournalActivity : public Activity
{
    Q_OBJECT

public:
    // Lambdas connected without a receiver run directly inside the emission, so the order of the
    // journal is the order in which setState() made its calls.
    JournalActivity()
    {
        connect(this, &Activity::started, [this] { journal << "started()"; });
        connect(this, &Activity::stopped, [this] { journal << "stopped()"; });
        connect(this, &Activity::finished, [this] { journal << "finished()"; });
        // The state is written as its number, which is why the table below expects "state 3" for
        // StoppableOn.
        connect(this, &Activity::stateChanged,
                [this](ActivityState state) { journal << QStringLiteral("state %1").arg(state); });
    }

    QString toString() const override { return QStringLiteral("journal"); }
    // Empty like start(), so that the journal holds nothing but the effects of setState().
    void stop() override { }

    QStringList journal;

protected:
    void onStarted() override { journal << "onStarted"; }
    void onStopped() override { journal << "onStopped"; }
    void onFinished() override { journal << "onFinished"; }

protected slots:
    void start() override { }
};

} // namespace

class tst_Activity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ShellTesting::initializeFramework(); }

    // Each row feeds its states to one activity in turn and lists the complete journal, so an
    // extra emission fails the test as surely as a missing one.
    void setState_data()
    {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QStringList>("journal");
        // The order is fixed: the hook first, then the signal of that state, and the general
        // stateChanged last.
        QTest::newRow("started") << QList<int> { Activity::Started }
                                 << QStringList { "onStarted", "started()", "state 0" };
        QTest::newRow("stopped") << QList<int> { Activity::Stopped }
                                 << QStringList { "onStopped", "stopped()", "state 1" };
        QTest::newRow("finished") << QList<int> { Activity::Finished }
                                  << QStringList { "onFinished", "finished()", "state 2" };
        // The second StoppableOn leaves the flag as it is and therefore adds no entry.
        QTest::newRow("stoppable on twice")
            << QList<int> { Activity::StoppableOn, Activity::StoppableOn }
            << QStringList { "state 3" };
        // A new activity is not stoppable, so switching the flag off changes nothing and nothing
        // is emitted.
        QTest::newRow("stoppable off while not stoppable")
            << QList<int> { Activity::StoppableOff } << QStringList();
        QTest::newRow("on, off, off")
            << QList<int> { Activity::StoppableOn, Activity::StoppableOff, Activity::StoppableOff }
            << QStringList { "state 3", "state 4" };
        // 5 lies past the named states: no hook and no signal of its own, but stateChanged still
        // passes it on.
        QTest::newRow("unknown value") << QList<int> { 5 } << QStringList { "state 5" };
    }

    void setState()
    {
        QFETCH(QList<int>, states);
        QFETCH(QStringList, journal);
        JournalActivity activity;
        for (int state : states)
            activity.setState(static_cast<Activity::ActivityState>(state));
        QCOMPARE(activity.journal, journal);
    }

    void stoppableFlagFollowsTheStates()
    {
        JournalActivity activity;
        QVERIFY(!activity.canStop());
        QVERIFY(activity.isAsynchronous());
        activity.setState(Activity::StoppableOn);
        QVERIFY(activity.canStop());
        activity.setState(Activity::StoppableOff);
        QVERIFY(!activity.canStop());
        activity.setAsynchronous(false);
        QVERIFY(!activity.isAsynchronous());
    }

    void setStatusEmitsOneReport()
    {
        JournalActivity activity;
        QSignalSpy reports(&activity, &Activity::status);
        QDateTime const when = QDateTime::currentDateTime();
        activity.setStatus(ActivityStatus::Warning, -1, "Capture", "Busy", when);
        QCOMPARE(reports.count(), 1);
        auto const report = reports.at(0).at(0).value<ActivityStatus>();
        QCOMPARE(report.type(), ActivityStatus::Warning);
        QCOMPARE(report.number(), qint64(-1));
        QCOMPARE(report.title(), QString("Capture"));
        QCOMPARE(report.description(), QString("Busy"));
        // The text form is the description alone, without title or number.
        QCOMPARE(report.toString(), QString("Busy"));
        QCOMPARE(report.timeStamp(), when);
    }

    void statusTruth_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("truth");
        QTest::addColumn<QString>("text");
        QTest::newRow("success") << 0 << true << "Success";
        QTest::newRow("diagnostic") << 1 << true << "Diagnostic";
        QTest::newRow("information") << 2 << true << "Information";
        QTest::newRow("progress") << 3 << true << "Progress";
        QTest::newRow("warning") << 4 << false << "Warning";
        QTest::newRow("error") << 5 << false << "Error";
        // 6 is one past the last type: it counts as false, as a warning or an error does, and has
        // an empty text.
        QTest::newRow("beyond") << 6 << false << "";
    }

    void statusTruth()
    {
        QFETCH(int, type);
        QFETCH(bool, truth);
        QFETCH(QString, text);
        ActivityStatus status(static_cast<ActivityStatus::Type>(type), 7, "t", "d",
                              QDateTime::currentDateTime());
        QCOMPARE(bool(status), truth);
        QCOMPARE(ActivityStatus::typeText(type), text);
        // Clearing goes back to type Success, so the status turns true even in the rows where it
        // was false a moment before.
        status.clear();
        QVERIFY(bool(status));
        QCOMPARE(status.type(), ActivityStatus::Success);
        QCOMPARE(status.number(), qint64(0));
        QVERIFY(status.title().isEmpty());
        QVERIFY(status.description().isEmpty());
        QVERIFY(status.timeStamp().isNull());
    }

    void statusTravelsInVariants()
    {
        ActivityStatus const status(ActivityStatus::Error, -5, "KV-510-SIM00001", "Weak light",
                                    QDateTime::currentDateTime());
        QVariant const variant = QVariant::fromValue(status);
        // The lookup by name needs the namespace in it and must give the same type id as the
        // variant made from the value.
        QCOMPARE(QMetaType::type("Application::ActivityStatus"), variant.userType());
        auto const back = variant.value<ActivityStatus>();
        QCOMPARE(back.description(), QString("Weak light"));
        QCOMPARE(back.number(), qint64(-5));
    }
};

VISTREL_TEST(tst_Activity)
#include "tst_activity.moc"
