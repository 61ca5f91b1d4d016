#pragma once

#include <QUrl>

class QDialog;

// The desktop hand-offs and shown dialogs of a program's main window,
// replaceable by tests (its message boxes and file choosers are
// Utils::DialogSeam's).
struct MainWindowDialogs
{
    // Hands a file to the desktop; false when it could not be opened.
    bool (*openUrl)(QUrl const &url);
    // Shows a window-modal dialog without waiting for it; the dialog
    // deletes itself when it closes.
    void (*showDialog)(QDialog *dialog);
};

// The dialogs in use. Tests may replace entries for a while.
MainWindowDialogs &mainWindowDialogs();
MainWindowDialogs defaultMainWindowDialogs();
