/*
 * Hands each request unchanged to the QFileDialog function of the same name and returns its
 * answer, keeping no state of its own. The dialogs are modal, so a call returns only once the user
 * has chosen or cancelled.
 */
#include "filedialoghelpers.h"

namespace Utils {

QString FileDialogHelpers::getOpenFileName(QWidget *parent, const QString &caption,
                                           const QString &directory, const QString &filter,
                                           QString *selectedFilter, QFileDialog::Options options)
{
    // Cancelling gives a null string, so callers test the result with isEmpty() before using it as
    // a path.
    return QFileDialog::getOpenFileName(parent, caption, directory, filter, selectedFilter,
                                        options);
}

QString FileDialogHelpers::getSaveFileName(QWidget *parent, const QString &caption,
                                           const QString &directory, const QString &filter,
                                           QString *selectedFilter, QFileDialog::Options options)
{
    // Returns a name only; no file is created. Qt asks before an existing file is chosen unless
    // DontConfirmOverwrite is among the options.
    return QFileDialog::getSaveFileName(parent, caption, directory, filter, selectedFilter,
                                        options);
}

QStringList FileDialogHelpers::getOpenFileNames(QWidget *parent, const QString &caption,
                                                const QString &directory, const QString &filter,
                                                QString *selectedFilter,
                                                QFileDialog::Options options)
{
    // Cancelling gives an empty list.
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
