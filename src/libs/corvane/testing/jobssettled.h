#pragma once

// Whether a program's work for its meters has ended: no job for a meter
// waits to be run or to come back, once the calls queued on the window's
// thread have been delivered (a part that went puts its meter's setup back
// from a queued call); with an activity manager, no activity runs either;
// with a meter manager, none of its meters is busy either. A job queued off
// the window's thread leaves its meter idle until it runs, so a test that
// goes on once no meter is busy may go on before a value is written.

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/devicejobs.h>
#include <corvane/devices/metermanager.h>
#include <meter/imeter.h>

#include <QCoreApplication>
#include <QTest>

#include <algorithm>

namespace CorvaneTesting {

// `activities` and `busyMeters` may be null: what they hold is then not
// waited for.
inline bool jobsSettled(Application::ActivityManager *activities,
                        Application::MeterManager *busyMeters, int timeout)
{
    return QTest::qWaitFor(
        [activities, busyMeters] {
            QCoreApplication::sendPostedEvents();
            if (activities && activities->runningActivity())
                return false;
            if (busyMeters) {
                Meter::MeterList const all = busyMeters->meters();
                if (std::any_of(all.cbegin(), all.cend(),
                                [](Meter::MeterPtr const &meter) { return meter->isBusy(); }))
                    return false;
            }
            return Application::DeviceJobs::pending() == 0;
        },
        timeout);
}

inline bool jobsSettled(Application::ActivityManager *activities, int timeout = 30000)
{
    return jobsSettled(activities, nullptr, timeout);
}

// The meters' jobs alone: for a part tested without the activities of a
// program.
inline bool jobsSettled(int timeout = 30000)
{
    return jobsSettled(nullptr, nullptr, timeout);
}

} // namespace CorvaneTesting
