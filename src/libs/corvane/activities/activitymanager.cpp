#include "activitymanager.h"

#include "activitystatusmodel.h"
#include "meterstatusrelay.h"

#include <meter/imeter.h>

#include <QPointer>
#include <QThread>
#include <QTimer>

namespace Application {
namespace Internal {

class ActivityManagerPrivate
{
public:
    bool allowQueueing = false;
    std::unique_ptr<ActivityStatusModel> model;
    QList<Activity *> queue;
    Activity *running = nullptr;
    bool canStop = false;
    // A synchronous activity runs inside start(); when it finishes there,
    // it is deleted only once its start() has returned.
    Activity *starting = nullptr;
    bool startingFinished = false;
    // The threads of asynchronous activities on their way out.
    QList<QPointer<QThread>> endingThreads;
    // Ended activities whose disposal waits for the manager's next turn of
    // the event loop (see ActivityManager::disposeSoon).
    QList<Activity *> pendingDisposals;
};

} // namespace Internal

ActivityManager::ActivityManager(bool allowQueueing, QObject *parent)
    : QObject(parent)
    , d(new Internal::ActivityManagerPrivate)
{
    d->allowQueueing = allowQueueing;
    d->model.reset(new ActivityStatusModel);
    // What activities send from their threads travels under these names.
    static bool const registered = [] {
        qRegisterMetaType<Activity::ActivityState>("Application::Activity::ActivityState");
        qRegisterMetaType<ActivityStatus>("Application::ActivityStatus");
        qRegisterMetaType<Meter::MeterStatus>("Meter::MeterStatus");
        return true;
    }();
    Q_UNUSED(registered)
}

ActivityManager::~ActivityManager()
{
    if (d->canStop && d->running && d->running->canStop())
        d->running->stop();
    // The activities are the manager's: the running one is let go once its
    // thread has handed it back, the waiting ones never ran.
    QList<Activity *> const queue = d->queue;
    d->queue.clear();
    for (Activity *activity : queue) {
        disconnect(activity, nullptr, this, nullptr);
        if (activity == d->running)
            dispose(activity);
        else
            activity->deleteLater();
    }
    d->running = nullptr;
    // Ended ones whose disposal was still to come go now, so none is left.
    disposePending();
    // Activities on their way out still report here until they are gone:
    // their threads end soon, and the manager goes after them.
    for (QPointer<QThread> const &thread : qAsConst(d->endingThreads)) {
        if (thread)
            thread->wait();
    }
}

bool ActivityManager::addActivity(Activity *activity)
{
    if (!activity || d->queue.contains(activity))
        return false;
    if (!d->allowQueueing && d->running) {
        // Refused: say so in the log and let the activity go, so that a
        // capture the user asked for does not vanish silently (or leak).
        report(
            ActivityStatus::Warning, QString(),
            tr("Another activity is running: \"%1\" was not started.").arg(activity->toString()));
        activity->deleteLater();
        return false;
    }
    d->queue.append(activity);
    QTimer::singleShot(0, this, &ActivityManager::start);
    return true;
}

void ActivityManager::removeActivity(Activity *activity)
{
    if (!activity)
        return;
    d->queue.removeAll(activity);
    if (activity == d->running) {
        if (d->canStop) {
            d->canStop = false;
            emit stateChanged(Activity::StoppableOff);
        }
        d->running = nullptr;
    }
    // Later states of the activity are ignored. Its reports still reach the
    // log until it is deleted: a meter's report of why a run ended may be
    // on its way through the activity's thread when the run finishes.
    disconnect(activity, SIGNAL(stateChanged(Application::Activity::ActivityState)), this,
               SLOT(activityStateChanged(Application::Activity::ActivityState)));
    if (activity == d->starting)
        d->startingFinished = true;
    else
        disposeSoon(activity);
    QTimer::singleShot(0, this, &ActivityManager::start);
}

void ActivityManager::disposeSoon(Activity *activity)
{
    // The activity may be in the middle of emitting the state that ended it,
    // here in the main thread (a stop from the window finishes a capture at
    // once): its own thread, once told, deletes it at any moment, which
    // must not happen before that emission has returned. A queued hop
    // hands it over once the emission is done.
    if (d->pendingDisposals.contains(activity))
        return;
    d->pendingDisposals.append(activity);
    QMetaObject::invokeMethod(this, &ActivityManager::disposePending, Qt::QueuedConnection);
}

void ActivityManager::disposePending()
{
    QList<Activity *> const pending = d->pendingDisposals;
    d->pendingDisposals.clear();
    for (Activity *activity : pending)
        dispose(activity);
}

void ActivityManager::dispose(Activity *activity)
{
    QThread *const thread = activity->thread();
    if (thread == this->thread() || !thread || !thread->isRunning()) {
        activity->deleteLater();
        return;
    }
    // An asynchronous activity lives on its own thread until the end. Its
    // disposal is queued behind whatever the activity still has to do there
    // (readings on their way to the receiver); there it waits for its pool
    // tasks and goes, and its thread ends.
    d->endingThreads.removeAll(QPointer<QThread>());
    d->endingThreads.append(thread);
    activity->disposeLater();
}

void ActivityManager::stop()
{
    if (d->running && d->running->canStop())
        d->running->stop();
}

bool ActivityManager::canStop() const
{
    return d->canStop;
}

Activity *ActivityManager::runningActivity()
{
    return d->running;
}

QList<Activity *> ActivityManager::activities() const
{
    return d->queue;
}

ActivityStatusModel *ActivityManager::statusModel() const
{
    return d->model.get();
}

void ActivityManager::report(ActivityStatus::Type type, QString const &title,
                             QString const &description)
{
    activityStatus(ActivityStatus(type, 0, title, description, QDateTime::currentDateTime()));
}

void ActivityManager::setCanStop(bool canStop)
{
    if (d->canStop == canStop)
        return;
    d->canStop = canStop;
    emit stateChanged(canStop ? Activity::StoppableOn : Activity::StoppableOff);
}

void ActivityManager::registerMeter(Meter::IMeter *meter)
{
    if (!meter)
        return;
    connect(meter, &Meter::IMeter::status, this, &ActivityManager::meterStatus,
            Qt::UniqueConnection);
}

void ActivityManager::unregisterMeter(Meter::IMeter *meter)
{
    if (!meter)
        return;
    disconnect(meter, &Meter::IMeter::status, this, &ActivityManager::meterStatus);
}

void ActivityManager::start()
{
    if (d->running || d->queue.isEmpty())
        return;
    Activity *const activity = d->queue.first();
    d->running = activity;
    // By name: a report may still be on its way here while the activity is
    // deleted on its own thread, and such a connection shares nothing with
    // the activity that its deletion frees.
    connect(activity, SIGNAL(stateChanged(Application::Activity::ActivityState)), this,
            SLOT(activityStateChanged(Application::Activity::ActivityState)));
    connect(activity, SIGNAL(status(Application::ActivityStatus)), this,
            SLOT(activityStatus(Application::ActivityStatus)));
    report(ActivityStatus::Information, QString(), activity->toString());

    if (!activity->isAsynchronous()) {
        QPointer<Activity> guard(activity);
        d->starting = activity;
        d->startingFinished = false;
        activity->start();
        d->starting = nullptr;
        if (d->startingFinished && guard)
            dispose(activity);
        return;
    }

    auto *thread = new QThread;
    activity->moveToThread(thread);
    connect(thread, &QThread::started, activity, &Activity::start);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

void ActivityManager::activityStateChanged(Activity::ActivityState state)
{
    auto *activity = qobject_cast<Activity *>(sender());
    if (!activity)
        return;
    switch (state) {
    case Activity::Started:
    case Activity::Stopped:
        emit stateChanged(state);
        break;
    case Activity::Finished:
        emit stateChanged(state);
        removeActivity(activity);
        break;
    case Activity::StoppableOn:
        setCanStop(true);
        break;
    case Activity::StoppableOff:
        setCanStop(false);
        break;
    }
}

void ActivityManager::activityStatus(ActivityStatus status)
{
    d->model->appendStatus(status);
    emit this->status(status);
}

void ActivityManager::meterStatus(Meter::MeterStatus const &meterStatus)
{
    activityStatus(relayedStatus(meterStatus, sender()));
}

} // namespace Application
