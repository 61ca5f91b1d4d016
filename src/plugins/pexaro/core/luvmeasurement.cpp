/*
 * Collects readings for an L*u*v* measurement in two slots, or in three when the spectral switch
 * is on. The switch shifts the slots: reference and sample are at 0 and 1 when off, and at 1 and 2
 * when on, with the source at 0. Code here should therefore go through the named accessors, which
 * do this mapping, rather than use fixed indices.
 */
#include "luvmeasurement.h"

#include "measurementkind.h"

#include <colorimeter/ireadings.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

namespace Pexaro {

namespace {
// Shared by the measurement and its type, so that both carry the same id.
Application::MeasurementTypeId const luvMeasurementKindId
    = static_cast<Application::MeasurementTypeId>(7);
} // namespace

LuvMeasurement::LuvMeasurement()
    : WhiteReferencedMeasurement(luvMeasurementKindId, SourceRule::Tristimulus)
{ }

LuvMeasurement::LuvMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                               Meter::IReadingPtr sample)
    : WhiteReferencedMeasurement(luvMeasurementKindId, SourceRule::Tristimulus, source, reference,
                                 sample)
{ }

LuvMeasurement::LuvMeasurement(Meter::IReadingPtr reference, Meter::IReadingPtr sample)
    : WhiteReferencedMeasurement(luvMeasurementKindId, SourceRule::Tristimulus, nullptr, reference,
                                 sample)
{ }

LuvMeasurement::~LuvMeasurement() = default;

LuvMeasurementType::LuvMeasurementType(QObject *parent)
    : Application::MeasurementType(parent)
{
    m_id = luvMeasurementKindId;
    // Two slots match the switch's initial state, off; setUseSpectral keeps count and switch in
    // step.
    m_count = 2;
    m_action = Internal::createTypeAction(this, QStringLiteral(":/pexaro/images/luv_64x64.png"),
                                          tr("L*u*v*"), QStringLiteral("Ctrl+M, 7"),
                                          tr("L*u*v* measurement"));
    m_readings.resize(m_count);
}

LuvMeasurementType::~LuvMeasurementType() = default;

// Returns a null pointer while a needed reading is absent; the source is needed only with the
// switch on.
Application::IMeasurementPtr LuvMeasurementType::createMeasurement()
{
    Meter::IReadingPtr const r = reference();
    Meter::IReadingPtr const p = sample();
    if (!r || !p)
        return Application::IMeasurementPtr();
    if (m_useSpectral) {
        Meter::IReadingPtr const s = source();
        if (!s)
            return Application::IMeasurementPtr();
        return Application::IMeasurementPtr(new LuvMeasurement(s, r, p));
    }
    return Application::IMeasurementPtr(new LuvMeasurement(r, p));
}

// Must follow the same slot mapping as the accessors: slot 1 is the sample when off but the
// reference when on.
QString LuvMeasurementType::measurementName(int slot) const
{
    if (m_useSpectral) {
        switch (slot) {
        case 0:
            return QStringLiteral("Source");
        case 1:
            return QStringLiteral("Reference (White Point)");
        case 2:
            return QStringLiteral("Sample");
        default:
            return QString();
        }
    }
    switch (slot) {
    case 0:
        return QStringLiteral("Reference (White Point)");
    case 1:
        return QStringLiteral("Sample");
    default:
        return QString();
    }
}

// Asks for a tristimulus reading whatever the state of the switch.
bool LuvMeasurementType::isValidReading(Meter::IReadingPtr reading, QString &message)
{
    return Internal::isWhiteReferencedReading(reading, false, message);
}

void LuvMeasurementType::setUseSpectral(bool on)
{
    if (on == m_useSpectral)
        return;
    m_useSpectral = on;
    m_count = on ? 3 : 2;
    // Old readings can't stay, since their slots change meaning: a reference at 0 would become the
    // source.
    setSlots(QVector<Meter::IReadingPtr>(m_count));
    // Going from three slots to two, a current index of 2 is out of range and returns to 0; an
    // index of 1 stays, but now points at the sample.
    if (m_currentIndex >= m_count)
        m_currentIndex = 0;
    // Emitted last, so that listeners see switch, count, slots and index in agreement.
    emit changed();
}

Meter::IReadingPtr LuvMeasurementType::source() const
{
    return m_useSpectral ? MeasurementType::reading(0) : Meter::IReadingPtr();
}

Meter::IReadingPtr LuvMeasurementType::reference() const
{
    return MeasurementType::reading(m_useSpectral ? 1 : 0);
}

Meter::IReadingPtr LuvMeasurementType::sample() const
{
    return MeasurementType::reading(m_useSpectral ? 2 : 1);
}

// Ignored when the switch is off, as slot 0 then holds the reference and would be overwritten.
void LuvMeasurementType::setSource(Meter::IReadingPtr reading)
{
    if (m_useSpectral)
        setReading(0, reading);
}

void LuvMeasurementType::setReference(Meter::IReadingPtr reading)
{
    setReading(m_useSpectral ? 1 : 0, reading);
}

void LuvMeasurementType::setSample(Meter::IReadingPtr reading)
{
    setReading(m_useSpectral ? 2 : 1, reading);
}

} // namespace Pexaro
