#include "calibrationapplication.h"

#include <lumentor/lampstatefile.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/lampmanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/libraries/colorfiltermanager.h>
#include <corvane/libraries/colorprofilemanager.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <corvane/libraries/referencemanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/workspace/iworkspace.h>
#include <corvane/workspace/workspacemanager.h>
#include <meter/safefilename.h>

namespace Calibrator {

namespace Internal {

// Members in the order of construction; destroyed in reverse.
class CalibrationApplicationPrivate
{
public:
    explicit CalibrationApplicationPrivate(CalibrationApplication *application)
        : meters(application)
        , measurements(application)
    { }

    Application::ActionManager actions;
    Application::MeterManager meters;
    Application::WorkspaceManager workspaces;
    Application::ReferenceManager references;
    Application::LightSourceManager lightSources;
    Application::ColorProfileManager colorProfiles;
    // A new activity is refused while one runs.
    Application::ActivityManager activities { false };
    Application::MeasurementManager measurements;
    Application::ColorFilterManager colorFilters;
    Application::LampManager lamps { nullptr };
    QSettings settings;
};

namespace {

CalibrationApplication *calibrationApplicationInstance = nullptr;

} // namespace

} // namespace Internal

CalibrationApplication::CalibrationApplication(QObject *parent)
    : Application::IApplication(parent)
    , d(new Internal::CalibrationApplicationPrivate(this))
{
    Internal::calibrationApplicationInstance = this;
    QVariant const stored = QSettings().value(QStringLiteral("CalibrationDefaultPath"));
    QString folder = stored.type() == QVariant::String ? stored.toString() : QString();
    // A stored folder that is empty, relative or a root would scatter the
    // instrument files; the default takes its place.
    if (!Meter::isUsableStorageFolder(folder))
        folder = defaultCalibrationStorage();
    setNamedPath(storageName(), folder);
    connect(this, &Application::IApplication::namedPathChanged, this,
            &CalibrationApplication::onNamedPathChanged);
}

CalibrationApplication::~CalibrationApplication()
{
    if (d->activities.canStop())
        d->activities.stop();
    if (Internal::calibrationApplicationInstance == this)
        Internal::calibrationApplicationInstance = nullptr;
    d.reset();
}

CalibrationApplication *CalibrationApplication::instance()
{
    if (!Internal::calibrationApplicationInstance)
        new CalibrationApplication(nullptr);
    return Internal::calibrationApplicationInstance;
}

QString CalibrationApplication::storageName()
{
    return QStringLiteral("CalibrationStorage");
}

QString CalibrationApplication::defaultCalibrationStorage()
{
    return Lumentor::LampStateFile::defaultCalibrationStorage();
}

Application::ActionManager *CalibrationApplication::actionManager() const
{
    return &d->actions;
}

Application::MeterManager *CalibrationApplication::meterManager() const
{
    return &d->meters;
}

Application::WorkspaceManager *CalibrationApplication::workspaceManager() const
{
    return &d->workspaces;
}

Application::ReferenceManager *CalibrationApplication::referenceManager() const
{
    return &d->references;
}

Application::LightSourceManager *CalibrationApplication::lightSourceManager() const
{
    return &d->lightSources;
}

Application::ColorProfileManager *CalibrationApplication::colorProfileManager() const
{
    return &d->colorProfiles;
}

Application::ActivityManager *CalibrationApplication::activityManager() const
{
    return &d->activities;
}

Application::MeasurementManager *CalibrationApplication::measurementManager() const
{
    return &d->measurements;
}

Application::UserCorrectionManager *CalibrationApplication::userCorrectionManager() const
{
    return nullptr;
}

Application::ColorFilterManager *CalibrationApplication::colorFilterManager() const
{
    return &d->colorFilters;
}

Application::LoggingManager *CalibrationApplication::loggingManager() const
{
    return nullptr;
}

Application::DaqManager *CalibrationApplication::daqManager() const
{
    return nullptr;
}

Application::LampManager *CalibrationApplication::lampManager() const
{
    return &d->lamps;
}

Application::EditorManager *CalibrationApplication::editorManager() const
{
    return nullptr;
}

QSettings *CalibrationApplication::settings(QSettings::Scope) const
{
    return &d->settings;
}

bool CalibrationApplication::canCapture() const
{
    return !d->meters.openMeters().isEmpty() && d->workspaces.activeWorkspace()
        && d->measurements.measurementType();
}

void CalibrationApplication::capture()
{
    Application::MeasurementType *type = d->measurements.measurementType();
    Application::IWorkspace *workspace = d->workspaces.activeWorkspace();
    if (type && workspace)
        type->capture(*this, *workspace);
}

void CalibrationApplication::launch()
{
    if (d->meters.autoConnectEnabled())
        d->meters.autoConnect();
    d->meters.selectFirstMeter();
}

bool CalibrationApplication::confirmOnCancel() const
{
    QVariant const value = QSettings().value(QStringLiteral("ConfirmOnCancel"), true);
    // A value of another kind than a flag reads as the default.
    if (value.type() == QVariant::Bool)
        return value.toBool();
    QString const text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        return text == QLatin1String("true");
    return true;
}

void CalibrationApplication::setConfirmOnCancel(bool confirm)
{
    QSettings().setValue(QStringLiteral("ConfirmOnCancel"), confirm);
}

void CalibrationApplication::onNamedPathChanged(QString const &name)
{
    if (name == storageName())
        QSettings().setValue(QStringLiteral("CalibrationDefaultPath"), namedPath(storageName()));
}

} // namespace Calibrator
