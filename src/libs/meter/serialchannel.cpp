/*
 * Drives a meter over a serial port and lists the ports that can be offered as channels. The
 * channel methods hand their work to d, which holds the port and its state; executeMessage() needs
 * a successful open() first. A listing goes from QSerialPortInfo entries through selectPorts(),
 * which picks positions, to one new channel per position. The listing made ahead is shared between
 * threads behind a mutex, and a timer drops it once the event loop runs.
 */
#include "serialchannel.h"

#include "imessage.h"

#include "internal/serialchannelprivate.h"
#include "serialchannelscanner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QTimer>

#include <future>
#include <mutex>

namespace Meter {

namespace {

const QString MakerName = QStringLiteral("Brenvale");
const QString OutsideMakerName = QStringLiteral("Photo Research");
const QString AutoConnectManufacturer = QStringLiteral("Brenvale, Inc.");

// macOS lists every serial device twice: a dial-in node /dev/tty.NAME and a
// call-out node /dev/cu.NAME. Only the call-out node suits a meter. Linux
// lists each device once, under /dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*.
const QString DialInPrefix = QStringLiteral("/dev/tty.");
const QString CallOutPrefix = QStringLiteral("/dev/cu.");

bool isDuplicateDialIn(const QList<SerialPortDescription> &ports, int index)
{
    const QString &location = ports.at(index).systemLocation;
    if (!location.startsWith(DialInPrefix))
        return false;
    const QString twin = CallOutPrefix + location.mid(DialInPrefix.size());
    for (const SerialPortDescription &other : ports) {
        if (other.systemLocation == twin)
            return true;
    }
    return false;
}

// The listing made ahead for a program's start, while it stands.
struct AheadListing
{
    // Guards the handle below, not the wait for its result.
    std::mutex mutex;
    // Not valid() until listPortsAhead() fills it, and again once the timer there has emptied it.
    std::shared_future<QList<QSerialPortInfo>> ports;
};

AheadListing &aheadListing()
{
    static AheadListing listing;
    return listing;
}

// The ahead listing while it stands, else the system's ports listed now.
QList<QSerialPortInfo> listedPorts()
{
    AheadListing &ahead = aheadListing();
    std::shared_future<QList<QSerialPortInfo>> ports;
    {
        // Only the copying of the handle is locked. Waiting under the lock would hold up everyone
        // else who needs the mutex, and the copy keeps the result alive if the timer drops the
        // shared handle meanwhile.
        std::lock_guard<std::mutex> const lock(ahead.mutex);
        ports = ahead.ports;
    }
    // get() blocks while the thread is still listing and rethrows whatever the lister threw.
    return ports.valid() ? ports.get() : QSerialPortInfo::availablePorts();
}

} // namespace

SerialChannel::SerialChannel(const QSerialPortInfo &port, bool highSpeed, QObject *parent)
    : IChannel(parent)
    , d(new Internal::SerialChannelPrivate(port, QString(), highSpeed))
{ }

// The name goes along with the port info because the info is null for a port the system does not
// list, and the name is then all there is to open it by.
SerialChannel::SerialChannel(const QString &portName, bool highSpeed, QObject *parent)
    : IChannel(parent)
    , d(new Internal::SerialChannelPrivate(QSerialPortInfo(portName), portName, highSpeed))
{ }

SerialChannel::~SerialChannel()
{
    // Closed while d still exists, since close() works through it.
    if (d->isOpen())
        close();
    delete d;
}

QString SerialChannel::channelName() const
{
    return d->portName();
}

QString SerialChannel::description() const
{
    return QStringLiteral("%1 (Baud %2)").arg(d->portInfo().description(), baudRateDescription());
}

QString SerialChannel::baudRateDescription() const
{
    return QString::number(d->baudRate());
}

QString SerialChannel::manufacturer() const
{
    return d->portInfo().manufacturer();
}

QString SerialChannel::identifier() const
{
    const QSerialPortInfo info = d->portInfo();
    // The vendor number in decimal, so 0x0403 reads "1027", and "0" where the port has none. Ports
    // of one vendor share it: it does not tell two meters apart.
    return QString::number(info.hasVendorIdentifier() ? info.vendorIdentifier() : 0);
}

ChannelCommunicationType SerialChannel::type() const
{
    return d->highSpeed() ? SerialFast : Serial;
}

bool SerialChannel::supportsAutoConnect() const
{
    const QSerialPortInfo info = d->portInfo();
    if (info.isNull())
        return false;
    // The whole company text must occur here, while selectPorts() is content with the shorter
    // MakerName; a port can thus be listed for its maker and still not connect by itself.
    return info.manufacturer().contains(AutoConnectManufacturer);
}

bool SerialChannel::executeMessage(IMessage *message, short attempts)
{
    // A closed channel is not opened on demand: the message, if there is one, gets status -2 and
    // nothing is sent.
    if (!isOpen()) {
        if (message)
            message->setStatus(-2, IMessage::tr("Communication channel is not open"));
        return false;
    }
    return watchedExchange(message,
                           [this, message, attempts] { return d->command(message, attempts); });
}

bool SerialChannel::open()
{
    d->open();
    return d->isOpen();
}

bool SerialChannel::isOpen() const
{
    return d->isOpen();
}

bool SerialChannel::isValid() const
{
    const QString name = channelName();
    if (name.isEmpty())
        return false;
    // Asks the system anew instead of using the ahead listing, so a port unplugged since then no
    // longer counts. Both forms of a name match: "ttyUSB0" and "/dev/ttyUSB0".
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &port : ports) {
        if (port.portName() == name || port.systemLocation() == name)
            return true;
    }
    // Ports the system does not enumerate are named by their device path.
    return name.startsWith(QLatin1String("/dev/")) && QFileInfo::exists(name);
}

// Cuts the exchange under way short; the channel stays open for the next.
void SerialChannel::abort()
{
    d->abortExchange();
}

QString SerialChannel::lastError() const
{
    return d->lastError();
}

LinkLoss SerialChannel::linkLoss() const
{
    return d->linkLoss();
}

bool SerialChannel::requiresInitialization()
{
    return true;
}

void SerialChannel::close()
{
    d->close();
}

void SerialChannel::handleError(QSerialPort::SerialPortError error)
{
    // Qt reports ResourceError when the device goes away, for example when it is unplugged. Other
    // errors leave the port open.
    if (error == QSerialPort::ResourceError)
        close();
}

void SerialChannel::handleResponse(QByteArray) { }
void SerialChannel::handleError(int, QString) { }
void SerialChannel::handleTimeout(QString) { }
void SerialChannel::handleStatus() { }
void SerialChannel::handleCompleted() { }

// Returns positions in rising order rather than entries, so that the caller can apply them to its
// own list of the same order.
QList<int> SerialChannel::selectPorts(const QList<SerialPortDescription> &ports, bool makerOnly)
{
    QList<int> selected;
    for (int i = 0; i < ports.size(); ++i) {
        const SerialPortDescription &port = ports.at(i);
        if (makerOnly && !port.manufacturer.contains(MakerName)
            && !port.manufacturer.contains(OutsideMakerName))
            continue;
        // The twin is sought among all ports, not among those selected, so a dial-in node is
        // dropped even if the maker filter passed over its twin.
        if (isDuplicateDialIn(ports, i))
            continue;
        selected.append(i);
    }
    return selected;
}

QList<IChannel::ChannelPtr> SerialChannel::availableChannels(bool makerOnly, bool highSpeed)
{
    return availableChannels(listedPorts(), makerOnly, highSpeed);
}

void SerialChannel::listPortsAhead(std::function<QList<QSerialPortInfo>()> lister)
{
    // The timer below needs an event loop to fire. Without one the listing would stand for good
    // and hide meters plugged in later.
    QCoreApplication *const application = QCoreApplication::instance();
    if (!application)
        return;
    if (!lister)
        lister = &QSerialPortInfo::availablePorts;
    AheadListing &ahead = aheadListing();
    {
        std::lock_guard<std::mutex> const lock(ahead.mutex);
        // The async policy forces a thread; the default one may put the work off until the first
        // get(), which would then do it on the caller's thread.
        ahead.ports = std::async(std::launch::async, std::move(lister)).share();
    }
    // Dropped outside the lock: the last copy of the listing waits for its
    // thread to end.
    QTimer::singleShot(0, application, [&ahead] {
        // Declared before the lock because locals are destroyed in reverse order: the mutex is
        // released first, then the old listing goes.
        std::shared_future<QList<QSerialPortInfo>> ended;
        std::lock_guard<std::mutex> const lock(ahead.mutex);
        // The move leaves the shared handle invalid, which sends listedPorts() back to the system
        // from now on.
        ended = std::move(ahead.ports);
    });
}

QList<IChannel::ChannelPtr> SerialChannel::availableChannels(const QList<QSerialPortInfo> &infos,
                                                             bool makerOnly, bool highSpeed)
{
    // Filled in step with infos, one entry each, so that an index from selectPorts() fits both
    // lists. Skipping an entry here would pair channels with the wrong ports.
    QList<SerialPortDescription> ports;
    for (const QSerialPortInfo &info : infos)
        ports.append(
            { info.portName(), info.systemLocation(), info.description(), info.manufacturer() });
    QList<ChannelPtr> channels;
    const QList<int> selected = selectPorts(ports, makerOnly);
    for (int index : selected)
        channels.append(ChannelPtr(new SerialChannel(infos.at(index), highSpeed, nullptr)));
    return channels;
}

IChannel::ChannelPtr SerialChannel::create(const QString &portName, bool highSpeed)
{
    // Only an empty name gives null. A name that no port has still makes a channel, and isValid()
    // is what tells.
    if (portName.isEmpty())
        return ChannelPtr();
    return ChannelPtr(new SerialChannel(portName, highSpeed, nullptr));
}

QSharedPointer<IChannelScanner> SerialChannel::scanner()
{
    static const QSharedPointer<IChannelScanner> shared(new SerialChannelScanner);
    return shared;
}

} // namespace Meter
