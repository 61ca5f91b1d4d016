/*
 * Declares static entry points to Qt's dialogs for opening, saving and choosing a folder, so no
 * object is needed to call them. Each one's defaults allow a call without arguments.
 */
#pragma once

#include "utils_global.h"

#include <QFileDialog>

namespace Utils {

// Thin wrappers of Qt's file dialogs.
class UTILS_EXPORT FileDialogHelpers
{
public:
    // The filter takes several entries separated by two semicolons. When selectedFilter is not
    // null, the filter the user picked is written to it, so the string must outlive the call.
    static QString getOpenFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                                   const QString &directory = QString(),
                                   const QString &filter = QString(),
                                   QString *selectedFilter = nullptr,
                                   QFileDialog::Options options = QFileDialog::Options());
    static QString getSaveFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                                   const QString &directory = QString(),
                                   const QString &filter = QString(),
                                   QString *selectedFilter = nullptr,
                                   QFileDialog::Options options = QFileDialog::Options());
    // For choosing several files at once; the paths come back as a list.
    static QStringList getOpenFileNames(QWidget *parent = nullptr,
                                        const QString &caption = QString(),
                                        const QString &directory = QString(),
                                        const QString &filter = QString(),
                                        QString *selectedFilter = nullptr,
                                        QFileDialog::Options options = QFileDialog::Options());
    // Options given by a caller replace the default rather than add to it, so ShowDirsOnly has to
    // be included again if it is still wanted.
    static QString getExistingDirectory(QWidget *parent = nullptr,
                                        const QString &caption = QString(),
                                        const QString &directory = QString(),
                                        QFileDialog::Options options = QFileDialog::ShowDirsOnly);
};

} // namespace Utils
