#pragma once

#include <corvane/workspace/iworkspace.h>

#include <QElapsedTimer>
#include <QFutureInterface>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QProgressDialog;
class QTimer;
class QWidget;

namespace Application {
class OwnerGate;
}

namespace Pexaro {
namespace Internal {

// One open or save of a workspace archive that leaves the window's thread
// free: its work runs on the global thread pool, what it read is taken on
// the window's thread once the work is over, and the job's future ends
// then with the outcome, on that thread, for the window to watch. The window
// answers meanwhile. A job that takes longer than a moment, counted from its
// making (a save's gathering of what it writes included), shows a progress
// dialog that names the file, modal for the window, through the dialog seam
// (a reading's Cancel stops the reading; a save has none: the archive is
// written aside and put in place whole). The job goes once its future has
// ended, its dialog with it.
class ArchiveJob : public QObject
{
    Q_OBJECT

public:
    enum Kind { Reading, Writing };
    using FileOutcome = Application::IWorkspace::FileOutcome;

    ArchiveJob(QWidget *window, Kind kind, QString const &fileName);
    ~ArchiveJob() override;

    Kind kind() const { return m_kind; }
    // The file's name, without its folder.
    QString fileName() const { return m_fileName; }
    // Whether its future has ended.
    bool isOver() const { return m_outcome.isFinished(); }
    // What a reading's Cancel sets; the work looks at it.
    std::shared_ptr<std::atomic<bool>> cancelFlag() const { return m_cancel; }
    // Runs `work` on the pool, then `taken(failed)` here (failed: the work
    // threw), whose outcome ends the future.
    QFuture<FileOutcome> start(std::function<void()> work,
                               std::function<FileOutcome(bool failed)> taken);

private:
    void showProgress();
    void workOver(bool failed);

    Kind m_kind;
    QString m_fileName;
    QElapsedTimer m_clock;
    QPointer<QProgressDialog> m_dialog;
    QTimer *m_delay;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::shared_ptr<Application::OwnerGate> m_gate;
    std::function<FileOutcome(bool)> m_taken;
    QFutureInterface<FileOutcome> m_outcome;
};

} // namespace Internal
} // namespace Pexaro
