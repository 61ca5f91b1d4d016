#pragma once

#include <QMessageBox>
#include <QString>
#include <QUrl>

class QDialog;
class QWidget;

// The dialogs and desktop hand-offs a program's main window uses, replaceable
// by tests (its file choosers are Utils::DialogSeam's).
struct MainWindowDialogs
{
    // A modal box; answers the button pressed.
    QMessageBox::StandardButton (*message)(QWidget *parent, QMessageBox::Icon icon,
                                           QString const &title, QString const &text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton);
    // Hands a file to the desktop; false when it could not be opened.
    bool (*openUrl)(QUrl const &url);
    // Shows a window-modal dialog without waiting for it; the dialog
    // deletes itself when it closes.
    void (*showDialog)(QDialog *dialog);
};

// The dialogs in use. Tests may replace entries for a while.
MainWindowDialogs &mainWindowDialogs();
MainWindowDialogs defaultMainWindowDialogs();
