#pragma once

#include <corvane/measurementtypes/measurementtypefactory.h>

namespace Calibrator {

// The calibration program's measurement types: the standard type alone.
class CalibrationMeasurementTypeFactory : public Application::MeasurementTypeFactory
{
public:
    explicit CalibrationMeasurementTypeFactory(QObject *parent = nullptr);
};

} // namespace Calibrator
