#pragma once

#include <corvane/kinds/labmeasurement.h>

namespace Measurements {

// The calibration programs' L*a*b* measurement, which their archives and state files store under
// these class names.
class LabMeasurement : public Application::Kinds::LabMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::LabMeasurement::LabMeasurement;
};

class LabMeasurementType : public Application::Kinds::LabMeasurementType
{
    Q_OBJECT

public:
    using Application::Kinds::LabMeasurementType::LabMeasurementType;

private:
    LabMeasurement *newMeasurement() const override { return new LabMeasurement; }
};

} // namespace Measurements
