/*
 * Turns the machine's network interfaces into lists of IPv4 addresses to probe. The system is read
 * in one place, behind a callable source; the other functions work on the entries they are given
 * and keep no state. Both address builders drop unsuitable interface addresses first, then count
 * through a block around each remaining one, in host byte order so that plain addition steps from
 * host to host.
 */
#include "networkaddresses.h"

#include <QNetworkInterface>

namespace Meter {

NetworkAddressSource systemNetworkAddressSource()
{
    // The interfaces are read on each call of the returned function, so a later call sees adapters
    // that came or went.
    return [] {
        QList<NetworkInterfaceEntry> result;
        const auto interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface &iface : interfaces) {
            NetworkInterfaceEntry entry;
            entry.name = iface.name();
            entry.valid = iface.isValid();
            entry.loopback = iface.flags().testFlag(QNetworkInterface::IsLoopBack);
            entry.addresses = iface.addressEntries();
            result.append(entry);
        }
        return result;
    };
}

namespace Internal {

namespace {

const QString AllGroups = QStringLiteral("All");

// Bits that a subnet's host part may never have: at most the low 12 bits
// are host bits, so one subnet gives at most 4096 addresses whatever its
// netmask (the top 4 bits are held too, for masks shorter than 4 bits).
constexpr quint32 HeldBits = 0xFFFFF000u;

} // namespace

bool isProbeOrigin(const QHostAddress &address)
{
    if (address.isNull() || address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    if (address == QHostAddress(QHostAddress::Broadcast)
        || address == QHostAddress(QHostAddress::LocalHost)
        || address == QHostAddress(QHostAddress::LocalHostIPv6)
        || address == QHostAddress(QHostAddress::AnyIPv4)
        || address == QHostAddress(QHostAddress::AnyIPv6))
        return false;
    return true;
}

QStringList scanGroups(const QList<NetworkInterfaceEntry> &interfaces)
{
    QStringList groups { AllGroups };
    for (const NetworkInterfaceEntry &iface : interfaces) {
        if (iface.valid && !iface.loopback)
            groups.append(iface.name);
    }
    return groups;
}

QList<quint32> scanAddresses(const QList<NetworkInterfaceEntry> &interfaces, const QString &group)
{
    QList<quint32> result;
    const NetworkInterfaceEntry *chosen = nullptr;
    for (const NetworkInterfaceEntry &iface : interfaces) {
        if (iface.name == group) {
            chosen = &iface;
            break;
        }
    }
    // An unknown name gives an empty list. "All" gets no special treatment here: it is looked up
    // like any other interface name.
    if (!chosen || !chosen->valid || chosen->loopback)
        return result;
    for (const QNetworkAddressEntry &entry : chosen->addresses) {
        if (!isProbeOrigin(entry.ip()))
            continue;
        const quint32 netmask = entry.netmask().toIPv4Address();
        if (netmask == 0)
            continue;
        const quint32 mask = netmask | HeldBits;
        // A /32 netmask leaves no host bits, so there is no neighbour to probe.
        if (mask == 0xFFFFFFFFu)
            continue;
        const quint32 own = entry.ip().toIPv4Address();
        const quint32 base = own & mask;
        const quint32 hosts = ~mask;
        for (quint32 i = 0; i < hosts; ++i) {
            const quint32 candidate = base + i;
            // Two entries of one interface may share a subnet; the lookup keeps each candidate
            // single.
            if (candidate != own && !result.contains(candidate))
                result.append(candidate);
        }
    }
    return result;
}

QList<quint32> prefixAddresses(const QList<NetworkInterfaceEntry> &interfaces)
{
    QList<quint32> result;
    for (const NetworkInterfaceEntry &iface : interfaces) {
        for (const QNetworkAddressEntry &entry : iface.addresses) {
            if (!isProbeOrigin(entry.ip()))
                continue;
            const quint32 own = entry.ip().toIPv4Address();
            // The real netmask plays no part here. Addresses sharing a /24 each add their own run,
            // so the result can hold repeats.
            const quint32 prefix = own & 0xFFFFFF00u;
            for (quint32 host = 0; host <= 255; ++host) {
                if (prefix + host != own)
                    result.append(prefix + host);
            }
        }
    }
    return result;
}

} // namespace Internal
} // namespace Meter
