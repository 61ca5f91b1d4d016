/*
 * Computes L*a*b* values from readings held in fixed slots: 0 source, 1 reference, 2 sample. The
 * type object collects the readings, offers the source slot only while illuminated, and creates a
 * measurement once the slots it needs are filled. The measurement works out its results in
 * update() and keeps them in m_results, where lookups by colour matching function type find them.
 * The slots must therefore be filled before update() runs, an order that the constructors and
 * deserialize() keep.
 */
#include "labmeasurement.h"

#include "internal/kinddata.h"
#include "internal/readingrules.h"

#include <corvane/readingresults.h>

namespace Measurements {

namespace {
// Shared by the measurement, its restore step and the type object, which must all agree on the
// kind.
Application::MeasurementTypeId const labId = static_cast<Application::MeasurementTypeId>(6);
} // namespace

LabMeasurement::LabMeasurement()
    : Application::Measurement(labId)
{
    // The other constructors delegate here first, so the three slots are set up before readings
    // are put in by index.
    setCount(3);
}

LabMeasurement::LabMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                               Meter::IReadingPtr sample)
    : LabMeasurement()
{
    setSource(source);
    setReference(reference);
    setSample(sample);
    update();
}

// Slot 0 gets no reading, but the count stays 3, so reference and sample keep slots 1 and 2 with
// or without a source.
LabMeasurement::LabMeasurement(Meter::IReadingPtr reference, Meter::IReadingPtr sample)
    : LabMeasurement()
{
    setReference(reference);
    setSample(sample);
    update();
}

LabMeasurement::~LabMeasurement() = default;

void LabMeasurement::setSource(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

void LabMeasurement::setReference(Meter::IReadingPtr reading)
{
    setReading(1, reading);
}

void LabMeasurement::setSample(Meter::IReadingPtr reading)
{
    setReading(2, reading);
}

Meter::IReadingPtr LabMeasurement::source() const
{
    return reading(0);
}

Meter::IReadingPtr LabMeasurement::reference() const
{
    return reading(1);
}

Meter::IReadingPtr LabMeasurement::sample() const
{
    return reading(2);
}

bool LabMeasurement::isValid() const
{
    // Spectral readings are tristimulus readings as well.
    return Application::Measurement::isValid() && Application::tristimulusReading(reference())
        && Application::tristimulusReading(sample());
}

void LabMeasurement::update()
{
    // Cleared before the check, so that an early return or the None case leaves no results of
    // earlier readings behind.
    m_results.clear();
    if (!Application::Measurement::isValid())
        return;
    Meter::IReadingPtr const s = source();
    Meter::IReadingPtr const r = reference();
    Meter::IReadingPtr const p = sample();
    switch (Application::lspaceCase(s, r, p)) {
    // Spectra can be weighted for either observer, so both results are stored; the Tristimulus
    // case stores the 2-degree one alone.
    case Application::LSpaceCase::Spectral:
        m_results.insert(Spectrane::CIE1931_2Degree,
                         Application::labOfReadings(s, r, p, Spectrane::CIE1931_2Degree));
        m_results.insert(Spectrane::CIE1964_10Degree,
                         Application::labOfReadings(s, r, p, Spectrane::CIE1964_10Degree));
        break;
    case Application::LSpaceCase::Tristimulus:
        m_results.insert(Spectrane::CIE1931_2Degree,
                         Application::labOfReadings(s, r, p, Spectrane::CIE1931_2Degree));
        break;
    case Application::LSpaceCase::None:
        break;
    }
}

Spectrane::Lab LabMeasurement::Lab(Spectrane::ColorMatchingFunctionType type) const
{
    // A type that update() did not store gives a default Lab, for example CIE1964_10Degree after
    // the Tristimulus case.
    return m_results.value(type, Spectrane::Lab());
}

Spectrane::Lab LabMeasurement::Lab(QSharedPointer<Spectrane::ColorMatchingFunction>) const
{
    return Spectrane::Lab();
}

Spectrane::Lab LabMeasurement::Lab(Meter::IReadingPtr reading,
                                   Spectrane::ColorMatchingFunctionType type) const
{
    // The value is worked out afresh for the given reading against the stored source and
    // reference, and m_results stays as it is.
    if (!Application::Measurement::isValid())
        return Spectrane::Lab();
    return Application::labOfReadings(source(), reference(), reading, type);
}

Spectrane::Lab LabMeasurement::Lab(Meter::IReadingPtr reading,
                                   QSharedPointer<Spectrane::ColorMatchingFunction> function) const
{
    if (!Application::Measurement::isValid())
        return Spectrane::Lab();
    return Application::labOfReadings(source(), reference(), reading, function);
}

void LabMeasurement::serialize(QMap<QString, QVariant> &data,
                               Core::ISerializationContext *context) const
{
    Application::Measurement::serialize(data, context);
}

void LabMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                 Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    Internal::settleRestoredSlots(*this, labId, 3, { 3 });
    // serialize() adds no results of its own, so they are recomputed here, after the slots have
    // been restored and settled.
    update();
}

LabMeasurementType::LabMeasurementType(QObject *parent)
    : Application::MeasurementType(parent)
{
    m_id = labId;
    m_count = 3;
    m_readings.resize(m_count);
    // The source slot is hidden until illuminated.
    m_currentIndex = 1;
}

LabMeasurementType::~LabMeasurementType() = default;

bool LabMeasurementType::containsMeasurement() const
{
    QVector<Meter::IReadingPtr> const current = readings();
    bool const illuminated = isIlluminated();
    // Slot 0 counts only when illuminated: with readings in slots 1 and 2 alone, the answer is
    // true without illumination and false with it.
    for (int slot = 0; slot < current.size(); ++slot)
        if ((slot != 0 || illuminated) && !current.at(slot))
            return false;
    return true;
}

Application::IMeasurementPtr LabMeasurementType::createMeasurement()
{
    Meter::IReadingPtr const r = reference();
    Meter::IReadingPtr const p = sample();
    if (!r || !p)
        return Application::IMeasurementPtr();
    // Without illumination the source slot is not consulted, so a reading still held there does
    // not reach the new measurement.
    if (isIlluminated()) {
        Meter::IReadingPtr const s = source();
        if (!s)
            return Application::IMeasurementPtr();
        return Application::IMeasurementPtr(new LabMeasurement(s, r, p));
    }
    return Application::IMeasurementPtr(new LabMeasurement(r, p));
}

bool LabMeasurementType::supportsIllumination() const
{
    return true;
}

void LabMeasurementType::setIlluminated(bool illuminated)
{
    if (illuminated == isIlluminated())
        return;
    MeasurementType::setIlluminated(illuminated);
    // Must follow the base call, since isVisible() depends on the new state; switching off while
    // slot 0 is current makes the index move on.
    moveToVisibleSlot();
    emit changed();
}

bool LabMeasurementType::isVisible(int slot) const
{
    return slot != 0 || isIlluminated();
}

void LabMeasurementType::setCurrentIndex(int index)
{
    // A request for the hidden source slot is dropped silently and the current index stays.
    if (!isVisible(index))
        return;
    MeasurementType::setCurrentIndex(index);
}

QString LabMeasurementType::measurementName(int slot) const
{
    switch (slot) {
    case 0:
        return QStringLiteral("Source (Spectral)");
    case 1:
        return QStringLiteral("Reference (White Point)");
    case 2:
        return QStringLiteral("Sample");
    default:
        return QString();
    }
}

bool LabMeasurementType::isValidReading(Meter::IReadingPtr reading, QString &message)
{
    return Internal::illuminationRule(reading, isIlluminated(), message);
}

void LabMeasurementType::deserialize(QMap<QString, QVariant> const &data,
                                     Core::ISerializationContext *context)
{
    MeasurementType::deserialize(data, context);
    // The restored index may be 0 while the type is not illuminated, so it is checked again after
    // the base class has loaded its state.
    moveToVisibleSlot();
}

void LabMeasurementType::moveToVisibleSlot()
{
    if (!isVisible(currentIndex()))
        setNextIndex();
}

Meter::IReadingPtr LabMeasurementType::source() const
{
    return MeasurementType::reading(0);
}

Meter::IReadingPtr LabMeasurementType::reference() const
{
    return MeasurementType::reading(1);
}

Meter::IReadingPtr LabMeasurementType::sample() const
{
    return MeasurementType::reading(2);
}

void LabMeasurementType::setSource(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

void LabMeasurementType::setReference(Meter::IReadingPtr reading)
{
    setReading(1, reading);
}

void LabMeasurementType::setSample(Meter::IReadingPtr reading)
{
    setReading(2, reading);
}

} // namespace Measurements
