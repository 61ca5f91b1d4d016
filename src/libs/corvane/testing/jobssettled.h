#pragma once

// Whether a program's work for its meters has ended: no activity runs and
// no job for a meter waits to be run or to come back, once the calls queued
// on the window's thread have been delivered (a part that went puts its
// meter's setup back from a queued call). A job queued off the window's
// thread leaves its meter idle until it runs, so a test that goes on once
// no meter is busy may go on before a value is written.

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/meterjobs.h>

#include <QCoreApplication>
#include <QTest>

namespace CorvaneTesting {

inline bool jobsSettled(Application::ActivityManager *activities, int timeout = 30000)
{
    return QTest::qWaitFor(
        [activities] {
            QCoreApplication::sendPostedEvents();
            return !activities->runningActivity() && Application::MeterJobs::pending() == 0;
        },
        timeout);
}

} // namespace CorvaneTesting
