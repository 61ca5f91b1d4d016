#pragma once

#include <meter/ichannelscanner.h>
#include <meter/networkaddresssource.h>

namespace Meter {

namespace Internal {
class TcpChannelScannerPrivate;
class ScanTcpPortTask;
} // namespace Internal

// Discovers meters on the local IPv4 subnets: every address of a subnet is
// probed for the meters' TCP port on a private thread pool, and each address
// that answers is offered as a network channel.
class TcpChannelScanner : public IChannelScanner
{
    Q_OBJECT
    Q_INTERFACES(Meter::IChannelScanner)

public:
    explicit TcpChannelScanner(QObject *parent = nullptr);
    ~TcpChannelScanner() override;

    QList<Meter::IChannel::ChannelPtr> availableChannels() override;
    bool isRunning() const override;
    QStringList groups() const override;
    void start(const QString &group) override;
    void stop() override;

    // Where the subnets come from (the machine's interfaces by default) and
    // the port probed (the meters' port by default). Set them while idle.
    void setAddressSource(const NetworkAddressSource &source);
    void setPort(quint16 port);
    quint16 port() const;

    // Addresses the current or last scan queued, and probes finished so far.
    int total() const;
    int done() const;

private:
    friend class Internal::ScanTcpPortTask;

    void startScanning(const QString &group);
    void launchThreads();
    void stopScanning();

    Internal::TcpChannelScannerPrivate *d;
};

} // namespace Meter
