/*
 * Checks measurement kinds that compute a result from several readings, and the data fields that
 * put such results on screen. Small helpers build a reading from a single number, so that expected
 * values can be worked out by hand. Qt Test runs the private slots as tests, and a slot with a
 * "_data" twin runs once for every row the twin adds. The type objects are asked for slot names,
 * for a verdict on a reading and for a new measurement; the measurement objects are built on
 * readings directly and do the arithmetic. The field tests hand a measurement to a field and ask
 * for both the raw value and the shown text.
 */
#include "pexarotesting.h"

#include <pexaro/core/fields/analysisdatafields.h>
#include <pexaro/core/fields/colorimetricdatafields.h>
#include <pexaro/core/kinds/absorptancemeasurement.h>
#include <pexaro/core/kinds/contrastmeasurement.h>
#include <pexaro/core/kinds/diffusedtransmittancemeasurement.h>
#include <pexaro/core/kinds/gammameasurement.h>
#include <pexaro/core/kinds/labmeasurement.h>
#include <pexaro/core/kinds/luvmeasurement.h>
#include <pexaro/core/kinds/reflectancemeasurement.h>
#include <pexaro/core/kinds/standardmeasurement.h>

#include <colorimeter/readings.h>
#include <corvane/model/datafieldid.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

#include <testsupport/complementarysample.h>
#include <testsupport/testregistry.h>

#include <QAction>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Pexaro;

namespace FieldId = Application::DataFieldId;

namespace {

// X and Z keep a fixed ratio to Y, close to daylight white, so two of these readings differ in
// level but not in colour: Y = 200 gives 190, 200, 218. The time stamp is fixed as well.
Meter::IReadingPtr luminance(double Y)
{
    return Meter::IReadingPtr(new Colorimeter::TristimulusReading(
        Spectrane::Tristimulus(Y * 0.95, Y, Y * 1.09), Spectrane::CIE1931_2Degree,
        QDateTime(QDate(2016, 2, 3), QTime(14, 5, 9))));
}

// A flat spectrum from 380 to 780 nm in steps of 5 nm, which makes (780 - 380) / 5 + 1 = 81
// samples. Being flat, the ratio of two of them is the same at every wavelength, so one number
// describes the whole result.
Meter::IReadingPtr spectral(double value, QDateTime const &stamp = QDateTime::currentDateTime())
{
    return Meter::IReadingPtr(
        new Colorimeter::SpectralReading(Spectrane::Spectrum(380.0, 780.0, 5.0, value), stamp));
}

// Built from Y alone, with no X or Z, which is the reading that kinds needing a colour have to
// turn down.
Meter::IReadingPtr luminanceOnly(double Y)
{
    return Meter::IReadingPtr(new Colorimeter::TristimulusReading(
        Spectrane::Tristimulus(Y), Spectrane::CIE1931_2Degree, QDateTime::currentDateTime()));
}

} // namespace

// The computing measurement kinds on readings with known values.
class TestKinds : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the plugin is set up before a kind or a
    // field is made.
    void initTestCase() { PexaroTesting::initializePlugin(); }

    // What the white-referenced kinds take into a slot: a full tristimulus
    // value (never a luminance alone), and
    // where the sample is illuminated a spectrum instead; a refusal says
    // which the kind requires.
    void whiteReferencedKindsTakeTheirReadings_data()
    {
        // The columns are matched by name and type with the QFETCH lines of the test. An empty
        // refusal doubles as the mark of an accepted reading, so no separate column is needed for
        // the verdict.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("illuminated");
        QTest::addColumn<Meter::IReadingPtr>("reading");
        QTest::addColumn<QString>("refusal");
        QString const tristimulus = QStringLiteral("A tristimulus measurement is required.");
        QString const spectrum = QStringLiteral("A spectral measurement is required.");
        for (QString const kind : { "lab", "luv", "reflectance" }) {
            QTest::addRow("%s, X Y Z", qPrintable(kind)) << kind << false << luminance(80) << "";
            QTest::addRow("%s, Y alone", qPrintable(kind))
                << kind << false << luminanceOnly(80) << tristimulus;
            // A spectrum gives its X Y Z.
            QTest::addRow("%s, a spectrum", qPrintable(kind))
                << kind << false << spectral(0.5) << "";
        }
        // Illumination turns the rule round: X Y Z, good enough above, is refused here, and the
        // spectrum is what passes. The luv kind has rows only for the case without illumination.
        for (QString const kind : { "lab", "reflectance" }) {
            QTest::addRow("%s illuminated, a spectrum", qPrintable(kind))
                << kind << true << spectral(0.5) << "";
            QTest::addRow("%s illuminated, X Y Z", qPrintable(kind))
                << kind << true << luminance(80) << spectrum;
        }
    }

    void whiteReferencedKindsTakeTheirReadings()
    {
        QFETCH(QString, kind);
        QFETCH(bool, illuminated);
        QFETCH(Meter::IReadingPtr, reading);
        QFETCH(QString, refusal);
        std::unique_ptr<Application::MeasurementType> type;
        if (kind == "lab")
            type.reset(new LabMeasurementType);
        else if (kind == "luv")
            type.reset(new LuvMeasurementType);
        else
            type.reset(new ReflectanceMeasurementType);
        // Must come before the reading is judged, because the same reading can be valid or not
        // depending on this flag.
        type->setIlluminated(illuminated);
        QString message;
        // The message is compared in the accepted case too, so a kind that takes a reading has to
        // leave the text empty.
        QCOMPARE(type->isValidReading(reading, message), refusal.isEmpty());
        QCOMPARE(message, refusal);
        // No reading is no reading, and says nothing.
        QString none;
        QVERIFY(!type->isValidReading(Meter::IReadingPtr(), none));
        QVERIFY(none.isEmpty());
    }

    void absorptanceAndContrast()
    {
        // The source comes first and the sample second: 1 - 150 / 200 = 0.25, a fraction and not a
        // percentage.
        AbsorptanceMeasurement absorptance(luminance(200.0), luminance(150.0));
        QVERIFY(
            qFuzzyCompare(absorptance.photometricAbsorptance(Spectrane::CIE1931_2Degree), 0.25));

        // The dark reading comes first, then the bright one. The ratio is 250 / 0.5 = 500, the
        // raster modulation (250 - 0.5) / 250 = 99.8 %, and the depth of modulation (250 - 0.5) /
        // (250 + 0.5) = 99.6008 % after rounding to four decimals, which is why that result is
        // rounded before it is compared.
        ContrastMeasurement contrast(luminance(0.5), luminance(250.0));
        QVERIFY(qFuzzyCompare(contrast.contrastRatio(Spectrane::CIE1931_2Degree), 500.0));
        QVERIFY(qFuzzyCompare(contrast.rasterModulation(Spectrane::CIE1931_2Degree), 99.8));
        QCOMPARE(std::round(contrast.depthOfModulation(Spectrane::CIE1931_2Degree) * 10000.0)
                     / 10000.0,
                 99.6008);
    }

    // Reflectance of a spectral sample of 0.4 x the source against a white
    // reference of 0.9: 0.36 everywhere; the computed reading carries the
    // sample's time stamp.
    void reflectanceAgainstAReference()
    {
        QDateTime const sampleTime(QDate(2020, 5, 6), QTime(7, 8, 9));
        // The arguments are source, sample and reference. Only the sample gets its own time stamp,
        // so the check on the stamp further down can tell it from the two readings stamped with
        // the current time.
        ReflectanceMeasurement measurement(spectral(1.0), spectral(0.4, sampleTime), spectral(0.9));
        QVERIFY(measurement.hasReference());
        auto *computed
            = dynamic_cast<Colorimeter::ISpectralReading *>(measurement.reading().data());
        QVERIFY(computed);
        QSharedPointer<Spectrane::Spectrum> const s = computed->spectrum();
        QVERIFY(s);
        QCOMPARE(s->length(), 81);
        // The first sample, one in the middle and the last: 380 nm, 380 + 35 * 5 = 555 nm and 780
        // nm.
        for (int i : { 0, 35, 80 })
            QVERIFY2(qFuzzyCompare(s->at(i), 0.36), qPrintable(QString::number(s->at(i))));
        QCOMPARE(measurement.reading()->timeStamp(), sampleTime);
        // With a reference the result is found in the computed reading, and both percentages are
        // exactly 0. Without one, as in the second measurement, they carry the result: 0.4 / 1.0 =
        // 40 %.
        QCOMPARE(measurement.radiometricReflectance(), 0.0);
        QCOMPARE(measurement.photometricReflectance(Spectrane::CIE1931_2Degree), 0.0);

        ReflectanceMeasurement plain(spectral(1.0), spectral(0.4));
        QVERIFY(qFuzzyCompare(plain.radiometricReflectance(), 40.0));
        QVERIFY(qFuzzyCompare(plain.photometricReflectance(Spectrane::CIE1931_2Degree), 40.0));
    }

    // The diffused transmittance: four named slots and a measurement from the
    // first two only. A sample of half the source gives 50 % both ways and a
    // computed spectrum of 0.5; a tristimulus pair of 200 and 50 gives 25 %
    // photometric and no radiometric transmittance, and without a computed
    // reading the empty last slot answers for the reading.
    void diffusedTransmittance()
    {
        DiffusedTransmittanceMeasurementType type;
        QCOMPARE(int(type.id()), 8);
        QCOMPARE(type.measurementCount(), 4);
        // Index 4 is one past the last slot and must give an empty string.
        QCOMPARE(
            QStringList({ type.measurementName(0), type.measurementName(1), type.measurementName(2),
                          type.measurementName(3), type.measurementName(4) }),
            QStringList({ "Incident Source", "Correction Source", "Correction Sample", "Sample",
                          QString() }));
        QCOMPARE(type.action()->text(), QStringLiteral("Diffused Transmittance"));
        QCOMPARE(type.action()->shortcut(), QKeySequence(QStringLiteral("Ctrl+M, 9")));
        // Asked for too early, with no source or with a source only, the type returns a null
        // pointer. A measurement comes once the source and the sample are both set.
        QVERIFY(!type.createMeasurement());
        type.setSource(spectral(1.0));
        QVERIFY(!type.createMeasurement());
        type.setSample(spectral(0.5));
        Application::IMeasurementPtr const made = type.createMeasurement();
        // The cast yields a bare pointer that takes no share in the object, so the shared pointer
        // above it has to stay in scope for as long as the pair is used.
        auto *spectralPair = qobject_cast<DiffusedTransmittanceMeasurement *>(made.data());
        QVERIFY(spectralPair);
        QCOMPARE(int(spectralPair->type()), 1);
        QCOMPARE(spectralPair->count(), 4);
        QVERIFY(spectralPair->isSpectral());
        QVERIFY(qFuzzyCompare(spectralPair->radiometricTransmittance(), 50.0));
        QVERIFY(qFuzzyCompare(spectralPair->photometricTransmittance(Spectrane::CIE1931_2Degree),
                              50.0));
        auto *computed
            = dynamic_cast<Colorimeter::ISpectralReading *>(spectralPair->reading().data());
        QVERIFY(computed);
        for (int i : { 0, 40, 80 })
            QVERIFY(qFuzzyCompare(computed->spectrum()->at(i), 0.5));

        // Here 50 / 200 = 25 %. With no spectra there is nothing to work out a radiometric value
        // from, and the answer is 0 and not an error.
        DiffusedTransmittanceMeasurement plain(luminance(200.0), luminance(50.0));
        QVERIFY(!plain.isSpectral());
        QVERIFY(qFuzzyCompare(plain.photometricTransmittance(Spectrane::CIE1931_2Degree), 25.0));
        QCOMPARE(plain.radiometricTransmittance(), 0.0);
        QVERIFY(!plain.reading());
    }

    // A dominant wavelength reads in fixed notation unless the scientific
    // one is asked for: sRGB red (X 41.2456, Y 21.2673, Z 1.9334) against
    // D65 lies at about 611 nm.
    void dominantWavelengthNotation()
    {
        DominantWavelengthDataField field(DominantWavelengthDataField::Wavelength,
                                          FieldId::DominantWavelength, QStringLiteral("nm"),
                                          QStringLiteral("nm"), QStringLiteral("Colorimetry"), 1.0,
                                          QStringLiteral("%1"), true, true, true);
        // A dominant wavelength is found along the line from the white point through the sample,
        // so the field needs its illuminant before it is asked for data.
        field.setIlluminant(Spectrane::Tristimulus(95.047, 100.0, 108.883));
        Application::IMeasurementPtr const red(new StandardMeasurement(Meter::IReadingPtr(
            new Colorimeter::TristimulusReading(Spectrane::Tristimulus(41.2456, 21.2673, 1.9334),
                                                Spectrane::CIE1931_2Degree, QDateTime()))));
        // The raw number is read first and then serves as the expectation for each text below: one
        // decimal in fixed notation, so 611.4 would read "611.4", and "6.1e+02" in scientific
        // notation. QString::number writes the C locale's digits.
        double const nm = field.data(red, false).toDouble();
        QVERIFY2(nm > 609.0 && nm < 614.0, qPrintable(QString::number(nm)));
        QCOMPARE(field.data(red, true).toString(), QString::number(nm, 'f', 1));
        field.setFormatStyle(Application::DecimalNotationFormat);
        QCOMPARE(field.data(red, true).toString(), QString::number(nm, 'f', 1));
        field.setFormatStyle(Application::ScientificNotationFormat);
        QCOMPARE(field.data(red, true).toString(), QString::number(nm, 'e', 1));
    }

    // A complementary wavelength is marked text in every form.
    void complementaryWavelengthIsMarkedText_data()
    {
        TestSupport::addComplementaryWavelengthRows();
    }

    void complementaryWavelengthIsMarkedText()
    {
        // The style travels through the table as a plain int and is turned back into the enum when
        // it is set on the field.
        QFETCH(int, style);
        QFETCH(bool, formatted);
        QFETCH(QString, expected);
        DominantWavelengthDataField field(DominantWavelengthDataField::Wavelength,
                                          FieldId::DominantWavelength, QStringLiteral("nm"),
                                          QStringLiteral("nm"), QStringLiteral("Colorimetry"), 1.0,
                                          QStringLiteral("%1"), true, true, true);
        QPointF const white = TestSupport::d65WhitePoint();
        field.setIlluminant(Spectrane::Tristimulus::fromYxy(100.0, white.x(), white.y()));
        field.setFormatStyle(Application::MeasurementDataFieldFormat(style));
        QPointF const purple = TestSupport::complementarySample540123();
        Application::IMeasurementPtr const measurement(
            new StandardMeasurement(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                Spectrane::Tristimulus::fromYxy(20.0, purple.x(), purple.y()),
                Spectrane::CIE1931_2Degree, QDateTime()))));
        QVariant const value = field.data(measurement, formatted);
        // The type is checked apart from the content and for unformatted rows too: a caller that
        // asks for the raw value gets a string here, where an ordinary dominant wavelength gives a
        // number.
        QCOMPARE(value.userType(), int(QMetaType::QString));
        QCOMPARE(value.toString(), expected);
    }

    void gammaSlotNamesAndExponent()
    {
        GammaMeasurementType type;
        // Slot numbers start at 0 and the gray levels in the names at 1, so slot 1 is "Gray Level
        // 2". The percentage is slot / 8, while the level is slot * 255 / 8 cut to a whole number:
        // slot 4 gives 50 % and 127, not 127.5.
        QCOMPARE(type.measurementCount(), 9);
        QCOMPARE(type.measurementName(0), QStringLiteral("Black (0)"));
        QCOMPARE(type.measurementName(1), QStringLiteral("Gray Level 2 (31 - 12.5%)"));
        QCOMPARE(type.measurementName(4), QStringLiteral("Gray Level 5 (127 - 50%)"));
        QCOMPARE(type.measurementName(8), QStringLiteral("White (255)"));

        QList<Meter::IReadingPtr> readings;
        for (int slot = 0; slot < 9; ++slot) {
            // The first division is done in integers on purpose of matching the levels in the slot
            // names: 31 for slot 1, 127 for slot 4, 255 for slot 8. A curve on uncut levels would
            // not lie exactly on the exponent 2.2 at the levels named.
            double const level = (slot * 255 / 8) / 255.0;
            readings << luminance(100.0 * std::pow(level, 2.2));
        }
        GammaMeasurement gamma(readings);
        QVERIFY2(std::fabs(gamma.gammaY(Spectrane::CIE1931_2Degree) - 2.2) < 1e-3,
                 qPrintable(QString::number(gamma.gammaY(Spectrane::CIE1931_2Degree))));
    }

    // The gamma columns of the Data view and the Gamma list: a fitted
    // exponent shows with two decimals; a series without one (every level
    // as bright as white: no exponent can be fitted) shows the empty cell,
    // as the export does, never "nan".
    void gammaColumns_data()
    {
        QTest::addColumn<bool>("degenerate");
        QTest::addColumn<QVariant>("formatted");
        // An invalid QVariant stands for the empty cell, which is different from a valid one
        // holding an empty text.
        QTest::newRow("2.2 curve") << false << QVariant(QStringLiteral("2.20"));
        QTest::newRow("flat series") << true << QVariant();
    }

    void gammaColumns()
    {
        QFETCH(bool, degenerate);
        QFETCH(QVariant, formatted);
        QList<Meter::IReadingPtr> readings;
        for (int slot = 0; slot < 9; ++slot) {
            double const level = (slot * 255 / 8) / 255.0;
            // The flat series has 50 in all nine slots, black included, so brightness does not
            // change with the level.
            readings << luminance(degenerate ? 50.0 : 100.0 * std::pow(level, 2.2));
        }
        Application::IMeasurementPtr const gamma(new GammaMeasurement(readings));
        GammaDataField field(GammaDataField::GammaY, FieldId::GammaY, "Gamma Y", "Gamma Y", "Gamma",
                             1.0, QString(), true, true, true);
        QVariant const shown = field.data(gamma, true);
        QCOMPARE(shown.isValid(), formatted.isValid());
        if (formatted.isValid())
            QCOMPARE(shown.toString(), formatted.toString());
        // The raw value must be missing as well when no exponent exists. A valid QVariant holding
        // a NaN would fail here, even if the shown text were empty.
        QVariant const value = field.data(gamma, false);
        QCOMPARE(value.isValid(), formatted.isValid());
        if (value.isValid())
            QVERIFY(std::isfinite(value.toDouble()));
    }
};

// The test class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after the
// class is complete; without it the class would have no meta-object and would not link.
VISTREL_TEST(TestKinds)
#include "tst_kinds.moc"
