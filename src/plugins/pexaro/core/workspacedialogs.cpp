#include "workspacedialogs.h"

#include <utils/dialogs/dialogseam.h>

namespace Pexaro {

WorkspaceDialogs defaultWorkspaceDialogs()
{
    WorkspaceDialogs dialogs;
    dialogs.showMessage
        = [](QWidget *parent, QMessageBox::Icon icon, QString const &title, QString const &text) {
              Utils::showMessageBox(parent, icon, title, text);
          };
    dialogs.watchProgress = [](QProgressDialog *) {};
    return dialogs;
}

WorkspaceDialogs &workspaceDialogs()
{
    static WorkspaceDialogs dialogs = defaultWorkspaceDialogs();
    return dialogs;
}

} // namespace Pexaro
