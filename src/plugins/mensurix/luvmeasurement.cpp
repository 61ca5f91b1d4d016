/*
 * Computes L*u*v* values from a reference, a sample and, in spectral mode, a source. The
 * measurement has three fixed slots and keeps the results of update() in m_results, so its slots
 * must be filled before update() runs. The type object instead changes its layout with the mode:
 * reference and sample sit in slots 0 and 1 normally, and in 1 and 2 behind the source in spectral
 * mode. Its accessors hide that shift, and createMeasurement() hands the readings over by role,
 * not by slot number.
 */
#include "luvmeasurement.h"

#include "internal/kinddata.h"
#include "internal/readingrules.h"

#include <corvane/readingresults.h>

namespace Measurements {

namespace {
// The constructor, the restore step and the type object use the same id, so a change here affects
// all three.
Application::MeasurementTypeId const luvId = static_cast<Application::MeasurementTypeId>(7);
} // namespace

LuvMeasurement::LuvMeasurement()
    : Application::Measurement(luvId)
{
    setCount(3);
}

LuvMeasurement::LuvMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                               Meter::IReadingPtr sample)
    : LuvMeasurement()
{
    setSource(source);
    setReference(reference);
    setSample(sample);
    update();
}

// The source slot 0 is left without a reading; the setters still put reference and sample in slots
// 1 and 2.
LuvMeasurement::LuvMeasurement(Meter::IReadingPtr reference, Meter::IReadingPtr sample)
    : LuvMeasurement()
{
    setReference(reference);
    setSample(sample);
    update();
}

LuvMeasurement::~LuvMeasurement() = default;

void LuvMeasurement::setSource(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

void LuvMeasurement::setReference(Meter::IReadingPtr reading)
{
    setReading(1, reading);
}

void LuvMeasurement::setSample(Meter::IReadingPtr reading)
{
    setReading(2, reading);
}

Meter::IReadingPtr LuvMeasurement::source() const
{
    return reading(0);
}

Meter::IReadingPtr LuvMeasurement::reference() const
{
    return reading(1);
}

Meter::IReadingPtr LuvMeasurement::sample() const
{
    return reading(2);
}

bool LuvMeasurement::isValid() const
{
    // Spectral readings are tristimulus readings as well.
    return Application::Measurement::isValid() && Application::tristimulusReading(reference())
        && Application::tristimulusReading(sample());
}

void LuvMeasurement::update()
{
    m_results.clear();
    // The base check is called by name because the override also demands tristimulus readings;
    // here lspaceCase() sorts the readings instead.
    if (!Application::Measurement::isValid())
        return;
    Meter::IReadingPtr const s = source();
    Meter::IReadingPtr const r = reference();
    Meter::IReadingPtr const p = sample();
    switch (Application::lspaceCase(s, r, p)) {
    case Application::LSpaceCase::Spectral:
        m_results.insert(Spectrane::CIE1931_2Degree,
                         Application::luvOfReadings(s, r, p, Spectrane::CIE1931_2Degree));
        m_results.insert(Spectrane::CIE1964_10Degree,
                         Application::luvOfReadings(s, r, p, Spectrane::CIE1964_10Degree));
        break;
    case Application::LSpaceCase::Tristimulus:
        // Only the 2-degree value is stored here, so a later lookup for CIE1964_10Degree falls
        // back to a default Luv.
        m_results.insert(Spectrane::CIE1931_2Degree,
                         Application::luvOfReadings(s, r, p, Spectrane::CIE1931_2Degree));
        break;
    case Application::LSpaceCase::None:
        break;
    }
}

Spectrane::Luv LuvMeasurement::Luv(Spectrane::ColorMatchingFunctionType type) const
{
    return m_results.value(type, Spectrane::Luv());
}

Spectrane::Luv LuvMeasurement::Luv(QSharedPointer<Spectrane::ColorMatchingFunction>) const
{
    return Spectrane::Luv();
}

Spectrane::Luv LuvMeasurement::Luv(Meter::IReadingPtr reading,
                                   Spectrane::ColorMatchingFunctionType type) const
{
    // Even for a reading passed in from outside, the measurement's own base check must hold, as
    // its source and reference take part.
    if (!Application::Measurement::isValid())
        return Spectrane::Luv();
    return Application::luvOfReadings(source(), reference(), reading, type);
}

Spectrane::Luv LuvMeasurement::Luv(Meter::IReadingPtr reading,
                                   QSharedPointer<Spectrane::ColorMatchingFunction> function) const
{
    if (!Application::Measurement::isValid())
        return Spectrane::Luv();
    return Application::luvOfReadings(source(), reference(), reading, function);
}

void LuvMeasurement::serialize(QMap<QString, QVariant> &data,
                               Core::ISerializationContext *context) const
{
    Application::Measurement::serialize(data, context);
}

void LuvMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                 Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    Internal::settleRestoredSlots(*this, luvId, 3, { 3 });
    // Has to come last: the results are derived from the slots, which are final only after the two
    // calls above.
    update();
}

LuvMeasurementType::LuvMeasurementType(QObject *parent)
    : Application::MeasurementType(parent)
{
    m_id = luvId;
    // Two slots match the layout without a source; setUseSpectral() and resizeSlots() change the
    // count later.
    m_count = 2;
    m_readings.resize(m_count);
}

LuvMeasurementType::~LuvMeasurementType() = default;

Application::IMeasurementPtr LuvMeasurementType::createMeasurement()
{
    Meter::IReadingPtr const r = reference();
    Meter::IReadingPtr const p = sample();
    if (!r || !p)
        return Application::IMeasurementPtr();
    // In spectral mode a missing source gives a null pointer, even when reference and sample are
    // both present.
    if (useSpectral()) {
        Meter::IReadingPtr const s = source();
        if (!s)
            return Application::IMeasurementPtr();
        return Application::IMeasurementPtr(new LuvMeasurement(s, r, p));
    }
    return Application::IMeasurementPtr(new LuvMeasurement(r, p));
}

QString LuvMeasurementType::measurementName(int slot) const
{
    // The names must follow the same layout as the accessors: slot 1 is the reference in spectral
    // mode and the sample otherwise.
    if (useSpectral()) {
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

bool LuvMeasurementType::isValidReading(Meter::IReadingPtr reading, QString &message)
{
    return Internal::tristimulusRule(reading, message);
}

void LuvMeasurementType::deserialize(QMap<QString, QVariant> const &data,
                                     Core::ISerializationContext *context)
{
    MeasurementType::deserialize(data, context);
    // The mode is not saved: the slots follow the type's own mode.
    resizeSlots(useSpectral() ? 3 : 2);
}

bool LuvMeasurementType::useSpectral() const
{
    return m_useSpectral;
}

void LuvMeasurementType::setUseSpectral(bool on)
{
    if (on == m_useSpectral)
        return;
    m_useSpectral = on;
    m_count = on ? 3 : 2;
    // The readings are discarded, not moved, because a slot changes its role with the mode: slot 0
    // turns from reference into source.
    setSlots(QVector<Meter::IReadingPtr>(m_count));
    // Leaving spectral mode with slot 2 current would put the index past the end of two slots, so
    // it returns to 0.
    if (currentIndex() >= m_count)
        setCurrentIndex(0);
    emit changed();
}

void LuvMeasurementType::resizeSlots(int count)
{
    // This is a local copy, so the resized list has to be written back with setSlots(). Growing
    // adds null readings at the end; shrinking from 3 to 2 drops the last one.
    QVector<Meter::IReadingPtr> current = readings();
    if (current.size() != count) {
        current.resize(count);
        setSlots(current);
    }
    m_count = count;
    // Catches a restored index outside the slots: with a count of 2, index 2 or -1 becomes 0,
    // while 1 is kept.
    if (currentIndex() < 0 || currentIndex() >= count)
        m_currentIndex = 0;
}

Meter::IReadingPtr LuvMeasurementType::source() const
{
    // Outside spectral mode slot 0 holds the reference, so a null pointer is returned rather than
    // the wrong reading.
    return useSpectral() ? MeasurementType::reading(0) : Meter::IReadingPtr();
}

Meter::IReadingPtr LuvMeasurementType::reference() const
{
    return MeasurementType::reading(useSpectral() ? 1 : 0);
}

Meter::IReadingPtr LuvMeasurementType::sample() const
{
    return MeasurementType::reading(useSpectral() ? 2 : 1);
}

void LuvMeasurementType::setSource(Meter::IReadingPtr reading)
{
    // Ignored outside spectral mode, where writing slot 0 would overwrite the reference.
    if (useSpectral())
        setReading(0, reading);
}

void LuvMeasurementType::setReference(Meter::IReadingPtr reading)
{
    setReading(useSpectral() ? 1 : 0, reading);
}

void LuvMeasurementType::setSample(Meter::IReadingPtr reading)
{
    setReading(useSpectral() ? 2 : 1, reading);
}

} // namespace Measurements
