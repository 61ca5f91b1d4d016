#pragma once

#include <corvane/model/imeasurement.h>

#include <QString>
#include <QVariant>

namespace Measurements {

// The values of the text columns of the second view build's lists, in the
// data-field signature: the measurement, the text flag, the field's scale
// and its units pattern (%1 stands for the value). A measurement without
// the value gives an invalid variant. Defined once, in the Graphyx library,
// so that no other library compiles a second copy under this name.
class MeasurementDataFormatter
{
public:
    static QVariant measurementName(Application::IMeasurementPtr measurement, bool formatted,
                                    double scale, QString units);
    static QVariant dateStamp(Application::IMeasurementPtr measurement, bool formatted,
                              double scale, QString units);
    static QVariant radiometricType(Application::IMeasurementPtr measurement, bool formatted,
                                    double scale, QString units);
    static QVariant radiometricUnits(Application::IMeasurementPtr measurement, bool formatted,
                                     double scale, QString units);
    // Tristimulus values of the last reading's 2-degree tristimulus: the
    // scaled number, or as text in exponent form with three decimals.
    static QVariant X(Application::IMeasurementPtr measurement, bool formatted, double scale,
                      QString units);
    static QVariant Y(Application::IMeasurementPtr measurement, bool formatted, double scale,
                      QString units);
    static QVariant Z(Application::IMeasurementPtr measurement, bool formatted, double scale,
                      QString units);
    // Chromaticity of the 2-degree tristimulus (it must hold X, Y and Z):
    // always the units pattern with the value in fixed notation, 4 decimals.
    static QVariant CIEx(Application::IMeasurementPtr measurement, bool formatted, double scale,
                         QString units);
    static QVariant CIEy(Application::IMeasurementPtr measurement, bool formatted, double scale,
                         QString units);
    static QVariant CIEu(Application::IMeasurementPtr measurement, bool formatted, double scale,
                         QString units);
    static QVariant CIEv(Application::IMeasurementPtr measurement, bool formatted, double scale,
                         QString units);
    static QVariant CIEup(Application::IMeasurementPtr measurement, bool formatted, double scale,
                          QString units);
    static QVariant CIEvp(Application::IMeasurementPtr measurement, bool formatted, double scale,
                          QString units);
    // Correlated colour temperature from the CIE 1960 (u, v): the number in
    // kelvin unformatted, the units pattern with no decimals formatted;
    // invalid when the point has no temperature.
    static QVariant k_CCT(Application::IMeasurementPtr measurement, bool formatted, double scale,
                          QString units);
    // The same three for the CIE 1964 10-degree tristimulus; the reading
    // must also hold a full 2-degree tristimulus.
    static QVariant CIEx10Degree(Application::IMeasurementPtr measurement, bool formatted,
                                 double scale, QString units);
    static QVariant CIEy10Degree(Application::IMeasurementPtr measurement, bool formatted,
                                 double scale, QString units);
    static QVariant k_CCT10Degree(Application::IMeasurementPtr measurement, bool formatted,
                                  double scale, QString units);
    // The test mode's catalogue (its settings, identity and temperature
    // columns). Each reads the measurement's reading as the interface it
    // needs and is invalid without it.
    // Type name of the measurement's type number; "Custom" for any other.
    static QVariant measurementType(Application::IMeasurementPtr measurement, bool formatted,
                                    double scale, QString units);
    // The reading meter's serial number (the name is the system's own).
    static QVariant identifer(Application::IMeasurementPtr measurement, bool formatted,
                              double scale, QString units);
    static QVariant model(Application::IMeasurementPtr measurement, bool formatted, double scale,
                          QString units);
    // Accessories and then filters, joined with ", ".
    static QVariant accessory(Application::IMeasurementPtr measurement, bool formatted,
                              double scale, QString units);
    static QVariant aperture(Application::IMeasurementPtr measurement, bool formatted, double scale,
                             QString units);
    // Exposure time x scale (general notation), " x <averages>" from two
    // averages on, " [Auto]" in automatic exposure.
    static QVariant exposureTime(Application::IMeasurementPtr measurement, bool formatted,
                                 double scale, QString units);
    // The range text, " [Auto]" in automatic range.
    static QVariant range(Application::IMeasurementPtr measurement, bool formatted, double scale,
                          QString units);
    static QVariant speed(Application::IMeasurementPtr measurement, bool formatted, double scale,
                          QString units);
    // The sync frequency with its mode; mode 1 the bare frequency (a number
    // when not formatted); an unknown mode invalid.
    static QVariant sync(Application::IMeasurementPtr measurement, bool formatted, double scale,
                         QString units);
    // Meter temperature: one decimal as text when formatted, else the number.
    static QVariant temperatureInCentigrade(Application::IMeasurementPtr measurement,
                                            bool formatted, double scale, QString units);
    static QVariant temperatureInFahrenheit(Application::IMeasurementPtr measurement,
                                            bool formatted, double scale, QString units);
    static QVariant meterEmulation(Application::IMeasurementPtr measurement, bool formatted,
                                   double scale, QString units);
    // Mired (one decimal) and the distance from the Planckian locus (four
    // decimals) beside k_CCT, under the same conditions.
    static QVariant mk_CCT(Application::IMeasurementPtr measurement, bool formatted, double scale,
                           QString units);
    static QVariant dev_CCT(Application::IMeasurementPtr measurement, bool formatted, double scale,
                            QString units);
};

} // namespace Measurements
