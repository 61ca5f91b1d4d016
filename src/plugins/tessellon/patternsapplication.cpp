#include "patternsapplication.h"

#include "patternmanager.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/libraries/colorprofilemanager.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <corvane/libraries/referencemanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/workspace/workspacemanager.h>

namespace Tessellon {

namespace Internal {

// Members in the order of construction; destroyed in reverse.
class PatternsApplicationPrivate
{
public:
    explicit PatternsApplicationPrivate(PatternsApplication *application)
        : meterManager(application)
        , measurementManager(application)
    { }

    Application::ActionManager actionManager;
    Application::MeterManager meterManager;
    Application::WorkspaceManager workspaceManager;
    Application::ReferenceManager referenceManager;
    Application::LightSourceManager lightSourceManager;
    Application::ColorProfileManager colorProfileManager;
    Application::ActivityManager activityManager { false };
    Application::MeasurementManager measurementManager;
    PatternManager patternManager;
    QSettings settings;
};

} // namespace Internal

namespace {

PatternsApplication *currentInstance = nullptr;

} // namespace

PatternsApplication::PatternsApplication(QObject *parent)
    : Application::IApplication(parent)
{
    currentInstance = this;
    d.reset(new Internal::PatternsApplicationPrivate(this));
}

PatternsApplication::~PatternsApplication()
{
    if (d->activityManager.canStop())
        d->activityManager.stop();
    currentInstance = nullptr;
    d.reset();
}

PatternsApplication *PatternsApplication::instance()
{
    if (!currentInstance)
        new PatternsApplication(nullptr);
    return currentInstance;
}

Application::ActionManager *PatternsApplication::actionManager() const
{
    return &d->actionManager;
}

Application::MeterManager *PatternsApplication::meterManager() const
{
    return &d->meterManager;
}

Application::WorkspaceManager *PatternsApplication::workspaceManager() const
{
    return &d->workspaceManager;
}

Application::ReferenceManager *PatternsApplication::referenceManager() const
{
    return &d->referenceManager;
}

Application::LightSourceManager *PatternsApplication::lightSourceManager() const
{
    return &d->lightSourceManager;
}

Application::ColorProfileManager *PatternsApplication::colorProfileManager() const
{
    return &d->colorProfileManager;
}

Application::ActivityManager *PatternsApplication::activityManager() const
{
    return &d->activityManager;
}

Application::MeasurementManager *PatternsApplication::measurementManager() const
{
    return &d->measurementManager;
}

Application::UserCorrectionManager *PatternsApplication::userCorrectionManager() const
{
    return nullptr;
}

Application::ColorFilterManager *PatternsApplication::colorFilterManager() const
{
    return nullptr;
}

Application::LoggingManager *PatternsApplication::loggingManager() const
{
    return nullptr;
}

Application::DaqManager *PatternsApplication::daqManager() const
{
    return nullptr;
}

Application::LampManager *PatternsApplication::lampManager() const
{
    return nullptr;
}

Application::EditorManager *PatternsApplication::editorManager() const
{
    return nullptr;
}

QSettings *PatternsApplication::settings(QSettings::Scope) const
{
    return &d->settings;
}

bool PatternsApplication::canCapture() const
{
    return !d->meterManager.openMeters().isEmpty()
        && d->workspaceManager.activeWorkspace() != nullptr
        && d->measurementManager.measurementType() != nullptr;
}

void PatternsApplication::capture()
{
    Application::MeasurementType *const type = d->measurementManager.measurementType();
    Application::IWorkspace *const workspace = d->workspaceManager.activeWorkspace();
    if (type && workspace)
        type->capture(*this, *workspace);
}

PatternManager *PatternsApplication::patternManager() const
{
    return &d->patternManager;
}

} // namespace Tessellon
