/*
 * Supplies list columns by forwarding to two shared formatters: the spectral one for the
 * radiometric type and units, the reading one for the tristimulus values. Text flag, scale and
 * units pass through untouched, so rounding and the handling of absent values are decided there.
 * Only the measurement type is put together differently, through typeName().
 */
#include "measurementdataformatter.h"

#include <pexaro/views/common/readingformatter.h>
#include <pexaro/views/spectral/spectraldataproxymodel.h>

namespace Measurements {

namespace {

using ViewsReading = ::Visualization::Internal::ReadingFormatter;
using ViewsSpectral = ::Visualization::Internal::SpectralFormatter;

} // namespace

QVariant MeasurementDataFormatter::radiometricType(Application::IMeasurementPtr measurement,
                                                   bool formatted, double scale, QString units)
{
    return ViewsSpectral::radiometricType(measurement, formatted, scale, units);
}

QVariant MeasurementDataFormatter::radiometricUnits(Application::IMeasurementPtr measurement,
                                                    bool formatted, double scale, QString units)
{
    return ViewsSpectral::radiometricUnits(measurement, formatted, scale, units);
}

// Calls dataX and not X: in the shared formatter the plain name has the chart signature with a
// factor, while the data names take the text flag, scale and units.
QVariant MeasurementDataFormatter::X(Application::IMeasurementPtr measurement, bool formatted,
                                     double scale, QString units)
{
    return ViewsReading::dataX(measurement, formatted, scale, units);
}

QVariant MeasurementDataFormatter::Y(Application::IMeasurementPtr measurement, bool formatted,
                                     double scale, QString units)
{
    return ViewsReading::dataY(measurement, formatted, scale, units);
}

QVariant MeasurementDataFormatter::Z(Application::IMeasurementPtr measurement, bool formatted,
                                     double scale, QString units)
{
    return ViewsReading::dataZ(measurement, formatted, scale, units);
}

// The last three parameters are unnamed because they have no effect; they remain so that the
// function fits the data-field signature. The false below is fixed and is not the caller's text
// flag.
QVariant MeasurementDataFormatter::measurementType(Application::IMeasurementPtr measurement, bool,
                                                   double, QString)
{
    return typeName(measurement, false);
}

} // namespace Measurements
