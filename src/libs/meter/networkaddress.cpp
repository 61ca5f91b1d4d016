#include "networkaddress.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QStringList>

namespace Meter {

namespace {

QString addressText(char const *text)
{
    return QCoreApplication::translate("Meter::NetworkAddress", text);
}

// A typed text as a refusal quotes it: a long one shortened in the middle,
// so that the sentence fits beside the field it refuses.
QString shown(QString const &text)
{
    int const most = 40;
    if (text.size() <= most)
        return text;
    return text.left(most / 2) + QChar(0x2026) + text.right(most / 2 - 1);
}

bool isDigits(QString const &text)
{
    if (text.isEmpty())
        return false;
    for (QChar const c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Decimal digits without their leading zeros ("0" stays): read so, a long
// run of zeros does not overflow and a leading zero does not make octal.
QString significantDigits(QString const &digits)
{
    int first = 0;
    while (first < digits.size() - 1 && digits.at(first) == QLatin1Char('0'))
        ++first;
    return digits.mid(first);
}

// The port after the colon: decimal digits only, 1 to 65535. Empty when
// taken, else why not.
QString readPort(QString const &digits, quint16 *port)
{
    if (digits.isEmpty())
        return addressText("No port follows the colon.");
    // A signed number is a number: what is wrong with it is its sign.
    bool const signedNumber = digits.size() > 1
        && (digits.at(0) == QLatin1Char('-') || digits.at(0) == QLatin1Char('+'))
        && isDigits(digits.mid(1));
    if (signedNumber && digits.at(0) == QLatin1Char('-'))
        return addressText("The port %1 is not between 1 and 65535.").arg(shown(digits));
    if (signedNumber)
        return addressText("The port \"%1\" has a sign: a port is written as its digits alone, "
                           "1 to 65535.")
            .arg(shown(digits));
    if (!isDigits(digits))
        return addressText("The port \"%1\" is not a number.").arg(shown(digits));
    QString const significant = significantDigits(digits);
    uint const value = significant.size() > 5 ? 0u : significant.toUInt();
    if (significant.size() > 5 || value == 0 || value > 65535)
        return addressText("The port %1 is not between 1 and 65535.").arg(shown(digits));
    *port = quint16(value);
    return QString();
}

// Four decimal numbers 0..255 joined by dots. The numbers are read as
// written: a leading zero does not make one octal, and no shorthand with
// fewer numbers is taken, so the address reached is the one the user sees.
QString readIPv4(QString const &host, QString *dotted)
{
    QStringList const parts = host.split(QLatin1Char('.'));
    for (QString const &part : parts)
        if (part.isEmpty())
            return addressText("\"%1\" has an empty part between its dots.").arg(shown(host));
    if (parts.size() != 4)
        return addressText(
                   "\"%1\" is not an IPv4 address: one is four numbers from 0 to 255 joined by "
                   "dots.")
            .arg(shown(host));
    QStringList octets;
    for (QString const &part : parts) {
        if (!isDigits(part))
            return addressText(
                       "\"%1\" is not an IPv4 address: \"%2\" is not a number from 0 to 255.")
                .arg(shown(host), shown(part));
        QString const significant = significantDigits(part);
        if (significant.size() > 3 || significant.toUInt() > 255)
            return addressText("\"%1\" is not an IPv4 address: %2 is more than 255.")
                .arg(shown(host), shown(part));
        octets << QString::number(significant.toUInt());
    }
    *dotted = octets.join(QLatin1Char('.'));
    return QString();
}

// An IPv4 address; a text whose last part is a number is read as one. A host
// name is refused: the channel reaches an address by its numbers and looks
// no name up, so a meter given a name would never connect and never say why.
QString readHost(QString const &host, QString *reached)
{
    if (host.isEmpty())
        return addressText("The address has no host before the port.");
    if (isDigits(host.mid(host.lastIndexOf(QLatin1Char('.')) + 1)))
        return readIPv4(host, reached);
    return addressText("\"%1\" is not an IP address: a meter is reached by its numbers, such as "
                       "192.0.2.17.")
        .arg(shown(host));
}

// A network interface's name after "%", as in "fe80::1%eth0": letters,
// digits, dots, hyphens and underscores. Qt takes any text there, brackets
// and colons too, which then could not be written back with a port.
bool isScope(QString const &scope)
{
    if (scope.isEmpty())
        return false;
    for (QChar const c : scope)
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-')
            && c != QLatin1Char('_'))
            return false;
    return true;
}

QString readIPv6(QString const &text, QString *reached)
{
    QHostAddress address;
    int const percent = text.indexOf(QLatin1Char('%'));
    if ((percent >= 0 && !isScope(text.mid(percent + 1))) || !address.setAddress(text)
        || address.protocol() != QAbstractSocket::IPv6Protocol)
        return addressText("\"%1\" is not an IPv6 address.").arg(shown(text));
    *reached = address.toString();
    return QString();
}

} // namespace

NetworkAddress NetworkAddress::fromText(QString const &text, quint16 defaultPort)
{
    NetworkAddress result;
    result.m_port = defaultPort;
    QString const typed = text.trimmed();
    QString host;
    quint16 port = defaultPort;
    QString refusal;
    if (typed.isEmpty()) {
        refusal = addressText("No address was entered.");
    } else if (typed.startsWith(QLatin1Char('['))) {
        int const close = typed.indexOf(QLatin1Char(']'));
        if (close < 0) {
            refusal = addressText("\"%1\" has no closing bracket after the IPv6 address.")
                          .arg(shown(typed));
        } else {
            QString const rest = typed.mid(close + 1);
            refusal = readIPv6(typed.mid(1, close - 1), &host);
            if (refusal.isEmpty() && !rest.isEmpty()) {
                if (rest.startsWith(QLatin1Char(':')))
                    refusal = readPort(rest.mid(1), &port);
                else
                    refusal = addressText("\"%1\" after the address is not a colon and a port.")
                                  .arg(shown(rest));
            }
        }
    } else if (typed.count(QLatin1Char(':')) > 1) {
        // Only an IPv6 address has more than one colon; its port needs the
        // brackets.
        refusal = readIPv6(typed, &host);
    } else {
        int const colon = typed.indexOf(QLatin1Char(':'));
        refusal = readHost(colon < 0 ? typed : typed.left(colon), &host);
        if (refusal.isEmpty() && colon >= 0)
            refusal = readPort(typed.mid(colon + 1), &port);
    }
    if (!refusal.isEmpty()) {
        result.m_refusal = refusal;
        return result;
    }
    result.m_host = host;
    result.m_port = port;
    return result;
}

} // namespace Meter
