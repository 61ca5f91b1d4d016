#include "rgbdatafield.h"

#include "internal/tristimulusvalues.h"

namespace Measurements {

RGBDataField::RGBDataField(RGBDataType type, int id, QString const &name, QString const &header,
                           QString const &group, double scale, QString const &format,
                           bool showInMenu, bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

RGBDataField::~RGBDataField() = default;

bool RGBDataField::supportsUserFormatting() const
{
    return m_type >= R && m_type <= B;
}

void RGBDataField::setColorProfile(Spectrane::ColorProfile const &profile)
{
    if (profile != m_profile)
        m_profile = profile;
}

void RGBDataField::updateTooltip() { }

bool RGBDataField::hasData(Application::IMeasurementPtr measurement) const
{
    if (!m_profile.isValid())
        return false;
    Meter::IReadingPtr hold;
    Colorimeter::ITristimulusReading *reading = Internal::tristimulusOf(measurement, hold);
    return reading && reading->tristimulus(Spectrane::CIE1931_2Degree).isTristimulus();
}

QVariant RGBDataField::data(Application::IMeasurementPtr measurement, bool formatted) const
{
    if (!Internal::measurementOf(measurement) || !m_profile.isValid())
        return QVariant();
    Meter::IReadingPtr hold;
    Colorimeter::ITristimulusReading *reading = Internal::tristimulusOf(measurement, hold);
    if (!reading)
        return QVariant();
    // Emptiness is not tested: an all-zero value gives black.
    Spectrane::Tristimulus const t = reading->tristimulus(Spectrane::CIE1931_2Degree);
    if (!t.isTristimulus())
        return QVariant();
    return Application::rgbFieldValue(m_profile, t, m_type, factor(), formatStyle(), formatted);
}

} // namespace Measurements
