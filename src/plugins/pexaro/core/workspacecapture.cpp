// Capture and additions: readings become standard measurements, and each
// measurement is placed in the project as the Data view's insert settings
// say.

#include "colorimeterworkspace.h"

#include "../workspacecomponents.h"
#include "../workspaceviews.h"
#include "colorimeterworkspaceprivate.h"
#include "standardmeasurement.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/capture/workspacecaptureactivity.h>
#include <corvane/devices/metermanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/iapplication.h>
#include <corvane/shell/iview.h>

#include <QAction>
#include <QCoreApplication>
#include <QThread>

namespace Pexaro {

namespace {

bool onMainThread(QObject const *object)
{
    return QThread::currentThread() == object->thread();
}

} // namespace

bool ColorimeterWorkspace::canCapture() const
{
    // Not while a capture setting is refused: the capture would run with
    // the one the user typed over (Tessview's Run waits the same way).
    return d->meterManager && !d->meterManager->openMeters().isEmpty()
        && d->meterManager->timerSettingsTaken();
}

void ColorimeterWorkspace::openMetersChanged()
{
    if (d->readAction)
        d->readAction->setEnabled(canCapture());
}

void ColorimeterWorkspace::capture()
{
    if (!d->meterManager || !d->activityManager)
        return;
    QString refusal;
    QList<Meter::MeterPtr> const meters = d->meterManager->captureMeters(true, &refusal);
    if (!refusal.isEmpty()) {
        d->activityManager->report(Application::ActivityStatus::Error, tr("Capture"), refusal);
        return;
    }
    bool const timed = d->meterManager->isTimerEnabled();
    d->activityManager->addActivity(new Application::WorkspaceCaptureActivity(
        meters, *this, timed ? d->meterManager->delay() : 0.0,
        timed ? d->meterManager->repeat() : 1));
}

void ColorimeterWorkspace::addReading(Meter::IReadingPtr reading, QString const &name)
{
    if (!reading)
        return;
    // One allocation for the measurement and its shared pointer's count: a
    // long session keeps every measurement.
    Application::IMeasurementPtr const measurement
        = QSharedPointer<StandardMeasurement>::create(reading);
    updateTemporalCache(measurement);
    if (Application::IApplication *app = application())
        if (Application::MeasurementManager *manager = app->measurementManager())
            manager->christenMeasurement(*measurement, name);
    addMeasurement(measurement);
}

void ColorimeterWorkspace::addReadings(QList<Meter::IReadingPtr> readings)
{
    QList<Application::IMeasurementPtr> measurements;
    for (Meter::IReadingPtr const &reading : qAsConst(readings)) {
        if (!reading)
            continue;
        Application::IMeasurementPtr const measurement
            = QSharedPointer<StandardMeasurement>::create(reading);
        updateTemporalCache(measurement);
        measurements << measurement;
    }
    addMeasurements(measurements);
}

MeasurementInsertSettings ColorimeterWorkspace::insertSettings() const
{
    return d->insertSettings;
}

void ColorimeterWorkspace::setInsertSettings(MeasurementInsertSettings const &settings)
{
    d->insertSettings = settings;
}

// A measurement that arrives on a capture activity's thread is handed to the
// main thread, where the last measurement, the insert settings and the
// fields' visibility live; the activity goes on at once.
void ColorimeterWorkspace::addMeasurement(Application::IMeasurementPtr measurement)
{
    if (!measurement)
        return;
    if (!onMainThread(this)) {
        QMetaObject::invokeMethod(this, "insertMeasurement", Qt::QueuedConnection,
                                  Q_ARG(Application::IMeasurementPtr, measurement));
        return;
    }
    insertMeasurement(measurement);
}

void ColorimeterWorkspace::insertMeasurement(Application::IMeasurementPtr measurement)
{
    updateTemporalCache(measurement);
    MeasurementInsertSettings const settings = d->insertSettings;
    measurement->setMarkForExport(settings.markForExport);

    Application::MeasurementProject &project = *d->project;
    auto plain = [&]() {
        if (settings.insertMode == 0)
            project.insertMeasurement(measurement, 0);
        else
            project.addMeasurement(measurement);
    };
    if (settings.overwrite && settings.replaceCount <= 1) {
        int const index = d->lastMeasurement ? project.indexOf(d->lastMeasurement) : -1;
        if (index >= 0) {
            project.insertMeasurement(measurement, index);
            project.removeMeasurement(d->lastMeasurement);
        } else {
            plain();
        }
    } else if (settings.overwrite && project.count() >= settings.replaceCount) {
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
    d->lastMeasurement = measurement;
    setModified(true);
    emitMeasurementAdded(measurement);
    if (settings.autoScroll)
        emit insertedToScroll();
    if (autoShowFields(measurement))
        emit fieldsShown();
}

void ColorimeterWorkspace::addMeasurements(QList<Application::IMeasurementPtr> measurements)
{
    if (measurements.isEmpty())
        return;
    if (!onMainThread(this)) {
        QMetaObject::invokeMethod(
            this, [this, measurements]() { addMeasurements(measurements); }, Qt::QueuedConnection);
        return;
    }
    if (d->insertSettings.insertMode == 0)
        d->project->insertMeasurements(measurements, 0);
    else
        d->project->addMeasurements(measurements);
    setModified(true);
    if (d->insertSettings.autoScroll)
        emit insertedToScroll();
    bool const shown = autoShowFields(measurements);
    emitMeasurementsAdded(measurements);
    if (shown)
        emit fieldsShown();
}

void ColorimeterWorkspace::addManualMeasurement(int index)
{
    if (index != 0 || !workspaceComponents().enterTristimulus)
        return;
    if (Meter::IReadingPtr reading = workspaceComponents().enterTristimulus(this))
        addReading(reading, QString());
}

} // namespace Pexaro
