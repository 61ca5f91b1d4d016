#pragma once

#include <QMessageBox>
#include <QString>

class QProgressDialog;
class QWidget;

namespace Pexaro {

// The dialogs that the workspace core runs, each through one function, so
// that tests can answer them (its file choosers are Utils::DialogSeam's).
struct WorkspaceDialogs
{
    // A modal message box with one OK button.
    void (*showMessage)(QWidget *parent, QMessageBox::Icon icon, QString const &title,
                        QString const &text);
    // Handed the progress dialog of a long reading or save as it starts,
    // before it shows itself (after a moment, modal for the window; a
    // reading's Cancel button stops the reading, a save has none). The
    // default does nothing more.
    void (*watchProgress)(QProgressDialog *dialog);
};

WorkspaceDialogs &workspaceDialogs();
WorkspaceDialogs defaultWorkspaceDialogs();

} // namespace Pexaro
