/*
 * Puts one standard measurement type into the inherited list as soon as the factory is
 * constructed.
 */
#include "calibrationmeasurementtypefactory.h"

#include <mensurix/standardmeasurement.h>

namespace Calibrator {

CalibrationMeasurementTypeFactory::CalibrationMeasurementTypeFactory(QObject *parent)
    : Application::MeasurementTypeFactory(parent)
{
    m_types.append(new Measurements::StandardMeasurementType(nullptr));
}

} // namespace Calibrator
