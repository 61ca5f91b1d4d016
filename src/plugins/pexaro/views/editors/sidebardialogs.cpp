/*
 * Gives callers one shared, changeable set of dialog functions, filled on first use with the plain
 * exec() default.
 */
#include "sidebardialogs.h"

#include <QDialog>

namespace PEXARO_VIEWS_NAMESPACE {

SidebarDialogs defaultSidebarDialogs()
{
    SidebarDialogs d;
    d.exec = [](QDialog *dialog) { return dialog->exec(); };
    return d;
}

SidebarDialogs &sidebarDialogs()
{
    static SidebarDialogs dialogs = defaultSidebarDialogs();
    return dialogs;
}

} // namespace PEXARO_VIEWS_NAMESPACE
