/*
 * A thread class carrying two plain flags and a list of channel pointers, with no lock of its own.
 */
#pragma once

#include "../ichannel.h"

#include <QList>
#include <QThread>

namespace Meter {
namespace Internal {

class SerialChannelScannerPrivate : public QThread
{
    Q_OBJECT

public:
    bool running = false;
    bool stopping = true;
    QList<IChannel::ChannelPtr> found;
};

} // namespace Internal
} // namespace Meter
