#pragma once

#include <meter/networkaddresssource.h>

#include <QString>

namespace Meter {

// A network meter's address as a user types it, checked before a channel is
// made from it: an IPv4 address in dotted form ("192.0.2.17") or an IPv6
// address (bare, "::1", or in brackets,
// "[::1]"), optionally followed by ":port"; without a port the meters' own
// is taken. Surrounding blanks are ignored. A refused text says why in
// words, naming the part that is wrong; every refusal text lives here, so
// that each field where an address is typed refuses alike.
class NetworkAddress
{
public:
    static NetworkAddress fromText(QString const &text, quint16 defaultPort = MeterTcpPort);

    bool isAccepted() const { return m_refusal.isEmpty(); }
    // The host as it is to be reached: the dotted IPv4 address, the IPv6
    // address without brackets; empty when refused. No host name is taken:
    // the channel looks no name up.
    QString host() const { return m_host; }
    // The port typed, or the default; the default when refused.
    quint16 port() const { return m_port; }
    // Why the text is no address, as a sentence; empty when accepted.
    QString refusal() const { return m_refusal; }

private:
    QString m_host;
    quint16 m_port = MeterTcpPort;
    QString m_refusal;
};

} // namespace Meter
