#include <meter/asciimessage.h>
#include <meter/binarymessage.h>
#include <meter/tcpchannel.h>
#include <meterpeer.h>
#include <testsupport/otherthread.h>
#include <testsupport/testregistry.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

using Meter::BinaryMessage;
using Meter::IChannel;
using Meter::TcpChannel;
using MeterTest::MeterPeer;
using MeterTest::PeerAction;

// The network channel against the peer over loopback.
namespace {

// Connections to the port on this machine that wait for the far side's
// answer (SYN-SENT), as the system lists them.
int requestsWaitingFor(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    table.readLine();
    while (!table.atEnd()) {
        QList<QByteArray> const fields = table.readLine().simplified().split(' ');
        if (fields.size() > 3 && fields.at(3) == "02"
            && fields.at(2).split(':').value(1).toUInt(nullptr, 16) == port)
            ++count;
    }
    return count;
}

} // namespace

class TestTcpChannel : public QObject
{
    Q_OBJECT

private:
    MeterPeer *m_peer = nullptr;
    IChannel::ChannelPtr m_channel;

    static quint16 closedPort()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        return server.serverPort();
    }

private slots:
    void init()
    {
        m_peer = new MeterPeer;
        QVERIFY(m_peer->listenTcp());
        m_channel = TcpChannel::create(QStringLiteral("127.0.0.1"), m_peer->port());
        QVERIFY(m_channel);
    }

    void cleanup()
    {
        m_channel.reset();
        delete m_peer;
        m_peer = nullptr;
    }

    void identity()
    {
        QVERIFY(TcpChannel::create(QString()).isNull());
        const auto channel = TcpChannel::create(QStringLiteral("192.0.2.17"));
        QCOMPARE(channel->channelName(), QStringLiteral("192.0.2.17"));
        QCOMPARE(channel->identifier(), QStringLiteral("192.0.2.17"));
        QVERIFY(channel->description().isEmpty());
        QVERIFY(channel->manufacturer().isEmpty());
        QCOMPARE(channel->type(), Meter::Network);
        QVERIFY(!channel->requiresInitialization());
        QVERIFY(!channel->supportsAutoConnect());
        QVERIFY(!channel->isValid());
        QCOMPARE(qobject_cast<TcpChannel *>(channel.data())->port(), quint16(51201));
        TcpChannel byText(QStringLiteral("10.1.2.3"));
        QCOMPARE(byText.channelName(), QStringLiteral("10.1.2.3"));
        QCOMPARE(byText.port(), quint16(51201));
        // A text may name the port; the name keeps it when it is not 51201.
        TcpChannel withPort(QStringLiteral("10.1.2.3:5000"));
        QCOMPARE(withPort.channelName(), QStringLiteral("10.1.2.3:5000"));
        QCOMPARE(withPort.port(), quint16(5000));
        // Never opened, never used: destroying it starts no thread.
    }

    void addressTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("address");
        QTest::newRow("address") << "192.0.2.17"
                                 << "192.0.2.17" << 51201 << true;
        QTest::newRow("with port") << "192.0.2.17:5000"
                                   << "192.0.2.17:5000" << 5000 << true;
        QTest::newRow("meters' port") << "192.0.2.17:51201"
                                      << "192.0.2.17" << 51201 << true;
        QTest::newRow("IPv6") << "::1"
                              << "::1" << 51201 << true;
        QTest::newRow("IPv6 with port") << "[::1]:5000"
                                        << "[::1]:5000" << 5000 << true;
        // Not a port: the whole text is taken as the address, which is none.
        QTest::newRow("port 0") << "192.0.2.17:0"
                                << "" << 51201 << false;
        QTest::newRow("port too large") << "192.0.2.17:70000"
                                        << "" << 51201 << false;
        QTest::newRow("letters") << "192.0.2.17:http"
                                 << "" << 51201 << false;
        QTest::newRow("no address") << "meter.example"
                                    << "" << 51201 << false;
    }

    void addressTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(int, port);
        QFETCH(bool, address);
        const auto created = TcpChannel::create(text);
        QVERIFY(created);
        auto *channel = qobject_cast<TcpChannel *>(created.data());
        QCOMPARE(channel->channelName(), name);
        QCOMPARE(int(channel->port()), port);
        TcpChannel constructed(text);
        QCOMPARE(constructed.channelName(), name);
        QCOMPARE(int(constructed.port()), port);
        if (!address) {
            QVERIFY(!channel->open());
            QVERIFY(!channel->lastError().isEmpty());
        }
    }

    void aTextWithThePortReachesTheMeter()
    {
        const QString text = QStringLiteral("127.0.0.1:%1").arg(m_peer->port());
        const auto channel = TcpChannel::create(text);
        QCOMPARE(channel->channelName(), text);
        QVERIFY(channel->open());
        QTRY_COMPARE(m_peer->connections(), 1);
        // The name reaches the same meter again.
        TcpChannel again(channel->channelName());
        QVERIFY(again.open());
        QTRY_COMPARE(m_peer->connections(), 2);
    }

    void openRefused()
    {
        const auto channel = TcpChannel::create(QStringLiteral("127.0.0.1"), closedPort());
        QVERIFY(!channel->open());
        QVERIFY(!channel->isOpen());
        QVERIFY(!channel->isValid());
        QVERIFY(!channel->lastError().isEmpty());
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 0, 100, 0);
        QVERIFY(!message.run(channel, 1));
        QCOMPARE(message.status().code(), qint64(-2)); // refused before running, with a word
        QVERIFY(!message.status().toString().isEmpty());
    }

    void commandRoundTrip()
    {
        QVERIFY(m_channel->open());
        QVERIFY(m_channel->isOpen());
        QVERIFY(m_channel->isValid());
        QTRY_COMPARE(m_peer->openConnections(), 1);

        const QByteArray payload(5122, char(0x42));
        m_peer->expectCommand(0x2A, QByteArray(), PeerAction::reply(payload));
        BinaryMessage message(0x2A, nullptr, 0, nullptr, payload.size(), 1000, 0);
        QVERIFY(message.run(m_channel, 3));
        QCOMPARE(message.readBuffer(), payload);

        m_peer->expect("ID\r", PeerAction::raw("KV\r\n"));
        Meter::AsciiMessage ascii(QByteArray("ID\r"), 500, 0);
        ascii.setReadMode(Meter::AsciiMessage::Lines);
        ascii.setReadCount(1);
        QVERIFY(ascii.run(m_channel, 1));
        QCOMPARE(ascii.readBuffer(), QByteArray("KV\r\n"));
        QCOMPARE(m_peer->mismatches(), 0);

        m_channel->close();
        QVERIFY(!m_channel->isOpen());
        QVERIFY(m_channel->lastError().isEmpty());
        QTRY_COMPARE(m_peer->openConnections(), 0);
    }

    void linesInPiecesAreReadWhole_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("chunk");
        QTest::newRow("a line cut in two") << QByteArray("KV-900\r\n") << 1 << 4;
        QTest::newRow("a byte at a time") << QByteArray("KV\r\n") << 1 << 1;
        QTest::newRow("two lines cut across") << QByteArray("A1\r\nB2\r\n") << 2 << 3;
    }

    // A line the meter sends in pieces is waited for to its end: the bytes
    // already come are not taken for all there will be.
    void linesInPiecesAreReadWhole()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, lines);
        QFETCH(int, chunk);
        QVERIFY(m_channel->open());
        PeerAction action = PeerAction::raw(reply);
        action.chunkSize = chunk;
        action.chunkGapMs = 40;
        m_peer->expect("ID\r", action);
        Meter::AsciiMessage ascii(QByteArray("ID\r"), 500, 0);
        ascii.setReadMode(Meter::AsciiMessage::Lines);
        ascii.setReadCount(lines);
        QVERIFY2(ascii.run(m_channel, 1), qPrintable(ascii.status().toString()));
        QCOMPARE(ascii.readBuffer(), reply);
        QCOMPARE(m_peer->mismatches(), 0);
    }

    void misbehavingPeer_data()
    {
        QTest::addColumn<PeerAction>("action");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<bool>("checkNext");
        const QByteArray payload = QByteArray::fromHex("01020304");
        QTest::newRow("silence") << PeerAction::silent() << qint64(-10) << true;
        QTest::newRow("late") << PeerAction::late(payload, 400) << qint64(-10) << true;
        QTest::newRow("wrong handshake")
            << PeerAction::wrongHandshake(payload) << qint64(-10) << true;
        QTest::newRow("wrong signature")
            << PeerAction::wrongSignature(payload) << qint64(-12) << true;
        QTest::newRow("too short") << PeerAction::wrongLength(payload, -2) << qint64(-11) << true;
        QTest::newRow("too long") << PeerAction::wrongLength(payload, 3) << qint64(-12) << true;
        QTest::newRow("garbage") << PeerAction::garbage(40, 11) << qint64(-10) << true;
        // A flood may still be under way when the next command starts.
        QTest::newRow("flood") << PeerAction::garbage(1 << 20, 5) << qint64(-10) << false;
    }

    // Whatever the peer did, the channel goes on serving the next command
    // with its proper reply.
    void misbehavingPeer()
    {
        QFETCH(PeerAction, action);
        QFETCH(qint64, code);
        QFETCH(bool, checkNext);
        QVERIFY(m_channel->open());
        m_peer->expectCommand(0x1D, QByteArray(), action);
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 4, 150, 0);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!message.run(m_channel, 1));
        QCOMPARE(message.status().code(), code);
        QVERIFY2(timer.elapsed() < 3 * 150 + 1500, qPrintable(QString::number(timer.elapsed())));

        if (!checkNext)
            return;
        // The rest of the bad reply (or a late one) may still come: the next
        // command goes out on a new connection, where it cannot be read as
        // the next reply.
        m_peer->expectCommand(0x1E, QByteArray(),
                              PeerAction::reply(QByteArray::fromHex("0a0b0c0d")));
        BinaryMessage next(0x1E, nullptr, 0, nullptr, 4, 500, 0);
        QVERIFY(next.run(m_channel, 1));
        QCOMPARE(next.readBuffer(), QByteArray::fromHex("0a0b0c0d"));
        QTRY_COMPARE(m_peer->connections(), 2);
    }

    void retriesAreSeenByThePeer()
    {
        QVERIFY(m_channel->open());
        const QByteArray frame = MeterPeer::commandFrame(0x1D);
        m_peer->expect(frame, PeerAction::silent());
        m_peer->expect(frame, PeerAction::silent());
        m_peer->expect(frame, PeerAction::reply(QByteArray::fromHex("0102")));
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 2, 100, 0);
        QVERIFY(message.run(m_channel, 3));
        QCOMPARE(m_peer->requests().size(), 3);
        QCOMPARE(message.status().code(), qint64(0));
    }

    void secondRequestWhilePendingIsRefused()
    {
        QVERIFY(m_channel->open());
        m_peer->expectCommand(0x1D, QByteArray(),
                              PeerAction::late(QByteArray::fromHex("0102"), 600));
        BinaryMessage first(0x1D, nullptr, 0, nullptr, 2, 1000, 0);
        bool nestedResult = true;
        bool timerRan = false;
        BinaryMessage nested(0x1E, nullptr, 0, nullptr, 0, 100, 0);
        QTimer::singleShot(20, this, [&] {
            timerRan = true;
            nestedResult = m_channel->executeMessage(&nested, 1);
        });
        QVERIFY(TestSupport::runOnAnotherThread([&] { return first.run(m_channel, 1); }));
        QVERIFY(timerRan);
        QVERIFY(!nestedResult);
        // The refusal says why.
        QCOMPARE(nested.status().code(), qint64(-5));
        QCOMPARE(nested.status().toString(), QStringLiteral("Communication channel is in use"));
        QCOMPARE(m_peer->requests().size(), 1);
    }

    // The read wait restarts with every byte; the whole reply still has to
    // come within twice the read wait and 1 ms per byte.
    void replyDeadline_data()
    {
        QTest::addColumn<int>("chunk");
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("result");
        QTest::addColumn<qint64>("code");
        // 66 bytes: the budget is 2 x 300 + 66 ms.
        QTest::newRow("one byte every 100 ms") << 1 << 100 << false << qint64(-11);
        QTest::newRow("one byte every 250 ms") << 1 << 250 << false << qint64(-11);
        QTest::newRow("pieces well within it") << 11 << 60 << true << qint64(0);
    }

    void replyDeadline()
    {
        QFETCH(int, chunk);
        QFETCH(int, gap);
        QFETCH(bool, result);
        QFETCH(qint64, code);
        QVERIFY(m_channel->open());
        const QByteArray payload(64, char(0x5C));
        m_peer->expectCommand(0x1D, QByteArray(), PeerAction::inPieces(payload, chunk, gap));
        BinaryMessage message(0x1D, nullptr, 0, nullptr, payload.size(), 300, 0);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(message.run(m_channel, 1), result);
        QCOMPARE(message.status().code(), code);
        if (!result)
            QVERIFY(!message.status().toString().isEmpty());
        // Without the deadline the trickle would take more than 6 s.
        QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
    }

    // The caller's thread is told to quit (as when the program exits) while
    // its command is pending; the command still runs to its end before the
    // caller gets its message back.
    void callerToldToQuitWhilePending()
    {
        QVERIFY(m_channel->open());
        const QByteArray payload(512, char(0x11));
        m_peer->expectCommand(0x1D, QByteArray(), PeerAction::late(payload, 300));
        BinaryMessage message(0x1D, nullptr, 0, nullptr, payload.size(), 2000, 0);
        std::atomic<int> result { -1 };
        QThread *caller = QThread::create([&] { result = message.run(m_channel, 1) ? 1 : 0; });
        caller->start();
        QTRY_COMPARE(m_peer->requests().size(), 1);
        caller->exit(0);
        QVERIFY(caller->wait(5000));
        delete caller;
        QCOMPARE(result.load(), 1);
        QCOMPARE(message.readBuffer(), payload);
    }

    // An exchange made on the thread that holds the windows runs no event
    // loop of its own: a call queued to that thread while the meter takes
    // its time (from another thread, as a pool job ending hands its result
    // back) is delivered only after the exchange has ended. Delivered during
    // it, it reached windows and objects half way through a change (a
    // capture's end reaching a mode being destroyed, a click acting on a
    // pane that was being read). The window's own queue is untouched.
    void exchangeRunsNoEventLoop()
    {
        QVERIFY(m_channel->open());
        QByteArray const payload = QByteArray::fromHex("0102");
        m_peer->expectCommand(0x1D, QByteArray(), PeerAction::late(payload, 600));
        std::atomic<bool> exchangeEnded { false };
        int deliveredDuring = 0;
        int deliveredAfter = 0;
        QObject target;
        QThread *sender = QThread::create([&] {
            QDeadlineTimer const limit(5000);
            while (m_peer->requests().isEmpty() && !limit.hasExpired())
                QThread::msleep(5);
            QMetaObject::invokeMethod(
                &target, [&] { ++(exchangeEnded.load() ? deliveredAfter : deliveredDuring); },
                Qt::QueuedConnection);
        });
        sender->start();
        BinaryMessage message(0x1D, nullptr, 0, nullptr, payload.size(), 2000, 0);
        bool const result = message.run(m_channel, 1);
        exchangeEnded.store(true);
        QVERIFY(sender->wait(5000));
        delete sender;
        QVERIFY2(result, qPrintable(message.status().toString()));
        QCOMPARE(m_peer->requests().size(), 1);
        QTRY_COMPARE(deliveredAfter, 1);
        QCOMPARE(deliveredDuring, 0);
    }

    void openTwiceReconnects()
    {
        QVERIFY(m_channel->open());
        QVERIFY(m_channel->open());
        QTRY_COMPARE(m_peer->connections(), 2);
        QTRY_COMPARE(m_peer->openConnections(), 1);
        m_peer->expectCommand(0x1D, QByteArray(), PeerAction::reply(QByteArray()));
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 0, 500, 0);
        QVERIFY(message.run(m_channel, 1));
    }

    // A meter that hung up and answers again is reached on a new connection
    // by the next command, without the user's help.
    void peerHangsUpAndAnswersAgain()
    {
        QVERIFY(m_channel->open());
        QTRY_COMPARE(m_peer->openConnections(), 1);
        m_peer->dropConnections();
        QTRY_COMPARE(m_peer->openConnections(), 0);
        m_peer->expectCommand(0x1D, QByteArray(), PeerAction::reply(QByteArray::fromHex("0102")));
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 2, 500, 0);
        QVERIFY2(message.run(m_channel, 1), qPrintable(message.status().toString()));
        QCOMPARE(message.readBuffer(), QByteArray::fromHex("0102"));
        QTRY_COMPARE(m_peer->connections(), 2);
        QVERIFY(m_channel->isOpen());
    }

    // A meter that takes its time to accept the new connection (a slow
    // network, a busy meter) is still reached again: the connection is
    // waited for, not given up after the first short look. Here the peer's
    // queue of connections is full, so the system drops the first request
    // and the connection comes about a second later.
    void slowNewConnectionIsWaitedFor()
    {
        QVERIFY(m_channel->open());
        QTRY_COMPARE(m_peer->openConnections(), 1);
        // The new connection may come late on a loaded machine: the
        // channel waits for it as long as the test does.
        qobject_cast<TcpChannel *>(m_channel.data())->setReconnectWait(120000);
        m_peer->setAccepting(false);
        m_peer->dropConnections();
        QTRY_COMPARE(m_peer->openConnections(), 0);
        // Connections until the queue holds no more: the last ones stay
        // unanswered.
        std::vector<std::unique_ptr<QTcpSocket>> queued;
        for (int i = 0; i < 200; ++i) {
            queued.push_back(std::make_unique<QTcpSocket>());
            queued.back()->connectToHost(QHostAddress::LocalHost, m_peer->port());
        }
        auto connecting = [&queued] {
            return std::count_if(queued.begin(), queued.end(), [](auto const &socket) {
                return socket->state() == QAbstractSocket::ConnectingState;
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(connecting() > 0 && connecting() < 200, 60000);
        m_peer->expectCommand(0x1D, QByteArray(), PeerAction::reply(QByteArray::fromHex("0102")));
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 2, 500, 0);
        std::atomic<int> result { -1 };
        QThread *caller = QThread::create([&] { result = message.run(m_channel, 1) ? 1 : 0; });
        caller->start();
        // The channel's request waits in the full queue, one more than the
        // queued connections still unanswered; the connection comes once
        // the peer takes the queued ones.
        quint16 const port = m_peer->port();
        QTRY_VERIFY_WITH_TIMEOUT(requestsWaitingFor(port) > connecting(), 60000);
        queued.clear();
        m_peer->setAccepting(true);
        QVERIFY(caller->wait(150000));
        delete caller;
        QVERIFY2(result.load() == 1, qPrintable(message.status().toString()));
        QCOMPARE(message.readBuffer(), QByteArray::fromHex("0102"));
        QVERIFY(m_channel->isOpen());
    }

    // A meter that is gone (its program killed) is reported as a lost
    // connection, not as a reply that timed out, and the channel is closed;
    // once the meter is back the user opens it again.
    void peerGoneClosesTheChannel_data()
    {
        QTest::addColumn<bool>("midReply");
        QTest::newRow("between commands") << false;
        QTest::newRow("during a command") << true;
    }

    void peerGoneClosesTheChannel()
    {
        QFETCH(bool, midReply);
        QVERIFY(m_channel->open());
        QTRY_COMPARE(m_peer->openConnections(), 1);
        quint16 const port = m_peer->port();
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 2, 3000, 0);
        if (midReply) {
            // The peer goes away while the command waits for its reply.
            QTimer::singleShot(200, this, [this] {
                delete m_peer;
                m_peer = nullptr;
            });
        } else {
            delete m_peer;
            m_peer = nullptr;
        }
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!TestSupport::runOnAnotherThread([&] { return message.run(m_channel, 3); }));
        // Far less than one read wait: the loss is seen as it happens.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(message.status().code(), qint64(-14));
        QString const text = message.status().toString();
        QVERIFY2(text.startsWith(QLatin1String("Communication connection lost (")),
                 qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("refused")), qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("timed out")));
        QVERIFY(!m_channel->isOpen());
        QCOMPARE(m_channel->lastError(), text);
        // Refused at once from now on, with a word why.
        BinaryMessage next(0x1D, nullptr, 0, nullptr, 0, 150, 0);
        QVERIFY(!next.run(m_channel, 1));
        QCOMPARE(next.status().code(), qint64(-2));

        m_peer = new MeterPeer;
        QVERIFY(m_peer->listenTcp(QHostAddress(QHostAddress::LocalHost), port));
        QVERIFY(m_channel->open());
        m_peer->expectCommand(0x1D, QByteArray(), PeerAction::reply(QByteArray()));
        QVERIFY(next.run(m_channel, 1));
    }

    // A served meter whose server is closed in the middle of a session: the
    // program ended (its port and its connection gone), or its port closed
    // while the connection it had stays open and says nothing more (a
    // program that hangs on its way out). A command then fails within the
    // channel's own waits (its attempts' read waits and one connection made
    // again, refused), with the reason; so does every command after it, at
    // once, and the channel is closed: nothing is tried again without end.
    void serverClosedMidSession_data()
    {
        QTest::addColumn<bool>("connectionStays");
        QTest::addColumn<qint64>("firstCode");
        QTest::newRow("server and connection gone") << false << qint64(-14);
        // No reply within the attempts: a silent meter, which the channel
        // keeps open for the next command as it keeps a slow one.
        QTest::newRow("connection left silent") << true << qint64(-10);
    }

    void serverClosedMidSession()
    {
        QFETCH(bool, connectionStays);
        QFETCH(qint64, firstCode);
        auto server = std::make_unique<QTcpServer>();
        QVERIFY(server->listen(QHostAddress::LocalHost, 0));
        auto const channel = TcpChannel::create(QStringLiteral("127.0.0.1"), server->serverPort());
        QVERIFY(channel->open());
        QTRY_VERIFY(server->hasPendingConnections());
        std::unique_ptr<QTcpSocket> accepted(server->nextPendingConnection());
        // Kept apart from the server, which closes what it still owns.
        accepted->setParent(nullptr);
        // A session: a command answered (the handshake alone).
        QMetaObject::Connection const answering
            = connect(accepted.get(), &QTcpSocket::readyRead, this, [&accepted] {
                  accepted->readAll();
                  accepted->write(QByteArray(1, char(0x06)));
              });
        BinaryMessage first(0x1D, nullptr, 0, nullptr, 0, 3000, 0);
        QVERIFY2(TestSupport::runOnAnotherThread([&] { return first.run(channel, 1); }),
                 qPrintable(first.status().toString()));
        disconnect(answering);

        server->close();
        server.reset();
        if (!connectionStays)
            accepted.reset();

        // Each attempt waits 300 ms for a reply (twice that at most, with
        // the reply's bytes); a connection made again is refused at once,
        // far within the 3 s the channel would wait for one to come.
        constexpr short attempts = 3;
        constexpr int readWait = 300;
        constexpr qint64 refusedAtOnce = 2000;
        qint64 const bound = (connectionStays ? attempts * 2 * readWait : 0) + refusedAtOnce;
        BinaryMessage command(0x1E, nullptr, 0, nullptr, 2, readWait, 0);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!TestSupport::runOnAnotherThread([&] { return command.run(channel, attempts); }));
        QVERIFY2(timer.elapsed() < bound, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(command.status().code(), firstCode);
        QVERIFY(!command.status().toString().isEmpty());

        // The next command finds the meter gone, says why and closes the
        // channel; the one after it is refused before anything is sent.
        BinaryMessage second(0x1F, nullptr, 0, nullptr, 2, readWait, 0);
        timer.restart();
        QVERIFY(!TestSupport::runOnAnotherThread([&] { return second.run(channel, attempts); }));
        QVERIFY2(timer.elapsed() < refusedAtOnce, qPrintable(QString::number(timer.elapsed())));
        QString const reason = second.status().toString();
        if (connectionStays) {
            QCOMPARE(second.status().code(), qint64(-14));
            QVERIFY2(reason.startsWith(QLatin1String("Communication connection lost (the meter "
                                                     "stopped answering)")),
                     qPrintable(reason));
        } else {
            QCOMPARE(second.status().code(), qint64(-2));
        }
        QVERIFY(!channel->isOpen());
        QVERIFY2(channel->lastError().contains(QLatin1String("refused")),
                 qPrintable(channel->lastError()));
        BinaryMessage third(0x20, nullptr, 0, nullptr, 2, readWait, 0);
        timer.restart();
        QVERIFY(!third.run(channel, attempts));
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(third.status().code(), qint64(-2));
    }

    // The user's stop cuts a command short that waits for a silent meter;
    // the meter's late answer does not pass for the reply to the next one.
    void abortEndsTheWait()
    {
        QVERIFY(m_channel->open());
        m_peer->expectCommand(0x1D, QByteArray(),
                              PeerAction::late(QByteArray::fromHex("0101"), 700));
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 2, 8000, 0);
        QTimer::singleShot(150, this, [this] { m_channel->abort(); });
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!TestSupport::runOnAnotherThread([&] { return message.run(m_channel, 3); }));
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(message.status().code(), qint64(-13));
        QCOMPARE(message.status().toString(), QStringLiteral("Communication aborted"));
        QCOMPARE(m_peer->requests().size(), 1); // not tried again
        QVERIFY(m_channel->isOpen());
        // The late answer comes while the next command waits for its own.
        m_peer->expectCommand(0x1E, QByteArray(),
                              PeerAction::late(QByteArray::fromHex("0202"), 900));
        BinaryMessage next(0x1E, nullptr, 0, nullptr, 2, 2000, 0);
        QVERIFY2(next.run(m_channel, 1), qPrintable(next.status().toString()));
        QCOMPARE(next.readBuffer(), QByteArray::fromHex("0202"));
        // An abort with no exchange under way touches nothing after it.
        m_channel->abort();
        m_peer->expectCommand(0x1F, QByteArray(), PeerAction::reply(QByteArray()));
        BinaryMessage third(0x1F, nullptr, 0, nullptr, 0, 500, 0);
        QVERIFY(third.run(m_channel, 1));
    }

    void closingAfterThePeerHungUp()
    {
        QVERIFY(m_channel->open());
        QTRY_COMPARE(m_peer->openConnections(), 1);
        m_peer->dropConnections();
        QTRY_COMPARE(m_peer->openConnections(), 0);
        QVERIFY(m_channel->isValid());
        // No disconnection is left to wait for.
        QElapsedTimer timer;
        timer.start();
        m_channel->close();
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(!m_channel->isOpen());
        QVERIFY(!m_channel->isValid());
        QVERIFY(m_channel->lastError().isEmpty());
        // A command on the closed channel is refused, with a word why.
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 0, 150, 0);
        QVERIFY(!message.run(m_channel, 1));
        QCOMPARE(message.status().code(), qint64(-2));
        QCOMPARE(message.status().toString(), QStringLiteral("Communication channel is not open"));
        QCOMPARE(m_peer->connections(), 1);
    }

    void peerHangsUpMidReply()
    {
        QVERIFY(m_channel->open());
        m_peer->expectCommand(0x1D, QByteArray(),
                              PeerAction::dropMidReply(QByteArray::fromHex("01020304"), 3));
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 4, 150, 0);
        QVERIFY(!message.run(m_channel, 2));
        // The failure is put down to the lost connection; the meter still
        // listens, so the channel is connected again and stays open.
        QCOMPARE(message.status().code(), qint64(-14));
        QVERIFY2(message.status().toString().startsWith(
                     QLatin1String("Communication connection lost (the meter closed or reset")),
                 qPrintable(message.status().toString()));
        QVERIFY(m_channel->isOpen());
        QTRY_COMPARE(m_peer->connections(), 2);
        QTRY_COMPARE(m_peer->openConnections(), 1);
    }

    void destroyingAnOpenChannelHangsUp()
    {
        QVERIFY(m_channel->open());
        QTRY_COMPARE(m_peer->openConnections(), 1);
        m_channel.reset();
        QTRY_COMPARE(m_peer->openConnections(), 0);
    }

    void blockingProbeOnLoopback()
    {
        // Meters at two addresses of a made-up interface on 127.0.0.0/24.
        MeterPeer second;
        QVERIFY(second.listenTcp(QHostAddress(QStringLiteral("127.0.0.4")), m_peer->port()));
        QNetworkAddressEntry entry;
        entry.setIp(QHostAddress(QStringLiteral("127.0.0.10")));
        entry.setNetmask(QHostAddress(QStringLiteral("255.255.0.0"))); // the probe ignores it
        Meter::NetworkInterfaceEntry iface { QStringLiteral("test0"), true, false, { entry } };
        const auto source = [iface] { return QList<Meter::NetworkInterfaceEntry> { iface }; };
        const auto channels = TcpChannel::availableChannels(source, m_peer->port());
        QStringList names;
        for (const auto &channel : channels)
            names << channel->channelName();
        QString const port = QStringLiteral(":%1").arg(m_peer->port());
        QCOMPARE(names, QStringList({ "127.0.0.1" + port, "127.0.0.4" + port }));
        QCOMPARE(second.connections(), 1);
        QVERIFY(channels.at(1)->open());
        QTRY_COMPARE(second.connections(), 2);
    }
};

VISTREL_TEST(TestTcpChannel)
#include "tst_tcpchannel.moc"
