/*
 * Keeps the slots of the Luv kind in step with its mode, two for tristimulus and three for
 * spectral. A mode switch starts over with empty slots, while a restore keeps the readings that
 * fit and changes only their number. Both bring the slot vector, m_count and the current index
 * into agreement.
 */
#include "luvmeasurement.h"

#include "internal/readingrules.h"

namespace Application {
namespace Kinds {

LuvMeasurement::~LuvMeasurement() = default;

LuvMeasurementType::LuvMeasurementType(QObject *parent)
    : WhiteReferencedMeasurementType(luvMeasurementTypeId, 2, QStringLiteral("Source"), parent)
{ }

LuvMeasurementType::~LuvMeasurementType() = default;

Application::IMeasurementPtr LuvMeasurementType::measurementOf(Meter::IReadingPtr source,
                                                               Meter::IReadingPtr reference,
                                                               Meter::IReadingPtr sample) const
{
    return filled(newMeasurement(), source, reference, sample);
}

bool LuvMeasurementType::isValidReading(Meter::IReadingPtr reading, QString &message)
{
    return Internal::tristimulusRule(reading, message);
}

void LuvMeasurementType::deserialize(QMap<QString, QVariant> const &data,
                                     Core::ISerializationContext *context)
{
    MeasurementType::deserialize(data, context);
    // The mode is not saved: the slots follow the type's own mode.
    resizeSlots(useSpectral() ? 3 : 2);
}

bool LuvMeasurementType::useSpectral() const
{
    return m_useSpectral;
}

void LuvMeasurementType::setUseSpectral(bool on)
{
    if (on == m_useSpectral)
        return;
    // Set before the slots are replaced, because needsSource and hasSourceSlot answer from this
    // flag.
    m_useSpectral = on;
    m_count = on ? 3 : 2;
    setSlots(QVector<Meter::IReadingPtr>(m_count));
    if (currentIndex() >= m_count)
        setCurrentIndex(0);
    emit changed();
}

void LuvMeasurementType::resizeSlots(int count)
{
    QVector<Meter::IReadingPtr> current = readings();
    if (current.size() != count) {
        // Growing adds null readings at the end and shrinking drops the last ones: going from
        // three slots to two loses slot 2.
        current.resize(count);
        setSlots(current);
    }
    // Set even if the vector already fits, so the count cannot keep another value.
    m_count = count;
    if (currentIndex() < 0 || currentIndex() >= count)
        m_currentIndex = 0;
}

} // namespace Kinds
} // namespace Application
