#pragma once

namespace Calibrator {

// Fills the Calibrate mode's editor table with the sensor calibration
// editors; the plug-in does it when it starts.
void registerSensorCalibrationEditors();

} // namespace Calibrator
