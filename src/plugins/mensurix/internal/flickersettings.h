#pragma once

#include <corvane/model/imeasurement.h>

#include <spectrane/temporal/idigitalfilter.h>
#include <spectrane/temporal/temporal.h>

namespace Measurements {
namespace Internal {

// The filter and flicker-search settings a temporal field hands the
// measurement when it asks for its light-level series.
struct FlickerSettings
{
    Spectrane::DigitalFilterPtr filter;
    bool overrideFrequency = false;
    double maximumFrequency = 120.0;
};

// The measurement's series, filtered and analysed with the settings (the
// measurement caches it); null for anything but an
// Application::Measurement with temporal data.
QSharedPointer<Spectrane::Temporal> temporalOf(Application::IMeasurementPtr const &measurement,
                                               FlickerSettings const &settings);

} // namespace Internal
} // namespace Measurements
