/*
 * Keeps two readings in slots 0 and 1 for kinds that derive from it. The setters pass each reading
 * through takes(), which applies the kind's rule, and a restore settles the slots before the kind
 * rebuilds what it derives from them.
 */
#include "readingpairmeasurement.h"

#include "restoredslots.h"

#include <corvane/model/readingresults.h>

namespace Application {
namespace Kinds {

ReadingPairMeasurement::ReadingPairMeasurement(MeasurementTypeId id, int slotCount,
                                               ReadingRule rule)
    : Application::Measurement(id)
    , m_id(id)
    , m_slots(slotCount)
    , m_rule(rule)
{
    setCount(slotCount);
}

ReadingPairMeasurement::~ReadingPairMeasurement() = default;

void ReadingPairMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                         Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    // Has to precede restored(), so that an override works from settled slots. The list allows one
    // count only, the kind's own.
    settleRestoredSlots(*this, m_id, m_slots, { m_slots });
    restored();
}

Meter::IReadingPtr ReadingPairMeasurement::first() const
{
    return Application::Measurement::reading(0);
}

Meter::IReadingPtr ReadingPairMeasurement::second() const
{
    return Application::Measurement::reading(1);
}

void ReadingPairMeasurement::setFirst(Meter::IReadingPtr reading)
{
    if (takes(reading))
        setReading(0, reading);
}

void ReadingPairMeasurement::setSecond(Meter::IReadingPtr reading)
{
    if (takes(reading))
        setReading(1, reading);
}

void ReadingPairMeasurement::restored() { }

bool ReadingPairMeasurement::takes(Meter::IReadingPtr const &reading) const
{
    // Under Any a null reading passes too; under Tristimulus it is refused before
    // tristimulusReading() sees it.
    return m_rule == ReadingRule::Any || (reading && Application::tristimulusReading(reading));
}

} // namespace Kinds
} // namespace Application
