#pragma once

#include <corvane/kinds/tristimulusfield.h>

namespace Measurements {

// The tristimulus fields of the calibration programs: always the CIE 1931
// or CIE 1964 observer; X10 and Z10 need a full CIE 1931 value; a value
// that is not finite shows nothing; a measurement without a spectrum
// answers for a range from its reading.
class TristimulusDataField : public Application::TristimulusField
{
    Q_OBJECT

public:
    TristimulusDataField(TristimulusFieldType type, int id, QString const &name,
                         QString const &header, QString const &group, double scale,
                         QString const &format, bool showInMenu, bool autoShow, bool visible);
    ~TristimulusDataField() override;
};

} // namespace Measurements
