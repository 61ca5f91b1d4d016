#pragma once

#include "channelworker.h"

#include <QHostAddress>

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

public slots:
    void clientDisconnected();

protected:
    void run() override;

private:
    bool serve(QTcpSocket &socket, const Job &job);

    const QHostAddress m_address;
    const unsigned short m_port;
};

} // namespace Internal
} // namespace Meter
