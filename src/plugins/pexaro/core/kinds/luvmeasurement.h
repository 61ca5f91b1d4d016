#pragma once

#include <corvane/kinds/luvmeasurement.h>

namespace Pexaro {

// The measuring program's L*u*v* measurement, which its archives and state files store under
// these class names.
class LuvMeasurement : public Application::Kinds::LuvMeasurement
{
    Q_OBJECT

public:
    // A source, where there is one, must be a tristimulus reading too.
    LuvMeasurement()
        : Application::Kinds::LuvMeasurement(SourceRule::Tristimulus)
    { }
    LuvMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                   Meter::IReadingPtr sample)
        : Application::Kinds::LuvMeasurement(SourceRule::Tristimulus, source, reference, sample)
    { }
    LuvMeasurement(Meter::IReadingPtr reference, Meter::IReadingPtr sample)
        : Application::Kinds::LuvMeasurement(SourceRule::Tristimulus, nullptr, reference, sample)
    { }

    // The archives may hold any number of slots: kept as read.
    bool settlesRestoredSlots() const override { return false; }
};

class LuvMeasurementType : public Application::Kinds::LuvMeasurementType
{
    Q_OBJECT

public:
    // With the kind's action for the program's menu.
    explicit LuvMeasurementType(QObject *parent = nullptr);

private:
    LuvMeasurement *newMeasurement() const override { return new LuvMeasurement; }
};

} // namespace Pexaro
