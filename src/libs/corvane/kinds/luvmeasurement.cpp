#include "luvmeasurement.h"

#include "internal/readingrules.h"
#include "restoredslots.h"

#include <corvane/model/readingresults.h>

namespace Application {
namespace Kinds {

namespace {
Application::MeasurementTypeId const luvId = static_cast<Application::MeasurementTypeId>(7);
} // namespace

LuvMeasurement::LuvMeasurement()
    : LuvMeasurement(SourceRule::Unchecked)
{ }

LuvMeasurement::LuvMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                               Meter::IReadingPtr sample)
    : LuvMeasurement(SourceRule::Unchecked, source, reference, sample)
{ }

LuvMeasurement::LuvMeasurement(Meter::IReadingPtr reference, Meter::IReadingPtr sample)
    : LuvMeasurement(SourceRule::Unchecked, nullptr, reference, sample)
{ }

LuvMeasurement::LuvMeasurement(SourceRule rule)
    : WhiteReferencedMeasurement(luvId, rule)
{ }

LuvMeasurement::LuvMeasurement(SourceRule rule, Meter::IReadingPtr source,
                               Meter::IReadingPtr reference, Meter::IReadingPtr sample)
    : WhiteReferencedMeasurement(luvId, rule, source, reference, sample)
{ }

LuvMeasurement::~LuvMeasurement() = default;

void LuvMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                 Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    settleRestoredSlots(*this, luvId, 3, { 3 });
    update();
}

LuvMeasurement *LuvMeasurementType::measurementOf(Meter::IReadingPtr source,
                                                  Meter::IReadingPtr reference,
                                                  Meter::IReadingPtr sample) const
{
    LuvMeasurement *const measurement = newMeasurement();
    measurement->setSourceReferenceSample(source, reference, sample);
    return measurement;
}

LuvMeasurementType::LuvMeasurementType(QObject *parent)
    : Application::MeasurementType(parent)
{
    m_id = luvId;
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
    if (useSpectral()) {
        Meter::IReadingPtr const s = source();
        if (!s)
            return Application::IMeasurementPtr();
        return Application::IMeasurementPtr(measurementOf(s, r, p));
    }
    return Application::IMeasurementPtr(measurementOf(nullptr, r, p));
}

QString LuvMeasurementType::measurementName(int slot) const
{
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
    setSlots(QVector<Meter::IReadingPtr>(m_count));
    if (currentIndex() >= m_count)
        setCurrentIndex(0);
    emit changed();
}

void LuvMeasurementType::resizeSlots(int count)
{
    QVector<Meter::IReadingPtr> current = readings();
    if (current.size() != count) {
        current.resize(count);
        setSlots(current);
    }
    m_count = count;
    if (currentIndex() < 0 || currentIndex() >= count)
        m_currentIndex = 0;
}

Meter::IReadingPtr LuvMeasurementType::source() const
{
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

} // namespace Kinds
} // namespace Application
