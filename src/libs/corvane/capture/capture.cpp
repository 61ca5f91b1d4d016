// The two capture operations of the data model, which queue the shell's
// workspace capture activity.

#include "workspacecaptureactivity.h"
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/shell/iapplication.h>
#include <corvane/workspace/iworkspace.h>
#include <corvane/workspace/workspacemanager.h>

namespace Application {

void MeasurementType::capture(IApplication &application, IWorkspace &workspace)
{
    MeterManager *meters = application.meterManager();
    if (!meters)
        return;
    ActivityManager *activities = application.activityManager();
    if (!activities)
        return;
    // All open meters when they are linked and the type takes several,
    // otherwise the selected one; none while the selected one is not open,
    // and the log says which meter is missing.
    QString refusal;
    Meter::MeterList const captured = meters->captureMeters(supportsLinkedMeters(), &refusal);
    if (!refusal.isEmpty()) {
        activities->report(ActivityStatus::Error, tr("Capture"), refusal);
        return;
    }
    double delay = 0.0;
    int repeat = 1;
    if (canRepeatCapture() && meters->isTimerEnabled()) {
        delay = meters->delay();
        repeat = meters->repeat();
    }
    activities->addActivity(
        new WorkspaceCaptureActivity(captured, *this, workspace, delay, repeat));
}

void MeasurementManager::capture()
{
    MeasurementType *type = measurementType();
    if (!type)
        return;
    IApplication *const application = this->application();
    if (!application)
        return;
    WorkspaceManager *workspaces = application->workspaceManager();
    if (!workspaces)
        return;
    if (IWorkspace *const workspace = workspaces->activeWorkspace())
        type->capture(*application, *workspace);
}

} // namespace Application
