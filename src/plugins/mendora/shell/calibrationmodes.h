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

// The test and tools modes; their pages come with the modes' own work,
// until then they are empty. The Inspect mode is in inspect/.
class TestMode : public Application::IModeWidget
{
    Q_OBJECT

public:
    TestMode(Application::IApplication *application, QWidget *parent = nullptr);
};

class ToolsMode : public Application::IModeWidget
{
    Q_OBJECT

public:
    ToolsMode(Application::IApplication *application, QWidget *parent = nullptr);
};

} // namespace Calibrator
