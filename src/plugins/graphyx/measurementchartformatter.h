#pragma once

#include <corvane/model/imeasurement.h>

#include <QVariant>

namespace Measurements {
namespace Internal {

// The values of the Trend view's text chart fields, in the chart-field
// signature (the measurement and the field's factor): plain doubles of the
// last reading's CIE 1931 2-degree tristimulus, or an invalid variant when
// the reading has none (X, Z and the chromaticity need all three values,
// Y alone a luminance). Only X, Y and Z apply the factor. Defined once, in
// the Graphyx library, as its data formatters are.
class MeasurementChartFormatter
{
public:
    static QVariant X(Application::IMeasurementPtr measurement, double factor);
    static QVariant Y(Application::IMeasurementPtr measurement, double factor);
    static QVariant Z(Application::IMeasurementPtr measurement, double factor);
    // Correlated colour temperature in kelvin; invalid where the point has
    // none.
    static QVariant k_CCT(Application::IMeasurementPtr measurement, double factor);
    static QVariant CIEx(Application::IMeasurementPtr measurement, double factor);
    static QVariant CIEy(Application::IMeasurementPtr measurement, double factor);
    static QVariant CIEup(Application::IMeasurementPtr measurement, double factor);
    static QVariant CIEvp(Application::IMeasurementPtr measurement, double factor);
};

} // namespace Internal
} // namespace Measurements
