#pragma once

// What Verilab's tests in process share for every case: a home of its own
// (data and settings, under the program's name as it sets it at start),
// and the wait until the window has nothing under way.
#include <mendora/base/calibrationapplication.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <meter/imeter.h>

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

inline void useVerilabHome(QTemporaryDir const &home)
{
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    QStandardPaths::setTestModeEnabled(false);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       home.filePath(QStringLiteral("config")));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QCoreApplication::setOrganizationName(QStringLiteral("Brenvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Verilab"));
}

// No activity runs and no meter is busy (a setup put back after an editor
// ended runs off the window's thread).
inline bool verilabSettled(int timeout)
{
    Calibrator::CalibrationApplication *application
        = Calibrator::CalibrationApplication::instance();
    Application::ActivityManager *activities = application->activityManager();
    Application::MeterManager *meters = application->meterManager();
    return QTest::qWaitFor(
        [activities, meters] {
            Meter::MeterList const all = meters->meters();
            return !activities->runningActivity()
                && std::none_of(all.cbegin(), all.cend(),
                                [](Meter::MeterPtr const &meter) { return meter->isBusy(); });
        },
        timeout);
}
