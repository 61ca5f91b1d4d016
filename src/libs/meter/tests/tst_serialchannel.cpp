/*
 * Runs a serial channel end to end over a pseudo-terminal whose far side is a scripted peer. A
 * test that exchanges data first tells the peer which request to expect and how to answer, then
 * runs a message through the channel and checks the result, the status code and text, and often
 * what the peer received. A new peer and a new channel are made for each test function and data
 * row and shared through two members. The later tests need no meter traffic: they check error
 * texts, the choice among made-up ports and the listing of ports.
 */
#include <meter/asciimessage.h>
#include <meter/binarymessage.h>
#include <meter/internal/serialchannelprivate.h>
#include <meter/serialchannel.h>
#include <meterpeer.h>
#include <testsupport/otherthread.h>
#include <testsupport/testregistry.h>

#include <QElapsedTimer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

using Meter::BinaryMessage;
using Meter::IChannel;
using Meter::SerialChannel;
using Meter::SerialPortDescription;
using MeterTest::MeterPeer;
using MeterTest::PeerAction;

// QtTest carries data columns as meta-type values, so both types are declared ahead of the first
// table that has them as a column.
Q_DECLARE_METATYPE(QList<SerialPortDescription>)
Q_DECLARE_METATYPE(QSerialPort::SerialPortError)

// The serial channel against the peer on a pseudo-terminal.
class TestSerialChannel : public QObject
{
    Q_OBJECT

private:
    // Owned by the fixture. A QVERIFY that fails returns from the test at once, so the tests leave
    // the freeing to cleanup().
    MeterPeer *m_peer = nullptr;
    IChannel::ChannelPtr m_channel;

private slots:
    // QtTest calls this before each test function and again for each data row, so no scripted
    // answer or open port carries over. The pseudo-terminal has to be open before the channel is
    // created, because its path becomes the port name. The channel starts closed, and each test
    // opens it when it needs to.
    void init()
    {
        m_peer = new MeterPeer;
        QVERIFY(m_peer->openPty());
        m_channel = SerialChannel::create(m_peer->ptyPath(), true);
        QVERIFY(m_channel);
    }

    // The channel goes before the peer, so the port is let go while its far end still exists.
    // Tests that have already reset the channel come through here too, and both steps accept null.
    void cleanup()
    {
        m_channel.reset();
        delete m_peer;
        m_peer = nullptr;
    }

    // The flag given to create() picks the speed: true gives SerialFast at 115200 baud, false
    // gives Serial at 38400. A closed channel already answers all of these questions. An empty
    // port name gives a null pointer, whereas a name that belongs to no port still gives a
    // channel, as openErrors() shows.
    void identity()
    {
        QCOMPARE(m_channel->channelName(), m_peer->ptyPath());
        QCOMPARE(m_channel->type(), Meter::SerialFast);
        QVERIFY(m_channel->requiresInitialization());
        QVERIFY(!m_channel->supportsAutoConnect()); // no USB maker behind a pty
        QVERIFY(m_channel->isValid());
        QCOMPARE(m_channel->identifier(), QStringLiteral("0"));
        QVERIFY(m_channel->description().endsWith(QStringLiteral(" (Baud 115200)")));
        const auto slow = SerialChannel::create(m_peer->ptyPath(), false);
        QCOMPARE(slow->type(), Meter::Serial);
        QVERIFY(slow->description().endsWith(QStringLiteral(" (Baud 38400)")));
        QCOMPARE(qobject_cast<SerialChannel *>(slow.data())->baudRateDescription(),
                 QStringLiteral("38400"));
        QVERIFY(SerialChannel::create(QString(), true).isNull());
    }

    void commandRoundTrip()
    {
        QVERIFY(!m_channel->isOpen());
        QVERIFY(m_channel->open());
        QVERIFY(m_channel->isOpen());
        QVERIFY(m_channel->lastError().isEmpty());

        const QByteArray payload = QByteArray::fromHex("00112233");
        m_peer->expectCommand(0x0A40, QByteArray::fromHex("0102"), PeerAction::reply(payload));
        char tx[2] = { 0x01, 0x02 };
        // Asks for four payload bytes with a read wait of 500 ms. The 3 given to run() is only an
        // upper limit on attempts: the first reply is good, so the peer counts a single request.
        BinaryMessage message(0x0A40, tx, 2, nullptr, payload.size(), 500, 10);
        QVERIFY(message.run(m_channel, 3));
        QCOMPARE(message.readBuffer(), payload);
        QCOMPARE(m_peer->mismatches(), 0);
        QCOMPARE(m_peer->requests().size(), 1);

        m_channel->close();
        QVERIFY(!m_channel->isOpen());
        // A closed channel refuses at once, and says why.
        message.setStatus(-9, QStringLiteral("before"));
        // The status was preset to -9, so the -2 below can only come from this refusal and not
        // from the successful run before it. The peer's count stays at 1: nothing was sent.
        QVERIFY(!message.run(m_channel, 1));
        QCOMPARE(message.status().code(), qint64(-2));
        QCOMPARE(message.status().toString(), QStringLiteral("Communication channel is not open"));
        QCOMPARE(m_peer->requests().size(), 1);
    }

    // The code tells how far the reply got. -10 stands for no valid handshake, be it silence, a
    // wrong first byte, garbage or a reply that comes too late. -11 means that the handshake came
    // but the rest did not, and -12 that enough bytes came but did not check out, which includes a
    // reply longer than asked for.
    void replyFailures_data()
    {
        QTest::addColumn<PeerAction>("action");
        QTest::addColumn<qint64>("code");
        const QByteArray payload = QByteArray::fromHex("0102");
        // The casts are needed: QtTest checks each value against the type of its column, and a
        // plain int does not match qint64.
        QTest::newRow("silence") << PeerAction::silent() << qint64(-10);
        QTest::newRow("wrong handshake") << PeerAction::wrongHandshake(payload) << qint64(-10);
        // A payload of two bytes takes four on the wire: the handshake 0x06, the payload and one
        // signature byte. Only 0x06 and 0x01 come, so the handshake is accepted and the wait for
        // the rest ends in -11.
        QTest::newRow("short") << PeerAction::raw(QByteArray::fromHex("0601")) << qint64(-11);
        QTest::newRow("wrong signature") << PeerAction::wrongSignature(payload) << qint64(-12);
        QTest::newRow("garbage") << PeerAction::garbage(300, 3) << qint64(-10);
        // The reply is a proper one, but it comes after 600 ms against a read wait of 150 ms.
        QTest::newRow("late") << PeerAction::late(payload, 600) << qint64(-10);
        QTest::newRow("flood") << PeerAction::garbage(1 << 18, 9) << qint64(-10);
        QTest::newRow("too long") << PeerAction::wrongLength(payload, 5) << qint64(-12);
    }

    void replyFailures()
    {
        QFETCH(PeerAction, action);
        QFETCH(qint64, code);
        QVERIFY(m_channel->open());
        m_peer->expectCommand(0x1D, QByteArray(), action);
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 2, 150, 0);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!message.run(m_channel, 1));
        QCOMPARE(message.status().code(), code);
        // The ceiling is 3 * 150 + 1500 = 1950 ms for one attempt. It matters most for the flood
        // of 1 << 18 = 262144 bytes, which must not keep the channel reading for as long as bytes
        // arrive.
        QVERIFY2(timer.elapsed() < 3 * 150 + 1500, qPrintable(QString::number(timer.elapsed())));
    }

    void staleInputIsDiscardedBeforeACommand()
    {
        QVERIFY(m_channel->open());
        // These bytes begin with 0x06, the handshake byte, so they would pass for the start of a
        // reply if they were still waiting when the command went out. The read buffer must hold
        // 0a0b from the real reply, not 0102 from here.
        m_peer->send(QByteArray::fromHex("0601020306"));
        m_peer->expectCommand(0x1D, QByteArray(), PeerAction::reply(QByteArray::fromHex("0a0b")));
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 2, 500, 0);
        QVERIFY(message.run(m_channel, 1));
        QCOMPARE(message.readBuffer(), QByteArray::fromHex("0a0b"));
    }

    void linesInPiecesAreReadWhole_data()
    {
        QTest::addColumn<PeerAction>("action");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QByteArray>("reply"); // what is read; empty: nothing whole
        QTest::addColumn<QString>("reason"); // why it failed; empty: it did not
        // Sends the bytes exactly as given, chunk bytes at a time with 40 ms between pieces. That
        // gap is well below the 300 ms read wait used in the test.
        auto pieces = [](const QByteArray &bytes, int chunk) {
            PeerAction action = PeerAction::raw(bytes);
            action.chunkSize = chunk;
            action.chunkGapMs = 40;
            return action;
        };
        // Arrives as "KV-9" and then "00\r\n".
        QTest::newRow("a line cut in two")
            << pieces("KV-900\r\n", 4) << 1 << QByteArray("KV-900\r\n") << QString();
        QTest::newRow("a byte at a time")
            << pieces("KV\r\n", 1) << 1 << QByteArray("KV\r\n") << QString();
        // Arrives as "A1\r", "\nB2" and "\r\n". The first line end is itself split, and the second
        // piece already holds the start of the next line, so neither a piece nor a lone \r may be
        // taken for a line.
        QTest::newRow("two lines cut across")
            << pieces("A1\r\nB2\r\n", 3) << 2 << QByteArray("A1\r\nB2\r\n") << QString();
        // No line end ever comes, so the four bytes received do not count as a reply.
        QTest::newRow("silent in the middle of a line")
            << pieces("KV-9", 2) << 1 << QByteArray()
            << QStringLiteral("Communication timed out receiving message");
    }

    // A line the meter sends in pieces is waited for to its end, and a meter
    // that stops in the middle of one times out; the channel stays open and
    // the next command gets its own reply.
    void linesInPiecesAreReadWhole()
    {
        QFETCH(PeerAction, action);
        QFETCH(int, lines);
        QFETCH(QByteArray, reply);
        QFETCH(QString, reason);
        QVERIFY(m_channel->open());
        m_peer->expect("ID\r", action);
        Meter::AsciiMessage ascii(QByteArray("ID\r"), 300, 0);
        ascii.setReadMode(Meter::AsciiMessage::Lines);
        ascii.setReadCount(lines);
        QElapsedTimer timer;
        timer.start();
        // An empty reason stands for success, so one column gives both the expected result and the
        // expected text. The reply column is compared only in the rows that succeed.
        QCOMPARE(ascii.run(m_channel, 1), reason.isEmpty());
        QCOMPARE(ascii.status().toString(), reason);
        if (reason.isEmpty())
            QCOMPARE(ascii.readBuffer(), reply);
        else
            QCOMPARE(ascii.status().code(), qint64(-11));
        QVERIFY2(timer.elapsed() < 300 + 1500, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(m_channel->isOpen());

        // After the row that timed out, half a line had already reached the channel. Reading
        // exactly "4711\r\n" here shows that none of it ends up in front of the next reply.
        m_peer->expect("SN\r", PeerAction::raw("4711\r\n"));
        Meter::AsciiMessage next(QByteArray("SN\r"), 500, 0);
        next.setReadMode(Meter::AsciiMessage::Lines);
        next.setReadCount(1);
        QVERIFY2(next.run(m_channel, 1), qPrintable(next.status().toString()));
        QCOMPARE(next.readBuffer(), QByteArray("4711\r\n"));
        QCOMPARE(m_peer->mismatches(), 0);
    }

    void repliesInPiecesAreReadWhole_data()
    {
        QTest::addColumn<PeerAction>("action");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("reason"); // empty: the reply is read whole
        const QByteArray payload = QByteArray::fromHex("1122334455667788");
        // A whole reply to this payload has ten bytes: handshake, eight of payload, signature. Cut
        // to four and sent two at a time, it stops after the handshake, which gives -11. The row
        // with no byte at all gives -10, with a text that names the handshake.
        PeerAction cut = PeerAction::reply(payload);
        cut.bytes.truncate(4); // the handshake and three bytes of the payload
        cut.chunkSize = 2;
        cut.chunkGapMs = 30;
        QTest::newRow("in pieces of three")
            << PeerAction::inPieces(payload, 3, 30) << qint64(0) << QString();
        QTest::newRow("a byte at a time")
            << PeerAction::inPieces(payload, 1, 10) << qint64(0) << QString();
        QTest::newRow("silent after a piece")
            << cut << qint64(-11) << QStringLiteral("Communication timed out receiving message");
        QTest::newRow("silent from the start")
            << PeerAction::silent() << qint64(-10)
            << QStringLiteral("Communication timed out receiving message handshake");
    }

    // A binary reply the meter sends in pieces is read whole; one it stops
    // sending times out with the reason of the part that did not come.
    void repliesInPiecesAreReadWhole()
    {
        QFETCH(PeerAction, action);
        QFETCH(qint64, code);
        QFETCH(QString, reason);
        const QByteArray payload = QByteArray::fromHex("1122334455667788");
        QVERIFY(m_channel->open());
        m_peer->expectCommand(0x1D, QByteArray(), action);
        BinaryMessage message(0x1D, nullptr, 0, nullptr, payload.size(), 300, 0);
        // Code 0 doubles as the mark of a row that succeeds.
        QCOMPARE(message.run(m_channel, 1), code == 0);
        QCOMPARE(message.status().code(), code);
        QCOMPARE(message.status().toString(), reason);
        if (code == 0)
            QCOMPARE(message.readBuffer(), payload);
        QVERIFY(m_channel->isOpen());

        // The same command, now with a shorter and different payload, so that a remnant of the
        // first reply would show in the buffer.
        m_peer->expectCommand(0x1D, QByteArray(), PeerAction::reply(QByteArray::fromHex("0a0b")));
        BinaryMessage next(0x1D, nullptr, 0, nullptr, 2, 500, 0);
        QVERIFY2(next.run(m_channel, 1), qPrintable(next.status().toString()));
        QCOMPARE(next.readBuffer(), QByteArray::fromHex("0a0b"));
    }

    void initialisationLine()
    {
        QVERIFY(m_channel->open());
        m_peer->expect("IN\r", PeerAction::raw("!"));
        Meter::AsciiMessage message;
        // The message is given a pointer into this array, so the array is a named local that lives
        // until run() has returned.
        const QByteArray text("IN\r");
        message.setAsciiWrite(const_cast<char *>(text.constData()), text.size());
        // No read mode is set, and the count of 1 then means one byte, not one line: the answer
        // "!" has no line end and is still complete.
        message.setReadCount(1);
        message.setPunchDelay(5);
        QVERIFY(message.run(m_channel, 3));
        QCOMPARE(message.readBuffer(), QByteArray("!"));
        QCOMPARE(m_peer->requests(), QList<QByteArray>() << text);
    }

    // Three callers meet on one channel. The first command runs on a helper thread and waits some
    // 600 ms for its reply. At about 30 ms the timer tries a second command on this thread, and
    // after that another thread tries a third. Both must get false, and neither may reach the
    // peer, whose count stays at 1.
    void secondRequestWhilePendingIsRefused()
    {
        QVERIFY(m_channel->open());
        m_peer->expectCommand(0x1D, QByteArray(),
                              PeerAction::late(QByteArray::fromHex("0102"), 600));
        // The first waits long for its late reply: on a loaded machine the
        // reply can come well after the peer's 600 ms, and the test is of
        // the others refused meanwhile, not of the wait.
        BinaryMessage first(0x1D, nullptr, 0, nullptr, 2, 10000, 0);

        // From this thread, while another waits for the first.
        std::atomic<bool> timerRan { false };
        // Starts as the opposite of the expected result, so a timer that never fired cannot pass
        // for a refusal. The -1 in otherResult serves the same purpose.
        bool nestedResult = true;
        BinaryMessage nested(0x1E, nullptr, 0, nullptr, 0, 100, 0);
        nested.setStatus(-5, QStringLiteral("untouched"));
        // Fires on this thread, so it depends on the event loop running here while the first
        // command is pending. The check of timerRan below proves that it did.
        QTimer::singleShot(30, this, [&] {
            timerRan = true;
            nestedResult = m_channel->executeMessage(&nested, 1);
        });
        // And from another thread.
        std::atomic<int> otherResult { -1 };
        BinaryMessage other(0x1F, nullptr, 0, nullptr, 0, 100, 0);
        QThread *thread = QThread::create([&] {
            // Holds the third command back until the timer has fired. Asked earlier, it could get
            // the channel ahead of the first command, and the refusals would fall on the wrong
            // callers.
            while (!static_cast<SerialChannel *>(m_channel.data())->isOpen() || !timerRan)
                QThread::yieldCurrentThread();
            otherResult = m_channel->executeMessage(&other, 1) ? 1 : 0;
        });
        thread->start();

        QVERIFY(TestSupport::runOnAnotherThread([&] { return first.run(m_channel, 1); }));
        QVERIFY(timerRan);
        QVERIFY(!nestedResult);
        QCOMPARE(nested.status().code(), qint64(-5));
        // The thread works on locals of this function, so it must have ended before its result is
        // read and before the QThread is deleted.
        QVERIFY(thread->wait(5000));
        delete thread;
        QCOMPARE(otherResult.load(), 0);
        QCOMPARE(m_peer->requests().size(), 1);
        // The channel is free again afterwards.
        m_peer->expectCommand(0x1D, QByteArray(), PeerAction::reply(QByteArray()));
        BinaryMessage again(0x1D, nullptr, 0, nullptr, 0, 500, 0);
        QVERIFY(again.run(m_channel, 1));
    }

    void openErrors()
    {
        // A port that does not exist is no reason for create() to return null. It shows in
        // isValid() and in open(), which leaves the reason in lastError().
        const auto missing = SerialChannel::create(QStringLiteral("/dev/ttyNoSuchPort7"), true);
        QVERIFY(!missing->isValid());
        QVERIFY(!missing->open());
        QCOMPARE(missing->lastError(), QStringLiteral("No such port"));

        QVERIFY(m_channel->open());
        // Opening again: the port refuses, the channel stays open.
        QVERIFY(m_channel->open());
        // open() returned true, yet the port's complaint stays in lastError(). Whether the channel
        // is usable is told by the return value or isOpen(), not by an empty error text. close()
        // clears the text.
        QCOMPARE(m_channel->lastError(), QStringLiteral("Port is already open"));
        m_channel->close();
        QVERIFY(m_channel->lastError().isEmpty());
        QVERIFY(!m_channel->isOpen());
        QVERIFY(m_channel->open());
    }

    void destroyingAnOpenChannelClosesThePort()
    {
        QVERIFY(m_channel->open());
        // While one channel holds the port, no other can open it.
        auto again = SerialChannel::create(m_peer->ptyPath(), true);
        QVERIFY(!again->open());
        QVERIFY(!again->lastError().isEmpty());
        // Drops the fixture's pointer to the open channel without calling close() first, so
        // freeing the port is left to the destructor.
        m_channel.reset();
        // The port is free: the other channel opens it and talks through it.
        QVERIFY(again->open());
        m_peer->expectCommand(0x1D, QByteArray(), PeerAction::reply(QByteArray()));
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 0, 500, 0);
        QVERIFY(message.run(again, 1));
    }

    void hangUpDuringUse()
    {
        QVERIFY(m_channel->open());
        m_peer->expectCommand(0x1D, QByteArray(),
                              PeerAction::dropMidReply(QByteArray::fromHex("01020304"), 3));
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 4, 150, 0);
        QElapsedTimer timer;
        timer.start();
        // The reply breaks off before its four payload bytes are in. A meter that merely fell
        // silent at that point would give -11, whereas the lost line gives -14. The message and
        // the channel's lastError() then carry the same text.
        QVERIFY(!message.run(m_channel, 2));
        // The far end is gone: the failure says so, not that a reply timed
        // out, and the channel is closed.
        QCOMPARE(message.status().code(), qint64(-14));
        QVERIFY2(message.status().toString().startsWith(
                     QLatin1String("Communication connection lost (")),
                 qPrintable(message.status().toString()));
        QVERIFY(!m_channel->isOpen());
        QCOMPARE(m_channel->lastError(), message.status().toString());
        BinaryMessage next(0x1D, nullptr, 0, nullptr, 4, 150, 0);
        // The loss closed the channel, so this command is refused with -2, as after an ordinary
        // close(). The limit below, 4 * 3 * 150 + 2000 = 3800 ms, covers both commands together.
        QVERIFY(!next.run(m_channel, 2));
        QCOMPARE(next.status().code(), qint64(-2));
        QVERIFY2(timer.elapsed() < 4 * 3 * 150 + 2000,
                 qPrintable(QString::number(timer.elapsed())));
    }

    // A resource error of the port closes the channel; other errors do not.
    void portErrorsThatCloseTheChannel()
    {
        QVERIFY(m_channel->open());
        // The errors are passed in by hand, as the pseudo-terminal is not made to produce them.
        // The parity error has to come first, because the resource error closes the channel.
        static_cast<SerialChannel *>(m_channel.data())->handleError(QSerialPort::ParityError);
        QVERIFY(m_channel->isOpen());
        static_cast<SerialChannel *>(m_channel.data())->handleError(QSerialPort::ResourceError);
        QVERIFY(!m_channel->isOpen());
    }

    // Runs the message on a bare QSerialPort, past the channel, to reach the check it makes on its
    // device. The fixture's channel stays closed here, which leaves the pseudo-terminal free. A
    // port that cannot be written gives -4, one that cannot be read -3, and a closed one -2.
    void oneWayPortsFailTheDeviceCheck()
    {
        QSerialPort port;
        port.setPortName(m_peer->ptyPath());
        BinaryMessage message(0x1D, nullptr, 0, nullptr, 0, 100, 0);

        QVERIFY(port.open(QIODevice::ReadOnly));
        QVERIFY(!message.run(&port, 1, Meter::IMessage::Piecewise));
        QCOMPARE(message.status().code(), qint64(-4));
        QCOMPARE(message.status().toString(),
                 QStringLiteral("Communication channel is not writable"));
        // QSerialPort refuses open() while it is open, so the port is closed before it is opened
        // in the other direction.
        port.close();

        QVERIFY(port.open(QIODevice::WriteOnly));
        QVERIFY(!message.run(&port, 1, Meter::IMessage::Piecewise));
        QCOMPARE(message.status().code(), qint64(-3));
        QCOMPARE(message.status().toString(),
                 QStringLiteral("Communication channel is not readable"));
        port.close();

        QVERIFY(!message.run(&port, 1, Meter::IMessage::Piecewise));
        QCOMPARE(message.status().code(), qint64(-2));
    }

    void portErrorTexts_data()
    {
        QTest::addColumn<QSerialPort::SerialPortError>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QSerialPort::NoError << QString();
        // QtTest stores a streamed string literal as a QString, so these rows fit the text column
        // without a conversion.
        QTest::newRow("not found") << QSerialPort::DeviceNotFoundError << "No such port";
        QTest::newRow("permission") << QSerialPort::PermissionError << "Permission denied";
        QTest::newRow("open") << QSerialPort::OpenError << "Port is already open";
        QTest::newRow("write") << QSerialPort::WriteError << "Write Error";
        QTest::newRow("read") << QSerialPort::ReadError << "Read Error";
        QTest::newRow("resource") << QSerialPort::ResourceError << "Resource Error";
        QTest::newRow("unsupported")
            << QSerialPort::UnsupportedOperationError << "Unsupported operation";
        QTest::newRow("unknown") << QSerialPort::UnknownError << "Unknown error";
        QTest::newRow("not open") << QSerialPort::NotOpenError << "Port is not opened";
        // From here on the errors leave the earlier text in place. "No error" does not belong to
        // them: it clears the text.
        QTest::newRow("parity keeps") << QSerialPort::ParityError << "previous";
        QTest::newRow("framing keeps") << QSerialPort::FramingError << "previous";
        QTest::newRow("break keeps") << QSerialPort::BreakConditionError << "previous";
        QTest::newRow("timeout keeps") << QSerialPort::TimeoutError << "previous";
    }

    void portErrorTexts()
    {
        QFETCH(QSerialPort::SerialPortError, error);
        QFETCH(QString, text);
        QCOMPARE(Meter::Internal::serialErrorText(error, QStringLiteral("previous")), text);
    }

    // The fields of a description are name, system location, description and maker. Two rules are
    // at work. With makerOnly set, a port stays only if its maker is accepted, so an empty maker
    // drops out. Apart from that, a "tty." port is dropped when a "cu." port with the same rest of
    // the name is in the list.
    void portSelection_data()
    {
        QTest::addColumn<QList<SerialPortDescription>>("ports");
        QTest::addColumn<bool>("makerOnly");
        QTest::addColumn<QStringList>("locations");

        const SerialPortDescription usb { "ttyUSB0", "/dev/ttyUSB0", "KV-410", "Brenvale, Inc." };
        const SerialPortDescription acm { "ttyACM1", "/dev/ttyACM1", "PR-670",
                                          "Photo Research Inc" };
        const SerialPortDescription builtin { "ttyS0", "/dev/ttyS0", "", "" };
        const SerialPortDescription otherMaker { "ttyUSB1", "/dev/ttyUSB1", "FT232", "FTDI" };
        const SerialPortDescription macDialIn { "tty.usbserial-K1", "/dev/tty.usbserial-K1",
                                                "KV-410", "Brenvale, Inc." };
        const SerialPortDescription macCallOut { "cu.usbserial-K1", "/dev/cu.usbserial-K1",
                                                 "KV-410", "Brenvale, Inc." };
        // Has no "cu." twin, and gives the maker in a shorter form than the other entries, which
        // is accepted as well.
        const SerialPortDescription macLoneDialIn { "tty.Bluetooth", "/dev/tty.Bluetooth", "",
                                                    "Brenvale" };
        const SerialPortDescription lowerCaseMaker { "ttyUSB2", "/dev/ttyUSB2", "", "brenvale" };

        // Both entries with an accepted maker stay, in the order in which they were given.
        QTest::newRow("linux keeps ttyUSB and ttyACM")
            << QList<SerialPortDescription> { usb, builtin, acm, otherMaker } << true
            << QStringList { "/dev/ttyUSB0", "/dev/ttyACM1" };
        QTest::newRow("linux, every maker")
            << QList<SerialPortDescription> { usb, builtin, acm, otherMaker } << false
            << QStringList { "/dev/ttyUSB0", "/dev/ttyS0", "/dev/ttyACM1", "/dev/ttyUSB1" };
        QTest::newRow("mac lists each device twice")
            << QList<SerialPortDescription> { macDialIn, macCallOut } << true
            << QStringList { "/dev/cu.usbserial-K1" };
        // The twin is dropped whichever of the two comes first, and also when every maker is
        // allowed.
        QTest::newRow("mac, call-out listed first")
            << QList<SerialPortDescription> { macCallOut, macDialIn } << false
            << QStringList { "/dev/cu.usbserial-K1" };
        QTest::newRow("dial-in without twin stays")
            << QList<SerialPortDescription> { macLoneDialIn } << true
            << QStringList { "/dev/tty.Bluetooth" };
        QTest::newRow("maker match is case-sensitive")
            << QList<SerialPortDescription> { lowerCaseMaker } << true << QStringList {};
        QTest::newRow("nothing") << QList<SerialPortDescription> {} << true << QStringList {};
    }

    void portSelection()
    {
        QFETCH(QList<SerialPortDescription>, ports);
        QFETCH(bool, makerOnly);
        QFETCH(QStringList, locations);
        QStringList selected;
        // The result holds indices into the given list. They are turned into locations in the
        // order returned, so the comparison checks the order as well as the choice.
        const QList<int> indices = SerialChannel::selectPorts(ports, makerOnly);
        for (int index : indices)
            selected << ports.at(index).systemLocation;
        QCOMPARE(selected, locations);
    }

    void listingOffersChannelsOfTheRequestedSpeed()
    {
        // Whatever ports this machine has: every listed one is a closed
        // channel of the requested speed, and maker-only is a subset.
        const auto all = SerialChannel::availableChannels(false, false);
        const auto maker = SerialChannel::availableChannels(true, true);
        // Only the sizes are compared. The two lists hold different channel objects, made for
        // different speeds.
        QVERIFY(maker.size() <= all.size());
        for (const auto &channel : all) {
            QCOMPARE(channel->type(), Meter::Serial);
            QVERIFY(!channel->isOpen());
        }
        for (const auto &channel : maker)
            QCOMPARE(channel->type(), Meter::SerialFast);
    }

    void portsListedAheadServeOnlyTheStart()
    {
        // Three ports without a name, which no system lists: every listing
        // before the event loop runs takes them from the one listing made
        // ahead, and the first listing after it lists the system's ports.
        std::atomic<int> listings { 0 };
        // The counter is atomic, so it is right whichever thread calls this function. It lives on
        // the stack here and is captured by reference.
        SerialChannel::listPortsAhead([&listings] {
            ++listings;
            return QList<QSerialPortInfo> { QSerialPortInfo(), QSerialPortInfo(),
                                            QSerialPortInfo() };
        });
        bool loopRan = false;
        QTimer::singleShot(0, this, [&loopRan] { loopRan = true; });
        const auto unnamed = [] {
            int count = 0;
            // Lists with every maker allowed, since the made-up ports have no maker and would
            // otherwise be filtered out. The count of channels with an empty name tells the
            // made-up listing from the system's.
            for (const auto &channel : SerialChannel::availableChannels(false, true))
                count += channel->channelName().isEmpty() ? 1 : 0;
            return count;
        };
        // Nothing before this point may run the event loop, or the ports listed ahead would
        // already be out of use. Two calls give 3 each, while the function that lists them has run
        // once.
        QCOMPARE(unnamed(), 3);
        QCOMPARE(unnamed(), 3);
        QCOMPARE(listings.load(), 1);
        // Waits by running the event loop, which ends the use of the ports listed ahead. After it
        // no unnamed port is found, and the counter still reads 1: the new listing did not go
        // through the function given above.
        QTRY_VERIFY(loopRan);
        QCOMPARE(unnamed(), 0);
        QCOMPARE(listings.load(), 1);
    }
};

// The class has Q_OBJECT and is defined in a source file, so the moc output is included below,
// after the full definition.
VISTREL_TEST(TestSerialChannel)
#include "tst_serialchannel.moc"
