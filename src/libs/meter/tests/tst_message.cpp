/*
 * Checks how meter messages are framed, sent, received and timed, mostly against a scripted peer
 * on a local TCP connection. A test that needs the wire calls connectSocket, queues the peer's
 * answers, and then runs, transmits or receives a message on the socket. The outcome is read from
 * the return value, the status, the read buffer and the requests the peer recorded. The parser
 * tests hand bytes straight to the message instead. Peer and socket are made and destroyed around
 * each test row, so nothing carries over, and an answer has to be queued before the request that
 * uses it.
 */
#include <meter/asciimessage.h>
#include <meter/binarymessage.h>
#include <meterpeer.h>
#include <testsupport/testregistry.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using Meter::AsciiMessage;
using Meter::BinaryMessage;
using Meter::IMessage;
using MeterTest::MeterPeer;
using MeterTest::PeerAction;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so a typing slip in a literal
// gives different bytes rather than an error.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

// Messages run directly on a TCP socket to the peer, and the parsers on
// bytes alone.
class TestMessage : public QObject
{
    Q_OBJECT

private:
    MeterPeer *m_peer = nullptr;
    QTcpSocket *m_socket = nullptr;

    // A test that uses m_socket has to call this first, since init leaves the pointer null. The
    // socket has no parent; cleanup deletes it.
    void connectSocket()
    {
        m_socket = new QTcpSocket;
        m_socket->connectToHost(QHostAddress::LocalHost, m_peer->port());
        QVERIFY(m_socket->waitForConnected(5000));
        // The system can complete a connection before the peer has accepted it. Polling until the
        // peer counts one keeps a later dropConnections from finding nothing to drop.
        QTRY_COMPARE(m_peer->connections(), 1);
    }

private slots:
    // Qt Test runs this before each test function and each data row, so the script, the recorded
    // requests and the connection count start afresh. connectSocket relies on that when it waits
    // for a count of exactly 1.
    void init()
    {
        m_peer = new MeterPeer;
        QVERIFY(m_peer->listenTcp());
    }

    // Tests such as replyParser never connect, so the reset to null matters: without it this would
    // delete the previous test's socket a second time.
    void cleanup()
    {
        delete m_socket;
        m_socket = nullptr;
        delete m_peer;
        m_peer = nullptr;
    }

    // The last byte of a frame makes all its bytes add up to zero modulo 256: for 0x001D without
    // payload it is 0x100 - 0x1D = 0xE3. The codes here whose low byte is 0x40 go out as two
    // bytes, low byte first.
    void requestFrame_data()
    {
        QTest::addColumn<short>("code");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("plain code, no payload") << short(0x001D) << QByteArray() << hex("1de3");
        // 0x40 + 0x0A = 0x4A and the zero payload adds nothing, so the frame ends in 0x100 - 0x4A
        // = 0xB6.
        QTest::newRow("extended code sums both header bytes")
            << short(0x0A40) << hex("0000") << hex("400a0000b6");
        // With 0x05 left out the sum is 0x1D + 0x01 = 0x1E, which gives 0xE2. Counting the high
        // byte would give 0xDD.
        QTest::newRow("high byte of a plain code is not sent")
            << short(0x051D) << hex("01") << hex("1d01e2");
        // As 16 bits, -32704 is 0x8040, sent as 40 80. The sum 0xC0 gives a signature of 0x40.
        QTest::newRow("negative extended code")
            << short(-32704) << QByteArray() << hex("4080") + QByteArray(1, char(0x40));
        // 0x80 + 0x80 = 0x100, whose low byte is zero; the zero signature is still sent.
        QTest::newRow("sum wraps to zero") << short(0x0080) << hex("80") << hex("808000");
    }

    void requestFrame()
    {
        QFETCH(short, code);
        QFETCH(QByteArray, payload);
        QFETCH(QByteArray, frame);
        BinaryMessage message(code, payload.data(), payload.size(), nullptr, 0, 100, 0);
        QCOMPARE(message.transmitData(), frame);

        // The same bytes go out piecewise, and the peer sees exactly them.
        connectSocket();
        // The message expects no payload, so the handshake byte alone completes the run.
        m_peer->expect(frame, PeerAction::reply(QByteArray()));
        QVERIFY(message.run(m_socket, 1, IMessage::Piecewise));
        QCOMPARE(m_peer->requests(), QList<QByteArray>() << frame);
        QCOMPARE(m_peer->mismatches(), 0);
    }

    // A reply is the handshake 06, the payload, and a signature over the payload alone: 01 + 02 =
    // 03 gives 0xFD. With no payload expected, the reply ends at the handshake and has no
    // signature.
    void replyParser_data()
    {
        QTest::addColumn<int>("expected");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("good reply") << 2 << hex("060102fd") << true << true << hex("0102");
        // The payload is stored even when the reply is refused, so readBuffer alone does not tell
        // whether a reply was good.
        QTest::newRow("bad signature") << 2 << hex("060102fe") << true << false << hex("0102");
        QTest::newRow("bad handshake") << 2 << hex("150102fd") << true << false << hex("0102");
        // Two of four bytes have come. The buffer already has its full size but still holds zeros:
        // the 01 does not show until the packet is complete.
        QTest::newRow("short reply") << 2 << hex("0601") << false << false << hex("0000");
        // The calls with 07 and 08 have to go on returning true, because the loop in replyParser
        // keeps just the last result.
        QTest::newRow("extra bytes ignored")
            << 2 << hex("060102fd0708") << true << true << hex("0102");
        QTest::newRow("handshake only") << 0 << hex("06") << true << true << QByteArray();
        QTest::newRow("nak only") << 0 << hex("15") << true << false << QByteArray();
        QTest::newRow("nothing") << 0 << QByteArray() << false << false << QByteArray();
    }

    void replyParser()
    {
        QFETCH(int, expected);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, complete);
        QFETCH(bool, ok);
        QFETCH(QByteArray, payload);
        // Fed one byte at a time, the parser answers only once the packet is
        // complete, and never reads beyond it.
        BinaryMessage message(0x10, nullptr, 0, nullptr, expected, 100, 0);
        // This empty call supplies the result for the "nothing" row, whose loop body never runs.
        bool result = message.receiveData(QByteArray());
        for (char c : bytes)
            result = message.receiveData(QByteArray(1, c));
        QCOMPARE(result, complete && ok);
        QCOMPARE(message.readBuffer(), payload);
    }

    // The untouched count is 0, not the 1 that setBinaryRead gives for an empty payload. Even so,
    // empty input is refused and a lone handshake is accepted.
    void defaultMessageParsesNothing()
    {
        BinaryMessage message;
        QCOMPARE(message.expectedCount(), 0);
        QVERIFY(!message.receiveData(QByteArray()));
        QVERIFY(message.receiveData(hex("06")));
    }

    void buffersAndIdentity()
    {
        BinaryMessage message;
        // The expected count covers the whole reply: 1 for a handshake alone, and 128 + 2 = 130
        // once a payload brings its signature along.
        message.setBinaryRead(nullptr, 0);
        QCOMPARE(message.expectedCount(), 1);
        message.setBinaryRead(nullptr, 128);
        QCOMPARE(message.expectedCount(), 130);
        QCOMPARE(message.binaryReadSize(), qint64(128));
        // A negative length is taken as zero.
        message.setBinaryWrite(nullptr, -5);
        QCOMPARE(message.binaryWriteSize(), qint64(0));
        // The identifier is the signed code in decimal: 0x0A40 is 10 * 256 + 64 = 2624.
        message.setCommand(0x0A40);
        QCOMPARE(message.identifier(), QByteArray("2624"));
        message.setCommand(-3);
        QCOMPARE(message.identifier(), QByteArray("-3"));
        QCOMPARE(AsciiMessage().identifier(), QByteArray());
        QCOMPARE(AsciiMessage().punchDelay(), 200);
        QCOMPARE(IMessage().readWait(), 1000);
        QCOMPARE(IMessage().writeWait(), 500);
    }

    // The reply goes into the message's own buffer; rx serves for its length of 3 alone, and a
    // caller has to fetch the data with readBuffer.
    void callerMemoryIsNeverWritten()
    {
        connectSocket();
        char tx[2] = { 0x01, 0x02 };
        char rx[3] = { 'a', 'b', 'c' };
        BinaryMessage message(0x21, tx, 2, rx, 3, 1000, 0);
        m_peer->expectCommand(0x21, hex("0102"), PeerAction::reply(hex("0a0b0c")));
        QVERIFY(message.run(m_socket, 1, IMessage::WholeFrame));
        QCOMPARE(message.readBuffer(), hex("0a0b0c"));
        QCOMPARE(QByteArray(rx, 3), QByteArray("abc"));
        QCOMPARE(QByteArray(tx, 2), hex("0102"));
    }

    // Every way a reply can go wrong, produced by the peer over a socket.
    void replyFailures_data()
    {
        // The code names the stage that failed: -10 handshake, -11 payload, -12 signature. Two
        // payload bytes are expected, so a good reply would be 06 01 02 FD.
        QTest::addColumn<PeerAction>("action");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("text");
        const QByteArray payload = hex("0102");
        const QString handshake
            = QStringLiteral("Communication timed out receiving message handshake");
        QTest::newRow("silence") << PeerAction::silent() << qint64(-10) << handshake;
        QTest::newRow("wrong handshake")
            << PeerAction::wrongHandshake(payload) << qint64(-10) << handshake;
        // The handshake is good, but one of the two payload bytes never comes, so the payload
        // stage fails.
        QTest::newRow("short payload then silence")
            << PeerAction::raw(hex("0601")) << qint64(-11)
            << QStringLiteral("Communication timed out receiving message");
        QTest::newRow("wrong signature")
            << PeerAction::wrongSignature(payload) << qint64(-12)
            << QStringLiteral("Communication timed out receiving message signature");
        QTest::newRow("missing signature")
            << PeerAction::raw(hex("060102")) << qint64(-12)
            << QStringLiteral("Communication timed out receiving message signature");
        // Of three bytes the handshake takes one and the payload two, which leaves none for the
        // signature.
        QTest::newRow("reply one byte short")
            << PeerAction::wrongLength(payload, -1) << qint64(-12)
            << QStringLiteral("Communication timed out receiving message signature");
        // The byte after the first two payload bytes is taken for the signature and does not
        // match.
        QTest::newRow("reply one byte long")
            << PeerAction::wrongLength(payload, 1) << qint64(-12)
            << QStringLiteral("Communication timed out receiving message signature");
        QTest::newRow("garbage") << PeerAction::garbage(64, 7) << qint64(-10) << handshake;
        // The first piece is 06 01 and the next follows after 400 ms, past the 150 ms read wait,
        // so the read gives up inside the payload.
        QTest::newRow("gap of the read wait")
            << PeerAction::inPieces(payload, 2, 400) << qint64(-11)
            << QStringLiteral("Communication timed out receiving message");
        // The connection closes after 06 01, and the report is the same as for silence at that
        // point.
        QTest::newRow("hang-up mid-reply")
            << PeerAction::dropMidReply(payload, 2) << qint64(-11)
            << QStringLiteral("Communication timed out receiving message");
    }

    void replyFailures()
    {
        QFETCH(PeerAction, action);
        QFETCH(qint64, code);
        QFETCH(QString, text);
        connectSocket();
        m_peer->expectCommand(0x1D, QByteArray(), action);
        // A single attempt with a 150 ms read wait puts the time limit below at 450 + 400 + 1500 =
        // 2350 ms.
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 2, 150, 0);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!message.run(m_socket, 1, IMessage::WholeFrame));
        QCOMPARE(message.status().code(), code);
        QCOMPARE(message.status().toString(), text);
        QVERIFY(message.status().isError());
        QVERIFY(message.status().timeStamp().isValid());
        // Never longer than the read waits of one attempt (handshake, payload
        // and signature) and the peer's own gap, with room for a slow machine.
        QVERIFY2(timer.elapsed() < 3 * 150 + 400 + 1500,
                 qPrintable(QString::number(timer.elapsed())));
    }

    // The peer's frame-cutting handler, the base of a simulated meter.
    void commandSetPeer()
    {
        connectSocket();
        // The first function gives the payload length for a request code, which tells the peer
        // where a frame ends in the byte stream; the second turns the cut frame into an answer.
        m_peer->setHandler(MeterPeer::binaryHandler(
            [](short code) { return code == 0x0A40 ? 2
                                 : code == 0x1D    ? 0
                                                   : -1; },
            [](short code, const QByteArray &payload, bool signatureOk) {
                if (!signatureOk)
                    return PeerAction::raw(hex("15"));
                return PeerAction::reply(QByteArray::number(code) + payload.toHex());
            }));
        char tx[2] = { 0x12, 0x34 };
        // The handler answers with the code in decimal and the payload in hex, "2624" and "1234",
        // hence 8 expected bytes.
        BinaryMessage extended(0x0A40, tx, 2, nullptr, 8, 500, 0);
        QVERIFY(extended.run(m_socket, 1, IMessage::WholeFrame));
        QCOMPARE(extended.readBuffer(), QByteArray("26241234"));
        BinaryMessage plain(0x1D, nullptr, 0, nullptr, 2, 500, 0);
        QVERIFY(plain.run(m_socket, 1, IMessage::Piecewise));
        QCOMPARE(plain.readBuffer(), QByteArray("29"));
        // A corrupted request is refused by the meter.
        m_socket->write(hex("1d00"));
        // The frame 1D needs the signature E3, not 00, so the handler answers 15 and the handshake
        // stage fails. The request was written by hand, so receive is called without a transmit.
        BinaryMessage refused(0x1D, nullptr, 0, nullptr, 2, 150, 0);
        QVERIFY(!refused.receive(m_socket));
        QCOMPARE(refused.status().code(), qint64(-10));
        // The refused frame is recorded along with the two good ones.
        QCOMPARE(m_peer->requests().size(), 3);
    }

    // Handshake, 300 payload bytes and signature make 302 bytes: 43 pieces of seven and one of a
    // single byte. The 5 ms gaps stay far below the 500 ms read wait, so the pieces have to be
    // joined.
    void replyInPiecesIsReadWhole()
    {
        connectSocket();
        const QByteArray payload(300, char(0x5A));
        m_peer->expectCommand(0x1D, QByteArray(), PeerAction::inPieces(payload, 7, 5));
        BinaryMessage message(0x1D, nullptr, 0, nullptr, payload.size(), 500, 0);
        QVERIFY(message.run(m_socket, 1, IMessage::WholeFrame));
        QCOMPARE(message.readBuffer(), payload);
        QCOMPARE(message.status().code(), qint64(0));
    }

    // The queued answers are used in order, one per attempt. The frame is sent again after a
    // time-out and after a bad signature, and success leaves no trace of either: the payload is
    // the third reply's and the status is 0.
    void retriesUntilAnAnswerComes()
    {
        connectSocket();
        const QByteArray frame = MeterPeer::commandFrame(0x1D);
        m_peer->expect(frame, PeerAction::silent());
        m_peer->expect(frame, PeerAction::wrongSignature(hex("0102")));
        m_peer->expect(frame, PeerAction::reply(hex("0304")));
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 2, 150, 0);
        QVERIFY(message.run(m_socket, 3, IMessage::WholeFrame));
        QCOMPARE(message.readBuffer(), hex("0304"));
        QCOMPARE(message.status().code(), qint64(0));
        QCOMPARE(m_peer->requests().size(), 3);
    }

    // Attempts one and two end with -12, so a final -10 can only come from the silent third.
    void allAttemptsFailKeepTheLastStatus()
    {
        connectSocket();
        const QByteArray frame = MeterPeer::commandFrame(0x1D);
        m_peer->expect(frame, PeerAction::wrongSignature(hex("0102")));
        m_peer->expect(frame, PeerAction::wrongSignature(hex("0102")));
        m_peer->expect(frame, PeerAction::silent());
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 2, 100, 0);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!message.run(m_socket, 3, IMessage::WholeFrame));
        // Silence counts as a failure only after the full 100 ms read wait.
        QVERIFY(timer.elapsed() >= 100);
        QCOMPARE(message.status().code(), qint64(-10));
        QCOMPARE(m_peer->requests().size(), 3);
    }

    // Zero attempts return false but set no status, which is why the 5 survives.
    void noAttemptSendsNothing()
    {
        connectSocket();
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 2, 100, 0);
        QVERIFY(!message.run(m_socket, 0, IMessage::Piecewise));
        AsciiMessage ascii(QByteArray("X"), 100, 0);
        ascii.setStatus(5, QStringLiteral("kept"));
        QVERIFY(!ascii.run(m_socket, 0, IMessage::Piecewise));
        QCOMPARE(ascii.status().code(), qint64(5));
        // Nothing reached the peer: a following request is the first it sees.
        m_peer->expectCommand(0x1D, QByteArray(), PeerAction::reply(QByteArray()));
        // TCP keeps the order of bytes, so anything sent by the two messages above would reach the
        // peer ahead of this frame and show in its records.
        BinaryMessage probe(0x1D, nullptr, 0, nullptr, 0, 1000, 0);
        QVERIFY(probe.run(m_socket, 1, IMessage::WholeFrame));
        QCOMPARE(m_peer->requests(), QList<QByteArray>() << MeterPeer::commandFrame(0x1D));
    }

    void deviceChecks()
    {
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 0, 100, 0);
        QVERIFY(!message.run(static_cast<QIODevice *>(nullptr), 1, IMessage::Piecewise));
        QCOMPARE(message.status().code(), qint64(-1));
        QCOMPARE(message.status().toString(),
                 QStringLiteral("Communication channel is not available"));

        // A socket that was never told to connect is not open and stops at this check, unlike the
        // refused socket in the next test, which gets as far as sending.
        QTcpSocket unopened;
        QVERIFY(!message.run(&unopened, 1, IMessage::Piecewise));
        QCOMPARE(message.status().code(), qint64(-2));
        QCOMPARE(message.status().toString(), QStringLiteral("Communication channel is not open"));

        // The other device checks are in the serial tests, on a port opened
        // for one direction only.
    }

    void refusedSocketFailsTheHeader()
    {
        // A socket whose connection was refused stays open but takes no byte.
        QTcpServer server;
        // Port 0 lets the system choose a free port. Closing the server then leaves a port number
        // on which nothing listens, so the connection is refused.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const quint16 port = server.serverPort();
        server.close();
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!socket.waitForConnected(5000));
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 0, 100, 0);
        QVERIFY(!message.transmit(&socket));
        QCOMPARE(message.status().code(), qint64(-6));
        QCOMPARE(message.status().toString(),
                 QStringLiteral("Communication timed out sending message header"));
    }

    // A hang-up of the peer is noticed while the first header byte is being
    // sent; every later write of the frame fails. (A whole run would go on to
    // the reply and report its failure instead.)
    void sendFailuresAfterHangUp_data()
    {
        QTest::addColumn<short>("code");
        QTest::addColumn<int>("payloadLength");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<QString>("text");
        // The second header byte, 0x0A, is the first write after the hang-up is noticed. A plain
        // code goes straight on to its payload or, without one, to the signature.
        QTest::newRow("extended header")
            << short(0x0A40) << 2 << qint64(-7)
            << QStringLiteral("Communication timed out sending extended message header");
        QTest::newRow("payload") << short(0x21) << 4 << qint64(-8)
                                 << QStringLiteral("Communication timed out sending message");
        QTest::newRow("signature")
            << short(0x1D) << 0 << qint64(-9)
            << QStringLiteral("Communication timed out sending message signature");
    }

    void sendFailuresAfterHangUp()
    {
        QFETCH(short, code);
        QFETCH(int, payloadLength);
        QFETCH(qint64, status);
        QFETCH(QString, text);
        connectSocket();
        m_peer->dropConnections();
        BinaryMessage message(code, nullptr, payloadLength, nullptr, 0, 100, 0);
        QVERIFY(!message.transmit(m_socket));
        QCOMPARE(message.status().code(), status);
        QCOMPARE(message.status().toString(), text);
    }

    // receivePacket sends nothing, so each frame is written by hand first. It takes the reply as
    // one packet of four bytes and reports both failures as -10; just the text tells a wrong
    // packet from one cut short.
    void wholePacketReception()
    {
        connectSocket();
        const QByteArray frame = MeterPeer::commandFrame(0x1D);
        m_peer->expect(frame, PeerAction::reply(hex("0102")));
        m_peer->expect(frame, PeerAction::wrongSignature(hex("0102")));
        m_peer->expect(frame, PeerAction::raw(hex("0601")));
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 2, 150, 0);

        m_socket->write(frame);
        QVERIFY(message.receivePacket(m_socket));
        QCOMPARE(message.readBuffer(), hex("0102"));

        m_socket->write(frame);
        QVERIFY(!message.receivePacket(m_socket));
        QCOMPARE(message.status().code(), qint64(-10));
        QCOMPARE(message.status().toString(), QStringLiteral("Invalid message packet"));

        m_socket->write(frame);
        QVERIFY(!message.receivePacket(m_socket));
        QCOMPARE(message.status().code(), qint64(-10));
        QCOMPARE(message.status().toString(),
                 QStringLiteral("Communication timed out receiving message packet"));
    }

    void asciiLines()
    {
        connectSocket();
        m_peer->expect("ID?\r", PeerAction::raw("KV-410\r\n12345\r\n"));
        AsciiMessage message(QByteArray("ID?\r"), 500, 0);
        // In Lines mode the read count is a number of lines, and the line ends stay in the buffer.
        message.setReadMode(AsciiMessage::Lines);
        message.setReadCount(2);
        QVERIFY(message.run(m_socket, 1, IMessage::WholeFrame));
        QCOMPARE(message.readBuffer(), QByteArray("KV-410\r\n12345\r\n"));
        QCOMPARE(message.transmitData(), QByteArray("ID?\r"));

        // The parser remembers the line from the first call, so the second call completes the two.
        AsciiMessage parser;
        parser.setReadMode(AsciiMessage::Lines);
        parser.setReadCount(2);
        QVERIFY(!parser.receiveData("KV-410\r\n"));
        QVERIFY(parser.receiveData("12345\r\n"));
    }

    void asciiLinesEndOnSilenceAndOnEndlessLines()
    {
        connectSocket();
        m_peer->expect("A", PeerAction::raw("one line\r\n"));
        AsciiMessage message(QByteArray("A"), 150, 0);
        message.setPunchDelay(0);
        message.setReadMode(AsciiMessage::Lines);
        message.setReadCount(2);
        QVERIFY(!message.run(m_socket, 1, IMessage::WholeFrame));
        // A line time-out says so.
        QCOMPARE(message.status().code(), qint64(-11));
        QCOMPARE(message.status().toString(),
                 QStringLiteral("Communication timed out receiving message"));

        // A peer that never ends its line, sending faster than the read wait:
        // the read still ends.
        PeerAction endless = PeerAction::raw(QByteArray(4000, 'x'));
        // 4000 bytes in pieces of 10, one each 20 ms, last about 400 * 20 = 8000 ms. No gap
        // reaches the 150 ms read wait, so a limit on silence alone would not stop the read within
        // the 2000 ms allowed.
        endless.chunkSize = 10;
        endless.chunkGapMs = 20;
        m_peer->expect("B", endless);
        AsciiMessage flooded(QByteArray("B"), 150, 0);
        flooded.setReadMode(AsciiMessage::Lines);
        flooded.setReadCount(1);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!flooded.run(m_socket, 1, IMessage::WholeFrame));
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    }

    void asciiPiecewiseWaitsBeforeEveryCharacter()
    {
        connectSocket();
        m_peer->expect("abc", PeerAction::silent());
        // The punch delay stays at its default of 200 ms, so three characters take at least 3 *
        // 200 = 600 ms.
        AsciiMessage message(QByteArray("abc"), 50, 0);
        message.setReadCount(1);
        QElapsedTimer timer;
        timer.start();
        // A short reply in byte mode is no error.
        QVERIFY(message.run(m_socket, 1, IMessage::Piecewise));
        QVERIFY(timer.elapsed() >= 600);
        QCOMPARE(message.readBuffer(), QByteArray());
        // The run succeeds without an answer, so the peer may still be recording the request;
        // hence the polling.
        QTRY_COMPARE(m_peer->requests(), QList<QByteArray>() << "abc");
    }

    void busyWaitsSleep()
    {
        // The blocking delays keep their length without spinning a core.
        QElapsedTimer timer;
        timer.start();
        // On POSIX systems clock counts processor time, so spinning for 120 ms would add about
        // 0.12 s. The limit is half of that.
        const clock_t cpuBefore = clock();
        IMessage::wait(120);
        const clock_t cpu = clock() - cpuBefore;
        QVERIFY(timer.elapsed() >= 120);
        QVERIFY2(double(cpu) / CLOCKS_PER_SEC < 0.06, qPrintable(QString::number(cpu)));
        timer.restart();
        IMessage::wait(0);
        // One above INT_MAX would be nearly 25 days in milliseconds; like 0, it has to return at
        // once.
        IMessage::wait(static_cast<unsigned long>(INT_MAX) + 1);
        QVERIFY(timer.elapsed() < 50);
    }

    void statusValue()
    {
        Meter::MessageStatus status;
        QVERIFY(status.timeStamp().isValid());
        QCOMPARE(status.code(), qint64(0));
        QVERIFY(!status.isError());
        IMessage message;
        // setStatus returns false for an error code and true for 0, so a caller can report and
        // return in one step.
        QVERIFY(!message.setStatus(-3, QStringLiteral("x")));
        QVERIFY(message.setStatus(0, QString()));
        message.setStatus(-12, QStringLiteral("y"));
        Meter::MessageStatus copy = message.status();
        QCOMPARE(copy.code(), qint64(-12));
        QCOMPARE(copy.toString(), QStringLiteral("y"));
        // A cleared status differs from a new one: it has no time stamp, while a new one carries a
        // valid one.
        copy.clear();
        QVERIFY(!copy.timeStamp().isValid());
        QVERIFY(copy.toString().isNull());
        message.clearStatus();
        QCOMPARE(message.status().code(), qint64(0));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it;
// without that the class would not link.
VISTREL_TEST(TestMessage)
#include "tst_message.moc"
