#include <meterpeer.h>
#include <testsupport/testregistry.h>

#include <QTcpSocket>
#include <QTest>

using MeterTest::MeterPeer;
using MeterTest::PeerAction;

namespace {

QByteArray numbered(int n)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char(n & 0xFF);
    bytes[1] = char((n >> 8) & 0xFF);
    return bytes;
}

// Sends the frames on one connection and waits for one handshake byte each.
bool exchange(quint16 port, QList<QByteArray> const &frames)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return false;
    for (QByteArray const &frame : frames)
        socket.write(frame);
    int answered = 0;
    while (answered < frames.size()) {
        if (!socket.waitForReadyRead(5000))
            return false;
        answered += int(socket.readAll().size());
    }
    socket.disconnectFromHost();
    return true;
}

} // namespace

// The scripted peer keeps the newest requests only: the simulated meter a
// person leaves running is built on it and must not grow with every
// connection, while a test still sees every request of its own exchanges.
class TestMeterPeer : public QObject
{
    Q_OBJECT

private slots:
    void requestsAreKeptInABoundedWindow()
    {
        MeterPeer peer;
        QVERIFY(peer.listenTcp());
        peer.setHandler(MeterPeer::binaryHandler(
            [](short code) { return code == 0x12 ? 300000 : 2; },
            [](short, QByteArray const &, bool) { return PeerAction::reply(QByteArray()); }));

        int const connections = 5;
        int const perConnection = 300;
        int sent = 0;
        for (int c = 0; c < connections; ++c) {
            QList<QByteArray> frames;
            for (int i = 0; i < perConnection; ++i)
                frames.append(MeterPeer::commandFrame(0x11, numbered(sent++)));
            QVERIFY(exchange(peer.port(), frames));
        }
        QCOMPARE(peer.requestCount(), qint64(sent));
        QList<QByteArray> requests = peer.requests();
        QCOMPARE(requests.size(), MeterPeer::RequestWindow);
        QCOMPARE(requests.first(),
                 MeterPeer::commandFrame(0x11, numbered(sent - MeterPeer::RequestWindow)));
        QCOMPARE(requests.last(), MeterPeer::commandFrame(0x11, numbered(sent - 1)));
        QCOMPARE(peer.connections(), connections);

        // Large requests: the window also holds no more than its bytes.
        QList<QByteArray> large;
        for (int i = 0; i < 5; ++i)
            large.append(MeterPeer::commandFrame(0x12, QByteArray(300000, char('a' + i))));
        QVERIFY(exchange(peer.port(), large));
        QCOMPARE(peer.requestCount(), qint64(sent + large.size()));
        requests = peer.requests();
        qint64 bytes = 0;
        for (QByteArray const &request : requests)
            bytes += request.size();
        QVERIFY(bytes <= MeterPeer::RequestWindowBytes);
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests.last(), large.last());
    }
};

VISTREL_TEST(TestMeterPeer)
#include "tst_meterpeer.moc"
