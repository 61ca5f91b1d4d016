// Capture and additions: readings become standard measurements, and each
// measurement is placed in the project as the insert settings, which the
// Data view edits, say.

#include "colorimeterworkspace.h"

#include "../workspacecomponents.h"
#include "../workspaceviews.h"
#include "measurementintake.h"
#include "standardmeasurement.h"
#include "workspacecommands.h"
#include "workspacemeasurements.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/capture/workspacecaptureactivity.h>
#include <corvane/devices/metermanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/iapplication.h>
#include <corvane/shell/iview.h>

#include <QAction>

namespace Pexaro {

// The null test comes first and guards the two calls after it. The workspace needs a manager, at
// least one open meter and accepted timer settings.
bool ColorimeterWorkspace::canCapture() const
{
    // Not while a capture setting is refused: the capture would run with
    // the one the user typed over (Tessview's Run waits the same way).
    return m_intake->meterManager && !m_intake->meterManager->openMeters().isEmpty()
        && m_intake->meterManager->timerSettingsTaken();
}

void ColorimeterWorkspace::openMetersChanged()
{
    // The command is held by a QPointer, so it is null when it was not found and also once the
    // window has deleted it.
    QAction *read = m_commands->read;
    if (!read)
        return;
    read->setEnabled(canCapture());
    // Greyed for a refused capture setting, Capture says why where the user
    // points at it (it kept "Capture readings Ctrl+R").
    if (!m_commands->readToolTipKept) {
        // Kept once only. A second reading could pick up the refusal text set below and keep that
        // as the command's own tool tip.
        m_commands->readToolTip = read->toolTip();
        m_commands->readToolTipKept = true;
    }
    Application::MeterManager const *meters = m_intake->meterManager;
    // With no meter open the refusal stays empty, so Capture is greyed but shows its usual tool
    // tip.
    QString const refusal
        = meters && !meters->openMeters().isEmpty() && !meters->timerSettingsTaken()
        ? meters->timerSettingsRefusal()
        : QString();
    read->setToolTip(
        refusal.isEmpty()
            ? m_commands->readToolTip
            : tr("Capture is off while a capture setting is refused: %1").arg(refusal));
}

// Starts an activity rather than reading the meters here. A refusal from captureMeters() goes to
// the activity report and no activity is added.
void ColorimeterWorkspace::capture()
{
    if (!m_intake->meterManager || !m_intake->activityManager)
        return;
    QString refusal;
    QList<Meter::MeterPtr> const meters = m_intake->meterManager->captureMeters(true, &refusal);
    if (!refusal.isEmpty()) {
        m_intake->activityManager->report(Application::ActivityStatus::Error, tr("Capture"),
                                          refusal);
        return;
    }
    // Without the timer the activity gets delay 0.0 and repeat 1, whatever values the manager
    // holds.
    bool const timed = m_intake->meterManager->isTimerEnabled();
    m_intake->activityManager->addActivity(new Application::WorkspaceCaptureActivity(
        meters, *this, timed ? m_intake->meterManager->delay() : 0.0,
        timed ? m_intake->meterManager->repeat() : 1));
}

// The cache is updated and the name given before addMeasurement(), so whoever hears of the new
// measurement finds it complete. Without an application or a measurement manager it is added
// without being named here.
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

// Null readings are skipped and the rest go in as one batch. Unlike addReading(), it names no
// measurement. If nothing is left, addMeasurements() returns at once and the workspace stays
// unmodified.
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
    return m_intake->insertSettings;
}

void ColorimeterWorkspace::setInsertSettings(MeasurementInsertSettings const &settings)
{
    m_intake->insertSettings = settings;
}

void ColorimeterWorkspace::addMeasurement(Application::IMeasurementPtr measurement)
{
    if (!measurement)
        return;
    // Repeated here for callers that come with a measurement of their own and not through
    // addReading().
    updateTemporalCache(measurement);
    // place() returns the settings that decide about scrolling below, so that test uses this
    // result and not the stored settings.
    MeasurementInsertSettings const settings
        = m_intake->place(*m_measurements->project, measurement);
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
    m_intake->placeAll(*m_measurements->project, measurements);
    setModified(true);
    if (m_intake->insertSettings.autoScroll)
        emit insertedToScroll();
    // The fields are switched on before the additions are announced, but fieldsShown() goes out
    // after the announcement, as it does in addMeasurement().
    bool const shown = autoShowFields(measurements);
    emitMeasurementsAdded(measurements);
    if (shown)
        emit fieldsShown();
}

// Index 0 is the only one that does anything, and only where an entry function is installed. A
// null reading from that function adds nothing.
void ColorimeterWorkspace::addManualMeasurement(int index)
{
    if (index != 0 || !workspaceComponents().enterTristimulus)
        return;
    if (Meter::IReadingPtr reading = workspaceComponents().enterTristimulus(this))
        addReading(reading, QString());
}

} // namespace Pexaro
