/*
 * Collects readings of eight colour patches and bundles them into one measurement that only holds
 * them. The type sizes its slots from the patch name table and passes the filled slots on in table
 * order, so the table governs both the prompts and the layout of the result.
 */
#include "colorvolumemeasurement.h"

#include <corvane/kinds/restoredslots.h>
#include <corvane/kinds/typeaction.h>

#include <QAction>

namespace Measurements {

namespace {
Application::MeasurementTypeId const colorVolumeMeasurementKindId
    = static_cast<Application::MeasurementTypeId>(103);
// A name's position is its slot number: white is slot 3 and black slot 7. Only the readings are
// handed to the measurement, not these names, so reordering the table changes what each slot
// means.
char const *const colorVolumeMeasurementPatchNames[]
    = { "Red (255, 0, 0)",       "Green (0, 255, 0)",     "Blue (0, 0, 255)",
        "White (255, 255, 255)", "Magenta (255, 0, 255)", "Yellow (255, 255, 0)",
        "Cyan (0, 255, 255)",    "Black (0, 0, 0)" };
// With 8-byte pointers this is 64 / 8 = 8; a new table entry raises the slot count without another
// edit.
int const colorVolumeMeasurementPatchCount
    = int(sizeof(colorVolumeMeasurementPatchNames) / sizeof(colorVolumeMeasurementPatchNames[0]));
} // namespace

ColorVolumeMeasurement::ColorVolumeMeasurement()
    : Application::Measurement(colorVolumeMeasurementKindId)
{ }

ColorVolumeMeasurement::ColorVolumeMeasurement(QList<Meter::IReadingPtr> const &readings)
    : Application::Measurement(colorVolumeMeasurementKindId)
{
    // Sizes the slots from the list before filling them, so a list of five would make five slots,
    // not eight.
    setCount(readings.size());
    setReadings(readings);
}

ColorVolumeMeasurement::~ColorVolumeMeasurement() = default;

Meter::IReadingPtr ColorVolumeMeasurement::reading() const
{
    return Meter::IReadingPtr();
}

void ColorVolumeMeasurement::serialize(QMap<QString, QVariant> &data,
                                       Core::ISerializationContext *context) const
{
    Application::Measurement::serialize(data, context);
}

void ColorVolumeMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                         Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    // The 0 goes with a default constructor that sets no slot count, where the two-reading kinds
    // pass 2.
    Application::Kinds::settleRestoredSlots(*this, colorVolumeMeasurementKindId, 0);
}

ColorVolumeMeasurementType::ColorVolumeMeasurementType(QObject *parent)
    : Application::SeriesMeasurementType(parent)
{
    m_id = colorVolumeMeasurementKindId;
    m_count = colorVolumeMeasurementPatchCount;
    m_readings.resize(m_count);
    m_action = Application::Kinds::createTypeAction(this, QString(), tr("Color Volume"), QString(),
                                                    tr("Volume Color Reproduction Capability"));
}

ColorVolumeMeasurementType::~ColorVolumeMeasurementType() = default;

Application::IMeasurementPtr ColorVolumeMeasurementType::createMeasurement()
{
    // Without this check a measurement could be built from slots that are still empty.
    if (!MeasurementType::containsMeasurement())
        return Application::IMeasurementPtr();
    return Application::IMeasurementPtr(new ColorVolumeMeasurement(readings().toList()));
}

bool ColorVolumeMeasurementType::supportsMultipleMeasurements() const
{
    return true;
}

QString ColorVolumeMeasurementType::measurementName(int slot) const
{
    // Slots outside 0 to 7 must not reach the array; they get an empty name.
    if (slot < 0 || slot >= colorVolumeMeasurementPatchCount)
        return QString();
    return QString::fromLatin1(colorVolumeMeasurementPatchNames[slot]);
}

} // namespace Measurements
