#pragma once

#include <corvane/model/imeasurement.h>
#include <corvane/model/measurement.h>

#include <meter/ireading.h>

#include <QSharedPointer>
#include <QVariant>

#include <cmath>

namespace Measurements {
namespace Internal {

// The measurement behind a field's shared pointer: an
// Application::Measurement, null for any other class or a null pointer.
QSharedPointer<Application::Measurement> measurementOf(Application::IMeasurementPtr const &m);

template<typename Kind> QSharedPointer<Kind> kindOf(Application::IMeasurementPtr const &measurement)
{
    return qSharedPointerObjectCast<Kind>(measurement);
}

// A number of a field: the empty value when it is not finite (an optical
// density of a zero sample, a ratio of nothing), never "inf" or "nan";
// otherwise the double, or its text made by `text`.
template<typename Text> QVariant numberValue(double value, bool formatted, Text const &text)
{
    if (!std::isfinite(value))
        return QVariant();
    if (!formatted)
        return value;
    return text(value);
}

} // namespace Internal
} // namespace Measurements
