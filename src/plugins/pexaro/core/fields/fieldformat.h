#pragma once

#include <corvane/model/measurement.h>

#include <QSharedPointer>
#include <QString>

namespace Pexaro {
namespace Internal {

// Number texts of the data fields; every text uses the C locale.
// Scientific notation with `decimals` digits after the point and a signed
// exponent of at least two digits (1.235e+02).
QString scientific(double value, int decimals);
// Fixed point with `decimals` digits after the point.
QString fixed(double value, int decimals);
// C printf "%.*g": `digits` significant digits.
QString significant(double value, int digits);

// The measurement as an Application::Measurement, or null.
QSharedPointer<Application::Measurement> measurementOf(Application::IMeasurementPtr const &m);

template<typename Kind> QSharedPointer<Kind> kindOf(Application::IMeasurementPtr const &measurement)
{
    return qSharedPointerObjectCast<Kind>(measurement);
}

} // namespace Internal
} // namespace Pexaro
