#pragma once

#include "../../workspaceviews.h"

#include <corvane/activities/pooltasks.h>

#include <spectrane/temporal/idigitalfilter.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace Application {
class Measurement;
class MeasurementProject;
} // namespace Application

namespace Pexaro {
namespace Internal {

// The measurement workspace's flicker settings and the recalculations they
// start: the settings (set on the main thread), the runs on the global
// thread pool and how many have not reported back to the main thread yet,
// the lock that lets one run walk the project at a time and the flag by
// which a newer run stops an older one. The runs are handed over and
// waited for under standard locks, so a thread checker sees both ends.
class FlickerRecalculation
{
public:
    FlickerRecalculation() = default;
    FlickerRecalculation(FlickerRecalculation const &) = delete;
    FlickerRecalculation &operator=(FlickerRecalculation const &) = delete;

    // Read on the main thread, which alone sets them.
    Spectrane::DigitalFilterPtr filter() const { return m_filter; }
    bool overrideFrequency() const { return m_overrideFrequency; }
    double frequency() const { return m_frequency; }
    // The three settings as one, for a run on another thread.
    Pexaro::FlickerSettings settings() const;

    void setFilter(Spectrane::DigitalFilterPtr filter);
    // False, changing nothing, when the value is the one held.
    bool setOverrideFrequency(bool enabled);
    bool setFrequency(double frequency);
    // Both at once; false when neither changed.
    bool setFrequencySettings(bool enabled, double frequency);

    // Starts one run of `work` on the global thread pool, counted until
    // finishRun().
    void start(std::function<void()> work);
    // Counts a run off; true when it was the last one outstanding.
    bool finishRun();
    int pendingRuns() const { return m_pendingRuns; }
    // Stops a run under way at its next measurement and waits for every
    // run started.
    void stopAndWait();

    // Drops the temporal cache of every measurement of the project with the
    // settings as they are when the run gets the lock; false when a newer
    // run stopped this one.
    bool invalidateAll(Application::MeasurementProject const &project);
    // Drops the measurement's temporal cache with the settings now.
    void invalidate(Application::Measurement &measurement) const;

private:
    Spectrane::DigitalFilterPtr m_filter;
    double m_frequency = 120.0;
    bool m_overrideFrequency = false;
    Application::PoolTasks m_tasks;
    int m_pendingRuns = 0;
    std::mutex m_temporalCacheMutex;
    std::atomic<bool> m_run { false };
    // Guards the three settings against a run that copies them.
    mutable std::mutex m_settingsMutex;
};

} // namespace Internal
} // namespace Pexaro
