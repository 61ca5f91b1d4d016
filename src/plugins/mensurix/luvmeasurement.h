#pragma once

#include <corvane/kinds/luvmeasurement.h>

namespace Measurements {

// The calibration programs' L*u*v* measurement, which their archives and state files store under
// these class names.
class LuvMeasurement : public Application::Kinds::LuvMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::LuvMeasurement::LuvMeasurement;
};

class LuvMeasurementType : public Application::Kinds::LuvMeasurementType
{
    Q_OBJECT

public:
    using Application::Kinds::LuvMeasurementType::LuvMeasurementType;

private:
    LuvMeasurement *newMeasurement() const override { return new LuvMeasurement; }
};

} // namespace Measurements
