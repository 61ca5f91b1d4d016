#pragma once

#include <corvane/kinds/gammafield.h>

namespace Measurements {

// The calibration programs' gamma fields: the shared field as it stands,
// under the class name their field lists store.
class GammaDataField : public Application::GammaField
{
    Q_OBJECT

public:
    using GammaField::GammaField;
};

} // namespace Measurements
