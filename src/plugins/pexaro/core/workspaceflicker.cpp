// Flicker-filter recalculation: a change of the flicker settings drops the
// temporal caches of every measurement in a task on the global thread pool;
// the last task to finish announces property 5.

#include "colorimeterworkspace.h"

#include "colorimeterworkspaceprivate.h"

#include <corvane/model/measurement.h>
#include <corvane/model/measurementproject.h>

#include <QMetaObject>

namespace Pexaro {

Spectrane::DigitalFilterPtr ColorimeterWorkspace::flickerFilter() const
{
    return d->flickerFilter;
}

void ColorimeterWorkspace::setFlickerFilter(Spectrane::DigitalFilterPtr filter)
{
    {
        std::lock_guard<std::mutex> lock(d->flickerSettingsMutex);
        d->flickerFilter = filter;
    }
    startFlickerFilterCalculations();
}

void ColorimeterWorkspace::onFlickerFilterChanged(Spectrane::DigitalFilterPtr filter)
{
    setFlickerFilter(filter);
}

bool ColorimeterWorkspace::overrideMximumFlickerSearchFrequency() const
{
    return d->overrideMaximumFlickerSearchFrequency;
}

void ColorimeterWorkspace::setOverrideMaximumFlickerSearchFrequency(bool enabled)
{
    if (enabled == d->overrideMaximumFlickerSearchFrequency)
        return;
    {
        std::lock_guard<std::mutex> lock(d->flickerSettingsMutex);
        d->overrideMaximumFlickerSearchFrequency = enabled;
    }
    startFlickerFilterCalculations();
}

double ColorimeterWorkspace::maximumFlickerSearchFrequency() const
{
    return d->maximumFlickerSearchFrequency;
}

void ColorimeterWorkspace::setMaximumFlickerSearchFrequency(double frequency)
{
    if (frequency == d->maximumFlickerSearchFrequency)
        return;
    {
        std::lock_guard<std::mutex> lock(d->flickerSettingsMutex);
        d->maximumFlickerSearchFrequency = frequency;
    }
    startFlickerFilterCalculations();
}

void ColorimeterWorkspace::onMaximumFlickerSearchFrequencyChanged(bool enabled,
                                                                  qreal searchFrequency)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(d->flickerSettingsMutex);
        if (searchFrequency != d->maximumFlickerSearchFrequency) {
            d->maximumFlickerSearchFrequency = searchFrequency;
            changed = true;
        }
        if (enabled != d->overrideMaximumFlickerSearchFrequency) {
            d->overrideMaximumFlickerSearchFrequency = enabled;
            changed = true;
        }
    }
    if (!changed)
        return;
    setPropertyChanged(FlickerFilterId, QVariant());
    startFlickerFilterCalculations();
}

void ColorimeterWorkspace::startFlickerFilterCalculations()
{
    ++d->pendingFlickerRuns;
    // The run reports back through the event loop; a workspace going away
    // waits for its runs first, and the reports still queued go with it.
    d->flickerTasks.start([this] {
        doFlickerFilterCalculations();
        QMetaObject::invokeMethod(this, "cleanupFlickerFilterCalculations", Qt::QueuedConnection);
    });
}

bool ColorimeterWorkspace::doFlickerFilterCalculations()
{
    return updateTemporalCache();
}

int ColorimeterWorkspace::flickerCalculationCount() const
{
    return d->pendingFlickerRuns;
}

void ColorimeterWorkspace::cleanupFlickerFilterCalculations()
{
    if (d->pendingFlickerRuns > 0 && --d->pendingFlickerRuns == 0)
        doFlickerPropertyChanged();
}

void ColorimeterWorkspace::doFlickerPropertyChanged()
{
    setPropertyChanged(FlickerFilterId, QVariant::fromValue(d->flickerFilter));
}

// The run flag belongs to this workspace: a newer run of the same workspace
// stops an older one at its next measurement, runs of other workspaces are
// not affected. Each run works with the settings as they were when it got
// the lock.
bool ColorimeterWorkspace::updateTemporalCache()
{
    d->flickerRun.store(false);
    std::lock_guard<std::mutex> lock(d->temporalCacheMutex);
    d->flickerRun.store(true);
    FlickerSettings const settings = d->flickerSnapshot();
    Application::IMeasurementList const measurements = d->project->measurements();
    for (Application::IMeasurementPtr const &entry : measurements) {
        if (!d->flickerRun.load())
            return false;
        if (auto *measurement = dynamic_cast<Application::Measurement *>(entry.data()))
            measurement->invalidateTemporalCache(settings.filter, settings.overrideFrequency,
                                                 settings.frequency);
    }
    d->flickerRun.store(false);
    return true;
}

void ColorimeterWorkspace::updateCache(int)
{
    updateTemporalCache();
}

void ColorimeterWorkspace::updateTemporalCache(Application::IMeasurementPtr measurement)
{
    if (auto *m = dynamic_cast<Application::Measurement *>(measurement.data())) {
        FlickerSettings const settings = d->flickerSnapshot();
        m->invalidateTemporalCache(settings.filter, settings.overrideFrequency, settings.frequency);
    }
}

void ColorimeterWorkspace::updateTemporalCache(Application::MeasurementPtr measurement)
{
    if (measurement) {
        FlickerSettings const settings = d->flickerSnapshot();
        measurement->invalidateTemporalCache(settings.filter, settings.overrideFrequency,
                                             settings.frequency);
    }
}

} // namespace Pexaro
