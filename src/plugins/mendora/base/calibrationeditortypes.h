#pragma once

#include <colorimeter/colorimeterenums.h>

#include <functional>

class QWidget;

namespace Application {
class IApplication;
}

namespace Calibrator {

class ICalibrationEditor;

// The table from which the Calibrate mode makes its editors: one maker per
// calibration process type (dark .. absolute). The editor libraries fill it
// when they start; a type without a maker opens nothing.
namespace CalibrationEditorTypes {

using Maker = std::function<ICalibrationEditor *(Application::IApplication *, QWidget *)>;

// Replaces the maker of a type; an empty maker removes it. Types outside
// dark .. absolute (none, level) are refused.
bool registerEditor(Colorimeter::CalibrationType type, Maker maker);
bool hasEditor(Colorimeter::CalibrationType type);
// A new editor of the type, or null.
ICalibrationEditor *createEditor(Colorimeter::CalibrationType type,
                                 Application::IApplication *application, QWidget *parent);

} // namespace CalibrationEditorTypes

} // namespace Calibrator
