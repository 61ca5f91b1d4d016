#pragma once

#include <QUrl>

// The desktop hand-offs of a program's main window, replaceable by tests
// (its dialogs, message boxes and file choosers are Utils::DialogSeam's).
struct MainWindowDialogs
{
    // Hands a file to the desktop; false when it could not be opened.
    bool (*openUrl)(QUrl const &url);
};

// The dialogs in use. Tests may replace entries for a while.
MainWindowDialogs &mainWindowDialogs();
MainWindowDialogs defaultMainWindowDialogs();
