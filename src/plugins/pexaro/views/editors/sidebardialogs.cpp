#include "sidebardialogs.h"

#include <utils/dialogs/dialogseam.h>

#include <QDialog>

namespace PEXARO_VIEWS_NAMESPACE {

SidebarDialogs defaultSidebarDialogs()
{
    SidebarDialogs d;
    d.ask = [](QWidget *parent, QString const &title, QString const &text,
               QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
        return Utils::askMessageBox(parent, QMessageBox::Question, title, text, buttons,
                                    defaultButton);
    };
    d.exec = [](QDialog *dialog) { return dialog->exec(); };
    return d;
}

SidebarDialogs &sidebarDialogs()
{
    static SidebarDialogs dialogs = defaultSidebarDialogs();
    return dialogs;
}

} // namespace PEXARO_VIEWS_NAMESPACE
