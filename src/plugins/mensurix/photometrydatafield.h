#pragma once

#include <corvane/kinds/ratiofield.h>

namespace Measurements {

// The photometric ratios of the calibration programs; a value that is not
// finite (an optical density of a zero sample) shows nothing.
class PhotometryDataField
    : public Application::RatioFieldOf<Application::RatioField::Photometric, true>
{
    Q_OBJECT

public:
    using PhotometryFieldType = RatioType;
    using RatioFieldOf::RatioFieldOf;
};

} // namespace Measurements
