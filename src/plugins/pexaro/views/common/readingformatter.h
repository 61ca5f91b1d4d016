#pragma once

#include "../viewsnamespace.h"

#include <corvane/model/imeasurement.h>

#include <QString>
#include <QVariant>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// The colorimetric values of a measurement's last reading as the Spectrum
// and Trend views show them: in the data-field signature (the tables) and
// in the chart-field signature (the trend chart). Every value is invalid
// when the reading has no usable CIE 1931 2-degree tristimulus; all but Y
// also when that tristimulus is a luminance-only value. Kept in the views
// so that they build without the workspace's own formatters.
struct ReadingFormatter
{
    // Data fields: as text the exponent form with three decimals.
    static QVariant name(Application::IMeasurementPtr measurement, bool formatted, double factor,
                         QString format);
    static QVariant dataX(Application::IMeasurementPtr measurement, bool formatted, double factor,
                          QString format);
    static QVariant dataY(Application::IMeasurementPtr measurement, bool formatted, double factor,
                          QString format);
    static QVariant dataZ(Application::IMeasurementPtr measurement, bool formatted, double factor,
                          QString format);
    static QVariant dataCIEx(Application::IMeasurementPtr measurement, bool formatted,
                             double factor, QString format);
    static QVariant dataCIEy(Application::IMeasurementPtr measurement, bool formatted,
                             double factor, QString format);
    // As text `format` with the temperature in whole kelvin for %1.
    static QVariant dataCCT(Application::IMeasurementPtr measurement, bool formatted, double factor,
                            QString format);

    // Chart fields: plain doubles; only X, Y and Z apply the factor.
    static QVariant X(Application::IMeasurementPtr measurement, double factor);
    static QVariant Y(Application::IMeasurementPtr measurement, double factor);
    static QVariant Z(Application::IMeasurementPtr measurement, double factor);
    static QVariant k_CCT(Application::IMeasurementPtr measurement, double factor);
    static QVariant CIEx(Application::IMeasurementPtr measurement, double factor);
    static QVariant CIEy(Application::IMeasurementPtr measurement, double factor);
    static QVariant CIEup(Application::IMeasurementPtr measurement, double factor);
    static QVariant CIEvp(Application::IMeasurementPtr measurement, double factor);
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
