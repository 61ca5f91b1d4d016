/*
 * Pairs a dark reading with a light one and derives three contrast figures from them. The
 * measurement type fills the same two slots, dark in 0 and light in 1, and createMeasurement()
 * moves on to a ContrastMeasurement only when both are there. Each figure has one overload for a
 * standard observer type and one for a supplied colour matching function; both read the slots
 * afresh on each call.
 */
#include "contrastmeasurement.h"

#include "internal/kinddata.h"

#include <corvane/model/readingresults.h>

namespace Measurements {

namespace {
// Shared by the measurement, its restore step and the measurement type, so the three cannot drift
// apart.
Application::MeasurementTypeId const contrastId = static_cast<Application::MeasurementTypeId>(5);
using Application::ContrastFigure;
} // namespace

ContrastMeasurement::ContrastMeasurement()
    : Application::Measurement(contrastId)
{
    // Sets up both slots at once, so dark() and light() have a slot to read even before a reading
    // is set.
    setCount(2);
}

// Dark comes first. Both parameters have the same type, so swapped arguments would compile and
// silently exchange the two slots.
ContrastMeasurement::ContrastMeasurement(Meter::IReadingPtr dark, Meter::IReadingPtr light)
    : ContrastMeasurement()
{
    setDark(dark);
    setLight(light);
}

ContrastMeasurement::~ContrastMeasurement() = default;

void ContrastMeasurement::setDark(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

void ContrastMeasurement::setLight(Meter::IReadingPtr reading)
{
    setReading(1, reading);
}

Meter::IReadingPtr ContrastMeasurement::dark() const
{
    return Application::Measurement::reading(0);
}

Meter::IReadingPtr ContrastMeasurement::light() const
{
    return Application::Measurement::reading(1);
}

// The figures differ only in the ContrastFigure passed on; the dark reading goes before the light
// one in each call, and that order must be kept.
double ContrastMeasurement::contrastRatio(Spectrane::ColorMatchingFunctionType type) const
{
    return Application::contrastFigure(ContrastFigure::ContrastRatio, dark(), light(), type);
}

double
ContrastMeasurement::contrastRatio(QSharedPointer<Spectrane::ColorMatchingFunction> function) const
{
    return Application::contrastFigure(ContrastFigure::ContrastRatio, dark(), light(), function);
}

double ContrastMeasurement::rasterModulation(Spectrane::ColorMatchingFunctionType type) const
{
    return Application::contrastFigure(ContrastFigure::RasterModulation, dark(), light(), type);
}

double ContrastMeasurement::rasterModulation(
    QSharedPointer<Spectrane::ColorMatchingFunction> function) const
{
    return Application::contrastFigure(ContrastFigure::RasterModulation, dark(), light(), function);
}

double ContrastMeasurement::depthOfModulation(Spectrane::ColorMatchingFunctionType type) const
{
    return Application::contrastFigure(ContrastFigure::DepthOfModulation, dark(), light(), type);
}

double ContrastMeasurement::depthOfModulation(
    QSharedPointer<Spectrane::ColorMatchingFunction> function) const
{
    return Application::contrastFigure(ContrastFigure::DepthOfModulation, dark(), light(),
                                       function);
}

void ContrastMeasurement::serialize(QMap<QString, QVariant> &data,
                                    Core::ISerializationContext *context) const
{
    Application::Measurement::serialize(data, context);
}

void ContrastMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                      Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    // Runs after the base has restored the stored state, and passes the kind and the slot count of
    // 2 that the default constructor sets.
    Internal::settleRestoredSlots(*this, contrastId, 2, { 2 });
}

ContrastMeasurementType::ContrastMeasurementType(QObject *parent)
    : Application::MeasurementType(parent)
{
    m_id = contrastId;
    m_count = 2;
    // Gives slots 0 and 1 their storage before a reading arrives; the size must stay equal to
    // m_count.
    m_readings.resize(m_count);
}

ContrastMeasurementType::~ContrastMeasurementType() = default;

Application::IMeasurementPtr ContrastMeasurementType::createMeasurement()
{
    // Local copies make sure that the pointers checked are the very ones stored in the
    // measurement. With only a dark reading set, the result is a null pointer.
    Meter::IReadingPtr const d = dark();
    Meter::IReadingPtr const l = light();
    if (!d || !l)
        return Application::IMeasurementPtr();
    return Application::IMeasurementPtr(new ContrastMeasurement(d, l));
}

QString ContrastMeasurementType::measurementName(int slot) const
{
    // These labels must follow the slot order of setDark() and setLight(); any other slot, such as
    // 2, has an empty name.
    switch (slot) {
    case 0:
        return QStringLiteral("Dark");
    case 1:
        return QStringLiteral("Light");
    default:
        return QString();
    }
}

Meter::IReadingPtr ContrastMeasurementType::dark() const
{
    return MeasurementType::reading(0);
}

Meter::IReadingPtr ContrastMeasurementType::light() const
{
    return MeasurementType::reading(1);
}

void ContrastMeasurementType::setDark(Meter::IReadingPtr reading)
{
    setReading(0, reading);
}

void ContrastMeasurementType::setLight(Meter::IReadingPtr reading)
{
    setReading(1, reading);
}

} // namespace Measurements
