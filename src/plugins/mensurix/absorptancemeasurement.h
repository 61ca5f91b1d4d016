#pragma once

#include <corvane/kinds/absorptancemeasurement.h>

namespace Measurements {

// The calibration programs' absorptance, which their archives and state files store under
// these class names.
class AbsorptanceMeasurement : public Application::Kinds::AbsorptanceMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::AbsorptanceMeasurement::AbsorptanceMeasurement;
};

class AbsorptanceMeasurementType : public Application::Kinds::AbsorptanceMeasurementType
{
    Q_OBJECT

public:
    using Application::Kinds::AbsorptanceMeasurementType::AbsorptanceMeasurementType;

private:
    Application::Measurement *newMeasurement(Meter::IReadingPtr source,
                                             Meter::IReadingPtr sample) const override
    {
        return new AbsorptanceMeasurement(source, sample);
    }
};

} // namespace Measurements
