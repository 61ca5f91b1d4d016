#pragma once

#include <corvane/kinds/standardmeasurement.h>

namespace Pexaro {

// The measuring program's standard measurement, which its archives and state files store under
// these class names.
class StandardMeasurement : public Application::Kinds::StandardMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::StandardMeasurement::StandardMeasurement;
    // The archives may hold any number of slots: kept as read.
    bool settlesRestoredSlots() const override { return false; }
};

class StandardMeasurementType : public Application::Kinds::StandardMeasurementType
{
    Q_OBJECT

public:
    // With the kind's action for the program's menu.
    explicit StandardMeasurementType(QObject *parent = nullptr);

private:
    StandardMeasurement *newMeasurement() const override { return new StandardMeasurement; }
};

} // namespace Pexaro
