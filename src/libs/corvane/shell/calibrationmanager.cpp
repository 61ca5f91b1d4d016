/*
 * Gives the calibration classes placeholder answers: a type has id -1 and empty texts and icon,
 * and both editor lookups return null, whatever id is asked for. Callers must therefore test for
 * null.
 */
#include "calibrationmanager.h"

namespace Application {
namespace Internal {

class CalibrationManagerPrivate
{
public:
    IApplication *application = nullptr;
};

} // namespace Internal

CalibrationType::CalibrationType(QObject *parent)
    : QObject(parent)
{ }

CalibrationType::~CalibrationType() = default;

CalibrationTypeId CalibrationType::id() const
{
    return -1;
}

QString CalibrationType::name() const
{
    return QString();
}

QString CalibrationType::description() const
{
    return QString();
}

QIcon CalibrationType::icon() const
{
    return QIcon();
}

ICalibrationEditor::ICalibrationEditor(QObject *parent)
    : QObject(parent)
{ }

ICalibrationEditor::~ICalibrationEditor() = default;

// The application is stored but not made the QObject parent, so deleting it does not delete this
// manager.
CalibrationManager::CalibrationManager(IApplication *application)
    : d(new Internal::CalibrationManagerPrivate)
{
    d->application = application;
}

// Defaulted here because unique_ptr needs the complete private class to delete it.
CalibrationManager::~CalibrationManager() = default;

ICalibrationEditor *CalibrationManager::currentEditor()
{
    return nullptr;
}

ICalibrationEditor *CalibrationManager::editor(CalibrationTypeId)
{
    return nullptr;
}

} // namespace Application
