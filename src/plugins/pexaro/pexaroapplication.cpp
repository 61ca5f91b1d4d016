#include "pexaroapplication.h"

#include <corvane/activities/activitymanager.h>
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

class PexaroApplicationPrivate
{
public:
    explicit PexaroApplicationPrivate(PexaroApplication *application)
        : meterManager(application)
        , activityManager(false)
        , measurementManager(application)
        , daqManager(nullptr)
    { }

    // Constructed in this order, destroyed in the reverse one.
    Application::ActionManager actionManager;
    Application::MeterManager meterManager;
    Application::WorkspaceManager workspaceManager;
    Application::ReferenceManager referenceManager;
    Application::LightSourceManager lightSourceManager;
    Application::ColorProfileManager colorProfileManager;
    Application::ActivityManager activityManager;
    Application::MeasurementManager measurementManager;
    Application::UserCorrectionManager userCorrectionManager;
    Application::LoggingManager loggingManager;
    Application::DaqManager daqManager;
    QSettings settings;
};

namespace {
PexaroApplication *recorded = nullptr;
}

PexaroApplication *PexaroApplication::instance()
{
    if (!recorded)
        new PexaroApplication;
    return recorded;
}

PexaroApplication::PexaroApplication(QObject *parent)
    : Application::IApplication(parent)
    , d(new PexaroApplicationPrivate(this))
{
    recorded = this;
    // A data logger that starts failing is reported in the activity log
    // once, until it writes again; it keeps trying the rows that follow.
    Application::LoggingManager *logging = &d->loggingManager;
    Application::ActivityManager *activities = &d->activityManager;
    auto failing = std::make_shared<QSet<QString>>();
    connect(logging, &Application::LoggingManager::dataLoggerErrorChanged, activities,
            [logging, activities, failing](QString const &name) {
                QSharedPointer<Application::IDataLogger> const logger = logging->dataLogger(name);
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
    if (d->activityManager.canStop())
        d->activityManager.stop();
    if (recorded == this)
        recorded = nullptr;
    d.reset();
}

Application::ActionManager *PexaroApplication::actionManager() const
{
    return &d->actionManager;
}

Application::MeterManager *PexaroApplication::meterManager() const
{
    return &d->meterManager;
}

Application::WorkspaceManager *PexaroApplication::workspaceManager() const
{
    return &d->workspaceManager;
}

Application::ReferenceManager *PexaroApplication::referenceManager() const
{
    return &d->referenceManager;
}

Application::LightSourceManager *PexaroApplication::lightSourceManager() const
{
    return &d->lightSourceManager;
}

Application::ColorProfileManager *PexaroApplication::colorProfileManager() const
{
    return &d->colorProfileManager;
}

Application::ActivityManager *PexaroApplication::activityManager() const
{
    return &d->activityManager;
}

Application::MeasurementManager *PexaroApplication::measurementManager() const
{
    return &d->measurementManager;
}

Application::UserCorrectionManager *PexaroApplication::userCorrectionManager() const
{
    return &d->userCorrectionManager;
}

Application::ColorFilterManager *PexaroApplication::colorFilterManager() const
{
    return nullptr;
}

Application::LoggingManager *PexaroApplication::loggingManager() const
{
    return &d->loggingManager;
}

Application::DaqManager *PexaroApplication::daqManager() const
{
    return &d->daqManager;
}

Application::LampManager *PexaroApplication::lampManager() const
{
    return nullptr;
}

Application::EditorManager *PexaroApplication::editorManager() const
{
    return nullptr;
}

QSettings *PexaroApplication::settings(QSettings::Scope) const
{
    return &d->settings;
}

bool PexaroApplication::canCapture() const
{
    return !d->meterManager.openMeters().isEmpty() && d->workspaceManager.activeWorkspace()
        && d->measurementManager.measurementType();
}

void PexaroApplication::capture()
{
    Application::MeasurementType *type = d->measurementManager.measurementType();
    Application::IWorkspace *workspace = d->workspaceManager.activeWorkspace();
    if (type && workspace)
        type->capture(*this, *workspace);
}

void PexaroApplication::launch()
{
    if (d->meterManager.autoConnectEnabled())
        d->meterManager.autoConnect();
    d->meterManager.selectFirstMeter();
}

} // namespace Pexaro
