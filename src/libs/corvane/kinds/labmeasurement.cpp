#include "labmeasurement.h"

#include "internal/readingrules.h"
#include "restoredslots.h"

#include <corvane/model/readingresults.h>

namespace Application {
namespace Kinds {

namespace {
Application::MeasurementTypeId const labId = static_cast<Application::MeasurementTypeId>(6);
} // namespace

LabMeasurement::LabMeasurement()
    : LabMeasurement(SourceRule::Unchecked)
{ }

LabMeasurement::LabMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                               Meter::IReadingPtr sample)
    : LabMeasurement(SourceRule::Unchecked, source, reference, sample)
{ }

LabMeasurement::LabMeasurement(Meter::IReadingPtr reference, Meter::IReadingPtr sample)
    : LabMeasurement(SourceRule::Unchecked, nullptr, reference, sample)
{ }

LabMeasurement::LabMeasurement(SourceRule rule)
    : WhiteReferencedMeasurement(labId, rule)
{ }

LabMeasurement::LabMeasurement(SourceRule rule, Meter::IReadingPtr source,
                               Meter::IReadingPtr reference, Meter::IReadingPtr sample)
    : WhiteReferencedMeasurement(labId, rule, source, reference, sample)
{ }

LabMeasurement::~LabMeasurement() = default;

void LabMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                 Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    settleRestoredSlots(*this, labId, 3, { 3 });
    update();
}

LabMeasurement *LabMeasurementType::measurementOf(Meter::IReadingPtr source,
                                                  Meter::IReadingPtr reference,
                                                  Meter::IReadingPtr sample) const
{
    LabMeasurement *const measurement = newMeasurement();
    measurement->setSourceReferenceSample(source, reference, sample);
    return measurement;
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
    if (isIlluminated()) {
        Meter::IReadingPtr const s = source();
        if (!s)
            return Application::IMeasurementPtr();
        return Application::IMeasurementPtr(measurementOf(s, r, p));
    }
    return Application::IMeasurementPtr(measurementOf(nullptr, r, p));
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
    moveToVisibleSlot();
    emit changed();
}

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

bool LabMeasurementType::isValidReading(Meter::IReadingPtr reading, QString &message)
{
    return Internal::illuminationRule(reading, isIlluminated(), message);
}

void LabMeasurementType::deserialize(QMap<QString, QVariant> const &data,
                                     Core::ISerializationContext *context)
{
    MeasurementType::deserialize(data, context);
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

} // namespace Kinds
} // namespace Application
