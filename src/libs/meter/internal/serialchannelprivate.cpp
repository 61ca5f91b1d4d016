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
    case Command:
        port.clear(QSerialPort::AllDirections);
        return job.message && job.message->run(&port, job.attempts, IMessage::Piecewise);
    default:
        return false;
    }
}

void SerialChannelPrivate::run()
{
    QSerialPort port;
    port.setReadBufferSize(0);
    Job job;
    if (takeFirstJob(&job)) {
        if (m_portInfo.isNull())
            port.setPortName(m_portName);
        else
            port.setPort(m_portInfo);
        do { } while (finishAndTakeNext(serve(port, job), &job)); }
    emit completed();
}

} // namespace Internal
} // namespace Meter
