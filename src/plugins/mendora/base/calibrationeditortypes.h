#pragma once

#include <functional>

class QWidget;

namespace Application {
class IApplication;
}

namespace Calibrator {

class ICalibrationEditor;

// The table from which the Calibrate mode makes its editors: one maker per
// process type (1 dark .. 9 absolute). The editor libraries fill it when
// they start; a type without a maker opens nothing.
namespace CalibrationEditorTypes {

using Maker = std::function<ICalibrationEditor *(Application::IApplication *, QWidget *)>;

// Replaces the maker of a type; an empty maker removes it. Types outside
// 1..9 are refused.
bool registerEditor(int type, Maker maker);
bool hasEditor(int type);
// A new editor of the type, or null.
ICalibrationEditor *createEditor(int type, Application::IApplication *application, QWidget *parent);

} // namespace CalibrationEditorTypes

} // namespace Calibrator
