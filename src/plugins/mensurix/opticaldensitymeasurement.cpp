/*
 * Derives optical densities from a source reading in slot 0 and a sample reading in slot 1. The
 * type object collects the two readings and creates a measurement when both are present. The
 * measurement stores no results: each density is worked out from the current slots when it is
 * asked for, so no update step is needed after a reading changes.
 */
#include "opticaldensitymeasurement.h"

#include "internal/kinddata.h"

#include <corvane/model/readingresults.h>

namespace Measurements {

namespace {
// Used for new measurements, for restoring them and by the type object, so the three stay in
// agreement.
Application::MeasurementTypeId const opticalDensityMeasurementKindId
    = static_cast<Application::MeasurementTypeId>(4);
}

OpticalDensityMeasurement::OpticalDensityMeasurement()
    : Application::Measurement(opticalDensityMeasurementKindId)
{
    // Runs first through delegation, so both slots are set up before the other constructor fills
    // them.
    setCount(2);
}

OpticalDensityMeasurement::OpticalDensityMeasurement(Meter::IReadingPtr source,
                                                     Meter::IReadingPtr sample)
    : OpticalDensityMeasurement()
{
    setSource(source);
    setSample(sample);
}

OpticalDensityMeasurement::~OpticalDensityMeasurement() = default;

void OpticalDensityMeasurement::setSource(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

void OpticalDensityMeasurement::setSample(Meter::IReadingPtr reading)
{
    setReading(1, reading);
}

Meter::IReadingPtr OpticalDensityMeasurement::source() const
{
    return Application::Measurement::reading(0);
}

Meter::IReadingPtr OpticalDensityMeasurement::sample() const
{
    return Application::Measurement::reading(1);
}

bool OpticalDensityMeasurement::isSpectral() const
{
    // Both readings must be spectral; one spectrum paired with a plain reading gives false.
    return Application::spectralReading(source()) && Application::spectralReading(sample());
}

double OpticalDensityMeasurement::photometricOpticalDensity(
    Spectrane::ColorMatchingFunctionType type) const
{
    // Source goes before sample here and in the other densities; swapping them would change which
    // reading is compared with which.
    return Application::photometricRatio(Application::ReadingRatio::OpticalDensity, source(),
                                         sample(), type);
}

double OpticalDensityMeasurement::photometricOpticalDensity(
    QSharedPointer<Spectrane::ColorMatchingFunction> function) const
{
    return Application::photometricRatio(Application::ReadingRatio::OpticalDensity, source(),
                                         sample(), function);
}

double OpticalDensityMeasurement::radiometricOpticalDensity() const
{
    return Application::radiometricRatio(Application::ReadingRatio::OpticalDensity, source(),
                                         sample());
}

void OpticalDensityMeasurement::serialize(QMap<QString, QVariant> &data,
                                          Core::ISerializationContext *context) const
{
    Application::Measurement::serialize(data, context);
}

void OpticalDensityMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                            Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    // Runs after the base class has restored its state, as it works on the slots of this object;
    // no results need rebuilding afterwards.
    Internal::settleRestoredSlots(*this, opticalDensityMeasurementKindId, 2, { 2 });
}

OpticalDensityMeasurementType::OpticalDensityMeasurementType(QObject *parent)
    : Application::MeasurementType(parent)
{
    m_id = opticalDensityMeasurementKindId;
    // The count and the size of m_readings are set together so that slots 0 and 1 both exist,
    // empty, from the start.
    m_count = 2;
    m_readings.resize(m_count);
}

OpticalDensityMeasurementType::~OpticalDensityMeasurementType() = default;

Application::IMeasurementPtr OpticalDensityMeasurementType::createMeasurement()
{
    Meter::IReadingPtr const s = source();
    Meter::IReadingPtr const p = sample();
    // Either reading missing gives a null pointer, so callers must check the result before using
    // it.
    if (!s || !p)
        return Application::IMeasurementPtr();
    return Application::IMeasurementPtr(new OpticalDensityMeasurement(s, p));
}

QString OpticalDensityMeasurementType::measurementName(int slot) const
{
    switch (slot) {
    case 0:
        return QStringLiteral("Source");
    case 1:
        return QStringLiteral("Sample");
    // Slots other than 0 and 1 have no name and give a null string.
    default:
        return QString();
    }
}

Meter::IReadingPtr OpticalDensityMeasurementType::source() const
{
    return MeasurementType::reading(0);
}

Meter::IReadingPtr OpticalDensityMeasurementType::sample() const
{
    return MeasurementType::reading(1);
}

void OpticalDensityMeasurementType::setSource(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

void OpticalDensityMeasurementType::setSample(Meter::IReadingPtr reading)
{
    setReading(1, reading);
}

} // namespace Measurements
