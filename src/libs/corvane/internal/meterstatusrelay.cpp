/*
 * Turns a meter's status into an activity status, titled with the model and serial number of the
 * meter behind the sending object.
 */
#include "meterstatusrelay.h"

#include <meter/imeter.h>

namespace Application {
namespace Internal {

Meter::IMeter *meterOf(QObject *object)
{
    if (!object)
        return nullptr;
    // Null for an object without this interface; otherwise the lookup by id already yields the
    // IMeter address.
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
    // The type is carried over by number, so both enums must keep matching values.
    return ActivityStatus(static_cast<ActivityStatus::Type>(status.type()), status.code(),
                          meterTitle(sender), status.toString(), status.timeStamp());
}

} // namespace Internal
} // namespace Application
