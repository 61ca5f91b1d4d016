#pragma once

#include <corvane/kinds/opticaldensitymeasurement.h>

namespace Measurements {

// The calibration programs' optical density, which their archives and state files store under
// these class names.
class OpticalDensityMeasurement : public Application::Kinds::OpticalDensityMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::OpticalDensityMeasurement::OpticalDensityMeasurement;
};

class OpticalDensityMeasurementType : public Application::Kinds::OpticalDensityMeasurementType
{
    Q_OBJECT

public:
    using Application::Kinds::OpticalDensityMeasurementType::OpticalDensityMeasurementType;

private:
    Application::Measurement *newMeasurement(Meter::IReadingPtr source,
                                             Meter::IReadingPtr sample) const override
    {
        return new OpticalDensityMeasurement(source, sample);
    }
};

} // namespace Measurements
