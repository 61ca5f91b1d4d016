#include "measurementintake.h"

#include <corvane/model/measurementproject.h>
#include <corvane/shell/iapplication.h>

namespace Pexaro {
namespace Internal {

MeasurementIntake::MeasurementIntake(Application::IApplication *application)
{
    if (!application)
        return;
    meterManager = application->meterManager();
    activityManager = application->activityManager();
    loggingManager = application->loggingManager();
}

MeasurementInsertSettings MeasurementIntake::place(Application::MeasurementProject &project,
                                                   Application::IMeasurementPtr const &measurement)
{
    MeasurementInsertSettings const settings = insertSettings;
    measurement->setMarkForExport(settings.markForExport);
    auto plain = [&]() {
        if (settings.insertMode == 0)
            project.insertMeasurement(measurement, 0);
        else
            project.addMeasurement(measurement);
    };
    if (settings.overwrite && settings.replaceCount <= 1) {
        int const index = lastMeasurement ? project.indexOf(lastMeasurement) : -1;
        if (index >= 0) {
            project.insertMeasurement(measurement, index);
            project.removeMeasurement(lastMeasurement);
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
    lastMeasurement = measurement;
    return settings;
}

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
