#include "archivejob.h"

#include "workspacedialogs.h"

#include <corvane/activities/ownergate.h>
#include <corvane/activities/pooltasks.h>
#include <utils/dialogs/dialogseam.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <limits>

namespace Pexaro {
namespace Internal {

namespace {

QString archiveJobText(char const *text)
{
    return QCoreApplication::translate("Pexaro::ColorimeterWorkspace", text);
}

// The jobs' work, on the global thread pool through a group that hands it
// over under a standard lock (which a thread checker sees) and waits for it
// when the program ends: a save under way is written whole.
Application::PoolTasks &archiveWork()
{
    static Application::PoolTasks tasks;
    return tasks;
}

} // namespace

ArchiveJob::ArchiveJob(QWidget *window, Kind kind, QString const &fileName)
    : QObject(window)
    , m_kind(kind)
    , m_fileName(QFileInfo(fileName).fileName())
    , m_delay(new QTimer(this))
    , m_cancel(std::make_shared<std::atomic<bool>>(false))
    , m_gate(Application::OwnerGate::create())
{
    m_clock.start();
    QString const &name = m_fileName;
    bool const reading = kind == Reading;
    auto *dialog
        = new QProgressDialog(reading ? archiveJobText("Reading %1 ...").arg(name)
                                      : archiveJobText("Writing %1 ...").arg(name),
                              reading ? archiveJobText("Cancel") : QString(), 0, 0, window);
    dialog->setObjectName(QStringLiteral("ArchiveProgress"));
    dialog->setWindowTitle(reading ? archiveJobText("Opening Workspace")
                                   : archiveJobText("Saving Workspace"));
    dialog->setWindowModality(Qt::WindowModal);
    if (!reading)
        dialog->setCancelButton(nullptr);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    // Shown by showProgress(), when the job turns out to take a while.
    dialog->setMinimumDuration(std::numeric_limits<int>::max());
    if (reading)
        connect(dialog, &QProgressDialog::canceled, this,
                [cancel = m_cancel] { cancel->store(true); });
    m_dialog = dialog;
    m_delay->setSingleShot(true);
    connect(m_delay, &QTimer::timeout, this, &ArchiveJob::showProgress);
    workspaceDialogs().watchProgress(dialog);
}

ArchiveJob::~ArchiveJob()
{
    m_gate->close();
    delete m_dialog;
    // Gone with its workspace before its work was over: nothing was taken.
    if (m_outcome.isStarted() && !m_outcome.isFinished()) {
        m_outcome.reportResult(FileOutcome());
        m_outcome.reportFinished();
    }
}

QFuture<ArchiveJob::FileOutcome> ArchiveJob::start(std::function<void()> work,
                                                   std::function<FileOutcome(bool failed)> taken)
{
    m_taken = std::move(taken);
    m_outcome.reportStarted();
    // A job that takes longer than the dialogs' delay shows its progress.
    qint64 const wait = qMax<qint64>(0, workspaceDialogs().progressDelay - m_clock.elapsed());
    if (wait == 0)
        showProgress();
    else
        m_delay->start(int(wait));
    int const slower = qMax(0, workspaceDialogs().fileDelay);
    archiveWork().start([gate = m_gate, job = this, work = std::move(work), slower]() mutable {
        if (slower > 0)
            QThread::msleep(ulong(slower));
        bool failed = false;
        try {
            work();
        } catch (...) {
            failed = true;
        }
        // The job lives while its gate is open.
        gate->pass([job, failed] { job->workOver(failed); });
        // What the work leaves goes here, off the window's thread, once its
        // result is on its way.
        work = nullptr;
    });
    return m_outcome.future();
}

void ArchiveJob::showProgress()
{
    if (m_dialog)
        Utils::dialogSeam().openDialog(m_dialog);
}

void ArchiveJob::workOver(bool failed)
{
    m_delay->stop();
    std::function<FileOutcome(bool)> const taken = std::move(m_taken);
    m_taken = nullptr;
    FileOutcome const outcome = taken(failed);
    delete m_dialog;
    m_outcome.reportResult(outcome);
    m_outcome.reportFinished();
    deleteLater();
}

} // namespace Internal
} // namespace Pexaro
