#include "mainwindowdialogs.h"

#include <utils/dialogs/dialogseam.h>

#include <QDesktopServices>
#include <QDialog>

namespace {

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
    return { &dialogsPlatformMessage, &dialogsPlatformOpenUrl, &dialogsPlatformShowDialog };
}

MainWindowDialogs &mainWindowDialogs()
{
    static MainWindowDialogs dialogs = defaultMainWindowDialogs();
    return dialogs;
}
