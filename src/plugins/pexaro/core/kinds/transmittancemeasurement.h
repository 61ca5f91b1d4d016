#pragma once

#include <corvane/kinds/transmittancemeasurement.h>

namespace Pexaro {

// The measuring program's transmittance, which its archives and state files store under
// these class names.
class TransmittanceMeasurement : public Application::Kinds::TransmittanceMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::TransmittanceMeasurement::TransmittanceMeasurement;
    // The archives may hold any number of slots: kept as read.
    bool settlesRestoredSlots() const override { return false; }
};

class TransmittanceMeasurementType : public Application::Kinds::TransmittanceMeasurementType
{
    Q_OBJECT

public:
    // With the kind's action for the program's menu.
    explicit TransmittanceMeasurementType(QObject *parent = nullptr);

private:
    Application::Measurement *newMeasurement(Meter::IReadingPtr source,
                                             Meter::IReadingPtr sample) const override
    {
        return new TransmittanceMeasurement(source, sample);
    }
};

} // namespace Pexaro
