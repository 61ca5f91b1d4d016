#pragma once

#include <corvane/kinds/opticaldensitymeasurement.h>

namespace Pexaro {

// The measuring program's optical density, which its archives and state files store under
// these class names.
class OpticalDensityMeasurement : public Application::Kinds::OpticalDensityMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::OpticalDensityMeasurement::OpticalDensityMeasurement;
    // The archives may hold any number of slots: kept as read.
    bool settlesRestoredSlots() const override { return false; }
};

class OpticalDensityMeasurementType : public Application::Kinds::OpticalDensityMeasurementType
{
    Q_OBJECT

public:
    // With the kind's action for the program's menu.
    explicit OpticalDensityMeasurementType(QObject *parent = nullptr);

private:
    Application::Measurement *newMeasurement(Meter::IReadingPtr source,
                                             Meter::IReadingPtr sample) const override
    {
        return new OpticalDensityMeasurement(source, sample);
    }
};

} // namespace Pexaro
