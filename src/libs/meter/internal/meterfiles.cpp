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

QString safeFileNamePart(QString const &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar const c : text) {
        bool const unsafe = c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('/')
            || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('*')
            || c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<')
            || c == QLatin1Char('>') || c == QLatin1Char('|');
        result.append(unsafe ? QLatin1Char('_') : c);
    }
    // A run of dots could still name a parent folder once joined.
    while (result.contains(QLatin1String("..")))
        result.replace(QLatin1String(".."), QLatin1String("__"));
    return result;
}

} // namespace Internal
} // namespace Meter
