#pragma once

#include <corvane/kinds/standardmeasurement.h>

namespace Measurements {

// The calibration programs' standard measurement, which their archives and state files store under
// these class names.
class StandardMeasurement : public Application::Kinds::StandardMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::StandardMeasurement::StandardMeasurement;
};

class StandardMeasurementType : public Application::Kinds::StandardMeasurementType
{
    Q_OBJECT

public:
    using Application::Kinds::StandardMeasurementType::StandardMeasurementType;

private:
    StandardMeasurement *newMeasurement() const override { return new StandardMeasurement; }
};

} // namespace Measurements
