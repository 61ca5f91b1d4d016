#include "tcpchannelprivate.h"

#include "../imessage.h"
#include "timing.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

namespace Meter {
namespace Internal {

TcpChannelPrivate::TcpChannelPrivate(const QHostAddress &address, unsigned short port,
                                     QObject *parent)
    : ChannelWorker(parent)
    , m_address(address)
    , m_port(port)
{ }

TcpChannelPrivate::~TcpChannelPrivate()
{
    stopThread();
}

void TcpChannelPrivate::clientDisconnected() { }

void TcpChannelPrivate::noteDrop(const QTcpSocket &socket)
{
    if (m_dropping || !m_dropReason.isEmpty())
        return;
    m_dropReason = socket.error() == QAbstractSocket::RemoteHostClosedError
        ? IMessage::tr("the meter closed or reset the connection")
        : socket.errorString();
}

void TcpChannelPrivate::dropConnection(QTcpSocket &socket)
{
    m_dropping = true;
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.abort();
    m_dropping = false;
    m_dropReason.clear();
}

namespace {

// Bytes that came after the end of an earlier exchange (the late reply of a
// command that timed out, the rest of an over-long reply) would otherwise be
// read as the reply to the next command.
void discardStaleInput(QTcpSocket &socket)
{
    // Bounded, so that a peer that never stops sending cannot hold the worker.
    for (int round = 0; round < 64; ++round) {
        socket.readAll();
        if (socket.state() != QAbstractSocket::ConnectedState || !socket.waitForReadyRead(0))
            break;
    }
    socket.readAll();
}

} // namespace

QString TcpChannelPrivate::dropReason(const QTcpSocket &socket) const
{
    if (!m_dropReason.isEmpty())
        return m_dropReason;
    return socket.error() == QAbstractSocket::RemoteHostClosedError
        ? IMessage::tr("the meter closed or reset the connection")
        : socket.errorString();
}

// Connects again to the meter, waiting in short slices so that an abort ends
// the wait too.
bool TcpChannelPrivate::connectAgain(QTcpSocket &socket)
{
    dropConnection(socket);
    socket.connectToHost(m_address, m_port, QIODevice::ReadWrite);
    // Waited for in this thread's event loop, which the socket's connection
    // ends: waitForConnected() gives the attempt up at the end of the time
    // it is given, so a wait cut into short slices (to notice an abort)
    // lost every meter that took longer than one slice to answer.
    if (socket.state() != QAbstractSocket::ConnectedState
        && socket.state() != QAbstractSocket::UnconnectedState) {
        QDeadlineTimer const deadline(m_reconnectWait.load());
        QEventLoop loop;
        QTimer watch;
        watch.setInterval(AbortSlice);
        QObject::connect(&watch, &QTimer::timeout, &loop, [&loop, &deadline] {
            if (abortRequested() || deadline.hasExpired())
                loop.quit();
        });
        QObject::connect(&socket, &QAbstractSocket::stateChanged, &loop,
                         [&loop](QAbstractSocket::SocketState state) {
                             if (state == QAbstractSocket::ConnectedState
                                 || state == QAbstractSocket::UnconnectedState)
                                 loop.quit();
                         });
        watch.start();
        loop.exec();
    }
    if (socket.state() != QAbstractSocket::ConnectedState) {
        dropConnection(socket);
        return false;
    }
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    return true;
}

void TcpChannelPrivate::setReconnectCheck(IChannel::ReconnectCheck check)
{
    std::lock_guard<std::mutex> guard(m_checkLock);
    m_reconnectCheck = std::move(check);
}

// Another meter may have taken the address while the connection was down
// (a meter swapped on the same port), or the meter may hang with its
// address still taking connections: it is asked who it is before it gets a
// command, and a stranger or a silence closes the channel.
bool TcpChannelPrivate::sameMeterAnswers(QTcpSocket &socket, IMessage *message)
{
    IChannel::ReconnectCheck check;
    {
        std::lock_guard<std::mutex> guard(m_checkLock);
        check = m_reconnectCheck;
    }
    LinkLoss const loss = check ? check(&socket) : LinkLoss();
    if (!loss.isLost())
        return true;
    dropConnection(socket);
    closeLost(message, loss, IMessage::tr("Communication connection lost (%1)").arg(loss.reason()));
    return false;
}

// The connection is gone and no new one came: the channel is closed, and
// the message and the channel's last error say why.
void TcpChannelPrivate::reportLost(QTcpSocket &socket, IMessage *message, const QString &reason)
{
    bool const refused = socket.error() == QAbstractSocket::ConnectionRefusedError;
    QString const refusal = refused
        ? IMessage::tr("the meter refused a new connection")
        : IMessage::tr("no new connection: %1").arg(socket.errorString());
    LinkLoss::Cause const cause = refused ? LinkLoss::Refused
        : socket.error() == QAbstractSocket::SocketTimeoutError || m_reconnectPending
        ? LinkLoss::Silent
        : LinkLoss::Closed;
    closeLost(message, LinkLoss(cause),
              IMessage::tr("Communication connection lost (%1); %2").arg(reason, refusal));
}

// The meter is lost: the channel is closed, and the message, the channel's
// last error and its loss say why.
void TcpChannelPrivate::closeLost(IMessage *message, const LinkLoss &loss, const QString &text)
{
    m_reconnectPending = false;
    setOpenFlag(false);
    setLastError(text);
    setLinkLoss(loss);
    if (message)
        message->setStatus(-14, text);
    emit error(2, text);
}

bool TcpChannelPrivate::runCommand(QTcpSocket &socket, const Job &job)
{
    if (!job.message)
        return false;
    if (socket.state() == QAbstractSocket::ConnectedState)
        discardStaleInput(socket);
    // Looking for stale bytes also notices a connection the meter dropped
    // since the last command; a meter that answers again is reached on a
    // new connection without the user's help.
    if (socket.state() != QAbstractSocket::ConnectedState) {
        QString const reason
            = m_reconnectPending ? IMessage::tr("the meter stopped answering") : dropReason(socket);
        if (!connectAgain(socket)) {
            reportLost(socket, job.message, reason);
            return false;
        }
        m_reconnectPending = false;
        if (!sameMeterAnswers(socket, job.message))
            return false;
        setLinkLoss(LinkLoss());
    }
    if (job.message->run(&socket, job.attempts, IMessage::WholeFrame)) {
        // The meter answers: whatever was feared of it is over.
        if (linkLoss().isLost())
            setLinkLoss(LinkLoss());
        return true;
    }
    return commandFailed(socket, job);
}

// A caller's thread may make a command itself where the worker would only
// pass it on: the connection is up, nothing is pending on it and nothing
// of it is buffered in the socket. A connection found ended before anything
// is written is left to the worker, which connects again.
ChannelWorker::HereResult TcpChannelPrivate::commandHere(IMessage *message, short attempts)
{
    if (!m_socket || m_reconnectPending || m_socket->state() != QAbstractSocket::ConnectedState
        || m_socket->bytesAvailable() > 0 || m_socket->bytesToWrite() > 0)
        return HereResult::NotHere;
    setLastError(QString());
    return commandThrough(m_socket->socketDescriptor(), DescriptorDevice::Kind::Socket, message,
                          attempts, IMessage::WholeFrame);
}

bool TcpChannelPrivate::reconcile(QTcpSocket &socket, const Job &job)
{
    if (!job.message)
        return false;
    // The socket reads the end itself, and notes why the connection went.
    if (takeEndedHere() && socket.state() == QAbstractSocket::ConnectedState)
        socket.waitForReadyRead(0);
    return commandFailed(socket, job);
}

bool TcpChannelPrivate::commandFailed(QTcpSocket &socket, const Job &job)
{
    if (socket.state() != QAbstractSocket::ConnectedState) {
        // Lost during the exchange. A meter that is back at once keeps the
        // channel open; the command has failed all the same.
        QString const reason = dropReason(socket);
        if (!connectAgain(socket)) {
            reportLost(socket, job.message, reason);
            return false;
        }
        if (!sameMeterAnswers(socket, job.message))
            return false;
        setLinkLoss(LinkLoss());
        const QString text = IMessage::tr("Communication connection lost (%1)").arg(reason);
        setLastError(text);
        job.message->setStatus(-14, text);
        return false;
    }
    // The meter may still answer the failed command (late, garbled or
    // after an abort): that answer must not be taken for the next reply.
    // Until it answers again it counts as silent.
    dropConnection(socket);
    m_reconnectPending = true;
    if (!abortRequested() && job.message->bytesHeard() == 0)
        setLinkLoss(LinkLoss(LinkLoss::Silent));
    return false;
}

bool TcpChannelPrivate::serve(QTcpSocket &socket, const Job &job)
{
    switch (job.request) {
    case Open:
        m_reconnectPending = false;
        setLastError(QString());
        setLinkLoss(LinkLoss());
        dropConnection(socket);
        socket.connectToHost(m_address, m_port, QIODevice::ReadWrite);
        if (!socket.waitForConnected(ConnectWait)) {
            const QString text = socket.errorString();
            setLastError(text);
            setLinkLoss(LinkLoss(socket.error() == QAbstractSocket::ConnectionRefusedError
                                     ? LinkLoss::Refused
                                     : LinkLoss::Silent));
            if (socket.state() != QAbstractSocket::UnconnectedState)
                socket.abort();
            emit error(0, text);
        } else {
            // Options set before the connection existed may not have reached it.
            socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        }
        setOpenFlag(socket.state() == QAbstractSocket::ConnectedState);
        return false;
    case Close:
        m_reconnectPending = false;
        setLastError(QString());
        if (socket.state() == QAbstractSocket::ConnectedState) {
            socket.disconnectFromHost();
            if (socket.state() != QAbstractSocket::UnconnectedState
                && !socket.waitForDisconnected(DisconnectWait)) {
                const QString text = socket.errorString();
                setLastError(text);
                emit error(1, text);
            }
        }
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.abort();
        m_dropReason.clear();
        setOpenFlag(socket.state() == QAbstractSocket::ConnectedState);
        return false;
    case Status:
        setOpenFlag(socket.state() == QAbstractSocket::ConnectedState || m_reconnectPending);
        return false;
    case Command:
        setLastError(QString());
        return runCommand(socket, job);
    case Reconcile:
        return reconcile(socket, job);
    default:
        return false;
    }
}

void TcpChannelPrivate::run()
{
    QTcpSocket socket;
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    socket.setProxy(QNetworkProxy::NoProxy);
    connect(&socket, &QTcpSocket::disconnected, this, &TcpChannelPrivate::clientDisconnected,
            Qt::DirectConnection);
    // Called on this thread, where the socket lives.
    connect(
        &socket, &QTcpSocket::disconnected, this, [this, &socket] { noteDrop(socket); },
        Qt::DirectConnection);
    m_socket = &socket;
    Job job;
    if (takeFirstJob(&job)) {
        do { } while (finishAndTakeNext(serve(socket, job), &job)); }
    m_socket = nullptr;
    emit completed();
}

} // namespace Internal
} // namespace Meter
