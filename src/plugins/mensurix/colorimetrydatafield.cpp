#include "colorimetrydatafield.h"

#include "internal/tristimulusvalues.h"

namespace Measurements {

ColorimetryDataField::ColorimetryDataField(ColorimetryFieldType type, int id, QString const &name,
                                           QString const &header, QString const &group,
                                           double scale, QString const &format, bool showInMenu,
                                           bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

ColorimetryDataField::~ColorimetryDataField() = default;

bool ColorimetryDataField::supportsUserFormatting() const
{
    return m_type >= X && m_type <= Z10;
}

bool ColorimetryDataField::hasData(Application::IMeasurementPtr measurement) const
{
    Meter::IReadingPtr hold;
    Colorimeter::ITristimulusReading *reading
        = Application::tristimulusReadingOf(measurement, hold);
    return reading && Internal::hasTristimulusValue(m_type, *reading);
}

QVariant ColorimetryDataField::data(Application::IMeasurementPtr measurement, bool formatted) const
{
    Meter::IReadingPtr hold;
    Colorimeter::ITristimulusReading *reading
        = Application::tristimulusReadingOf(measurement, hold);
    if (!reading)
        return QVariant();
    return Internal::tristimulusValue(*this, m_type, *reading, formatted);
}

} // namespace Measurements
