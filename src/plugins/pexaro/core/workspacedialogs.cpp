#include "workspacedialogs.h"

namespace Pexaro {

WorkspaceDialogs defaultWorkspaceDialogs()
{
    WorkspaceDialogs dialogs;
    dialogs.watchProgress = [](QProgressDialog *) {};
    // A moment: a reading or save that is over sooner shows nothing.
    dialogs.progressDelay = 300;
    dialogs.fileDelay = 0;
    return dialogs;
}

WorkspaceDialogs &workspaceDialogs()
{
    static WorkspaceDialogs dialogs = defaultWorkspaceDialogs();
    return dialogs;
}

} // namespace Pexaro
