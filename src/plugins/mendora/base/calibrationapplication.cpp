/*
 * Sets up the managers, takes the storage folder from the settings and, at the end, shuts down in
 * a fixed order. A capture request passes to the current measurement type, which receives this
 * object and the active workspace. Settings are reached through short-lived default QSettings
 * objects, so the application's identity has to be set before the constructor runs.
 */
#include "calibrationapplication.h"

#include <lumentor/lampstatefile.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/devicejobs.h>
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

#include <memory>

namespace Calibrator {

CalibrationApplication::CalibrationApplication(QObject *parent)
    : Application::ApplicationServices(parent)
    , m_meterJobs(new Application::DeviceJobs(this))
{
    hold(std::make_unique<Application::ActionManager>());
    hold(std::make_unique<Application::MeterManager>(this));
    hold(std::make_unique<Application::WorkspaceManager>());
    hold(std::make_unique<Application::ReferenceManager>());
    hold(std::make_unique<Application::LightSourceManager>());
    hold(std::make_unique<Application::ColorProfileManager>());
    // A new activity is refused while one runs.
    hold(std::make_unique<Application::ActivityManager>(false));
    hold(std::make_unique<Application::MeasurementManager>(this));
    hold(std::make_unique<Application::ColorFilterManager>());
    hold(std::make_unique<Application::LampManager>(nullptr));
    hold(std::make_unique<QSettings>());
    // A missing entry gives an invalid QVariant and an entry of another kind is not converted;
    // both leave the folder empty, so the default is used.
    QVariant const stored = QSettings().value(QStringLiteral("CalibrationDefaultPath"));
    QString folder = stored.type() == QVariant::String ? stored.toString() : QString();
    // A stored folder that is empty, relative or a root would scatter the
    // instrument files; the default takes its place.
    if (!Meter::isUsableStorageFolder(folder))
        folder = defaultCalibrationStorage();
    setNamedPath(storageName(), folder);
    // Connected only after the path is set, so the starting value is not written back: a default
    // put in for an unusable folder leaves the stored setting as it was until the path next
    // changes.
    connect(this, &Application::IApplication::namedPathChanged, this,
            &CalibrationApplication::onNamedPathChanged);
}

CalibrationApplication::~CalibrationApplication()
{
    // The activity and the meter jobs end before releaseManagers(), since activityManager() is
    // itself one of the managers released there.
    if (activityManager()->canStop())
        activityManager()->stop();
    // No exchange the window asked of a meter outlives the program's
    // services.
    m_meterJobs->endAll();
    releaseManagers();
}

QString CalibrationApplication::storageName()
{
    return QStringLiteral("CalibrationStorage");
}

QString CalibrationApplication::defaultCalibrationStorage()
{
    return Lumentor::LampStateFile::defaultCalibrationStorage();
}

// All three conditions must hold; capture() itself checks only the type and the workspace again,
// not the open meters.
bool CalibrationApplication::canCapture() const
{
    return !meterManager()->openMeters().isEmpty() && workspaceManager()->activeWorkspace()
        && measurementManager()->measurementType();
}

void CalibrationApplication::capture()
{
    Application::MeasurementType *type = measurementManager()->measurementType();
    Application::IWorkspace *workspace = workspaceManager()->activeWorkspace();
    if (type && workspace)
        type->capture(*this, *workspace);
}

void CalibrationApplication::launch()
{
    if (meterManager()->autoConnectEnabled())
        meterManager()->autoConnect();
    meterManager()->selectFirstMeter();
}

bool CalibrationApplication::confirmOnCancel() const
{
    QVariant const value = QSettings().value(QStringLiteral("ConfirmOnCancel"), true);
    // A value of another kind than a flag reads as the default.
    if (value.type() == QVariant::Bool)
        return value.toBool();
    // Some settings formats, INI among them, hand a flag back as text, so the words are read too:
    // " FALSE " is trimmed and lowered to "false" and gives false, while "0" is neither word and
    // gives true.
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
    // Changes of other named paths arrive here too and are not stored.
    if (name == storageName())
        QSettings().setValue(QStringLiteral("CalibrationDefaultPath"), namedPath(storageName()));
}

} // namespace Calibrator
