#include "imetertool.h"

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

void IMeterTool::appendLog(QByteArray const &data, int)
{
    QString const path = storagePath(storageLocation());
    if (path.isEmpty() || data.isEmpty())
        return;
    QDir folder(path);
    if (!folder.exists() && !folder.mkpath(QStringLiteral(".")))
        return;
    QFile file(folder.filePath(logFileName()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    file.write(data);
    file.close();
}

} // namespace Application
