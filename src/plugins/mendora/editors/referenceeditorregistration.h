#pragma once

namespace Calibrator {

// Fills the Calibrate mode's editor table with the reference calibration
// editors (radiometric 6, exposure linearity 7, range 8, absolute 9); the
// plug-in does it when it starts.
void registerReferenceCalibrationEditors();

} // namespace Calibrator
