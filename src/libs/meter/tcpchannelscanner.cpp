#include "tcpchannelscanner.h"

#include "internal/networkaddresses.h"
#include "internal/tcpchannelscannerprivate.h"
#include "tcpchannel.h"

#include <QNetworkProxy>
#include <QTcpSocket>
#include <QThreadPool>

namespace Meter {

namespace Internal {

namespace {
constexpr int PoolThreads = 32;
constexpr int ReservedThreads = 4;
constexpr int StopWait = 5000;
} // namespace

TcpChannelScannerPrivate::TcpChannelScannerPrivate(TcpChannelScanner *owner)
    : owner(owner)
    , source(systemNetworkAddressSource())
{ }

TcpChannelScannerPrivate::~TcpChannelScannerPrivate() = default;

ScanTcpPortTask::ScanTcpPortTask(TcpChannelScannerPrivate *scanner)
    : d(scanner)
{
    setAutoDelete(false);
}

bool ScanTcpPortTask::probe(quint32 address)
{
    // A socket of its own per probe: successive runs may come on different
    // pool threads, and a socket belongs to the thread that made it.
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket.connectToHost(QHostAddress(address), d->port, QIODevice::ReadWrite);
    bool found = false;
    if (socket.waitForConnected(ProbeWait)) {
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(DisconnectWait);
        found = true;
    }
    socket.abort();
    return found;
}

void ScanTcpPortTask::run()
{
    probeNext();
    // Every run ends under the scanner's lock: the scanner, which takes the
    // lock once its pool is idle, then sees the task finished before it
    // frees it.
    std::lock_guard<std::mutex> guard(d->lock);
}

void ScanTcpPortTask::probeNext()
{
    if (!d->running)
        return;
    quint32 address;
    {
        std::lock_guard<std::mutex> guard(d->lock);
        if (d->queue.isEmpty())
            return;
        address = d->queue.takeFirst();
        if (d->stopping)
            return;
    }

    if (probe(address)) {
        auto *tcp = new TcpChannel(QHostAddress(address), d->port, nullptr);
        // Handed to the scanner's thread: a pool thread has no event loop
        // and may end while the channel is still in use.
        tcp->moveToThread(d->owner->thread());
        const IChannel::ChannelPtr channel(tcp);
        {
            std::lock_guard<std::mutex> guard(d->lock);
            d->found.append(channel);
        }
        emit d->owner->channelFound(channel);
    }

    bool scanOver = false;
    {
        std::lock_guard<std::mutex> guard(d->lock);
        d->done += 1;
        if (d->done >= d->total) {
            if (d->running) {
                d->queue.clear();
                d->total = 0;
                d->done = 0;
                d->running = false;
                d->stopping = false;
                scanOver = true;
            } else {
                return;
            }
        }
    }
    if (scanOver) {
        emit d->owner->stateChanged();
        return;
    }
    // Queued behind the probes already waiting; no pool thread is held
    // while it waits for its turn.
    if (d->running)
        d->pool->start(this);
}

} // namespace Internal

TcpChannelScanner::TcpChannelScanner(QObject *parent)
    : IChannelScanner(parent)
    , d(new Internal::TcpChannelScannerPrivate(this))
{
    d->pool = new QThreadPool(this);
    d->pool->setMaxThreadCount(Internal::PoolThreads);
}

TcpChannelScanner::~TcpChannelScanner()
{
    stopScanning();
    // Tasks hold a pointer to the private part: none may outlive it.
    d->pool->waitForDone(-1);
    {
        std::lock_guard<std::mutex> guard(d->lock); // see ScanTcpPortTask::run()
    }
    qDeleteAll(d->tasks);
    qDeleteAll(d->retired);
    delete d;
}

QList<IChannel::ChannelPtr> TcpChannelScanner::availableChannels()
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->found;
}

bool TcpChannelScanner::isRunning() const
{
    return d->running;
}

QStringList TcpChannelScanner::groups() const
{
    if (!d->source)
        return QStringList { QStringLiteral("All") };
    return Internal::scanGroups(d->source());
}

void TcpChannelScanner::start(const QString &group)
{
    {
        std::lock_guard<std::mutex> guard(d->lock);
        d->found.clear();
    }
    startScanning(group);
}

void TcpChannelScanner::stop()
{
    stopScanning();
}

void TcpChannelScanner::setAddressSource(const NetworkAddressSource &source)
{
    d->source = source;
}

void TcpChannelScanner::setPort(quint16 port)
{
    d->port = port;
}

quint16 TcpChannelScanner::port() const
{
    return d->port;
}

int TcpChannelScanner::total() const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->total;
}

int TcpChannelScanner::done() const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->done;
}

void TcpChannelScanner::startScanning(const QString &group)
{
    if (d->running)
        return;
    // Workers of an earlier scan that ended by itself are freed once none of
    // them runs any more.
    d->retired.append(d->tasks);
    d->tasks.clear();
    if (d->pool->waitForDone(0)) {
        std::lock_guard<std::mutex> guard(d->lock); // see ScanTcpPortTask::run()
        qDeleteAll(d->retired);
        d->retired.clear();
    }
    const QList<NetworkInterfaceEntry> interfaces
        = d->source ? d->source() : QList<NetworkInterfaceEntry>();
    const QStringList names = Internal::scanGroups(interfaces);
    bool emptyScan;
    {
        std::lock_guard<std::mutex> guard(d->lock);
        d->running = true;
        d->stopping = false;
        d->addressesByGroup.clear();
        for (const QString &name : names)
            d->addressesByGroup.insert(name, Internal::scanAddresses(interfaces, name));
        d->queue.clear();
        if (group.isEmpty() || group.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0) {
            for (auto it = d->addressesByGroup.cbegin(); it != d->addressesByGroup.cend(); ++it)
                d->queue.append(it.value());
        } else {
            d->queue = d->addressesByGroup.value(group);
        }
        d->total = d->queue.size();
        d->done = 0;
        emptyScan = d->total == 0;
        if (!emptyScan)
            launchThreads();
    }
    emit stateChanged();
    if (emptyScan) {
        // Nothing to probe, so no probe could ever end this scan.
        {
            std::lock_guard<std::mutex> guard(d->lock);
            d->running = false;
            d->stopping = false;
        }
        emit stateChanged();
    }
}

void TcpChannelScanner::launchThreads()
{
    const int maximum = d->pool->maxThreadCount();
    if (maximum <= Internal::ReservedThreads)
        return;
    for (int i = 0; i < maximum - Internal::ReservedThreads; ++i) {
        auto *task = new Internal::ScanTcpPortTask(d);
        d->tasks.append(task);
        d->pool->start(task, 0);
    }
}

void TcpChannelScanner::stopScanning()
{
    if (!d->running)
        return;
    d->stopping = true;
    for (Internal::ScanTcpPortTask *task : qAsConst(d->tasks))
        (void)d->pool->tryTake(task);
    const bool idle = d->pool->waitForDone(Internal::StopWait);
    d->retired.append(d->tasks);
    d->tasks.clear();
    {
        std::lock_guard<std::mutex> guard(d->lock); // see ScanTcpPortTask::run()
    }
    if (idle) {
        qDeleteAll(d->retired);
        d->retired.clear();
    }
    bool ended = false;
    {
        std::lock_guard<std::mutex> guard(d->lock);
        if (d->running) {
            d->queue.clear();
            d->total = 0;
            d->done = 0;
            d->running = false;
            d->stopping = false;
            ended = true;
        }
    }
    if (ended)
        emit stateChanged();
}

} // namespace Meter
