// Feeds arbitrary text to the reader of a typed network meter address. An
// accepted text gives a host Qt reads as the same IP address and a port from
// 1 to 65535, and reading "host:port" back (with brackets around an IPv6
// host) gives the same host and port; an IPv4 host's four numbers are the
// decimal numbers of the typed text, whatever leading zeros it had. A refused
// text gives no host and a sentence that does not end in a colon.

#include <meter/networkaddress.h>

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace FuzzNetworkAddress {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The four numbers of a dotted text, as the user reads them: decimal.
QStringList decimalOctets(QString const &dotted)
{
    QStringList octets;
    for (QString const &part : dotted.split(QLatin1Char('.')))
        octets << QString::number(part.toULongLong(nullptr, 10));
    return octets;
}

} // namespace FuzzNetworkAddress

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace FuzzNetworkAddress;
    if (size < 2)
        return 0;
    quint16 const defaultPort = quint16(data[0] | (data[1] << 8));
    QString const typed
        = QString::fromUtf8(reinterpret_cast<char const *>(data + 2), int(size - 2));
    Meter::NetworkAddress const address = Meter::NetworkAddress::fromText(typed, defaultPort);
    check(address.isAccepted() == address.refusal().isEmpty());
    if (!address.isAccepted()) {
        check(address.host().isEmpty());
        check(!address.refusal().endsWith(QLatin1Char(':')));
        return 0;
    }
    QString const host = address.host();
    QHostAddress const reached(host);
    check(!reached.isNull());
    check(address.port() >= 1 || address.port() == defaultPort);
    bool const ipv6 = reached.protocol() == QAbstractSocket::IPv6Protocol;
    if (!ipv6) {
        check(reached.toString() == host);
        QString const trimmed = typed.trimmed();
        QString const typedHost = trimmed.left(trimmed.indexOf(QLatin1Char(':')) < 0
                                                   ? trimmed.size()
                                                   : trimmed.indexOf(QLatin1Char(':')));
        check(decimalOctets(typedHost) == host.split(QLatin1Char('.')));
    }
    if (address.port() == 0)
        return 0;
    // One arg() for both: an IPv6 scope such as "%0" in the host would
    // take the port's place in a second one.
    QString const again = (ipv6 ? QStringLiteral("[%1]:%2") : QStringLiteral("%1:%2"))
                              .arg(host, QString::number(address.port()));
    Meter::NetworkAddress const reread = Meter::NetworkAddress::fromText(again, 1);
    check(reread.isAccepted());
    check(reread.host() == host);
    check(reread.port() == address.port());
    return 0;
}
