/*
 * Holds a single reading as a measurement, and provides the type that captures it. The type keeps
 * its reading in slot 0; createMeasurement() puts it into a new object from newMeasurement() and
 * returns that as a shared pointer. A restored measurement goes through settleRestoredSlots(), so
 * it too is held to one slot.
 */
#include "standardmeasurement.h"

#include "restoredslots.h"

namespace Application {
namespace Kinds {

StandardMeasurement::StandardMeasurement()
    : Application::Measurement(Application::StandardMeasurementTypeId)
{
    // The other constructor delegates here first, so the count is set before it stores its reading
    // in slot 0.
    setCount(1);
}

StandardMeasurement::StandardMeasurement(Meter::IReadingPtr const &reading)
    : StandardMeasurement()
{
    setReading(0, reading);
}

StandardMeasurement::~StandardMeasurement() = default;

void StandardMeasurement::serialize(QMap<QString, QVariant> &data,
                                    Core::ISerializationContext *context) const
{
    Application::Measurement::serialize(data, context);
}

void StandardMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                      Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    // Must follow the base's deserialize, whose result it checks; a restored count of 2, for
    // example, leaves one empty slot.
    settleRestoredSlots(*this, Application::StandardMeasurementTypeId, 1, { 1 });
}

StandardMeasurementType::StandardMeasurementType(QObject *parent)
    : Application::MeasurementType(parent)
{
    m_id = Application::StandardMeasurementTypeId;
    m_count = 1;
    m_readings.resize(m_count);
}

StandardMeasurementType::~StandardMeasurementType() = default;

Application::IMeasurementPtr StandardMeasurementType::createMeasurement()
{
    Meter::IReadingPtr const reading = MeasurementType::reading(0);
    // Tested before newMeasurement() is called, so the early return leaves no raw object behind.
    if (!reading)
        return Application::IMeasurementPtr();
    StandardMeasurement *const measurement = newMeasurement();
    measurement->setReading(0, reading);
    // The shared pointer takes over the raw object here.
    return Application::IMeasurementPtr(measurement);
}

bool StandardMeasurementType::canRepeatCapture() const
{
    return true;
}

bool StandardMeasurementType::supportsLinkedMeters() const
{
    return true;
}

int StandardMeasurementType::measurementCount() const
{
    return 1;
}

QString StandardMeasurementType::measurementName(int slot) const
{
    return slot == 0 ? QStringLiteral("Sample") : QString();
}

bool StandardMeasurementType::isValidReading(Meter::IReadingPtr reading, QString &)
{
    // The message is left untouched, even when a null reading is refused.
    return !reading.isNull();
}

Meter::IReadingPtr StandardMeasurementType::sample() const
{
    return MeasurementType::reading(0);
}

void StandardMeasurementType::setSample(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

} // namespace Kinds
} // namespace Application
