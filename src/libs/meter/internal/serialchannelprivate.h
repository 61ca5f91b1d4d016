#pragma once

#include "channelworker.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace Meter {
namespace Internal {

// Worker of a serial channel: owns the port in its own thread.
class SerialChannelPrivate : public ChannelWorker
{
    Q_OBJECT

public:
    // `portName` is used when the port info is null: ports that the system
    // does not enumerate (a pseudo-terminal) are reached by their path.
    SerialChannelPrivate(const QSerialPortInfo &port, const QString &portName, bool highSpeed);
    ~SerialChannelPrivate() override;

    QSerialPortInfo portInfo() const { return m_portInfo; }
    QString portName() const { return m_portName; }
    bool highSpeed() const { return m_highSpeed; }
    qint32 baudRate() const;

protected:
    void run() override;
    HereResult commandHere(Meter::IMessage *message, short attempts) override;

private:
    bool serve(QSerialPort &port, const Job &job);
    bool commandFailed(QSerialPort &port, const Job &job);

    const bool m_highSpeed;
    const QSerialPortInfo m_portInfo;
    const QString m_portName;
    // The device went away during the exchange: noted when the port said
    // so, since a later failed write gives the port another error.
    QSerialPort::SerialPortError m_deviceLost = QSerialPort::NoError;
    // The worker's port, which a caller reads and writes itself only while
    // the worker sleeps between requests.
    QSerialPort *m_port = nullptr;
};

// The text of a port error for the channel's last error; `current` stays for
// the errors that have no text of their own.
QString serialErrorText(QSerialPort::SerialPortError error, const QString &current);

} // namespace Internal
} // namespace Meter
