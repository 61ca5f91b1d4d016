#include "mendoratesting.h"

#include <mendora/base/calibrationcaptureactivity.h>

#include <testsupport/testregistry.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatus.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include <atomic>
#include <memory>

using namespace MendoraTest;

namespace {

// What the activity log and the state signals showed during one run.
struct CaptureRun
{
    QList<Application::ActivityStatus> statuses;
    QList<int> states;
    int readings = 0;
    bool finished = false;
};

} // namespace

class CaptureActivityTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;

    Application::ActivityManager *activities() const { return m_application->activityManager(); }

    // Hands a capture of `meter` for `editor` to the activity manager and
    // waits for its end; `whileRunning` acts once it has started.
    CaptureRun run(Meter::MeterPtr const &meter, Calibrator::ICalibrationEditor &editor,
                   std::function<void(Calibrator::CalibrationCaptureActivity *)> whileRunning
                   = nullptr)
    {
        CaptureRun result;
        QMetaObject::Connection const statusLink
            = connect(activities(), &Application::ActivityManager::status, this,
                      [&result](Application::ActivityStatus status) {
                          // The manager's own line for the started activity is not the
                          // activity's report.
                          if (status.type() != Application::ActivityStatus::Information
                              || status.description() != QStringLiteral("Capturing..."))
                              result.statuses.append(status);
                      });
        QMetaObject::Connection const stateLink
            = connect(activities(), &Application::ActivityManager::stateChanged, this,
                      [&result](Application::Activity::ActivityState state) {
                          result.states.append(int(state));
                          if (state == Application::Activity::Finished)
                              result.finished = true;
                      });
        auto *activity = new Calibrator::CalibrationCaptureActivity(meter, editor);
        connect(
            activity, &Calibrator::CalibrationCaptureActivity::dataAvailable, this,
            [&result](Meter::IReadingPtr) { ++result.readings; }, Qt::QueuedConnection);
        auto gone = std::make_shared<std::atomic<bool>>(false);
        // Direct: set on the run's own thread, which deletes the activity
        // once everything it started has ended.
        connect(activity, &QObject::destroyed, [gone] { gone->store(true); });
        activities()->addActivity(activity);
        if (whileRunning) {
            if (QTest::qWaitFor([&] { return result.states.contains(0); }, 10000))
                whileRunning(activity);
        }
        bool const ended = QTest::qWaitFor([&] { return result.finished && gone->load(); }, 30000);
        // Reports queued from the run's threads arrive after its end, but
        // before the activity goes: deliver them now.
        QCoreApplication::sendPostedEvents();
        disconnect(statusLink);
        disconnect(stateLink);
        if (!ended)
            qWarning("the capture did not finish");
        return result;
    }

private slots:
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
    }

    void cleanup()
    {
        m_application.reset();
        m_home.reset();
    }

    // A closed meter is refused before anything is measured: one error with
    // an empty title, then started, stopped and finished.
    void closedMeter()
    {
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.listening);
        auto process = QSharedPointer<CountingProcess>::create();
        TestEditor editor(&*m_application, nullptr);
        editor.followMeter = false;
        editor.setProcess(process);
        editor.ContainsMeter::setMeter(kv.meter);
        CaptureRun const result = run(kv.meter, editor);
        QVERIFY(result.finished);
        QCOMPARE(result.statuses.size(), 1);
        QCOMPARE(result.statuses.at(0).type(), Application::ActivityStatus::Error);
        QCOMPARE(result.statuses.at(0).description(), QStringLiteral("Meter is not open"));
        QCOMPARE(result.statuses.at(0).title(), QString());
        QCOMPARE(result.states, QList<int>() << 0 << 1 << 2);
        QCOMPARE(process->measures.load() + process->verifies.load(), 0);
        QCOMPARE(result.readings, 0);
    }

    // Refusals while measuring: a busy meter, and an editor that works with
    // another meter (it has no process for this one) - an error under
    // "Capture", no process call and no reading.
    void refusedMeasurement_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("otherMeter");
        QTest::addColumn<QString>("description");
        QTest::newRow("busy meter") << true << false << "The meter is busy";
        QTest::newRow("editor of another meter")
            << false << true << "The calibration process is not available for this meter";
    }

    void refusedMeasurement()
    {
        QFETCH(bool, busy);
        QFETCH(bool, otherMeter);
        QFETCH(QString, description);
        SimulatedMeter kv(KVImages::kv610("12345"));
        SimulatedMeter other(KVImages::kv610("67890"));
        QVERIFY(kv.listening && other.listening);
        QVERIFY(kv.meter->open());
        auto process = QSharedPointer<CountingProcess>::create();
        TestEditor editor(&*m_application, nullptr);
        editor.followMeter = false;
        editor.setProcess(process);
        editor.ContainsMeter::setMeter(otherMeter ? other.meter : kv.meter);
        if (busy)
            kv.meter->setBusy(true);
        CaptureRun const result = run(kv.meter, editor);
        kv.meter->setBusy(false);
        QVERIFY(result.finished);
        QCOMPARE(result.statuses.size(), 1);
        QCOMPARE(result.statuses.at(0).type(), Application::ActivityStatus::Error);
        QCOMPARE(result.statuses.at(0).title(), QStringLiteral("Capture"));
        QCOMPARE(result.statuses.at(0).number(), qint64(-1));
        QCOMPARE(result.statuses.at(0).description(), description);
        QCOMPARE(process->measures.load() + process->verifies.load(), 0);
        QCOMPARE(result.readings, 0);
        QCOMPARE(result.states.count(2), 1);
    }

    // The editor's mode picks measure() or verify(); both get the editor's
    // current step and capture hint, and a success hands on a reading.
    void modeChoosesCall_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("measures");
        QTest::addColumn<int>("verifies");
        QTest::newRow("calibrate") << int(Colorimeter::CalibrateMode) << 1 << 0;
        QTest::newRow("verify") << int(Colorimeter::VerifyMode) << 0 << 1;
    }

    void modeChoosesCall()
    {
        QFETCH(int, mode);
        QFETCH(int, measures);
        QFETCH(int, verifies);
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.listening);
        QVERIFY(kv.meter->open());
        auto process = QSharedPointer<CountingProcess>::create();
        Meter::CalibrationStepPtr const first(new CountingStep(process.data()));
        Meter::CalibrationStepPtr const second(new CountingStep(process.data()));
        TestEditor editor(&*m_application, nullptr);
        editor.followMeter = false;
        editor.setProcess(process);
        editor.ContainsMeter::setMeter(kv.meter);
        editor.selectSteps({ first, second });
        editor.setCurrentStepIndex(1);
        editor.hint = 7;
        editor.setMode(Colorimeter::CalibrationMode(mode));
        CaptureRun const result = run(kv.meter, editor);
        QVERIFY(result.finished);
        QCOMPARE(process->measures.load(), measures);
        QCOMPARE(process->verifies.load(), verifies);
        QCOMPARE(process->lastHint.load(), 7);
        QCOMPARE(process->lastStep.load(), second.data());
        QCOMPARE(result.readings, 1);
        QVERIFY(result.statuses.isEmpty());
        QCOMPARE(result.states.count(2), 1);
    }

    // The driver's own report of a failed measurement reaches the log under
    // the meter's model and serial number.
    void driverReportRelayed()
    {
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.listening);
        QVERIFY(kv.meter->open());
        TestEditor editor(&*m_application, nullptr);
        editor.ContainsMeter::setMeter(kv.meter);
        QVERIFY(editor.process());
        QCOMPARE(editor.process()->type(), 3);
        editor.setMode(Colorimeter::VerifyMode);
        editor.setCurrentStepIndex(0);
        QVERIFY(editor.currentStep());
        kv.simulator->setMeasurementCode(-306);
        CaptureRun const result = run(kv.meter, editor);
        QVERIFY(result.finished);
        QCOMPARE(result.readings, 0);
        QVERIFY(!result.statuses.isEmpty());
        bool relayed = false;
        for (Application::ActivityStatus const &status : result.statuses) {
            if (status.title() == QStringLiteral("KV-610-12345")
                && status.description() == QStringLiteral("Light overload")
                && status.type() == Application::ActivityStatus::Error)
                relayed = true;
        }
        QVERIFY(relayed);
    }

    // Stopping a slow capture: the aborts are asked for, the main thread
    // does not wait for the meter (the measurement goes on for 1.5 s), no
    // reading is handed on, the run finishes once the measurement has let
    // go, and lets go of the meter.
    void slowCaptureStopped()
    {
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.listening);
        QVERIFY(kv.meter->open());
        auto process = QSharedPointer<CountingProcess>::create();
        process->pauseMs = 1500;
        process->abortable = true;
        Meter::CalibrationStepPtr const step(new CountingStep(process.data()));
        TestEditor editor(&*m_application, nullptr);
        editor.followMeter = false;
        editor.setProcess(process);
        editor.ContainsMeter::setMeter(kv.meter);
        editor.selectSteps({ step });
        editor.setCurrentStepIndex(0);
        QPointer<Calibrator::CalibrationCaptureActivity> watched;
        CaptureRun const result = run(
            kv.meter, editor, [&](Calibrator::CalibrationCaptureActivity *activity) {
                watched = activity;
                QVERIFY(QTest::qWaitFor(
                    [&] { return process->verifies.load() > 0 || process->measures.load() > 0; },
                    5000));
                QVERIFY(activities()->canStop());
                QElapsedTimer stopping;
                stopping.start();
                activities()->stop();
                QVERIFY2(stopping.elapsed() < 500, qPrintable(QString::number(stopping.elapsed())));
                // The measurement goes on off the window's thread; the
                // run is not stoppable any more and not over yet.
                QVERIFY(activity->isBusy());
                QVERIFY(!activities()->canStop());
                QCOMPARE(activities()->runningActivity(), activity);
            });
        QVERIFY(result.finished);
        QVERIFY(!watched);
        QCOMPARE(process->aborts.load(), 1);
        QCOMPARE(result.readings, 0);
        QCOMPARE(result.states.count(1), 1);
        QCOMPARE(result.states.count(2), 1);
        QVERIFY(result.states.indexOf(1) < result.states.indexOf(2));
    }
};

VISTREL_TEST(CaptureActivityTest)
#include "tst_captureactivity.moc"
