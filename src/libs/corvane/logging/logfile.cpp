#include "logfile.h"

#include <core/atomicfile.h>
#include <core/userfile.h>
#include <meter/safefilename.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Application {

namespace {

// Far above any log a meter's reports make in its life; a larger file in
// the log's place is not the log.
constexpr qint64 logLimit = qint64(256) * 1024 * 1024;

QString tr(char const *text)
{
    return QCoreApplication::translate("Application::LogFile", text);
}

} // namespace

bool appendToLogFile(QString const &folder, QString const &name, QByteArray const &bytes,
                     QString *path, QString *error)
{
    QString reason;
    bool const written = [&] {
        if (folder.isEmpty() || bytes.isEmpty() || name.isEmpty()
            || name != Meter::safeFileNamePart(name)) {
            reason = tr("The log has no folder or no usable name.");
            return false;
        }
        if (!QDir().mkpath(folder)) {
            reason = tr("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder));
            return false;
        }
        QString const file = QDir::cleanPath(folder + QDir::separator() + name);
        if (path)
            *path = file;
        QByteArray previous;
        // The folder is the user's: a pipe or a folder in the log's place is
        // refused at once rather than waited on.
        QString why;
        if (QFileInfo::exists(file) && !Core::UserFile::read(file, logLimit, &previous, &why)) {
            reason = tr("The log %1 cannot be read: %2").arg(QDir::toNativeSeparators(file), why);
            return false;
        }
        if (!Core::writeFileAtomically(file, previous + bytes, &why)) {
            reason = tr("A report could not be written to the log %1: %2")
                         .arg(QDir::toNativeSeparators(file), why);
            return false;
        }
        return true;
    }();
    if (error)
        *error = reason;
    return written;
}

} // namespace Application
