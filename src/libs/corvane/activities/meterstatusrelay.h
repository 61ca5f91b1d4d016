#pragma once

#include <corvane/activities/activitystatus.h>

#include <QList>
#include <QSharedPointer>
#include <QString>

class QObject;

namespace Meter {
class IMeter;
class MeterStatus;
} // namespace Meter

namespace Application {

class Activity;

// The meter behind a QObject (the sender of a signal), found by the meter
// interface's identifier; null for anything else.
Meter::IMeter *meterOf(QObject *object);

// The title under which a meter's reports are logged: its model and serial
// number joined by "-"; empty when the sender is not a meter.
QString meterTitle(QObject *sender);

// A meter's status report as an entry of the activity log: its kind, code,
// text and time unchanged, under the meter's title.
ActivityStatus relayedStatus(Meter::MeterStatus const &status, QObject *sender);

// The same for a report that reaches an activity: once the user has asked
// it to stop, the exchange or the measurement that the stop aborted
// ("Communication aborted", "Measurement aborted.") is logged as
// information, not as an error of the meter.
ActivityStatus relayedStatus(Meter::MeterStatus const &status, QObject *sender, bool userStopped);

// Relays every status report of the meter as a report of the activity,
// titled by the meter. A report may be queued to the activity just before
// the run ends and the activity lets go of its meters; the meter is
// therefore held weakly by the connection, not looked up as the sender
// when the report arrives.
void relayMeterStatus(QSharedPointer<Meter::IMeter> const &meter, Activity *activity);
// The same for every meter of a list, once per meter.
void relayMeterStatus(QList<QSharedPointer<Meter::IMeter>> const &meters, Activity *activity);

} // namespace Application
