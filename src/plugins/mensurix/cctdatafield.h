#pragma once

#include <corvane/kinds/cctfield.h>

namespace Measurements {

// The colour temperature fields of the calibration programs: always the CIE
// 1931 observer; a value that is not finite shows nothing.
class CCTDataField : public Application::CCTField
{
    Q_OBJECT

public:
    CCTDataField(CCTFieldType type, int id, QString const &name, QString const &header,
                 QString const &group, double scale, QString const &format, bool showInMenu,
                 bool autoShow, bool visible);
    ~CCTDataField() override;
};

} // namespace Measurements
