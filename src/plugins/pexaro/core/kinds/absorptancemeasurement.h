#pragma once

#include <corvane/kinds/absorptancemeasurement.h>

namespace Pexaro {

// The measuring program's absorptance, which its archives and state files store under
// these class names.
class AbsorptanceMeasurement : public Application::Kinds::AbsorptanceMeasurement
{
    Q_OBJECT

public:
    // The slots take only tristimulus readings.
    AbsorptanceMeasurement()
        : Application::Kinds::AbsorptanceMeasurement(ReadingRule::Tristimulus)
    { }
    AbsorptanceMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr sample)
        : Application::Kinds::AbsorptanceMeasurement(ReadingRule::Tristimulus, source, sample)
    { }

    // The archives may hold any number of slots: kept as read.
    bool settlesRestoredSlots() const override { return false; }
};

class AbsorptanceMeasurementType : public Application::Kinds::AbsorptanceMeasurementType
{
    Q_OBJECT

public:
    // With the kind's action for the program's menu.
    explicit AbsorptanceMeasurementType(QObject *parent = nullptr);

private:
    Application::Measurement *newMeasurement(Meter::IReadingPtr source,
                                             Meter::IReadingPtr sample) const override
    {
        return new AbsorptanceMeasurement(source, sample);
    }
};

} // namespace Pexaro
