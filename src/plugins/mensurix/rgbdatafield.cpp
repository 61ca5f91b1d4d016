/*
 * Adapts the shared RGB field to this plug-in by fixing its second argument to true and passing
 * the other arguments on unchanged.
 */
#include "rgbdatafield.h"

namespace Measurements {

RGBDataField::RGBDataField(RGBDataType type, int id, QString const &name, QString const &header,
                           QString const &group, double scale, QString const &format,
                           bool showInMenu, bool autoShow, bool visible)
    : RGBField(type, true, id, name, header, group, scale, format, showInMenu, autoShow, visible)
{ }

RGBDataField::~RGBDataField() = default;

} // namespace Measurements
