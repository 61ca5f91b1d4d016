#pragma once

#include "channelworker.h"

#include "../ichannel.h"

#include <QHostAddress>

#include <atomic>
#include <mutex>

QT_BEGIN_NAMESPACE
class QTcpSocket;
QT_END_NAMESPACE

namespace Meter {
namespace Internal {

// Worker of a network channel: owns the TCP socket in its own thread.
class TcpChannelPrivate : public ChannelWorker
{
    Q_OBJECT

public:
    TcpChannelPrivate(const QHostAddress &address, unsigned short port, QObject *parent = nullptr);
    ~TcpChannelPrivate() override;

    QHostAddress address() const { return m_address; }
    unsigned short port() const { return m_port; }

    static constexpr int ConnectWait = 10000;
    static constexpr int DisconnectWait = 5000;
    // A connection made again in the course of a command waits less than
    // the user's own Open: the meter was there a moment ago.
    static constexpr int ReconnectWait = 3000;
    void setReconnectWait(int milliseconds) { m_reconnectWait.store(milliseconds); }

    // Set by the meter's thread, asked on the worker's.
    void setReconnectCheck(IChannel::ReconnectCheck check);

public slots:
    void clientDisconnected();

protected:
    void run() override;
    HereResult commandHere(Meter::IMessage *message, short attempts) override;

private:
    bool serve(QTcpSocket &socket, const Job &job);
    bool runCommand(QTcpSocket &socket, const Job &job);
    bool commandFailed(QTcpSocket &socket, const Job &job);
    bool reconcile(QTcpSocket &socket, const Job &job);
    bool connectAgain(QTcpSocket &socket);
    bool sameMeterAnswers(QTcpSocket &socket, Meter::IMessage *message);
    void dropConnection(QTcpSocket &socket);
    void noteDrop(const QTcpSocket &socket);
    QString dropReason(const QTcpSocket &socket) const;
    void reportLost(QTcpSocket &socket, Meter::IMessage *message, const QString &reason);
    void closeLost(Meter::IMessage *message, const LinkLoss &loss, const QString &text);

    const QHostAddress m_address;
    const unsigned short m_port;
    std::atomic<int> m_reconnectWait { ReconnectWait };
    // The connection was dropped on purpose after a failed exchange (a reply
    // that never came, came late or garbled, or an abort): the meter may
    // still answer the old command, so the next command starts on a fresh
    // connection instead of reading that answer as its own.
    bool m_reconnectPending = false;
    // Why the meter's side ended the connection, noted when it happened: the
    // socket's error changes with every later failed write or read.
    QString m_dropReason;
    // The worker drops the connection itself: no reason to note.
    bool m_dropping = false;
    // The worker's socket, which a caller reads and writes itself only
    // while the worker sleeps between requests.
    QTcpSocket *m_socket = nullptr;
    std::mutex m_checkLock;
    IChannel::ReconnectCheck m_reconnectCheck;
};

} // namespace Internal
} // namespace Meter
