#pragma once

#include <corvane/devices/meterinfo.h>

#include <meter/ichannel.h>
#include <meter/ichannelscanner.h>
#include <meter/imeter.h>

#include <QObject>
#include <QSharedPointer>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace Application {
class IApplication;
}

namespace Sondrel {
namespace Internal {

// What the meter list's connection summary and the connection form share:
// both show an interface ("COM Port" or "Network"), a channel list that may
// be typed in, a description line, the network groups and Scan.

// The communication type an interface item carries; anything else counts
// as the fast serial port.
Meter::ChannelCommunicationType interfaceTypeOf(QVariant const &data);
bool isSerialInterface(Meter::ChannelCommunicationType type);

// The channel list and its title for the interface: the serial ports
// (Scan and the groups hidden), or the network groups with Scan shown.
void listInterfaceChannels(Meter::ChannelCommunicationType type, QComboBox *channels,
                           QLabel *channelName, QLabel *description, QComboBox *groups,
                           QPushButton *scan);

// The channel of a new meter: the listed entry's channel while its text
// stands as listed, else one made from the typed text (none for an empty
// text). A network entry's channel object is never reused: a new one for
// its address, so two meters never share one.
Meter::IChannel::ChannelPtr newMeterChannel(Meter::ChannelCommunicationType type,
                                            QComboBox *channels);

// The channel scanner of an interface: the serial ports' or the network's.
QSharedPointer<Meter::IChannelScanner> scannerOf(Meter::ChannelCommunicationType type);

// Stops the scanner (none: nothing) when it runs.
void stopScan(QSharedPointer<Meter::IChannelScanner> const &scanner);

// A channel the form made or chose (none: nothing): its description on
// the description line, and the held meter, if any, takes it.
void useChannel(Meter::IChannel::ChannelPtr channel, QLabel *description,
                Meter::MeterPtr const &held);

// The serial ports, at high speed or not, as entries of the channel list.
void addSerialChannels(QComboBox *channels, bool highSpeed);

// A channel a scan found (none: nothing) as an entry of the channel list.
void addFoundChannel(QComboBox *channels, Meter::IChannel::ChannelPtr const &channel);

// Empties the channel list and the description line.
void clearChannels(QComboBox *channels, QLabel *description);

// Scan pressed, `scanner` being the interface's scanner or none: a running
// scan stops (false). Otherwise the scanner's finds and state changes go
// to `found` and `stateChanged` of `receiver` (once: a second press while
// idle must not double the reports), and the channel list and the
// description line are emptied for what comes (true).
template<typename Receiver>
bool prepareScan(QSharedPointer<Meter::IChannelScanner> const &scanner, Receiver *receiver,
                 void (Receiver::*found)(Meter::IChannel::ChannelPtr),
                 void (Receiver::*stateChanged)(), QComboBox *channels, QLabel *description)
{
    if (scanner && scanner->isRunning()) {
        scanner->stop();
        return false;
    }
    if (scanner) {
        QObject::connect(scanner.data(), &Meter::IChannelScanner::channelFound, receiver, found,
                         Qt::UniqueConnection);
        QObject::connect(scanner.data(), &Meter::IChannelScanner::stateChanged, receiver,
                         stateChanged, Qt::UniqueConnection);
    }
    clearChannels(channels, description);
    return true;
}

// A scanner's state change, `scanner` being the sender: Scan reads Stop
// while it runs and the interface and group lists wait; at its end the
// receiver stops listening to it.
void showScanState(QObject *scanner, QObject *receiver, QPushButton *scan, QComboBox *interfaces,
                   QComboBox *groups);

// The recent meters in a pop-up below `anchor`; the meter the user picks
// goes to `picked` and closes the pop-up.
void showRecentMetersPopup(QWidget *owner, Application::IApplication *application,
                           QToolButton *anchor,
                           std::function<void(Application::MeterInfo const &)> const &picked);

} // namespace Internal
} // namespace Sondrel
