/*
 * A scanner that never searches: start() merely empties the list in d, stop() has nothing to end,
 * and isRunning() stays false, so nobody should wait for a scan to finish here.
 */
#include "serialchannelscanner.h"

#include "internal/serialchannelscannerprivate.h"

namespace Meter {

SerialChannelScanner::SerialChannelScanner(QObject *parent)
    : IChannelScanner(parent)
    , d(new Internal::SerialChannelScannerPrivate)
{ }

SerialChannelScanner::~SerialChannelScanner()
{
    delete d;
}

QList<IChannel::ChannelPtr> SerialChannelScanner::availableChannels()
{
    return d->found;
}

bool SerialChannelScanner::isRunning() const
{
    return false;
}

QStringList SerialChannelScanner::groups() const
{
    return QStringList();
}

void SerialChannelScanner::start(const QString &)
{
    d->found.clear();
}

void SerialChannelScanner::stop() { }

} // namespace Meter
