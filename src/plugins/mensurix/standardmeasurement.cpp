/*
 * Implements the simplest kind of measurement, one that holds a single reading in slot 0. The type
 * object collects that reading through setSample(), and createMeasurement() then wraps it in a new
 * StandardMeasurement.
 */
#include "standardmeasurement.h"

#include "internal/kinddata.h"

namespace Measurements {

StandardMeasurement::StandardMeasurement()
    : Application::Measurement(Application::StandardMeasurementTypeId)
{
    // The slot must exist before the other constructor, which delegates to this one, stores its
    // reading in it.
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
    // Must follow the base class call, since it works on what that call restored. The type id and
    // the count of 1 are the same as the constructor sets.
    Internal::settleRestoredSlots(*this, Application::StandardMeasurementTypeId, 1, { 1 });
}

StandardMeasurementType::StandardMeasurementType(QObject *parent)
    : Application::MeasurementType(parent)
{
    m_id = Application::StandardMeasurementTypeId;
    m_count = 1;
    // Sized from the count just set, so slot 0 is there before setSample() writes to it.
    m_readings.resize(m_count);
}

StandardMeasurementType::~StandardMeasurementType() = default;

Application::IMeasurementPtr StandardMeasurementType::createMeasurement()
{
    Meter::IReadingPtr const reading = MeasurementType::reading(0);
    // Without a sample the result is a null pointer, which callers have to check for.
    if (!reading)
        return Application::IMeasurementPtr();
    return Application::IMeasurementPtr(new StandardMeasurement(reading));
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
    // Any non-null reading will do; the message string is left untouched even when the reading is
    // refused.
    return !reading.isNull();
}

void StandardMeasurementType::setSample(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

} // namespace Measurements
