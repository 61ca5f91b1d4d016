#pragma once

#include <meter/ichannel.h>
#include <meter/networkaddresssource.h>

#include <QHostAddress>

namespace Meter {

class IChannelScanner;
class NetworkAddress;

namespace Internal {
class TcpChannelPrivate;
}

// A meter on the network: a TCP connection to the meter's port (51201).
class TcpChannel : public IChannel
{
    Q_OBJECT

public:
    TcpChannel(const QHostAddress &address, QObject *parent = nullptr);
    // The text may end in ":port" ("127.0.0.1:5000", "[::1]:5000"); without
    // it the channel reaches the meters' port.
    TcpChannel(const QString &address, QObject *parent = nullptr);
    // A channel to another port than the meters' own.
    TcpChannel(const QHostAddress &address, quint16 port, QObject *parent = nullptr);
    ~TcpChannel() override;

    QString channelName() const override;
    QString description() const override;
    QString manufacturer() const override;
    QString identifier() const override;
    ChannelCommunicationType type() const override;
    bool supportsAutoConnect() const override;
    bool executeMessage(Meter::IMessage *message, short attempts) override;
    bool open() override;
    bool isOpen() const override;
    bool isValid() const override;
    void abort() override;
    QString lastError() const override;
    bool requiresInitialization() override;
    void setReconnectCheck(ReconnectCheck check) override;
    LinkLoss linkLoss() const override;

    quint16 port() const;
    // How long a connection made again in the course of a command is waited
    // for (3 s unless set): a test on a loaded machine gives it the time its
    // peer needs.
    void setReconnectWait(int milliseconds);

    // Null for an empty text. The text is read as Meter::NetworkAddress
    // reads it: one ending in ":port" names the port, which then takes the
    // place of `port`; the channel's name keeps a port that is not the
    // meters' own. A text that is no address still gives a channel, which
    // fails to open; forms check the text with Meter::NetworkAddress first.
    static ChannelPtr create(const QString &address, quint16 port = MeterTcpPort);
    static QSharedPointer<Meter::IChannelScanner> scanner();
    // Blocking probe of every /24 prefix of the machine's addresses.
    static QList<ChannelPtr> availableChannels();
    static QList<ChannelPtr> availableChannels(const NetworkAddressSource &source, quint16 port);

public slots:
    void close() override;

protected slots:
    void handleResponse(QByteArray bytes);
    void handleError(int code, QString text);
    void handleTimeout(QString text);
    void handleStatus();
    void handleCompleted();

private:
    // The text read once: its host and port.
    TcpChannel(const NetworkAddress &address, QObject *parent);
    void connectWorker();

    Internal::TcpChannelPrivate *d;
};

} // namespace Meter
