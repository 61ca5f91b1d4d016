/*
 * Builds the inspection mode as a bare mode widget that carries only its number.
 */
#include "calibrationmodes.h"

namespace Calibrator {

InspectMode::InspectMode(Application::IApplication *application, QWidget *parent)
    : Application::IModeWidget(application, parent)
{
    setNumber(CalibrationModeInspect);
}

} // namespace Calibrator
