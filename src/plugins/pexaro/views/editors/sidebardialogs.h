#pragma once

#include "../viewsnamespace.h"

#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

namespace PEXARO_VIEWS_NAMESPACE {

// The dialogs the sidebar runs to a result, each through one function so
// that tests can answer them (its file choosers are Utils::DialogSeam's).
// The defaults are Qt's dialogs.
struct SidebarDialogs
{
    // A modal question; answers the button pressed.
    QMessageBox::StandardButton (*ask)(QWidget *parent, QString const &title, QString const &text,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton);
    // Runs a modal dialog (exec()) and answers its result.
    int (*exec)(QDialog *dialog);
};

SidebarDialogs &sidebarDialogs();
SidebarDialogs defaultSidebarDialogs();

} // namespace PEXARO_VIEWS_NAMESPACE
