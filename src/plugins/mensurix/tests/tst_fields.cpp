/*
 * Checks what the plug-in's data and chart fields return for measurements with known values: the
 * raw number, the formatted text, the hasData answer, the styles accepted and the colour. Most
 * tests are tables whose rows name a field class, a kind number and a measurement; field() and
 * measurement() turn those names into fresh objects, and same() compares the results with their
 * types. Kinds are plain integers, so rows can also ask for numbers that stand for no quantity.
 * Fields that need a profile, an illuminant or a reference sample are tested outside the main
 * table, before and after that input is set. initTestCase makes the registrations before any of
 * this runs.
 */
#include "mensurixtesting.h"

#include <mensurix/absorptancemeasurement.h>
#include <mensurix/cctdatafield.h>
#include <mensurix/ciedatafield.h>
#include <mensurix/colorimetrydatafield.h>
#include <mensurix/contrastfield.h>
#include <mensurix/contrastmeasurement.h>
#include <mensurix/crifield.h>
#include <mensurix/datetimedatafield.h>
#include <mensurix/dominantwavelengthdatafield.h>
#include <mensurix/gammadatafield.h>
#include <mensurix/gammameasurement.h>
#include <mensurix/labmeasurement.h>
#include <mensurix/lspacedatafield.h>
#include <mensurix/luvmeasurement.h>
#include <mensurix/opticaldensitymeasurement.h>
#include <mensurix/photometricquantitychartfield.h>
#include <mensurix/photometricquantitydatafield.h>
#include <mensurix/photometrydatafield.h>
#include <mensurix/radiometrydatafield.h>
#include <mensurix/reflectancemeasurement.h>
#include <mensurix/rgbdatafield.h>
#include <mensurix/standardmeasurement.h>
#include <mensurix/temporalchartfield.h>
#include <mensurix/temporaldatafield.h>
#include <mensurix/transmittancemeasurement.h>
#include <mensurix/tristimulusdatafield.h>

#include <spectrane/colorimetry/colorimetry.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/spectra/spectralrange.h>
#include <spectrane/temporal/flicker.h>

#include <testsupport/complementarysample.h>
#include <testsupport/linearsrgb.h>
#include <testsupport/testregistry.h>

#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace Measurements;
using namespace MensurixTesting;
using Application::IMeasurementPtr;
using Application::MeasurementDataFieldPtr;
using Spectrane::Tristimulus;

namespace {

QString const fieldsPlain = QStringLiteral("%1");

// Builds a field of any class that shares this constructor. Kind cannot be deduced and has to be
// named by the caller; the cast from int lets tables pass numbers outside the enumeration. Type 7
// and the three texts are fillers that no test using this helper reads.
template<typename Field, typename Kind>
MeasurementDataFieldPtr make(int kind, double scale = 1.0, QString const &format = fieldsPlain)
{
    return MeasurementDataFieldPtr(new Field(Kind(kind), 7, QStringLiteral("name"),
                                             QStringLiteral("header"), QStringLiteral("group"),
                                             scale, format, true, false, true));
}

// A field by its class and kind.
MeasurementDataFieldPtr field(QString const &name, int kind, double scale = 1.0,
                              QString const &format = fieldsPlain)
{
    // The names are the first column of the tables. Only the CCT branch passes the format on; for
    // the other classes the argument is dropped and the plain format applies.
    if (name == "tristimulus")
        return make<TristimulusDataField, TristimulusDataField::TristimulusFieldType>(kind, scale);
    if (name == "colorimetry")
        return make<ColorimetryDataField, ColorimetryDataField::ColorimetryFieldType>(kind, scale);
    if (name == "cie")
        return make<CIEDataField, CIEDataField::CIEFieldType>(kind, scale);
    if (name == "cct")
        return make<CCTDataField, CCTDataField::CCTFieldType>(kind, scale, format);
    if (name == "contrast")
        return make<ContrastField, ContrastField::ContrastFieldType>(kind, scale);
    if (name == "gamma")
        return make<GammaDataField, GammaDataField::GammaDataType>(kind, scale);
    if (name == "lspace")
        return make<LSpaceDataField, LSpaceDataField::LSpaceDataType>(kind, scale);
    if (name == "photometry")
        return make<PhotometryDataField, PhotometryDataField::PhotometryFieldType>(kind, scale);
    if (name == "radiometry")
        return make<RadiometryDataField, RadiometryDataField::RadiometryFieldType>(kind, scale);
    if (name == "cri")
        return make<CRIField, CRIField::CRIDataType>(kind, scale);
    if (name == "temporal")
        return make<TemporalDataField, TemporalDataField::TemporalDataType>(kind, scale);
    if (name == "photometric quantity")
        return make<PhotometricQuantityDataField, Spectrane::PhotometricType>(kind, scale);
    // An unknown name gives a null pointer, which values() catches with a check before using the
    // field. Other callers dereference the result directly, so a new name needs its branch here
    // first.
    return MeasurementDataFieldPtr();
}

// Y is 100, so the tristimulus numbers can be used unchanged as expected values, and scaling this
// white by a fraction gives a grey of the same chromaticity.
Tristimulus const fieldsD65(95.047, 100.0, 108.883);

// One cycle of a sine in 256 samples a millisecond apart: the record holds
// no whole cycle of the frequency the analysis finds, so the analysis
// reports a problem.
QSharedPointer<Spectrane::Temporal> shortFlicker()
{
    // The samples run between 0.5 and 1.5 and span 256 x 1 ms = 0.256 s, so the one cycle they
    // hold has a frequency of about 3.9 Hz.
    QVector<double> samples;
    for (int i = 0; i < 256; ++i)
        samples << 1.0 + 0.5 * std::sin(2 * M_PI * i / 256.0);
    return QSharedPointer<Spectrane::Temporal>(
        new Spectrane::Flicker(0.001, samples, 0.0, 2.0, 120.0));
}

// The measurements of the tables, by name.
IMeasurementPtr measurement(QString const &name)
{
    // Wraps a single reading, the form most of the rows need.
    auto standard = [](Meter::IReadingPtr const &reading) {
        return IMeasurementPtr(new StandardMeasurement(reading));
    };
    if (name == "D65")
        return standard(tristimulus(fieldsD65.X(), fieldsD65.Y(), fieldsD65.Z()));
    // The observers get different luminances, 100 and 98, so a field that read the wrong observer
    // would show it.
    if (name == "luminance 100")
        return standard(observers(Tristimulus(100.0), Tristimulus(98.0)));
    // Here the 2-degree value is zero but has all three components, while the next one has a
    // luminance and nothing else. The fields must tell these two apart.
    if (name == "zero 2-degree")
        return standard(observers(Tristimulus(0.0, 0.0, 0.0), Tristimulus(10.0, 20.0, 30.0)));
    if (name == "luminance 2-degree")
        return standard(observers(Tristimulus(100.0), Tristimulus(10.0, 20.0, 30.0)));
    // A measurement object without any reading, as distinct from the null pointer that values()
    // tries on each field.
    if (name == "empty")
        return IMeasurementPtr(new StandardMeasurement);
    if (name == "temporal")
        return standard(temporal(QSharedPointer<Spectrane::Temporal>(
            new Spectrane::Flicker(Spectrane::Flicker::simulate(1)))));
    if (name == "short flicker")
        return standard(temporal(shortFlicker()));
    // The dark reading comes first and the bright one second: 10005 / 10 = 1000.5. The next entry
    // turns the order of size round to get 1 / 10 = 0.1.
    if (name == "contrast 1000.5")
        return IMeasurementPtr(
            new ContrastMeasurement(luminanceOnly(10.0), luminanceOnly(10005.0)));
    if (name == "contrast 0.1")
        return IMeasurementPtr(new ContrastMeasurement(luminanceOnly(10.0), luminanceOnly(1.0)));
    // The reference comes first, then the sample. A sample of zero asks for the logarithm of a
    // division by zero, which has no finite result.
    if (name == "optical density, zero sample")
        return IMeasurementPtr(
            new OpticalDensityMeasurement(tristimulus(1, 1, 1), tristimulus(0, 0, 0)));
    // Y falls from 10 to 1, a ratio of a tenth, so the density is 1. X and Z stay equal to show
    // that the photometric density follows Y.
    if (name == "optical density, a tenth")
        return IMeasurementPtr(
            new OpticalDensityMeasurement(tristimulus(1, 10, 1), tristimulus(1, 1, 1)));
    // Three spectral readings, the last one the spectral reference. The photometric reflectance is
    // expected to be empty for it, in contrast to the two tristimulus readings below, which give 4
    // / 10 or 40 per cent.
    if (name == "reflectance, spectral reference")
        return IMeasurementPtr(
            new ReflectanceMeasurement(spectral(1.0), spectral(0.4), spectral(0.9)));
    if (name == "reflectance, tristimulus")
        return IMeasurementPtr(
            new ReflectanceMeasurement(tristimulus(1, 10, 1), tristimulus(1, 4, 1)));
    if (name == "transmittance, tristimulus")
        return IMeasurementPtr(
            new TransmittanceMeasurement(tristimulus(1, 10, 1), tristimulus(1, 5, 1)));
    if (name == "transmittance, spectral")
        return IMeasurementPtr(new TransmittanceMeasurement(spectral(1.0), spectral(0.25)));
    if (name == "absorptance, spectral")
        return IMeasurementPtr(new AbsorptanceMeasurement(spectral(1.0), spectral(0.25)));
    // The white comes first, the sample second; the sample is the red primary of sRGB under D65.
    // The Luv entry uses the same pair, so L* must agree between the two.
    if (name == "lab, red")
        return IMeasurementPtr(
            new LabMeasurement(tristimulus(fieldsD65.X(), fieldsD65.Y(), fieldsD65.Z()),
                               tristimulus(41.2456, 21.2673, 1.9334)));
    if (name == "lab, nothing")
        return IMeasurementPtr(new LabMeasurement);
    if (name == "luv, red")
        return IMeasurementPtr(
            new LuvMeasurement(tristimulus(fieldsD65.X(), fieldsD65.Y(), fieldsD65.Z()),
                               tristimulus(41.2456, 21.2673, 1.9334)));
    // The limits and the step call for 401 amplitudes, but the vector holds 10. The fields have to
    // notice this and give nothing.
    if (name == "short spectrum")
        return standard(spectral(Spectrane::Spectrum(380.0, 780.0, 1.0, QVector<double>(10, 1.0))));
    if (name == "blackbody")
        return standard(spectral(Spectrane::Colorimetry::blackbodySpectrum(3000.0)));
    // A misspelt row name ends here as a null pointer, which values() reports as a failure.
    return IMeasurementPtr();
}

// Compares value and type. An invalid expectation matches nothing but an invalid value. Doubles
// may differ by 1e-6, taken as relative above a magnitude of 1: 0.1 allows 1e-6, while 95047
// allows about 0.095. A NaN fails, since comparisons with it are false.
bool same(QVariant const &value, QVariant const &expected)
{
    if (!expected.isValid())
        return !value.isValid();
    if (expected.type() == QVariant::Double)
        return value.type() == QVariant::Double
            && std::abs(value.toDouble() - expected.toDouble())
            <= 1e-6 * std::max(1.0, std::abs(expected.toDouble()));
    // QVariant may convert when it compares, so the number 256 and the text "256" could count as
    // equal. The type check keeps them apart.
    return value == expected && value.type() == expected.type();
}

// The type name is part of the message because two values can print alike and differ only in type.
QString shown(QVariant const &value)
{
    if (!value.isValid())
        return QStringLiteral("(empty)");
    return QStringLiteral("%1 (%2)").arg(value.toString(), value.typeName());
}

} // namespace

// The data fields by class, kind, style and measurement: what they give,
// as a number and as text, and whether they say they have it.
class TestFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerAll(); }

    // Styles are given as integers: 0 default, 1 decimal, 2 scientific, 3 standard and 4 extended
    // precision. hasData is a column of its own because it does not follow from the value: some
    // rows expect true with no value, others false with a value.
    void values_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("measurement");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QVariant>("text");
        // An invalid QVariant. In both result columns it demands an empty result; in the number
        // column beside a valid text it demands merely that some number is there.
        QVariant const none;

        // Luminance-only readings give Y and Y10 alone.
        QTest::newRow("Y of luminance 100") << "tristimulus" << 1 << 1.0 << 0 << "luminance 100"
                                            << true << QVariant(100.0) << QVariant("1.000e+02");
        QTest::newRow("Y of luminance 100, decimal")
            << "tristimulus" << 1 << 1.0 << 1 << "luminance 100" << true << QVariant(100.0)
            << QVariant("100");
        QTest::newRow("Y10 of luminance 100") << "tristimulus" << 4 << 1.0 << 1 << "luminance 100"
                                              << true << QVariant(98.0) << QVariant("98");
        // X, Z, X10 and Z10, which a luminance alone cannot supply.
        for (int kind : { 0, 2, 3, 5 })
            QTest::addRow("tristimulus %d of luminance 100", kind)
                << "tristimulus" << kind << 1.0 << 0 << "luminance 100" << false << none << none;
        // Covers the twelve numbers from 0 to 11, including those that stand for nothing, since
        // without a full value the answer is the same for them.
        for (int kind = 0; kind < 12; ++kind)
            QTest::addRow("cie %d of luminance 100", kind)
                << "cie" << kind << 1.0 << 0 << "luminance 100" << false << none << none;
        for (int kind = 0; kind < 3; ++kind)
            QTest::addRow("cct %d of luminance 100", kind)
                << "cct" << kind << 1.0 << 0 << "luminance 100" << false << none << none;
        // A scale below 1 is applied to the number before it is formatted: 100 x 0.5 = 50 in both
        // columns.
        QTest::newRow("colorimetry Y, scaled") << "colorimetry" << 1 << 0.5 << 1 << "luminance 100"
                                               << true << QVariant(50.0) << QVariant("50");
        QTest::newRow("X of D65, decimal") << "tristimulus" << 0 << 1.0 << 1 << "D65" << true
                                           << QVariant(95.047) << QVariant("95.047");
        QTest::newRow("Z of D65") << "colorimetry" << 2 << 1.0 << 2 << "D65" << true
                                  << QVariant(108.883) << QVariant("1.089e+02");
        // The scale changes the digits shown as well: 95.047 keeps its three decimals above, and
        // 95047 has none.
        QTest::newRow("X of D65, 1000x") << "tristimulus" << 0 << 1000.0 << 1 << "D65" << true
                                         << QVariant(95047.0) << QVariant("95047");
        // An all-zero 2-degree value counts as full: the 10-degree kinds stay.
        QTest::newRow("X10 beside a zero 2-degree")
            << "tristimulus" << 3 << 1.0 << 1 << "zero 2-degree" << true << QVariant(10.0)
            << QVariant("10");
        QTest::newRow("X beside a zero 2-degree")
            << "tristimulus" << 0 << 1.0 << 1 << "zero 2-degree" << false << none << none;
        // y10 is 20 / (10 + 20 + 30) = 0.3333, computed from the 10-degree value alone.
        QTest::newRow("y10 beside a zero 2-degree")
            << "cie" << 10 << 1.0 << 0 << "zero 2-degree" << true << QVariant(20.0 / 60.0)
            << QVariant("0.3333");

        // A full 10-degree value beside a luminance-only 2-degree one: the
        // 10-degree kinds that need a full value ask it of the 2-degree
        // observer, so only Y10 stays.
        QTest::newRow("X10 beside a luminance-only 2-degree")
            << "tristimulus" << 3 << 1.0 << 1 << "luminance 2-degree" << false << none << none;
        QTest::newRow("Z10 beside a luminance-only 2-degree")
            << "tristimulus" << 5 << 1.0 << 1 << "luminance 2-degree" << false << none << none;
        QTest::newRow("y10 beside a luminance-only 2-degree")
            << "cie" << 10 << 1.0 << 0 << "luminance 2-degree" << false << none << none;
        QTest::newRow("Y10 beside a luminance-only 2-degree")
            << "tristimulus" << 4 << 1.0 << 1 << "luminance 2-degree" << true << QVariant(20.0)
            << QVariant("20");

        // Chromaticity coordinates of D65, standard and extended precision.
        QTest::newRow("x of D65") << "cie" << 0 << 1.0 << 0 << "D65" << true << QVariant(0.31272661)
                                  << QVariant("0.3127");
        // The sum X + Y + Z is 303.93, so x is 95.047 / 303.93 = 0.31272661. Extended precision
        // shows eight decimals, default and standard four.
        QTest::newRow("x of D65, extended") << "cie" << 0 << 1.0 << 4 << "D65" << true
                                            << QVariant(0.31272661) << QVariant("0.31272661");
        QTest::newRow("y of D65, standard") << "cie" << 1 << 1.0 << 3 << "D65" << true
                                            << QVariant(0.32902313) << QVariant("0.3290");
        // u is 4X / (X + 15Y + 3Z) = 380.188 / 1921.696 = 0.1978; v is 6Y over the same sum.
        QTest::newRow("u of D65") << "cie" << 3 << 1.0 << 0 << "D65" << true << QVariant(0.19783982)
                                  << QVariant("0.1978");
        QTest::newRow("v of D65") << "cie" << 4 << 1.0 << 0 << "D65" << true << QVariant(0.31222420)
                                  << QVariant("0.3122");
        // v' is 9Y over that sum, 0.46833630, and the scale multiplies it before the four decimals
        // are cut: 46.8336.
        QTest::newRow("v' of D65, scale 100") << "cie" << 7 << 100.0 << 0 << "D65" << true
                                              << QVariant(46.833630) << QVariant("46.8336");
        // For these numbers hasData is true because the reading is complete, yet the value is
        // empty. The number 12 in the next row is already refused by hasData.
        for (int kind : { 2, 5, 8 })
            QTest::addRow("cie %d stands for nothing", kind)
                << "cie" << kind << 1.0 << 0 << "D65" << true << none << none;
        QTest::newRow("cie 12") << "cie" << 12 << 1.0 << 0 << "D65" << false << none << none;

        // Contrast in decimal notation: 53 significant digits, trailing
        // zeros dropped. The double nearest 0.1 is exactly
        // 0.1000000000000000055511151231257827021181583404541015625 (55
        // digits), which 53 digits round to ...0156.
        QTest::newRow("contrast 1000.5") << "contrast" << 0 << 1.0 << 1 << "contrast 1000.5" << true
                                         << QVariant(1000.5) << QVariant("1000.5");
        QTest::newRow("contrast 0.1")
            << "contrast" << 0 << 1.0 << 1 << "contrast 0.1" << true << QVariant(0.1)
            << QVariant("0.10000000000000000555111512312578270211815834045410156");
        QTest::newRow("contrast 0.1, default") << "contrast" << 0 << 1.0 << 0 << "contrast 0.1"
                                               << true << QVariant(0.1) << QVariant("1.000e-01");
        // (1 - 10) / 1 is -9, or -900 per cent. The minus sign shows that a second reading darker
        // than the first is not clamped.
        QTest::newRow("raster modulation") << "contrast" << 1 << 1.0 << 1 << "contrast 0.1" << true
                                           << QVariant(-900.0) << QVariant("-900");
        QTest::newRow("contrast 3")
            << "contrast" << 3 << 1.0 << 1 << "contrast 0.1" << true << none << none;
        // The contrast field asks for its own kind of measurement; a standard one has no data for
        // it, even with a full tristimulus value.
        QTest::newRow("contrast of another kind")
            << "contrast" << 0 << 1.0 << 1 << "D65" << false << none << none;

        // Ratio fields; a density of a zero sample is no number at all.
        QTest::newRow("photometric density, zero sample")
            << "photometry" << 3 << 1.0 << 1 << "optical density, zero sample" << true << none
            << none;
        // hasData is false here while data still returns 0, so an empty result is no substitute
        // for asking hasData. The reflectance row on tristimulus readings behaves likewise, the
        // transmittance row returns nothing.
        QTest::newRow("radiometric density, zero sample")
            << "radiometry" << 3 << 1.0 << 1 << "optical density, zero sample" << false
            << QVariant(0.0) << QVariant("0.000000");
        QTest::newRow("photometric density, a tenth")
            << "photometry" << 3 << 1.0 << 1 << "optical density, a tenth" << true << QVariant(1.0)
            << QVariant("1");
        QTest::newRow("photometric reflectance, spectral reference")
            << "photometry" << 1 << 1.0 << 1 << "reflectance, spectral reference" << true << none
            << none;
        // 4 / 10 is expected as 40, so the ratio is given in per cent at a scale of 1.
        QTest::newRow("photometric reflectance")
            << "photometry" << 1 << 1.0 << 2 << "reflectance, tristimulus" << true << QVariant(40.0)
            << QVariant("4.000e+01");
        QTest::newRow("radiometric reflectance, not spectral")
            << "radiometry" << 1 << 1.0 << 1 << "reflectance, tristimulus" << false << QVariant(0.0)
            << QVariant("0.000000");
        QTest::newRow("radiometric transmittance, not spectral")
            << "radiometry" << 0 << 1.0 << 1 << "transmittance, tristimulus" << false << none
            << none;
        QTest::newRow("radiometric transmittance")
            << "radiometry" << 0 << 1.0 << 1 << "transmittance, spectral" << true << QVariant(25.0)
            << QVariant("25.000000");
        // The absorbed share is 1 - 0.25 = 0.75, expected as 75 at a scale of 100, whereas the
        // transmittance above reaches 25 at a scale of 1. The two kinds cannot share one scale.
        QTest::newRow("radiometric absorptance, 100x")
            << "radiometry" << 2 << 100.0 << 0 << "absorptance, spectral" << true << QVariant(75.0)
            << QVariant("7.500e+01");
        QTest::newRow("photometric transmittance of a reflectance")
            << "photometry" << 0 << 1.0 << 1 << "reflectance, tristimulus" << false << none << none;

        // L-space quantities.
        QTest::newRow("a* of a Luv")
            << "lspace" << 1 << 1.0 << 1 << "luv, red" << false << none << none;
        // With no readings at all L* claims data and gives 0, while a* gives the same 0 but denies
        // having data.
        QTest::newRow("L* without a result") << "lspace" << 0 << 1.0 << 1 << "lab, nothing" << true
                                             << QVariant(0.0) << QVariant("0.0");
        QTest::newRow("a* without a result") << "lspace" << 1 << 1.0 << 1 << "lab, nothing" << false
                                             << QVariant(0.0) << QVariant("0.0");
        // The empty number beside a text leaves the exact value open: one decimal of the text,
        // 53.2 for the published 53.2408, is what is compared.
        QTest::newRow("L* of red")
            << "lspace" << 0 << 1.0 << 1 << "lab, red" << true << QVariant() << QVariant("53.2");
        QTest::newRow("b* of red") << "lspace" << 2 << 1.0 << 2 << "lab, red" << true << QVariant()
                                   << QVariant("6.720e+01");
        QTest::newRow("L* of a Luv")
            << "lspace" << 0 << 1.0 << 1 << "luv, red" << true << QVariant() << QVariant("53.2");
        // hasData looks at the measurement, not at the missing reference sample, so it is true
        // while the value is empty. colourDifferences() sets the reference and gets a number.
        QTest::newRow("delta E without reference")
            << "lspace" << 10 << 1.0 << 1 << "lab, red" << true << none << none;
        QTest::newRow("lspace 14")
            << "lspace" << 14 << 1.0 << 1 << "lab, red" << false << none << none;

        // Colour rendering of a Planckian radiator: its own reference.
        QTest::newRow("Ra of a blackbody, scientific")
            << "cri" << 14 << 1.0 << 2 << "blackbody" << true << QVariant() << QVariant("100");
        // Kinds count from 0, so R9 is kind 8, and the general index Ra is kind 14. Both read 100
        // without decimals, and asking for scientific notation does not change that.
        QTest::newRow("R9 of a blackbody")
            << "cri" << 8 << 1.0 << 0 << "blackbody" << true << QVariant() << QVariant("100");
        QTest::newRow("cri 15") << "cri" << 15 << 1.0 << 0 << "blackbody" << true << none << none;
        QTest::newRow("cri of a tristimulus reading")
            << "cri" << 14 << 1.0 << 0 << "D65" << false << none << none;

        // Temporal data.
        QTest::newRow("temporal 4")
            << "temporal" << 4 << 1.0 << 0 << "temporal" << true << none << none;
        // A count is not scaled, so 256 samples stay an integer 256 at a factor of 1000.
        QTest::newRow("sample count at 1000x") << "temporal" << 2 << 1000.0 << 0 << "short flicker"
                                               << true << QVariant(256) << QVariant("256");
        QTest::newRow("photometric type of none") << "temporal" << 16 << 1.0 << 1 << "short flicker"
                                                  << true << QVariant("None") << QVariant("None");
        QTest::newRow("sampling interval") << "temporal" << 0 << 1.0 << 1 << "short flicker" << true
                                           << QVariant(0.001) << QVariant("0.001");
        // One sample per millisecond gives 1 / 0.001 = 1000 per second. The text stays in fixed
        // notation although the row asks for style 2.
        QTest::newRow("sampling rate") << "temporal" << 1 << 1.0 << 2 << "short flicker" << true
                                       << QVariant(1000.0) << QVariant("1000.0");
        QTest::newRow("temporal 19")
            << "temporal" << 19 << 1.0 << 0 << "short flicker" << false << none << none;
        QTest::newRow("flicker of a spectrum")
            << "temporal" << 7 << 1.0 << 0 << "D65" << false << none << none;

        // A spectrum short of its amplitudes gives nothing.
        for (QString const name : { "tristimulus", "cie", "cct", "cri" })
            QTest::addRow("%s of a short spectrum", qPrintable(name))
                << name << 1 << 1.0 << 0 << "short spectrum" << false << none << none;

        // Nothing from an empty measurement.
        for (QString const name : { "tristimulus", "cie", "cct", "cri", "temporal", "lspace" })
            QTest::addRow("%s of nothing", qPrintable(name))
                << name << 0 << 1.0 << 0 << "empty" << false << none << none;
    }

    // Runs one row. The style is set before data is asked for, since the text depends on it, and
    // hasData, the number and the text are checked separately so that a failure shows which of
    // them is off.
    void values()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(double, scale);
        QFETCH(int, style);
        QFETCH(QString, measurement);
        QFETCH(bool, hasData);
        QFETCH(QVariant, number);
        QFETCH(QVariant, text);
        MeasurementDataFieldPtr const f = field(name, kind, scale);
        QVERIFY(f);
        f->setFormatStyle(Application::MeasurementDataFieldFormat(style));
        // The fetched column is also called measurement and hides the function, hence the scope
        // operator.
        IMeasurementPtr const m = ::measurement(measurement);
        QVERIFY(m);
        QCOMPARE(f->hasData(m), hasData);
        QVariant const unformatted = f->data(m, false);
        // Rows with a text but no number check merely that a number exists. Rows with neither end
        // up in the first branch, where the number must be empty.
        if (number.isValid() || !text.isValid())
            QVERIFY2(same(unformatted, number), qPrintable(shown(unformatted)));
        else
            QVERIFY2(unformatted.isValid(), "a text without a number");
        QVariant const formatted = f->data(m, true);
        QVERIFY2(same(formatted, text), qPrintable(shown(formatted)));
        // Fields of the plug-in never take anything but measurements.
        QVERIFY(!f->hasData(IMeasurementPtr()));
        QVERIFY(!f->data(IMeasurementPtr(), true).isValid());
    }

    // Which styles a field takes: by its kind of value, and only when it
    // lets the user choose.
    void styles_data()
    {
        // Lists the styles that must stick; the test tries the others as well and expects them to
        // leave the default in place.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("taken");
        QTest::newRow("tristimulus") << "tristimulus" << 1 << QList<int> { 1, 2 };
        // Kind 6 lies past the six tristimulus quantities and takes no style at all, while kind 1
        // takes decimal and scientific.
        QTest::newRow("tristimulus 6") << "tristimulus" << 6 << QList<int>();
        QTest::newRow("cie") << "cie" << 0 << QList<int> { 3, 4 };
        QTest::newRow("cri") << "cri" << 14 << QList<int>();
        QTest::newRow("contrast") << "contrast" << 2 << QList<int> { 1, 2 };
        QTest::newRow("temporal 0") << "temporal" << 0 << QList<int>();
        QTest::newRow("temporal 8") << "temporal" << 8 << QList<int> { 1, 2 };
        QTest::newRow("temporal 17") << "temporal" << 17 << QList<int> { 1, 2 };
        QTest::newRow("photometric quantity, -1")
            << "photometric quantity" << -1 << QList<int> { 1, 2 };
    }

    void styles()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QList<int>, taken);
        // A new field is made for each style. A reused one could still hold a style accepted
        // earlier, and a refusal could not be told from it. The numbers 10 to 13 are the date
        // layouts, which none of these fields takes.
        for (int style : { 1, 2, 3, 4, 10, 11, 12, 13 }) {
            MeasurementDataFieldPtr const f = field(name, kind);
            f->setFormatStyle(Application::MeasurementDataFieldFormat(style));
            QCOMPARE(int(f->formatStyle()), taken.contains(style) ? style : 0);
        }
    }

    // Texts of the temporal kinds whose form follows the style.
    void temporalTexts_data()
    {
        // The values come out of the analysis of a simulated signal, so the rows fix the number of
        // decimals and the notation, not the digits. The anchors at both ends make stray
        // characters fail as well.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("level, decimal") << 8 << 1 << "^-?\\d+\\.\\d$";
        QTest::newRow("level, scientific") << 8 << 2 << "^-?\\d\\.\\de[+-]\\d\\d$";
        QTest::newRow("DC level, decimal") << 17 << 1 << "^\\d+\\.\\d{6}$";
        QTest::newRow("DC level, scientific") << 17 << 2 << "^\\d\\.\\d\\de[+-]\\d\\d$";
        // Without a style the total amplitude is scientific with two decimals, while the index and
        // the frequency below are in fixed notation.
        QTest::newRow("total amplitude, default") << 18 << 0 << "^\\d\\.\\d\\de[+-]\\d\\d$";
        QTest::newRow("index") << 10 << 0 << "^\\d+\\.\\d{4}$";
        QTest::newRow("frequency") << 7 << 0 << "^\\d+\\.\\d$";
    }

    void temporalTexts()
    {
        QFETCH(int, kind);
        QFETCH(int, style);
        QFETCH(QString, pattern);
        MeasurementDataFieldPtr const f = field("temporal", kind);
        f->setFormatStyle(Application::MeasurementDataFieldFormat(style));
        QString const text = f->data(measurement("temporal"), true).toString();
        QVERIFY2(QRegularExpression(pattern).match(text).hasMatch(), qPrintable(text));
    }

    // A flicker analysis that reports a problem colours the flicker
    // metrics 9 to 15 red; their values are still given.
    void failedAnalysisIsRed()
    {
        QSharedPointer<Spectrane::Temporal> const series = shortFlicker();
        auto const *flicker = dynamic_cast<Spectrane::Flicker const *>(series.data());
        // Checks the premise first: the analysis must report a problem and still hold samples. If
        // it succeeded, the missing red further down would say nothing about the fields.
        QVERIFY2(flicker && flicker->status() != 0 && !flicker->isEmpty(),
                 qPrintable(QString("status %1 empty %2 frequency %3 cycles %4")
                                .arg(flicker->status())
                                .arg(flicker->isEmpty())
                                .arg(flicker->flickerFrequency())
                                .arg(flicker->cycleCount(flicker->flickerFrequency()))));
        // Built by the same function as the series above, so the status just checked applies to
        // this measurement too.
        IMeasurementPtr const failed = measurement("short flicker");
        IMeasurementPtr const fine = measurement("temporal");
        for (int kind = 0; kind <= 18; ++kind) {
            MeasurementDataFieldPtr const f = field("temporal", kind);
            // Outside 9 to 15 the colour must be the invalid QColor, which stands for no colour of
            // its own, and not black.
            QCOMPARE(f->color(failed), kind >= 9 && kind <= 15 ? QColor(Qt::red) : QColor());
            QVERIFY(!f->color(fine).isValid());
            // The failed analysis measured no cycle: percent flicker 0, whose
            // borderline frequency 130 ln 0 - 73 is no number.
            if (kind >= 9 && kind <= 15) {
                QVERIFY(f->hasData(failed));
                // Kind 13 is the borderline frequency. hasData is still true for it, although
                // neither the number nor the text can be given.
                QCOMPARE(f->data(failed, false).isValid(), kind != 13);
                QCOMPARE(f->data(failed, true).isValid(), kind != 13);
            }
        }
    }

    // The chart fields: plain numbers, and nothing for the text kinds.
    void chartFields()
    {
        IMeasurementPtr const m = measurement("short flicker");
        TemporalChartField count(TemporalChartField::SampleCount, 1, "n", "n", 1000.0, fieldsPlain,
                                 true);
        // As in the data field, the factor of 1000 leaves the count alone; the rate below is a
        // true quantity and is halved from 1000 to 500.
        QCOMPARE(count.data(m), QVariant(256));
        TemporalChartField type(TemporalChartField::PhotometricQuantity, 1, "t", "t", 1.0,
                                fieldsPlain, true);
        // hasData depends on the temporal reading and is true, yet a chart cannot plot a text, so
        // the value is empty.
        QVERIFY(type.hasData(m));
        QVERIFY(!type.data(m).isValid());
        TemporalChartField rate(TemporalChartField::SamplingRate, 1, "r", "r", 0.5, fieldsPlain,
                                true);
        QVERIFY(same(rate.data(m), QVariant(500.0)));
        TemporalChartField level(TemporalChartField::FlickerDCLevel, 1, "l", "l", 1.0, fieldsPlain,
                                 true);
        // The DC level differs from the text kind above: for this series hasData itself is false.
        QVERIFY(!level.hasData(m));
        QVERIFY(!level.data(m).isValid());
        // A reading without accessory modes matches no photometric kind.
        PhotometricQuantityChartField luminance(0, 1, "Y", "Y", 1.0, fieldsPlain, true);
        QVERIFY(!luminance.hasData(measurement("D65")));
        QVERIFY(!luminance.data(measurement("D65")).isValid());
    }

    // Date and time of the reading in the four layouts, in the C locale.
    void dateTime_data()
    {
        // The rows show the stamp 14:05:09 on 3 February 2020, so day and month can be told apart
        // in "03/02" and the hour must appear as 02 PM.
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("text");
        QTest::newRow("default") << 0 << "03/02/2020 02:05:09 PM";
        QTest::newRow("date/time") << 10 << "03/02/2020 02:05:09 PM";
        QTest::newRow("time/date") << 11 << "02:05:09 PM 03/02/2020";
        QTest::newRow("date") << 12 << "03/02/2020";
        QTest::newRow("time") << 13 << "02:05:09 PM";
        // A number style is not accepted by this field, so the text stays in the default layout.
        QTest::newRow("decimal refused") << 1 << "03/02/2020 02:05:09 PM";
    }

    void dateTime()
    {
        QFETCH(int, style);
        QFETCH(QString, text);
        DateTimeDataField f(3, "Time", "Time", "General", 1.0, fieldsPlain, true, true, true);
        QCOMPARE(int(f.type()), 3);
        f.setFormatStyle(Application::MeasurementDataFieldFormat(style));
        IMeasurementPtr const m = measurement("D65");
        QVERIFY(f.hasData(m));
        QCOMPARE(f.data(m, true), QVariant(text));
        // Unformatted, the field returns the QDateTime itself, whatever layout is set.
        QCOMPARE(f.data(m, false), QVariant(stamp()));
        // Without a reading there is no time to show; the field must not fall back on some other
        // one.
        QVERIFY(!f.hasData(measurement("empty")));
        QVERIFY(!f.data(measurement("empty"), true).isValid());
        QVERIFY(!f.hasAdvancedSettings());
        QVERIFY(!f.advancedSettingsWidget());
    }

    // RGB under a linear profile with the D65 white: nothing without a
    // profile, the white's codes at full scale, clamping, and rounding half
    // up.
    void rgb_data()
    {
        // The fraction multiplies the white, so under a linear profile it is also the level of the
        // three channels: 0.5 gives half of full scale in each.
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QVariant>("text");
        QTest::newRow("R16 of white") << 7 << 1.0 << QVariant(65535.0) << QVariant("65535");
        // Three 16-bit channels packed into one 48-bit number, shown as hexadecimal text.
        QTest::newRow("RGB16 of white")
            << 10 << 1.0 << QVariant::fromValue<qulonglong>(0xFFFFFFFFFFFFull)
            << QVariant("ffffffffffff");
        // Packed 8-bit colour carries an opaque alpha in its top byte, which is why black below is
        // 0xFF000000 and not 0. Its formatted form is the same unsigned integer, not a string.
        QTest::newRow("RGB8 of white") << 6 << 1.0 << QVariant::fromValue<uint>(0xFFFFFFFFu)
                                       << QVariant::fromValue<uint>(0xFFFFFFFFu);
        QTest::newRow("RGB8 of black") << 6 << 0.0 << QVariant::fromValue<uint>(0xFF000000u)
                                       << QVariant::fromValue<uint>(0xFF000000u);
        // 0.5 x 255 = 127.5 stays unrounded as a number and reads 128 as text. The next row gives
        // 127.4949, just under the half, and reads 127.
        QTest::newRow("G8 halfway") << 4 << 0.5 << QVariant(127.5) << QVariant("128");
        QTest::newRow("G8 below halfway")
            << 4 << 0.49998 << QVariant(0.49998 * 255.0) << QVariant("127");
        // A level of 1.5 is cut to full scale and one of -0.5 to zero, in the number as well as in
        // the text.
        QTest::newRow("B8 beyond white") << 5 << 1.5 << QVariant(255.0) << QVariant("255");
        QTest::newRow("R16 below black") << 7 << -0.5 << QVariant(0.0) << QVariant("0");
        // 0.5 x 65535 = 32767.5 rounds up to 32768, or 8000 in hexadecimal, for each channel. A
        // packed value is rounded even when no formatting is asked for.
        QTest::newRow("RGB16 of half")
            << 10 << 0.5 << QVariant::fromValue<qulonglong>(0x800080008000ull)
            << QVariant("800080008000");
        // Both results are empty although rgb() expects hasData to be true once the profile is
        // set.
        QTest::newRow("RGB 11") << 11 << 1.0 << QVariant() << QVariant();
    }

    void rgb()
    {
        QFETCH(int, kind);
        QFETCH(double, fraction);
        QFETCH(QVariant, number);
        QFETCH(QVariant, text);
        RGBDataField f(RGBDataField::RGBDataType(kind), 1, "RGB", "RGB", "RGB", 1.0, fieldsPlain,
                       true, true, true);
        IMeasurementPtr const m = IMeasurementPtr(new StandardMeasurement(tristimulus(
            fieldsD65.X() * fraction, fieldsD65.Y() * fraction, fieldsD65.Z() * fraction)));
        // Asked before the profile is set: the reading is complete, but without a profile there is
        // no RGB to compute.
        QVERIFY(!f.hasData(m));
        QVERIFY(!f.data(m, false).isValid());
        // The profile has the same white as the samples, so a fraction of 1 lands on full scale in
        // all three channels.
        f.setColorProfile(TestSupport::linearSrgbProfile(fieldsD65));
        QVERIFY(f.hasData(m));
        QVariant const unformatted = f.data(m, false);
        QVERIFY2(same(unformatted, number), qPrintable(shown(unformatted)));
        QVariant const formatted = f.data(m, true);
        QVERIFY2(same(formatted, text), qPrintable(shown(formatted)));
        // A luminance-only reading has no RGB.
        IMeasurementPtr const luminance(new StandardMeasurement(luminanceOnly(50.0)));
        QVERIFY(!f.hasData(luminance));
        QVERIFY(!f.data(luminance, true).isValid());
    }

    // The range form: a tristimulus field answers from the reading without
    // a spectrum, CIE and CCT fields give nothing then.
    void spectralRange()
    {
        // A fixed range of 400 to 700 nm in steps of 5, narrower and coarser than the 380 to 780
        // nm by 1 nm of the flat spectra, so that resampling has an effect.
        Spectrane::SpectralRange range;
        range.setAutoRange(false);
        range.setRange(400.0, 700.0, 5.0);
        IMeasurementPtr const tristimulusOnly = measurement("D65");
        MeasurementDataFieldPtr const y = field("tristimulus", 1);
        // Equality with the result of the plain form shows that the range is ignored when there is
        // no spectrum to cut.
        QCOMPARE(y->data(tristimulusOnly, range, false), y->data(tristimulusOnly, false));
        QVERIFY(!field("cie", 0)->data(tristimulusOnly, range, false).isValid());
        QVERIFY(!field("cct", 0)->data(tristimulusOnly, range, false).isValid());
        MeasurementDataFieldPtr const colorimetry = field("colorimetry", 1);
        QCOMPARE(colorimetry->data(tristimulusOnly, range, false), y->data(tristimulusOnly, false));

        // With a spectrum the resampled one is used: a flat spectrum keeps
        // its chromaticity whatever the range.
        IMeasurementPtr const flatOne(new StandardMeasurement(spectral(1.0)));
        QVariant const whole = field("cie", 0)->data(flatOne, false);
        QVariant const part = field("cie", 0)->data(flatOne, range, false);
        QVERIFY(part.isValid() && whole.isValid());
        // Cutting both ends and widening the step shift the sums a little, so the two
        // chromaticities are only required to be close.
        QVERIFY(std::abs(whole.toDouble() - part.toDouble()) < 0.02);

        // A short spectrum is not resampled.
        IMeasurementPtr const damaged = measurement("short spectrum");
        for (QString const name : { "tristimulus", "cie", "cct" })
            QVERIFY(!field(name, 1)->data(damaged, range, true).isValid());
    }

    // The CCT field puts its value into its format with fixed decimals and
    // ignores the scale; a point outside the isotemperature table gives
    // nothing for all three kinds.
    void cct()
    {
        IMeasurementPtr const m = measurement("D65");
        // A scale of 1000 would turn some 6500 K into millions, so the bounds on the next lines
        // show that it is left out. The unit in the format shows that the format is used.
        MeasurementDataFieldPtr const k = field("cct", 0, 1000.0, "%1 K");
        double const kelvin = k->data(m, false).toDouble();
        QVERIFY2(kelvin > 6495 && kelvin < 6510, qPrintable(QString::number(kelvin)));
        QCOMPARE(k->data(m, true).toString(), QString("%1 K").arg(qRound(kelvin)));
        MeasurementDataFieldPtr const mired = field("cct", 1, 1.0, "%1");
        // The reciprocal temperature is 1e6 / K: about 6500 K gives close to 154, which the
        // pattern below expects as 15 and one more digit with one decimal.
        QVERIFY(std::abs(mired->data(m, false).toDouble() - 1e6 / kelvin) < 1e-6);
        QVERIFY(
            QRegularExpression("^15\\d\\.\\d$").match(mired->data(m, true).toString()).hasMatch());
        // The brackets come from the format and must surround the four decimals; the sign may be
        // either.
        MeasurementDataFieldPtr const duv = field("cct", 2, 1.0, "[%1]");
        QVERIFY(QRegularExpression("^\\[-?0\\.\\d{4}\\]$")
                    .match(duv->data(m, true).toString())
                    .hasMatch());
        // Deep blue lies outside the table.
        IMeasurementPtr const blue(new StandardMeasurement(tristimulus(18.05, 7.22, 95.05)));
        for (int kind = 0; kind < 3; ++kind) {
            // hasData sees a full tristimulus value and is true; that the point lies off the table
            // is found out when the value is computed.
            QVERIFY(field("cct", kind)->hasData(blue));
            QVERIFY(!field("cct", kind)->data(blue, false).isValid());
        }
    }

    // Dominant wavelength against the white the owner sets.
    void dominantWavelength()
    {
        DominantWavelengthDataField wavelength(DominantWavelengthDataField::Wavelength, 1, "nm",
                                               "Dominant Wavelength", "Colorimetry", 1000.0,
                                               fieldsPlain, true, true, true);
        DominantWavelengthDataField purity(DominantWavelengthDataField::Purity, 2, "p", "Purity",
                                           "Colorimetry", 1.0, fieldsPlain, true, true, true);
        // Before an illuminant is set the tooltip of the wavelength shows a white of zeros, while
        // the purity keeps its plain name as tooltip.
        QVERIFY(wavelength.tooltipText().contains("<i>x=</i> <b>0.0000</b><br/><i>y=</i> "
                                                  "<b>0.0000</b>"));
        QCOMPARE(purity.tooltipText(), QString("Purity"));
        QVERIFY(wavelength.hasAdvancedSettings());
        QVERIFY(!wavelength.advancedSettingsWidget());
        IMeasurementPtr const red(new StandardMeasurement(tristimulus(41.2456, 21.2673, 1.9334)));
        // The sample is complete, so what is missing here is the white to measure it against.
        QVERIFY(!wavelength.hasData(red));
        QVERIFY(!wavelength.data(red, false).isValid());

        // The illuminant belongs to a single field, so both fields need the call.
        wavelength.setIlluminant(fieldsD65);
        purity.setIlluminant(fieldsD65);
        QVERIFY(wavelength.tooltipText().contains("<b>0.3127</b>"));
        QVERIFY(wavelength.tooltipText().contains("<b>Reference:<b>"));
        QVERIFY(wavelength.hasData(red));
        // sRGB red lies on the line from D65 towards about 611 nm; the
        // scale is not used.
        double const nm = wavelength.data(red, false).toDouble();
        // The scale of 1000 given above would put the result near 611000, far outside these
        // bounds.
        QVERIFY2(nm > 609.0 && nm < 614.0, qPrintable(QString::number(nm)));
        // A wavelength reads in fixed notation unless scientific is asked for.
        QCOMPARE(wavelength.data(red, true).toString(), QString::number(nm, 'f', 1));
        wavelength.setFormatStyle(Application::ScientificNotationFormat);
        QCOMPARE(wavelength.data(red, true).toString(), QString::number(nm, 'e', 1));
        wavelength.setFormatStyle(Application::DecimalNotationFormat);
        QCOMPARE(wavelength.data(red, true).toString(), QString::number(nm, 'f', 1));
        double const p = purity.data(red, false).toDouble();
        // The purity has no published figure here, so the check is limited to a positive, finite
        // number.
        QVERIFY2(p > 0.0 && std::isfinite(p), qPrintable(QString::number(p)));

        // A purple sample: a complementary wavelength, marked text in every
        // form (complementaryWavelengthIsMarkedText).
        IMeasurementPtr const purple(new StandardMeasurement(tristimulus(60.0, 30.0, 90.0)));
        QVERIFY(wavelength.data(purple, false).toString().endsWith("[C]"));

        // The white point itself: data, but no wavelength.
        IMeasurementPtr const white(
            new StandardMeasurement(tristimulus(fieldsD65.X(), fieldsD65.Y(), fieldsD65.Z())));
        QVERIFY(wavelength.hasData(white));
        // A sample that equals the white has no direction from it, and so no line that could meet
        // the spectrum locus.
        QVERIFY(!wavelength.data(white, false).isValid());

        // The same white again rebuilds nothing.
        wavelength.setTooltipText("kept");
        // The tooltip serves as a probe: setting an illuminant writes it anew, so the text "kept"
        // survives only if an equal white is recognised and skipped.
        wavelength.setIlluminant(fieldsD65);
        QCOMPARE(wavelength.tooltipText(), QString("kept"));
    }

    // A complementary wavelength is marked text in every form.
    void complementaryWavelengthIsMarkedText_data()
    {
        // The helper supplies the columns style, formatted and expected that the test fetches.
        TestSupport::addComplementaryWavelengthRows();
    }

    void complementaryWavelengthIsMarkedText()
    {
        QFETCH(int, style);
        QFETCH(bool, formatted);
        QFETCH(QString, expected);
        DominantWavelengthDataField field(DominantWavelengthDataField::Wavelength, 1, "nm",
                                          "Dominant Wavelength", "Colorimetry", 1.0, fieldsPlain,
                                          true, true, true);
        QPointF const white = TestSupport::d65WhitePoint();
        // White and sample are given as chromaticities and turned into XYZ. Their luminances of
        // 100 and 20 do not matter to the wavelength, which depends on x and y alone.
        field.setIlluminant(Tristimulus::fromYxy(100.0, white.x(), white.y()));
        field.setFormatStyle(Application::MeasurementDataFieldFormat(style));
        QPointF const purple = TestSupport::complementarySample540123();
        Tristimulus const sample = Tristimulus::fromYxy(20.0, purple.x(), purple.y());
        IMeasurementPtr const measurement(
            new StandardMeasurement(tristimulus(sample.X(), sample.Y(), sample.Z())));
        QVariant const value = field.data(measurement, formatted);
        // The type is checked before the text, because toString() would also turn a plain number
        // into a string and hide the difference.
        QCOMPARE(value.userType(), int(QMetaType::QString));
        QCOMPARE(value.toString(), expected);
    }

    // Colour differences need a reference sample, evaluated against the
    // measurement's own white; the Luv quantities of hue and saturation have
    // four decimals, the Lab hue one.
    void colourDifferences()
    {
        Meter::IReadingPtr const white = tristimulus(fieldsD65.X(), fieldsD65.Y(), fieldsD65.Z());
        IMeasurementPtr const lab = measurement("lab, red");
        IMeasurementPtr const luv = measurement("luv, red");
        // The raw pointer is kept beside the owning one because setReferenceSample is called on
        // the concrete class, while eab serves the general interface.
        auto *e = new LSpaceDataField(LSpaceDataField::DeltaEab, 1, "dE", "dE", "Lab", 1.0,
                                      fieldsPlain, true, true, true);
        MeasurementDataFieldPtr const eab(e);
        // First without a reference sample: the measurement is complete, but there is nothing to
        // take a difference from.
        QVERIFY(!eab->data(lab, false).isValid());
        e->setReferenceSample(white);
        // From the published values of sRGB red and of the white itself.
        double const expected
            = std::sqrt(std::pow(100.0 - 53.2408, 2) + std::pow(80.0925, 2) + std::pow(67.2032, 2));
        // The reference is the measurement's own white, with L* 100 and a* and b* zero. The
        // differences 46.76, 80.09 and 67.20 combine to about 114.53.
        QVERIFY2(std::abs(eab->data(lab, false).toDouble() - expected) < 0.05,
                 qPrintable(eab->data(lab, false).toString()));
        // The Lab difference does not apply to a Luv measurement, even with the reference in
        // place.
        QVERIFY(!eab->data(luv, false).isValid());

        auto *uv = new LSpaceDataField(LSpaceDataField::DeltaEuv, 1, "dE", "dE", "Luv", 1.0,
                                       fieldsPlain, true, true, true);
        MeasurementDataFieldPtr const euv(uv);
        uv->setReferenceSample(white);
        double const expectedUv = std::sqrt(std::pow(100.0 - 53.2329, 2) + std::pow(175.0151, 2)
                                            + std::pow(37.7564, 2));
        // The same sum in Luv: 46.77, 175.02 and 37.76 combine to about 185.05.
        QVERIFY2(std::abs(euv->data(luv, false).toDouble() - expectedUv) < 0.1,
                 qPrintable(euv->data(luv, false).toString()));

        QRegularExpression const four("^-?\\d+\\.\\d{4}$");
        QRegularExpression const one("^-?\\d+\\.\\d$");
        // The patterns fix the decimals alone. The style is set to decimal first, because
        // scientific text would match neither of them.
        for (int kind : { 3, 4, 8, 9 }) {
            MeasurementDataFieldPtr const f = field("lspace", kind);
            f->setFormatStyle(Application::DecimalNotationFormat);
            QVERIFY2(four.match(f->data(luv, true).toString()).hasMatch(),
                     qPrintable(f->data(luv, true).toString()));
        }
        for (int kind : { 1, 5, 6 }) {
            MeasurementDataFieldPtr const f = field("lspace", kind);
            f->setFormatStyle(Application::DecimalNotationFormat);
            QVERIFY2(one.match(f->data(lab, true).toString()).hasMatch(),
                     qPrintable(f->data(lab, true).toString()));
        }
    }

    // Gamma field texts.
    void gammaTexts()
    {
        QList<Meter::IReadingPtr> grey;
        for (int i = 0; i < 9; ++i) {
            // The integer division gives the grey levels 0, 31, 63, 95, 127, 159, 191, 223 and
            // 255. The readings follow a power of 2.2 of these truncated levels, so rounding them
            // differently would bend the curve.
            double const drive = std::pow(double(i * 255 / 8) / 255.0, 2.2);
            // The 0.1 is a black level present in each reading. The result of 2.20 comes out only
            // if it is taken off before the fit.
            grey << tristimulus(0.1 + 95 * drive, 0.1 + 100 * drive, 0.1 + 108 * drive);
        }
        IMeasurementPtr const m(new GammaMeasurement(grey));
        MeasurementDataFieldPtr const y = field("gamma", 1);
        QCOMPARE(y->data(m, true), QVariant("2.20"));
        y->setFormatStyle(Application::ScientificNotationFormat);
        QCOMPARE(y->data(m, true), QVariant("2.20e+00"));
        MeasurementDataFieldPtr const z = field("gamma", 2, 10.0);
        // The scale works on the number as well: 2.2 x 10 = 22, within the relative tolerance of
        // same().
        QVERIFY(same(z->data(m, false), QVariant(22.0)));
        QVERIFY(!field("gamma", 3)->data(m, false).isValid());
        // Kind 3 stands for no component: the gamma measurement makes hasData true, but the value
        // is empty.
        QVERIFY(field("gamma", 3)->hasData(m));
        QVERIFY(!field("gamma", 0)->hasData(measurement("D65")));
    }
};

// The test class is declared in this source file, so its moc output has to be included below for
// the meta-object to be defined.
VISTREL_TEST(TestFields)
#include "tst_fields.moc"
