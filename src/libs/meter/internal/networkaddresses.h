#pragma once

#include "../networkaddresssource.h"

#include <QStringList>

namespace Meter {
namespace Internal {

// False for addresses that discovery never starts from: null, broadcast,
// loopback (127.0.0.1, ::1), "any", and every address that is not IPv4.
bool isProbeOrigin(const QHostAddress &address);

// "All", then the name of every valid interface that is not a loopback one.
QStringList scanGroups(const QList<NetworkInterfaceEntry> &interfaces);

// Addresses (host order) to probe for the interface named `group`: the hosts
// of each of its IPv4 subnets, at most the 4096-address block around the own
// address, without the own address and the subnet's broadcast address.
QList<quint32> scanAddresses(const QList<NetworkInterfaceEntry> &interfaces, const QString &group);

// Addresses of the blocking probe: host numbers 0 to 255 of the /24 prefix of
// every usable interface address, without the address itself, in order.
QList<quint32> prefixAddresses(const QList<NetworkInterfaceEntry> &interfaces);

} // namespace Internal
} // namespace Meter
