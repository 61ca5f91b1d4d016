// A network meter's address as a user types it: what is taken (host and
// port reached) and why the rest is refused. The meters' own port is 51201;
// a port is a 16-bit number above 0; an IPv4 address is four decimal numbers
// 0..255 joined by dots (RFC 791). A host name is refused: the channel
// reaches a meter by its numbers and looks no name up.
#include <meter/networkaddress.h>
#include <testsupport/testregistry.h>

#include <QTest>

using Meter::NetworkAddress;

// One table drives one check: a row holds the typed text and default port, then the host, port and
// refusal that must come out. A new rule for addresses therefore needs a new row and no new code.
class NetworkAddressTest : public QObject
{
    Q_OBJECT

private slots:
    // In the refused rows the host is empty and the port is the default, even where one half of
    // the text was good: "[::1]:0" keeps nothing of its address.
    void typedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("defaultPort");
        // Either the host and port reached, or the refusal in words.
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("refusal");

        // Passed as the default port in all rows but one; "another default port" uses 4000 to show
        // that the number comes from the caller.
        int const meters = 51201;
        QTest::newRow("IPv4") << "192.0.2.17" << meters << "192.0.2.17" << meters << "";
        QTest::newRow("IPv4 with a port")
            << "192.0.2.17:5000" << meters << "192.0.2.17" << 5000 << "";
        QTest::newRow("blanks around")
            << "  192.0.2.17:5000 " << meters << "192.0.2.17" << 5000 << "";
        QTest::newRow("another default port") << "192.0.2.17" << 4000 << "192.0.2.17" << 4000 << "";
        QTest::newRow("highest numbers")
            << "255.255.255.255:65535" << meters << "255.255.255.255" << 65535 << "";
        // Qt and inet_aton read 010 as octal 8; the user sees ten.
        QTest::newRow("leading zeros read as decimal")
            << "010.001.002.003:05000" << meters << "10.1.2.3" << 5000 << "";
        // Several colons without brackets mean that the whole text is an IPv6 address, so the last
        // "1" is not split off as a port.
        QTest::newRow("IPv6") << "::1" << meters << "::1" << meters << "";
        QTest::newRow("IPv6 in brackets")
            << "[2001:db8::1]" << meters << "2001:db8::1" << meters << "";
        QTest::newRow("IPv6 with a port") << "[::1]:5000" << meters << "::1" << 5000 << "";
        QTest::newRow("IPv6 with an interface")
            << "[fe80::1%eth0]:5000" << meters << "fe80::1%eth0" << 5000 << "";
        // The part after % names an interface. Brackets and colons are refused there, as they also
        // mark off the address and the port.
        QTest::newRow("interface of brackets and colons")
            << "::%[::]" << meters << "" << meters << "\"::%[::]\" is not an IPv6 address.";
        QTest::newRow("empty interface")
            << "[::1%]" << meters << "" << meters << "\"::1%\" is not an IPv6 address.";

        // Blanks are trimmed first, so this counts as no entry at all.
        QTest::newRow("nothing") << "  " << meters << "" << meters << "No address was entered.";
        // Both halves are wrong, and the address is reported before the port.
        QTest::newRow("octet above 255 and letters for a port")
            << "300.1.1.1:abc" << meters << "" << meters
            << "\"300.1.1.1\" is not an IPv4 address: 300 is more than 255.";
        QTest::newRow("octet 256") << "192.0.2.256" << meters << "" << meters
                                   << "\"192.0.2.256\" is not an IPv4 address: 256 is more than "
                                      "255.";
        QTest::newRow("three numbers") << "127.1.1" << meters << "" << meters
                                       << "\"127.1.1\" is not an IPv4 address: one is four "
                                          "numbers from 0 to 255 joined by dots.";
        QTest::newRow("five numbers") << "1.2.3.4.5" << meters << "" << meters
                                      << "\"1.2.3.4.5\" is not an IPv4 address: one is four "
                                         "numbers from 0 to 255 joined by dots.";
        // inet_aton would read 0x7f as 127. Here the message names the part that is not decimal.
        QTest::newRow("hexadecimal octet")
            << "0x7f.0.0.1" << meters << "" << meters
            << "\"0x7f.0.0.1\" is not an IPv4 address: \"0x7f\" is not a number from 0 to 255.";
        QTest::newRow("empty part") << "192.0..17" << meters << "" << meters
                                    << "\"192.0..17\" has an empty part between its dots.";
        QTest::newRow("no host") << ":5000" << meters << "" << meters
                                 << "The address has no host before the port.";
        QTest::newRow("letters for a port")
            << "192.0.2.17:abc" << meters << "" << meters << "The port \"abc\" is not a number.";
        QTest::newRow("junk after the port")
            << "192.0.2.17:80x" << meters << "" << meters << "The port \"80x\" is not a number.";
        // The number 80 would be in range, so the sign alone causes the refusal. QString's own
        // number conversion accepts a leading plus.
        QTest::newRow("signed port")
            << "192.0.2.17:+80" << meters << "" << meters
            << "The port \"+80\" has a sign: a port is written as its digits alone, 1 to 65535.";
        // A negative port is a number out of range, not "not a number".
        QTest::newRow("negative port") << "192.0.2.17:-5" << meters << "" << meters
                                       << "The port -5 is not between 1 and 65535.";
        QTest::newRow("lone minus")
            << "192.0.2.17:-" << meters << "" << meters << "The port \"-\" is not a number.";
        QTest::newRow("colon without a port")
            << "192.0.2.17:" << meters << "" << meters << "No port follows the colon.";
        QTest::newRow("port 0") << "192.0.2.17:0" << meters << "" << meters
                                << "The port 0 is not between 1 and 65535.";
        // The first number above 16 bits; cut down to a quint16 it would become 0.
        QTest::newRow("port 65536") << "192.0.2.17:65536" << meters << "" << meters
                                    << "The port 65536 is not between 1 and 65535.";
        // This is 2^32 + 1, which would wrap to the valid port 1 in 32 bits, so the range has to
        // be checked on the full number.
        QTest::newRow("port past 32 bits") << "192.0.2.17:4294967297" << meters << "" << meters
                                           << "The port 4294967297 is not between 1 and 65535.";
        QTest::newRow("junk after the address")
            << "192.0.2.17 x" << meters << "" << meters
            << "\"192.0.2.17 x\" is not an IP address: a meter is reached by its numbers, such "
               "as 192.0.2.17.";
        QTest::newRow("host name")
            << "meter.example" << meters << "" << meters
            << "\"meter.example\" is not an IP address: a meter is reached by its numbers, such "
               "as 192.0.2.17.";
        // A long text is quoted shortened in the middle: its first 20 and
        // last 19 characters.
        QTest::newRow("long text")
            << QString(30, QLatin1Char('a')) + QString(30, QLatin1Char('b')) << meters << ""
            << meters
            << "\"" + QString(20, QLatin1Char('a')) + QChar(0x2026) + QString(19, QLatin1Char('b'))
                + "\" is not an IP address: a meter is reached by its numbers, such as 192.0.2.17.";
        // The port is split off first, so the message quotes the host alone.
        QTest::newRow("localhost with a port")
            << "localhost:5000" << meters << "" << meters
            << "\"localhost\" is not an IP address: a meter is reached by its numbers, such as "
               "192.0.2.17.";
        // Two colons rule out host and port, so the text is judged as IPv6, although it begins
        // like an IPv4 address.
        QTest::newRow("two ports") << "192.0.2.17:5:6" << meters << "" << meters
                                   << "\"192.0.2.17:5:6\" is not an IPv6 address.";
        // Brackets are for IPv6 alone; the same address without them is accepted with a port.
        QTest::newRow("IPv4 in brackets") << "[192.0.2.17]:5000" << meters << "" << meters
                                          << "\"192.0.2.17\" is not an IPv6 address.";
        // Without the closing bracket there is no telling where the address ends, so the whole
        // text is quoted, bracket included.
        QTest::newRow("unclosed bracket")
            << "[::1:5000" << meters << "" << meters
            << "\"[::1:5000\" has no closing bracket after the IPv6 address.";
        QTest::newRow("port without a colon")
            << "[::1]5000" << meters << "" << meters
            << "\"5000\" after the address is not a colon and a port.";
        QTest::newRow("IPv6 port 0")
            << "[::1]:0" << meters << "" << meters << "The port 0 is not between 1 and 65535.";
    }

    // The columns are int so that the rows can stream plain numbers; the default port is narrowed
    // to 16 bits in the call.
    void typedText()
    {
        QFETCH(QString, typed);
        QFETCH(int, defaultPort);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, refusal);
        NetworkAddress const address = NetworkAddress::fromText(typed, quint16(defaultPort));
        // Compared first, so that a failing row shows the wording, which says more than a wrong
        // host or port.
        QCOMPARE(address.refusal(), refusal);
        // Accepted and refused have to agree with the text: an accepted address has an empty
        // refusal, and a refused one always gives its reason.
        QCOMPARE(address.isAccepted(), refusal.isEmpty());
        QCOMPARE(address.host(), host);
        // Widened because QCOMPARE wants both sides to have the same type.
        QCOMPARE(int(address.port()), port);
    }
};

VISTREL_TEST(NetworkAddressTest)
#include "tst_networkaddress.moc"
