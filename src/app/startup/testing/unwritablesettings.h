#pragma once

// The ways a program's settings file cannot be written when the program
// quits, as the rows of a table test shared by the four programs' suites:
// the folder of the file or the whole home cannot be written, or the disk
// is full (the file-size limit stands for it). A QuitSettings leaves a
// settings file as an earlier session did and guards it, as a program's
// start does; once the session has changed a setting, makeUnwritable()
// holds the row's condition until the end of the case, and the quit's box
// must name the file, which keeps its earlier bytes.

#include <startup/settingsfile.h>

#include <testsupport/filesizelimit.h>
#include <testsupport/readonlyfolder.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

#include <memory>

namespace Testing {

inline void addUnwritableSettingsRows()
{
    QTest::addColumn<QString>("condition");
    QTest::newRow("read-only settings folder") << QStringLiteral("settings folder");
    QTest::newRow("read-only home") << QStringLiteral("home");
    QTest::newRow("full disk") << QStringLiteral("full disk");
}

class QuitSettings
{
public:
    // `home` holds the settings file and the data folder; the settings
    // store's paths and the program's names are set already.
    QuitSettings(QString const &condition, QString const &home)
        : m_condition(condition)
        , m_home(home)
        , m_path(Startup::SettingsFile::programPath())
    {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        QFile file(m_path);
        m_ready = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(earlier()) == earlier().size();
        file.close();
        m_ready = m_ready && Startup::SettingsFile::guard();
    }

    bool isReady() const { return m_ready; }

    bool makeUnwritable()
    {
        if (m_condition == QLatin1String("full disk")) {
            m_limit.reset(new FileSizeLimit(1024));
            return m_limit->isActive();
        }
        m_folder.reset(new ReadOnlyFolder(
            m_condition == QLatin1String("home") ? m_home : QFileInfo(m_path).absolutePath()));
        return m_folder->isActive();
    }

    // Whether the file holds what the earlier session left.
    bool keptEarlierFile() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) && file.readAll() == earlier();
    }

    // The file as a message names it.
    QString shownPath() const { return QDir::toNativeSeparators(m_path); }

private:
    // Larger than the file-size limit of the full disk, so that no new
    // file fits.
    static QByteArray earlier()
    {
        return QByteArray("[Earlier]\nnote=") + QByteArray(1500, 'x') + "\n";
    }

    QString m_condition;
    QString m_home;
    QString m_path;
    bool m_ready = false;
    std::unique_ptr<FileSizeLimit> m_limit;
    std::unique_ptr<ReadOnlyFolder> m_folder;
};

} // namespace Testing
