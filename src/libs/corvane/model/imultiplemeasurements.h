#pragma once

#include <corvane/model/imeasurement.h>

namespace Application {

// A measurement that consists of measurements: code that walks a tree of
// measurements reaches the members through it.
class IMultipleMeasurements
{
public:
    virtual IMeasurementList measurements() const = 0;

protected:
    ~IMultipleMeasurements() = default;
};

} // namespace Application

#define Application_IMultipleMeasurements_iid "IMultipleMeasurements"
Q_DECLARE_INTERFACE(Application::IMultipleMeasurements, Application_IMultipleMeasurements_iid)
