/*
 * Holds a reflectance measurement and the capture type that builds it. Without a reference the
 * results are ratios of sample to source, worked out when asked. With a spectral reference,
 * reading() presents m_computed instead, which update() makes again after a slot change or a
 * restore. The sample's slot depends on the slot count, so the count has to be settled before the
 * sample is set. The capture type always has three slots and uses its illuminated flag to decide
 * whether the reference takes part.
 */
#include "reflectancemeasurement.h"

#include "internal/readingrules.h"
#include "restoredslots.h"

#include <corvane/model/readingresults.h>

namespace Application {
namespace Kinds {

namespace {
Application::MeasurementTypeId const reflectanceId = static_cast<Application::MeasurementTypeId>(2);
}

ReflectanceMeasurement::ReflectanceMeasurement()
    : Application::Measurement(reflectanceId)
{
    // Room for a reference from the start; a measurement without one needs setCount(2) before its
    // sample is set.
    setCount(3);
}

ReflectanceMeasurement::ReflectanceMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr sample)
    : Application::Measurement(reflectanceId)
{
    // Comes first because setSample() finds its slot from the count: slot 1 of two.
    setCount(2);
    setSource(source);
    setSample(sample);
}

ReflectanceMeasurement::ReflectanceMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr sample,
                                               Meter::IReadingPtr reference)
    : Application::Measurement(reflectanceId)
{
    setCount(3);
    setSource(source);
    setSample(sample);
    setReference(reference);
}

ReflectanceMeasurement::~ReflectanceMeasurement() = default;

void ReflectanceMeasurement::setSource(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

void ReflectanceMeasurement::setSample(Meter::IReadingPtr reading)
{
    if (count() >= 2)
        setReading(count() - 1, reading);
}

void ReflectanceMeasurement::setReference(Meter::IReadingPtr reading)
{
    if (count() < 3) {
        // With two slots the sample sits in slot 1, which the reference is about to take, so it is
        // read before the slots change.
        Meter::IReadingPtr const formerSample = Application::Measurement::reading(1);
        setCount(3);
        setReading(2, formerSample);
    }
    setReading(1, reading);
}

Meter::IReadingPtr ReflectanceMeasurement::source() const
{
    return Application::Measurement::reading(0);
}

Meter::IReadingPtr ReflectanceMeasurement::sample() const
{
    // Qualified because the override of reading() returns m_computed under a spectral reference,
    // and update() calls sample() just after resetting that.
    return Application::Measurement::reading();
}

Meter::IReadingPtr ReflectanceMeasurement::reference() const
{
    return count() >= 3 ? Application::Measurement::reading(1) : Meter::IReadingPtr();
}

bool ReflectanceMeasurement::hasReference() const
{
    return count() >= 3 && Application::spectralReading(Application::Measurement::reading(1));
}

Meter::IReadingPtr ReflectanceMeasurement::reading() const
{
    if (hasReference())
        return m_computed;
    return Application::Measurement::reading();
}

bool ReflectanceMeasurement::isSpectral() const
{
    return Application::spectralReading(source()) && Application::spectralReading(sample());
}

// Wider than hasReference(): a reading in slot 1 of three blocks the ratios even if it is not
// spectral.
bool ReflectanceMeasurement::referenceBlocksResults() const
{
    // With a reference the result is the computed reading, not a ratio.
    return count() > 2 && Application::Measurement::reading(1);
}

double
ReflectanceMeasurement::photometricReflectance(Spectrane::ColorMatchingFunctionType type) const
{
    if (referenceBlocksResults())
        return 0.0;
    // A source of 80 and a sample of 20 give 25 percent.
    return Application::photometricRatio(Application::ReadingRatio::Reflectance, source(), sample(),
                                         type);
}

double ReflectanceMeasurement::photometricReflectance(
    QSharedPointer<Spectrane::ColorMatchingFunction> function) const
{
    if (referenceBlocksResults())
        return 0.0;
    return Application::photometricRatio(Application::ReadingRatio::Reflectance, source(), sample(),
                                         function);
}

double ReflectanceMeasurement::radiometricReflectance() const
{
    if (referenceBlocksResults())
        return 0.0;
    return Application::radiometricRatio(Application::ReadingRatio::Reflectance, source(),
                                         sample());
}

void ReflectanceMeasurement::update()
{
    // Reset before the early return, so that no earlier result outlives a removed reading or a
    // drop to two slots.
    m_computed.reset();
    if (isEmpty() || count() <= 2)
        return;
    // The arguments follow slots 0, 1 and 2. Where the source is 2, the reference 1 and the sample
    // 1, the result is (1 / 2) x 1 = 0.5.
    m_computed = Application::spectralReflectance(source(), Application::Measurement::reading(1),
                                                  sample());
}

void ReflectanceMeasurement::onReadingChanged()
{
    update();
}

void ReflectanceMeasurement::serialize(QMap<QString, QVariant> &data,
                                       Core::ISerializationContext *context) const
{
    Application::Measurement::serialize(data, context);
}

void ReflectanceMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                         Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    // Two slots and three are both valid here; where the slots are settled, any other count ends
    // as three empty ones. serialize() adds nothing to the base's data, so update() then works out
    // m_computed from the slots.
    settleRestoredSlots(*this, reflectanceId, 3, { 2, 3 });
    update();
}

ReflectanceMeasurementType::ReflectanceMeasurementType(QObject *parent)
    : Application::MeasurementType(parent)
{
    m_id = reflectanceId;
    m_count = 3;
    m_readings.resize(m_count);
}

ReflectanceMeasurementType::~ReflectanceMeasurementType() = default;

bool ReflectanceMeasurementType::containsMeasurement() const
{
    if (!hasReading(0) || !hasReading(2))
        return false;
    // An empty reference slot holds the capture back only in illuminated mode.
    return !isIlluminated() || hasReading(1);
}

Application::IMeasurementPtr ReflectanceMeasurementType::createMeasurement()
{
    Meter::IReadingPtr const s = source();
    Meter::IReadingPtr const p = sample();
    if (!s || !p)
        return Application::IMeasurementPtr();
    if (isIlluminated()) {
        Meter::IReadingPtr const r = reference();
        if (!r)
            return Application::IMeasurementPtr();
        ReflectanceMeasurement *const measurement = newMeasurement();
        measurement->setSource(s);
        measurement->setSample(p);
        measurement->setReference(r);
        return Application::IMeasurementPtr(measurement);
    }
    // Without a reference, two slots.
    ReflectanceMeasurement *const measurement = newMeasurement();
    // Has to precede setSample(): with three slots the sample would go to slot 2, which the
    // smaller count no longer has.
    measurement->setCount(2);
    measurement->setSource(s);
    measurement->setSample(p);
    return Application::IMeasurementPtr(measurement);
}

bool ReflectanceMeasurementType::supportsIllumination() const
{
    return true;
}

void ReflectanceMeasurementType::setIlluminated(bool illuminated)
{
    // Returning early keeps changed() from being emitted when the flag stays as it was.
    if (illuminated == isIlluminated())
        return;
    MeasurementType::setIlluminated(illuminated);
    // The base has to store the flag first, since isVisible() reads it. Switching the flag off
    // hides slot 1, so a capture waiting there moves on.
    if (!isVisible(currentIndex()))
        setNextIndex();
    emit changed();
}

bool ReflectanceMeasurementType::isVisible(int slot) const
{
    return isIlluminated() || slot != 1;
}

QString ReflectanceMeasurementType::measurementName(int slot) const
{
    bool const on = isIlluminated();
    switch (slot) {
    case 0:
        return on ? QStringLiteral("Source (Spectral)") : QStringLiteral("Source");
    case 1:
        return on ? QStringLiteral("Reference (Spectral White Point)")
                  : QStringLiteral("Reference (White Point)");
    case 2:
        return on ? QStringLiteral("Sample (Spectral)") : QStringLiteral("Sample");
    default:
        return QString();
    }
}

bool ReflectanceMeasurementType::isValidReading(Meter::IReadingPtr reading, QString &message)
{
    return Internal::illuminationRule(reading, isIlluminated(), message);
}

Meter::IReadingPtr ReflectanceMeasurementType::source() const
{
    return MeasurementType::reading(0);
}

Meter::IReadingPtr ReflectanceMeasurementType::reference() const
{
    return MeasurementType::reading(1);
}

Meter::IReadingPtr ReflectanceMeasurementType::sample() const
{
    return MeasurementType::reading(2);
}

void ReflectanceMeasurementType::setSource(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

void ReflectanceMeasurementType::setReference(Meter::IReadingPtr reading)
{
    setReading(1, reading);
}

void ReflectanceMeasurementType::setSample(Meter::IReadingPtr reading)
{
    setReading(2, reading);
}

} // namespace Kinds
} // namespace Application
