/*
 * Path and filter string rules that share no state; only existingStart looks at the disk.
 */
#include "filedialoghelpers.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace Utils {

QString FileDialogHelpers::defaultSuffix(const QString &filter)
{
    // A star is not matched as a suffix, so "*.*" alone gives an empty one.
    QRegularExpression const pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    QRegularExpressionMatch const match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString FileDialogHelpers::withSuffix(const QString &path, const QString &suffix)
{
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // "run." has an empty suffix too; "csv" makes it "run.csv", not "run..csv".
    if (path.endsWith(QLatin1Char('.')))
        return path + suffix;
    return path + QLatin1Char('.') + suffix;
}

QString FileDialogHelpers::existingStart(const QString &path)
{
    if (path.isEmpty())
        return path;
    QFileInfo info(path);
    if (info.exists())
        return path;
    // The root is its own parent, so without isRoot() an absent drive would loop forever.
    do {
        info = QFileInfo(info.absolutePath());
    } while (!info.isDir() && !info.isRoot());
    return info.absoluteFilePath();
}

} // namespace Utils
