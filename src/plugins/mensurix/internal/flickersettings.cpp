/*
 * Fetches a measurement's light-level series by unpacking the settings into the arguments of
 * temporal().
 */
#include "flickersettings.h"

#include "kinddata.h"

namespace Measurements {
namespace Internal {

QSharedPointer<Spectrane::Temporal> temporalOf(Application::IMeasurementPtr const &measurement,
                                               FlickerSettings const &settings)
{
    QSharedPointer<Application::Measurement> const m = measurementOf(measurement);
    // The cast gives null for a foreign class or null pointer, which must not be dereferenced.
    if (!m)
        return QSharedPointer<Spectrane::Temporal>();
    return m->temporal(settings.filter, settings.overrideFrequency, settings.maximumFrequency);
}

} // namespace Internal
} // namespace Measurements
