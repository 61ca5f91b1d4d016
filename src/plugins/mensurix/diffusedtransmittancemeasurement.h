#pragma once

#include <corvane/kinds/diffusedtransmittancemeasurement.h>

namespace Measurements {

// The calibration programs' diffused transmittance, which their archives and state files store
// under these class names.
class DiffusedTransmittanceMeasurement : public Application::Kinds::DiffusedTransmittanceMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::DiffusedTransmittanceMeasurement::DiffusedTransmittanceMeasurement;
};

class DiffusedTransmittanceMeasurementType
    : public Application::Kinds::DiffusedTransmittanceMeasurementType
{
    Q_OBJECT

public:
    using Application::Kinds::DiffusedTransmittanceMeasurementType::
        DiffusedTransmittanceMeasurementType;

private:
    Application::Measurement *newMeasurement(Meter::IReadingPtr source,
                                             Meter::IReadingPtr sample) const override
    {
        return new DiffusedTransmittanceMeasurement(source, sample);
    }
};

} // namespace Measurements
