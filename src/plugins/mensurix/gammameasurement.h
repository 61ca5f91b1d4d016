#pragma once

#include <corvane/kinds/gammameasurement.h>

namespace Measurements {

// The calibration programs' gamma series, which their archives and state files store under
// these class names.
class GammaMeasurement : public Application::Kinds::GammaMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::GammaMeasurement::GammaMeasurement;
};

class GammaMeasurementType : public Application::Kinds::GammaMeasurementType
{
    Q_OBJECT

public:
    using Application::Kinds::GammaMeasurementType::GammaMeasurementType;

private:
    GammaMeasurement *newMeasurement() const override { return new GammaMeasurement; }
};

} // namespace Measurements
