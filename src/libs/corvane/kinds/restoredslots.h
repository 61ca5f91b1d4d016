#pragma once

#include <corvane/model/measurement.h>

#include <initializer_list>

namespace Application {
namespace Kinds {

// After the base's deserialize, where the measurement settles its restored
// slots: it carries its kind's own type id, and its slots agree with the
// saved count and suit the kind (one of `counts`, any count when none is
// given); otherwise it is left with `emptyCount` empty slots, so nothing
// reads past the slots.
void settleRestoredSlots(Application::Measurement &measurement, Application::MeasurementTypeId id,
                         int emptyCount, std::initializer_list<int> counts = {});

} // namespace Kinds
} // namespace Application
