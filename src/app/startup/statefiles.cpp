/*
 * Reads and writes state files so that an unusable one is kept for the user and not lost under new
 * defaults. readStateBytes() sends a file judged damaged, or bytes refused by the restore
 * callback, to keepDamaged(), which sets the file aside or else notes its path in m_untouchable.
 * writeStateBytes() consults that set first, so the mark works only on the same object and with
 * the path spelled the same way.
 */
#include "statefiles.h"

#include <core/statefile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(stateFilesLog, "programs.statefiles")
}

namespace Startup {

QString StateFiles::keepDamaged(QString const &path, QString const &reason)
{
    QString error;
    QString const kept = Core::StateFile::keepAside(path, &error);
    QString const shown = QDir::toNativeSeparators(path);
    if (kept.isEmpty()) {
        // Never replaced by the defaults it now runs with.
        m_untouchable.insert(path);
        qCWarning(stateFilesLog) << "State file" << path << "is damaged (" << reason
                                 << ") and could not be set aside:" << error;
        return QCoreApplication::translate("Startup",
                                           "%1 could not be used (%2) and could not be set "
                                           "aside (%3). It stays as it is and is not saved "
                                           "over; this session starts with the defaults in its "
                                           "place.")
            .arg(shown, reason, error);
    }
    qCWarning(stateFilesLog) << "State file" << path << "is damaged (" << reason << "); kept as"
                             << kept;
    return QCoreApplication::translate("Startup",
                                       "%1 could not be used: %2 It was kept as %3; this "
                                       "session starts with the defaults in its place.")
        .arg(shown, reason, QDir::toNativeSeparators(kept));
}

QString StateFiles::readStateBytes(QString const &path, unsigned int magic,
                                   std::function<bool(QByteArray const &)> const &restore)
{
    QByteArray bytes;
    QString reason;
    // A missing file is no problem to report. Bytes that were read but refused by the callback
    // take the same way as a damaged file, with a reason supplied here.
    switch (Core::StateFile::read(path, magic, &bytes, &reason)) {
    case Core::StateFile::Missing:
        return QString();
    case Core::StateFile::Read:
        if (restore(bytes))
            return QString();
        reason = QCoreApplication::translate("Startup", "Its contents are damaged.");
        break;
    case Core::StateFile::Damaged:
        break;
    }
    return keepDamaged(path, reason);
}

bool StateFiles::writeStateBytes(QString const &path, unsigned int magic, QByteArray const &bytes,
                                 QString *error)
{
    // Reports success without writing, so the caller does not take the deliberate skip for a
    // failed save.
    if (m_untouchable.contains(path))
        return true;
    QDir const folder = QFileInfo(path).absoluteDir();
    // mkpath(".") makes the folder itself together with any missing parents.
    if (!folder.exists() && !folder.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QCoreApplication::translate("Startup", "its folder could not be made.");
        return false;
    }
    return Core::StateFile::write(path, magic, bytes, error);
}

} // namespace Startup
