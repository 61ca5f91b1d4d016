#include "tcpchannel.h"

#include "imessage.h"

#include "internal/networkaddresses.h"
#include "internal/tcpchannelprivate.h"
#include "tcpchannelscanner.h"

#include <QNetworkProxy>
#include <QTcpSocket>

namespace Meter {

namespace {
constexpr int ProbeWait = 500;

// A channel text may name the port after the address, "127.0.0.1:5000" or
// "[::1]:5000"; without a port, or with one that is no port number, the
// whole text is the address and `port` stays as it was.
QString splitAddress(QString const &text, quint16 *port)
{
    int const colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return text;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    else if (host.contains(QLatin1Char(':')))
        return text; // an IPv6 address without brackets
    QStringRef const digits = text.midRef(colon + 1);
    bool ok = false;
    uint const value = digits.toUInt(&ok);
    if (!ok || digits.isEmpty() || value == 0 || value > 65535 || digits.contains(QLatin1Char('+'))
        || digits.contains(QLatin1Char(' ')))
        return text;
    *port = quint16(value);
    return host;
}

QHostAddress hostOf(QString const &text)
{
    quint16 port = MeterTcpPort;
    return QHostAddress(splitAddress(text, &port));
}

quint16 portOf(QString const &text)
{
    quint16 port = MeterTcpPort;
    splitAddress(text, &port);
    return port;
}
} // namespace

TcpChannel::TcpChannel(const QHostAddress &address, QObject *parent)
    : TcpChannel(address, MeterTcpPort, parent)
{ }

TcpChannel::TcpChannel(const QHostAddress &address, quint16 port, QObject *parent)
    : IChannel(parent)
    , d(new Internal::TcpChannelPrivate(address, port))
{
    connectWorker();
}

TcpChannel::TcpChannel(const QString &address, QObject *parent)
    : IChannel(parent)
    , d(new Internal::TcpChannelPrivate(hostOf(address), portOf(address)))
{
    connectWorker();
}

TcpChannel::~TcpChannel()
{
    if (d->isOpen())
        close();
    delete d;
}

void TcpChannel::connectWorker()
{
    connect(d, &Internal::TcpChannelPrivate::response, this, &TcpChannel::handleResponse);
    connect(d, &Internal::TcpChannelPrivate::error, this,
            QOverload<int, QString>::of(&TcpChannel::handleError));
    connect(d, &Internal::TcpChannelPrivate::timeout, this, &TcpChannel::handleTimeout);
    connect(d, &Internal::TcpChannelPrivate::status, this, &TcpChannel::handleStatus);
}

QString TcpChannel::channelName() const
{
    // The port is part of the name when it is not the meters' own, so that
    // the name, typed or remembered, reaches the same meter again.
    QHostAddress const address = d->address();
    if (d->port() == MeterTcpPort)
        return address.toString();
    QString const host = address.protocol() == QAbstractSocket::IPv6Protocol
        ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
        : address.toString();
    return host + QLatin1Char(':') + QString::number(d->port());
}

QString TcpChannel::identifier() const
{
    return d->address().toString();
}

QString TcpChannel::description() const
{
    return QString();
}

QString TcpChannel::manufacturer() const
{
    return QString();
}

ChannelCommunicationType TcpChannel::type() const
{
    return Network;
}

bool TcpChannel::supportsAutoConnect() const
{
    return false;
}

bool TcpChannel::executeMessage(IMessage *message, short attempts)
{
    if (!isOpen()) {
        if (message)
            message->setStatus(-2, IMessage::tr("Communication channel is not open"));
        return false;
    }
    return d->command(message, attempts);
}

bool TcpChannel::open()
{
    d->open();
    return d->isOpen();
}

bool TcpChannel::isOpen() const
{
    return d->isOpen();
}

bool TcpChannel::isValid() const
{
    return d->isOpen();
}

// Cuts the exchange under way short; the channel stays open for the next.
void TcpChannel::abort()
{
    d->abortExchange();
}

QString TcpChannel::lastError() const
{
    return d->lastError();
}

bool TcpChannel::requiresInitialization()
{
    return false;
}

quint16 TcpChannel::port() const
{
    return d->port();
}

void TcpChannel::close()
{
    d->close();
}

void TcpChannel::handleResponse(QByteArray) { }
void TcpChannel::handleError(int, QString) { }
void TcpChannel::handleTimeout(QString) { }
void TcpChannel::handleStatus() { }
void TcpChannel::handleCompleted() { }

IChannel::ChannelPtr TcpChannel::create(const QString &address, quint16 port)
{
    if (address.isEmpty())
        return ChannelPtr();
    quint16 chosen = port;
    QHostAddress const host(splitAddress(address, &chosen));
    return ChannelPtr(new TcpChannel(host, chosen, nullptr));
}

QSharedPointer<IChannelScanner> TcpChannel::scanner()
{
    static const QSharedPointer<IChannelScanner> shared(new TcpChannelScanner);
    return shared;
}

QList<IChannel::ChannelPtr> TcpChannel::availableChannels()
{
    return availableChannels(systemNetworkAddressSource(), MeterTcpPort);
}

QList<IChannel::ChannelPtr> TcpChannel::availableChannels(const NetworkAddressSource &source,
                                                          quint16 port)
{
    QList<ChannelPtr> channels;
    if (!source)
        return channels;
    const QList<quint32> addresses = Internal::prefixAddresses(source());
    for (quint32 address : addresses) {
        QTcpSocket socket;
        socket.setProxy(QNetworkProxy::NoProxy);
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const QHostAddress host(address);
        socket.connectToHost(host, port);
        if (socket.waitForConnected(ProbeWait)) {
            socket.close();
            channels.append(ChannelPtr(new TcpChannel(host, port, nullptr)));
        }
        socket.abort();
    }
    return channels;
}

} // namespace Meter
