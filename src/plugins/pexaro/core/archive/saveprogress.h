#pragma once

#include <corvane/workspace/iworkspace.h>

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

namespace Pexaro {
namespace Internal {

// A workspace save that goes on while the program's events do: the archive
// is written on the global thread pool, and a save that takes longer than
// a moment, counted from the construction (the gathering of the
// measurements included), shows a progress dialog, modal for the window,
// as a reading does. The user's input waits until the save has ended, so
// nothing changes the workspace meanwhile. A save cannot be cancelled: the
// archive is written aside and put in place whole.
class SaveProgress
{
public:
    SaveProgress(QWidget *parent, QString const &fileName);
    ~SaveProgress();

    SaveProgress(SaveProgress const &) = delete;
    SaveProgress &operator=(SaveProgress const &) = delete;

    // Runs the write; true when the archive was written.
    bool run(Application::IWorkspace::SaveTask const &write, QString *errorString);

private:
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace Internal
} // namespace Pexaro
