#include "sensoreditorregistration.h"
#include "darkcalibrationeditor.h"
#include "offsetcalibrationeditor.h"
#include "responsivitycalibrationeditor.h"
#include "straylightcalibrationeditor.h"
#include "wavelengthcalibrationeditor.h"

#include <mendora/base/calibrationeditortypes.h>

namespace Calibrator {

void registerSensorCalibrationEditors()
{
    CalibrationEditorTypes::registerEditor(
        1, [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new DarkCalibrationEditor(application, parent);
        });
    CalibrationEditorTypes::registerEditor(
        3, [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new OffsetCalibrationEditor(application, parent);
        });
    CalibrationEditorTypes::registerEditor(
        2, [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new ResponsivityCalibrationEditor(application, parent);
        });
    CalibrationEditorTypes::registerEditor(
        4, [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new StraylightCalibrationEditor(application, parent);
        });
    CalibrationEditorTypes::registerEditor(
        5, [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new WavelengthCalibrationEditor(application, parent);
        });
}

} // namespace Calibrator
