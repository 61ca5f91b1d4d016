#include "mainwindowdialogs.h"

#include <utils/dialogs/dialogseam.h>
#include <utils/dialogs/filedialoghelpers.h>

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>

namespace {

QString dialogsPlatformOpenFileName(QWidget *parent, QString const &caption, QString const &dir,
                                    QString const &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString dialogsPlatformSaveFileName(QWidget *parent, QString const &caption, QString const &dir,
                                    QString const &filter)
{
    return Utils::FileDialogHelpers::getSaveFileNameWithSuffix(parent, caption, dir, filter);
}

QMessageBox::StandardButton dialogsPlatformMessage(QWidget *parent, QMessageBox::Icon icon,
                                                   QString const &title, QString const &text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    Utils::MessageBoxRequest box;
    box.icon = icon;
    box.title = title;
    box.text = text;
    box.buttons = buttons;
    box.defaultButton = defaultButton;
    if (buttons & QMessageBox::No)
        box.escapeButton = QMessageBox::No;
    return Utils::dialogSeam().messageBox(parent, box);
}

bool dialogsPlatformOpenUrl(QUrl const &url)
{
    return QDesktopServices::openUrl(url);
}

void dialogsPlatformShowDialog(QDialog *dialog)
{
    dialog->show();
}

} // namespace

MainWindowDialogs defaultMainWindowDialogs()
{
    return { &dialogsPlatformOpenFileName, &dialogsPlatformSaveFileName, &dialogsPlatformMessage,
             &dialogsPlatformOpenUrl, &dialogsPlatformShowDialog };
}

MainWindowDialogs &mainWindowDialogs()
{
    static MainWindowDialogs dialogs = defaultMainWindowDialogs();
    return dialogs;
}
