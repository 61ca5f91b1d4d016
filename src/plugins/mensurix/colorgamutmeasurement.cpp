/*
 * Collects one reading for each of three colour patches and bundles them into a single
 * measurement. The type's slots follow the order of the patch name table, which also decides how
 * many slots there are, and createMeasurement() passes the readings on in that order.
 */
#include "colorgamutmeasurement.h"

#include <corvane/kinds/restoredslots.h>
#include <corvane/kinds/typeaction.h>

#include <QAction>

namespace Measurements {

namespace {
Application::MeasurementTypeId const colorGamutMeasurementKindId
    = static_cast<Application::MeasurementTypeId>(102);
char const *const colorGamutMeasurementPatchNames[]
    = { "Red (255, 0, 0)", "Green (0, 255, 0)", "Blue (0, 0, 255)" };
// Derived from the table, so a patch added there gets its slot as well: with 8-byte pointers, 24 /
// 8 = 3.
int const colorGamutMeasurementPatchCount
    = int(sizeof(colorGamutMeasurementPatchNames) / sizeof(colorGamutMeasurementPatchNames[0]));
} // namespace

ColorGamutMeasurement::ColorGamutMeasurement()
    : Application::Measurement(colorGamutMeasurementKindId)
{ }

ColorGamutMeasurement::ColorGamutMeasurement(QList<Meter::IReadingPtr> const &readings)
    : Application::Measurement(colorGamutMeasurementKindId)
{
    // The slots are sized to the list before the readings go in; the count comes from the caller,
    // not from the patch table.
    setCount(readings.size());
    setReadings(readings);
}

ColorGamutMeasurement::~ColorGamutMeasurement() = default;

Meter::IReadingPtr ColorGamutMeasurement::reading() const
{
    return Meter::IReadingPtr();
}

void ColorGamutMeasurement::serialize(QMap<QString, QVariant> &data,
                                      Core::ISerializationContext *context) const
{
    Application::Measurement::serialize(data, context);
}

void ColorGamutMeasurement::deserialize(QMap<QString, QVariant> const &data,
                                        Core::ISerializationContext *context)
{
    Application::Measurement::deserialize(data, context);
    Application::Kinds::settleRestoredSlots(*this, colorGamutMeasurementKindId, 0);
}

ColorGamutMeasurementType::ColorGamutMeasurementType(QObject *parent)
    : Application::SeriesMeasurementType(parent)
{
    m_id = colorGamutMeasurementKindId;
    m_count = colorGamutMeasurementPatchCount;
    m_readings.resize(m_count);
    m_action = Application::Kinds::createTypeAction(this, QString(), tr("Color Gamut"), QString(),
                                                    tr("Color Gamut (Red, Green, Blue)"));
}

ColorGamutMeasurementType::~ColorGamutMeasurementType() = default;

Application::IMeasurementPtr ColorGamutMeasurementType::createMeasurement()
{
    // The qualified call uses MeasurementType's own check, bypassing any override in a class
    // derived from it.
    if (!MeasurementType::containsMeasurement())
        return Application::IMeasurementPtr();
    return Application::IMeasurementPtr(new ColorGamutMeasurement(readings().toList()));
}

bool ColorGamutMeasurementType::supportsMultipleMeasurements() const
{
    return true;
}

QString ColorGamutMeasurementType::measurementName(int slot) const
{
    // Guards the array access below: 0 to 2 are valid, while -1 or 3 gives an empty name.
    if (slot < 0 || slot >= colorGamutMeasurementPatchCount)
        return QString();
    return QString::fromLatin1(colorGamutMeasurementPatchNames[slot]);
}

} // namespace Measurements
