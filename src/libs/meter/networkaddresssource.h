#pragma once

#include <QList>
#include <QNetworkAddressEntry>
#include <QString>

#include <functional>

namespace Meter {

// One network interface as network discovery sees it.
struct NetworkInterfaceEntry
{
    QString name;
    bool valid = true;
    bool loopback = false;
    QList<QNetworkAddressEntry> addresses;
};

// Where network discovery takes the interfaces whose subnets it probes. The
// system source lists the machine's interfaces; other sources stand in for
// them (a discovery confined to chosen addresses).
using NetworkAddressSource = std::function<QList<NetworkInterfaceEntry>()>;

NetworkAddressSource systemNetworkAddressSource();

// The meters' TCP port.
constexpr quint16 MeterTcpPort = 51201;

} // namespace Meter
