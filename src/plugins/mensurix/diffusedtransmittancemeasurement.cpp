/*
 * Pairs a source reading with a sample reading and derives the transmittance between them. The
 * measurement keeps a spectral quotient in m_computed, which update() rebuilds after a reading
 * change or a restore, while the photometric and radiometric ratios are worked out from the two
 * readings on each call. The type class gathers readings in slots of its own, and
 * createMeasurement() hands its source and sample to a new measurement. Both classes keep the
 * source in slot 0 and the sample in slot 1.
 */
#include "diffusedtransmittancemeasurement.h"

#include "internal/kinddata.h"

#include <corvane/model/readingresults.h>

namespace Measurements {

namespace {
// Measurements are built and restored with this id, whereas the type object carries diffusedId, so
// the two are not interchangeable.
Application::MeasurementTypeId const transmittanceId
    = static_cast<Application::MeasurementTypeId>(1);
Application::MeasurementTypeId const diffusedId = static_cast<Application::MeasurementTypeId>(8);
int const slotCount = 4;
} // namespace

DiffusedTransmittanceMeasurement::DiffusedTransmittanceMeasurement()
    : Application::Measurement(transmittanceId)
{
    setCount(slotCount);
}

// Delegating first sets the slot count to four before slots 0 and 1 are filled.
DiffusedTransmittanceMeasurement::DiffusedTransmittanceMeasurement(Meter::IReadingPtr source,
                                                                   Meter::IReadingPtr sample)
    : DiffusedTransmittanceMeasurement()
{
    setSource(source);
    setSample(sample);
}

DiffusedTransmittanceMeasurement::~DiffusedTransmittanceMeasurement() = default;

void DiffusedTransmittanceMeasurement::setSource(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

void DiffusedTransmittanceMeasurement::setSample(Meter::IReadingPtr reading)
{
    setReading(1, reading);
}

Meter::IReadingPtr DiffusedTransmittanceMeasurement::source() const
{
    return Application::Measurement::reading(0);
}

Meter::IReadingPtr DiffusedTransmittanceMeasurement::sample() const
{
    return Application::Measurement::reading(1);
}

// Once a quotient exists it takes the place of the base class's reading, so a caller asking for
// the reading gets the transmittance. source() and sample() name the base class and a slot, and so
// still return the original readings.
Meter::IReadingPtr DiffusedTransmittanceMeasurement::reading() const
{
    if (m_computed)
        return m_computed;
    return Application::Measurement::reading();
}

// One spectral reading is not enough, since the quotient needs a spectrum on both sides.
bool DiffusedTransmittanceMeasurement::isSpectral() const
{
    return Application::spectralReading(source()) && Application::spectralReading(sample());
}

double DiffusedTransmittanceMeasurement::photometricTransmittance(
    Spectrane::ColorMatchingFunctionType type) const
{
    return Application::photometricRatio(Application::ReadingRatio::Transmittance, source(),
                                         sample(), type);
}

double DiffusedTransmittanceMeasurement::photometricTransmittance(
    QSharedPointer<Spectrane::ColorMatchingFunction> function) const
{
    return Application::photometricRatio(Application::ReadingRatio::Transmittance, source(),
                                         sample(), function);
}

double DiffusedTransmittanceMeasurement::radiometricTransmittance() const
{
    return Application::radiometricRatio(Application::ReadingRatio::Transmittance, source(),
                                         sample());
}

void DiffusedTransmittanceMeasurement::update()
{
    // Dropping the old quotient before the empty check keeps a cleared measurement from still
    // reporting the result of its former readings.
    m_computed.reset();
    if (isEmpty())
        return;
    m_computed = Application::spectralQuotient(source(), sample());
}

void DiffusedTransmittanceMeasurement::onReadingChanged()
{
    update();
}

void DiffusedTransmittanceMeasurement::serialize(QMap<QString, QVariant> &data,
                                                 Core::ISerializationContext *context) const
{
    Application::Measurement::serialize(data, context);
}

void DiffusedTransmittanceMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                                   Core::ISerializationContext *context)
{
    // The order matters: the base class restores the readings, the slots are then settled to the
    // expected id and count, and only then can update() read source and sample. The quotient is
    // rebuilt here because serialize() adds no entry for it.
    Application::Measurement::deserialize(data, context);
    Internal::settleRestoredSlots(*this, transmittanceId, slotCount, { slotCount });
    update();
}

DiffusedTransmittanceMeasurementType::DiffusedTransmittanceMeasurementType(QObject *parent)
    : Application::MeasurementType(parent)
{
    m_id = diffusedId;
    m_count = slotCount;
    // Makes the list as long as m_count, so that slots 0 to 3 exist before a reading is stored.
    m_readings.resize(m_count);
}

DiffusedTransmittanceMeasurementType::~DiffusedTransmittanceMeasurementType() = default;

Application::IMeasurementPtr DiffusedTransmittanceMeasurementType::createMeasurement()
{
    Meter::IReadingPtr const s = source();
    Meter::IReadingPtr const p = sample();
    // Both readings are required; with either one absent the caller gets a null pointer and must
    // check for it.
    if (!s || !p)
        return Application::IMeasurementPtr();
    return Application::IMeasurementPtr(new DiffusedTransmittanceMeasurement(s, p));
}

QString DiffusedTransmittanceMeasurementType::measurementName(int slot) const
{
    switch (slot) {
    case 0:
        return QStringLiteral("Incident Source");
    case 1:
        return QStringLiteral("Correction Source");
    case 2:
        return QStringLiteral("Correction Sample");
    case 3:
        return QStringLiteral("Sample");
    default:
        return QString();
    }
}

Meter::IReadingPtr DiffusedTransmittanceMeasurementType::source() const
{
    return MeasurementType::reading(0);
}

Meter::IReadingPtr DiffusedTransmittanceMeasurementType::sample() const
{
    return MeasurementType::reading(1);
}

void DiffusedTransmittanceMeasurementType::setSource(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

void DiffusedTransmittanceMeasurementType::setSample(Meter::IReadingPtr reading)
{
    setReading(1, reading);
}

} // namespace Measurements
