#pragma once

#include <corvane/kinds/contrastmeasurement.h>

namespace Measurements {

// The calibration programs' contrast, which their archives and state files store under
// these class names.
class ContrastMeasurement : public Application::Kinds::ContrastMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::ContrastMeasurement::ContrastMeasurement;
};

class ContrastMeasurementType : public Application::Kinds::ContrastMeasurementType
{
    Q_OBJECT

public:
    using Application::Kinds::ContrastMeasurementType::ContrastMeasurementType;

private:
    Application::Measurement *newMeasurement(Meter::IReadingPtr dark,
                                             Meter::IReadingPtr light) const override
    {
        return new ContrastMeasurement(dark, light);
    }
};

} // namespace Measurements
