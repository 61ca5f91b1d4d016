/*
 * Narrows the general measurement pointer with a checked cast that still shares ownership.
 */
#include "kinddata.h"

namespace Measurements {
namespace Internal {

QSharedPointer<Application::Measurement> measurementOf(Application::IMeasurementPtr const &m)
{
    return qSharedPointerObjectCast<Application::Measurement>(m);
}

} // namespace Internal
} // namespace Measurements
