#pragma once

#include <corvane/kinds/chromaticityfield.h>

namespace Measurements {

// The chromaticity coordinates of the calibration programs: always the CIE
// 1931 observer for x to w', the CIE 1964 kinds asking for a full CIE 1931
// value too; a value that is not finite shows nothing.
class CIEDataField : public Application::ChromaticityField
{
    Q_OBJECT

public:
    CIEDataField(CIEFieldType type, int id, QString const &name, QString const &header,
                 QString const &group, double scale, QString const &format, bool showInMenu,
                 bool autoShow, bool visible);
    ~CIEDataField() override;
};

} // namespace Measurements
