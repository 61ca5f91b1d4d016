#pragma once

// Whether a program's work for its meters has ended: no activity runs and
// no job for a meter waits to be run or to come back. A job queued off the
// window's thread leaves its meter idle until it runs, so a test that goes
// on once no meter is busy may go on before a value is written.

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/meterjobs.h>

#include <QTest>

namespace CorvaneTesting {

inline bool jobsSettled(Application::ActivityManager *activities, int timeout = 30000)
{
    return QTest::qWaitFor(
        [activities] {
            return !activities->runningActivity() && Application::MeterJobs::pending() == 0;
        },
        timeout);
}

} // namespace CorvaneTesting
