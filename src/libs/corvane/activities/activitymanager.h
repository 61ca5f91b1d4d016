#pragma once

#include <corvane/activities/activity.h>
#include <corvane/activities/activitystatus.h>

#include <QList>
#include <QObject>

#include <memory>

namespace Meter {
class IMeter;
class MeterStatus;
} // namespace Meter

namespace Application {

class ActivityStatusModel;

namespace Internal {
class ActivityManagerPrivate;
}

// The queue that runs the shell's activities one at a time, each
// asynchronous one on a new thread of its own, and mirrors the running
// activity's states. It keeps the activity log: every status report of the
// running activity, of a registered meter and of the manager itself becomes
// a row of the status model. The manager owns every activity it takes and
// deletes it once it is done; an activity it refuses is logged and deleted
// too. Everything here runs in the manager's (main) thread.
class ActivityManager : public QObject
{
    Q_OBJECT

public:
    explicit ActivityManager(bool allowQueueing = false, QObject *parent = nullptr);
    ~ActivityManager() override;

    // True when the activity was queued to run; false when it was refused
    // (null, already queued, or another activity runs and queueing is off),
    // in which case a refused activity has been logged and deleted.
    bool addActivity(Application::Activity *activity);
    void removeActivity(Application::Activity *activity);
    Q_INVOKABLE void stop();
    bool canStop() const;
    Application::Activity *runningActivity();
    QList<Application::Activity *> activities() const;
    ActivityStatusModel *statusModel() const;
    void report(Application::ActivityStatus::Type type, QString const &title,
                QString const &description);
    void setCanStop(bool canStop);
    void registerMeter(Meter::IMeter *meter);
    void unregisterMeter(Meter::IMeter *meter);

signals:
    void stateChanged(Application::Activity::ActivityState state);
    void status(Application::ActivityStatus status);

protected slots:
    void activityStateChanged(Application::Activity::ActivityState state);
    void activityStatus(Application::ActivityStatus status);
    void meterStatus(Meter::MeterStatus const &status);
    void start();

private:
    // Disposes of an ended activity once control is back in the event loop.
    void disposeSoon(Activity *activity);
    void disposePending();
    void dispose(Activity *activity);

    std::unique_ptr<Internal::ActivityManagerPrivate> d;
};

} // namespace Application
