/*
 * Turns a measurement's reading into one RGB value or code. hasData() and data() apply the same
 * two conditions, a valid profile and a usable value from tristimulusOf(), so they agree on when
 * there is something to show; rgbFieldValue() then does the conversion and formatting.
 */
#include "rgbfield.h"

#include <corvane/model/fieldvalues.h>

#include <colorimeter/ireadings.h>

namespace Application {

RGBField::RGBField(RGBDataType type, bool emptyReadingCounts, int id, QString const &name,
                   QString const &header, QString const &group, double scale, QString const &format,
                   bool showInMenu, bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
    , m_emptyReadingCounts(emptyReadingCounts)
{ }

RGBField::~RGBField() = default;

bool RGBField::supportsUserFormatting() const
{
    // True for kinds 0 to 2 only; the codes, from R8 = 3 upwards, take no user format.
    return m_type >= R && m_type <= B;
}

void RGBField::setColorProfile(Spectrane::ColorProfile const &profile)
{
    if (profile != m_profile)
        m_profile = profile;
}

void RGBField::updateTooltip() { }

bool RGBField::tristimulusOf(IMeasurementPtr const &measurement, Spectrane::Tristimulus &out) const
{
    // Declared in this scope so that whatever the call stores in it lives until the raw pointer
    // has been used.
    Meter::IReadingPtr hold;
    Colorimeter::ITristimulusReading const *reading = tristimulusReadingOf(measurement, hold);
    if (!reading)
        return false;
    out = reading->tristimulus(Spectrane::CIE1931_2Degree);
    // With m_emptyReadingCounts false, an empty value counts as no data at all.
    return out.isTristimulus() && (m_emptyReadingCounts || !out.isEmpty());
}

bool RGBField::hasData(IMeasurementPtr measurement) const
{
    Spectrane::Tristimulus t;
    return m_profile.isValid() && tristimulusOf(measurement, t);
}

QVariant RGBField::data(IMeasurementPtr measurement, bool formatted) const
{
    Spectrane::Tristimulus t;
    if (!m_profile.isValid() || !tristimulusOf(measurement, t))
        return QVariant();
    return rgbFieldValue(m_profile, t, m_type, factor(), formatStyle(), formatted);
}

} // namespace Application
