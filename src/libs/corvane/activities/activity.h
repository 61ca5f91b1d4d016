#pragma once

#include <corvane/activities/activitystatus.h>

#include <QDateTime>
#include <QObject>
#include <QString>

#include <atomic>

namespace Application {

namespace Internal {
class CaptureRun;
}

// One unit of background work of the shell: a capture, a connect or
// disconnect of meters, a tool's capture. The activity manager runs one at a
// time, on a thread of its own when the activity is asynchronous. A run is
// bracketed by Started and Finished; an activity that can be interrupted is
// stoppable between StoppableOn and StoppableOff.
//
// The flags are read from other threads than the one that writes them (the
// main thread asks canStop(), pool threads ask whether a stop was
// requested), so they are atomic.
class Activity : public QObject
{
    Q_OBJECT

public:
    enum ActivityState : int {
        Started = 0,
        Stopped = 1,
        Finished = 2,
        StoppableOn = 3,
        StoppableOff = 4
    };
    Q_ENUM(ActivityState)

    Activity();
    ~Activity() override;

    // One line for the activity log, written when the manager starts it.
    virtual QString toString() const = 0;
    // Ends the run at the user's request.
    virtual void stop() = 0;
    virtual bool canStop() const;

    bool isAsynchronous() const;

    // Started, Stopped and Finished call their hook and then emit their own
    // signal; StoppableOn and StoppableOff change the stoppable flag and are
    // silent when it is already so. Every state that does something is
    // then reported by stateChanged().
    void setState(Application::Activity::ActivityState state);
    void setStatus(Application::ActivityStatus::Type type, qint64 number, QString title,
                   QString description, QDateTime time);

public slots:
    void setAsynchronous(bool async);

signals:
    void stateChanged(Application::Activity::ActivityState state);
    void status(Application::ActivityStatus status);
    void started();
    void finished();
    void stopped();

protected:
    bool isStopRequested() const;
    void setStopRequested(bool requested);
    // Waits for the work the activity handed to other threads; called on
    // the activity's own thread before it is deleted there.
    virtual void waitForTasks();

protected slots:
    virtual void onStarted();
    virtual void onStopped();
    virtual void onFinished();
    virtual void start() = 0;

protected:
    bool event(QEvent *event) override;

private:
    // The end of an asynchronous activity, on its own thread: it takes over
    // from the manager, waits for its tasks, goes and ends the thread.
    void disposeInOwnThread();

    friend class ActivityManager;
    friend class Internal::CaptureRun;

    // The manager's side: posts the disposal to the activity's thread. The
    // event is handed over through an atomic (so that a thread checker sees
    // the hand-over) before anything of it is read there.
    void disposeLater();

    std::atomic<QEvent *> m_disposeEvent { nullptr };

    std::atomic<bool> m_stopRequested { false };
    std::atomic<bool> m_asynchronous { true };
    std::atomic<bool> m_stoppable { false };
};

} // namespace Application
