#pragma once

#include <corvane/activitystatus.h>

#include <QString>

class QObject;

namespace Meter {
class IMeter;
class MeterStatus;
} // namespace Meter

namespace Application {
namespace Internal {

// The meter behind a QObject (the sender of a signal), found by the meter
// interface's identifier; null for anything else.
Meter::IMeter *meterOf(QObject *object);

// The title under which a meter's reports are logged: its model and serial
// number joined by "-"; empty when the sender is not a meter.
QString meterTitle(QObject *sender);

// A meter's status report as an entry of the activity log: its kind, code,
// text and time unchanged, under the meter's title.
ActivityStatus relayedStatus(Meter::MeterStatus const &status, QObject *sender);

} // namespace Internal
} // namespace Application
