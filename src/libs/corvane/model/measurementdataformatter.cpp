/*
 * Turns a measurement into the single values of data columns: colour coordinates, colour
 * temperatures, the measurement type and the meter settings behind a reading. The column functions
 * share one parameter order (measurement, formatted, scale, units pattern), though many ignore
 * some of these, and a missing reading or unsuitable measurement gives an invalid QVariant. Colour
 * columns pass through formatterTristimulus and then formatterCoordinate or formatterTemperature;
 * most setting columns reach the reading through formatterReadingAs. No state is kept between
 * calls.
 */
#include "measurementdataformatter.h"

#include <corvane/model/measurement.h>
#include <corvane/model/readingresults.h>

#include <colorimeter/ireadings.h>
#include <meter/ireading.h>
#include <spectrane/colorimetry/cct.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <QPointF>

#include <cmath>

namespace Application {

namespace {

// The reading's tristimulus for `observer` when the measurement is an
// Application::Measurement with a tristimulus reading whose 2-degree value
// holds X, Y and Z; false otherwise or when the value asked for is empty.
bool formatterTristimulus(IMeasurementPtr const &measurement,
                          Spectrane::ColorMatchingFunctionType observer,
                          Spectrane::Tristimulus &value)
{
    auto *m = qobject_cast<Measurement *>(measurement.data());
    Meter::IReadingPtr const reading = m ? m->reading() : Meter::IReadingPtr();
    auto const *tristimulus = tristimulusReading(reading);
    if (!tristimulus)
        return false;
    // This test runs whatever the observer, so a reading without a full 2-degree value leaves the
    // 10-degree columns blank too.
    Spectrane::Tristimulus const twoDegree = tristimulus->tristimulus(Spectrane::CIE1931_2Degree);
    if (twoDegree.isEmpty() || !twoDegree.isTristimulus())
        return false;
    // The output is written before the emptiness test, so callers must not use it when the result
    // is false.
    value = observer == Spectrane::CIE1931_2Degree ? twoDegree : tristimulus->tristimulus(observer);
    return !value.isEmpty();
}

// Gives text in every successful case, as it has no formatted flag. The units pattern must hold a
// %1 marker: with "%1" a coordinate of 0.31271 becomes "0.3127".
QVariant formatterCoordinate(IMeasurementPtr const &measurement,
                             Spectrane::ColorMatchingFunctionType observer, QString const &units,
                             double (*pick)(Spectrane::Tristimulus const &))
{
    Spectrane::Tristimulus t;
    if (!formatterTristimulus(measurement, observer, t))
        return QVariant();
    // A chromaticity is a ratio, so a zero denominator can give NaN or infinity; the column then
    // stays blank instead of showing "nan".
    double const value = pick(t);
    if (!std::isfinite(value))
        return QVariant();
    return units.arg(value, 0, 'f', 4);
}

// Which of the three results of the isotemperature interpolation to give.
enum FormatterTemperaturePart { FormatterKelvin, FormatterMired, FormatterDuv };

// One conversion yields three results and the part argument picks which is returned. Unlike
// formatterCoordinate it can return the bare double, when formatted is false.
QVariant formatterTemperature(IMeasurementPtr const &measurement,
                              Spectrane::ColorMatchingFunctionType observer, bool formatted,
                              QString const &units, FormatterTemperaturePart part = FormatterKelvin)
{
    Spectrane::Tristimulus t;
    if (!formatterTristimulus(measurement, observer, t))
        return QVariant();
    QPointF const uv = t.CIEuv();
    double kelvin = 0, mired = 0, duv = 0;
    // A negative return counts as no result, so kelvin, mired and duv are not read after it.
    if (Spectrane::CCT::uv_to_CCT(uv.x(), uv.y(), kelvin, mired, duv) < 0)
        return QVariant();
    double const value = part == FormatterKelvin ? kelvin : part == FormatterMired ? mired : duv;
    // The decimals follow the size of each quantity: 6503.6 kelvin gives "6504", 153.76 mired
    // gives "153.8" and a duv of 0.00321 gives "0.0032".
    int const decimals = part == FormatterKelvin ? 0 : part == FormatterMired ? 1 : 4;
    if (!formatted)
        return value;
    // An empty pattern has no marker for arg() to fill, so the plain "%1" takes its place.
    return (units.isEmpty() ? QStringLiteral("%1") : units).arg(value, 0, 'f', decimals);
}

// The measurement's reading as the interface a setting column needs; null
// without one. `hold` keeps the reading alive while it is used.
template<typename Interface>
Interface *formatterReadingAs(IMeasurementPtr const &measurement, Meter::IReadingPtr &hold)
{
    auto *m = qobject_cast<Measurement *>(measurement.data());
    if (!m)
        return nullptr;
    // The pointer returned below refers to the object that hold shares, so the caller must keep
    // hold in scope for as long as it uses the pointer.
    hold = m->reading();
    // A null reading and a reading that does not implement Interface both give null here, so
    // callers need a single test.
    return dynamic_cast<Interface *>(hold.data());
}

QVariant formatterMeterTemperature(IMeasurementPtr const &measurement, bool formatted,
                                   bool fahrenheit)
{
    Meter::IReadingPtr hold;
    auto *reading = formatterReadingAs<Colorimeter::IColorimeterReading>(measurement, hold);
    if (!reading)
        return QVariant();
    double value = reading->temperature(0);
    // The reading's value is taken as Celsius: 25 becomes 25 * 9 / 5 + 32 = 77, shown as "77.0".
    // Converting before the formatted test keeps the raw number and the text in the same unit.
    if (fahrenheit)
        value = value * 9.0 / 5.0 + 32.0;
    if (!formatted)
        return value;
    return QStringLiteral("%1").arg(value, 0, 'f', 1);
}

} // namespace

QVariant MeasurementDataFormatter::measurementName(IMeasurementPtr measurement, bool, double,
                                                   QString)
{
    auto *m = qobject_cast<Measurement *>(measurement.data());
    return m ? QVariant(m->name()) : QVariant();
}

QVariant MeasurementDataFormatter::dateStamp(IMeasurementPtr measurement, bool, double, QString)
{
    auto *m = qobject_cast<Measurement *>(measurement.data());
    if (!m || !m->reading())
        return QVariant();
    // The time stamp is returned as it is, whatever the formatted flag says; its presentation is
    // left to the caller.
    return m->reading()->timeStamp();
}

QVariant MeasurementDataFormatter::CIEx(IMeasurementPtr measurement, bool, double, QString units)
{
    // The lambda captures nothing, which lets it convert to the plain function pointer that
    // formatterCoordinate takes; one with a capture would not compile. The other coordinate
    // columns rely on this too.
    return formatterCoordinate(measurement, Spectrane::CIE1931_2Degree, units,
                               [](Spectrane::Tristimulus const &t) { return t.CIExy().x(); });
}

QVariant MeasurementDataFormatter::CIEy(IMeasurementPtr measurement, bool, double, QString units)
{
    return formatterCoordinate(measurement, Spectrane::CIE1931_2Degree, units,
                               [](Spectrane::Tristimulus const &t) { return t.CIExy().y(); });
}

QVariant MeasurementDataFormatter::CIEu(IMeasurementPtr measurement, bool, double, QString units)
{
    // CIEuv() is also the pair that formatterTemperature feeds into uv_to_CCT, so this column and
    // CIEv show the input of the 2-degree colour temperature.
    return formatterCoordinate(measurement, Spectrane::CIE1931_2Degree, units,
                               [](Spectrane::Tristimulus const &t) { return t.CIEuv().x(); });
}

QVariant MeasurementDataFormatter::CIEv(IMeasurementPtr measurement, bool, double, QString units)
{
    return formatterCoordinate(measurement, Spectrane::CIE1931_2Degree, units,
                               [](Spectrane::Tristimulus const &t) { return t.CIEuv().y(); });
}

QVariant MeasurementDataFormatter::CIEup(IMeasurementPtr measurement, bool, double, QString units)
{
    return formatterCoordinate(measurement, Spectrane::CIE1931_2Degree, units,
                               [](Spectrane::Tristimulus const &t) { return t.CIEupvp().x(); });
}

QVariant MeasurementDataFormatter::CIEvp(IMeasurementPtr measurement, bool, double, QString units)
{
    return formatterCoordinate(measurement, Spectrane::CIE1931_2Degree, units,
                               [](Spectrane::Tristimulus const &t) { return t.CIEupvp().y(); });
}

QVariant MeasurementDataFormatter::k_CCT(IMeasurementPtr measurement, bool formatted, double,
                                         QString units)
{
    return formatterTemperature(measurement, Spectrane::CIE1931_2Degree, formatted, units);
}

QVariant MeasurementDataFormatter::CIEx10Degree(IMeasurementPtr measurement, bool, double,
                                                QString units)
{
    return formatterCoordinate(measurement, Spectrane::CIE1964_10Degree, units,
                               [](Spectrane::Tristimulus const &t) { return t.CIExy().x(); });
}

QVariant MeasurementDataFormatter::CIEy10Degree(IMeasurementPtr measurement, bool, double,
                                                QString units)
{
    return formatterCoordinate(measurement, Spectrane::CIE1964_10Degree, units,
                               [](Spectrane::Tristimulus const &t) { return t.CIExy().y(); });
}

QVariant MeasurementDataFormatter::k_CCT10Degree(IMeasurementPtr measurement, bool formatted,
                                                 double, QString units)
{
    // The 10-degree chromaticity goes through the same uv_to_CCT call as the 2-degree one; only
    // the input differs.
    return formatterTemperature(measurement, Spectrane::CIE1964_10Degree, formatted, units);
}

QVariant MeasurementDataFormatter::measurementType(IMeasurementPtr measurement, bool, double,
                                                   QString)
{
    return typeName(measurement, true);
}

// The flag affects type 3 alone: true names it "Absorptance", false "Custom", the word that
// unlisted types such as 8 also get.
QVariant MeasurementDataFormatter::typeName(IMeasurementPtr const &measurement,
                                            bool namesAbsorptance)
{
    // This cast also guards the dereference below, since a null measurement gives a null result.
    if (!qobject_cast<Measurement *>(measurement.data()))
        return QVariant();
    switch (int(measurement->type())) {
    case -1:
        return QStringLiteral("Project");
    case 0:
        return QStringLiteral("Standard");
    case 1:
        return QStringLiteral("Transmittance");
    case 2:
        return QStringLiteral("Reflectance");
    case 3:
        return namesAbsorptance ? QStringLiteral("Absorptance") : QStringLiteral("Custom");
    case 4:
        return QStringLiteral("Optical Density");
    case 5:
        return QStringLiteral("Contrast");
    case 6:
        return QStringLiteral("Lab");
    case 7:
        return QStringLiteral("Luv");
    case 100:
        return QStringLiteral("Array");
    case 101:
        return QStringLiteral("Gamma");
    default:
        return QStringLiteral("Custom");
    }
}

QVariant MeasurementDataFormatter::identifer(IMeasurementPtr measurement, bool, double, QString)
{
    Meter::IReadingPtr hold;
    auto *reading = formatterReadingAs<Meter::IMeterReading>(measurement, hold);
    return reading ? QVariant(reading->serialNumber()) : QVariant();
}

QVariant MeasurementDataFormatter::model(IMeasurementPtr measurement, bool, double, QString)
{
    Meter::IReadingPtr hold;
    auto *reading = formatterReadingAs<Meter::IMeterReading>(measurement, hold);
    return reading ? QVariant(reading->model()) : QVariant();
}

QVariant MeasurementDataFormatter::accessory(IMeasurementPtr measurement, bool, double, QString)
{
    Meter::IReadingPtr hold;
    auto *reading = formatterReadingAs<Colorimeter::IColorimeterReading>(measurement, hold);
    if (!reading)
        return QVariant();
    // Accessories come before filters: accessories A and B with filter C give "A, B, C". A reading
    // with neither gives an empty string, which is a valid QVariant, unlike the result for a
    // missing reading.
    return (reading->accessories() + reading->filters()).join(QStringLiteral(", "));
}

QVariant MeasurementDataFormatter::aperture(IMeasurementPtr measurement, bool, double, QString)
{
    Meter::IReadingPtr hold;
    auto *reading = formatterReadingAs<Colorimeter::IColorimeterReading>(measurement, hold);
    return reading ? QVariant(reading->aperture()) : QVariant();
}

// Builds the whole pattern first and fills in the numbers last. With units "%1 ms", a scale of
// 1000, an exposure of 0.5, four averages and mode 0, the pattern is "%1 ms x %2 [Auto]" and the
// text "500 ms x 4 [Auto]".
QVariant MeasurementDataFormatter::exposureTime(IMeasurementPtr measurement, bool, double scale,
                                                QString units)
{
    Meter::IReadingPtr hold;
    auto *reading = formatterReadingAs<Colorimeter::IColorimeterReading>(measurement, hold);
    if (!reading)
        return QVariant();
    QString pattern = units.isEmpty() ? QStringLiteral("%1") : units;
    int const averages = reading->averageCount();
    // An average count below 2 adds nothing, so "%2" enters the pattern only when there is a count
    // worth showing or the units bring it.
    if (averages >= 2)
        pattern += QStringLiteral(" x %2");
    if (int(reading->exposureMode()) == 0)
        pattern += QStringLiteral(" [Auto]");
    // Filled one placeholder at a time, as QString::arg would, but without
    // reading a %-sequence inside the first value as a placeholder.
    QString text = pattern;
    // The 'g' format keeps six significant digits, so 1234567 is written as 1.23457e+06.
    text.replace(QStringLiteral("%1"), QString::number(reading->exposureTime(0) * scale, 'g'));
    text.replace(QStringLiteral("%2"), QString::number(averages));
    return text;
}

QVariant MeasurementDataFormatter::range(IMeasurementPtr measurement, bool, double, QString)
{
    Meter::IReadingPtr hold;
    auto *reading = formatterReadingAs<Colorimeter::IColorimeterReading>(measurement, hold);
    if (!reading)
        return QVariant();
    QString text = reading->range();
    if (int(reading->rangeMode()) == 0)
        text += QStringLiteral(" [Auto]");
    return text;
}

QVariant MeasurementDataFormatter::speed(IMeasurementPtr measurement, bool, double, QString)
{
    Meter::IReadingPtr hold;
    auto *reading = formatterReadingAs<Colorimeter::IColorimeterReading>(measurement, hold);
    return reading ? QVariant(reading->speed()) : QVariant();
}

QVariant MeasurementDataFormatter::sync(IMeasurementPtr measurement, bool formatted, double,
                                        QString)
{
    Meter::IReadingPtr hold;
    auto *reading = formatterReadingAs<Colorimeter::IColorimeterReading>(measurement, hold);
    if (!reading)
        return QVariant();
    double const frequency = reading->syncFrequency();
    // A frequency of 59.9401 becomes "59.94" when formatted, with two fixed decimals, and
    // "59.9401" otherwise.
    QString const number
        = formatted ? QString::number(frequency, 'f', 2) : QString::number(frequency, 'g');
    // The type of the result depends on the mode. Mode 1 gives a double when unformatted; modes 0,
    // 2, 3 and 4 give text even then, because of their suffix, and a mode outside 0 to 4 gives no
    // value. Code that sorts or computes on this column must handle both types.
    switch (int(reading->syncMode())) {
    case 0:
        return QStringLiteral("%1 [Auto]").arg(number);
    case 1:
        return formatted ? QVariant(number) : QVariant(frequency);
    case 2:
        return QStringLiteral("%1 [NTSC]").arg(number);
    case 3:
        return QStringLiteral("%1 [PAL]").arg(number);
    case 4:
        return QStringLiteral("%1 [CINEMA]").arg(number);
    default:
        return QVariant();
    }
}

QVariant MeasurementDataFormatter::temperatureInCentigrade(IMeasurementPtr measurement,
                                                           bool formatted, double, QString)
{
    return formatterMeterTemperature(measurement, formatted, false);
}

QVariant MeasurementDataFormatter::temperatureInFahrenheit(IMeasurementPtr measurement,
                                                           bool formatted, double, QString)
{
    return formatterMeterTemperature(measurement, formatted, true);
}

QVariant MeasurementDataFormatter::meterEmulation(IMeasurementPtr measurement, bool, double,
                                                  QString)
{
    Meter::IReadingPtr hold;
    auto *reading = formatterReadingAs<Colorimeter::IColorimeterReading>(measurement, hold);
    return reading ? QVariant(reading->meterEmulationDescription()) : QVariant();
}

QVariant MeasurementDataFormatter::mk_CCT(IMeasurementPtr measurement, bool formatted, double,
                                          QString units)
{
    // A mired value is a million divided by the temperature in kelvin, so 6500 K is about 153.8
    // and a higher number means a lower temperature.
    return formatterTemperature(measurement, Spectrane::CIE1931_2Degree, formatted, units,
                                FormatterMired);
}

QVariant MeasurementDataFormatter::dev_CCT(IMeasurementPtr measurement, bool formatted, double,
                                           QString units)
{
    // The result is a chromaticity distance, not a temperature, so a units pattern naming kelvin
    // would be wrong here.
    return formatterTemperature(measurement, Spectrane::CIE1931_2Degree, formatted, units,
                                FormatterDuv);
}

} // namespace Application
