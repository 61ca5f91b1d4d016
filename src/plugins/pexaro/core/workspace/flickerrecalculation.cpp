/*
 * Holds the flicker settings and hands pool tasks the work of dropping temporal caches with them.
 * A caller changes a setting, passes the work to start(), and counts the run off with finishRun()
 * once it has ended; invalidateAll() is the walk over the project such a run makes. The cache
 * mutex is taken first and the settings mutex inside it, while the setters take only the latter,
 * so changing a setting does not wait for a walk to end.
 */
#include "flickerrecalculation.h"

#include <corvane/model/measurement.h>
#include <corvane/model/measurementproject.h>

namespace Pexaro {
namespace Internal {

Pexaro::FlickerSettings FlickerRecalculation::settings() const
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    return { m_filter, m_overrideFrequency, m_frequency };
}

void FlickerRecalculation::setFilter(Spectrane::DigitalFilterPtr filter)
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    m_filter = filter;
}

bool FlickerRecalculation::setOverrideFrequency(bool enabled)
{
    // Compared without the lock because only the main thread writes the field; the lock covers the
    // write, which a run may be copying.
    if (enabled == m_overrideFrequency)
        return false;
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    m_overrideFrequency = enabled;
    return true;
}

bool FlickerRecalculation::setFrequency(double frequency)
{
    if (frequency == m_frequency)
        return false;
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    m_frequency = frequency;
    return true;
}

bool FlickerRecalculation::setFrequencySettings(bool enabled, double frequency)
{
    bool changed = false;
    // One lock spans both writes, so a run cannot copy the new frequency together with the old
    // override flag.
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    if (frequency != m_frequency) {
        m_frequency = frequency;
        changed = true;
    }
    if (enabled != m_overrideFrequency) {
        m_overrideFrequency = enabled;
        changed = true;
    }
    return changed;
}

void FlickerRecalculation::start(std::function<void()> work)
{
    ++m_pendingRuns;
    m_tasks.start(std::move(work));
}

bool FlickerRecalculation::finishRun()
{
    // The first test keeps a surplus call from taking the count below zero: after two starts the
    // calls return false, true, then false.
    return m_pendingRuns > 0 && --m_pendingRuns == 0;
}

void FlickerRecalculation::stopAndWait()
{
    m_run.store(false);
    m_tasks.wait();
}

// The run flag belongs to one workspace: a newer run of the same workspace
// stops an older one at its next measurement, runs of other workspaces are
// not affected. Each run works with the settings as they were when it got
// the lock.
bool FlickerRecalculation::invalidateAll(Application::MeasurementProject const &project)
{
    // Lowered before the lock is requested, so that a walk holding it returns at its next
    // measurement and frees the lock early.
    m_run.store(false);
    std::lock_guard<std::mutex> lock(m_temporalCacheMutex);
    m_run.store(true);
    Pexaro::FlickerSettings const now = settings();
    Application::IMeasurementList const measurements = project.measurements();
    for (Application::IMeasurementPtr const &entry : measurements) {
        if (!m_run.load())
            return false;
        // Entries of another class fail the cast and are passed over.
        if (auto *measurement = dynamic_cast<Application::Measurement *>(entry.data()))
            measurement->invalidateTemporalCache(now.filter, now.overrideFrequency, now.frequency);
    }
    m_run.store(false);
    return true;
}

void FlickerRecalculation::invalidate(Application::Measurement &measurement) const
{
    Pexaro::FlickerSettings const now = settings();
    measurement.invalidateTemporalCache(now.filter, now.overrideFrequency, now.frequency);
}

} // namespace Internal
} // namespace Pexaro
