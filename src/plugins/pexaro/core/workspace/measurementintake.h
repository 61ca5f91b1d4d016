#pragma once

#include "../../workspaceviews.h"

#include <corvane/model/imeasurement.h>

namespace Application {
class ActivityManager;
class IApplication;
class LoggingManager;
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
public:
    // The managers of the application; none without one.
    explicit MeasurementIntake(Application::IApplication *application);

    // Gives the measurement its export mark and puts it in the project as
    // the insert settings say; it is the last measurement afterwards. The
    // settings it went by.
    MeasurementInsertSettings place(Application::MeasurementProject &project,
                                    Application::IMeasurementPtr const &measurement);
    // Puts the measurements, in their order, at the beginning or the end.
    void placeAll(Application::MeasurementProject &project,
                  QList<Application::IMeasurementPtr> const &measurements) const;

    Application::MeterManager *meterManager = nullptr;
    Application::ActivityManager *activityManager = nullptr;
    Application::LoggingManager *loggingManager = nullptr;
    MeasurementInsertSettings insertSettings;
    Application::IMeasurementPtr lastMeasurement;
};

} // namespace Internal
} // namespace Pexaro
