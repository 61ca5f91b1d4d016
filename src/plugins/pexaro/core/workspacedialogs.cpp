#include "workspacedialogs.h"

#include <utils/dialogs/dialogseam.h>

#include <QFileDialog>

namespace Pexaro {

WorkspaceDialogs defaultWorkspaceDialogs()
{
    WorkspaceDialogs dialogs;
    dialogs.getOpenFileName = [](QWidget *parent, QString const &caption, QString const &dir,
                                 QString const &filter, QString *selectedFilter) {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter);
    };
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
