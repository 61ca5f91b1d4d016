/*
 * Carries meters' status reports into an activity. Connecting a meter sets up two handlers that
 * share one flag: the activity's stop raises it, and each later report reads it while being
 * converted. Conversion finds the title through the meter's interface, then downgrades an abort
 * error if the flag is up.
 */
#include "meterstatusrelay.h"

#include <corvane/activities/activity.h>

#include <meter/imeter.h>

#include <atomic>
#include <memory>

namespace Application {

Meter::IMeter *meterOf(QObject *object)
{
    if (!object)
        return nullptr;
    // qt_metacast() returns a void pointer already adjusted to the interface, so static_cast is
    // enough; null stays null.
    return static_cast<Meter::IMeter *>(object->qt_metacast(Meter_IMeter_iid));
}

QString meterTitle(QObject *sender)
{
    Meter::IMeter *const meter = meterOf(sender);
    if (!meter)
        return QString();
    return QStringLiteral("%1-%2").arg(QString::fromLatin1(meter->model()),
                                       QString::fromLatin1(meter->serialNumber()));
}

ActivityStatus relayedStatus(Meter::MeterStatus const &status, QObject *sender)
{
    // The kind is cast by number, so both enumerations must agree value for value.
    return ActivityStatus(static_cast<ActivityStatus::Type>(status.type()), status.code(),
                          meterTitle(sender), status.toString(), status.timeStamp());
}

ActivityStatus relayedStatus(Meter::MeterStatus const &status, QObject *sender, bool userStopped)
{
    // The code the message layer gives an exchange it was told to abort,
    // and the one the maker's meters give a measurement they were told to
    // abort.
    constexpr qint64 abortedExchange = -13;
    constexpr qint64 abortedMeasurement = -106;
    ActivityStatus relayed = relayedStatus(status, sender);
    // Both conditions matter: after a stop, error -106 becomes information, while an error with
    // another code stays an error.
    if (userStopped && relayed.type() == ActivityStatus::Error
        && (status.code() == abortedExchange || status.code() == abortedMeasurement))
        relayed = ActivityStatus(ActivityStatus::Information, relayed.number(), relayed.title(),
                                 relayed.description(), relayed.timeStamp());
    return relayed;
}

void relayMeterStatus(QSharedPointer<Meter::IMeter> const &meter, Activity *activity)
{
    if (!meter || !activity)
        return;
    QWeakPointer<Meter::IMeter> const weak = meter.toWeakRef();
    // Set as the user's stop begins, before it aborts the meters: the
    // reports of what it aborted come after.
    auto const userStopped = std::make_shared<std::atomic<bool>>(false);
    // Direct, so the flag is set before the stop signal returns; a queued call could come after
    // the aborted exchange's report.
    QObject::connect(
        activity, &Activity::stopped, activity, [userStopped] { *userStopped = true; },
        Qt::DirectConnection);
    QObject::connect(meter.data(), &Meter::IMeter::status, activity,
                     [activity, weak, userStopped](Meter::MeterStatus const &status) {
                         // Null once the meter has gone: the report is still logged, with an empty
                         // title.
                         Meter::MeterPtr const source = weak.toStrongRef();
                         ActivityStatus const relayed
                             = relayedStatus(status, source.data(), userStopped->load());
                         activity->setStatus(relayed.type(), relayed.number(), relayed.title(),
                                             relayed.description(), relayed.timeStamp());
                     });
}

void relayMeterStatus(QList<QSharedPointer<Meter::IMeter>> const &meters, Activity *activity)
{
    QList<Meter::IMeter *> relayed;
    for (Meter::MeterPtr const &meter : meters) {
        // A second connection to the same meter would log each report twice.
        if (!meter || relayed.contains(meter.data()))
            continue;
        relayed.append(meter.data());
        relayMeterStatus(meter, activity);
    }
}

} // namespace Application
