#pragma once

#include <utils/utils_global.h>

#include <QFileDialog>

namespace Utils {

// Thin wrappers of Qt's file dialogs.
class UTILS_EXPORT FileDialogHelpers
{
public:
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
    static QStringList getOpenFileNames(QWidget *parent = nullptr,
                                        const QString &caption = QString(),
                                        const QString &directory = QString(),
                                        const QString &filter = QString(),
                                        QString *selectedFilter = nullptr,
                                        QFileDialog::Options options = QFileDialog::Options());
    // The suffix of a filter's first pattern ("Readings (*.pexa)": "pexa"),
    // empty for a filter without one.
    static QString defaultSuffix(const QString &filter);
    // The path with `suffix` added when the name the user typed has none, so
    // that the file is listed again under the filter it was saved with.
    static QString withSuffix(const QString &path, const QString &suffix);
    // Where a dialog starts for a remembered path: the path while it is
    // there, else its nearest parent folder that is (a dialog given a
    // folder that was removed would start in the working folder). Empty
    // for an empty path.
    static QString existingStart(const QString &path);
    // A save dialog whose name gets the filter's suffix when the user typed
    // none: the dialog adds it itself, before it asks whether to replace an
    // existing file of that name.
    static QString getSaveFileNameWithSuffix(QWidget *parent, const QString &caption,
                                             const QString &directory, const QString &filter);
    static QString getExistingDirectory(QWidget *parent = nullptr,
                                        const QString &caption = QString(),
                                        const QString &directory = QString(),
                                        QFileDialog::Options options = QFileDialog::ShowDirsOnly);
};

} // namespace Utils
