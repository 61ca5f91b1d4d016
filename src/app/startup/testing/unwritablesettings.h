#pragma once

// The ways a program's settings file cannot be written when the program
// quits, as the rows of a table test shared by the four programs' suites,
// and the condition of a row, held while the program quits: the folder of
// the file or the whole home cannot be written, or the disk is full (the
// file-size limit stands for it).

#include <filesizelimit.h>
#include <readonlyfolder.h>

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

// A settings file as a program left it: larger than the file-size limit of
// the full disk, so that no new one fits.
inline QByteArray earlierSettings()
{
    return QByteArray("[Earlier]\nnote=") + QByteArray(1500, 'x') + "\n";
}

// Leaves the earlier settings at `path`, making its folder.
inline bool leaveEarlierSettings(QString const &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QByteArray const bytes = earlierSettings();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

inline QByteArray bytesOf(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class UnwritableSettings
{
public:
    // `home` holds the settings file and the data folder.
    UnwritableSettings(QString const &condition, QString const &home, QString const &settingsFile)
    {
        if (condition == QLatin1String("full disk"))
            m_limit.reset(new FileSizeLimit(1024));
        else
            m_folder.reset(new ReadOnlyFolder(condition == QLatin1String("home")
                                                  ? home
                                                  : QFileInfo(settingsFile).absolutePath()));
    }

    bool isActive() const
    {
        return m_limit ? m_limit->isActive() : m_folder && m_folder->isActive();
    }

private:
    std::unique_ptr<FileSizeLimit> m_limit;
    std::unique_ptr<ReadOnlyFolder> m_folder;
};

} // namespace Testing
