#include "tcpchannelprivate.h"

#include "../imessage.h"

#include <QNetworkProxy>
#include <QTcpSocket>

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

bool TcpChannelPrivate::serve(QTcpSocket &socket, const Job &job)
{
    switch (job.request) {
    case Open:
        setLastError(QString());
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.abort();
        socket.connectToHost(m_address, m_port, QIODevice::ReadWrite);
        if (!socket.waitForConnected(ConnectWait)) {
            const QString text = socket.errorString();
            setLastError(text);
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
        setOpenFlag(socket.state() == QAbstractSocket::ConnectedState);
        return false;
    case Status:
        setOpenFlag(socket.state() == QAbstractSocket::ConnectedState);
        return false;
    case Command:
        setLastError(QString());
        discardStaleInput(socket);
        return job.message && job.message->run(&socket, job.attempts, IMessage::WholeFrame);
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
    Job job;
    if (takeFirstJob(&job)) {
        do { } while (finishAndTakeNext(serve(socket, job), &job)); }
    emit completed();
}

} // namespace Internal
} // namespace Meter
