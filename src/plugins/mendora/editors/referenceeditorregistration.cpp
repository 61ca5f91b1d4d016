#include "referenceeditorregistration.h"
#include "absolutecalibrationeditor.h"
#include "exposurelinearitycalibrationeditor.h"
#include "radiometriccalibrationeditor.h"
#include "rangecalibrationeditor.h"

#include <mendora/base/calibrationeditortypes.h>

namespace Calibrator {

void registerReferenceCalibrationEditors()
{
    CalibrationEditorTypes::registerEditor(
        6, [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new RadiometricCalibrationEditor(application, parent);
        });
    CalibrationEditorTypes::registerEditor(
        7, [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new ExposureLinearityCalibrationEditor(application, parent);
        });
    CalibrationEditorTypes::registerEditor(
        8, [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new RangeCalibrationEditor(application, parent);
        });
    CalibrationEditorTypes::registerEditor(
        9, [](Application::IApplication *application, QWidget *parent) -> ICalibrationEditor * {
            return new AbsoluteCalibrationEditor(application, parent);
        });
}

} // namespace Calibrator
