/*
 * Talks to a meter over TCP and finds meters by trying addresses. An address given as text is read
 * by NetworkAddress; every way of making a channel ends in the constructor that takes a host and a
 * port, which creates d and connects its signals. Commands run through d and need a successful
 * open() first. availableChannels() blocks while it tries one address after another and makes a
 * channel for each that accepts a connection.
 */
#include "tcpchannel.h"

#include "imessage.h"

#include "internal/networkaddresses.h"
#include "internal/tcpchannelprivate.h"
#include "networkaddress.h"
#include "tcpchannelscanner.h"

#include <QNetworkProxy>
#include <QTcpSocket>

namespace Meter {

namespace {
// Milliseconds given to each address. The waits add up, as the addresses are tried in turn: 254
// silent ones take 127 seconds.
constexpr int ProbeWait = 500;

// A text that is no address (Meter::NetworkAddress says why) still makes a
// channel: to no address, on the port given, so that opening it fails.
// Host names are not looked up.
QHostAddress hostOf(NetworkAddress const &address)
{
    return address.isAccepted() ? QHostAddress(address.host()) : QHostAddress();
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
    : TcpChannel(NetworkAddress::fromText(address), parent)
{ }

TcpChannel::TcpChannel(const NetworkAddress &address, QObject *parent)
    : TcpChannel(hostOf(address), address.port(), parent)
{ }

TcpChannel::~TcpChannel()
{
    // The connection is ended through d, so this has to come before the delete.
    if (d->isOpen())
        close();
    delete d;
}

void TcpChannel::connectWorker()
{
    // The slots connected here are empty; executeMessage() gets its result from the return value
    // of d->command(), not from these signals.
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
    // Leaves the port out, so two channels to one host on different ports share an identifier;
    // channelName() tells them apart.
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
    // No connection is made on demand for a channel that is not open: the message, if given, gets
    // status -2 and the call fails at once.
    if (!isOpen()) {
        if (message)
            message->setStatus(-2, IMessage::tr("Communication channel is not open"));
        return false;
    }
    return watchedExchange(message,
                           [this, message, attempts] { return d->command(message, attempts); });
}

void TcpChannel::setReconnectWait(int milliseconds)
{
    d->setReconnectWait(milliseconds);
}

void TcpChannel::setReconnectCheck(ReconnectCheck check)
{
    d->setReconnectCheck(std::move(check));
}

LinkLoss TcpChannel::linkLoss() const
{
    return d->linkLoss();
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
    // Validity means an open connection here, so a channel just created is not valid until open()
    // has succeeded. A serial channel, by contrast, is valid as soon as its port exists.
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
    NetworkAddress const read = NetworkAddress::fromText(address, port);
    return ChannelPtr(new TcpChannel(hostOf(read), read.port(), nullptr));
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
    // Without a source there are no addresses to try, and the list stays empty.
    if (!source)
        return channels;
    const QList<quint32> addresses = Internal::prefixAddresses(source());
    for (quint32 address : addresses) {
        QTcpSocket socket;
        // Goes straight to the address, so that the answer comes from the host itself and not from
        // a proxy set for the program.
        socket.setProxy(QNetworkProxy::NoProxy);
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const QHostAddress host(address);
        socket.connectToHost(host, port);
        // An accepted connection is the whole test. Nothing is sent, so any program that listens
        // on this port is listed as a meter.
        if (socket.waitForConnected(ProbeWait)) {
            socket.close();
            // The channel gets only the host and port; the probe's own connection is not handed
            // on.
            channels.append(ChannelPtr(new TcpChannel(host, port, nullptr)));
        }
        // Also ends an attempt still under way after the wait, before the socket is destroyed.
        socket.abort();
    }
    return channels;
}

} // namespace Meter
