/*
 * Ties four calibration types to the editors that handle them. No editor is built here: each call
 * hands over a factory, and an editor comes into being when that factory is called with an
 * application and a parent widget.
 */
#include "referenceeditorregistration.h"
#include "absolutecalibrationeditor.h"
#include "exposurelinearitycalibrationeditor.h"
#include "radiometriccalibrationeditor.h"
#include "rangecalibrationeditor.h"

#include <mendora/base/calibrationeditortypes.h>

namespace Calibrator {

void registerReferenceCalibrationEditors()
{
    // The spelled-out return type gives all four lambdas one signature; it would otherwise be
    // deduced as a pointer to the concrete editor class.
    CalibrationEditorTypes::registerEditor(
        Colorimeter::RadiometricCalibration,
        [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new RadiometricCalibrationEditor(application, parent);
        });
    CalibrationEditorTypes::registerEditor(
        Colorimeter::ExposureLinearityCalibration,
        [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new ExposureLinearityCalibrationEditor(application, parent);
        });
    CalibrationEditorTypes::registerEditor(
        Colorimeter::RangeCalibration,
        [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new RangeCalibrationEditor(application, parent);
        });
    CalibrationEditorTypes::registerEditor(
        Colorimeter::AbsoluteCalibration,
        [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new AbsoluteCalibrationEditor(application, parent);
        });
}

} // namespace Calibrator
