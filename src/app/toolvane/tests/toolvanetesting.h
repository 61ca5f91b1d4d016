#pragma once

// Each test of the meter utility starts in a home of its own: the recent
// meters, the settings and the folders it remembers are written there, under
// the names the program gives itself, never into the user's.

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

} // namespace ToolvaneTesting
