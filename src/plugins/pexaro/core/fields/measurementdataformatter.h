#pragma once

#include <corvane/model/imeasurement.h>

#include <QString>
#include <QVariant>

namespace Pexaro {
namespace Internal {

// The values of the "General" and "Settings" columns: what kind of
// measurement a row is and how the meter was set up for its last reading.
// Each is the formatter of one text or numeric data field and receives the
// measurement, the text flag and the field's scale and format; no value is
// an invalid variant.
class MeasurementDataFormatter
{
public:
    static QVariant measurementType(Application::IMeasurementPtr measurement, bool formatted,
                                    double scale, QString format);
    static QVariant identifer(Application::IMeasurementPtr measurement, bool formatted,
                              double scale, QString format);
    static QVariant model(Application::IMeasurementPtr measurement, bool formatted, double scale,
                          QString format);
    static QVariant accessory(Application::IMeasurementPtr measurement, bool formatted,
                              double scale, QString format);
    static QVariant aperture(Application::IMeasurementPtr measurement, bool formatted, double scale,
                             QString format);
    static QVariant exposureTime(Application::IMeasurementPtr measurement, bool formatted,
                                 double scale, QString format);
    static QVariant range(Application::IMeasurementPtr measurement, bool formatted, double scale,
                          QString format);
    static QVariant speed(Application::IMeasurementPtr measurement, bool formatted, double scale,
                          QString format);
    static QVariant sync(Application::IMeasurementPtr measurement, bool formatted, double scale,
                         QString format);
    static QVariant temperatureInCentigrade(Application::IMeasurementPtr measurement,
                                            bool formatted, double scale, QString format);
    static QVariant temperatureInFahrenheit(Application::IMeasurementPtr measurement,
                                            bool formatted, double scale, QString format);
    static QVariant meterEmulation(Application::IMeasurementPtr measurement, bool formatted,
                                   double scale, QString format);

    // The "Name" columns: the name of an Application::Measurement, invalid
    // for anything else (a group); flag, factor and format are not used.
    static QVariant measurementName(Application::IMeasurementPtr measurement, bool formatted,
                                    double scale, QString format);
    // The time stamp (QDateTime) of an Application::Measurement's reading;
    // invalid without one. Flag, factor and format are not used.
    static QVariant dateStamp(Application::IMeasurementPtr measurement, bool formatted,
                              double scale, QString format);
    // CIE 1960 u and v of the current reading's 2-degree tristimulus value,
    // put into the format text with four decimals; always text.
    static QVariant CIEu(Application::IMeasurementPtr measurement, bool formatted, double scale,
                         QString format);
    static QVariant CIEv(Application::IMeasurementPtr measurement, bool formatted, double scale,
                         QString format);
    // The correlated colour temperature from u, v in kelvin: the format text
    // with no decimals when text is wanted, else the number; invalid when the
    // temperature cannot be found.
    static QVariant k_CCT(Application::IMeasurementPtr measurement, bool formatted, double scale,
                          QString format);
};

} // namespace Internal
} // namespace Pexaro
