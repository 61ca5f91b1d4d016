/*
 * Finds the tristimulus interface of a measurement's reading.
 */
#include "tristimulusvalues.h"

namespace Measurements {
namespace Internal {

Colorimeter::ITristimulusReading *tristimulusOf(Application::IMeasurementPtr const &measurement,
                                                Meter::IReadingPtr &hold)
{
    QSharedPointer<Application::Measurement> const m = measurementOf(measurement);
    if (!m)
        return nullptr;
    // The returned raw pointer owns nothing, so the caller must keep `hold` for as long as it uses
    // it.
    hold = m->reading();
    return dynamic_cast<Colorimeter::ITristimulusReading *>(hold.data());
}

} // namespace Internal
} // namespace Measurements
