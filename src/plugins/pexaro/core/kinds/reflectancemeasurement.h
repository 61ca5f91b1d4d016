#pragma once

#include <corvane/kinds/reflectancemeasurement.h>

namespace Pexaro {

// The measuring program's reflectance, which its archives and state files store under
// these class names.
class ReflectanceMeasurement : public Application::Kinds::ReflectanceMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::ReflectanceMeasurement::ReflectanceMeasurement;
    // The archives may hold any number of slots: kept as read.
    bool settlesRestoredSlots() const override { return false; }
};

class ReflectanceMeasurementType : public Application::Kinds::ReflectanceMeasurementType
{
    Q_OBJECT

public:
    // With the kind's action for the program's menu.
    explicit ReflectanceMeasurementType(QObject *parent = nullptr);

private:
    ReflectanceMeasurement *newMeasurement() const override { return new ReflectanceMeasurement; }
};

} // namespace Pexaro
