#pragma once

#include <corvane/model/imeasurement.h>

#include <QString>
#include <QVariant>

namespace Application {

// The values of the text and number columns both programs make alike: what
// kind of measurement a row is, how the meter was set up for its last
// reading, its name and time, and the chromaticity and temperature of its
// tristimulus value. Each is the formatter of one data field and receives
// the measurement, the text flag and the field's scale and format (%1 stands
// for the value); a measurement without the value gives an invalid variant.
// A program's own formatter derives from this one and adds or replaces only
// what it shows differently.
class MeasurementDataFormatter
{
public:
    static QVariant measurementName(IMeasurementPtr measurement, bool formatted, double scale,
                                    QString format);
    // The time stamp (QDateTime) of the measurement's reading.
    static QVariant dateStamp(IMeasurementPtr measurement, bool formatted, double scale,
                              QString format);
    // The name of the measurement's type number; "Custom" for any other.
    static QVariant measurementType(IMeasurementPtr measurement, bool formatted, double scale,
                                    QString format);
    // The reading meter's serial number (the name is the system's own).
    static QVariant identifer(IMeasurementPtr measurement, bool formatted, double scale,
                              QString format);
    static QVariant model(IMeasurementPtr measurement, bool formatted, double scale,
                          QString format);
    // Accessories and then filters, joined with ", ".
    static QVariant accessory(IMeasurementPtr measurement, bool formatted, double scale,
                              QString format);
    static QVariant aperture(IMeasurementPtr measurement, bool formatted, double scale,
                             QString format);
    // Exposure time x scale (general notation), " x <averages>" from two
    // averages on, " [Auto]" in automatic exposure.
    static QVariant exposureTime(IMeasurementPtr measurement, bool formatted, double scale,
                                 QString format);
    // The range text, " [Auto]" in automatic range.
    static QVariant range(IMeasurementPtr measurement, bool formatted, double scale,
                          QString format);
    static QVariant speed(IMeasurementPtr measurement, bool formatted, double scale,
                          QString format);
    // The sync frequency with its mode; mode 1 the bare frequency (a number
    // when not formatted); an unknown mode invalid.
    static QVariant sync(IMeasurementPtr measurement, bool formatted, double scale, QString format);
    // Meter temperature: one decimal as text when formatted, else the number.
    static QVariant temperatureInCentigrade(IMeasurementPtr measurement, bool formatted,
                                            double scale, QString format);
    static QVariant temperatureInFahrenheit(IMeasurementPtr measurement, bool formatted,
                                            double scale, QString format);
    static QVariant meterEmulation(IMeasurementPtr measurement, bool formatted, double scale,
                                   QString format);

    // Chromaticity of the 2-degree tristimulus (it must hold X, Y and Z):
    // always the format with the value in fixed notation, 4 decimals.
    static QVariant CIEx(IMeasurementPtr measurement, bool formatted, double scale, QString format);
    static QVariant CIEy(IMeasurementPtr measurement, bool formatted, double scale, QString format);
    static QVariant CIEu(IMeasurementPtr measurement, bool formatted, double scale, QString format);
    static QVariant CIEv(IMeasurementPtr measurement, bool formatted, double scale, QString format);
    static QVariant CIEup(IMeasurementPtr measurement, bool formatted, double scale,
                          QString format);
    static QVariant CIEvp(IMeasurementPtr measurement, bool formatted, double scale,
                          QString format);
    // Correlated colour temperature from the CIE 1960 (u, v): the number in
    // kelvin unformatted, the format with no decimals formatted; invalid
    // when the point has no temperature.
    static QVariant k_CCT(IMeasurementPtr measurement, bool formatted, double scale,
                          QString format);
    // Mired (one decimal) and the distance from the Planckian locus (four
    // decimals) beside k_CCT, under the same conditions.
    static QVariant mk_CCT(IMeasurementPtr measurement, bool formatted, double scale,
                           QString format);
    static QVariant dev_CCT(IMeasurementPtr measurement, bool formatted, double scale,
                            QString format);
    // The same three for the CIE 1964 10-degree tristimulus; the reading
    // must also hold a full 2-degree tristimulus.
    static QVariant CIEx10Degree(IMeasurementPtr measurement, bool formatted, double scale,
                                 QString format);
    static QVariant CIEy10Degree(IMeasurementPtr measurement, bool formatted, double scale,
                                 QString format);
    static QVariant k_CCT10Degree(IMeasurementPtr measurement, bool formatted, double scale,
                                  QString format);

protected:
    // The type's name as measurementType gives it, or "Custom" for type 3
    // where a program does not name absorptance.
    static QVariant typeName(IMeasurementPtr const &measurement, bool namesAbsorptance);
};

} // namespace Application
