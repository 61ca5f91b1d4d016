/*
 * Builds one line of text in two steps: first where the meter is reached, from its channel, then a
 * remark taken from the reading's state. The reading counts only while the meter is open.
 */
#include "meterresponse.h"

#include <meter/ichannel.h>
#include <meter/imeter.h>

#include <QCoreApplication>

namespace Sondrel {
namespace Internal {

namespace {
QString tr(char const *text)
{
    return QCoreApplication::translate("Sondrel::MeterListWidget", text);
}
} // namespace

QString meterConnectionLine(Meter::IMeter const &meter, Meter::ReplyWatch::Reading const &response)
{
    QString connection = tr("None");
    if (Meter::IChannel::ChannelPtr const channel = meter.channel()) {
        connection = channel->channelName();
        if (connection.isEmpty())
            connection = tr("Unknown");
    }
    if (!meter.isOpen())
        return connection;
    switch (response.state) {
    case Meter::ReplyWatch::NotAnswering:
        // Integer division drops the fraction: 2900 ms reads as 2 s here, while the slow line
        // keeps one decimal, 2.9 s.
        return tr("%1 - not answering for %2 s").arg(connection).arg(response.milliseconds / 1000);
    case Meter::ReplyWatch::Slow:
        return tr("%1 - slow: a reply took %2 s")
            .arg(connection)
            .arg(double(response.milliseconds) / 1000.0, 0, 'f', 1);
    case Meter::ReplyWatch::Answering:
        break;
    }
    return connection;
}

} // namespace Internal
} // namespace Sondrel
