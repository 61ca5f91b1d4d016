/*
 * Checks how the network scanner turns interface addresses into probes, and how it starts,
 * reports, stops and is destroyed. Address arithmetic is tested alone through scanAddresses(). The
 * scans themselves run against MeterPeer servers on loopback addresses, with an address source
 * that replaces the machine's real interfaces. startPeers() settles the shared port first,
 * scannerFor() copies it into a new scanner, and ScanRecorder collects the signals once the event
 * loop runs. The last tests cover the shared scanner objects, the serial scanner and the channel
 * pointer's metatype.
 */
#include <meter/binarymessage.h>
#include <meter/internal/networkaddresses.h>
#include <meter/serialchannel.h>
#include <meter/serialchannelscanner.h>
#include <meter/tcpchannel.h>
#include <meter/tcpchannelscanner.h>
#include <meterpeer.h>
#include <testsupport/testregistry.h>

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

using Meter::IChannel;
using Meter::NetworkInterfaceEntry;
using Meter::TcpChannelScanner;
using MeterTest::MeterPeer;
using MeterTest::PeerAction;

// Test data columns travel through QVariant, which needs the list type declared as a metatype. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<Meter::NetworkInterfaceEntry>)

namespace {

QNetworkAddressEntry addressEntry(const char *ip, const char *netmask)
{
    QNetworkAddressEntry entry;
    // The address comes before the netmask because Qt drops a netmask whose protocol differs from
    // that of the address already set.
    entry.setIp(QHostAddress(QString::fromLatin1(ip)));
    entry.setNetmask(QHostAddress(QString::fromLatin1(netmask)));
    return entry;
}

// The defaults describe a usable interface; pass valid as false or loopback as true to get one the
// scanner leaves out.
NetworkInterfaceEntry testInterface(const QString &name, QList<QNetworkAddressEntry> entries,
                                    bool valid = true, bool loopback = false)
{
    return NetworkInterfaceEntry { name, valid, loopback, entries };
}

// Gives the address as a number in host byte order, so that neighbouring addresses differ by one,
// as in the lists scanAddresses() returns.
quint32 ip(const char *text)
{
    return QHostAddress(QString::fromLatin1(text)).toIPv4Address();
}

// Receives the scanner's signals queued, as a window would.
struct ScanRecorder : QObject
{
    // Queued delivery means that found and states change only while the event loop runs. Right
    // after start() or stop() they still hold their old values, so tests wait with QTRY_COMPARE or
    // processEvents().
    explicit ScanRecorder(TcpChannelScanner *scanner)
    {
        connect(
            scanner, &TcpChannelScanner::channelFound, this,
            [this](const IChannel::ChannelPtr &channel) {
                found << channel;
                if (onFound)
                    onFound();
            },
            Qt::QueuedConnection);
        connect(
            scanner, &TcpChannelScanner::stateChanged, this, [this] { ++states; },
            Qt::QueuedConnection);
    }
    QStringList names() const
    {
        QStringList result;
        for (const auto &channel : found)
            result << channel->channelName();
        // Channels arrive in whatever order the probes succeed; sorting makes the comparison
        // independent of it.
        result.sort();
        return result;
    }
    // Waits until the first channel has come, and not a moment longer.
    bool waitForFirst(int ms)
    {
        QEventLoop loop;
        // Set before the loop starts, so the first queued channel ends the wait. The timer ends it
        // when none comes within ms.
        onFound = [&loop] { loop.quit(); };
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        if (found.isEmpty())
            loop.exec();
        // The callback refers to the local loop, so it has to go before this method returns; a
        // channel found later would otherwise call quit() on a destroyed object.
        onFound = nullptr;
        return !found.isEmpty();
    }
    QList<IChannel::ChannelPtr> found;
    // Counts state signals, not states: a whole scan adds 2, one for its start and one for its
    // end.
    int states = 0;
    std::function<void()> onFound;
};

} // namespace

// Network discovery confined to 127.0.0.0/8 through a made-up interface.
class TestChannelScanner : public QObject
{
    Q_OBJECT

private:
    std::vector<std::unique_ptr<MeterPeer>> m_peers;
    quint16 m_port = 0;

    // Meters listening at the given loopback addresses, all on one port.
    void startPeers(const QStringList &addresses)
    {
        m_peers.clear();
        // Port 0 lets the system choose a free port for the first peer. The later ones then ask
        // for that same port on their own addresses, because the scanner probes a single port.
        m_port = 0;
        for (const QString &address : addresses) {
            auto peer = std::make_unique<MeterPeer>();
            QVERIFY2(peer->listenTcp(QHostAddress(address), m_port), qPrintable(address));
            m_port = peer->port();
            m_peers.push_back(std::move(peer));
        }
    }

    std::unique_ptr<TcpChannelScanner> scannerFor(QList<QNetworkAddressEntry> entries)
    {
        auto scanner = std::make_unique<TcpChannelScanner>();
        const NetworkInterfaceEntry iface = testInterface(QStringLiteral("test0"), entries);
        // The lambda holds its own copy of the interface, as the scanner calls it after this
        // function has returned.
        scanner->setAddressSource([iface] { return QList<NetworkInterfaceEntry> { iface }; });
        scanner->setPort(m_port);
        return scanner;
    }

private slots:
    // Qt Test calls this after every test function and data row, so no peer keeps its port into
    // the next one.
    void cleanup() { m_peers.clear(); }

    void addressesOfAnInterface_data()
    {
        QTest::addColumn<QList<NetworkInterfaceEntry>>("interfaces");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("count");
        QTest::addColumn<quint32>("first");
        QTest::addColumn<quint32>("last");
        QTest::addColumn<quint32>("absent");

        const auto one = [](const char *address, const char *mask) {
            return QList<NetworkInterfaceEntry> { testInterface(QStringLiteral("eth0"),
                                                                { addressEntry(address, mask) }) };
        };
        // The block runs from .0 to .254: the network address is probed, the broadcast address
        // .255 is not. Those 255 addresses less the meter's own .10 give 254.
        QTest::newRow("/24 without own address")
            << one("127.1.2.10", "255.255.255.0") << "eth0" << 254 << ip("127.1.2.0")
            << ip("127.1.2.254") << ip("127.1.2.10");
        QTest::newRow("/16 keeps the 4096 block of the own address")
            << one("127.1.37.5", "255.255.0.0") << "eth0" << 4094 << ip("127.1.32.0")
            << ip("127.1.47.254") << ip("127.1.37.5");
        QTest::newRow("/1 is held to 4096 addresses too")
            << one("127.1.37.5", "128.0.0.0") << "eth0" << 4094 << ip("127.1.32.0")
            << ip("127.1.47.254") << ip("127.1.47.255");
        QTest::newRow("/30") << one("192.0.2.5", "255.255.255.252") << "eth0" << 2
                             << ip("192.0.2.4") << ip("192.0.2.6") << ip("192.0.2.7");
        QTest::newRow("single host")
            << one("192.0.2.5", "255.255.255.255") << "eth0" << 0 << 0u << 0u << 0u;
        QTest::newRow("no netmask") << one("192.0.2.5", "0.0.0.0") << "eth0" << 0 << 0u << 0u << 0u;
        QTest::newRow("own loopback address")
            << one("127.0.0.1", "255.0.0.0") << "eth0" << 0 << 0u << 0u << 0u;
        QTest::newRow("other name")
            << one("127.1.2.10", "255.255.255.0") << "eth1" << 0 << 0u << 0u << 0u;
        QTest::newRow("loopback interface") << QList<NetworkInterfaceEntry> { testInterface(
            QStringLiteral("lo"), { addressEntry("127.1.2.10", "255.255.255.0") }, true, true) }
                                            << "lo" << 0 << 0u << 0u << 0u;
        QTest::newRow("invalid interface") << QList<NetworkInterfaceEntry> { testInterface(
            QStringLiteral("eth0"), { addressEntry("127.1.2.10", "255.255.255.0") }, false) }
                                           << "eth0" << 0 << 0u << 0u << 0u;
        QNetworkAddressEntry v6;
        v6.setIp(QHostAddress(QStringLiteral("fe80::1")));
        v6.setPrefixLength(64);
        // The second subnet adds only the first one's own address.
        QTest::newRow("two subnets, an IPv6 entry, overlap counted once")
            << QList<NetworkInterfaceEntry> { testInterface(
                   QStringLiteral("eth0"),
                   { addressEntry("127.1.2.10", "255.255.255.0"), v6,
                     addressEntry("127.1.2.20", "255.255.255.128"),
                     addressEntry("127.3.0.1", "255.255.255.252") }) }
            << "eth0" << 257 << ip("127.1.2.0") << ip("127.3.0.2") << ip("127.1.2.255");
    }

    void addressesOfAnInterface()
    {
        QFETCH(QList<NetworkInterfaceEntry>, interfaces);
        QFETCH(QString, group);
        QFETCH(int, count);
        QFETCH(quint32, first);
        QFETCH(quint32, last);
        QFETCH(quint32, absent);
        const QList<quint32> addresses = Meter::Internal::scanAddresses(interfaces, group);
        QCOMPARE(addresses.size(), count);
        // An empty list has no first or last element to read, so the rows with count 0 stop here
        // and their zeros are never compared.
        if (count == 0)
            return;
        QCOMPARE(addresses.first(), first);
        QCOMPARE(addresses.last(), last);
        QVERIFY(!addresses.contains(absent));
        // A set drops duplicates, so an equal size proves that each address is listed once.
        QCOMPARE(QSet<quint32>(addresses.cbegin(), addresses.cend()).size(), count);
    }

    void groupsAreTheUsableInterfaces()
    {
        TcpChannelScanner scanner;
        scanner.setAddressSource([] {
            return QList<NetworkInterfaceEntry> {
                testInterface(QStringLiteral("lo"), {}, true, true),
                testInterface(QStringLiteral("eth0"), {}),
                testInterface(QStringLiteral("down0"), {}, false),
            };
        });
        // "All" comes first. Loopback and invalid interfaces are left out, while eth0 is listed
        // although it has no addresses.
        QCOMPARE(scanner.groups(), QStringList({ "All", "eth0" }));
        QVERIFY(!scanner.isRunning());
        QVERIFY(scanner.availableChannels().isEmpty());
    }

    // The first three rows select every interface: "All" is matched without regard to case, and an
    // empty name means the same.
    void scanFindsEachListeningAddressOnce_data()
    {
        QTest::addColumn<QString>("group");
        QTest::newRow("All") << "All";
        QTest::newRow("all, any case") << "aLL";
        QTest::newRow("empty name") << "";
        QTest::newRow("interface name") << "test0";
    }

    void scanFindsEachListeningAddressOnce()
    {
        QFETCH(QString, group);
        // Away from 127.0.0.1, where other tests' servers may hold the same
        // port number at the same time.
        startPeers({ "127.0.0.19", "127.0.0.21", "127.0.0.24" });
        // 127.0.0.26/28: hosts 127.0.0.16 to 127.0.0.30 without .26.
        auto scanner = scannerFor({ addressEntry("127.0.0.26", "255.255.255.240") });
        ScanRecorder recorder(scanner.get());
        scanner->start(group);
        QVERIFY(scanner->isRunning() || recorder.states == 0);
        QTRY_COMPARE(recorder.states, 2); // started, then finished by itself
        QVERIFY(!scanner->isRunning());
        // The probed port is not the meters' own, so the names carry it.
        QString const port = QStringLiteral(":%1").arg(m_port);
        QCOMPARE(recorder.names(),
                 QStringList({ "127.0.0.19" + port, "127.0.0.21" + port, "127.0.0.24" + port }));
        QCOMPARE(scanner->availableChannels().size(), 3);
        for (const auto &peer : m_peers)
            QTRY_COMPARE(peer->connections(), 1); // the peer takes connections in its own time

        // A found channel reaches its meter.
        const IChannel::ChannelPtr channel = recorder.found.first();
        QCOMPARE(channel->type(), Meter::Network);
        QVERIFY(channel->open());
        // Each peer already has one connection from the scan, so the one that reaches 2 is the
        // peer behind the opened channel. It has to be searched for because the first channel
        // found may belong to any of the three.
        const auto connectedPeer = [this]() -> MeterPeer * {
            for (const auto &candidate : m_peers) {
                if (candidate->connections() == 2)
                    return candidate.get();
            }
            return nullptr;
        };
        QTRY_VERIFY(connectedPeer());
        MeterPeer *peer = connectedPeer();
        // The reply has to be in place before run() sends the command, or the peer would have no
        // answer ready.
        peer->expectCommand(0x1D, QByteArray(), PeerAction::reply(QByteArray::fromHex("0102")));
        Meter::BinaryMessage message(0x1D, nullptr, 0, nullptr, 2, 1000, 0);
        QVERIFY(message.run(channel, 1));
    }

    void stopEndsAScanEarly()
    {
        startPeers({ "127.0.0.18" });
        // A small block with the meter first, then two 4096-address blocks:
        // far more probes than the pool runs at once; none holds 127.0.0.1.
        auto scanner = scannerFor({ addressEntry("127.0.0.25", "255.255.255.240"),
                                    addressEntry("127.0.16.10", "255.255.0.0"),
                                    addressEntry("127.0.32.10", "255.255.0.0") });
        ScanRecorder recorder(scanner.get());
        scanner->start(QStringLiteral("All"));
        QVERIFY(scanner->isRunning());
        const int total = scanner->total();
        QCOMPARE(total, 14 + 2 * 4094);
        QVERIFY(recorder.waitForFirst(5000));
        QCOMPARE(recorder.found.size(), 1);
        QCOMPARE(scanner->availableChannels().size(), 1);

        // A second start while running empties the list and does nothing else.
        scanner->start(QStringLiteral("All"));
        QVERIFY(scanner->availableChannels().isEmpty());
        QVERIFY(scanner->isRunning());
        QCOMPARE(scanner->total(), total);

        // Makes sure that probes are still outstanding, so that stop() really cuts the scan short.
        QVERIFY(scanner->done() < total);
        scanner->stop();
        QVERIFY(!scanner->isRunning());
        QCOMPARE(scanner->total(), 0);
        // The two signals are the start and the stop; the second start() in between added none.
        QTRY_COMPARE(recorder.states, 2);
        // Nothing runs after the stop: no further signal, the list stays.
        QCoreApplication::processEvents();
        QCOMPARE(recorder.states, 2);
        QCOMPARE(recorder.found.size(), 1);
        QVERIFY(scanner->availableChannels().isEmpty());
        scanner->stop(); // idle: nothing happens
        QCoreApplication::processEvents();
        QCOMPARE(recorder.states, 2);

        // The scanner can scan again afterwards, and keeps what it found.
        scanner->setAddressSource([] {
            return QList<NetworkInterfaceEntry> { testInterface(
                QStringLiteral("test0"),
                { addressEntry("127.0.0.17", "255.255.255.255"),
                  addressEntry("127.0.0.19", "255.255.255.252") }) };
        });
        scanner->start(QString());
        // The count goes on from 2, so 4 means that this scan has started and ended.
        QTRY_COMPARE(recorder.states, 4);
        QCOMPARE(scanner->availableChannels().size(), 1);
        QCOMPARE(scanner->availableChannels().first()->channelName(),
                 QStringLiteral("127.0.0.18:%1").arg(m_port));
    }

    void scanWithNothingToProbeEndsAtOnce()
    {
        auto scanner = scannerFor({ addressEntry("127.0.0.10", "255.255.255.240") });
        ScanRecorder recorder(scanner.get());
        // No interface has this name, so there is nothing to probe. start() returns with the scan
        // already over, yet both state signals are still sent, so a listener sees the usual pair.
        scanner->start(QStringLiteral("eth9"));
        QVERIFY(!scanner->isRunning());
        QTRY_COMPARE(recorder.states, 2);
    }

    void destroyingAScanningScanner()
    {
        startPeers({ "127.0.0.4" });
        auto scanner = scannerFor({ addressEntry("127.0.16.10", "255.255.0.0") });
        scanner->start(QStringLiteral("All"));
        QVERIFY(scanner->isRunning());
        scanner.reset(); // waits for its probes; nothing may touch it afterwards
        QCoreApplication::processEvents();
    }

    void sharedScannersAndTheSerialOne()
    {
        const auto tcp = Meter::TcpChannel::scanner();
        // Repeated calls return the same object, so its running state and channel list are shared
        // by every user.
        QCOMPARE(Meter::TcpChannel::scanner(), tcp);
        QVERIFY(qobject_cast<Meter::IChannelScanner *>(tcp.data()));
        QVERIFY(qobject_cast<TcpChannelScanner *>(tcp.data()));
        QVERIFY(!tcp->isRunning());

        const auto serial = Meter::SerialChannel::scanner();
        QCOMPARE(Meter::SerialChannel::scanner(), serial);
        QVERIFY(qobject_cast<Meter::SerialChannelScanner *>(serial.data()));
        QSignalSpy found(serial.data(), &Meter::IChannelScanner::channelFound);
        QSignalSpy state(serial.data(), &Meter::IChannelScanner::stateChanged);
        QVERIFY(serial->groups().isEmpty());
        // Starting the serial scanner has no effect: it offers no groups, never runs and emits
        // neither signal, unlike an empty network scan, which still sends two state signals.
        serial->start(QStringLiteral("All"));
        QVERIFY(!serial->isRunning());
        QVERIFY(serial->availableChannels().isEmpty());
        serial->stop();
        QCOMPARE(found.count(), 0);
        QCOMPARE(state.count(), 0);
    }

    void channelPointerIsARegisteredMetaType()
    {
        // Looks the type up by its name as text and compares it with the compile-time id. Both
        // have to agree for queued signals and name lookups to carry the same channel pointer.
        const int id = QMetaType::type("Meter::IChannel::ChannelPtr");
        QVERIFY(id != QMetaType::UnknownType);
        QCOMPARE(id, qMetaTypeId<IChannel::ChannelPtr>());
    }
};

VISTREL_TEST(TestChannelScanner)
#include "tst_channelscanner.moc"
