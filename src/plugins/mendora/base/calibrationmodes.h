#pragma once

namespace Calibrator {

// The type numbers of the calibration workspace's modes.
enum CalibrationModeType : int {
    CalibrationModeCalibrate = 0,
    CalibrationModeTest = 1,
    CalibrationModeTools = 2,
    CalibrationModeInspect = 3
};

} // namespace Calibrator
