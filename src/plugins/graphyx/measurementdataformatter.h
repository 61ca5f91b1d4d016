#pragma once

#include <corvane/model/measurementdataformatter.h>

#include <QString>
#include <QVariant>

namespace Measurements {

// The values of the text columns of the second view build's lists and the
// test mode's catalogue, in the data-field signature: the measurement, the
// text flag, the field's scale and its units pattern (%1 stands for the
// value); a measurement without the value gives an invalid variant. What
// it shows as the measuring program does comes from the shared formatter. Defined once, in the
// Graphyx library, so that no other library compiles a second copy under this name.
class MeasurementDataFormatter : public Application::MeasurementDataFormatter
{
public:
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
    // The test mode does not name absorptance: type 3 reads "Custom".
    static QVariant measurementType(Application::IMeasurementPtr measurement, bool formatted,
                                    double scale, QString units);
};

} // namespace Measurements
