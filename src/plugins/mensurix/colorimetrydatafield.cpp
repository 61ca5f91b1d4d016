/*
 * Puts a separate enum in front of the tristimulus field and answers calls that carry a spectral
 * range with the plain value.
 */
#include "colorimetrydatafield.h"

namespace Measurements {

// The type is converted by number, so both enums must agree value for value: X10 is passed on as
// 3.
ColorimetryDataField::ColorimetryDataField(ColorimetryFieldType type, int id, QString const &name,
                                           QString const &header, QString const &group,
                                           double scale, QString const &format, bool showInMenu,
                                           bool autoShow, bool visible)
    : TristimulusDataField(TristimulusFieldType(type), id, name, header, group, scale, format,
                           showInMenu, autoShow, visible)
{ }

ColorimetryDataField::~ColorimetryDataField() = default;

QVariant ColorimetryDataField::data(Application::IMeasurementPtr measurement,
                                    Spectrane::SpectralRange const &, bool formatted) const
{
    return data(measurement, formatted);
}

} // namespace Measurements
