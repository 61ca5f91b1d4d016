/*
 * Collects readings in three fixed slots, source at 0, reference at 1 and sample at 2, and turns
 * them into an L*a*b* measurement. The illuminated state steers the type: it decides whether slot
 * 0 is visible and required, and which sort of reading is accepted. createMeasurement returns a
 * null pointer until the slots that state needs are filled.
 */
#include "labmeasurement.h"

#include "measurementkind.h"

#include <colorimeter/ireadings.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

namespace Pexaro {

namespace {
// Shared by the measurement and its type, so that both carry the same id.
Application::MeasurementTypeId const labMeasurementKindId
    = static_cast<Application::MeasurementTypeId>(6);
} // namespace

LabMeasurement::LabMeasurement()
    : WhiteReferencedMeasurement(labMeasurementKindId, SourceRule::Tristimulus)
{ }

LabMeasurement::LabMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                               Meter::IReadingPtr sample)
    : WhiteReferencedMeasurement(labMeasurementKindId, SourceRule::Tristimulus, source, reference,
                                 sample)
{ }

// Without a source the base gets a null reading in its place.
LabMeasurement::LabMeasurement(Meter::IReadingPtr reference, Meter::IReadingPtr sample)
    : WhiteReferencedMeasurement(labMeasurementKindId, SourceRule::Tristimulus, nullptr, reference,
                                 sample)
{ }

LabMeasurement::~LabMeasurement() = default;

LabMeasurementType::LabMeasurementType(QObject *parent)
    : Application::MeasurementType(parent)
{
    m_id = labMeasurementKindId;
    m_count = 3;
    m_action = Internal::createTypeAction(this, QStringLiteral(":/pexaro/images/lab_64x64.png"),
                                          tr("L*a*b*"), QStringLiteral("Ctrl+M, 6"),
                                          tr("L*a*b* measurement"));
    // The hidden source has its slot from the start, so the indices mean the same whether
    // illuminated or not.
    m_readings.resize(m_count);
    // The source slot is hidden until illuminated: the first reading goes to
    // the reference.
    m_currentIndex = 1;
}

LabMeasurementType::~LabMeasurementType() = default;

bool LabMeasurementType::containsMeasurement() const
{
    if (!hasReading(1) || !hasReading(2))
        return false;
    // With slots 1 and 2 filled and 0 empty, this is true when not illuminated and false when
    // illuminated.
    return !isIlluminated() || hasReading(0);
}

// Applies the same conditions as containsMeasurement. When not illuminated, slot 0 is not
// consulted, so a reading left there has no effect.
Application::IMeasurementPtr LabMeasurementType::createMeasurement()
{
    if (!hasReading(1) || !hasReading(2))
        return Application::IMeasurementPtr();
    if (isIlluminated()) {
        if (!hasReading(0))
            return Application::IMeasurementPtr();
        return Application::IMeasurementPtr(new LabMeasurement(source(), reference(), sample()));
    }
    return Application::IMeasurementPtr(new LabMeasurement(reference(), sample()));
}

bool LabMeasurementType::supportsIllumination() const
{
    return true;
}

void LabMeasurementType::setIlluminated(bool illuminated)
{
    if (illuminated == isIlluminated())
        return;
    // The base state must change first, because isVisible reads it. Switching off while slot 0 is
    // current hides that slot, so the index has to move on; switching on hides nothing and the
    // index stays.
    MeasurementType::setIlluminated(illuminated);
    if (!isVisible(currentIndex()))
        setNextIndex();
    emit changed();
}

// Tests slot 0 alone and does not check the range: slot 5 would count as visible.
bool LabMeasurementType::isVisible(int slot) const
{
    return slot != 0 || isIlluminated();
}

void LabMeasurementType::setCurrentIndex(int index)
{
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

// The target slot plays no part: while illuminated, a reading for the reference or sample must be
// spectral too.
bool LabMeasurementType::isValidReading(Meter::IReadingPtr reading, QString &message)
{
    return Internal::isWhiteReferencedReading(reading, isIlluminated(), message);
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

} // namespace Pexaro
