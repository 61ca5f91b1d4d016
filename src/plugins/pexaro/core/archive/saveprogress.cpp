#include "saveprogress.h"

#include "../workspace/workspacedialogs.h"

#include <corvane/activities/pooltasks.h>
#include <utils/dialogs/dialogseam.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureInterface>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>

#include <limits>
#include <memory>
#include <mutex>

namespace Pexaro {
namespace Internal {

namespace {

QString saveProgressText(char const *text)
{
    return QCoreApplication::translate("Pexaro::ColorimeterWorkspace", text);
}

// The writes, on the global thread pool through a group that hands them
// over under a standard lock (which a thread checker sees) and waits for
// them when the program ends.
Application::PoolTasks &saveProgressWrites()
{
    static Application::PoolTasks tasks;
    return tasks;
}

// A write's outcome as its thread hands it to the waiting one.
struct SaveOutcome
{
    std::mutex lock;
    bool written = false;
    bool failed = false;
    QString error;
};

} // namespace

SaveProgress::SaveProgress(QWidget *parent, QString const &fileName)
    : m_dialog(
        new QProgressDialog(saveProgressText("Writing %1 ...").arg(QFileInfo(fileName).fileName()),
                            QString(), 0, 0, parent))
{
    m_clock.start();
    m_dialog->setObjectName(QStringLiteral("ArchiveProgress"));
    m_dialog->setWindowTitle(saveProgressText("Saving Workspace"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setCancelButton(nullptr);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // Shown by run(), when the save turns out to take a while.
    m_dialog->setMinimumDuration(std::numeric_limits<int>::max());
    workspaceDialogs().watchProgress(m_dialog.get());
}

SaveProgress::~SaveProgress() = default;

bool SaveProgress::run(Application::IWorkspace::SaveTask const &write, QString *errorString)
{
    auto outcome = std::make_shared<SaveOutcome>();
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QFutureInterface<void> finished;
    finished.reportStarted();
    watcher.setFuture(finished.future());
    saveProgressWrites().start([finished, outcome, write]() mutable {
        {
            std::lock_guard<std::mutex> guard(outcome->lock);
            try {
                outcome->written = write(&outcome->error);
            } catch (...) {
                outcome->failed = true;
            }
        }
        finished.reportFinished();
    });
    // A save that takes longer than the dialogs' delay shows its progress
    // dialog, as a reading does.
    int const wait = int(qMax<qint64>(0, workspaceDialogs().progressDelay - m_clock.elapsed()));
    if (wait > 0) {
        QTimer delay;
        delay.setSingleShot(true);
        QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
        delay.start(wait);
        while (!watcher.isFinished() && delay.isActive())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (wait == 0 || !watcher.isFinished()) {
        Utils::dialogSeam().openDialog(m_dialog.get());
        while (!watcher.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    watcher.waitForFinished();
    m_dialog->hide();
    std::lock_guard<std::mutex> guard(outcome->lock);
    if (outcome->failed) {
        if (errorString)
            *errorString = saveProgressText("The workspace could not be written.");
        return false;
    }
    if (!outcome->written && errorString)
        *errorString = outcome->error;
    return outcome->written;
}

} // namespace Internal
} // namespace Pexaro
