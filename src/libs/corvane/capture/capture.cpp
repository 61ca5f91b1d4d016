// The two capture operations of the data model, which queue the shell's
// workspace capture activity.

#include "workspacecaptureactivity.h"
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/capturesettings.h>
#include <corvane/devices/metermanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/shell/iapplication.h>
#include <corvane/workspace/iworkspace.h>
#include <corvane/workspace/workspacemanager.h>

#include <QAbstractSpinBox>
#include <QApplication>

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
    CaptureSettings const &settings = *meters->captureSettings();
    if (canRepeatCapture() && settings.isTimerEnabled()) {
        delay = settings.delay();
        repeat = settings.repeat();
    }
    activities->addActivity(
        new WorkspaceCaptureActivity(captured, *this, workspace, delay, repeat));
}

void MeasurementManager::capture()
{
    // A number being typed into a box (a capture setting) counts once
    // Capture is pressed, as if the box had been left: a box takes its text
    // only when its edit ends, and a tool button takes no focus from it.
    // Refused, it stops the capture instead.
    QWidget *typing = QApplication::focusWidget();
    if (typing && qobject_cast<QAbstractSpinBox *>(typing))
        typing->clearFocus();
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
