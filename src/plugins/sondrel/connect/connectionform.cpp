/*
 * Holds the steps that connection forms have in common, as free functions that keep no state and
 * work on the widgets passed to them. Channel lists carry the channel object itself as item data
 * beside its name, and the functions that fill a list and those that read it rely on this. A scan
 * begins with prepareScan() in the header, which connects the receiver; finds then go through
 * addFoundChannel(), and showScanState() follows the scanner until it stops and disconnects the
 * receiver again.
 */
#include "connectionform.h"

#include "../internal/typedaddress.h"
#include "recentmeterswidget.h"

#include <utils/widgets/popupwidget.h>

#include <meter/ichannelscanner.h>
#include <meter/serialchannel.h>
#include <meter/tcpchannel.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Sondrel {
namespace Internal {

Meter::ChannelCommunicationType interfaceTypeOf(QVariant const &data)
{
    bool ok = false;
    int const value = data.toInt(&ok);
    // Only the three known values pass, so the result can be used in a switch without further
    // tests; a number outside them is treated like unreadable data.
    if (!ok || (value != Meter::SerialFast && value != Meter::Network && value != Meter::Serial))
        return Meter::SerialFast;
    return Meter::ChannelCommunicationType(value);
}

bool isSerialInterface(Meter::ChannelCommunicationType type)
{
    return type == Meter::SerialFast || type == Meter::Serial;
}

void listInterfaceChannels(Meter::ChannelCommunicationType type, QComboBox *channels,
                           QLabel *channelName, QLabel *description, QComboBox *groups,
                           QPushButton *scan)
{
    channels->clear();
    keepDescriptionRoom(description, channels);
    description->clear();
    // A label's tool tip is separate from its text, so clearing the text alone would leave the old
    // tip showing.
    description->setToolTip(QString());
    groups->clear();
    if (isSerialInterface(type)) {
        channelName->setText(QCoreApplication::translate("Sondrel", "Channel Name:"));
        for (Meter::IChannel::ChannelPtr const &channel :
             Meter::SerialChannel::availableChannels(true, type == Meter::SerialFast))
            channels->addItem(channel->channelName(), QVariant::fromValue(channel));
        scan->hide();
        groups->hide();
    } else {
        channelName->setText(QCoreApplication::translate("Sondrel", "Channel Address:"));
        if (QSharedPointer<Meter::IChannelScanner> const network = Meter::TcpChannel::scanner())
            groups->addItems(network->groups());
        // With no scanner or no groups the list is shown but cannot be opened.
        groups->setEnabled(groups->count() > 0);
        scan->show();
        groups->show();
    }
}

Meter::IChannel::ChannelPtr newMeterChannel(Meter::ChannelCommunicationType type,
                                            QComboBox *channels)
{
    int const index = channels->currentIndex();
    QString const text = channels->currentText();
    // Editing the text does not move the index, so the two are compared. An entry "COM3" edited to
    // "COM4" keeps its index but no longer matches, and the typed name is used.
    bool const fromEntry = index >= 0 && channels->itemText(index) == text;
    if (isSerialInterface(type)) {
        if (fromEntry)
            return channels->itemData(index).value<Meter::IChannel::ChannelPtr>();
        if (!text.isEmpty())
            return Meter::SerialChannel::create(text, type == Meter::SerialFast);
        return Meter::IChannel::ChannelPtr();
    }
    // Goes by the text alone, whether it was listed or typed; fromEntry matters only for serial
    // ports.
    return Meter::TcpChannel::create(text);
}

QSharedPointer<Meter::IChannelScanner> scannerOf(Meter::ChannelCommunicationType type)
{
    switch (type) {
    case Meter::SerialFast:
    case Meter::Serial:
        return Meter::SerialChannel::scanner();
    case Meter::Network:
        return Meter::TcpChannel::scanner();
    }
    // Reached only by a value cast from a number outside the enumeration; callers test the result
    // for null.
    return QSharedPointer<Meter::IChannelScanner>();
}

void stopScan(QSharedPointer<Meter::IChannelScanner> const &scanner)
{
    if (scanner && scanner->isRunning())
        scanner->stop();
}

void useChannel(Meter::IChannel::ChannelPtr channel, QLabel *description,
                Meter::MeterPtr const &held)
{
    // Without a channel the description and the held meter keep what they had, so an unfinished
    // entry does not take the meter's channel away.
    if (!channel)
        return;
    description->setText(channel->description());
    if (held)
        held->setChannel(channel);
}

void addSerialChannels(QComboBox *channels, bool highSpeed)
{
    // The shared pointer stored in the item keeps the channel alive as long as the entry is
    // listed.
    for (Meter::IChannel::ChannelPtr const &channel :
         Meter::SerialChannel::availableChannels(true, highSpeed))
        channels->addItem(channel->channelName(), QVariant::fromValue(channel));
}

void addFoundChannel(QComboBox *channels, Meter::IChannel::ChannelPtr const &channel)
{
    if (channel)
        channels->addItem(channel->channelName(), QVariant::fromValue(channel));
}

void clearChannels(QComboBox *channels, QLabel *description)
{
    channels->clear();
    description->clear();
}

void showScanState(QObject *scanner, QObject *receiver, QPushButton *scan, QComboBox *interfaces,
                   QComboBox *groups)
{
    // The cast goes through void, so the identifier string must belong to exactly this interface.
    // A sender that does not implement it gives null and is ignored.
    auto *channelScanner = scanner ? static_cast<Meter::IChannelScanner *>(
                               scanner->qt_metacast("tesmira.meter.IChannelScanner/1.0"))
                                   : nullptr;
    if (!channelScanner)
        return;
    // The state is asked of the scanner now, not taken from the signal, so a late report shows the
    // present state.
    bool const running = channelScanner->isRunning();
    // Drops all connections from this scanner to the receiver, so that a later scan started
    // elsewhere does not reach it; prepareScan() connects them anew.
    if (!running)
        QObject::disconnect(channelScanner, nullptr, receiver, nullptr);
    scan->setText(running ? QCoreApplication::translate("Sondrel", "Stop")
                          : QCoreApplication::translate("Sondrel", "Scan"));
    // Locked during a scan, because the code that stops a scan may find the scanner by the chosen
    // interface.
    interfaces->setEnabled(!running);
    groups->setEnabled(!running);
}

void showRecentMetersPopup(QWidget *owner, Application::IApplication *application,
                           QToolButton *anchor,
                           std::function<void(Application::MeterInfo const &)> const &picked)
{
    auto *popup = new PopupWidget(owner);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWindowOpacity(0.9);
    auto *recent = new RecentMetersWidget(application, popup);
    // The pop-up is shown without waiting, so this function returns before the user picks. The
    // lambda therefore holds its own copy of the callback, and having the owner as context ends
    // the connection when the owner goes.
    QObject::connect(recent->widget(), &RecentMeterListWidget::meterInfoSelectionChanged, owner,
                     [picked, popup](Application::MeterInfo const &info) {
                         picked(info);
                         popup->hide();
                     });
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(recent);
    popup->setFixedSize(recent->sizeHint());
    // The corner is converted to screen coordinates, as the anchor's own rectangle starts at its
    // top left.
    popup->move(anchor->mapToGlobal(anchor->rect().bottomLeft()));
    popup->show();
}

} // namespace Internal
} // namespace Sondrel
