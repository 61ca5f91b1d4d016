#pragma once

class QProgressDialog;

namespace Pexaro {

// The workspace core's progress dialogs, handed to tests as they start,
// before the work does (they are opened, as its message boxes and file
// choosers are, through Utils::DialogSeam).
struct WorkspaceDialogs
{
    // Handed the progress dialog of a long reading or save as it starts,
    // before it is opened (after a moment, modal for the window, through
    // Utils::dialogSeam().openDialog; a reading's Cancel button stops the
    // reading, a save has none). The default does nothing more.
    void (*watchProgress)(QProgressDialog *dialog);
    // How long (milliseconds) a reading or save may take before its
    // progress dialog shows; 0 shows it at once. A test sets it rather than
    // hope for a slow enough file.
    int progressDelay;
    // How much longer (milliseconds) a test makes the reading of an open and
    // the writing of a save take, where they run beside the window; 0 adds
    // nothing.
    int fileDelay;
};

WorkspaceDialogs &workspaceDialogs();
WorkspaceDialogs defaultWorkspaceDialogs();

} // namespace Pexaro
