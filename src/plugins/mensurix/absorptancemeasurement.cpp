/*
 * Pairs a source reading with a sample reading and derives absorptance from the two. The
 * measurement type gathers the readings in two slots of its own, and createMeasurement() hands
 * them to a new AbsorptanceMeasurement once both are present. Both classes keep the source in slot
 * 0 and the sample in slot 1, so the indexes must change together. The figures are computed on
 * each call from the readings then in the slots; this code keeps no result.
 */
#include "absorptancemeasurement.h"

#include "internal/kinddata.h"

#include <corvane/model/readingresults.h>

#include <colorimeter/ireadings.h>

namespace Measurements {

namespace {
Application::MeasurementTypeId const kindId = static_cast<Application::MeasurementTypeId>(3);
}

AbsorptanceMeasurement::AbsorptanceMeasurement()
    : Application::Measurement(kindId)
{
    setCount(2);
}

// Delegates first so that the two slots are set up before the setters write to them. Null readings
// are not turned away here; createMeasurement() checks for them before it calls.
AbsorptanceMeasurement::AbsorptanceMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr sample)
    : AbsorptanceMeasurement()
{
    setSource(source);
    setSample(sample);
}

// The explicit conversions pick the general constructor; passing the pointers on unconverted would
// select this same overload again.
AbsorptanceMeasurement::AbsorptanceMeasurement(
    QSharedPointer<Colorimeter::ITristimulusReading> source,
    QSharedPointer<Colorimeter::ITristimulusReading> sample)
    : AbsorptanceMeasurement(Meter::IReadingPtr(source), Meter::IReadingPtr(sample))
{ }

AbsorptanceMeasurement::~AbsorptanceMeasurement() = default;

void AbsorptanceMeasurement::setSource(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

void AbsorptanceMeasurement::setSample(Meter::IReadingPtr reading)
{
    setReading(1, reading);
}

Meter::IReadingPtr AbsorptanceMeasurement::source() const
{
    return Application::Measurement::reading(0);
}

Meter::IReadingPtr AbsorptanceMeasurement::sample() const
{
    return Application::Measurement::reading(1);
}

// One spectral reading is not enough: a spectral source with a non-spectral sample gives false.
bool AbsorptanceMeasurement::isSpectral() const
{
    return Application::spectralReading(source()) && Application::spectralReading(sample());
}

double
AbsorptanceMeasurement::photometricAbsorptance(Spectrane::ColorMatchingFunctionType type) const
{
    return Application::photometricRatio(Application::ReadingRatio::Absorptance, source(), sample(),
                                         type);
}

double AbsorptanceMeasurement::photometricAbsorptance(
    QSharedPointer<Spectrane::ColorMatchingFunction> function) const
{
    return Application::photometricRatio(Application::ReadingRatio::Absorptance, source(), sample(),
                                         function);
}

double AbsorptanceMeasurement::radiometricAbsorptance() const
{
    return Application::radiometricRatio(Application::ReadingRatio::Absorptance, source(),
                                         sample());
}

void AbsorptanceMeasurement::serialize(QMap<QString, QVariant> &data,
                                       Core::ISerializationContext *context) const
{
    Application::Measurement::serialize(data, context);
}

void AbsorptanceMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                         Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    // Has to follow the base call, which restores this object from the stored data; the count of 2
    // matches the constructor's.
    Internal::settleRestoredSlots(*this, kindId, 2, { 2 });
}

AbsorptanceMeasurementType::AbsorptanceMeasurementType(QObject *parent)
    : Application::MeasurementType(parent)
{
    m_id = kindId;
    // Keep the count and the size of m_readings equal: the accessors and setters use slots 0 and
    // 1.
    m_count = 2;
    m_readings.resize(m_count);
}

AbsorptanceMeasurementType::~AbsorptanceMeasurementType() = default;

// Gives a null pointer while either reading is missing, for example with a source set but no
// sample yet, so no half-filled pair is built.
Application::IMeasurementPtr AbsorptanceMeasurementType::createMeasurement()
{
    Meter::IReadingPtr const s = source();
    Meter::IReadingPtr const p = sample();
    if (!s || !p)
        return Application::IMeasurementPtr();
    return Application::IMeasurementPtr(new AbsorptanceMeasurement(s, p));
}

QString AbsorptanceMeasurementType::measurementName(int slot) const
{
    switch (slot) {
    case 0:
        return QStringLiteral("Source");
    case 1:
        return QStringLiteral("Sample");
    default:
        return QString();
    }
}

Meter::IReadingPtr AbsorptanceMeasurementType::source() const
{
    return MeasurementType::reading(0);
}

Meter::IReadingPtr AbsorptanceMeasurementType::sample() const
{
    return MeasurementType::reading(1);
}

void AbsorptanceMeasurementType::setSource(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

void AbsorptanceMeasurementType::setSample(Meter::IReadingPtr reading)
{
    setReading(1, reading);
}

} // namespace Measurements
