#pragma once

#include "../viewsnamespace.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

namespace PEXARO_VIEWS_NAMESPACE {

// The dialogs the sidebar runs to a result, each through one function so
// that tests can answer them. The defaults are Qt's dialogs.
struct SidebarDialogs
{
    // The save-file dialog; an empty name when cancelled.
    QString (*getSaveFileName)(QWidget *parent, QString const &caption, QString const &dir,
                               QString const &filter, QFileDialog::Options options);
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
