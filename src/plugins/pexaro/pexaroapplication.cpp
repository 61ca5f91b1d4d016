/*
 * Builds the set of managers the program runs on and ties them together. The constructor hands
 * each manager to hold() and links logger errors to the activity log; the destructor stops a
 * running activity before the managers are released. In between, canCapture() and capture() look
 * up the current measurement kind and active workspace afresh on each call, so neither is cached
 * here. launch() deals with the meters and relies on the managers the constructor made.
 */
#include "pexaroapplication.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/capturesettings.h>
#include <corvane/devices/daqmanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/libraries/colorprofilemanager.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <corvane/libraries/referencemanager.h>
#include <corvane/libraries/usercorrectionmanager.h>
#include <corvane/logging/idatalogger.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/workspace/workspacemanager.h>

#include <QSet>
#include <QSettings>

#include <memory>

namespace Pexaro {

PexaroApplication::PexaroApplication(QObject *parent)
    : Application::ApplicationServices(parent)
{
    hold(std::make_unique<Application::ActionManager>());
    hold(std::make_unique<Application::MeterManager>(this));
    hold(std::make_unique<Application::WorkspaceManager>());
    hold(std::make_unique<Application::ReferenceManager>());
    hold(std::make_unique<Application::LightSourceManager>());
    hold(std::make_unique<Application::ColorProfileManager>());
    Application::ActivityManager *activities
        = hold(std::make_unique<Application::ActivityManager>(false));
    hold(std::make_unique<Application::MeasurementManager>(this));
    hold(std::make_unique<Application::UserCorrectionManager>());
    Application::LoggingManager *logging = hold(std::make_unique<Application::LoggingManager>());
    hold(std::make_unique<Application::DaqManager>(nullptr));
    hold(std::make_unique<QSettings>());
    // A data logger that starts failing is reported in the activity log
    // once, until it writes again; it keeps trying the rows that follow.
    auto failing = std::make_shared<QSet<QString>>();
    // With activities as the context object, Qt drops the connection when either manager is
    // destroyed, so the captured raw pointers are not used after that. The set is shared by
    // pointer because the lambda is not mutable and could not change a copy of its own.
    connect(logging, &Application::LoggingManager::dataLoggerErrorChanged, activities,
            [logging, activities, failing](QString const &name) {
                QSharedPointer<Application::IDataLogger> const logger = logging->dataLogger(name);
                // A name with no logger counts as recovered. Errors signalled as fail, fail, good,
                // fail give two reports: the first and the last.
                if (!logger || !logger->hasError()) {
                    failing->remove(name);
                    return;
                }
                if (failing->contains(name))
                    return;
                failing->insert(name);
                activities->report(Application::ActivityStatus::Error, tr("Data Log"),
                                   logger->errorDescription());
            });
}

PexaroApplication::~PexaroApplication()
{
    // Must come before releaseManagers(), while the activity manager is still held.
    if (activityManager()->canStop())
        activityManager()->stop();
    releaseManagers();
}

bool PexaroApplication::canCapture() const
{
    return !meterManager()->openMeters().isEmpty()
        && meterManager()->captureSettings()->timerSettingsTaken()
        && workspaceManager()->activeWorkspace() && measurementManager()->measurementType();
}

void PexaroApplication::capture()
{
    Application::MeasurementType *type = measurementManager()->measurementType();
    Application::IWorkspace *workspace = workspaceManager()->activeWorkspace();
    // Both pointers are dereferenced below, so without either one the call does nothing. Open
    // meters and timer settings are tested only in canCapture().
    if (type && workspace)
        type->capture(*this, *workspace);
}

void PexaroApplication::launch()
{
    if (meterManager()->autoConnectEnabled())
        meterManager()->autoConnect();
    // Runs whether or not auto-connect is enabled.
    meterManager()->selectFirstMeter();
}

} // namespace Pexaro
