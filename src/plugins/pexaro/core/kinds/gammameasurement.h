#pragma once

#include <corvane/kinds/gammameasurement.h>

namespace Pexaro {

// The measuring program's gamma series, which its archives and state files store under
// these class names.
class GammaMeasurement : public Application::Kinds::GammaMeasurement
{
    Q_OBJECT

public:
    using Application::Kinds::GammaMeasurement::GammaMeasurement;
    // The archives may hold any number of slots: kept as read.
    bool settlesRestoredSlots() const override { return false; }
};

class GammaMeasurementType : public Application::Kinds::GammaMeasurementType
{
    Q_OBJECT

public:
    // With the kind's action for the program's menu.
    explicit GammaMeasurementType(QObject *parent = nullptr);

private:
    GammaMeasurement *newMeasurement() const override { return new GammaMeasurement; }
};

} // namespace Pexaro
