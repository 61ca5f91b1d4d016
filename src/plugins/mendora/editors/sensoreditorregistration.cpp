/*
 * Ties five calibration types to factories that build their editors. The factories capture
 * nothing: the application and the parent widget arrive as arguments when one is called, so
 * registering needs neither of them.
 */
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
    // The lambda spells out its return type because the new expression alone would give it the
    // concrete editor's pointer type; this way all five factories share one signature.
    CalibrationEditorTypes::registerEditor(
        Colorimeter::DarkCalibration,
        [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new DarkCalibrationEditor(application, parent);
        });
    CalibrationEditorTypes::registerEditor(
        Colorimeter::OffsetCalibration,
        [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new OffsetCalibrationEditor(application, parent);
        });
    CalibrationEditorTypes::registerEditor(
        Colorimeter::ResponsivityCalibration,
        [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new ResponsivityCalibrationEditor(application, parent);
        });
    // The type must agree with the one the editor hands to its base class, as
    // StraylightCalibration does in that editor's constructor.
    CalibrationEditorTypes::registerEditor(
        Colorimeter::StraylightCalibration,
        [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new StraylightCalibrationEditor(application, parent);
        });
    CalibrationEditorTypes::registerEditor(
        Colorimeter::WavelengthCalibration,
        [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new WavelengthCalibrationEditor(application, parent);
        });
}

} // namespace Calibrator
