#pragma once

#include "../../workspaceviews.h"

#include <corvane/model/imeasurement.h>

#include <meter/ireading.h>

#include <QCoreApplication>
#include <QList>
#include <QString>

namespace Application {
class ActivityManager;
class CaptureSettings;
class IApplication;
class IWorkspace;
class LoggingManager;
class MeasurementManager;
class MeasurementProject;
class MeterManager;
} // namespace Application

namespace Pexaro {
namespace Internal {

// How measurements come into the measurement workspace: the application's
// managers a capture and its measurements go through (the meters, the
// activities that capture, the data log), taken once, and where each new
// measurement goes (the insert settings, which the Data view edits, and
// the measurement placed last, which "Replace last" replaces).
class MeasurementIntake
{
    Q_DECLARE_TR_FUNCTIONS(Pexaro::ColorimeterWorkspace)

public:
    // The managers of the application; none without one.
    explicit MeasurementIntake(Application::IApplication *application);

    // Whether a capture can start: a meter is open and no capture setting
    // is refused (the capture would run with the one the user typed over;
    // Tessview's Run waits the same way).
    bool canCapture() const;
    // Why a capture cannot start while meters are open: the refused capture
    // setting's reason; empty otherwise.
    QString captureRefusal() const;
    // Starts a capture of the meters to capture into `workspace`, timed as
    // the capture settings say; a refusal of the meters is reported as an
    // error of the activities.
    void startCapture(Application::IWorkspace &workspace) const;

    // A standard measurement of the reading, named by the measurement
    // manager (`name`, else as it names them).
    Application::IMeasurementPtr measurementOf(Meter::IReadingPtr const &reading,
                                               QString const &name) const;
    // A standard measurement of each reading, in their order, not named.
    static QList<Application::IMeasurementPtr>
    measurementsOf(QList<Meter::IReadingPtr> const &readings);

    // Gives the measurement its export mark and puts it in the project as
    // the insert settings say; it is the last measurement afterwards. The
    // settings it went by.
    MeasurementInsertSettings place(Application::MeasurementProject &project,
                                    Application::IMeasurementPtr const &measurement);
    // Puts the measurements, in their order, at the beginning or the end.
    void placeAll(Application::MeasurementProject &project,
                  QList<Application::IMeasurementPtr> const &measurements) const;

    Application::MeterManager *meterManager = nullptr;
    // The meter registry's: the timer, its pause and count, and a refused
    // setting.
    Application::CaptureSettings *captureSettings = nullptr;
    Application::ActivityManager *activityManager = nullptr;
    Application::LoggingManager *loggingManager = nullptr;
    Application::MeasurementManager *measurementManager = nullptr;
    MeasurementInsertSettings insertSettings;
    Application::IMeasurementPtr lastMeasurement;
};

} // namespace Internal
} // namespace Pexaro
