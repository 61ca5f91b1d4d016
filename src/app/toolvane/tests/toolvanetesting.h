#pragma once

// What the tests of the meter utility's window share. Each starts in a home
// of its own: the recent meters, the settings and the folders it remembers
// are written there, under the names the program gives itself, never into
// the user's.

#include "toolvanemainwindow.h"

#include <corvane/devices/metermanager.h>
#include <corvane/testing/jobssettled.h>
#include <sondrel/toolvaneapplication.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace ToolvaneTesting {

inline std::unique_ptr<QTemporaryDir> freshHome()
{
    auto home = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", home->filePath(QStringLiteral("data")).toUtf8());
    QStandardPaths::setTestModeEnabled(false);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       home->filePath(QStringLiteral("config")));
    QCoreApplication::setOrganizationName(QStringLiteral("Brenvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Toolvane"));
    return home;
}

// The meter registry of the window.
inline Application::MeterManager *meters(ToolvaneMainWindow &window)
{
    return window.application()->meterManager();
}

// Waits until no job or activity of the window runs, so that the test goes
// on (or the window goes) with nothing half done on its threads.
inline bool settle(ToolvaneMainWindow &window)
{
    return CorvaneTesting::jobsSettled(window.application()->activityManager(), 60000);
}

} // namespace ToolvaneTesting
