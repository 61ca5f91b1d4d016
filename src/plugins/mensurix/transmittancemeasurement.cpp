/*
 * Keeps a source reading in slot 0 and a sample reading in slot 1 and derives transmittance from
 * the pair. A change of either slot runs update(), which caches the spectral quotient in
 * m_computed; reading() hands out that cache, or the base class's reading when there is none. The
 * photometric and radiometric ratios are worked out from the two slots on each call, not from the
 * cache. The type class collects the same two slots and builds a measurement once both are filled.
 */
#include "transmittancemeasurement.h"

#include "internal/kinddata.h"

#include <corvane/model/readingresults.h>

namespace Measurements {

namespace {
Application::MeasurementTypeId const transmittanceMeasurementTransmittanceId
    = static_cast<Application::MeasurementTypeId>(1);
}

TransmittanceMeasurement::TransmittanceMeasurement()
    : Application::Measurement(transmittanceMeasurementTransmittanceId)
{
    // The constructor taking readings delegates here, so the count is set before it stores into
    // slots 0 and 1.
    setCount(2);
}

TransmittanceMeasurement::TransmittanceMeasurement(Meter::IReadingPtr source,
                                                   Meter::IReadingPtr sample)
    : TransmittanceMeasurement()
{
    setSource(source);
    setSample(sample);
}

TransmittanceMeasurement::~TransmittanceMeasurement() = default;

void TransmittanceMeasurement::setSource(Meter::IReadingPtr reading)
{
    // Every slot store recomputes (onReadingChanged).
    setReading(0, reading);
}

void TransmittanceMeasurement::setSample(Meter::IReadingPtr reading)
{
    setReading(1, reading);
}

Meter::IReadingPtr TransmittanceMeasurement::source() const
{
    return Application::Measurement::reading(0);
}

Meter::IReadingPtr TransmittanceMeasurement::sample() const
{
    return Application::Measurement::reading(1);
}

Meter::IReadingPtr TransmittanceMeasurement::reading() const
{
    if (m_computed)
        return m_computed;
    return Application::Measurement::reading();
}

bool TransmittanceMeasurement::isSpectral() const
{
    // One reading without a spectrum is enough to make this false.
    return Application::spectralReading(source()) && Application::spectralReading(sample());
}

double
TransmittanceMeasurement::photometricTransmittance(Spectrane::ColorMatchingFunctionType type) const
{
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
    // Dropped before the empty check, so that a measurement found empty does not go on returning
    // the quotient of its earlier readings.
    m_computed.reset();
    if (isEmpty())
        return;
    m_computed = Application::spectralQuotient(source(), sample());
}

void TransmittanceMeasurement::onReadingChanged()
{
    update();
}

void TransmittanceMeasurement::serialize(QMap<QString, QVariant> &data,
                                         Core::ISerializationContext *context) const
{
    // The quotient is not written here; deserialize() works it out again from the restored slots.
    Application::Measurement::serialize(data, context);
}

void TransmittanceMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                           Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    Internal::settleRestoredSlots(*this, transmittanceMeasurementTransmittanceId, 2, { 2 });
    // Comes last, so that the quotient is taken from the slots as they stand after settling.
    update();
}

TransmittanceMeasurementType::TransmittanceMeasurementType(QObject *parent)
    : Application::MeasurementType(parent)
{
    m_id = transmittanceMeasurementTransmittanceId;
    m_count = 2;
    // Sized from m_count, which therefore has to be set first.
    m_readings.resize(m_count);
}

TransmittanceMeasurementType::~TransmittanceMeasurementType() = default;

Application::IMeasurementPtr TransmittanceMeasurementType::createMeasurement()
{
    Meter::IReadingPtr const s = source();
    Meter::IReadingPtr const p = sample();
    // With only the source set, p is null and the caller gets a null pointer, not a half-filled
    // measurement.
    if (!s || !p)
        return Application::IMeasurementPtr();
    return Application::IMeasurementPtr(new TransmittanceMeasurement(s, p));
}

QString TransmittanceMeasurementType::measurementName(int slot) const
{
    // The numbers must agree with source() and sample(): 0 and 1 are named, while 2 or -1 gives a
    // null string.
    switch (slot) {
    case 0:
        return QStringLiteral("Source");
    case 1:
        return QStringLiteral("Sample");
    default:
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

} // namespace Measurements
