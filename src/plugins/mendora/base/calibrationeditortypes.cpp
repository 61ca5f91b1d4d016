/*
 * Keeps one maker function per calibration type in a single table and builds editors from it on
 * request. Registration has to come before creation, since a type without an entry yields null.
 */
#include "calibrationeditortypes.h"

#include <QHash>

namespace Calibrator {
namespace CalibrationEditorTypes {

namespace {

// Made and read on the main thread only.
QHash<int, Maker> &editorMakers()
{
    static QHash<int, Maker> makers;
    return makers;
}

} // namespace

bool registerEditor(Colorimeter::CalibrationType type, Maker maker)
{
    if (type < Colorimeter::DarkCalibration || type > Colorimeter::AbsoluteCalibration)
        return false;
    if (maker)
        editorMakers().insert(type, std::move(maker));
    else
        editorMakers().remove(type);
    return true;
}

bool hasEditor(Colorimeter::CalibrationType type)
{
    return editorMakers().contains(type);
}

ICalibrationEditor *createEditor(Colorimeter::CalibrationType type,
                                 Application::IApplication *application, QWidget *parent)
{
    // Copied out of the table, so a maker that registers or removes makers while it runs does not
    // destroy the function being called.
    Maker const maker = editorMakers().value(type);
    return maker ? maker(application, parent) : nullptr;
}

} // namespace CalibrationEditorTypes
} // namespace Calibrator
