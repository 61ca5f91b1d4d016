#pragma once

#include <meter/ichannelscanner.h>

namespace Meter {

namespace Internal {
class SerialChannelScannerPrivate;
}

// Serial ports are listed directly (SerialChannel::availableChannels), so
// this scanner finds nothing; it exists so that every channel type has one.
class SerialChannelScanner : public IChannelScanner
{
    Q_OBJECT
    Q_INTERFACES(Meter::IChannelScanner)

public:
    explicit SerialChannelScanner(QObject *parent = nullptr);
    ~SerialChannelScanner() override;

    QList<Meter::IChannel::ChannelPtr> availableChannels() override;
    bool isRunning() const override;
    QStringList groups() const override;
    void start(const QString &group) override;
    void stop() override;

private:
    Internal::SerialChannelScannerPrivate *d;
};

} // namespace Meter
