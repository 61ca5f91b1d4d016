/*
 * Hands each chart field on to the function of the same name in the shared reading formatter, with
 * measurement and factor unchanged. Nothing is computed or stored here, so a change to a value
 * belongs in the shared formatter and then reaches both trend charts.
 */
#include "measurementchartformatter.h"

#include <pexaro/views/common/readingformatter.h>

namespace Measurements {
namespace Internal {

// The views' own reading formatter computes the values, so that the trend
// chart of this build and that of the workspace plug-in agree.
using ChartReadingFormatter = ::Visualization::Internal::ReadingFormatter;

// No check is made here: a null measurement reaches the shared formatter as it is.
QVariant MeasurementChartFormatter::X(Application::IMeasurementPtr measurement, double factor)
{
    return ChartReadingFormatter::X(measurement, factor);
}

QVariant MeasurementChartFormatter::Y(Application::IMeasurementPtr measurement, double factor)
{
    return ChartReadingFormatter::Y(measurement, factor);
}

QVariant MeasurementChartFormatter::Z(Application::IMeasurementPtr measurement, double factor)
{
    return ChartReadingFormatter::Z(measurement, factor);
}

QVariant MeasurementChartFormatter::k_CCT(Application::IMeasurementPtr measurement, double factor)
{
    return ChartReadingFormatter::k_CCT(measurement, factor);
}

// A common factor would cancel in a chromaticity anyway: X, Y, Z of 20, 30, 50 give x = 20/100 =
// 0.2, and doubled they give 40/200 = 0.2.
QVariant MeasurementChartFormatter::CIEx(Application::IMeasurementPtr measurement, double factor)
{
    return ChartReadingFormatter::CIEx(measurement, factor);
}

QVariant MeasurementChartFormatter::CIEy(Application::IMeasurementPtr measurement, double factor)
{
    return ChartReadingFormatter::CIEy(measurement, factor);
}

QVariant MeasurementChartFormatter::CIEup(Application::IMeasurementPtr measurement, double factor)
{
    return ChartReadingFormatter::CIEup(measurement, factor);
}

QVariant MeasurementChartFormatter::CIEvp(Application::IMeasurementPtr measurement, double factor)
{
    return ChartReadingFormatter::CIEvp(measurement, factor);
}

} // namespace Internal
} // namespace Measurements
