#include "meterfiles.h"

#include <QDir>
#include <QFile>

namespace Meter {
namespace Internal {

static bool isPlainFileName(QString const &fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return false;
    return !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'));
}

bool saveFile(QByteArray const &data, QString const &folder, QString const &fileName,
              bool overwrite)
{
    if (folder.isEmpty() || data.isEmpty() || !isPlainFileName(fileName))
        return false;
    QDir().mkpath(folder);
    QString const path = QDir::cleanPath(folder + QDir::separator() + fileName);
    QFile file(path);
    if (file.exists() && !overwrite)
        return true;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    qint64 const written = file.write(data);
    file.close();
    return written == data.size();
}

} // namespace Internal
} // namespace Meter
