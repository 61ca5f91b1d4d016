/*
 * Runs the range calibration of a simulated KV-410 and compares the factors, the images stored in
 * the meter, the copies in a folder and the report with known values. init builds a new bench for
 * each test: open puts known images and a fixed filter reading into the simulator, opens the meter
 * and takes the calibration process from it. A test then prepares and measures a range before it
 * asks the process to calibrate or finish. Measuring range 0 replaces the overall and chromaticity
 * factors held by the process, so the order of measuring decides what range 1 is related to.
 */
#include <tovani/testing/calibrationfixture.h>

#include <testsupport/testregistry.h>
#include <tovani/calibration/kvrangecalibration.h>

#include <colorimeter/lampdata.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

#include <QBuffer>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace CalibrationTest;

namespace {

// The images of a KV-410 that has been range-calibrated before: every range
// factor 2, an overall factor of 1.5 for sensor 1 and internal accessory 0
// with chromaticity factors X 0.8, Y 1, Z 1.2.
QByteArray calibratedHead()
{
    QByteArray head = KVImages::headCorrection();
    // Filters lie 72 bytes apart, channels 16 and ranges 4, so the last factor (filter 2, channel
    // 1, range 3) is at 100 + 144 + 16 + 12 = 272. Four range slots are filled although the meter
    // reports two ranges; the whole-image comparison in calibrateTheNormalizer expects the slots
    // it did not calibrate to keep their 2.
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 4; ++r)
                KVImages::setF32(head, 100 + 72 * f + 16 * c + 4 * r, 2.f);
    return head;
}

// The chromaticity factors are stored in the order Y, X, Z at 36, 40 and 44, not X, Y, Z. The
// three values differ from each other, so a mix-up of the offsets shows in the tests.
QByteArray calibratedChromaticity()
{
    QByteArray image = KVImages::chromaticityCorrection();
    KVImages::setF32(image, 2648, 1.5f);
    KVImages::setF32(image, 36, 1.0f);
    KVImages::setF32(image, 40, 0.8f);
    KVImages::setF32(image, 44, 1.2f);
    return image;
}

// The vector size has to follow the limits: (780 - 380) / 5 + 1 = 81 samples. With a flat spectrum
// X/Y and Z/Y are close to 1 but not equal to it, which is why the factor test computes them from
// this same lamp.
QSharedPointer<Colorimeter::LampData> flatLamp()
{
    auto lamp = QSharedPointer<Colorimeter::LampData>::create();
    lamp->setSpectrum(Spectrane::Spectrum(380.0, 780.0, 5.0, QVector<double>(81, 1.0)),
                      Spectrane::RadiometricTypeRadiance);
    return lamp;
}

} // namespace

class TestRangeCalibration : public QObject
{
    Q_OBJECT

private:
    // The process is declared after the bench, so it is destroyed first; it came from the bench's
    // meter.
    std::unique_ptr<Bench> m_bench;
    QSharedPointer<Tovani::KVRangeCalibration> m_process;

    // An index past the end yields a null step, because value() then returns an empty pointer and
    // the cast passes null on. The raw pointer does not keep the step alive.
    Tovani::KVRangeCalibrationStep *step(int index) const
    {
        return qobject_cast<Tovani::KVRangeCalibrationStep *>(
            m_process->steps().value(index).data());
    }

    void open(bool withChromaticity = true)
    {
        // The old process goes before the bench it belongs to. This matters when a test calls open
        // a second time after init, as meterWithoutChromaticityImage does.
        m_process.reset();
        m_bench.reset(new Bench);
        // The meter stays closed here so that the images and the record script are in place when
        // it is opened below. A failing QVERIFY leaves just this helper, not the test that called
        // it.
        QVERIFY(m_bench->start(kv410(), Elements(), false));
        m_bench->simulator->setImage(HeadRead, 0, calibratedHead());
        m_bench->simulator->setImage(ChromaticityRead, 0,
                                     withChromaticity ? calibratedChromaticity()
                                                      : QByteArray(3072, '\0'));
        // The script captures its own copy of the image description, so it does not reach back
        // into the bench while the simulator runs it.
        KVImages::Meter const meter = m_bench->images;
        // Channel 0 reads (90, 80, 110), channel 1 (45, 40, 1): a component
        // of exactly 1 in channel 1 is taken from channel 0. Every record is
        // taken at 1700000000 s, which the calibration writes.
        m_bench->simulator->setRecordScript([meter](int, short command, QByteArray const &) {
            if (command != 20)
                return QByteArray();
            QByteArray record = KVImages::filterRecord(meter, { 1, 1, 1 }, { 0, 0, 0 },
                                                       { 90.f, 80.f, 110.f }, { 45.f, 40.f, 1.f });
            KVImages::setU32(record, 72, 1700000000);
            return record;
        });
        QVERIFY(m_bench->meter->open());
        m_process = m_bench->meter->rangeCalibration().dynamicCast<Tovani::KVRangeCalibration>();
        QVERIFY(m_process && m_process->initialize());
    }

    // The settings follow initialize, which has to come first for a step. With the reference at
    // 100 and a factor of 1, the Photopic reading of 80 in channel 0 and the stored factor 2 give
    // 100 / 80 * 2 = 2.5, the number behind most expectations below.
    void prepare(int range)
    {
        Meter::CalibrationStepPtr const shared = m_process->steps().value(range);
        QVERIFY(m_process->initialize(shared));
        step(range)->setLampData(flatLamp());
        step(range)->setCorrectedValueFactor(1.0);
        step(range)->setCorrectedValue(100.0);
        step(range)->setCorrectedValueUnits(QStringLiteral("cd/m2"));
    }

    // Goes through onPool and passes the result of the measurement back, so the references
    // captured by the lambda are used while this call is still running.
    bool measure(int range)
    {
        Meter::CalibrationStepPtr const shared = m_process->steps().value(range);
        return onPool([&] { return m_process->measure(shared, 0); });
    }

private slots:
    void init() { open(); }
    // Runs after a failed test too, and keeps the same order of release as open.
    void cleanup()
    {
        m_process.reset();
        m_bench.reset();
    }

    void readsWhatTheMeterHolds()
    {
        QCOMPARE(m_process->steps().size(), 2);
        QCOMPARE(m_process->rangeCount(), short(2));
        QCOMPARE(m_process->filterCount(), short(3));
        QCOMPARE(m_process->channelCount(), short(2));
        QCOMPARE(m_process->channelLabel(1), QString("B"));
        QVERIFY(m_process->channelLabel(2).isEmpty());
        QCOMPARE(m_process->lowCounts(), 464000);
        QCOMPARE(m_process->highCounts(), 560000);
        QCOMPARE(m_process->idealCounts(), 40000);
        QCOMPARE(m_process->maximumCounts(), 60000);
        QCOMPARE(m_process->savedOverallFactor(), 1.5);
        // The image holds single precision, and 0.8f widened to double differs from 0.8 by more
        // than QCOMPARE tolerates, so the expected value takes the same detour through float.
        QCOMPARE(m_process->savedChromaticityFactor().X(), double(0.8f));
        QCOMPARE(m_process->savedChromaticityFactor().Z(), double(1.2f));
        // Before a step has been prepared there are no factors to normalize with, and the process
        // answers 0 instead of dividing.
        QCOMPARE(m_process->normalizer(0), 0.0);
        QCOMPARE(m_process->normalizedCorrectionFactor(0, Colorimeter::RedFilter, 0), 0.0);
        prepare(0);
        // Preparing loads the stored factor both as the saved and as the current one, so the two
        // agree until a measurement changes the current one. A range that does not exist, such as
        // 5, gives 0.
        QCOMPARE(m_process->savedCorrectionFactor(0, Colorimeter::RedFilter, 1), 2.0);
        QCOMPARE(m_process->correctionFactor(0, Colorimeter::RedFilter, 1), 2.0);
        QCOMPARE(m_process->correctionFactor(5, Colorimeter::RedFilter, 1), 0.0);
        QCOMPARE(step(0)->calculateSuggestedValue(2, 10.0), 5.0);
        QCOMPARE(step(0)->calculateSuggestedValue(1, 7.0), 2.0);
        QCOMPARE(step(0)->calculateSuggestedValue(4, 3.0), 3.0);
        QCOMPARE(KVImages::setupRangeId(m_bench->simulator->setup()), qint16(0));
    }

    // Range 0 is the normalizer: its channel A factors become 1 and the scale
    // moves into the overall and chromaticity factors; range 1 is then
    // expressed relative to them.
    void factorsOfTheNormalizerAndAnotherRange()
    {
        Spectrane::Tristimulus const reference
            = flatLamp()->spectrum().tristimulus(Spectrane::CIE1931_2Degree);
        // The lamp gives the colour and the corrected value the level: X and Z are scaled so that
        // Y is 100. Then x / 90 * 2 is the new Red factor of channel A, and dividing it by the
        // Photopic 2.5 leaves the chromaticity factor. The stored 0.8 and 1.2 do not enter here.
        double const x = reference.X() / reference.Y() * 100.0;
        double const z = reference.Z() / reference.Y() * 100.0;
        double const nx = x / 90.0 * 2.0 / 2.5;
        double const nz = z / 110.0 * 2.0 / 2.5;

        prepare(0);
        // The spy is attached after prepare, so it counts what the measurement emits. The count is
        // checked before last(), which needs a non-empty list.
        QSignalSpy factors(step(0), &Colorimeter::RangeCalibrationStep::correctionFactorChanged);
        QVERIFY(measure(0));
        QVERIFY(factors.count() >= 1);
        QCOMPARE(factors.last().value(0).toInt(), 0);
        for (auto filter :
             { Colorimeter::PhotopicFilter, Colorimeter::RedFilter, Colorimeter::BlueFilter })
            QCOMPARE(step(0)->correctionFactor(filter, 0), 1.0);
        // Channel B reads half of channel A in Photopic and Red, so its factors are twice as
        // large: 100 / 40 * 2 = 5, and 5 / 2.5 = 2. Its Blue component of 1 is replaced by channel
        // A's 110, which gives the same factor as channel A, hence 1.
        QCOMPARE(step(0)->correctionFactor(Colorimeter::PhotopicFilter, 1), 2.0);
        QCOMPARE(step(0)->correctionFactor(Colorimeter::RedFilter, 1), 2.0);
        QCOMPARE(step(0)->correctionFactor(Colorimeter::BlueFilter, 1), 1.0);
        // The stored overall factor times the new Photopic factor of channel A: 1.5 * 2.5 = 3.75.
        QCOMPARE(m_process->overallFactor(), 3.75);
        QVERIFY(qFuzzyCompare(m_process->chromaticityFactor().X(), nx));
        QCOMPARE(m_process->chromaticityFactor().Y(), 1.0);
        QVERIFY(qFuzzyCompare(m_process->chromaticityFactor().Z(), nz));
        // The normalizer of channel B is its Photopic factor 2, so its Red factor becomes 2 / 2 =
        // 1.
        QCOMPARE(m_process->normalizer(1), 2.0);
        QCOMPARE(m_process->normalizedCorrectionFactor(0, Colorimeter::RedFilter, 1), 1.0);

        // Range 0 must have been measured by now. Range 1 gets the same reading, so its Photopic
        // factor is 2.5 * 1.5 / 3.75 = 1 in channel A and 2 in channel B. In Red and Blue the new
        // chromaticity factor cancels against the measured colour and the stored one remains: 0.8
        // and 1.2 in channel A, 2 * 0.8 = 1.6 and, with the borrowed Blue reading, 1.2 in channel
        // B.
        prepare(1);
        QVERIFY(measure(1));
        QCOMPARE(KVImages::setupRangeId(m_bench->simulator->setup()), qint16(1));
        // The saved factors are single precision, and so are the results.
        double const expected[2][3]
            = { { 1.0, double(0.8f), double(1.2f) }, { 2.0, double(1.6f), double(1.2f) } };
        for (int c = 0; c < 2; ++c) {
            QVERIFY(qFuzzyCompare(step(1)->correctionFactor(Colorimeter::PhotopicFilter, c),
                                  expected[c][0]));
            QVERIFY(qFuzzyCompare(step(1)->correctionFactor(Colorimeter::RedFilter, c),
                                  expected[c][1]));
            QVERIFY(qFuzzyCompare(step(1)->correctionFactor(Colorimeter::BlueFilter, c),
                                  expected[c][2]));
        }
    }

    void calibrateTheNormalizer()
    {
        prepare(0);
        QVERIFY(measure(0));
        QVERIFY(m_process->calibrate(m_process->steps().value(0), m_bench->folder.path()));

        QDateTime const taken = QDateTime::fromSecsSinceEpoch(1700000000);
        // The expected image starts from the one the meter held, and just the fields that
        // calibration may touch are replaced. Comparing whole images therefore also catches a
        // change in any other byte.
        QByteArray head = calibratedHead();
        KVImages::setText(head, 8, "12AB", 9);
        KVImages::setText(head, 17, "KV-410", 9);
        KVImages::setU32(head, 344, quint32(taken.toSecsSinceEpoch()));
        // Range 0 is the first float of each channel block: channel A becomes 1 for the three
        // filters, channel B at + 16 becomes 2, 2 and 1. The slots of the other ranges keep 2.
        for (int f = 0; f < 3; ++f)
            KVImages::setF32(head, 100 + 72 * f, 1.f);
        KVImages::setF32(head, 100 + 16, 2.f);
        KVImages::setF32(head, 100 + 72 + 16, 2.f);
        KVImages::setF32(head, 100 + 144 + 16, 1.f);
        QCOMPARE(m_bench->simulator->flashImage(HeadRead, 0), head);
        QCOMPARE(fileBytes(m_bench->path("41012AB.kvsystem")), head);

        QByteArray chromaticity = calibratedChromaticity();
        KVImages::setText(chromaticity, 8, "12AB", 9);
        KVImages::setText(chromaticity, 17, "KV-410", 9);
        // The serial number and the model are repeated in four blocks of 472 bytes that start at
        // 748, at the same offsets 8 and 17 as in the head of the image.
        for (int s = 0; s < 4; ++s) {
            KVImages::setText(chromaticity, 748 + 472 * s + 8, "12AB", 9);
            KVImages::setText(chromaticity, 748 + 472 * s + 17, "KV-410", 9);
        }
        KVImages::setU32(chromaticity, 2640, quint32(taken.toSecsSinceEpoch()));
        KVImages::setF32(chromaticity, 2648, 3.75f);
        // These come from the process, so this test proves that they are stored; their values are
        // checked in factorsOfTheNormalizerAndAnotherRange. The Y factor at 36 stays 1.
        KVImages::setF32(chromaticity, 40, float(m_process->chromaticityFactor().X()));
        KVImages::setF32(chromaticity, 44, float(m_process->chromaticityFactor().Z()));
        QCOMPARE(m_bench->simulator->flashImage(ChromaticityRead, 0), chromaticity);
        QCOMPARE(fileBytes(m_bench->path("41012AB.kvchroma")), chromaticity);
        QCOMPARE(fileBytes(m_bench->path("41012AB.kvconfig")), m_bench->simulator->configuration());

        QBuffer report;
        report.open(QIODevice::WriteOnly);
        // One step is passed, so the report has a single range section. Its measured value
        // 8.000e+01 is the Photopic reading of channel A.
        QVERIFY(m_process->log(report, m_process->steps().mid(0, 1), Colorimeter::CalibrateMode));
        auto e = [](double v) { return QString::number(v, 'e', 3); };
        QString const expected
            = header("Range calibration report for KV-410 S/N 12AB\n   using Aperture:1 deg "
                     "Accessory:Objective")
            + "Overall C.F : 3.750e+00\n"
            + QStringLiteral("Chromaticity C.F : Photopic = 1.000e+00 Red = %1 Blue = %2\n")
                  .arg(e(m_process->chromaticityFactor().X()),
                       e(m_process->chromaticityFactor().Z()))
            + "\n"
            + "Factors for Range Low: Reference = 1.000e+02, Measured = 8.000e+01, Units = cd/m2 \n"
            + "    Photopic :  C.F A = 1.000e+00  C.F B = 2.000e+00 \n"
            + "         Red :  C.F A = 1.000e+00  C.F B = 2.000e+00 \n"
            + "        Blue :  C.F A = 1.000e+00  C.F B = 1.000e+00 \n" + "\n"
            + footer("Range calibration completed on " + reportTime()) + "\n";
        QCOMPARE(QString::fromUtf8(report.data()), expected);
    }

    // Both ranges finished as one, the meter refusing to store the
    // chromaticity image of the first: the report and the copies were
    // written before the meter, the head correction of range Low went in,
    // and then nothing more. The outcome and the report name what changed
    // the meter and what did not; the copies hold what the meter holds.
    void finishThatTheMeterStopsHalfWay()
    {
        prepare(0);
        QVERIFY(measure(0));
        prepare(1);
        QVERIFY(measure(1));
        // Both images are taken after the measurements and before finishing, so a difference found
        // later comes from finishCalibration alone.
        QByteArray const headBefore = m_bench->simulator->flashImage(HeadRead, 0);
        QByteArray const chromaticityBefore = m_bench->simulator->flashImage(ChromaticityRead, 0);
        // Status 0 makes the simulator refuse the chromaticity write while the head correction
        // still goes through. It is set after the measurements.
        m_bench->simulator->setCommandStatus(24, 0);
        Colorimeter::CalibrationFinish const finish = m_process->finishCalibration(
            m_process->steps(), m_bench->folder.path(), true, Colorimeter::CalibrateMode);
        QVERIFY(!finish.succeeded);
        QVERIFY(!finish.meterLost);
        QString const cause("The meter did not take the chromaticity correction of Low: Error "
                            "writing chromaticity correction.");
        QCOMPARE(finish.cause, cause);
        QCOMPARE(finish.changedSteps, QStringList { "Low (only the head correction)" });

        // Range Low's factors are in the meter (channel A of the normaliser
        // is 1), range High's are the 2 the meter held before.
        QByteArray const head = m_bench->simulator->flashImage(HeadRead, 0);
        QVERIFY(head != headBefore);
        // The bytes are little-endian floats: 0000803f is 1 and 00000040 is 2. The first float of
        // a filter block is channel A of range Low, the next one channel A of range High.
        for (int f = 0; f < 3; ++f) {
            QCOMPARE(head.mid(100 + 72 * f, 4), QByteArray::fromHex("0000803f"));
            QCOMPARE(head.mid(100 + 72 * f + 4, 4), QByteArray::fromHex("00000040"));
        }
        QCOMPARE(m_bench->simulator->flashImage(ChromaticityRead, 0), chromaticityBefore);
        QCOMPARE(fileBytes(m_bench->path("41012AB.kvsystem")), head);
        QVERIFY(!QFile::exists(m_bench->path("41012AB.kvchroma")));
        QCOMPARE(fileBytes(m_bench->path("41012AB.kvconfig")), m_bench->simulator->configuration());
        QString const report = QString::fromUtf8(fileBytes(m_bench->path("RangeCal41012AB.txt")));
        QVERIFY(report.startsWith(header("Range calibration report for KV-410 S/N 12AB\n   using "
                                         "Aperture:1 deg Accessory:Objective")));
        // The beginning and the end are compared here; the sections between them are covered by
        // calibrateTheNormalizer.
        QVERIFY2(report.endsWith(
                     "\n*** Only Low (only the head correction) changed the meter; not changed: "
                     "High. "
                     + cause + "\n"),
                 qPrintable(report));
    }

    void calibrateAnotherRangeKeepsTheChromaticityImage()
    {
        // Range 0 is not measured, so the overall and chromaticity factors stay as stored. No
        // chromaticity copy is written and command 21 is not sent.
        prepare(1);
        QVERIFY(measure(1));
        QVERIFY(m_process->calibrate(m_process->steps().value(1), m_bench->folder.path()));
        QCOMPARE(QDir(m_bench->folder.path()).entryList(QDir::Files),
                 (QStringList { "41012AB.kvconfig", "41012AB.kvsystem" }));
        QCOMPARE(m_bench->simulator->count(21), 0);
    }

    // Without a chromaticity image there is nothing to relate the other
    // ranges to: their factors stay finite, and the normalizer is refused
    // before the meter is changed.
    void meterWithoutChromaticityImage()
    {
        // Replaces the bench that init built. The chromaticity image is now all zeros, so the
        // saved overall factor reads 0, and relating range 1 to it by plain division would give
        // infinite or undefined factors.
        open(false);
        QCOMPARE(m_process->savedOverallFactor(), 0.0);
        prepare(1);
        QVERIFY(measure(1));
        for (int c = 0; c < 2; ++c)
            for (auto filter :
                 { Colorimeter::PhotopicFilter, Colorimeter::RedFilter, Colorimeter::BlueFilter })
                QVERIFY(std::isfinite(step(1)->correctionFactor(filter, c)));
        prepare(0);
        QVERIFY(measure(0));
        // Clearing the log makes the count of command 15 below cover just the refused calibration.
        // Measuring the normalizer still succeeds; the refusal comes in calibrate, before a file
        // is written.
        m_bench->simulator->clearCommands();
        QVERIFY(!m_process->calibrate(m_process->steps().value(0), m_bench->folder.path()));
        QCOMPARE(m_bench->lastCode(), qint64(-303));
        QCOMPARE(m_bench->simulator->count(15), 0);
        QVERIFY(QDir(m_bench->folder.path()).entryList(QDir::Files).isEmpty());
    }

    void abortDuringTheMeasurement()
    {
        prepare(0);
        // A second abort is refused while the first request is pending. The abort during the
        // measurement succeeds again, so starting a measurement clears a request left from before.
        Meter::CalibrationStepPtr const shared = m_process->steps().value(0);
        QVERIFY(m_process->abort(shared));
        QVERIFY(!m_process->abort(shared));
        m_bench->simulator->setMeasureDelay(400);
        // The result starts as true, so the false expected at the end has to come from measure. It
        // is stored before done, which makes it final once done is seen.
        std::atomic<bool> done { false };
        std::atomic<bool> result { true };
        QThreadPool::globalInstance()->start([&] {
            result = m_process->measure(shared, 0);
            done = true;
        });
        // The delay keeps the measurement running long enough for isBusy to be seen, so the abort
        // falls inside it. QTRY keeps the event loop going while it waits.
        QTRY_VERIFY_WITH_TIMEOUT(m_bench->meter->isBusy(), 5000);
        QVERIFY(m_process->abort(shared));
        QTRY_VERIFY_WITH_TIMEOUT(done.load(), 10000);
        QVERIFY(!result.load());
        QCOMPARE(m_bench->lastCode(), qint64(-301));
        QCOMPARE(m_bench->lastText(), QString("Calibration aborted by user."));
        // The measurement itself was not interrupted.
        QVERIFY(step(0)->reading());
    }

    void refusals()
    {
        prepare(0);
        Meter::CalibrationStepPtr const shared = m_process->steps().value(0);
        // No reading yet: the check fails without a status of its own.
        QVERIFY(!m_process->calibrate(shared, m_bench->folder.path()));
        QVERIFY(measure(0));
        // An empty lamp takes the place of the good one. With the relative folder added, the code
        // is still -304, so the light source is checked before the folder; the folder message
        // appears once the lamp is back.
        step(0)->setLampData(QSharedPointer<Colorimeter::LampData>::create());
        QVERIFY(!m_process->calibrate(shared, m_bench->folder.path()));
        QCOMPARE(m_bench->lastCode(), qint64(-304));
        QVERIFY(!m_process->calibrate(shared, QStringLiteral("relative")));
        QCOMPARE(m_bench->lastCode(), qint64(-304));
        step(0)->setLampData(flatLamp());
        QVERIFY(!m_process->calibrate(shared, QStringLiteral("relative")));
        QCOMPARE(m_bench->lastText(), QString("Invalid calibration folder"));
        QCOMPARE(m_bench->simulator->count(15), 0);

        QVERIFY(!m_process->measure(Meter::CalibrationStepPtr(), 0));
        QCOMPARE(m_bench->lastText(), QString("Invalid step"));
        QVERIFY(!m_process->initialize(Meter::CalibrationStepPtr()));
        QCOMPARE(m_bench->lastText(), QString("Invalid range calibration setup"));
        QVERIFY(!m_process->verify(shared, 0) && !m_process->resetData());
        // A step without the head correction has no factors to start from.
        Tovani::KVRangeCalibrationStep bare(m_process.data(), m_bench->layer(),
                                            Spectrane::RadiometricTypeUnspecified, 0, {});
        // Without stored data the saved factor falls back to 1 and the current one to 0.
        QVERIFY(!bare.initialize());
        QCOMPARE(m_bench->lastCode(), qint64(-303));
        QCOMPARE(bare.savedCorrectionFactor(Colorimeter::PhotopicFilter, 0), 1.0);
        QCOMPARE(bare.correctionFactor(Colorimeter::PhotopicFilter, 0), 0.0);
        QBuffer none;
        none.open(QIODevice::WriteOnly);
        QVERIFY(!m_process->log(none, m_process->steps(), Colorimeter::VerifyMode));
        QVERIFY(none.data().isEmpty());

        // This has to stay last because it closes the meter. Initializing still succeeds then, but
        // with no steps and no channels, while the range count remains 2.
        QVERIFY(m_bench->meter->close());
        QVERIFY(m_process->initialize());
        QVERIFY(m_process->steps().isEmpty());
        QCOMPARE(m_process->channelCount(), short(0));
        QCOMPARE(m_process->rangeCount(), short(2));
    }
};

// The moc include below is needed because the class with Q_OBJECT is declared in a .cpp file.
VISTREL_TEST(TestRangeCalibration)
#include "tst_rangecalibration.moc"
