#pragma once

#include <meter/ichannel.h>
#include <meter/meterstatus.h>

#include <QObject>

#include <atomic>
#include <mutex>

namespace Meter {

class IMeter;

// The shared state of a meter. Concrete meters derive their private part
// from this one (through the colorimeter's).
class IMeterPrivate : public QObject
{
    Q_OBJECT

public:
    // The owner adopts the part as its child once its QObject exists, so a
    // derived meter may create the part before the meter base is built.
    explicit IMeterPrivate(IMeter *owner);
    ~IMeterPrivate() override;

    IMeter *owner;

    IChannel::ChannelPtr channel;
    // Two threads may reach a meter at once; the flag decides which of them
    // runs, so it is set and cleared atomically.
    std::atomic<bool> busy { false };
    std::atomic<bool> canAbort { false };
    // Guards status, which a refused caller writes while another operation runs.
    mutable std::mutex statusMutex;
    MeterStatus status;
};

} // namespace Meter
