#pragma once

#include "../ichannel.h"
#include "../networkaddresssource.h"

#include <QList>
#include <QMap>
#include <QRunnable>
#include <QString>

#include <atomic>
#include <mutex>

QT_BEGIN_NAMESPACE
class QThreadPool;
QT_END_NAMESPACE

namespace Meter {

class TcpChannelScanner;

namespace Internal {

class TcpChannelScannerPrivate
{
public:
    explicit TcpChannelScannerPrivate(TcpChannelScanner *owner);
    virtual ~TcpChannelScannerPrivate();

    TcpChannelScanner *owner;
    std::atomic<bool> running { false };
    std::atomic<bool> stopping { true };
    QList<IChannel::ChannelPtr> found;
    QMap<QString, QList<quint32>> addressesByGroup;
    QList<quint32> queue;
    int done = 0;
    int total = 0;
    QThreadPool *pool = nullptr;
    mutable std::mutex lock;
    QList<class ScanTcpPortTask *> tasks;
    QList<class ScanTcpPortTask *> retired; // withdrawn or finished, freed once the pool is idle
    NetworkAddressSource source;
    quint16 port = MeterTcpPort;
};

// One worker of a scan: probes one address per run and then queues itself
// again for the next one.
class ScanTcpPortTask : public QRunnable
{
public:
    explicit ScanTcpPortTask(TcpChannelScannerPrivate *scanner);
    void run() override;

    static constexpr int ProbeWait = 500;
    static constexpr int DisconnectWait = 10;

private:
    void probeNext();
    bool probe(quint32 address);

    TcpChannelScannerPrivate *d;
};

} // namespace Internal
} // namespace Meter
