#pragma once

#include <corvane/kinds/diffusedtransmittancemeasurement.h>

namespace Pexaro {

// The measuring program's diffused transmittance, which its archives and state files store under
// these class names.
class DiffusedTransmittanceMeasurement : public Application::Kinds::DiffusedTransmittanceMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::DiffusedTransmittanceMeasurement::DiffusedTransmittanceMeasurement;
    // The archives may hold any number of slots: kept as read.
    bool settlesRestoredSlots() const override { return false; }
};

class DiffusedTransmittanceMeasurementType
    : public Application::Kinds::DiffusedTransmittanceMeasurementType
{
    Q_OBJECT

public:
    // With the kind's action for the program's menu.
    explicit DiffusedTransmittanceMeasurementType(QObject *parent = nullptr);

private:
    Application::Measurement *newMeasurement(Meter::IReadingPtr source,
                                             Meter::IReadingPtr sample) const override
    {
        return new DiffusedTransmittanceMeasurement(source, sample);
    }
};

} // namespace Pexaro
