#include "imetertool.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/logging/logfile.h>
#include <corvane/shell/iapplication.h>

#include <meter/imeter.h>
#include <meter/imeterconfiguration.h>
#include <meter/safefilename.h>

#include <QDir>
#include <QFile>

namespace Application {

IMeterTool::IMeterTool(IApplication *application)
    : ITool(application)
{ }

IMeterTool::~IMeterTool() = default;

QString IMeterTool::meterFileName() const
{
    Meter::MeterPtr const current = meter();
    if (!current || !current->isOpen())
        return QString();
    Meter::IMeterConfiguration const *const configuration = current->configuration();
    if (!configuration)
        return QString();
    // The serial number's bytes up to the first zero byte; a serial number
    // comes from the instrument, so it is cleaned before it names a folder.
    QByteArray serial = current->serialNumber();
    int const end = serial.indexOf('\0');
    if (end >= 0)
        serial.truncate(end);
    return QString::number(configuration->modelNumber())
        + Meter::safeFileNamePart(QString::fromLatin1(serial));
}

QString IMeterTool::storagePath(QString const &folder)
{
    // Without a storage location there is no log: an empty folder would
    // otherwise put the meter's folder at the root of the file system.
    QString const name = meterFileName();
    if (name.isEmpty() || folder.isEmpty())
        return QString();
    return QDir::cleanPath(folder + QDir::separator() + name);
}

bool IMeterTool::appendLog(QByteArray const &data, int)
{
    QString const path = storagePath(storageLocation());
    if (path.isEmpty() || data.isEmpty())
        return true;
    QString error;
    appendToLogFile(path, logFileName(), data, nullptr, &error);
    if (!error.isEmpty() && error != m_logError) {
        if (IApplication *owner = application())
            if (ActivityManager *activities = owner->activityManager())
                // Reports may come from a capture's pool thread; the log
                // lives in the manager's.
                QMetaObject::invokeMethod(activities, [activities, error] {
                    activities->report(ActivityStatus::Error, tr("Log"), error);
                });
    }
    m_logError = error;
    return error.isEmpty();
}

QString IMeterTool::logError() const
{
    return m_logError;
}

} // namespace Application
