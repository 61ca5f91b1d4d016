#pragma once

#include <corvane/kinds/transmittancemeasurement.h>

namespace Measurements {

// The calibration programs' transmittance, which their archives and state files store under
// these class names.
class TransmittanceMeasurement : public Application::Kinds::TransmittanceMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::TransmittanceMeasurement::TransmittanceMeasurement;
};

class TransmittanceMeasurementType : public Application::Kinds::TransmittanceMeasurementType
{
    Q_OBJECT

public:
    using Application::Kinds::TransmittanceMeasurementType::TransmittanceMeasurementType;

private:
    Application::Measurement *newMeasurement(Meter::IReadingPtr source,
                                             Meter::IReadingPtr sample) const override
    {
        return new TransmittanceMeasurement(source, sample);
    }
};

} // namespace Measurements
