#include "serialchannelprivate.h"

#include "../imessage.h"

namespace Meter {
namespace Internal {

SerialChannelPrivate::SerialChannelPrivate(const QSerialPortInfo &port, const QString &portName,
                                           bool highSpeed)
    : m_highSpeed(highSpeed)
    , m_portInfo(port)
    , m_portName(port.isNull() ? portName : port.portName())
{ }

SerialChannelPrivate::~SerialChannelPrivate()
{
    stopThread();
}

qint32 SerialChannelPrivate::baudRate() const
{
    return m_highSpeed ? QSerialPort::Baud115200 : QSerialPort::Baud38400;
}

QString serialErrorText(QSerialPort::SerialPortError error, const QString &current)
{
    switch (error) {
    case QSerialPort::NoError:
        return QString();
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("No such port");
    case QSerialPort::PermissionError:
        return QStringLiteral("Permission denied");
    case QSerialPort::OpenError:
        return QStringLiteral("Port is already open");
    case QSerialPort::WriteError:
        return QStringLiteral("Write Error");
    case QSerialPort::ReadError:
        return QStringLiteral("Read Error");
    case QSerialPort::ResourceError:
        return QStringLiteral("Resource Error");
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("Unsupported operation");
    case QSerialPort::UnknownError:
        return QStringLiteral("Unknown error");
    case QSerialPort::NotOpenError:
        return QStringLiteral("Port is not opened");
    default:
        return current;
    }
}

bool SerialChannelPrivate::serve(QSerialPort &port, const Job &job)
{
    switch (job.request) {
    case Open:
        setLastError(QString());
        setLinkLoss(LinkLoss());
        port.clearError();
        if (!port.open(QIODevice::ReadWrite)) {
            setLastError(serialErrorText(port.error(), lastError()));
            return false;
        }
        if (port.setBaudRate(baudRate(), QSerialPort::AllDirections)
            && port.setDataBits(QSerialPort::Data8) && port.setParity(QSerialPort::NoParity)
            && port.setStopBits(QSerialPort::OneStop)
            && port.setFlowControl(QSerialPort::NoFlowControl))
            setOpenFlag(port.isOpen());
        return false;
    case Close:
        setLastError(QString());
        if (port.isOpen()) {
            // The port's error code is sticky; only what closing gives counts.
            port.clearError();
            port.close();
            setLastError(serialErrorText(port.error(), lastError()));
        }
        setOpenFlag(port.isOpen());
        return false;
    case Status:
        setOpenFlag(port.isOpen());
        return false;
    case Command: {
        port.clear(QSerialPort::AllDirections);
        if (!job.message)
            return false;
        m_deviceLost = QSerialPort::NoError;
        if (job.message->run(&port, job.attempts, IMessage::Piecewise))
            return true;
        return commandFailed(port, job);
    }
    case Reconcile:
        if (!job.message)
            return false;
        m_deviceLost = QSerialPort::NoError;
        // The port reads the hang-up itself, and notes its error.
        if (takeEndedHere() && port.isOpen())
            port.waitForReadyRead(0);
        return commandFailed(port, job);
    default:
        return false;
    }
}

// A caller's thread may make a command itself where the worker would only
// pass it on: the port is open and nothing of it is buffered in the port
// object (the worker's next command would drop that first). A line found
// hung up before anything is written is left to the worker.
ChannelWorker::HereResult SerialChannelPrivate::commandHere(IMessage *message, short attempts)
{
    if (!m_port || !m_port->isOpen() || m_port->bytesAvailable() > 0 || m_port->bytesToWrite() > 0)
        return HereResult::NotHere;
    return commandThrough(m_port->handle(), DescriptorDevice::Kind::Terminal, message, attempts,
                          IMessage::Piecewise);
}

bool SerialChannelPrivate::commandFailed(QSerialPort &port, const Job &job)
{
    // The device went away: the port is closed and the failure says so
    // instead of a timeout.
    if (m_deviceLost != QSerialPort::NoError) {
        const QString text = IMessage::tr("Communication connection lost (%1)")
                                 .arg(serialErrorText(m_deviceLost, QString()));
        port.close();
        setOpenFlag(false);
        setLastError(text);
        setLinkLoss(LinkLoss(LinkLoss::Closed));
        job.message->setStatus(-14, text);
    }
    return false;
}

void SerialChannelPrivate::run()
{
    QSerialPort port;
    port.setReadBufferSize(0);
    // Called on this thread, where the port lives.
    connect(
        &port, &QSerialPort::errorOccurred, this,
        [this](QSerialPort::SerialPortError error) {
            // A read that fails on a terminal line means the device is gone
            // (unplugged, or the far end of a pseudo-terminal closed).
            if (m_deviceLost == QSerialPort::NoError
                && (error == QSerialPort::ResourceError || error == QSerialPort::ReadError))
                m_deviceLost = error;
        },
        Qt::DirectConnection);
    Job job;
    if (takeFirstJob(&job)) {
        if (m_portInfo.isNull())
            port.setPortName(m_portName);
        else
            port.setPort(m_portInfo);
        m_port = &port;
        do {
        } while (finishAndTakeNext(serve(port, job), &job));
        m_port = nullptr;
    }
    emit completed();
}

} // namespace Internal
} // namespace Meter
