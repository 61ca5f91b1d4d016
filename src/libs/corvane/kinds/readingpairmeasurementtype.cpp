/*
 * Collects the readings of a two-reading kind and hands them to the derived class, which builds
 * the measurement. The number of names sets the number of slots.
 */
#include "readingpairmeasurementtype.h"

#include <corvane/model/measurement.h>

namespace Application {
namespace Kinds {

ReadingPairMeasurementType::ReadingPairMeasurementType(QObject *parent, MeasurementTypeId id,
                                                       QStringList const &names)
    : Application::MeasurementType(parent)
    , m_names(names)
{
    m_id = id;
    m_count = names.size();
    m_readings.resize(m_count);
}

ReadingPairMeasurementType::~ReadingPairMeasurementType() = default;

Application::IMeasurementPtr ReadingPairMeasurementType::createMeasurement()
{
    Meter::IReadingPtr const first = reading(0);
    Meter::IReadingPtr const second = reading(1);
    if (!first || !second)
        return Application::IMeasurementPtr();
    // The shared pointer takes ownership, so newMeasurement() has to return a fresh heap object
    // that nothing else deletes.
    return Application::IMeasurementPtr(newMeasurement(first, second));
}

QString ReadingPairMeasurementType::measurementName(int slot) const
{
    return m_names.value(slot);
}

} // namespace Kinds
} // namespace Application
