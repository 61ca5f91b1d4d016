/*
 * Tests the L*a*b* and L*u*v* measurements and the types that collect readings for them. Some
 * tests feed a type through addReading() and pick up the finished measurement from a recording
 * workspace; others build a measurement directly from source, reference and sample. Results are
 * asked for per observer, and a zero vector stands for having none. The expected numbers come from
 * the sRGB red primary against D65 and from flat spectra, where a neutral sample leaves just the
 * lightness to work out.
 */
#include "mensurixtesting.h"

#include <mensurix/labmeasurement.h>
#include <mensurix/luvmeasurement.h>

#include <testsupport/testregistry.h>

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace Measurements;
using namespace MensurixTesting;

namespace {

// CIE 1976 L* of a neutral sample at half the white's luminance:
// 116 x 0.5^(1/3) - 16.
double const halfLightness = 116.0 * std::cbrt(0.5) - 16.0;

// The sRGB red primary against the D65 white (published L*a*b* 53.2408,
// 80.0925, 67.2032 and L*u*v* 53.2329, 175.0151, 37.7564).
Meter::IReadingPtr d65()
{
    return tristimulus(95.047, 100.0, 108.883);
}

// On the same scale as d65(), where the white's Y is 100. The Y ratio 0.212673 gives L* = 116 x
// 0.5969 - 16 = 53.24.
Meter::IReadingPtr srgbRed()
{
    return tristimulus(41.2456, 21.2673, 1.9334);
}

// The limit itself still passes. A NaN makes the comparison false, so a calculation that broke
// down does not pass as near.
bool near(double value, double expected, double tolerance)
{
    return std::abs(value - expected) <= tolerance;
}

// Compared exactly because zero marks a missing result here. A neutral sample also has a* and b*
// near 0, but its L* is well above 0.
bool isZero(Vector3D const &v)
{
    return v.x() == 0.0 && v.y() == 0.0 && v.z() == 0.0;
}

} // namespace

// The L*a*b* and L*u*v* kinds: the two ways of measuring, which results
// are kept per observer and how the types walk their slots.
class TestLSpace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerAll(); }

    // In tristimulus mode two readings make one measurement: the first is
    // the reference white, the second the sample; the hidden source slot is
    // never current.
    void labTristimulusMode()
    {
        CaptureApplication application;
        RecordingWorkspace workspace(&application);
        LabMeasurementType type;
        QCOMPARE(type.currentIndex(), 1);
        // Slot 0 belongs to the source. With illumination off the request for it is ignored and
        // the reference, slot 1, stays current.
        type.setCurrentIndex(0);
        QCOMPARE(type.currentIndex(), 1);
        Meter::IReadingPtr const white = d65();
        Meter::IReadingPtr const red = srgbRed();
        QVERIFY(type.addReading(white, workspace));
        QVERIFY(workspace.measurements().isEmpty());
        QVERIFY(type.addReading(red, workspace));
        QCOMPARE(workspace.measurements().size(), 1);
        auto const m = qSharedPointerObjectCast<LabMeasurement>(workspace.measurements().first());
        QVERIFY(m);
        QVERIFY(!m->source());
        // Shared pointers compare by address, so this asks for the very reading handed in, not an
        // equal one.
        QCOMPARE(m->reference(), white);
        QCOMPARE(m->sample(), red);
        QVERIFY(m->isValid());
        Spectrane::Lab const lab = m->Lab(Spectrane::CIE1931_2Degree);
        QVERIFY2(near(lab.L(), 53.2408, 0.01) && near(lab.a(), 80.0925, 0.02)
                     && near(lab.b(), 67.2032, 0.02),
                 qPrintable(QString("%1 %2 %3").arg(lab.L()).arg(lab.a()).arg(lab.b())));
        // Tristimulus values hold for one observer and cannot be converted to another, so there is
        // no CIE 1964 result.
        QVERIFY(isZero(m->Lab(Spectrane::CIE1964_10Degree)));
        // Every further reading replaces the sample against the same white.
        QVERIFY(type.addReading(white, workspace));
        QCOMPARE(workspace.measurements().size(), 2);
        auto const same = qSharedPointerObjectCast<LabMeasurement>(workspace.measurements().last());
        // The white measured against itself has a ratio of 1, hence L* = 116 - 16 = 100.
        QVERIFY(near(same->Lab(Spectrane::CIE1931_2Degree).L(), 100.0, 1e-9));
    }

    // Three spectral readings: results for the two standard observers only,
    // the sample's factor against the source applied to the reference.
    void labSpectralMode()
    {
        CaptureApplication application;
        RecordingWorkspace workspace(&application);
        LabMeasurementType type;
        type.setIlluminated(true);
        QCOMPARE(type.currentIndex(), 1);
        // Switching illumination on leaves slot 1 current. Without this step the first level,
        // meant for the source, would go to the reference.
        type.setCurrentIndex(0);
        // The levels go to source, reference and sample in turn. The sample's factor is 1.0 / 2.0
        // = 0.5, applied to the reference 1.0, so L* = 116 x 0.7937 - 16 = 76.07.
        for (double level : { 2.0, 1.0, 1.0 })
            QVERIFY(type.addReading(spectral(level), workspace));
        QCOMPARE(workspace.measurements().size(), 1);
        auto const m = qSharedPointerObjectCast<LabMeasurement>(workspace.measurements().first());
        for (auto observer : { Spectrane::CIE1931_2Degree, Spectrane::CIE1964_10Degree }) {
            Spectrane::Lab const lab = m->Lab(observer);
            QVERIFY2(near(lab.L(), halfLightness, 1e-6), qPrintable(QString::number(lab.L())));
            QVERIFY(near(lab.a(), 0.0, 1e-6) && near(lab.b(), 0.0, 1e-6));
        }
        // Other observers, and a null matching function, yield the zero vector instead of a result
        // borrowed from a standard observer.
        QVERIFY(isZero(m->Lab(Spectrane::ColorMatchingFunctionType(2))));
        QVERIFY(isZero(m->Lab(Spectrane::ColorMatchingFunctionType(3))));
        QVERIFY(isZero(m->Lab(QSharedPointer<Spectrane::ColorMatchingFunction>())));

        // Another reading against the same source and reference.
        Spectrane::Lab const other = m->Lab(spectral(2.0), Spectrane::CIE1964_10Degree);
        QVERIFY(near(other.L(), 100.0, 1e-6));
        QVERIFY(isZero(m->Lab(Meter::IReadingPtr(), Spectrane::CIE1931_2Degree)));
        // A tristimulus reading is taken against the reference's CIE 1931
        // values, whatever the observer asked for.
        Spectrane::Tristimulus const white = flat(1.0).tristimulus(Spectrane::CIE1931_2Degree);
        // Halving X, Y and Z alike keeps the chromaticity, so a* and b* stay at 0 and the ratio
        // 0.5 alone sets L*.
        Spectrane::Lab const plain = m->Lab(
            tristimulus(white.X() / 2, white.Y() / 2, white.Z() / 2), Spectrane::CIE1964_10Degree);
        QVERIFY2(near(plain.L(), halfLightness, 1e-6), qPrintable(QString::number(plain.L())));
        QVERIFY(near(plain.a(), 0.0, 1e-6) && near(plain.b(), 0.0, 1e-6));

        // A result never outlives its readings: without the source the
        // tristimulus case leaves only the CIE 1931 result.
        m->setSource(Meter::IReadingPtr());
        // Works the results out again from the readings now in the slots. Sample and reference are
        // both at level 1.0, so without the source L* rises from 76.07 to 100.
        m->update();
        QVERIFY(isZero(m->Lab(Spectrane::CIE1964_10Degree)));
        QVERIFY(near(m->Lab(Spectrane::CIE1931_2Degree).L(), 100.0, 1e-6));
        m->setSample(Meter::IReadingPtr());
        m->setReference(Meter::IReadingPtr());
        m->update();
        QVERIFY(isZero(m->Lab(Spectrane::CIE1931_2Degree)));
        QVERIFY(!m->isValid());
    }

    // Validity and the case taken, by the readings in the slots.
    void labCases_data()
    {
        QTest::addColumn<Meter::IReadingPtr>("source");
        QTest::addColumn<Meter::IReadingPtr>("reference");
        QTest::addColumn<Meter::IReadingPtr>("sample");
        QTest::addColumn<bool>("valid");
        // Whether a CIE 1964 result is expected. It shows which case was taken, as the tristimulus
        // case fills in CIE 1931 alone.
        QTest::addColumn<bool>("tenDegree");
        Meter::IReadingPtr const none;
        QTest::newRow("tristimulus, no source") << none << d65() << srgbRed() << true << false;
        QTest::newRow("tristimulus with a source")
            << tristimulus(1, 1, 1) << d65() << srgbRed() << true << false;
        QTest::newRow("spectral source and white, tristimulus sample")
            << spectral(1.0) << spectral(1.0) << srgbRed() << true << false;
        // A spectral reading with an empty spectrum does not count towards the spectral case.
        QTest::newRow("sample without spectrum")
            << spectral(1.0) << spectral(1.0) << spectral(Spectrane::Spectrum()) << true << false;
        QTest::newRow("no source, spectral white and sample")
            << none << spectral(1.0) << spectral(0.5) << true << false;
        // The one row with a CIE 1964 result: source, reference and sample all need a spectrum for
        // it.
        QTest::newRow("three spectral")
            << spectral(1.0) << spectral(1.0) << spectral(0.5) << true << true;
        // A source does not make up for a missing reference; validity needs both reference and
        // sample.
        QTest::newRow("no reference") << spectral(1.0) << none << spectral(0.5) << false << false;
        QTest::newRow("no sample") << none << d65() << none << false << false;
        QTest::newRow("nothing") << none << none << none << false << false;
    }

    void labCases()
    {
        QFETCH(Meter::IReadingPtr, source);
        QFETCH(Meter::IReadingPtr, reference);
        QFETCH(Meter::IReadingPtr, sample);
        QFETCH(bool, valid);
        QFETCH(bool, tenDegree);
        // No update() call follows, so the constructor itself has to work out validity and
        // results.
        LabMeasurement lab(source, reference, sample);
        // Empty slots count too: the number stays 3 however many readings are null.
        QCOMPARE(lab.count(), 3);
        QCOMPARE(lab.isValid(), valid);
        QCOMPARE(!isZero(lab.Lab(Spectrane::CIE1964_10Degree)), tenDegree);
        // Both kinds follow the same rules for validity and for the case taken, so one table
        // serves them.
        LuvMeasurement luv(source, reference, sample);
        QCOMPARE(luv.isValid(), valid);
        QCOMPARE(!isZero(luv.Luv(Spectrane::CIE1964_10Degree)), tenDegree);
    }

    void labTypeModes()
    {
        LabMeasurementType type;
        QString message;
        // A luminance alone has no chromaticity to compute a colour from. The reason for the
        // refusal comes back in the message.
        QVERIFY(!type.isValidReading(luminanceOnly(10.0), message));
        QCOMPARE(message, QString("A tristimulus measurement is required."));
        QVERIFY(type.isValidReading(spectral(1.0), message));
        QVERIFY(!type.containsMeasurement());
        type.setReference(d65());
        type.setSample(srgbRed());
        QVERIFY(type.containsMeasurement());
        // Switching on keeps the slot and the readings; off while the
        // source is current moves on.
        QSignalSpy changed(&type, &Application::MeasurementType::changed);
        type.setIlluminated(true);
        QCOMPARE(type.currentIndex(), 1);
        // With illumination on the source is required as well, so the two readings that were
        // enough before no longer make a measurement.
        QVERIFY(!type.containsMeasurement());
        QVERIFY(!type.createMeasurement());
        type.setCurrentIndex(0);
        QCOMPARE(type.currentIndex(), 0);
        type.setIlluminated(false);
        // Slot 2 is the sample, so the next reading would be taken against the reference that was
        // kept.
        QCOMPARE(type.currentIndex(), 2);
        QCOMPARE(changed.count(), 2);
        QVERIFY(type.reference() && type.sample());
        // Setting the mode the type already has sends no signal, so the count stays at 2.
        type.setIlluminated(false);
        QCOMPARE(changed.count(), 2);
    }

    // Luv: tristimulus values in both modes; the mode sets the slots.
    void luvMeasurements()
    {
        // The form with two readings takes the reference first and the sample second; the one with
        // three puts the source in front.
        LuvMeasurement m(d65(), srgbRed());
        Spectrane::Luv const luv = m.Luv(Spectrane::CIE1931_2Degree);
        QVERIFY2(near(luv.L(), 53.2329, 0.02) && near(luv.u(), 175.0151, 0.05)
                     && near(luv.v(), 37.7564, 0.05),
                 qPrintable(QString("%1 %2 %3").arg(luv.L()).arg(luv.u()).arg(luv.v())));
        QVERIFY(isZero(m.Luv(Spectrane::CIE1964_10Degree)));
        LuvMeasurement neutral(spectral(2.0), spectral(1.0), spectral(1.0));
        Spectrane::Luv const half = neutral.Luv(Spectrane::CIE1964_10Degree);
        QVERIFY2(near(half.L(), halfLightness, 1e-6), qPrintable(QString::number(half.L())));
        QVERIFY(near(half.u(), 0.0, 1e-6) && near(half.v(), 0.0, 1e-6));
    }

    // Leaving spectral mode with slot 2 current: the next reading goes to
    // slot 0, and every slot was emptied.
    void luvLeavesSpectralMode()
    {
        CaptureApplication application;
        RecordingWorkspace workspace(&application);
        LuvMeasurementType type;
        QVERIFY(!type.useSpectral());
        QVERIFY(!type.supportsIllumination());
        QCOMPARE(type.measurementCount(), 2);
        QVERIFY(!type.source());
        // Outside spectral mode there is no slot for a source. Slot 0 then belongs to the
        // reference and must not receive this reading.
        type.setSource(d65());
        QVERIFY(!type.reading(0));
        QSignalSpy changed(&type, &Application::MeasurementType::changed);
        type.setUseSpectral(true);
        QCOMPARE(type.measurementCount(), 3);
        QCOMPARE(type.readings().size(), 3);
        type.setSource(spectral(2.0));
        type.setReference(spectral(1.0));
        // Slot 2 exists in spectral mode only. Leaving the mode with it current would keep an
        // index beyond the two remaining slots unless the type resets it.
        type.setCurrentIndex(2);
        type.setUseSpectral(false);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(type.measurementCount(), 2);
        // The expected vector holds two null readings, so neither the source nor the reference may
        // be carried over into the other layout.
        QCOMPARE(type.readings(), QVector<Meter::IReadingPtr>(2));
        QCOMPARE(type.currentIndex(), 0);
        Meter::IReadingPtr const white = d65();
        QVERIFY(type.addReading(white, workspace));
        QCOMPARE(type.reference(), white);
        QVERIFY(type.addReading(srgbRed(), workspace));
        QCOMPARE(workspace.measurements().size(), 1);
        auto const m = qSharedPointerObjectCast<LuvMeasurement>(workspace.measurements().first());
        QCOMPARE(m->reference(), white);
        QVERIFY(!m->source());
        // The measurement has three slots even when the type filled just two; the source slot
        // stays empty.
        QCOMPARE(m->count(), 3);
        QString message;
        QVERIFY(!type.isValidReading(spectral(Spectrane::Spectrum()), message));
        QCOMPARE(message, QString("A tristimulus measurement is required."));
    }
};

VISTREL_TEST(TestLSpace)
#include "tst_lspace.moc"
