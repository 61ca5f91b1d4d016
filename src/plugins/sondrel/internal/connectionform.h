#pragma once

#include <corvane/devices/meterinfo.h>

#include <meter/ichannel.h>

#include <functional>

class QComboBox;
class QLabel;
class QObject;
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
