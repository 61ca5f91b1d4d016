#pragma once

#include <corvane/kinds/labmeasurement.h>

namespace Pexaro {

// The measuring program's L*a*b* measurement, which its archives and state files store under
// these class names.
class LabMeasurement : public Application::Kinds::LabMeasurement
{
    Q_OBJECT

public:
    // A source, where there is one, must be a tristimulus reading too.
    LabMeasurement()
        : Application::Kinds::LabMeasurement(SourceRule::Tristimulus)
    { }
    LabMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                   Meter::IReadingPtr sample)
        : Application::Kinds::LabMeasurement(SourceRule::Tristimulus, source, reference, sample)
    { }
    LabMeasurement(Meter::IReadingPtr reference, Meter::IReadingPtr sample)
        : Application::Kinds::LabMeasurement(SourceRule::Tristimulus, nullptr, reference, sample)
    { }

    // The archives may hold any number of slots: kept as read.
    bool settlesRestoredSlots() const override { return false; }
};

class LabMeasurementType : public Application::Kinds::LabMeasurementType
{
    Q_OBJECT

public:
    // With the kind's action for the program's menu.
    explicit LabMeasurementType(QObject *parent = nullptr);

private:
    LabMeasurement *newMeasurement() const override { return new LabMeasurement; }
};

} // namespace Pexaro
