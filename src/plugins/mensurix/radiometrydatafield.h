#pragma once

#include <corvane/kinds/ratiofield.h>

namespace Measurements {

// The radiometric ratios of the calibration programs; a value that is not
// finite (an optical density of a zero sample) shows nothing.
class RadiometryDataField
    : public Application::RatioFieldOf<Application::RatioField::Radiometric, true>
{
    Q_OBJECT

public:
    using RadiometryFieldType = RatioType;
    using RatioFieldOf::RatioFieldOf;
};

} // namespace Measurements
