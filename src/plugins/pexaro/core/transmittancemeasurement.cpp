/*
 * Pairs a source reading in slot 0 with a sample reading in slot 1 and derives transmittance from
 * them. The measurement caches a spectral quotient of the two, which reading() prefers to the base
 * class's choice; the setters and deserialize() call update() to keep it in step with the slots.
 * The measurement type gathers the two readings and builds a measurement once both are there.
 */
#include "transmittancemeasurement.h"

#include "measurementkind.h"

#include <colorimeter/ireadings.h>
#include <colorimeter/readings.h>
#include <spectrane/colorimetry/transmittance.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

namespace Pexaro {

namespace {
// One constant serves the measurement and its type, so their ids cannot drift apart.
Application::MeasurementTypeId const transmittanceId
    = static_cast<Application::MeasurementTypeId>(1);
}

TransmittanceMeasurement::TransmittanceMeasurement()
    : Application::Measurement(transmittanceId)
{
    // The other constructor delegates here, so both slots exist before it fills them.
    setCount(2);
}

TransmittanceMeasurement::TransmittanceMeasurement(Meter::IReadingPtr source,
                                                   Meter::IReadingPtr sample)
    : TransmittanceMeasurement()
{
    setSource(source);
    // update() runs once per setter; this second run is the one that sees both readings.
    setSample(sample);
}

TransmittanceMeasurement::~TransmittanceMeasurement() = default;

void TransmittanceMeasurement::setSource(Meter::IReadingPtr reading)
{
    setReading(0, reading);
    update();
}

void TransmittanceMeasurement::setSample(Meter::IReadingPtr reading)
{
    setReading(1, reading);
    update();
}

Meter::IReadingPtr TransmittanceMeasurement::source() const
{
    // The qualified call reads the raw slot, past this class's own reading(), which may return the
    // quotient instead.
    return Application::Measurement::reading(0);
}

Meter::IReadingPtr TransmittanceMeasurement::sample() const
{
    return Application::Measurement::reading(1);
}

Meter::IReadingPtr TransmittanceMeasurement::reading() const
{
    // Without a quotient the base class decides which reading stands for the measurement.
    if (m_computed)
        return m_computed;
    return Application::Measurement::reading();
}

bool TransmittanceMeasurement::isSpectral() const
{
    return Internal::spectralReading(source()) && Internal::spectralReading(sample());
}

double
TransmittanceMeasurement::photometricTransmittance(Spectrane::ColorMatchingFunctionType type) const
{
    // The ratios are worked out from the two slots, not from the cached quotient, so they do not
    // depend on update().
    return Application::photometricRatio(Application::ReadingRatio::Transmittance, source(),
                                         sample(), type);
}

double TransmittanceMeasurement::photometricTransmittance(
    QSharedPointer<Spectrane::ColorMatchingFunction> function) const
{
    return Application::photometricRatio(Application::ReadingRatio::Transmittance, source(),
                                         sample(), function);
}

double TransmittanceMeasurement::radiometricTransmittance() const
{
    return Application::radiometricRatio(Application::ReadingRatio::Transmittance, source(),
                                         sample());
}

void TransmittanceMeasurement::update()
{
    // Dropped before the validity test, so that a pair that is no longer valid does not keep
    // presenting the quotient of earlier readings.
    m_computed.reset();
    if (!isValid())
        return;
    m_computed = Application::spectralQuotient(source(), sample());
}

void TransmittanceMeasurement::serialize(QMap<QString, QVariant> &data,
                                         Core::ISerializationContext *context) const
{
    // Nothing is added for the quotient, as it can be derived from the slots again.
    Application::Measurement::serialize(data, context);
}

void TransmittanceMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                           Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    // Has to follow the base call, which restores the readings that the quotient is built from.
    update();
}

TransmittanceMeasurementType::TransmittanceMeasurementType(QObject *parent)
    : Application::MeasurementType(parent)
{
    m_id = transmittanceId;
    m_count = 2;
    m_action = Internal::createTypeAction(
        this, QStringLiteral(":/pexaro/images/transmittance_64x64.png"), tr("Transmittance"),
        QStringLiteral("Ctrl+M, 1"), tr("Transmittance measurement"));
    // Depends on m_count set above: one entry each for source and sample.
    m_readings.resize(m_count);
}

TransmittanceMeasurementType::~TransmittanceMeasurementType() = default;

Application::IMeasurementPtr TransmittanceMeasurementType::createMeasurement()
{
    if (!hasReading(0) || !hasReading(1))
        return Application::IMeasurementPtr();
    return Application::IMeasurementPtr(new TransmittanceMeasurement(source(), sample()));
}

QString TransmittanceMeasurementType::measurementName(int slot) const
{
    switch (slot) {
    case 0:
        return QStringLiteral("Source");
    case 1:
        return QStringLiteral("Sample");
    default:
        // A slot outside 0 and 1 has an empty name: slot 2, for example, gives QString().
        return QString();
    }
}

Meter::IReadingPtr TransmittanceMeasurementType::source() const
{
    return MeasurementType::reading(0);
}

Meter::IReadingPtr TransmittanceMeasurementType::sample() const
{
    return MeasurementType::reading(1);
}

void TransmittanceMeasurementType::setSource(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

void TransmittanceMeasurementType::setSample(Meter::IReadingPtr reading)
{
    setReading(1, reading);
}

} // namespace Pexaro
