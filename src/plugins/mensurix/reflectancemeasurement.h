#pragma once

#include <corvane/kinds/reflectancemeasurement.h>

namespace Measurements {

// The calibration programs' reflectance, which their archives and state files store under
// these class names.
class ReflectanceMeasurement : public Application::Kinds::ReflectanceMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::ReflectanceMeasurement::ReflectanceMeasurement;
};

class ReflectanceMeasurementType : public Application::Kinds::ReflectanceMeasurementType
{
    Q_OBJECT

public:
    using Application::Kinds::ReflectanceMeasurementType::ReflectanceMeasurementType;

private:
    ReflectanceMeasurement *newMeasurement() const override { return new ReflectanceMeasurement; }
};

} // namespace Measurements
