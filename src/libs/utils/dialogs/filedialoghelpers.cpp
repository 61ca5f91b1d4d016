#include "filedialoghelpers.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace Utils {

QString FileDialogHelpers::getOpenFileName(QWidget *parent, const QString &caption,
                                           const QString &directory, const QString &filter,
                                           QString *selectedFilter, QFileDialog::Options options)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter, selectedFilter,
                                        options);
}

QString FileDialogHelpers::getSaveFileName(QWidget *parent, const QString &caption,
                                           const QString &directory, const QString &filter,
                                           QString *selectedFilter, QFileDialog::Options options)
{
    return QFileDialog::getSaveFileName(parent, caption, directory, filter, selectedFilter,
                                        options);
}

QString FileDialogHelpers::defaultSuffix(const QString &filter)
{
    QRegularExpression const pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    QRegularExpressionMatch const match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString FileDialogHelpers::withSuffix(const QString &path, const QString &suffix)
{
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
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
    do {
        info = QFileInfo(info.absolutePath());
    } while (!info.isDir() && !info.isRoot());
    return info.absoluteFilePath();
}

QString FileDialogHelpers::getSaveFileNameWithSuffix(QWidget *parent, const QString &caption,
                                                     const QString &directory,
                                                     const QString &filter)
{
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix(filter));
    // The suffix follows the kind the user picks.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](QString const &chosen) { dialog.setDefaultSuffix(defaultSuffix(chosen)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QStringList FileDialogHelpers::getOpenFileNames(QWidget *parent, const QString &caption,
                                                const QString &directory, const QString &filter,
                                                QString *selectedFilter,
                                                QFileDialog::Options options)
{
    return QFileDialog::getOpenFileNames(parent, caption, directory, filter, selectedFilter,
                                         options);
}

QString FileDialogHelpers::getExistingDirectory(QWidget *parent, const QString &caption,
                                                const QString &directory,
                                                QFileDialog::Options options)
{
    return QFileDialog::getExistingDirectory(parent, caption, directory, options);
}

} // namespace Utils
