/*
 * Takes readings from a simulated meter in chosen accessory modes and checks that a quantity field
 * gives a value for its own mode and stays empty for another. Each test asks the shared
 * AccessoryMeter for a record, wraps the reading in a StandardMeasurement and puts that to fields
 * built on the spot, so the whole path from record to displayed text is covered. initTestCase has
 * to run first, because it makes the registrations and then the meter that the tests dereference
 * unchecked. Expected numbers come from flat spectra, whose sums can be worked out by hand.
 */
#include "mensurixtesting.h"

#include <mensurix/integratedradiometricquantitydatafield.h>
#include <mensurix/photometricquantitychartfield.h>
#include <mensurix/photometricquantitydatafield.h>
#include <mensurix/photonradiometricquantitydatafield.h>
#include <mensurix/standardmeasurement.h>
#include <mensurix/temporalchartfield.h>
#include <mensurix/temporaldatafield.h>

#include <colorimeter/ireadings.h>

#include <testsupport/testregistry.h>

#include <QTest>

#include <cmath>

using namespace Measurements;
using namespace MensurixTesting;
using Application::IMeasurementPtr;

namespace {

// The bare place marker leaves the formatted number as the whole text, so the expected strings
// below hold nothing but digits.
QString const plain = QStringLiteral("%1");

// The meter's codes of the accessory modes: 0 radiance and luminance, 1
// irradiance and illuminance; 9 is no mode the meter knows.
qint16 const radiance = 0;
qint16 const irradiance = 1;
qint16 const luminance = 0;
qint16 const illuminance = 1;
// The reading reports this radiometric code as -1, which noModeMatchesNothing checks before it
// uses the reading.
qint16 const unknown = 9;

// Photons per joule and nanometre of wavelength: 1e-9 / (h c).
double const photonsPerJouleNanometre = 1e-9 / (6.62607015e-34 * 299792458.0);

} // namespace

// The fields that give a value only for readings taken in their accessory
// mode, on readings of the maker's meter from the simulated KV meter.
class TestAccessory : public QObject
{
    Q_OBJECT

private slots:
    // A failed check in initTestCase makes Qt Test skip the test functions, so none of them runs
    // on a meter that did not get ready.
    void initTestCase()
    {
        registerAll();
        m_meter.reset(new AccessoryMeter);
        QVERIFY(m_meter->isReady());
    }

    // Ends the meter and its simulator here instead of leaving them to the destructor of the test
    // object. Resetting a null pointer does nothing, so this also holds when the meter was not
    // made.
    void cleanupTestCase() { m_meter.reset(); }

    // A flat spectrum of 0.25 over 401 nanometres, taken as radiance and
    // illuminance: 100.25 integrated, and as the meter works it out of the
    // spectrum Y = 683.002 x 0.25 x 106.856426 (the sum of the published
    // CIE 1931 y-bar from 380 to 780 nm) = 18245.79.
    void quantitiesOfTheirMode()
    {
        // The two modes differ on purpose, 0 for radiometric and 1 for photometric. With equal
        // codes, a field that looked at the wrong one of the two would still pass.
        Meter::IReadingPtr const reading = m_meter->spectral(0.25f, radiance, illuminance);
        auto const *colorimeter = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
        QVERIFY(colorimeter);
        QCOMPARE(int(colorimeter->accessoryRadiometricMode()), 0);
        QCOMPARE(int(colorimeter->accessoryPhotometricMode()), 1);
        IMeasurementPtr const m(new StandardMeasurement(reading));

        // The scale of 2 shows that the factor is applied after integration: 0.25 x 401 = 100.25,
        // doubled to 200.5. Scientific text has three decimals here and decimal text six.
        IntegratedRadiometricQuantityDataField integrated(Spectrane::RadiometricType(0), 1, "L",
                                                          "Radiance", "Radiometry", 2.0, plain,
                                                          true, true, true);
        QVERIFY(integrated.hasData(m));
        QCOMPARE(integrated.data(m, false).toDouble(), 200.5);
        QCOMPARE(integrated.data(m, true), QVariant("2.005e+02"));
        integrated.setFormatStyle(Application::DecimalNotationFormat);
        QCOMPARE(integrated.data(m, true), QVariant("200.500000"));

        PhotonRadiometricQuantityDataField photons(Spectrane::RadiometricType(0), 2, "Lp",
                                                   "Photon radiance", "Radiometry", 1.0, plain,
                                                   true, true, true);
        // Sum of 0.25 x 1 nm x the wavelength over 380 to 780 nm.
        double const expected = photonsPerJouleNanometre * 0.25 * 401 * 580.0;
        // The wavelengths from 380 to 780 add up to 401 x 580 = 232580, so the expected value is
        // about 2.93e20. At that size only a relative tolerance makes sense.
        QVERIFY2(std::abs(photons.data(m, false).toDouble() / expected - 1.0) < 1e-4,
                 qPrintable(photons.data(m, false).toString()));

        PhotometricQuantityDataField lux(1, 3, "E", "Illuminance", "Photometry", 1.0, plain, true,
                                         true, true);
        QVERIFY(lux.hasData(m));
        double const Y = 683.002 * 0.25 * 106.856426;
        QVERIFY2(std::abs(lux.data(m, false).toDouble() / Y - 1.0) < 1e-6,
                 qPrintable(lux.data(m, false).toString()));
        lux.setFormatStyle(Application::DecimalNotationFormat);
        // 18245.79 is shown without decimals, unlike the integrated radiance above with its six.
        QCOMPARE(lux.data(m, true), QVariant("18246"));
        // The chart field has a scale of its own: 4 x 18245.79 is about 72983.
        PhotometricQuantityChartField chart(1, 3, "E", "Illuminance", 4.0, plain, true);
        QVERIFY(chart.hasData(m));
        QVERIFY2(std::abs(chart.data(m).toDouble() / (4.0 * Y) - 1.0) < 1e-6,
                 qPrintable(chart.data(m).toString()));

        // Columns of the other modes stay empty.
        IntegratedRadiometricQuantityDataField irradianceColumn(Spectrane::RadiometricType(1), 4,
                                                                "E", "Irradiance", "Radiometry",
                                                                1.0, plain, true, true, true);
        // hasData and data are checked apart, because a field could deny having data and still
        // hand out a number.
        QVERIFY(!irradianceColumn.hasData(m));
        QVERIFY(!irradianceColumn.data(m, false).isValid());
        PhotometricQuantityDataField luminanceColumn(0, 5, "L", "Luminance", "Photometry", 1.0,
                                                     plain, true, true, true);
        QVERIFY(!luminanceColumn.hasData(m));
        QVERIFY(!luminanceColumn.data(m, true).isValid());
        PhotometricQuantityChartField luminanceChart(0, 5, "L", "Luminance", 1.0, plain, true);
        QVERIFY(!luminanceChart.hasData(m));
        QVERIFY(!luminanceChart.data(m).isValid());
    }

    // A reading in no mode the meter knows matches no quantity field.
    void noModeMatchesNothing()
    {
        Meter::IReadingPtr const reading = m_meter->spectral(0.5f, unknown, unknown);
        auto const *colorimeter = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
        QVERIFY(colorimeter);
        QCOMPARE(int(colorimeter->accessoryRadiometricMode()), -1);
        IMeasurementPtr const m(new StandardMeasurement(reading));
        // The range starts at -1 because the reading reports exactly that for its unknown
        // radiometric mode. A plain comparison of kind and mode would match there, and this loop
        // demands that it does not.
        for (int kind = -1; kind <= 3; ++kind) {
            IntegratedRadiometricQuantityDataField integrated(
                Spectrane::RadiometricType(kind), 1, "q", "q", "g", 1.0, plain, true, true, true);
            PhotonRadiometricQuantityDataField photons(Spectrane::RadiometricType(kind), 1, "q",
                                                       "q", "g", 1.0, plain, true, true, true);
            PhotometricQuantityDataField photometric(kind, 1, "q", "q", "g", 1.0, plain, true, true,
                                                     true);
            QVERIFY(!integrated.hasData(m) && !integrated.data(m, false).isValid());
            QVERIFY(!photons.hasData(m) && !photons.data(m, false).isValid());
            QVERIFY(!photometric.hasData(m) && !photometric.data(m, false).isValid());
        }
        // The other mode of the meter's codes for irradiance.
        Meter::IReadingPtr const taken = m_meter->spectral(0.5f, irradiance, luminance);
        // The counterpart to the loop: with a known mode the same kind of field does answer, so
        // the emptiness above comes from the mode and not from the simulated record.
        IMeasurementPtr const other(new StandardMeasurement(taken));
        IntegratedRadiometricQuantityDataField irradianceColumn(Spectrane::RadiometricType(1), 4,
                                                                "E", "Irradiance", "Radiometry",
                                                                1.0, plain, true, true, true);
        QVERIFY(irradianceColumn.hasData(other));
        QCOMPARE(irradianceColumn.data(other, false).toDouble(), 0.5 * 401);
    }

    // A flicker record taken as illuminance: the temporal fields read the
    // series of the extended block with the record's sampling interval.
    void temporalOfAFlickerRecord()
    {
        // An interval of 100 microseconds is 1e-4 seconds, and its inverse is the rate of 10000
        // per second expected below.
        Meter::IReadingPtr const reading = m_meter->flicker(illuminance, 100.0f);
        QVERIFY(dynamic_cast<Colorimeter::ITemporalReading *>(reading.data()));
        IMeasurementPtr const m(new StandardMeasurement(reading));
        TemporalDataField type(TemporalDataField::PhotometricQuantity, 1, "t", "t", "Flicker", 1.0,
                               plain, true, true, true);
        QCOMPARE(type.data(m, false), QVariant("Illuminance"));
        // The scale of 1000 must leave a count alone: 4096 samples stay 4096, as number and as
        // text.
        TemporalDataField count(TemporalDataField::SampleCount, 2, "n", "n", "Flicker", 1000.0,
                                plain, true, true, true);
        QCOMPARE(count.data(m, false), QVariant(4096));
        QCOMPARE(count.data(m, true), QVariant("4096"));
        TemporalDataField interval(TemporalDataField::SamplingInterval, 3, "dt", "dt", "Flicker",
                                   1.0, plain, true, true, true);
        // The interval starts out as a float in microseconds, so it is compared within a tolerance
        // and not for equality.
        QVERIFY(std::abs(interval.data(m, false).toDouble() - 1e-4) < 1e-12);
        QCOMPARE(interval.data(m, true), QVariant("0.0001"));
        TemporalDataField rate(TemporalDataField::SamplingRate, 4, "f", "f", "Flicker", 1.0, plain,
                               true, true, true);
        QCOMPARE(rate.data(m, true), QVariant("10000.0"));
        TemporalChartField chart(TemporalChartField::SampleCount, 5, "n", "n", 1.0, plain, true);
        QCOMPARE(chart.data(m), QVariant(4096));
        // A flicker analysis was made of it.
        TemporalDataField frequency(TemporalDataField::FlickerFrequency, 6, "f", "f", "Flicker",
                                    1.0, plain, true, true, true);
        // Only the presence of a frequency is checked; its value would depend on the samples the
        // simulator sends.
        QVERIFY(frequency.hasData(m));
    }

private:
    // Null before initTestCase and again after cleanupTestCase.
    std::unique_ptr<AccessoryMeter> m_meter;
};

VISTREL_TEST(TestAccessory)
#include "tst_accessory.moc"
