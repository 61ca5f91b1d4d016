/*
 * Checks the exposure linearity calibration of a simulated KV-610: its exposure zones, the
 * correction factors worked out from measured and reference values, and the way they reach the
 * meter's chromaticity image, the calibration files and the report. init() calls open() before
 * each test, which plants a known image, opens the meter and leaves an initialised process and
 * step in m_process and m_shared. Tests then usually feed the step through enterValues() and
 * compare the outcome with ExpectedFactors or with an image patched by hand. A test that needs a
 * different meter replaces the bench itself, dropping step and process first.
 */
#include <tovani/testing/calibrationfixture.h>

#include <testsupport/testregistry.h>
#include <tovani/calibration/kvexposurelinearitycalibration.h>
#include <tovani/corrections/kvchromaticitycorrection.h>

#include <colorimeter/linearityzone.h>

#include <QBuffer>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace CalibrationTest;
using Tovani::KVExposureLinearityCalibration;
using Tovani::KVExposureLinearityCalibrationStep;

namespace {

// Sets only the overall factor, a float at byte 2644, in the fixture's standard image. A value
// other than 1 shows that the factor is really read from the meter and carried through.
QByteArray chromaticityWithOverallFactor(float overall)
{
    QByteArray image = KVImages::chromaticityCorrection();
    KVImages::setF32(image, 2644, overall);
    return image;
}

// The zones' measured and reference values of one run: the factors become
// 1 at 100 ms, 1.25 at 1 s, 0.75 at 6 s and 2 at the meter's maximum.
void enterValues(KVExposureLinearityCalibrationStep &step)
{
    struct Entry
    {
        int zone;
        double reference, measured;
    };
    // Entries are zone, reference, measured, and the factor is reference / measured: 100 / 80 =
    // 1.25, 75 / 100 = 0.75, 100 / 50 = 2. The zones 2, 4, 8 and 9 are the real ones.
    for (Entry const &entry : { Entry { 2, 100.0, 100.0 }, Entry { 4, 100.0, 80.0 },
                                Entry { 8, 75.0, 100.0 }, Entry { 9, 100.0, 50.0 } }) {
        // The unit factor takes part in the ratio, and a 0 there would leave the zone without a
        // factor, so it is set along with the values.
        step.setReferenceValueFactor(entry.zone, 1.0);
        step.setReferenceValueUnits(entry.zone, QStringLiteral("cd/m2"));
        step.setMeasuredValue(entry.zone, entry.measured);
        step.setReferenceValue(entry.zone, entry.reference);
    }
}

double const ExpectedFactors[10] = {
    0.975, 1.0 - 80.0 * 0.25 / 900.0, 1.0, 1.0 + 400.0 * 0.25 / 900.0, 1.25, 1.15, 1.05, 0.95, 0.75,
    2.0
};

} // namespace

class TestLinearityCalibration : public QObject
{
    Q_OBJECT

private:
    // Declared so that destruction runs step, process, bench. open() and cleanup() reset them in
    // that same order, because the step is built on the process and on the bench's layer.
    std::unique_ptr<Bench> m_bench;
    QSharedPointer<KVExposureLinearityCalibration> m_process;
    Meter::CalibrationStepPtr m_shared;

    // Needs m_shared to hold a step of this type, which a successful open() provides.
    KVExposureLinearityCalibrationStep &step() const
    {
        return *qobject_cast<KVExposureLinearityCalibrationStep *>(m_shared.data());
    }

    // The limit is in microseconds while zones are in milliseconds: 12500000 becomes the last
    // zone, 12500. The image has to be in the simulator before meter->open(), so start() is told
    // not to open the meter itself.
    void open(quint32 maximumExposureMicroseconds = 12500000)
    {
        m_shared.reset();
        m_process.reset();
        m_bench.reset(new Bench);
        Elements elements;
        elements.sensor.maximumExposureMicroseconds = maximumExposureMicroseconds;
        QVERIFY(m_bench->start(kv610(), elements, false));
        m_bench->simulator->setImage(ChromaticityRead, 0, chromaticityWithOverallFactor(2.f));
        QVERIFY(m_bench->meter->open());
        m_process = m_bench->meter->exposureLinearityCalibration()
                        .dynamicCast<KVExposureLinearityCalibration>();
        // The null check comes first, since the cast gives a null pointer for a process of another
        // type.
        QVERIFY(m_process && m_process->initialize());
        m_shared = m_process->steps().value(0);
        QVERIFY(m_process->initialize(m_shared));
    }

private slots:
    void init() { open(); }
    void cleanup()
    {
        m_shared.reset();
        m_process.reset();
        m_bench.reset();
    }

    // Covers zone lookup and replacement. Indexes outside 0 to 9 give a null zone, not real, or a
    // refused change.
    void zonesOfTheModel()
    {
        QList<double> zones;
        QList<bool> real;
        for (auto const &zone : m_process->zones()) {
            zones << zone->zone();
            real << zone->isReal();
        }
        QCOMPARE(zones, (QList<double> { 10, 20, 100, 500, 1000, 2000, 3000, 4000, 6000, 12500 }));
        QCOMPARE(
            real,
            (QList<bool> { false, false, true, false, true, false, false, false, true, true }));
        QCOMPARE(m_process->zoneCount(), 10);
        QVERIFY(!m_process->registerZone(20000, true));
        QVERIFY(m_process->zone(-1).isNull() && m_process->zone(10).isNull());
        QVERIFY(!m_process->isZoneReal(10));
        QVERIFY(!m_process->setZone(10, Colorimeter::LinearityZone(1, true)));
        // setZone() puts a new object in place and leaves the old one alone: old still reads 500
        // but is no longer found.
        auto const old = m_process->zone(3);
        QVERIFY(m_process->setZone(3, Colorimeter::LinearityZone(400, false)));
        QCOMPARE(m_process->indexOfZone(old), -1);
        QCOMPARE(old->zone(), 500.0);
        QCOMPARE(m_process->indexOfZone(m_process->zone(3)), 3);
        // Lookup goes by object and not by value, so an equal zone created separately is not
        // found.
        QCOMPARE(
            m_process->indexOfZone(QSharedPointer<Colorimeter::LinearityZone>::create(400, false)),
            -1);
        QCOMPARE(m_process->normalizingZone(), 2);
        QCOMPARE(m_process->idealCounts(), 40000);
        QCOMPARE(m_process->maximumCounts(), 60000);
        // Both saved values come from the image planted by open().
        QCOMPARE(step().savedOverallFactor(), 2.0);
        QCOMPARE(step().savedCorrectionFactor(5), 1.0);
        QVERIFY(!step().isReadingValid());
    }

    // A meter that cannot expose beyond the last fixed zone gets no zone at
    // its maximum: two zones at one exposure would have no line between them.
    void maximumExposureBelowTheFixedZones()
    {
        // 5000000 microseconds is 5000 ms, below the 6000 ms zone, so just the nine fixed zones
        // remain.
        open(5000000);
        QCOMPARE(m_process->zoneCount(), 9);
        QCOMPARE(m_process->zone(8)->zone(), 6000.0);
    }

    void factorsFollowTheRealZones()
    {
        // Without any values entered there is nothing to carry over, and the suggestion is 0.
        QCOMPARE(step().calculateSuggestedValue(0), 0.0);
        QSignalSpy changes(&step(),
                           &Colorimeter::ExposureLinearityCalibrationStep::correctionFactorChanged);
        // The first real zone changes only itself (here to the value it had).
        step().setMeasuredValue(2, 100.0);
        step().setReferenceValueFactor(2, 1.0);
        step().setReferenceValue(2, 100.0);
        QCOMPARE(changes.count(), 0);
        // Carried over by exposure: 100 ms at 100 gives 10 at 1 s.
        QCOMPARE(step().calculateSuggestedValue(4), 10.0);
        enterValues(step());
        // The zone number is passed as the message, since a failure inside the loop would not
        // otherwise tell which zone was wrong.
        for (int zone = 0; zone < 10; ++zone)
            QVERIFY2(qFuzzyCompare(step().correctionFactor(zone), ExpectedFactors[zone]),
                     qPrintable(QString::number(zone)));
        // The normalizer is the factor of zone 2, here 1, so normalized and plain factors
        // coincide. The overall factor stays as read from the meter.
        QCOMPARE(step().normalizer(), 1.0);
        QCOMPARE(step().overallFactor(), 2.0);
        QCOMPARE(step().normalizedCorrectionFactor(8), 0.75);

        // A negative value, or the value a zone has, changes nothing.
        int const before = changes.count();
        step().setMeasuredValue(4, -3.0);
        step().setMeasuredValue(4, 80.0);
        // NaN is ignored like a negative number; once stored it would spread through the ratio
        // into the interpolated zones.
        step().setReferenceValue(4, std::nan(""));
        QCOMPARE(changes.count(), before);
        QCOMPARE(step().measuredValue(4), 80.0);
        // A reference value of a virtual zone is kept and recomputes nothing.
        step().setReferenceValue(5, 40.0);
        QCOMPARE(step().referenceValue(5), 40.0);
        QCOMPARE(changes.count(), before);
        // A unit factor of 0 gives no ratio: the zone has no factor worked
        // out, and keeps the one the meter holds rather than the one its
        // earlier values gave.
        step().setReferenceValueFactor(9, 0.0);
        // The fallback is visible because the entered values had given zone 9 a factor of 2.
        QCOMPARE(step().correctionFactor(9), 1.0);
    }

    void calibrateWritesTheZonesIntoTheChromaticityImage()
    {
        enterValues(step());
        step().setTimeStamp(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC));
        QVERIFY(onPool([&] { return m_process->measure(m_shared, 4); }));
        QVERIFY(step().reading(4));
        QVERIFY(m_process->calibrate(m_shared, m_bench->folder.path()));

        // The expected image starts from the one the meter held and changes only the fields
        // calibration may touch. Comparing it whole also proves that the other bytes are kept.
        QByteArray golden = chromaticityWithOverallFactor(2.f);
        KVImages::setText(golden, 8, "12AB", 9);
        KVImages::setText(golden, 17, "KV-610", 9);
        // Serial number and model repeat in four blocks of 472 bytes starting at 748, at the same
        // relative places as in the image header. The second block, for example, has them at 1228
        // and 1237.
        for (int s = 0; s < 4; ++s) {
            KVImages::setText(golden, 748 + 472 * s + 8, "12AB", 9);
            KVImages::setText(golden, 748 + 472 * s + 17, "KV-610", 9);
        }
        // The time stamp set on the step, as seconds since 1970 in UTC.
        KVImages::setU32(golden, 2640, 1704164645);
        double const zones[10] = { 10, 20, 100, 500, 1000, 2000, 3000, 4000, 6000, 12500 };
        // Ten floats of zone exposures at 788 are followed directly by ten factors at 828, since
        // 788 + 4 * 10 = 828. Both tables lie inside the first of the four blocks.
        for (int i = 0; i < 10; ++i) {
            KVImages::setF32(golden, 788 + 4 * i, float(zones[i]));
            // Takes the step's own doubles because the image is compared byte for byte; a value
            // that is merely close could round to a different float.
            KVImages::setF32(golden, 828 + 4 * i, float(step().normalizedCorrectionFactor(i)));
        }
        QCOMPARE(m_bench->simulator->flashImage(ChromaticityRead, 0), golden);
        QCOMPARE(fileBytes(m_bench->path("61012AB.kvchroma")), golden);
        QCOMPARE(fileBytes(m_bench->path("61012AB.kvconfig")), m_bench->simulator->configuration());

        QBuffer report;
        report.open(QIODevice::WriteOnly);
        QVERIFY(m_process->log(report, m_process->steps(), Colorimeter::CalibrateMode));
        auto e = [](double v) { return QString::number(v, 'e', 3); };
        QString expected = header("Linearity calibration report for KV-610 S/N 12AB");
        struct Real
        {
            int zone;
            char const *exposure;
            double reference, measured;
        };
        // Old factors are 1 from the planted image; the new ones must match the table above.
        for (Real const &real : { Real { 2, "100", 100, 100 }, Real { 4, "1000", 100, 80 },
                                  Real { 8, "6000", 75, 100 }, Real { 9, "12500", 100, 50 } })
            expected += QStringLiteral("Linearity Correction for %1 msecs\n").arg(real.exposure)
                + QStringLiteral("Reference = %1, Measured = %2, Units = cd/m2, Old C.Factor = "
                                 "1.000e+00, New C.Factor = %3\n\n")
                      .arg(e(real.reference), e(real.measured), e(ExpectedFactors[real.zone]));
        expected += "Overall Correction, Old C.Factor = 2.000e+00, New C.Factor = 2.000e+00\n\n";
        for (int i = 0; i < 10; ++i)
            expected
                += QStringLiteral("Linearity Correction for %1 msec, Normalized C.Factor = %2\n")
                       .arg(QString::number(zones[i]).rightJustified(8, ' '),
                            e(ExpectedFactors[i]));
        expected += "\n" + footer("Linearity calibration completed on " + reportTime());
        QCOMPARE(QString::fromUtf8(report.data()), expected);
        // The expected text is put together with formatting code of its own, so these two literals
        // tie it to the exact output: three decimals, and the exposure padded to eight characters.
        QVERIFY(expected.contains("Normalized C.Factor = 7.500e-01\n"));
        QVERIFY(expected.contains("for      100 msec,"));

        // The summary lists the real zones only.
        m_bench->meter->setVerbosityLevel(Colorimeter::SummaryVerbosity);
        QBuffer summary;
        summary.open(QIODevice::WriteOnly);
        QVERIFY(m_process->log(summary, m_process->steps(), Colorimeter::CalibrateMode));
        // Four real zones remain of the ten lines in the full report.
        QCOMPARE(QString::fromUtf8(summary.data()).count("Normalized C.Factor"), 4);
    }

    // A refused upload leaves the cached image as the meter holds it.
    void failedUploadRestoresTheImage()
    {
        enterValues(step());
        QByteArray const before = m_bench->layer()->records().chromaticityCorrection()->data();
        // Read as the meter holds it before the write; the read-back after
        // the write differs from what was written.
        m_bench->simulator->misbehave(ChromaticityRead,
                                      MeterTest::PeerAction::reply(QByteArray(
                                          Tovani::KVChromaticityCorrection::ImageSize, char(0x5A))),
                                      1, 1);
        // The mismatch must fail the calibration, undo the change to the cached image and leave no
        // files in the folder.
        QVERIFY(!m_process->calibrate(m_shared, m_bench->folder.path()));
        QCOMPARE(m_bench->lastCode(), qint64(-105));
        QCOMPARE(m_bench->layer()->records().chromaticityCorrection()->data(), before);
        QVERIFY(QDir(m_bench->folder.path()).entryList(QDir::Files).isEmpty());
    }

    void refusals()
    {
        // Built on the right process and layer, but not one of the steps the process handed out,
        // which is enough for it to be refused.
        Meter::CalibrationStepPtr const foreign(new KVExposureLinearityCalibrationStep(
            m_process.data(), m_bench->layer(), Spectrane::RadiometricTypeUnspecified));
        QVERIFY(!m_process->calibrate(foreign, m_bench->folder.path()));
        QCOMPARE(m_bench->lastCode(), qint64(-305));
        QCOMPARE(m_bench->lastText(), QString("Invalid step"));
        QVERIFY(!m_process->measure(Meter::CalibrationStepPtr(), 0));
        QCOMPARE(m_bench->lastCode(), qint64(-300));
        QVERIFY(!m_process->initialize(Meter::CalibrationStepPtr()));
        QCOMPARE(m_bench->lastText(), QString("Invalid exposure linearity calibration setup"));
        enterValues(step());
        // The values are complete, so the folder alone causes the refusal. The count for 21 is
        // still 0 afterwards.
        QVERIFY(!m_process->calibrate(m_shared, QStringLiteral("/")));
        QCOMPARE(m_bench->lastText(), QString("Invalid calibration folder"));
        QCOMPARE(m_bench->simulator->count(21), 0);
        QVERIFY(!m_process->abort(m_shared) && !m_process->verify(m_shared, 0)
                && !m_process->resetData());

        // Closing empties the step list but keeps the ten zones. m_shared keeps the step alive, so
        // its own refusal can be tested too.
        QVERIFY(m_bench->meter->close());
        QVERIFY(!m_process->initialize());
        QVERIFY(m_process->steps().isEmpty());
        QCOMPARE(m_process->zoneCount(), 10);
        QVERIFY(!step().initialize());
        QCOMPARE(m_bench->lastCode(), qint64(-300));
    }

    // Builds its bench by hand because open() insists on a step that initialises. Here the process
    // initialises, while the step fails with -303 on an image of zero bytes and calibrate()
    // refuses it as well.
    void meterWithoutChromaticityImage()
    {
        m_shared.reset();
        m_process.reset();
        m_bench.reset(new Bench);
        QVERIFY(m_bench->start(kv610(), Elements(), false));
        m_bench->simulator->setImage(ChromaticityRead, 0, QByteArray(3072, '\0'));
        QVERIFY(m_bench->meter->open());
        auto const process = m_bench->meter->exposureLinearityCalibration();
        QVERIFY(process->initialize());
        QVERIFY(!process->initialize(process->steps().value(0)));
        QCOMPARE(m_bench->lastCode(), qint64(-303));
        QVERIFY(!process->calibrate(process->steps().value(0), m_bench->folder.path()));
        QCOMPARE(m_bench->simulator->count(21), 0);
    }
};

// The include below is needed because the Q_OBJECT class is defined in a source file and not in a
// header.
VISTREL_TEST(TestLinearityCalibration)
#include "tst_linearitycalibration.moc"
