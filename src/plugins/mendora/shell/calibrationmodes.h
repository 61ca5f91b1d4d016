#pragma once

#include <corvane/imodewidget.h>

namespace Calibrator {

// The type numbers of the calibration workspace's modes.
enum CalibrationModeType : int {
    CalibrationModeCalibrate = 0,
    CalibrationModeTest = 1,
    CalibrationModeTools = 2,
    CalibrationModeInspect = 3
};

// The inspection mode; its page comes with the mode's own work, until then
// it is empty. The Test and Tools modes live in testmode/ and tools/.
class InspectMode : public Application::IModeWidget
{
    Q_OBJECT

public:
    InspectMode(Application::IApplication *application, QWidget *parent = nullptr);
};

} // namespace Calibrator
