/*
 * Turns a measurement's last reading into table cells and chart points. Apart from name, the
 * functions reach the reading through tristimulusOf, which decides whether there is a colour value
 * to show. The data functions call the chart function of the same quantity first and format its
 * result afterwards, so tables and charts agree on when a value is missing. An invalid QVariant
 * stands for "no value" throughout, and nothing is kept between calls.
 */
#include "readingformatter.h"

#include <colorimeter/ireadings.h>
#include <corvane/model/measurement.h>
#include <spectrane/colorimetry/cct.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

namespace {

// The CIE 1931 2-degree tristimulus of the last reading; false without one.
bool tristimulusOf(Application::IMeasurementPtr const &measurement, bool full,
                   Spectrane::Tristimulus &value)
{
    // The cast gives null for a null pointer as well as for another class, so both end as "no
    // value".
    auto *m = qobject_cast<Application::Measurement *>(measurement.data());
    if (!m)
        return false;
    // Held in a local while the raw pointer cast from it is in use.
    Meter::IReadingPtr const reading = m->reading();
    auto const *tristimulus = dynamic_cast<Colorimeter::ITristimulusReading *>(reading.data());
    if (!tristimulus)
        return false;
    value = tristimulus->tristimulus(Spectrane::CIE1931_2Degree);
    if (value.isEmpty())
        return false;
    // Without full a luminance-only value passes too; Y asks this way because it needs no
    // chromaticity.
    return !full || value.isTristimulus();
}

QVariant finite(double value)
{
    // NaN and infinity become an invalid value, so callers have one kind of missing value to test
    // for.
    return std::isfinite(value) ? QVariant(value) : QVariant();
}

QVariant asData(QVariant const &value, bool formatted)
{
    if (!value.isValid() || !formatted)
        return value;
    return QString::number(value.toDouble(), 'e', 3);
}

} // namespace

QVariant ReadingFormatter::name(Application::IMeasurementPtr measurement, bool, double, QString)
{
    auto *m = qobject_cast<Application::Measurement *>(measurement.data());
    return m ? QVariant(m->name()) : QVariant();
}

QVariant ReadingFormatter::dataX(Application::IMeasurementPtr measurement, bool formatted,
                                 double factor, QString)
{
    return asData(X(measurement, factor), formatted);
}

QVariant ReadingFormatter::dataY(Application::IMeasurementPtr measurement, bool formatted,
                                 double factor, QString)
{
    return asData(Y(measurement, factor), formatted);
}

QVariant ReadingFormatter::dataZ(Application::IMeasurementPtr measurement, bool formatted,
                                 double factor, QString)
{
    return asData(Z(measurement, factor), formatted);
}

QVariant ReadingFormatter::dataCIEx(Application::IMeasurementPtr measurement, bool formatted,
                                    double, QString)
{
    // The chart function ignores its factor, so 1.0 is a mere filler, and the caller's factor has
    // no effect on the coordinate.
    QVariant const value = CIEx(measurement, 1.0);
    if (!value.isValid() || !formatted)
        return value;
    return QString::number(value.toDouble(), 'f', 4);
}

QVariant ReadingFormatter::dataCIEy(Application::IMeasurementPtr measurement, bool formatted,
                                    double, QString)
{
    QVariant const value = CIEy(measurement, 1.0);
    if (!value.isValid() || !formatted)
        return value;
    return QString::number(value.toDouble(), 'f', 4);
}

QVariant ReadingFormatter::dataCCT(Application::IMeasurementPtr measurement, bool formatted, double,
                                   QString format)
{
    QVariant const value = k_CCT(measurement, 1.0);
    if (!value.isValid() || !formatted)
        return value;
    // No decimals: 6503.6 becomes "6504", and a format of "%1 K" then gives "6504 K". A format
    // without %1, the empty one included, yields the bare number.
    QString const number = QString::number(value.toDouble(), 'f', 0);
    return format.contains(QLatin1String("%1")) ? format.arg(number) : number;
}

QVariant ReadingFormatter::X(Application::IMeasurementPtr measurement, double factor)
{
    Spectrane::Tristimulus t;
    // The factor is applied before the finite check, so a product that overflows is dropped as
    // well.
    return tristimulusOf(measurement, true, t) ? finite(t.X() * factor) : QVariant();
}

QVariant ReadingFormatter::Y(Application::IMeasurementPtr measurement, double factor)
{
    Spectrane::Tristimulus t;
    return tristimulusOf(measurement, false, t) ? finite(t.Y() * factor) : QVariant();
}

QVariant ReadingFormatter::Z(Application::IMeasurementPtr measurement, double factor)
{
    Spectrane::Tristimulus t;
    return tristimulusOf(measurement, true, t) ? finite(t.Z() * factor) : QVariant();
}

QVariant ReadingFormatter::k_CCT(Application::IMeasurementPtr measurement, double)
{
    Spectrane::Tristimulus t;
    if (!tristimulusOf(measurement, true, t))
        return QVariant();
    // The conversion takes the pair from CIEuv, not the one from CIEupvp that the CIEup and CIEvp
    // fields show.
    QPointF const uv = t.CIEuv();
    double cct = 0, mired = 0, duv = 0;
    // A negative result means that there is no temperature for this colour. The mired and duv
    // outputs are required by the call and are not used further.
    if (Spectrane::CCT::uv_to_CCT(uv.x(), uv.y(), cct, mired, duv) < 0)
        return QVariant();
    return finite(cct);
}

QVariant ReadingFormatter::CIEx(Application::IMeasurementPtr measurement, double)
{
    Spectrane::Tristimulus t;
    return tristimulusOf(measurement, true, t) ? finite(t.CIExy().x()) : QVariant();
}

QVariant ReadingFormatter::CIEy(Application::IMeasurementPtr measurement, double)
{
    Spectrane::Tristimulus t;
    return tristimulusOf(measurement, true, t) ? finite(t.CIExy().y()) : QVariant();
}

QVariant ReadingFormatter::CIEup(Application::IMeasurementPtr measurement, double)
{
    Spectrane::Tristimulus t;
    return tristimulusOf(measurement, true, t) ? finite(t.CIEupvp().x()) : QVariant();
}

QVariant ReadingFormatter::CIEvp(Application::IMeasurementPtr measurement, double)
{
    Spectrane::Tristimulus t;
    return tristimulusOf(measurement, true, t) ? finite(t.CIEupvp().y()) : QVariant();
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
