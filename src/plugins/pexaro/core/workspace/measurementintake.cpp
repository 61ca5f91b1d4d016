/*
 * Turns readings into measurements, places them in a project and starts the captures that produce
 * them. The manager pointers are fetched once at construction and tested before use, since they
 * stay null without an application. A single measurement goes through measurementOf() and then
 * place(), which may replace older ones; a batch goes through measurementsOf() and placeAll(),
 * which only adds. The two placing methods share the insert settings, but only place() updates the
 * last measurement.
 */
#include "measurementintake.h"

#include "../kinds/standardmeasurement.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/capture/workspacecaptureactivity.h>
#include <corvane/devices/capturesettings.h>
#include <corvane/devices/metermanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/iapplication.h>

namespace Pexaro {
namespace Internal {

MeasurementIntake::MeasurementIntake(Application::IApplication *application)
{
    if (!application)
        return;
    // The capture settings belong to the meter manager, so they are null whenever it is; the
    // methods below test the manager before reaching for them.
    meterManager = application->meterManager();
    captureSettings = meterManager ? meterManager->captureSettings() : nullptr;
    activityManager = application->activityManager();
    loggingManager = application->loggingManager();
    measurementManager = application->measurementManager();
}

bool MeasurementIntake::canCapture() const
{
    return meterManager && !meterManager->openMeters().isEmpty()
        && captureSettings->timerSettingsTaken();
}

QString MeasurementIntake::captureRefusal() const
{
    return meterManager && !meterManager->openMeters().isEmpty()
            && !captureSettings->timerSettingsTaken()
        ? captureSettings->timerSettingsRefusal()
        : QString();
}

void MeasurementIntake::startCapture(Application::IWorkspace &workspace) const
{
    if (!meterManager || !activityManager)
        return;
    QString refusal;
    QList<Meter::MeterPtr> const meters = meterManager->captureMeters(true, &refusal);
    if (!refusal.isEmpty()) {
        activityManager->report(Application::ActivityStatus::Error, tr("Capture"), refusal);
        return;
    }
    // With the timer off the delay is 0 and the repeat count 1, whatever values the settings still
    // hold.
    bool const timed = captureSettings->isTimerEnabled();
    activityManager->addActivity(new Application::WorkspaceCaptureActivity(
        meters, workspace, timed ? captureSettings->delay() : 0.0,
        timed ? captureSettings->repeat() : 1));
}

Application::IMeasurementPtr MeasurementIntake::measurementOf(Meter::IReadingPtr const &reading,
                                                              QString const &name) const
{
    // One allocation for the measurement and its shared pointer's count: a
    // long session keeps every measurement.
    Application::IMeasurementPtr const measurement
        = QSharedPointer<StandardMeasurement>::create(reading);
    if (measurementManager)
        measurementManager->christenMeasurement(*measurement, name);
    return measurement;
}

QList<Application::IMeasurementPtr>
MeasurementIntake::measurementsOf(QList<Meter::IReadingPtr> const &readings)
{
    QList<Application::IMeasurementPtr> measurements;
    for (Meter::IReadingPtr const &reading : readings) {
        // Null readings are dropped, so the result can be shorter than the input and positions in
        // the two lists need not match.
        if (reading)
            measurements << QSharedPointer<StandardMeasurement>::create(reading);
    }
    return measurements;
}

MeasurementInsertSettings MeasurementIntake::place(Application::MeasurementProject &project,
                                                   Application::IMeasurementPtr const &measurement)
{
    MeasurementInsertSettings const settings = insertSettings;
    measurement->setMarkForExport(settings.markForExport);
    // Adds without replacing anything: insert mode 0 puts the newest first, any other mode puts it
    // at the end.
    auto plain = [&]() {
        if (settings.insertMode == 0)
            project.insertMeasurement(measurement, 0);
        else
            project.addMeasurement(measurement);
    };
    if (settings.overwrite && settings.replaceCount <= 1) {
        int const index = lastMeasurement ? project.indexOf(lastMeasurement) : -1;
        if (index >= 0) {
            // The new measurement takes the old one's index and pushes it down by one, so the old
            // one is removed by pointer, not by index. With the last measurement at 4, the new one
            // lands at 4 and the old one moves to 5 before it goes.
            project.insertMeasurement(measurement, index);
            project.removeMeasurement(lastMeasurement);
        } else {
            plain();
        }
    } else if (settings.overwrite && project.count() >= settings.replaceCount) {
        // The oldest sits at the end opposite to where new ones enter, so that end gives one up.
        // With a replace count of 5, a project of 4 grows to 5 and then stays there; one already
        // holding 7 stays at 7, as one leaves for each that enters.
        if (settings.insertMode == 0) {
            project.removeLastMeasurement();
            project.insertMeasurement(measurement, 0);
        } else {
            project.removeFirstMeasurement();
            project.addMeasurement(measurement);
        }
    } else {
        plain();
    }
    lastMeasurement = measurement;
    return settings;
}

// Ignores the overwrite settings, sets no export mark and leaves the last measurement alone, so a
// later replacing place() still targets the one placed singly before.
void MeasurementIntake::placeAll(Application::MeasurementProject &project,
                                 QList<Application::IMeasurementPtr> const &measurements) const
{
    if (insertSettings.insertMode == 0)
        project.insertMeasurements(measurements, 0);
    else
        project.addMeasurements(measurements);
}

} // namespace Internal
} // namespace Pexaro
