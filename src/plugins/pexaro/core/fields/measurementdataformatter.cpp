/*
 * Supplies the text or number for each column that describes how a measurement was taken. Apart
 * from measurementType(), the methods go through readingAs() to get the last reading as the
 * interface they need, and return an invalid QVariant when there is none. The reading is held in a
 * local shared pointer for the length of the call. Only exposureTime() uses the scale and format
 * arguments, and only sync() and the temperatures heed the formatted flag.
 */
#include "measurementdataformatter.h"

#include "fieldformat.h"

#include <colorimeter/ireadings.h>
#include <meter/ireading.h>

namespace Pexaro {
namespace Internal {

namespace {

using Application::IMeasurementPtr;

// The last reading of a measurement as the interface a setting needs; null
// without one. `hold` keeps the reading alive while it is used.
template<typename Interface>
Interface *readingAs(IMeasurementPtr const &measurement, Meter::IReadingPtr &hold)
{
    QSharedPointer<Application::Measurement> const m = measurementOf(measurement);
    if (!m)
        return nullptr;
    // The pointer returned below does not own the reading, so the caller must declare hold itself
    // and keep it in scope as long as it uses the result.
    hold = m->reading();
    // A cast of null gives null, so a measurement without a reading and a reading that lacks the
    // interface end the same way for the caller.
    return dynamic_cast<Interface *>(hold.data());
}

} // namespace

QVariant MeasurementDataFormatter::measurementType(IMeasurementPtr measurement, bool, double,
                                                   QString)
{
    // The cast serves only as a test; past it the measurement is known to be non-null and type()
    // can be called on it.
    if (!measurementOf(measurement))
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
        return QStringLiteral("Absorptance");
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
    // Numbers without a case of their own, 8 for instance, end here.
    default:
        return QStringLiteral("Custom");
    }
}

QVariant MeasurementDataFormatter::identifer(IMeasurementPtr measurement, bool, double, QString)
{
    Meter::IReadingPtr hold;
    auto *reading = readingAs<Meter::IMeterReading>(measurement, hold);
    return reading ? QVariant(reading->serialNumber()) : QVariant();
}

QVariant MeasurementDataFormatter::model(IMeasurementPtr measurement, bool, double, QString)
{
    Meter::IReadingPtr hold;
    auto *reading = readingAs<Meter::IMeterReading>(measurement, hold);
    return reading ? QVariant(reading->model()) : QVariant();
}

QVariant MeasurementDataFormatter::accessory(IMeasurementPtr measurement, bool, double, QString)
{
    Meter::IReadingPtr hold;
    auto *reading = readingAs<Colorimeter::IColorimeterReading>(measurement, hold);
    if (!reading)
        return QVariant();
    // Accessories come before filters: accessory A with filter B reads "A, B". With neither, the
    // result is an empty string, not an invalid QVariant.
    return (reading->accessories() + reading->filters()).join(QStringLiteral(", "));
}

QVariant MeasurementDataFormatter::aperture(IMeasurementPtr measurement, bool, double, QString)
{
    Meter::IReadingPtr hold;
    auto *reading = readingAs<Colorimeter::IColorimeterReading>(measurement, hold);
    return reading ? QVariant(reading->aperture()) : QVariant();
}

QVariant MeasurementDataFormatter::exposureTime(IMeasurementPtr measurement, bool, double scale,
                                                QString format)
{
    Meter::IReadingPtr hold;
    auto *reading = readingAs<Colorimeter::IColorimeterReading>(measurement, hold);
    if (!reading)
        return QVariant();
    // The text is assembled as a pattern first and filled in afterwards. With format "%1 ms",
    // scale 1000, an exposure time of 0.02, four averages and exposure mode 0, the pattern becomes
    // "%1 ms x %2 [Auto]" and the text "20 ms x 4 [Auto]".
    QString pattern = format.isEmpty() ? QStringLiteral("%1") : format;
    int const averages = reading->averageCount();
    // A single exposure gets no multiplier.
    if (averages >= 2)
        pattern += QStringLiteral(" x %2");
    if (int(reading->exposureMode()) == 0)
        pattern += QStringLiteral(" [Auto]");
    QString text = pattern;
    text.replace(QStringLiteral("%1"), QString::number(reading->exposureTime(0) * scale, 'g'));
    // Also fills a %2 that the caller's format contains, even when fewer than two averages added
    // none here.
    text.replace(QStringLiteral("%2"), QString::number(averages, 10));
    return text;
}

QVariant MeasurementDataFormatter::range(IMeasurementPtr measurement, bool, double, QString)
{
    Meter::IReadingPtr hold;
    auto *reading = readingAs<Colorimeter::IColorimeterReading>(measurement, hold);
    if (!reading)
        return QVariant();
    QString text = reading->range();
    // As with the exposure mode, 0 marks an automatic setting.
    if (int(reading->rangeMode()) == 0)
        text += QStringLiteral(" [Auto]");
    return text;
}

QVariant MeasurementDataFormatter::speed(IMeasurementPtr measurement, bool, double, QString)
{
    Meter::IReadingPtr hold;
    auto *reading = readingAs<Colorimeter::IColorimeterReading>(measurement, hold);
    return reading ? QVariant(reading->speed()) : QVariant();
}

QVariant MeasurementDataFormatter::sync(IMeasurementPtr measurement, bool formatted, double,
                                        QString)
{
    Meter::IReadingPtr hold;
    auto *reading = readingAs<Colorimeter::IColorimeterReading>(measurement, hold);
    if (!reading)
        return QVariant();
    int const mode = int(reading->syncMode());
    double const frequency = reading->syncFrequency();
    // 23.976 reads 23.98 when formatted; otherwise up to six significant digits are kept and it
    // stays 23.976.
    QString const number
        = formatted ? QString::number(frequency, 'f', 2) : QString::number(frequency, 'g');
    switch (mode) {
    case 0:
        return QStringLiteral("%1 [Auto]").arg(number);
    case 3:
        return QStringLiteral("%1 [PAL]").arg(number);
    case 2:
        return QStringLiteral("%1 [NTSC]").arg(number);
    case 4:
        return QStringLiteral("%1 [CINEMA]").arg(number);
    // The one mode without a label, and the only one that can return a number: the labelled modes
    // give text even when unformatted text was asked for.
    case 1:
        if (formatted)
            return number;
        return frequency;
    default:
        return QVariant();
    }
}

namespace {

QVariant temperature(IMeasurementPtr const &measurement, bool formatted, bool fahrenheit)
{
    Meter::IReadingPtr hold;
    auto *reading = readingAs<Colorimeter::IColorimeterReading>(measurement, hold);
    if (!reading)
        return QVariant();
    double value = reading->temperature(0);
    // The reading's value is taken as centigrade: 25 becomes 25 x 9 / 5 + 32 = 77.
    if (fahrenheit)
        value = value * 9.0 / 5.0 + 32.0;
    if (formatted)
        return QStringLiteral("%1").arg(value, 0, 'f', 1);
    return value;
}

} // namespace

QVariant MeasurementDataFormatter::temperatureInCentigrade(IMeasurementPtr measurement,
                                                           bool formatted, double, QString)
{
    return temperature(measurement, formatted, false);
}

QVariant MeasurementDataFormatter::temperatureInFahrenheit(IMeasurementPtr measurement,
                                                           bool formatted, double, QString)
{
    return temperature(measurement, formatted, true);
}

QVariant MeasurementDataFormatter::meterEmulation(IMeasurementPtr measurement, bool, double,
                                                  QString)
{
    Meter::IReadingPtr hold;
    auto *reading = readingAs<Colorimeter::IColorimeterReading>(measurement, hold);
    return reading ? QVariant(reading->meterEmulationDescription()) : QVariant();
}

} // namespace Internal
} // namespace Pexaro
