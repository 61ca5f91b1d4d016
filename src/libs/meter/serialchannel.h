#pragma once

#include <meter/ichannel.h>

#include <QList>
#include <QSerialPort>

#include <functional>

QT_BEGIN_NAMESPACE
class QSerialPortInfo;
QT_END_NAMESPACE

namespace Meter {

class IChannelScanner;

namespace Internal {
class SerialChannelPrivate;
}

// What the port listing needs to know of one serial port.
struct SerialPortDescription
{
    QString portName;
    QString systemLocation;
    QString description;
    QString manufacturer;
};

// A meter on a serial port, at 115200 or 38400 baud.
class SerialChannel : public IChannel
{
    Q_OBJECT

public:
    SerialChannel(const QSerialPortInfo &port, bool highSpeed, QObject *parent = nullptr);
    // A port by name; also one that the system does not list (a device path
    // such as a pseudo-terminal's).
    SerialChannel(const QString &portName, bool highSpeed, QObject *parent = nullptr);
    ~SerialChannel() override;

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
    LinkLoss linkLoss() const override;
    bool requiresInitialization() override;

    QString baudRateDescription() const;

    // The system's serial ports as channels; during a program's start, the
    // listing listPortsAhead() made.
    static QList<ChannelPtr> availableChannels(bool makerOnly, bool highSpeed);
    // Lists the serial ports on a thread of its own from now on, while the
    // program builds its window: the look-up reads the device tree (some
    // 15 ms), which two parts of a start (the meters offered on the ports,
    // the connection form's port list) each did again on the window's
    // thread. Until the application's event loop first runs every
    // availableChannels(makerOnly, highSpeed) takes that one listing (waiting
    // for it if need be); afterwards each lists the ports afresh, as a user
    // may have plugged a meter in. Nothing without an application object.
    // `lister` stands in for the system's listing in tests.
    static void listPortsAhead(std::function<QList<QSerialPortInfo>()> lister = nullptr);
    static ChannelPtr create(const QString &portName, bool highSpeed);
    static QSharedPointer<Meter::IChannelScanner> scanner();

    // The positions in `ports` that availableChannels() offers as channels.
    static QList<int> selectPorts(const QList<SerialPortDescription> &ports, bool makerOnly);

public slots:
    void close() override;
    void handleError(QSerialPort::SerialPortError error);

protected slots:
    void handleResponse(QByteArray bytes);
    void handleError(int code, QString text);
    void handleTimeout(QString text);
    void handleStatus();
    void handleCompleted();

private:
    // The channels of ports already listed.
    static QList<ChannelPtr> availableChannels(const QList<QSerialPortInfo> &infos, bool makerOnly,
                                               bool highSpeed);
    void connectWorker();

    Internal::SerialChannelPrivate *d;
};

} // namespace Meter
