#pragma once

#include <corvane/kinds/contrastmeasurement.h>

namespace Pexaro {

// The measuring program's contrast, which its archives and state files store under
// these class names.
class ContrastMeasurement : public Application::Kinds::ContrastMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::ContrastMeasurement::ContrastMeasurement;
    // The archives may hold any number of slots: kept as read.
    bool settlesRestoredSlots() const override { return false; }
};

class ContrastMeasurementType : public Application::Kinds::ContrastMeasurementType
{
    Q_OBJECT

public:
    // With the kind's action for the program's menu.
    explicit ContrastMeasurementType(QObject *parent = nullptr);

private:
    Application::Measurement *newMeasurement(Meter::IReadingPtr dark,
                                             Meter::IReadingPtr light) const override
    {
        return new ContrastMeasurement(dark, light);
    }
};

} // namespace Pexaro
