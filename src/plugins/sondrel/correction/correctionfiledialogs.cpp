/*
 * Holds the correction screens' file dialogs as a pair of function pointers, filled with thin
 * wrappers around Qt's static dialog calls and reached through one shared, replaceable instance.
 */
#include "correctionfiledialogs.h"

#include <QFileDialog>

namespace Sondrel {

namespace {

QString correctionOpenFileName(QWidget *parent, QString const &caption, QString const &dir,
                               QString const &filter)
{
    // With DontResolveSymlinks a chosen link comes back under its own path, not its target's.
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, nullptr,
                                        QFileDialog::DontResolveSymlinks
                                            | QFileDialog::DontUseNativeDialog);
}

QString correctionSaveFileName(QWidget *parent, QString const &caption, QString const &dir,
                               QString const &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

} // namespace

CorrectionFileDialogs defaultCorrectionFileDialogs()
{
    return { &correctionOpenFileName, &correctionSaveFileName };
}

CorrectionFileDialogs &correctionFileDialogs()
{
    // Built on the first call and returned by reference, so a pointer replaced here serves later
    // callers too.
    static CorrectionFileDialogs dialogs = defaultCorrectionFileDialogs();
    return dialogs;
}

} // namespace Sondrel
