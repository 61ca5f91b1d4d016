/*
 * Stores a block of bytes as one file inside a folder. Arguments are checked before the disk is
 * touched, so a refused call creates no folder.
 */
#include "meterfiles.h"

#include <core/atomicfile.h>

#include <QDir>
#include <QFile>

namespace Meter {
namespace Internal {

// Only the whole names "." and ".." are refused, so "a..b" passes. Both slashes are refused on
// every platform.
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
    // Keeping the existing file counts as success, so true does not prove that data was written.
    if (QFile::exists(path) && !overwrite)
        return true;
    // Whole or not at all: a failed write leaves the previous file.
    return Core::writeFileAtomically(path, data);
}

} // namespace Internal
} // namespace Meter
