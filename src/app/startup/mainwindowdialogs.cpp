#include "mainwindowdialogs.h"

#include <QDesktopServices>
#include <QDialog>

namespace {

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
    return { &dialogsPlatformOpenUrl, &dialogsPlatformShowDialog };
}

MainWindowDialogs &mainWindowDialogs()
{
    static MainWindowDialogs dialogs = defaultMainWindowDialogs();
    return dialogs;
}
