/*
 * Captures a sample against a reference white, with an optional source ahead of them. The
 * reference and sample positions derive from referenceSlot(), so getters, setters and names shift
 * together when the source takes a slot. createMeasurement() gathers the readings and leaves the
 * making to measurementOf().
 */
#include "whitereferencedmeasurementtype.h"

namespace Application {
namespace Kinds {

WhiteReferencedMeasurementType::WhiteReferencedMeasurementType(Application::MeasurementTypeId id,
                                                               int count, QString sourceName,
                                                               QObject *parent)
    : Application::MeasurementType(parent)
    , m_sourceName(std::move(sourceName))
{
    // The count arrives as a parameter because hasSourceSlot() is pure virtual and cannot be asked
    // during construction.
    m_id = id;
    m_count = count;
    m_readings.resize(m_count);
}

WhiteReferencedMeasurementType::~WhiteReferencedMeasurementType() = default;

Application::IMeasurementPtr WhiteReferencedMeasurementType::createMeasurement()
{
    Meter::IReadingPtr const r = reference();
    Meter::IReadingPtr const p = sample();
    if (!r || !p)
        return Application::IMeasurementPtr();
    // An unneeded source is passed as null, even if its slot holds a reading.
    if (!needsSource())
        return measurementOf(nullptr, r, p);
    Meter::IReadingPtr const s = source();
    if (!s)
        return Application::IMeasurementPtr();
    return measurementOf(s, r, p);
}

QString WhiteReferencedMeasurementType::measurementName(int slot) const
{
    int const first = referenceSlot();
    // With a source slot, first is 1 and slot 0 gets the source's name. Without one, first is 0,
    // this range is empty, and slots 0 and 1 are reference and sample.
    if (slot >= 0 && slot < first)
        return m_sourceName;
    if (slot == first)
        return QStringLiteral("Reference (White Point)");
    if (slot == first + 1)
        return QStringLiteral("Sample");
    return QString();
}

Meter::IReadingPtr WhiteReferencedMeasurementType::source() const
{
    return hasSourceSlot() ? MeasurementType::reading(0) : Meter::IReadingPtr();
}

Meter::IReadingPtr WhiteReferencedMeasurementType::reference() const
{
    return MeasurementType::reading(referenceSlot());
}

Meter::IReadingPtr WhiteReferencedMeasurementType::sample() const
{
    return MeasurementType::reading(referenceSlot() + 1);
}

void WhiteReferencedMeasurementType::setSource(Meter::IReadingPtr reading)
{
    // Without this test the source would overwrite the reference, which then stands in slot 0.
    if (hasSourceSlot())
        setReading(0, reading);
}

void WhiteReferencedMeasurementType::setReference(Meter::IReadingPtr reading)
{
    setReading(referenceSlot(), reading);
}

void WhiteReferencedMeasurementType::setSample(Meter::IReadingPtr reading)
{
    setReading(referenceSlot() + 1, reading);
}

} // namespace Kinds
} // namespace Application
