#pragma once

#include <corvane/kinds/rgbfield.h>

namespace Measurements {

// The RGB values of the calibration programs: a reading of all-zero values
// shows black.
class RGBDataField : public Application::RGBField
{
    Q_OBJECT

public:
    RGBDataField(RGBDataType type, int id, QString const &name, QString const &header,
                 QString const &group, double scale, QString const &format, bool showInMenu,
                 bool autoShow, bool visible);
    ~RGBDataField() override;
};

} // namespace Measurements
