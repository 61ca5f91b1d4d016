#pragma once

#include "../viewsnamespace.h"

class QDialog;

namespace PEXARO_VIEWS_NAMESPACE {

// The sidebar's own dialogs run to a result through one function, so that
// tests can answer them (its message boxes and file choosers are
// Utils::DialogSeam's). The default runs the dialog.
struct SidebarDialogs
{
    // Runs a modal dialog (exec()) and answers its result.
    int (*exec)(QDialog *dialog);
};

SidebarDialogs &sidebarDialogs();
SidebarDialogs defaultSidebarDialogs();

} // namespace PEXARO_VIEWS_NAMESPACE
