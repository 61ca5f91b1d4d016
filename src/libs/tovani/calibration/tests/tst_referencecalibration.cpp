// The absolute and the radiometric calibrations: both calibrate the
// radiometric correction images of accessories and apertures against a
// reference light source.
#include <tovani/testing/calibrationfixture.h>

#include <testsupport/testregistry.h>
#include <tovani/calibration/kvabsolutecalibration.h>
#include <tovani/calibration/kvradiometriccalibration.h>
#include <tovani/corrections/kvradiometriccorrection.h>

#include <colorimeter/iopticalelement.h>
#include <colorimeter/lampdata.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

#include <QBuffer>
#include <QDir>
#include <QTest>

using namespace CalibrationTest;
using Tovani::KVAbsoluteCalibration;
using Tovani::KVAbsoluteCalibrationStep;

namespace {

// The two apertures, three accessories and one bandwidth decide the step lists the tests expect,
// including their order. radiometricSteps adds a second bandwidth to its own copy.
Elements referenceElements()
{
    Elements elements;
    elements.apertures = { { "1 deg", 0 }, { "1/8 deg", 1 } };
    elements.accessories = { { "Objective", 0, 0, 0 }, { "Lens", 1, 0, 1 }, { "ND1", 2, 1, 0 } };
    elements.bandwidths = { { "5 nm", 0 } };
    return elements;
}

// The value 1 at each sample is the reference in the radiometric test, where it is divided by a
// measured 0.5. The 81 samples are 5 nm apart, while the correction images use steps of 1.
QSharedPointer<Colorimeter::LampData> referenceCalibrationFlatLamp()
{
    auto lamp = QSharedPointer<Colorimeter::LampData>::create();
    lamp->setSpectrum(Spectrane::Spectrum(380.0, 780.0, 5.0, QVector<double>(81, 1.0)),
                      Spectrane::RadiometricTypeRadiance);
    return lamp;
}

// The range 380 to 780 in steps of 1 makes 780 - 380 + 1 = 401 correction values, the size checked
// after the aperture calibration. XYZ takes X first, but the image stores Y at 64, then X at 68
// and Z at 72.
QByteArray radiometricImage(float factorMode1, Spectrane::XYZ const &chromaticity)
{
    QByteArray image = KVImages::radiometricCorrection();
    KVImages::setF32(image, 36, 380.f);
    KVImages::setF32(image, 40, 780.f);
    KVImages::setF32(image, 44, 1.f);
    KVImages::setF32(image, 48, factorMode1);
    KVImages::setF32(image, 64, float(chromaticity.Y()));
    KVImages::setF32(image, 68, float(chromaticity.X()));
    KVImages::setF32(image, 72, float(chromaticity.Z()));
    return image;
}

// A refused log returns a visible marker instead of an empty text, so a failed comparison shows
// that the process refused and did not just write nothing.
QString referenceCalibrationReport(Colorimeter::ICalibrationProcess &process,
                                   QList<Meter::CalibrationStepPtr> const &steps)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!process.log(buffer, steps, Colorimeter::CalibrateMode))
        return QStringLiteral("(refused)");
    return QString::fromUtf8(buffer.data());
}

} // namespace

class TestReferenceCalibration : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Bench> m_bench;

    // The simulated meter with radiometric images, its meter not yet open.
    void start(Elements const &elements = referenceElements())
    {
        m_bench.reset(new Bench);
        QVERIFY(m_bench->start(kv610(), elements, false));
        // The accessories get a factor of 2 and uneven chromaticity factors, the apertures neutral
        // ones of 1, so the two kinds of image can be told apart in a result. Both must be set
        // before the meter opens, since that is when images are accepted or refused.
        for (short i = 0; i < 3; ++i) {
            m_bench->simulator->setImage(AccessoryRead, i,
                                         radiometricImage(2.f, Spectrane::XYZ(0.9, 1.0, 1.1)));
            m_bench->simulator->setImage(ApertureRead, i,
                                         radiometricImage(1.f, Spectrane::XYZ(1.0, 1.0, 1.0)));
        }
    }

    // Tests that need a different image call start, replace the image and open the meter
    // themselves, as absoluteRefusals does. Calling this again builds a new bench, with new
    // command counts.
    void open(Elements const &elements = referenceElements())
    {
        start(elements);
        QVERIFY(m_bench->meter->open());
    }

private slots:
    void cleanup() { m_bench.reset(); }

    // The arithmetic of one accessory.
    void absoluteFactors_data()
    {
        QTest::addColumn<float>("stored");
        QTest::addColumn<double>("expected");
        // The new factor is reference over measured times the stored factor: 100 / 80 * 2 = 2.5. A
        // stored 0 would keep the product at 0 for good, so it counts as 1 and gives 100 / 80 =
        // 1.25.
        QTest::newRow("from the stored factor") << 2.f << 2.5;
        QTest::newRow("from 1 when none is stored") << 0.f << 1.25;
    }

    void absoluteFactors()
    {
        QFETCH(float, stored);
        QFETCH(double, expected);
        QByteArray image = radiometricImage(stored, Spectrane::XYZ(0.9, 1.0, 1.1));
        Tovani::KVAccessoryRadiometricCorrection correction(image);
        // The step has no layer behind it (null), so the arithmetic runs on the image handed in
        // and needs no meter.
        KVAbsoluteCalibrationStep step(nullptr, Spectrane::RadiometricTypeRadiance,
                                       Colorimeter::AccessoryElement, 0, {});
        QCOMPARE(step.correctionFactor(), 1.0);
        QVERIFY(step.initialize(&correction, Colorimeter::FactorMode1));
        // The saved factor reports what the image holds, 0 included, even where the calculation
        // starts from 1. It keeps that value after correct has changed the image.
        QCOMPARE(step.savedCorrectionFactor(), double(stored));
        QVERIFY(step.correct(&correction, Colorimeter::FactorMode1, 100.0,
                             Spectrane::Tristimulus(95.0, 100.0, 108.0),
                             Spectrane::Tristimulus(100.0, 80.0, 100.0)));
        QCOMPARE(step.correctionFactor(), expected);
        QCOMPARE(step.savedCorrectionFactor(), double(stored));
        // The factor is written to the image in single precision, so the expected value is rounded
        // to float and back before it is compared.
        QCOMPARE(correction.absolutePhotometricIntensityFactor(Colorimeter::FactorMode1),
                 double(float(expected)));
        QCOMPARE(correction.absolutePhotometricIntensityLevel(Colorimeter::FactorMode1), 100.0);
        // Both stay null because the step belongs to no meter; the corrected image is the one the
        // test owns.
        QVERIFY(step.correction().isNull() && step.correctionEditor().isNull());
    }

    void absoluteChromaticityFactors()
    {
        Tovani::KVAccessoryRadiometricCorrection correction(
            radiometricImage(2.f, Spectrane::XYZ(0.9, 1.0, 1.1)));
        KVAbsoluteCalibrationStep step(nullptr, Spectrane::RadiometricTypeRadiance,
                                       Colorimeter::AccessoryElement, 0, {});
        // The first tristimulus is the reference and the second the measurement. Their Y are
        // equal, so just the colour changes: X becomes 0.9 * 95 / 100 = 0.855 and Z 1.1 * 108 /
        // 100 = 1.188, while Y stays 1.
        QVERIFY(step.correct(&correction, Colorimeter::FactorMode1, 100.0,
                             Spectrane::Tristimulus(95.0, 100.0, 108.0),
                             Spectrane::Tristimulus(100.0, 100.0, 100.0)));
        QVERIFY(qFuzzyCompare(step.chromaticityFactors().X(), double(0.9f) * 0.95));
        QCOMPARE(step.chromaticityFactors().Y(), 1.0);
        QVERIFY(qFuzzyCompare(step.chromaticityFactors().Z(), double(1.1f) * 1.08));
        QCOMPARE(QString::number(step.chromaticityFactors().X(), 'f', 3), QString("0.855"));
        QCOMPARE(QString::number(step.chromaticityFactors().Z(), 'f', 3), QString("1.188"));

        // Refusals change nothing: no reference value, no luminance, no
        // valid measurement.
        QByteArray const before = correction.data();
        QVERIFY(!step.correct(&correction, Colorimeter::FactorMode1, 0.0,
                              Spectrane::Tristimulus(95.0, 100.0, 108.0),
                              Spectrane::Tristimulus(100.0, 100.0, 100.0)));
        QVERIFY(!step.correct(&correction, Colorimeter::FactorMode1, 100.0,
                              Spectrane::Tristimulus(95.0, 100.0, 108.0),
                              Spectrane::Tristimulus(100.0, 0.0, 100.0)));
        QVERIFY(!step.correct(&correction, Colorimeter::FactorMode1, 100.0,
                              Spectrane::Tristimulus(95.0, 100.0, 108.0),
                              Spectrane::Tristimulus()));
        QCOMPARE(correction.data(), before);
    }

    void absoluteStepsAndSetup()
    {
        open();
        auto const process
            = m_bench->meter->absoluteCalibration().dynamicCast<KVAbsoluteCalibration>();
        QVERIFY(process->initialize());
        // The pairs are the element type and the index within that type. The index starts again
        // with a new type: the third step has index 0, so a position in the list cannot stand in
        // for the index.
        QList<QPair<int, int>> steps;
        for (auto const &shared : process->steps()) {
            auto *step = qobject_cast<KVAbsoluteCalibrationStep *>(shared.data());
            steps << qMakePair(int(step->elementType()), step->index());
        }
        QCOMPARE(steps, (QList<QPair<int, int>> { { 2, 0 }, { 2, 1 }, { 3, 0 } }));
        QVERIFY(process->initialize(process->steps().value(1)));
        // A spectroradiometer keeps its speed; the exposure is automatic.
        QCOMPARE(KVImages::setupExposureModeCode(m_bench->simulator->setup()), qint16(0));
        // A null step is refused by initialize, yet abort accepts one: the request belongs to the
        // process and not to a step. A second request is refused while the first is pending.
        QVERIFY(!process->initialize(Meter::CalibrationStepPtr()));
        QCOMPARE(m_bench->lastText(), QString("Invalid absolute calibration setup"));
        QVERIFY(process->abort({}));
        QVERIFY(!process->abort({}));
        QVERIFY(!process->canAbort({}) && !process->resetData());
    }

    void absoluteCalibrationOfAnAccessory()
    {
        open();
        auto const process
            = m_bench->meter->absoluteCalibration().dynamicCast<KVAbsoluteCalibration>();
        QVERIFY(process->initialize());
        Meter::CalibrationStepPtr const shared = process->steps().value(1);
        auto *step = qobject_cast<KVAbsoluteCalibrationStep *>(shared.data());
        QVERIFY(process->initialize(shared));
        // The stored factor of 2 is read when the step is initialized, so this has to happen
        // before calibrate overwrites it.
        QCOMPARE(step->savedCorrectionFactor(), 2.0);
        // The lamp and the reference value have to be set before calibrate; absoluteRefusals shows
        // what happens without them.
        step->setLampData(referenceCalibrationFlatLamp());
        step->setReferenceValue(50000.0);
        step->setReferenceValueFactor(2.0);
        step->setReferenceValueUnits(QStringLiteral("cd/m2"));
        QVERIFY(onPool([&] { return process->measure(shared, 0); }));
        // Kept in the base unit. The report below gives it in the typed unit instead, multiplied
        // by the reference factor 2, so that it can be read beside the reference of 50000.
        double const measured = step->measuredValue();
        QVERIFY(measured > 0.0);
        QVERIFY(process->calibrate(shared, m_bench->folder.path()));
        // Reference 50000 in units of which 2 make the base unit: 25000, near
        // the Y the served spectrum gives.
        QCOMPARE(step->correctionFactor(), 25000.0 / measured * 2.0);

        // The same image must be found in three places after calibrating: in the meter, in the
        // copy in the folder and in the correction the layer works with. File numbers start at 1,
        // so accessory 1 is written to kvacc02.
        QByteArray const flash = m_bench->simulator->flashImage(AccessoryRead, 1);
        QCOMPARE(fileBytes(m_bench->path("61012AB.kvacc02")), flash);
        QCOMPARE(flash, m_bench->layer()->elements().accessoryCorrection(1)->data());
        Tovani::KVAccessoryRadiometricCorrection const written(flash);
        QCOMPARE(written.absolutePhotometricIntensityLevel(Colorimeter::FactorMode1), 25000.0);
        QCOMPARE(written.name(), QString("Lens"));
        QCOMPARE(written.type(), Colorimeter::PrimaryAccessory);
        // The aperture image is copied as well although the calibration corrects the accessory.
        // This is why a missing aperture image stops the calibration in absoluteRefusals.
        QCOMPARE(fileBytes(m_bench->path("61012AB.kvape01")),
                 m_bench->layer()->elements().apertureCorrection(0)->data());
        QCOMPARE(QDir(m_bench->folder.path()).entryList(QDir::Files),
                 (QStringList { "61012AB.kvacc02", "61012AB.kvape01", "61012AB.kvconfig" }));

        QString const number = QString::number(measured * 2.0, 'g', 6);
        QCOMPARE(
            referenceCalibrationReport(*process, { shared }),
            header("Absolute calibration report for KV-610 S/N 12AB")
                + "Photometric Correction for Accessory: Lens\n"
                + QStringLiteral("Measured = %1, Reference = 50000, Units = cd/m2, Old C.Factor = "
                                 "2, New C.Factor = %2\n\n")
                      .arg(number, QString::number(step->correctionFactor(), 'g', 6))
                + footer("Absolute calibration completed on " + reportTime()));
        // With the summary level the same step is reported without its old and new factors; the
        // measured and the reference value remain.
        m_bench->meter->setVerbosityLevel(Colorimeter::SummaryVerbosity);
        QVERIFY(referenceCalibrationReport(*process, { shared })
                    .contains("Measured = " + number + ", Reference = 50000, Units = cd/m2\n\n"));
    }

    // Nothing reaches the meter when the factors cannot be computed or the
    // images to keep are missing.
    void absoluteRefusals()
    {
        open();
        auto const process = m_bench->meter->absoluteCalibration();
        QVERIFY(process->initialize());
        Meter::CalibrationStepPtr const shared = process->steps().value(1);
        auto *step = qobject_cast<KVAbsoluteCalibrationStep *>(shared.data());
        QVERIFY(process->initialize(shared));
        // The conditions are met one at a time, and each call shows the next one that stops the
        // calibration: the reading, the light source, the reference value and last the folder.
        // Command 44 is not sent in any of these cases.
        QVERIFY(!process->calibrate(shared, m_bench->folder.path())); // no reading
        QVERIFY(onPool([&] { return process->measure(shared, 0); }));
        QVERIFY(!process->calibrate(shared, m_bench->folder.path()));
        QCOMPARE(m_bench->lastCode(), qint64(-304)); // no light source
        step->setLampData(referenceCalibrationFlatLamp());
        QVERIFY(!process->calibrate(shared, m_bench->folder.path()));
        QCOMPARE(m_bench->lastText(),
                 QString("The reference 0: Must be above 0. "
                         "Retype the reference of %1.")
                     .arg(step->title(0)));
        step->setReferenceValue(100.0);
        QVERIFY(!process->calibrate(shared, QString()));
        QCOMPARE(m_bench->lastText(), QString("Invalid calibration folder"));
        QCOMPARE(m_bench->simulator->count(44), 0);

        // Aperture 0's image is refused when the meter opens.
        start();
        // The image has to be replaced between start and open. The lens has a valid image of its
        // own and can be measured, but calibrate fails with -303 because the aperture image that
        // belongs in the folder is missing.
        m_bench->simulator->setImage(ApertureRead, 0, QByteArray(2048, '\0'));
        QVERIFY(m_bench->meter->open());
        auto const other = m_bench->meter->absoluteCalibration();
        QVERIFY(other->initialize());
        Meter::CalibrationStepPtr const lens = other->steps().value(1);
        QVERIFY(other->initialize(lens));
        lens.dynamicCast<KVAbsoluteCalibrationStep>()->setLampData(referenceCalibrationFlatLamp());
        lens.dynamicCast<KVAbsoluteCalibrationStep>()->setReferenceValue(100.0);
        QVERIFY(onPool([&] { return other->measure(lens, 0); }));
        QVERIFY(!other->calibrate(lens, m_bench->folder.path()));
        QCOMPARE(m_bench->lastCode(), qint64(-303));
        // start built a new simulator, so this count covers the second half of the test.
        QCOMPARE(m_bench->simulator->count(44), 0);
        QVERIFY(QDir(m_bench->folder.path()).entryList(QDir::Files).isEmpty());
    }

    void radiometricSteps()
    {
        Elements elements = referenceElements();
        open(elements);
        auto const process = m_bench->meter->radiometricCalibration();
        QVERIFY(process->initialize());
        QStringList titles;
        for (auto const &shared : process->steps())
            titles
                << qobject_cast<Colorimeter::RadiometricCalibrationStep *>(shared.data())->title(0);
        // One bandwidth gets no step; the default accessory neither.
        QCOMPARE(
            titles,
            (QStringList { "1 deg Aperture", "1/8 deg Aperture", "Lens Accessory", "ND1 Filter" }));

        // The second bandwidth makes both of them selectable, so 4 steps become 6. start stores
        // images for accessories and apertures but none for bandwidths, and the first two steps
        // are refused by initialize and by measure.
        elements.bandwidths = { { "5 nm", 0 }, { "2 nm", 1 } };
        open(elements);
        auto const banded = m_bench->meter->radiometricCalibration();
        QVERIFY(banded->initialize());
        QCOMPARE(banded->steps().size(), 6);
        QVERIFY(!banded->initialize(banded->steps().value(0)));
        QCOMPARE(m_bench->lastText(), QString("Invalid step"));
        QVERIFY(!banded->measure(banded->steps().value(1), 0));
        QCOMPARE(m_bench->lastText(), QString("Invalid step"));
    }

    void radiometricCalibrationOfAnAperture()
    {
        open();
        auto const process = m_bench->meter->radiometricCalibration();
        QVERIFY(process->initialize());
        // Step 0 is the 1 deg aperture, as the titles in radiometricSteps show. Its correction is
        // there once the process is initialized, without preparing the step itself.
        Meter::CalibrationStepPtr const shared = process->steps().value(0);
        auto *step = qobject_cast<Tovani::KVRadiometricCalibrationStep *>(shared.data());
        QVERIFY(step->correction());
        // A step without a light source or a spectral reading is refused.
        QVERIFY(!process->calibrate(shared, m_bench->folder.path()));
        QCOMPARE(m_bench->lastCode(), qint64(-304));
        // With the lamp set the refusal moves on to the missing reading, so the light source is
        // checked first. Command 39 has not been sent up to this point.
        step->setLampData(referenceCalibrationFlatLamp());
        QVERIFY(!process->calibrate(shared, m_bench->folder.path()));
        QCOMPARE(m_bench->lastText(), QString("Invalid reading"));
        QCOMPARE(m_bench->simulator->count(39), 0);

        QVERIFY(onPool([&] { return process->measure(shared, 0); }));
        QVERIFY(process->verify(shared, 0));
        QVERIFY(process->calibrate(shared, m_bench->folder.path()));
        // Reference 1 times the old correction 1, over the measured 0.5.
        Tovani::KVApertureRadiometricCorrection const written(
            m_bench->simulator->flashImage(ApertureRead, 0));
        // The stored correction is a spectrum of 401 values. Reference and measurement are flat,
        // so each value has to be 1 * 1 / 0.5 = 2, with no deviation at the ends of the range.
        QVector<double> const correction = written.spectrum().data();
        QCOMPARE(correction.size(), 401);
        for (double value : correction)
            QCOMPARE(value, 2.0);
        QCOMPARE(written.name(), QString("1 deg"));
        QCOMPARE(fileBytes(m_bench->path("61012AB.kvape01")),
                 m_bench->simulator->flashImage(ApertureRead, 0));

        // The report lists the steps it is given, not the ones that were calibrated: one aperture
        // was measured here, yet the four steps appear. Filters are named apart from other
        // accessories.
        QCOMPARE(referenceCalibrationReport(*process, process->steps()),
                 header("Radiometric calibration report for KV-610 S/N 12AB")
                     + "Radiometric Correction for Aperture: 1 deg\n\n"
                     + "Radiometric Correction for Aperture: 1/8 deg\n\n"
                     + "Radiometric Correction for Accessory: Lens\n\n"
                     + "Radiometric Correction for Filter: ND1\n\n"
                     + footer("Radiometric calibration completed on " + reportTime()));
        // A log in verify mode is refused, although verify itself succeeds for this process.
        QBuffer none;
        none.open(QIODevice::WriteOnly);
        QVERIFY(!process->log(none, {}, Colorimeter::VerifyMode));
    }
};

VISTREL_TEST(TestReferenceCalibration)
#include "tst_referencecalibration.moc"
