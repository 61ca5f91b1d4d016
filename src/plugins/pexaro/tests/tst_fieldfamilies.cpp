#include "pexarotesting.h"

#include <mensurix/absorptancemeasurement.h>
#include <mensurix/cctdatafield.h>
#include <mensurix/ciedatafield.h>
#include <mensurix/datetimedatafield.h>
#include <mensurix/dominantwavelengthdatafield.h>
#include <mensurix/gammadatafield.h>
#include <mensurix/gammameasurement.h>
#include <mensurix/opticaldensitymeasurement.h>
#include <mensurix/photometrydatafield.h>
#include <mensurix/radiometrydatafield.h>
#include <mensurix/reflectancemeasurement.h>
#include <mensurix/rgbdatafield.h>
#include <mensurix/temporaldatafield.h>
#include <mensurix/transmittancemeasurement.h>
#include <mensurix/tristimulusdatafield.h>
#include <pexaro/core/fields/analysisdatafields.h>
#include <pexaro/core/fields/colorimetricdatafields.h>
#include <pexaro/core/fields/datetimedatafield.h>
#include <pexaro/core/fields/photometricdatafields.h>
#include <pexaro/core/fields/readingdatafields.h>
#include <pexaro/core/fields/temporaldatafield.h>
#include <pexaro/core/kinds/absorptancemeasurement.h>
#include <pexaro/core/kinds/gammameasurement.h>
#include <pexaro/core/kinds/opticaldensitymeasurement.h>
#include <pexaro/core/kinds/reflectancemeasurement.h>
#include <pexaro/core/kinds/standardmeasurement.h>
#include <pexaro/core/kinds/transmittancemeasurement.h>

#include <colorimeter/readings.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectralrange.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/temporal/temporal.h>

#include <testsupport/complementarysample.h>
#include <testsupport/linearsrgb.h>
#include <testsupport/testregistry.h>

#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace FieldFamilies {

using Application::IMeasurementPtr;
using Application::MeasurementDataFieldPtr;
using Spectrane::Tristimulus;

// The two programs whose fields derive from one class of each family.
enum Program { Calibration, Workspace };

// The D65 white point the complementary sample is worked out against.
Tristimulus const d65 = Tristimulus::fromYxy(100.0, TestSupport::d65WhitePoint().x(),
                                             TestSupport::d65WhitePoint().y());

Meter::IReadingPtr tristimulusReading(Tristimulus const &value,
                                      QDateTime const &stamp = QDateTime())
{
    return Meter::IReadingPtr(
        new Colorimeter::TristimulusReading(value, Spectrane::CIE1931_2Degree, stamp));
}

IMeasurementPtr reading(Tristimulus const &value, QDateTime const &stamp = QDateTime())
{
    return IMeasurementPtr(new Pexaro::StandardMeasurement(tristimulusReading(value, stamp)));
}

Meter::IReadingPtr luminance(double Y)
{
    return tristimulusReading(Tristimulus(1.0, Y, 1.0));
}

// A spectrum of `level` at every nanometre from 380 to 780 nm.
Meter::IReadingPtr flat(double level)
{
    return Meter::IReadingPtr(new Colorimeter::SpectralReading(
        Spectrane::Spectrum(380.0, 780.0, 1.0, level), QDateTime()));
}

// The ratio measurements of the program's own kinds, source first: the
// luminances 10 and 5 transmit 50 %, 10 and 1 have the optical density 1,
// 10 and 4 reflect 40 %; flat spectra of 1 and 0.25 transmit 25 % and
// absorb 0.75 (a fraction, not a percentage).
template<typename Transmittance, typename Reflectance, typename Absorptance, typename Density>
IMeasurementPtr ratio(QString const &name)
{
    if (name == "transmittance 10, 5")
        return IMeasurementPtr(new Transmittance(luminance(10.0), luminance(5.0)));
    if (name == "transmittance, spectra 1, 0.25")
        return IMeasurementPtr(new Transmittance(flat(1.0), flat(0.25)));
    if (name == "absorptance, spectra 1, 0.25")
        return IMeasurementPtr(new Absorptance(flat(1.0), flat(0.25)));
    if (name == "density 10, 1")
        return IMeasurementPtr(new Density(luminance(10.0), luminance(1.0)));
    if (name == "density of a zero sample")
        return IMeasurementPtr(
            new Density(luminance(10.0), tristimulusReading(Tristimulus(0.0, 0.0, 0.0))));
    if (name == "reflectance 10, 4")
        return IMeasurementPtr(new Reflectance(luminance(10.0), luminance(4.0)));
    if (name == "reflectance, spectral reference")
        return IMeasurementPtr(new Reflectance(flat(1.0), flat(0.4), flat(0.9)));
    return IMeasurementPtr();
}

IMeasurementPtr ratio(Program program, QString const &name)
{
    if (program == Calibration)
        return ratio<Measurements::TransmittanceMeasurement, Measurements::ReflectanceMeasurement,
                     Measurements::AbsorptanceMeasurement, Measurements::OpticalDensityMeasurement>(
            name);
    return ratio<Pexaro::TransmittanceMeasurement, Pexaro::ReflectanceMeasurement,
                 Pexaro::AbsorptanceMeasurement, Pexaro::OpticalDensityMeasurement>(name);
}

// A light-level series of 256 samples a millisecond apart, of the
// photometric kind given (-1 none, 0 luminance, 7 one no program names).
IMeasurementPtr series(int photometricKind)
{
    QSharedPointer<Spectrane::Temporal> const levels(
        new Spectrane::Temporal(0.001, QVector<double>(256, 1.0), 0.0, 2.0, 1.0, photometricKind));
    return IMeasurementPtr(new Pexaro::StandardMeasurement(
        Meter::IReadingPtr(new Colorimeter::TemporalReading(levels, QDateTime()))));
}

// A grey series of the program's own gamma kind: black, then the drive
// levels 255 / 3 = 85, 170 and 255 (in the ratio 1 : 2 : 3). Above the black
// level of 0.5, "grey 1, 8, 27" rises as 1, 8, 27 in X (gamma 3), 1, 4, 8
// in Y and 1, 2, 3 in Z (gamma 1). Y's gamma is the least-squares slope of
// log10 of its rise against log10 of the level, which a common factor of
// the levels does not change; worked by hand over x = log10 1, 2, 3 (0,
// 0.30103, 0.47712) and y = log10 1, 4, 8 (0, 0.60206, 0.90309), the sums
// of the products of their deviations from the means over the sum of the
// squares of x's: 0.22171 / 0.11642 = 1.904. "flat grey" reads the same at
// every level: no exponent fits.
// "empty grey" holds no reading.
IMeasurementPtr greySeries(Program program, QString const &name)
{
    QList<Meter::IReadingPtr> readings;
    if (name != "empty grey") {
        readings.append(tristimulusReading(Tristimulus(0.5, 0.5, 0.5)));
        for (double i : { 1.0, 2.0, 3.0 }) {
            Tristimulus const rise = name == "grey 1, 8, 27"
                ? Tristimulus(i * i * i, i == 3.0 ? 8.0 : i * i, i)
                : Tristimulus(0.0, 0.0, 0.0);
            readings.append(
                tristimulusReading(Tristimulus(0.5 + rise.X(), 0.5 + rise.Y(), 0.5 + rise.Z())));
        }
    }
    if (program == Calibration)
        return IMeasurementPtr(new Measurements::GammaMeasurement(readings));
    return IMeasurementPtr(new Pexaro::GammaMeasurement(readings));
}

// A reading taken on 7 March 2026 at the time given, in a zone one hour
// east of UTC, so that the machine's own zone does not move it.
IMeasurementPtr stamped(QTime const &time)
{
    QDateTime const stamp(QDate(2026, 3, 7), time, Qt::OffsetFromUTC, 3600);
    return reading(Tristimulus(20.0, 30.0, 50.0), stamp);
}

// The measurements of the table. "580 nm, half" lies halfway from the D65
// white point to the spectrum locus at 580 nm (CIE 1931 x-bar 0.9163, y-bar
// 0.87, z-bar 0.00165): dominant wavelength 580 nm, excitation purity 50 %.
// "540.123 nm purple" is the complementary sample worked out by hand in the
// test support.
IMeasurementPtr measurement(Program program, QString const &name)
{
    if (IMeasurementPtr const kind = ratio(program, name))
        return kind;
    if (name.contains("grey"))
        return greySeries(program, name);
    if (name == "stamped 15:04:05")
        return stamped(QTime(15, 4, 5));
    if (name == "stamped 00:10:00")
        return stamped(QTime(0, 10, 0));
    if (name == "series of no kind")
        return series(-1);
    if (name == "luminance series")
        return series(0);
    if (name == "series of kind 7")
        return series(7);
    if (name == "580 nm, half") {
        double const sum = 0.9163 + 0.87 + 0.00165;
        QPointF const locus(0.9163 / sum, 0.87 / sum);
        QPointF const white = d65.CIExy();
        QPointF const sample = white + 0.5 * (locus - white);
        return reading(Tristimulus::fromYxy(30.0, sample.x(), sample.y()));
    }
    if (name == "540.123 nm purple") {
        QPointF const purple = TestSupport::complementarySample540123();
        return reading(Tristimulus::fromYxy(20.0, purple.x(), purple.y()));
    }
    if (name == "half white")
        return reading(Tristimulus(d65.X() / 2, d65.Y() / 2, d65.Z() / 2));
    if (name == "black")
        return reading(Tristimulus(0.0, 0.0, 0.0));
    if (name == "X 20, Y 30, Z 50")
        return reading(Tristimulus(20.0, 30.0, 50.0));
    if (name == "flat spectrum")
        return IMeasurementPtr(new Pexaro::StandardMeasurement(flat(1.0)));
    if (name == "luminance only")
        return reading(Tristimulus(50.0));
    return IMeasurementPtr(new Pexaro::StandardMeasurement);
}

template<typename Field> MeasurementDataFieldPtr made(int kind)
{
    return MeasurementDataFieldPtr(new Field(typename Field::DominantWavelengthType(kind), 1,
                                             "name", "header", "group", 1000.0, "%1", true, true,
                                             true));
}

template<typename Field> MeasurementDataFieldPtr madeRatio(int kind)
{
    return MeasurementDataFieldPtr(new Field(typename Field::RatioType(kind), 1, "name", "header",
                                             "group", 1.0, "%1", true, true, true));
}

template<typename Field> MeasurementDataFieldPtr madeTemporal(int kind)
{
    return MeasurementDataFieldPtr(new Field(typename Field::TemporalDataType(kind), 1, "name",
                                             "header", "group", 1.0, "%1", true, true, true));
}

template<typename Field> MeasurementDataFieldPtr madeRgb(int kind)
{
    auto *field = new Field(typename Field::RGBDataType(kind), 1, "name", "header", "group", 1.0,
                            "%1", true, true, true);
    field->setColorProfile(TestSupport::linearSrgbProfile(d65));
    return MeasurementDataFieldPtr(field);
}

template<typename Field> MeasurementDataFieldPtr madeChromaticity(int kind, double scale)
{
    return MeasurementDataFieldPtr(new Field(typename Field::CIEFieldType(kind), 1, "name",
                                             "header", "group", scale, "%1", true, true, true));
}

template<typename Field> MeasurementDataFieldPtr madeTemperature(int kind)
{
    return MeasurementDataFieldPtr(new Field(typename Field::CCTFieldType(kind), 1, "name",
                                             "header", "group", 1000.0, "%1 K", true, true, true));
}

template<typename Field> MeasurementDataFieldPtr madeTristimulus(int kind, double scale)
{
    return MeasurementDataFieldPtr(new Field(typename Field::TristimulusFieldType(kind), 1, "name",
                                             "header", "group", scale, "%1", true, true, true));
}

template<typename Field> MeasurementDataFieldPtr madeGamma(int kind, double scale)
{
    return MeasurementDataFieldPtr(new Field(typename Field::GammaDataType(kind), 1, "name",
                                             "header", "group", scale, "%1", true, true, true));
}

template<typename Field> MeasurementDataFieldPtr madeTime()
{
    return MeasurementDataFieldPtr(
        new Field(1, "name", "header", "group", 1.0, "%1", true, true, true));
}

// A field given an observer of its own, flat over the visible
// range.
MeasurementDataFieldPtr ownObserver(MeasurementDataFieldPtr const &field)
{
    Spectrane::Spectrum const one(380.0, 780.0, 1.0, 1.0);
    field->setColorMatchingFunction(QSharedPointer<Spectrane::ColorMatchingFunction>(
        new Spectrane::ColorMatchingFunction("flat", one, one, one)));
    return field;
}

MeasurementDataFieldPtr chromaticity(Program program, QString const &family, int kind)
{
    double const scale = family == "cie, infinite scale" ? qInf() : 1.0;
    MeasurementDataFieldPtr const made = program == Calibration
        ? madeChromaticity<Measurements::CIEDataField>(kind, scale)
        : madeChromaticity<Pexaro::CIEDataField>(kind, scale);
    return family == "cie, own observer" ? ownObserver(made) : made;
}

// The program's field of a family and kind, given the white point or the
// profile its owner sets; the wavelength fields' scale, not used, is 1000.
MeasurementDataFieldPtr field(Program program, QString const &family, int kind)
{
    if (family == "photometry") {
        return program == Calibration ? madeRatio<Measurements::PhotometryDataField>(kind)
                                      : madeRatio<Pexaro::PhotometryDataField>(kind);
    }
    if (family == "radiometry") {
        return program == Calibration ? madeRatio<Measurements::RadiometryDataField>(kind)
                                      : madeRatio<Pexaro::RadiometryDataField>(kind);
    }
    if (family == "temporal") {
        return program == Calibration ? madeTemporal<Measurements::TemporalDataField>(kind)
                                      : madeTemporal<Pexaro::TemporalDataField>(kind);
    }
    if (family.startsWith("cie"))
        return chromaticity(program, family, kind);
    if (family.startsWith("cct")) {
        MeasurementDataFieldPtr const made = program == Calibration
            ? madeTemperature<Measurements::CCTDataField>(kind)
            : madeTemperature<Pexaro::CCTDataField>(kind);
        return family == "cct, own observer" ? ownObserver(made) : made;
    }
    if (family.startsWith("tristimulus")) {
        double const scale = family == "tristimulus, infinite scale" ? qInf() : 1.0;
        MeasurementDataFieldPtr const made = program == Calibration
            ? madeTristimulus<Measurements::TristimulusDataField>(kind, scale)
            : madeTristimulus<Pexaro::TristimulusDataField>(kind, scale);
        return family == "tristimulus, own observer" ? ownObserver(made) : made;
    }
    if (family.startsWith("gamma")) {
        double const scale = family == "gamma, infinite scale" ? qInf() : 1.0;
        return program == Calibration ? madeGamma<Measurements::GammaDataField>(kind, scale)
                                      : madeGamma<Pexaro::GammaDataField>(kind, scale);
    }
    if (family == "time") {
        return program == Calibration ? madeTime<Measurements::DateTimeDataField>()
                                      : madeTime<Pexaro::DateTimeDataField>();
    }
    if (family == "rgb") {
        return program == Calibration ? madeRgb<Measurements::RGBDataField>(kind)
                                      : madeRgb<Pexaro::RGBDataField>(kind);
    }
    MeasurementDataFieldPtr const wavelength = program == Calibration
        ? made<Measurements::DominantWavelengthDataField>(kind)
        : made<Pexaro::DominantWavelengthDataField>(kind);
    if (family == "wavelength")
        static_cast<Application::DominantWavelengthField &>(*wavelength).setIlluminant(d65);
    return wavelength;
}

// The field families both programs share, each program's fields over a few
// measurements: the values are worked out by hand, and where the programs
// differ each keeps its own form.
class TestFieldFamilies : public QObject
{
    Q_OBJECT

private slots:
    void values_data()
    {
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("measurement");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("formatted");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("has");
        QVariant const nothing;
        struct Both
        {
            char const *row;
            char const *family;
            int kind;
            char const *measurement;
            int style;
            bool formatted;
            QVariant expected;
            // Whether the field says it has data for the measurement.
            bool has = true;
        };
        // Wavelength kind 0, purity 1; style 0 default, 1 decimal, 2
        // scientific notation.
        Both const both[] = {
            { "wavelength", "wavelength", 0, "580 nm, half", 0, false, 580.0 },
            { "wavelength shown", "wavelength", 0, "580 nm, half", 0, true, "580.0" },
            { "wavelength in decimals", "wavelength", 0, "580 nm, half", 1, true, "580.0" },
            { "wavelength scientific", "wavelength", 0, "580 nm, half", 2, true, "5.8e+02" },
            { "purity", "wavelength", 1, "580 nm, half", 0, false, 50.0 },
            { "purity shown", "wavelength", 1, "580 nm, half", 0, true, "5.0e+01" },
            { "purity in decimals", "wavelength", 1, "580 nm, half", 1, true, "50.0" },
            { "complementary", "wavelength", 0, "540.123 nm purple", 0, false, "540.123[C]" },
            { "complementary shown", "wavelength", 0, "540.123 nm purple", 2, true, "5.4e+02[C]" },
            { "no white point", "no white point", 0, "580 nm, half", 0, false, nothing, false },
            { "wavelength of a luminance", "wavelength", 0, "luminance only", 0, false, nothing,
              false },
            { "wavelength of no reading", "wavelength", 0, "empty", 0, false, nothing, false },
            { "G8 of half white", "rgb", 4, "half white", 0, false, 127.5 },
            { "G8 of half white shown", "rgb", 4, "half white", 0, true, "128" },
            { "B16 of half white", "rgb", 9, "half white", 0, true, "32768" },
            { "RGB8 of half white", "rgb", 6, "half white", 0, true,
              QVariant::fromValue<uint>(0xFF808080u) },
            { "RGB16 of half white", "rgb", 10, "half white", 0, true, "800080008000" },
            { "RGB of a luminance", "rgb", 6, "luminance only", 0, true, nothing, false },
            // The kind is not asked by hasData.
            { "no RGB kind 11", "rgb", 11, "half white", 0, true, nothing },
            // Transmittance kind 0, reflectance 1, absorptance 2, optical
            // density 3.
            { "photometric transmittance", "photometry", 0, "transmittance 10, 5", 0, false, 50.0 },
            { "photometric transmittance shown", "photometry", 0, "transmittance 10, 5", 0, true,
              "5.000e+01" },
            { "photometric transmittance in decimals", "photometry", 0, "transmittance 10, 5", 1,
              true, "50" },
            { "photometric density", "photometry", 3, "density 10, 1", 1, true, "1" },
            { "photometric reflectance", "photometry", 1, "reflectance 10, 4", 1, true, "40" },
            { "photometric reflectance with a reference", "photometry", 1,
              "reflectance, spectral reference", 0, false, nothing },
            { "photometric transmittance of a reflectance", "photometry", 0, "reflectance 10, 4", 0,
              false, nothing, false },
            { "radiometric transmittance", "radiometry", 0, "transmittance, spectra 1, 0.25", 1,
              true, "25.000000" },
            { "radiometric transmittance scientific", "radiometry", 0,
              "transmittance, spectra 1, 0.25", 2, true, "2.500e+01" },
            { "radiometric absorptance", "radiometry", 2, "absorptance, spectra 1, 0.25", 0, false,
              0.75 },
            { "radiometric transmittance, not spectral", "radiometry", 0, "transmittance 10, 5", 0,
              false, nothing, false },
            // Only the transmittance asks for spectra; the others work out 0.
            { "radiometric density, not spectral", "radiometry", 3, "density 10, 1", 1, true,
              "0.000000", false },
            // Sampling interval kind 0, rate 1, count 2, photometric kind 16.
            { "sampling interval", "temporal", 0, "luminance series", 0, false, 0.001 },
            { "sampling rate", "temporal", 1, "luminance series", 0, false, 1000.0 },
            { "sample count", "temporal", 2, "luminance series", 0, true, "256" },
            { "photometric kind", "temporal", 16, "luminance series", 0, true, "Luminance" },
            { "no photometric kind", "temporal", 16, "series of no kind", 0, true, "None" },
            { "temporal kind of no series", "temporal", 0, "half white", 0, true, nothing, false },
            // Chromaticity kinds: x 0, y 1, z 2, u 3, v 4, u' 6, v' 7, x10 9,
            // y10 10; style 4 is "Extended Precision". X 20, Y 30, Z 50: x
            // 0.2, y 0.3; X + 15 Y + 3 Z = 620, u 80/620, v 180/620, v'
            // 270/620.
            { "x", "cie", 0, "X 20, Y 30, Z 50", 0, false, 0.2 },
            { "y shown", "cie", 1, "X 20, Y 30, Z 50", 0, true, "0.3000" },
            { "u shown", "cie", 3, "X 20, Y 30, Z 50", 0, true, "0.1290" },
            { "v shown", "cie", 4, "X 20, Y 30, Z 50", 0, true, "0.2903" },
            { "u' shown", "cie", 6, "X 20, Y 30, Z 50", 0, true, "0.1290" },
            { "v' in extended precision", "cie", 7, "X 20, Y 30, Z 50", 4, true, "0.43548387" },
            { "no z coordinate", "cie", 2, "X 20, Y 30, Z 50", 0, true, nothing },
            { "x of a luminance", "cie", 0, "luminance only", 0, true, nothing, false },
            { "x of black", "cie", 0, "black", 0, true, nothing, false },
            // A tristimulus reading holds no CIE 1964 value; an equal-energy
            // spectrum lies at 1/3, 1/3 under either observer.
            { "x10 of a tristimulus reading", "cie", 9, "X 20, Y 30, Z 50", 0, true, nothing,
              false },
            { "x10 of a flat spectrum", "cie", 9, "flat spectrum", 0, false, 1.0 / 3 },
            { "y10 of a flat spectrum", "cie", 10, "flat spectrum", 0, false, 1.0 / 3 },
            { "x of a flat spectrum", "cie", 0, "flat spectrum", 0, false, 1.0 / 3 },
            // Colour temperature kinds: CCT 0, mired 1, distance 2; the scale
            // (1000) is not used.
            { "CCT of black", "cct", 0, "black", 0, true, nothing, false },
            { "CCT of a luminance", "cct", 0, "luminance only", 0, true, nothing, false },
            { "CCT of no reading", "cct", 0, "empty", 0, true, nothing, false },
            { "no CCT kind 3", "cct", 3, "half white", 0, true, nothing, false },
            // Tristimulus kinds: X 0, Y 1, Z 2, X10 3, Y10 4, Z10 5; five
            // significant digits in decimal notation, else exponent notation
            // with 3 decimals. Y alone needs no full value.
            { "X in decimals", "tristimulus", 0, "X 20, Y 30, Z 50", 1, true, "20" },
            { "Z shown", "tristimulus", 2, "X 20, Y 30, Z 50", 0, true, "5.000e+01" },
            { "Y of a luminance", "tristimulus", 1, "luminance only", 0, false, 50.0 },
            { "X of a luminance", "tristimulus", 0, "luminance only", 0, false, nothing, false },
            { "Y of black", "tristimulus", 1, "black", 0, false, nothing, false },
            { "X10 of a tristimulus reading", "tristimulus", 3, "X 20, Y 30, Z 50", 0, false,
              nothing, false },
            { "no tristimulus kind 6", "tristimulus", 6, "flat spectrum", 0, false, nothing,
              false },
            // Gamma kinds: X 0, Y 1, Z 2; two decimals, in exponent notation
            // under scientific notation.
            { "gamma X", "gamma", 0, "grey 1, 8, 27", 0, false, 3.0 },
            { "gamma X shown", "gamma", 0, "grey 1, 8, 27", 0, true, "3.00" },
            { "gamma Y", "gamma", 1, "grey 1, 8, 27", 0, false, 1.904 },
            { "gamma Y in decimals", "gamma", 1, "grey 1, 8, 27", 1, true, "1.90" },
            { "gamma Z scientific", "gamma", 2, "grey 1, 8, 27", 2, true, "1.00e+00" },
            { "gamma of a flat series", "gamma", 1, "flat grey", 0, true, nothing },
            { "gamma of an infinite scale", "gamma, infinite scale", 0, "grey 1, 8, 27", 0, true,
              nothing },
            { "gamma of a standard measurement", "gamma", 1, "X 20, Y 30, Z 50", 0, true, nothing,
              false },
            { "gamma of an empty series", "gamma", 1, "empty grey", 0, true, nothing, false },
            // The time stamp in the reading's own zone, in the C locale's
            // 12-hour clock whatever the user's language; style 10
            // date/time, 11 time/date, 12 date, 13 time.
            { "time stamp", "time", 0, "stamped 15:04:05", 0, false,
              QDateTime(QDate(2026, 3, 7), QTime(14, 4, 5), Qt::UTC) },
            { "time stamp shown", "time", 0, "stamped 15:04:05", 0, true,
              "07/03/2026 03:04:05 PM" },
            { "date and time", "time", 0, "stamped 15:04:05", 10, true, "07/03/2026 03:04:05 PM" },
            { "time and date", "time", 0, "stamped 15:04:05", 11, true, "03:04:05 PM 07/03/2026" },
            { "date", "time", 0, "stamped 15:04:05", 12, true, "07/03/2026" },
            { "time", "time", 0, "stamped 15:04:05", 13, true, "03:04:05 PM" },
            { "time after midnight", "time", 0, "stamped 00:10:00", 13, true, "12:10:00 AM" },
            { "time stamp of no reading", "time", 0, "empty", 0, true, nothing, false },
            // A grey series presents no single reading.
            { "time stamp of a grey series", "time", 0, "grey 1, 8, 27", 0, true, nothing, false },
        };
        for (Both const &row : both) {
            for (Program program : { Calibration, Workspace }) {
                QTest::addRow("%s, %s", program == Calibration ? "calibration" : "workspace",
                              row.row)
                    << int(program) << row.family << row.kind << row.measurement << row.style
                    << row.formatted << row.expected << row.has;
            }
        }
        // An all-zero reading is black to the calibration programs; the
        // workspace shows nothing for it.
        QTest::newRow("calibration, RGB8 of black")
            << int(Calibration) << "rgb" << 6 << "black" << 0 << true
            << QVariant::fromValue<uint>(0xFF000000u) << true;
        QTest::newRow("calibration, R16 of black")
            << int(Calibration) << "rgb" << 7 << "black" << 0 << true << QVariant("0") << true;
        QTest::newRow("workspace, RGB8 of black")
            << int(Workspace) << "rgb" << 6 << "black" << 0 << true << nothing << false;
        // A density of a zero sample is no number: the calibration programs
        // show nothing, the workspace the infinity.
        QTest::newRow("calibration, photometric density of a zero sample")
            << int(Calibration) << "photometry" << 3 << "density of a zero sample" << 1 << true
            << nothing << true;
        QTest::newRow("workspace, photometric density of a zero sample")
            << int(Workspace) << "photometry" << 3 << "density of a zero sample" << 1 << true
            << QVariant("inf") << true;
        // A photometric kind neither program names.
        QTest::newRow("calibration, photometric kind 7")
            << int(Calibration) << "temporal" << 16 << "series of kind 7" << 0 << true
            << QVariant("None") << true;
        QTest::newRow("workspace, photometric kind 7")
            << int(Workspace) << "temporal" << 16 << "series of kind 7" << 0 << true
            << QVariant(QString()) << true;
        // The workspace's chromaticity follows its observer, which a
        // tristimulus reading cannot be worked out under; the calibration
        // programs keep the CIE 1931 one.
        QTest::newRow("calibration, x under an own observer")
            << int(Calibration) << "cie, own observer" << 0 << "X 20, Y 30, Z 50" << 0 << false
            << QVariant(0.2) << true;
        QTest::newRow("workspace, x under an own observer")
            << int(Workspace) << "cie, own observer" << 0 << "X 20, Y 30, Z 50" << 0 << false
            << nothing << false;
        // So does its colour temperature (the calibration programs' keeps
        // the CIE 1931 observer: see colourTemperature).
        QTest::newRow("workspace, mired under an own observer")
            << int(Workspace) << "cct, own observer" << 1 << "half white" << 0 << true << nothing
            << false;
        // A coordinate that is not finite: nothing in the calibration
        // programs, the infinity in the workspace.
        QTest::newRow("calibration, x of an infinite scale")
            << int(Calibration) << "cie, infinite scale" << 0 << "X 20, Y 30, Z 50" << 0 << true
            << nothing << true;
        QTest::newRow("workspace, x of an infinite scale")
            << int(Workspace) << "cie, infinite scale" << 0 << "X 20, Y 30, Z 50" << 0 << true
            << QVariant("inf") << true;
        // The tristimulus fields differ as the chromaticity ones do.
        QTest::newRow("calibration, X under an own observer")
            << int(Calibration) << "tristimulus, own observer" << 0 << "X 20, Y 30, Z 50" << 0
            << false << QVariant(20.0) << true;
        QTest::newRow("workspace, X under an own observer")
            << int(Workspace) << "tristimulus, own observer" << 0 << "X 20, Y 30, Z 50" << 0
            << false << nothing << false;
        QTest::newRow("calibration, X of an infinite scale")
            << int(Calibration) << "tristimulus, infinite scale" << 0 << "X 20, Y 30, Z 50" << 1
            << true << nothing << true;
        QTest::newRow("workspace, X of an infinite scale")
            << int(Workspace) << "tristimulus, infinite scale" << 0 << "X 20, Y 30, Z 50" << 1
            << true << QVariant("inf") << true;
        QTest::newRow("workspace, R16 of black")
            << int(Workspace) << "rgb" << 7 << "black" << 0 << true << nothing << false;
    }

    void values()
    {
        QFETCH(int, program);
        QFETCH(QString, family);
        QFETCH(int, kind);
        QFETCH(QString, measurement);
        QFETCH(int, style);
        QFETCH(bool, formatted);
        QFETCH(QVariant, expected);
        QFETCH(bool, has);
        MeasurementDataFieldPtr const f = field(Program(program), family, kind);
        f->setFormatStyle(Application::MeasurementDataFieldFormat(style));
        IMeasurementPtr const m = FieldFamilies::measurement(Program(program), measurement);
        // A user's language names AM and PM its own way; the texts stay the
        // C locale's.
        QLocale const before;
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        QVariant const value = f->data(m, formatted);
        QLocale::setDefault(before);
        QString const shown = value.toString();
        QCOMPARE(f->hasData(m), has);
        if (expected.userType() == QMetaType::Double) {
            QCOMPARE(value.userType(), int(QMetaType::Double));
            QVERIFY2(std::abs(value.toDouble() - expected.toDouble()) < 0.01, qPrintable(shown));
        } else {
            QCOMPARE(value.userType(), expected.userType());
            QCOMPARE(value, expected);
        }
    }

    // Values over a spectral range of 380 to 780 nm in 5 nm steps: from the
    // spectrum, where an equal-energy one lies at 1/3, 1/3 under either
    // observer; a reading without a spectrum gives nothing, but to the
    // calibration programs' tristimulus fields, which answer from the
    // reading.
    void overARange_data()
    {
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("measurement");
        QTest::addColumn<QVariant>("expected");
        struct Row
        {
            char const *row;
            char const *family;
            int kind;
            char const *measurement;
            QVariant expected;
        };
        Row const rows[] = {
            { "x of a flat spectrum", "cie", 0, "flat spectrum", 1.0 / 3 },
            { "y10 of a flat spectrum", "cie", 10, "flat spectrum", 1.0 / 3 },
            { "x of a reading", "cie", 0, "X 20, Y 30, Z 50", QVariant() },
            { "CCT of a reading", "cct", 0, "X 20, Y 30, Z 50", QVariant() },
        };
        for (Row const &row : rows) {
            for (Program program : { Calibration, Workspace }) {
                QTest::addRow("%s, %s", program == Calibration ? "calibration" : "workspace",
                              row.row)
                    << int(program) << row.family << row.kind << row.measurement << row.expected;
            }
        }
        QTest::newRow("calibration, X of a reading")
            << int(Calibration) << "tristimulus" << 0 << "X 20, Y 30, Z 50" << QVariant(20.0);
        QTest::newRow("workspace, X of a reading")
            << int(Workspace) << "tristimulus" << 0 << "X 20, Y 30, Z 50" << QVariant();
    }

    void overARange()
    {
        QFETCH(int, program);
        QFETCH(QString, family);
        QFETCH(int, kind);
        QFETCH(QString, measurement);
        QFETCH(QVariant, expected);
        MeasurementDataFieldPtr const f = field(Program(program), family, kind);
        IMeasurementPtr const m = FieldFamilies::measurement(Program(program), measurement);
        Spectrane::SpectralRange range;
        range.setAutoRange(false);
        range.setRange(380.0, 780.0, 5.0);
        QVariant const value = f->data(m, range, false);
        QCOMPARE(value.userType(), expected.userType());
        if (expected.isValid())
            QVERIFY2(std::abs(value.toDouble() - expected.toDouble()) < 1e-4,
                     qPrintable(value.toString()));
    }

    // The colour temperature of D65 against its published figures: 6504 K,
    // 1.0e6 / 6504 = 153.75 mired, 0.0032 above the Planckian locus; shown
    // in the field's format with 0, 1 and 4 decimals. The isotemperature
    // lines lie 10 mired apart, and interpolating between them leaves a few
    // kelvin from the published figure.
    void colourTemperature_data()
    {
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("family");
        struct Row
        {
            char const *row;
            int kind;
            double expected;
            double tolerance;
            char const *shown;
        };
        Row const rows[] = {
            { "CCT", 0, 6504.0, 10.0, "^(649[4-9]|650\\d|651[0-4]) K$" },
            { "mired", 1, 153.75, 0.3, "^(153\\.[5-9]|154\\.0) K$" },
            { "distance from the locus", 2, 0.0032, 0.0002, "^0\\.003[0-4] K$" },
        };
        for (Row const &row : rows) {
            for (Program program : { Calibration, Workspace }) {
                QTest::addRow("%s, %s", program == Calibration ? "calibration" : "workspace",
                              row.row)
                    << int(program) << row.kind << row.expected << row.tolerance
                    << QString(row.shown) << "cct";
            }
        }
        // The calibration programs keep the CIE 1931 observer whatever the
        // owner's.
        QTest::newRow("calibration, mired under an own observer")
            << int(Calibration) << 1 << rows[1].expected << rows[1].tolerance
            << QString(rows[1].shown) << "cct, own observer";
    }

    void colourTemperature()
    {
        QFETCH(int, program);
        QFETCH(int, kind);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        QFETCH(QString, shown);
        QFETCH(QString, family);
        MeasurementDataFieldPtr const f = field(Program(program), family, kind);
        IMeasurementPtr const m = measurement(Program(program), "half white");
        QVERIFY(f->hasData(m));
        QVariant const value = f->data(m, false);
        QCOMPARE(value.userType(), int(QMetaType::Double));
        QVERIFY2(std::abs(value.toDouble() - expected) < tolerance,
                 qPrintable(QString::number(value.toDouble(), 'g', 8)));
        QString const text = f->data(m, true).toString();
        QVERIFY2(QRegularExpression(shown).match(text).hasMatch(), qPrintable(text));
    }

    // The wavelength field's tool tip names the white point, each program in
    // its own words (the calibration programs' closes no bold tag).
    void wavelengthTooltip_data()
    {
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("reference");
        QTest::newRow("calibration") << int(Calibration) << "<b>Reference:<b>";
        QTest::newRow("workspace") << int(Workspace) << "<b>Reference:</b>";
    }

    void wavelengthTooltip()
    {
        QFETCH(int, program);
        QFETCH(QString, reference);
        MeasurementDataFieldPtr const f = field(Program(program), "wavelength", 0);
        // D65: x 0.31271, y 0.32902.
        QCOMPARE(f->tooltipText(),
                 "Dominant Wavelength<hr><div align='left'>" + reference
                     + "<br/><font color='#999' size='+1'></font><br/><i>x=</i> "
                       "<b>0.3127</b><br/><i>y=</i> <b>0.3290</b></div>");
        QCOMPARE(field(Program(program), "wavelength", 1)->tooltipText(), QString("header"));
    }
};

} // namespace FieldFamilies

using FieldFamilies::TestFieldFamilies;
VISTREL_TEST(TestFieldFamilies)
#include "tst_fieldfamilies.moc"
