#include "calibrationmodes.h"

namespace Calibrator {

TestMode::TestMode(Application::IApplication *application, QWidget *parent)
    : Application::IModeWidget(application, parent)
{
    setNumber(CalibrationModeTest);
}

ToolsMode::ToolsMode(Application::IApplication *application, QWidget *parent)
    : Application::IModeWidget(application, parent)
{
    setNumber(CalibrationModeTools);
}

} // namespace Calibrator
