/*
 * Builds the managers that the capture machinery asks for and ties their lifetime to the
 * application object. The constructor passes the framework managers to hold(), then makes the
 * private object with the pattern manager, then the settings. The destructor stops activities
 * first, drops the pattern manager next and releases the rest last. A capture goes through the
 * active workspace and the current measurement type.
 */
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

class PatternsApplicationPrivate
{
public:
    explicit PatternsApplicationPrivate(PatternsApplication *application)
        : patternManager(application)
    { }

    PatternManager patternManager;
};

} // namespace Internal

PatternsApplication::PatternsApplication(QObject *parent)
    : Application::ApplicationServices(parent)
{
    hold(std::make_unique<Application::ActionManager>());
    hold(std::make_unique<Application::MeterManager>(this));
    hold(std::make_unique<Application::WorkspaceManager>());
    hold(std::make_unique<Application::ReferenceManager>());
    hold(std::make_unique<Application::LightSourceManager>());
    hold(std::make_unique<Application::ColorProfileManager>());
    hold(std::make_unique<Application::ActivityManager>(false));
    hold(std::make_unique<Application::MeasurementManager>(this));
    // The pattern manager gets this object as its constructor argument, by which time the eight
    // managers above have been handed over.
    d.reset(new Internal::PatternsApplicationPrivate(this));
    hold(std::make_unique<QSettings>());
}

PatternsApplication::~PatternsApplication()
{
    // Activities are stopped while the managers still exist, since releaseManagers() comes last.
    if (activityManager()->canStop())
        activityManager()->stop();
    // The pattern manager, built after the framework's managers, goes
    // before them.
    d.reset();
    releaseManagers();
}

bool PatternsApplication::canCapture() const
{
    return !meterManager()->openMeters().isEmpty()
        && workspaceManager()->activeWorkspace() != nullptr
        && measurementManager()->measurementType() != nullptr;
}

void PatternsApplication::capture()
{
    // Both pointers are tested here as well as in canCapture(), so a call with either one missing
    // does nothing.
    Application::MeasurementType *const type = measurementManager()->measurementType();
    Application::IWorkspace *const workspace = workspaceManager()->activeWorkspace();
    if (type && workspace)
        type->capture(*this, *workspace);
}

PatternManager *PatternsApplication::patternManager() const
{
    // Points into the private object: owned by this application and valid until the destructor
    // resets d.
    return &d->patternManager;
}

} // namespace Tessellon
