// The colour columns of the views' measurement lists (name, u, v, CCT).
#include "measurementdataformatter.h"

#include "fieldformat.h"

#include <colorimeter/ireadings.h>
#include <colorimeter/readingcast.h>
#include <spectrane/colorimetry/cct.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <QPointF>

namespace Pexaro {
namespace Internal {

namespace {

// The current reading's CIE 1960 u, v for the 2-degree observer; false when
// the measurement has no tristimulus reading or its value is empty or not a
// tristimulus value.
bool uvOf(Application::IMeasurementPtr const &measurement, QPointF *uv)
{
    // Each early return leaves *uv untouched, so callers must check the result before using it.
    QSharedPointer<Application::Measurement> const m = measurementOf(measurement);
    if (!m)
        return false;
    Meter::IReadingPtr const reading = m->reading();
    // The raw pointer stays valid because the local shared pointer keeps the reading alive.
    auto const *tristimulusReading
        = Colorimeter::readingAs<Colorimeter::ITristimulusReading>(reading.data());
    if (!tristimulusReading)
        return false;
    Spectrane::Tristimulus const value
        = tristimulusReading->tristimulus(Spectrane::CIE1931_2Degree);
    // Covers a reading of the right type that carries no usable value.
    if (value.isEmpty() || !value.isTristimulus())
        return false;
    *uv = value.CIEuv();
    return true;
}

} // namespace

// Returns an invalid QVariant when there is no measurement, as the other columns do when they have
// nothing to show.
QVariant MeasurementDataFormatter::measurementName(Application::IMeasurementPtr measurement, bool,
                                                   double, QString)
{
    QSharedPointer<Application::Measurement> const m = measurementOf(measurement);
    if (!m)
        return QVariant();
    return m->name();
}

QVariant MeasurementDataFormatter::dateStamp(Application::IMeasurementPtr measurement, bool, double,
                                             QString)
{
    QSharedPointer<Application::Measurement> const m = measurementOf(measurement);
    // A measurement may exist without a current reading, and the time stamp comes from the
    // reading.
    if (!m || !m->reading())
        return QVariant();
    return m->reading()->timeStamp();
}

QVariant MeasurementDataFormatter::CIEu(Application::IMeasurementPtr measurement, bool, double,
                                        QString format)
{
    QPointF uv;
    if (!uvOf(measurement, &uv))
        return QVariant();
    // The format needs a place marker such as %1: with "%1", a u of 0.19784 gives "0.1978". The
    // formatted flag is ignored, so the result is text either way.
    return format.arg(uv.x(), 0, 'f', 4);
}

QVariant MeasurementDataFormatter::CIEv(Application::IMeasurementPtr measurement, bool, double,
                                        QString format)
{
    QPointF uv;
    if (!uvOf(measurement, &uv))
        return QVariant();
    return format.arg(uv.y(), 0, 'f', 4);
}

// Derives the colour temperature from the same u, v as the two columns above.
QVariant MeasurementDataFormatter::k_CCT(Application::IMeasurementPtr measurement, bool formatted,
                                         double, QString format)
{
    QPointF uv;
    if (!uvOf(measurement, &uv))
        return QVariant();
    double cct = 0, mired = 0, duv = 0;
    // A negative result means no temperature could be found, and the cell stays empty. The mired
    // and duv outputs are required by the call but not used.
    if (Spectrane::CCT::uv_to_CCT(uv.x(), uv.y(), cct, mired, duv) < 0)
        return QVariant();
    // Text is rounded to whole kelvins, 6503.6 becoming "6504"; unformatted, the caller gets the
    // full double.
    if (formatted)
        return format.arg(cct, 0, 'f', 0);
    return cct;
}

} // namespace Internal
} // namespace Pexaro
