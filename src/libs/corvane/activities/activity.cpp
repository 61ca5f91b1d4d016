/*
 * Runs the state changes, stop flags and disposal of an activity. The flags are atomic, so one
 * thread can request a stop while another polls for it. disposeLater() posts an event to the
 * activity, so the final waiting and deletion take place in the thread the object lives in.
 */
#include "activity.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace Application {

namespace {

QEvent::Type disposeEventType()
{
    // The static local registers the type once, on first use, even when several threads arrive
    // together.
    static int const type = QEvent::registerEventType();
    return static_cast<QEvent::Type>(type);
}

} // namespace

Activity::Activity() = default;

Activity::~Activity() = default;

bool Activity::canStop() const
{
    return m_stoppable.load();
}

bool Activity::isAsynchronous() const
{
    return m_asynchronous.load();
}

void Activity::setAsynchronous(bool async)
{
    m_asynchronous.store(async);
}

bool Activity::isStopRequested() const
{
    return m_stopRequested.load();
}

void Activity::setStopRequested(bool requested)
{
    m_stopRequested.store(requested);
}

void Activity::setState(ActivityState state)
{
    switch (state) {
    case Started:
        // The hook runs before the signal, so its work is done when directly connected listeners
        // are called.
        onStarted();
        emit started();
        break;
    case Stopped:
        onStopped();
        emit stopped();
        break;
    case Finished:
        onFinished();
        emit finished();
        break;
    case StoppableOn:
        // exchange() returns the old value, so repeating the same setting emits no stateChanged.
        if (m_stoppable.exchange(true))
            return;
        break;
    case StoppableOff:
        if (!m_stoppable.exchange(false))
            return;
        break;
    }
    emit stateChanged(state);
}

void Activity::setStatus(ActivityStatus::Type type, qint64 number, QString title,
                         QString description, QDateTime time)
{
    emit status(
        ActivityStatus(type, number, std::move(title), std::move(description), std::move(time)));
}

void Activity::waitForTasks() { }

void Activity::disposeLater()
{
    auto *const event = new QEvent(disposeEventType());
    // Stored before posting, because the receiving thread may handle the event at once and event()
    // recognizes it by this address.
    m_disposeEvent.store(event);
    QCoreApplication::postEvent(this, event);
}

bool Activity::event(QEvent *event)
{
    if (event == m_disposeEvent.load()) {
        disposeInOwnThread();
        return true;
    }
    return QObject::event(event);
}

void Activity::disposeInOwnThread()
{
    // Tasks must end before deletion is scheduled, as they may still use the activity.
    waitForTasks();
    deleteLater();
    // The thread's end deletes the activity.
    QThread::currentThread()->quit();
}

void Activity::onStarted() { }

void Activity::onStopped() { }

void Activity::onFinished() { }

} // namespace Application
