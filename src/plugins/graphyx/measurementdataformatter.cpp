#include "measurementdataformatter.h"

#include <pexaro/views/common/readingformatter.h>
#include <pexaro/views/spectral/spectraldataproxymodel.h>

#include <colorimeter/ireadings.h>
#include <corvane/measurement.h>
#include <spectrane/cct.h>
#include <spectrane/tristimulus.h>

#include <QPointF>

#include <cmath>

namespace Measurements {
namespace Internal {

namespace {

// The reading's tristimulus for `observer` when the measurement is an
// Application::Measurement with a tristimulus reading whose 2-degree value
// holds X, Y and Z; false otherwise or when the value asked for is empty.
bool formatterTristimulus(Application::IMeasurementPtr const &measurement,
                          Spectrane::ColorMatchingFunctionType observer,
                          Spectrane::Tristimulus &value)
{
    auto *m = qobject_cast<Application::Measurement *>(measurement.data());
    if (!m)
        return false;
    Meter::IReadingPtr const reading = m->reading();
    auto const *tristimulus = dynamic_cast<Colorimeter::ITristimulusReading *>(reading.data());
    if (!tristimulus)
        return false;
    Spectrane::Tristimulus const twoDegree = tristimulus->tristimulus(Spectrane::CIE1931_2Degree);
    if (twoDegree.isEmpty() || !twoDegree.isTristimulus())
        return false;
    value = observer == Spectrane::CIE1931_2Degree ? twoDegree : tristimulus->tristimulus(observer);
    return !value.isEmpty();
}

QVariant formatterCoordinate(Application::IMeasurementPtr const &measurement,
                             Spectrane::ColorMatchingFunctionType observer, QString const &units,
                             double (*pick)(Spectrane::Tristimulus const &))
{
    Spectrane::Tristimulus t;
    if (!formatterTristimulus(measurement, observer, t))
        return QVariant();
    double const value = pick(t);
    if (!std::isfinite(value))
        return QVariant();
    return units.arg(value, 0, 'f', 4);
}

QVariant formatterTemperature(Application::IMeasurementPtr const &measurement,
                              Spectrane::ColorMatchingFunctionType observer, bool formatted,
                              QString const &units)
{
    Spectrane::Tristimulus t;
    if (!formatterTristimulus(measurement, observer, t))
        return QVariant();
    QPointF const uv = t.CIEuv();
    double kelvin = 0, mired = 0, duv = 0;
    if (Spectrane::CCT::uv_to_CCT(uv.x(), uv.y(), kelvin, mired, duv) < 0)
        return QVariant();
    if (!formatted)
        return kelvin;
    return units.arg(kelvin, 0, 'f', 0);
}

using ViewsReading = ::Visualization::Internal::ReadingFormatter;
using ViewsSpectral = ::Visualization::Internal::SpectralFormatter;

} // namespace

QVariant MeasurementDataFormatter::measurementName(Application::IMeasurementPtr measurement,
                                                   bool formatted, double scale, QString units)
{
    return ViewsReading::name(measurement, formatted, scale, units);
}

QVariant MeasurementDataFormatter::dateStamp(Application::IMeasurementPtr measurement, bool, double,
                                             QString)
{
    auto *m = qobject_cast<Application::Measurement *>(measurement.data());
    if (!m || !m->reading())
        return QVariant();
    return m->reading()->timeStamp();
}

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

QVariant MeasurementDataFormatter::CIEx(Application::IMeasurementPtr measurement, bool, double,
                                        QString units)
{
    return formatterCoordinate(measurement, Spectrane::CIE1931_2Degree, units,
                               [](Spectrane::Tristimulus const &t) { return t.CIExy().x(); });
}

QVariant MeasurementDataFormatter::CIEy(Application::IMeasurementPtr measurement, bool, double,
                                        QString units)
{
    return formatterCoordinate(measurement, Spectrane::CIE1931_2Degree, units,
                               [](Spectrane::Tristimulus const &t) { return t.CIExy().y(); });
}

QVariant MeasurementDataFormatter::CIEu(Application::IMeasurementPtr measurement, bool, double,
                                        QString units)
{
    return formatterCoordinate(measurement, Spectrane::CIE1931_2Degree, units,
                               [](Spectrane::Tristimulus const &t) { return t.CIEuv().x(); });
}

QVariant MeasurementDataFormatter::CIEv(Application::IMeasurementPtr measurement, bool, double,
                                        QString units)
{
    return formatterCoordinate(measurement, Spectrane::CIE1931_2Degree, units,
                               [](Spectrane::Tristimulus const &t) { return t.CIEuv().y(); });
}

QVariant MeasurementDataFormatter::CIEup(Application::IMeasurementPtr measurement, bool, double,
                                         QString units)
{
    return formatterCoordinate(measurement, Spectrane::CIE1931_2Degree, units,
                               [](Spectrane::Tristimulus const &t) { return t.CIEupvp().x(); });
}

QVariant MeasurementDataFormatter::CIEvp(Application::IMeasurementPtr measurement, bool, double,
                                         QString units)
{
    return formatterCoordinate(measurement, Spectrane::CIE1931_2Degree, units,
                               [](Spectrane::Tristimulus const &t) { return t.CIEupvp().y(); });
}

QVariant MeasurementDataFormatter::k_CCT(Application::IMeasurementPtr measurement, bool formatted,
                                         double, QString units)
{
    return formatterTemperature(measurement, Spectrane::CIE1931_2Degree, formatted, units);
}

QVariant MeasurementDataFormatter::CIEx10Degree(Application::IMeasurementPtr measurement, bool,
                                                double, QString units)
{
    return formatterCoordinate(measurement, Spectrane::CIE1964_10Degree, units,
                               [](Spectrane::Tristimulus const &t) { return t.CIExy().x(); });
}

QVariant MeasurementDataFormatter::CIEy10Degree(Application::IMeasurementPtr measurement, bool,
                                                double, QString units)
{
    return formatterCoordinate(measurement, Spectrane::CIE1964_10Degree, units,
                               [](Spectrane::Tristimulus const &t) { return t.CIExy().y(); });
}

QVariant MeasurementDataFormatter::k_CCT10Degree(Application::IMeasurementPtr measurement,
                                                 bool formatted, double, QString units)
{
    return formatterTemperature(measurement, Spectrane::CIE1964_10Degree, formatted, units);
}

} // namespace Internal
} // namespace Measurements
