/*
 * Runs the three slots of the Lab kind, where slot 0, the source, takes part only while the type
 * is illuminated. isVisible states that rule, and setCurrentIndex refuses a slot it hides. A mode
 * switch or a restore can leave the current index on the hidden slot, so both call
 * moveToVisibleSlot.
 */
#include "labmeasurement.h"

#include "internal/readingrules.h"

namespace Application {
namespace Kinds {

LabMeasurement::~LabMeasurement() = default;

LabMeasurementType::LabMeasurementType(QObject *parent)
    : WhiteReferencedMeasurementType(labMeasurementTypeId, 3, QStringLiteral("Source (Spectral)"),
                                     parent)
{
    // The source slot is hidden until illuminated.
    m_currentIndex = 1;
}

LabMeasurementType::~LabMeasurementType() = default;

Application::IMeasurementPtr LabMeasurementType::measurementOf(Meter::IReadingPtr source,
                                                               Meter::IReadingPtr reference,
                                                               Meter::IReadingPtr sample) const
{
    return filled(newMeasurement(), source, reference, sample);
}

bool LabMeasurementType::containsMeasurement() const
{
    QVector<Meter::IReadingPtr> const current = readings();
    bool const illuminated = isIlluminated();
    // An empty slot 0 is passed over in tristimulus mode, so reference and sample are enough
    // there.
    for (int slot = 0; slot < current.size(); ++slot)
        if ((slot != 0 || illuminated) && !current.at(slot))
            return false;
    return true;
}

bool LabMeasurementType::supportsIllumination() const
{
    return true;
}

void LabMeasurementType::setIlluminated(bool illuminated)
{
    if (illuminated == isIlluminated())
        return;
    MeasurementType::setIlluminated(illuminated);
    // Has to follow the mode change, since isVisible reads the new flag, and precede the signal,
    // so that receivers find a visible current slot.
    moveToVisibleSlot();
    emit changed();
}

bool LabMeasurementType::isVisible(int slot) const
{
    return slot != 0 || isIlluminated();
}

void LabMeasurementType::setCurrentIndex(int index)
{
    // Slot 0 is the one index this can refuse; the range is not checked here.
    if (!isVisible(index))
        return;
    MeasurementType::setCurrentIndex(index);
}

bool LabMeasurementType::isValidReading(Meter::IReadingPtr reading, QString &message)
{
    return Internal::illuminationRule(reading, isIlluminated(), message);
}

void LabMeasurementType::deserialize(QMap<QString, QVariant> const &data,
                                     Core::ISerializationContext *context)
{
    MeasurementType::deserialize(data, context);
    moveToVisibleSlot();
}

void LabMeasurementType::moveToVisibleSlot()
{
    if (!isVisible(currentIndex()))
        setNextIndex();
}

} // namespace Kinds
} // namespace Application
