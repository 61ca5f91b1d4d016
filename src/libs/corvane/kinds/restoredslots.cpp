/*
 * Checks a restored measurement's slot count against its readings and the counts its kind allows,
 * where an empty list allows any, and empties the slots if either fails.
 */
#include "restoredslots.h"

namespace Application {
namespace Kinds {

void settleRestoredSlots(Application::Measurement &measurement, Application::MeasurementTypeId id,
                         int emptyCount, std::initializer_list<int> counts)
{
    if (!measurement.settlesRestoredSlots())
        return;
    measurement.setType(id);
    int const count = measurement.count();
    bool fits = count == measurement.readings().size();
    if (fits && counts.size() > 0) {
        fits = false;
        for (int allowed : counts)
            fits = fits || allowed == count;
    }
    if (fits)
        return;
    // setCount() resizes the slots only when the count changes.
    if (count == 0)
        measurement.setCount(1);
    // Passing through 0 forces the resize even when the count already equals `emptyCount`.
    measurement.setCount(0);
    measurement.setCount(emptyCount);
}

} // namespace Kinds
} // namespace Application
