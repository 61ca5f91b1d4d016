// The two capture operations of the data model. Both need the application
// shell's managers (meter, activity and workspace managers) and its
// workspace capture activity; until those exist a capture stops after the
// checks below and queues nothing.

#include "iapplication.h"
#include "internal/measurementmanagerprivate.h"
#include "iworkspace.h"
#include "measurementmanager.h"
#include "measurementtype.h"

namespace Application {

void MeasurementType::capture(IApplication &application, IWorkspace &workspace)
{
    Q_UNUSED(workspace)
    MeterManager *meters = application.meterManager();
    if (!meters)
        return;
    ActivityManager *activities = application.activityManager();
    if (!activities)
        return;
    // Shell: choose the meters (linked or the selected one), create the
    // workspace capture activity with this type and the workspace (timed
    // repetition when canRepeatCapture() and the meter manager's timer is
    // on) and hand it to the activity manager.
}

void MeasurementManager::capture()
{
    MeasurementType *type = measurementType();
    if (!type)
        return;
    IApplication *application = d->application;
    if (!application)
        return;
    WorkspaceManager *workspaces = application->workspaceManager();
    if (!workspaces)
        return;
    // Shell: run type->capture(*application, *workspace) in the workspace
    // manager's active workspace, when there is one.
}

} // namespace Application
