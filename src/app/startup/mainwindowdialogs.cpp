/*
 * Sends URL opening through a shared, replaceable function pointer.
 */
#include "mainwindowdialogs.h"

#include <QDesktopServices>

namespace {

bool dialogsPlatformOpenUrl(QUrl const &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace

MainWindowDialogs defaultMainWindowDialogs()
{
    return { &dialogsPlatformOpenUrl };
}

MainWindowDialogs &mainWindowDialogs()
{
    // Initialised only on the first call, so a replaced entry stays until put back.
    static MainWindowDialogs dialogs = defaultMainWindowDialogs();
    return dialogs;
}
