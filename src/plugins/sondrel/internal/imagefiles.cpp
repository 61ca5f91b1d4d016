#include "imagefiles.h"

#include <core/atomicfile.h>
#include <core/userfile.h>
#include <meter/safefilename.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Sondrel {
namespace Internal {

ImageFile readImageFile(QString const &path, int limit, QByteArray *bytes, QString *reason)
{
    bytes->clear();
    if (path.isEmpty())
        return ImageFile::NotNamed;
    // A pipe, a device or a folder is refused at once; a file growing while
    // it is read is cut at the limit and refused.
    if (!Core::UserFile::read(path, limit, bytes, reason))
        return ImageFile::Unusable;
    return ImageFile::Read;
}

bool writeImageFile(QString const &path, QByteArray const &bytes)
{
    // Whole or not at all: a failed write keeps the file that was there.
    return Core::writeFileAtomically(path, bytes);
}

QString instrumentBaseName(int modelNumber, QByteArray const &serialNumber)
{
    int const end = serialNumber.indexOf('\0');
    QString const serial = QString::fromLatin1(end < 0 ? serialNumber : serialNumber.left(end));
    return Meter::safeFileNamePart(QString::number(modelNumber) + serial);
}

QString instrumentFolder(QDir const &folder, QString const &baseName)
{
    QString const path = QDir::cleanPath(folder.path() + QDir::separator() + baseName);
    if (QFileInfo(path).isDir())
        return path;
    if (!QDir().mkpath(path))
        return QString();
    return path;
}

} // namespace Internal
} // namespace Sondrel
