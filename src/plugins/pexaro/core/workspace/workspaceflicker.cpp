// Flicker-filter recalculation: a change of the flicker settings drops the
// temporal caches of every measurement in a task on the global thread pool;
// the last task to finish announces property 5.

#include "colorimeterworkspace.h"

#include "flickerrecalculation.h"
#include "workspacemeasurements.h"

#include <corvane/model/measurement.h>
#include <corvane/model/measurementproject.h>

#include <QMetaObject>

namespace Pexaro {

Spectrane::DigitalFilterPtr ColorimeterWorkspace::flickerFilter() const
{
    return m_flicker->filter();
}

void ColorimeterWorkspace::setFlickerFilter(Spectrane::DigitalFilterPtr filter)
{
    m_flicker->setFilter(filter);
    startFlickerFilterCalculations();
}

void ColorimeterWorkspace::onFlickerFilterChanged(Spectrane::DigitalFilterPtr filter)
{
    setFlickerFilter(filter);
}

bool ColorimeterWorkspace::overrideMximumFlickerSearchFrequency() const
{
    return m_flicker->overrideFrequency();
}

void ColorimeterWorkspace::setOverrideMaximumFlickerSearchFrequency(bool enabled)
{
    if (m_flicker->setOverrideFrequency(enabled))
        startFlickerFilterCalculations();
}

double ColorimeterWorkspace::maximumFlickerSearchFrequency() const
{
    return m_flicker->frequency();
}

void ColorimeterWorkspace::setMaximumFlickerSearchFrequency(double frequency)
{
    if (m_flicker->setFrequency(frequency))
        startFlickerFilterCalculations();
}

void ColorimeterWorkspace::onMaximumFlickerSearchFrequencyChanged(bool enabled,
                                                                  qreal searchFrequency)
{
    if (!m_flicker->setFrequencySettings(enabled, searchFrequency))
        return;
    setPropertyChanged(FlickerFilterId, QVariant());
    startFlickerFilterCalculations();
}

void ColorimeterWorkspace::startFlickerFilterCalculations()
{
    // The run reports back through the event loop; a workspace going away
    // waits for its runs first, and the reports still queued go with it.
    m_flicker->start([this] {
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
    return m_flicker->pendingRuns();
}

void ColorimeterWorkspace::cleanupFlickerFilterCalculations()
{
    if (m_flicker->finishRun())
        doFlickerPropertyChanged();
}

void ColorimeterWorkspace::doFlickerPropertyChanged()
{
    setPropertyChanged(FlickerFilterId, QVariant::fromValue(m_flicker->filter()));
}

bool ColorimeterWorkspace::updateTemporalCache()
{
    return m_flicker->invalidateAll(*m_measurements->project);
}

void ColorimeterWorkspace::updateCache(int)
{
    updateTemporalCache();
}

void ColorimeterWorkspace::updateTemporalCache(Application::IMeasurementPtr measurement)
{
    if (auto *m = dynamic_cast<Application::Measurement *>(measurement.data()))
        m_flicker->invalidate(*m);
}

void ColorimeterWorkspace::updateTemporalCache(Application::MeasurementPtr measurement)
{
    if (measurement)
        m_flicker->invalidate(*measurement);
}

} // namespace Pexaro
