/*
 * Two text rules for paths: one rewrites a text so that it can be part of a name, the other judges
 * a folder by its path alone, without asking the disk.
 */
#include "safefilename.h"

#include <QDir>

namespace Meter {

QString safeFileNamePart(QString const &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar const c : text) {
        bool const unsafe = c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('/')
            || c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('*')
            || c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<')
            || c == QLatin1Char('>') || c == QLatin1Char('|');
        // One character replaces one, so the length stays: "a/../b" becomes "a_.._b" here and
        // "a____b" below.
        result.append(unsafe ? QLatin1Char('_') : c);
    }
    // A run of dots could still name a parent folder once joined.
    while (result.contains(QLatin1String("..")))
        result.replace(QLatin1String(".."), QLatin1String("__"));
    return result;
}

bool isUsableStorageFolder(QString const &folder)
{
    if (folder.trimmed().isEmpty() || QDir::isRelativePath(folder))
        return false;
    // Cleaned first, so that "/data/.." counts as the root it leads to.
    return !QDir(QDir::cleanPath(folder)).isRoot();
}

} // namespace Meter
