#include "workspacedialogs.h"

namespace Pexaro {

WorkspaceDialogs defaultWorkspaceDialogs()
{
    WorkspaceDialogs dialogs;
    dialogs.watchProgress = [](QProgressDialog *) {};
    return dialogs;
}

WorkspaceDialogs &workspaceDialogs()
{
    static WorkspaceDialogs dialogs = defaultWorkspaceDialogs();
    return dialogs;
}

} // namespace Pexaro
