/*
 * Tests the search that finds, for a colour temperature level, the lamp current at which a meter
 * reads that temperature. A simulated device backs both the lamp and a meter whose reading follows
 * the lamp current, so currents, step sizes and sent reports can be predicted exactly. A test
 * gives the search a calibration, calls start(), then calls process() once per reading until its
 * flag says finished. Results are checked in the calibration, in the signals and in what reached
 * the device.
 */
#include "lampfixture.h"
#include "searchfixture.h"

#include <lumentor/lightsourcecalibrationsearch.h>

#include <colorimeter/ireadings.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <testsupport/testregistry.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include <cmath>
#include <future>

using Lumentor::LightSourceCalibrationSearch;

namespace {

// Returns the CCT the meter derives from its tristimulus values, which need not equal setKelvin to
// the last digit; 0 when measuring fails or the reading has no tristimulus. It leaves the meter
// fixed at setKelvin, so callers set cctOf again before relying on another value.
double measuredCct(FollowingMeter &meter, double setKelvin)
{
    meter.cctOf = [setKelvin](double) { return setKelvin; };
    if (!meter.measure())
        return 0;
    auto const reading = meter.reading().dynamicCast<Colorimeter::ITristimulusReading>();
    return reading ? reading->tristimulus(Spectrane::ColorMatchingFunctionType(0)).CCT() : 0;
}

// Current that the target currents sent for setup type 6 stayed within.
QPair<int, int> sentTargetRange(LampFixture const &fixture)
{
    // Starting values lie outside the possible currents, so the first match replaces both; with no
    // match the pair stays (1 << 30, -1).
    int low = 1 << 30;
    int high = -1;
    for (QByteArray const &report : fixture.sent(6)) {
        if (uchar(report.at(1)) != 6)
            continue;
        // The current is little-endian: bytes A4 0F give 0xA4 + (0x0F << 8) = 164 + 3840 = 4004
        // mA. Without the uchar casts a byte of 0x80 or more could turn negative where char is
        // signed.
        int const milliamperes = uchar(report.at(2)) | (uchar(report.at(3)) << 8);
        low = qMin(low, milliamperes);
        high = qMax(high, milliamperes);
    }
    return qMakePair(low, high);
}

// An open OL-400CS on the simulated device, reporting, with its lamp on.
struct SearchRig
{
    SearchRig()
        : lamp(fixture.lamp.release())
        , meter(new FollowingMeter(fixture.device))
    {
        QVERIFY(lamp->open());
        lamp->setLampStatus(true);
        lamp->autoUpdate(true);
        search.setLamp(lamp);
        search.setMeter(meter);
        // No pause between setting a current and reading it, so runs of hundreds of steps stay
        // quick.
        search.setSettleTime(0);
    }

    // Steps until the run finishes; false when it does not within the count.
    bool run(int steps = 400)
    {
        // Only the finished flag counts here, not what process() returns, so a run that ends in
        // failure also gives true; callers check isCompleted() or hasFailed().
        for (int i = 0; i < steps; ++i) {
            bool finished = false;
            search.process(finished);
            if (finished)
                return true;
        }
        return false;
    }

    // Declared first because members are initialised in this order: lamp takes ownership of the
    // fixture's lamp and meter is built on its device. The search goes first on destruction, while
    // both still exist.
    LampFixture fixture;
    Lamp::LampPtr lamp;
    QSharedPointer<FollowingMeter> meter;
    LightSourceCalibrationSearch search;
};

} // namespace

// Each test builds its own rig, but the busy flag belongs to the whole process, so no test may
// leave a step running.
class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    // On 3-6.6 A the run starts at 4.8 A with a 1.8 A step; the first reading
    // halves the step and moves toward the level's temperature.
    void firstSteps_data()
    {
        QTest::addColumn<double>("reference");
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("next");
        // The meter reads about 1900 + 400 * (4.8 - 3) = 2620 K at the start: below 2856, so 4.8 +
        // 0.9 = 5.7 A, and above 2000, so 4.8 - 0.9 = 3.9 A.
        QTest::newRow("reading below the level") << 2856.0 << 4 << 5.7;
        QTest::newRow("reading above the level") << 2000.0 << 0 << 3.9;
    }

    void firstSteps()
    {
        QFETCH(double, reference);
        QFETCH(int, level);
        QFETCH(double, next);
        SearchRig rig;
        QSharedPointer<ScriptedCalibration> calibration(new ScriptedCalibration);
        calibration->reference = reference;
        rig.search.setCalibration(calibration);
        rig.search.setSettleTime(300);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(rig.search.start());
        // The settling pause is the worker's, never the caller's.
        QVERIFY(clock.elapsed() < 300);
        QCOMPARE(rig.search.targetCurrent(), 4.8);
        QCOMPARE(rig.search.step(), 1.8);
        QCOMPARE(rig.search.levelIndex(), level);
        rig.search.setSettleTime(0);
        // Starts true so that the check below proves process() itself wrote false.
        bool finished = true;
        // Runs the step on another thread, as a worker would; get() waits for it, so the captured
        // references outlive their use.
        QVERIFY(std::async(std::launch::async, [&] { return rig.search.process(finished); }).get());
        QVERIFY(!finished);
        QCOMPARE(rig.search.step(), 0.9);
        QVERIFY(std::fabs(rig.search.targetCurrent() - next) < 1e-9);
        QCOMPARE(rig.fixture.device->targetMilliamperes(), qRound(next * 1000));
    }

    // A reading exactly 1.0 K off counts as off and starts the count again;
    // the fifth reading in a row within 1 K accepts the level.
    void stableReadings()
    {
        SearchRig rig;
        double const near = measuredCct(*rig.meter, 2499.0);
        double const far = measuredCct(*rig.meter, 2500.0);
        QSharedPointer<ScriptedCalibration> calibration(new ScriptedCalibration);
        // The level is placed from the measured value, not from 2500, so that the far reading is
        // off by exactly 1.0 and rounding in the CCT cannot tip it to either side.
        calibration->kelvin[4] = far - 1.0;
        calibration->reference = far - 1.0;
        QVERIFY(std::fabs(near - (far - 1.0)) < 1.0);
        rig.search.setCalibration(calibration);
        QSignalSpy completed(&rig.search, &LightSourceCalibrationSearch::factorCompleted);
        QVERIFY(rig.search.start());
        bool finished = false;
        rig.meter->cctOf = [](double) { return 2499.0; };
        for (int i = 0; i < 4; ++i)
            QVERIFY(rig.search.process(finished));
        QCOMPARE(rig.search.stableReadings(), 4);
        rig.meter->cctOf = [](double) { return 2500.0; };
        QVERIFY(rig.search.process(finished));
        QCOMPARE(rig.search.stableReadings(), 0);
        // One halving from 1.8: the four readings within 1 K left the step alone, and only the one
        // that was off halved it.
        QCOMPARE(rig.search.step(), 0.9);
        QCOMPARE(completed.count(), 0);
        rig.meter->cctOf = [](double) { return 2499.0; };
        // Taken after the off reading moved the target; readings within 1 K leave it there, so
        // this is the current the level must store.
        double const target = rig.search.targetCurrent();
        for (int i = 0; i < 5; ++i) {
            QVERIFY(!finished);
            QVERIFY(rig.search.process(finished));
        }
        QVERIFY(finished);
        QVERIFY(rig.search.isCompleted());
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.at(0).at(0).toInt(), 4);
        // The reference level also keeps the reference values.
        QCOMPARE(calibration->amperes.at(4), target);
        QCOMPARE(calibration->referenceTarget, target);
        QVERIFY(calibration->luminance > 0);
        QCOMPARE(calibration->monitor, rig.lamp->lampReading(0));
        QVERIFY(calibration->spectrum);
        // A completed run takes no further step.
        bool again = false;
        QVERIFY(!rig.search.process(again));
    }

    void completeRunOverEveryLevel()
    {
        SearchRig rig;
        rig.fixture.device->setMonitorWord(5000);
        auto calibration = rig.lamp.dynamicCast<Lamp::ICalibration>()->chromaticityCalibration();
        QVERIFY(calibration && calibration->initialize());
        rig.search.setCalibration(calibration);
        rig.search.setMode(Lumentor::CompleteCalibration);
        QSignalSpy completed(&rig.search, &LightSourceCalibrationSearch::factorCompleted);
        QVERIFY(rig.search.start());
        QCOMPARE(rig.search.levelIndex(), 0);
        QVERIFY(rig.run());
        QList<int> levels;
        for (auto const &arguments : completed)
            levels.append(arguments.at(0).toInt());
        // The extra parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(levels, (QList<int> { 0, 1, 2, 3, 4, 5 }));
        for (int i = 0; i < 6; ++i) {
            // Inverts the meter's line of 400 K per ampere from 1900 K at 3 A: 2856 K needs 3 +
            // 956 / 400 = 5.39 A.
            double const expected = 3 + (calibration->colorTemperatureKelvin(i) - 1900) / 400;
            QVERIFY2(std::fabs(calibration->colorTemperatureAmperes(i) - expected) < 0.01,
                     qPrintable(QString::number(calibration->colorTemperatureAmperes(i))));
        }
        QPair<int, int> const sent = sentTargetRange(rig.fixture);
        QVERIFY(sent.first >= 3000 && sent.second <= 6600);
    }

    // Quick calibration at 2856 K, then Finish: the lamp's flash holds the
    // level's new current and the two luminance units.
    void quickCalibrationReachesTheFlash()
    {
        SearchRig rig;
        rig.fixture.device->setMonitorWord(5000);
        auto calibration = rig.lamp.dynamicCast<Lamp::ICalibration>()->chromaticityCalibration();
        QVERIFY(calibration->initialize());
        QVERIFY(calibration->setReferenceColorTemperature(2856.0));
        rig.search.setCalibration(calibration);
        // Without setMode() the run covers just the level that matches the reference temperature,
        // so the reference must be set before this.
        QVERIFY(rig.search.start());
        QCOMPARE(rig.search.levelIndex(), 4);
        QVERIFY(rig.run());
        double const current = calibration->colorTemperatureAmperes(4);
        QVERIFY(std::fabs(current - (3 + 956.0 / 400)) < 0.01);
        QCOMPARE(calibration->referenceTargetCurrent(), current);
        double const luminance = calibration->referenceLuminance();
        QVERIFY(luminance > 0);
        QVERIFY2(calibration->calibrate(), qPrintable(calibration->errorDescription()));

        auto *lamp = static_cast<AMPERON::OLLamp *>(rig.lamp.data());
        // The lamp gives the current back in single precision, so the expected value is rounded
        // the same way.
        QCOMPARE(lamp->colorTemperatureAmperes(4), double(float(current)));
        QCOMPARE(lamp->colorTemperatureKelvin(4), 2856.0);
        QCOMPARE(lamp->unitsLabels().mid(1, 2), (QStringList { "fL1", "cd/m1" }));
        // The monitor word 5000 scales to 5000 * 0.001 * 0.0001 = 0.0005, and the factor is
        // luminance per that reading. Factor indexes run one behind the labels: factor 0 belongs
        // to label 1, factor 1 to label 2.
        double const ratio = luminance / (5000 * 0.001 * 0.0001);
        QVERIFY(std::fabs(lamp->userCalibrationFactor(1) / ratio - 1) < 1e-5);
        QVERIFY(std::fabs(lamp->userCalibrationFactor(0) / (0.291864 * ratio) - 1) < 1e-5);
        // A fresh open reads the same back from the device.
        QVERIFY(rig.lamp->close());
        QVERIFY(rig.lamp->open());
        QCOMPARE(lamp->colorTemperatureAmperes(4), double(float(current)));
        QCOMPARE(lamp->unitsLabels().at(1), QStringLiteral("fL1"));
        VERIFY_CLEAN_TRAFFIC(rig.fixture);
    }

    // A level the lamp cannot give ends the run with an error once the step
    // is at its smallest at the edge of the range; no target leaves it.
    void unreachableLevelEndsTheRun()
    {
        SearchRig rig;
        // Gives 1300 K at 3 A and only 1660 K at 6.6 A, so the search keeps moving up until it is
        // held at the top of the range.
        rig.meter->cctOf = [](double amperes) { return 1000 + amperes * 100; };
        QSharedPointer<ScriptedCalibration> calibration(new ScriptedCalibration);
        rig.search.setCalibration(calibration);
        QSignalSpy failed(&rig.search, &LightSourceCalibrationSearch::failed);
        QVERIFY(rig.search.start());
        QVERIFY(rig.run(60));
        QVERIFY(rig.search.hasFailed());
        QVERIFY(!rig.search.isCompleted());
        QCOMPARE(failed.count(), 1);
        QVERIFY(!rig.search.errorString().isEmpty());
        QCOMPARE(rig.search.targetCurrent(), 6.6);
        QPair<int, int> const sent = sentTargetRange(rig.fixture);
        QVERIFY(sent.first >= 3000 && sent.second == 6600);
        // A failed level leaves the calibration's current untouched.
        QCOMPARE(calibration->amperes.at(4), 0.0);
    }

    // One step at a time in the whole process.
    void busyFlagIsShared()
    {
        SearchRig rig;
        QSharedPointer<ScriptedCalibration> calibration(new ScriptedCalibration);
        rig.search.setCalibration(calibration);
        QVERIFY(rig.search.start());
        QSemaphore gate;
        // The meter waits on this semaphore while measuring, which holds the first step inside
        // process() for as long as the test needs.
        rig.meter->gate = &gate;
        bool finished = false;
        std::future<bool> first
            = std::async(std::launch::async, [&] { return rig.search.process(finished); });
        QTRY_VERIFY(LightSourceCalibrationSearch::isBusy());
        LightSourceCalibrationSearch other;
        // A flag of its own, since the worker may write the other one at the same time.
        bool otherFinished = false;
        QVERIFY(!other.process(otherFinished));
        QVERIFY(!rig.search.process(otherFinished));
        // Must come before first.get(), which would otherwise wait forever for the held step.
        gate.release();
        QVERIFY(first.get());
        QVERIFY(!LightSourceCalibrationSearch::isBusy());
        // The semaphore is destroyed before the rig, so the meter must not keep pointing at it.
        rig.meter->gate = nullptr;
    }

    void nothingToMeasure()
    {
        LightSourceCalibrationSearch search;
        bool finished = true;
        QVERIFY(!search.start());
        QVERIFY(!search.process(finished));
        QVERIFY(!finished);
        SearchRig rig;
        QVERIFY(!rig.search.start()); // no calibration
        rig.search.setCalibration(QSharedPointer<ScriptedCalibration>::create());
        QVERIFY(rig.search.start());
        // Closed after a successful start: the step itself has to notice, and it refuses before
        // taking a measurement, so the count stays 0.
        rig.meter->close();
        QVERIFY(!rig.search.process(finished));
        QCOMPARE(rig.meter->measures.load(), 0);
    }
};

VISTREL_TEST(TestSearch)
#include "tst_search.moc"
