// Round trips of a meter command through the channels, beside the same bytes
// over a bare socket or port in the same run. The meter is the loopback
// peer: it answers every 2-byte command with a 5124-byte reply (handshake,
// 5122 payload bytes, signature).

#include <benchsupport.h>

#include <meter/binarymessage.h>
#include <meter/serialchannel.h>
#include <meter/tcpchannel.h>
#include <meterpeer.h>

#include <QCoreApplication>
#include <QSerialPort>
#include <QTcpSocket>

#include <cstdio>
#include <ctime>

namespace {

constexpr short Command = 0x2A;
constexpr int ReplyPayload = 5122;

void answerEveryCommand(MeterTest::MeterPeer &peer)
{
    const QByteArray payload(ReplyPayload, char(0x5A));
    peer.setHandler(MeterTest::MeterPeer::binaryHandler([](short) { return 0; },
                                                        [payload](short, const QByteArray &, bool) {
                                                            return MeterTest::PeerAction::reply(
                                                                payload);
                                                        }));
}

// Sends the frame and reads the whole reply, as plainly as the device allows.
bool bareRoundTrip(QIODevice &device, const QByteArray &frame)
{
    device.write(frame);
    qint64 received = 0;
    while (received < ReplyPayload + 2) {
        if (device.bytesAvailable() == 0 && !device.waitForReadyRead(1000))
            return false;
        received += device.read(ReplyPayload + 2 - received).size();
    }
    return true;
}

double cpuNsPerCall(clock_t cpu, long long calls)
{
    return calls > 0 ? double(cpu) / CLOCKS_PER_SEC * 1e9 / double(calls) : 0.0;
}

template<typename F>
void measure(const char *name, F &&channelCall, const char *baselineName, F &&bareCall)
{
    long long calls = 0;
    clock_t start = clock();
    const double ns = Bench::nsPerCall([&] {
        ++calls;
        channelCall();
    });
    const double cpu = cpuNsPerCall(clock() - start, calls);
    long long bareCalls = 0;
    start = clock();
    const double bareNs = Bench::nsPerCall([&] {
        ++bareCalls;
        bareCall();
    });
    const double bareCpu = cpuNsPerCall(clock() - start, bareCalls);
    Bench::report(name, ns, baselineName, bareNs);
    std::printf("    round trips per second %.0f (baseline %.0f); CPU per round trip, all threads: "
                "%.1f us (baseline %.1f us)\n",
                1e9 / ns, 1e9 / bareNs, cpu / 1000, bareCpu / 1000);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray frame = MeterTest::MeterPeer::commandFrame(Command);
    bool ok = true;

    {
        MeterTest::MeterPeer peer;
        if (!peer.listenTcp())
            return 1;
        answerEveryCommand(peer);
        const auto channel = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), peer.port());
        if (!channel->open())
            return 1;
        Meter::BinaryMessage message(Command, nullptr, 0, nullptr, ReplyPayload, 1000, 0);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, peer.port());
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (!socket.waitForConnected(5000))
            return 1;
        std::function<void()> viaChannel = [&] { ok = message.run(channel, 1) && ok; };
        std::function<void()> bare = [&] { ok = bareRoundTrip(socket, frame) && ok; };
        measure("TcpChannel 2-byte command, 5124-byte reply", viaChannel, "bare QTcpSocket", bare);
        // Where the time goes: the message alone on a socket of this thread.
        Meter::BinaryMessage direct(Command, nullptr, 0, nullptr, ReplyPayload, 1000, 0);
        std::function<void()> viaMessage
            = [&] { ok = direct.run(&socket, 1, Meter::IMessage::WholeFrame) && ok; };
        measure("BinaryMessage on the socket, no channel", viaMessage, "bare QTcpSocket", bare);
    }

    {
        MeterTest::MeterPeer peer;
        if (!peer.openPty())
            return 1;
        answerEveryCommand(peer);
        const auto channel = Meter::SerialChannel::create(peer.ptyPath(), true);
        Meter::BinaryMessage message(Command, nullptr, 0, nullptr, ReplyPayload, 1000, 0);
        std::function<void()> viaChannel = [&] { ok = message.run(channel, 1) && ok; };
        QSerialPort port;
        port.setPortName(peer.ptyPath());
        std::function<void()> bare = [&] { ok = bareRoundTrip(port, frame) && ok; };
        // One of them holds the port at a time.
        if (!channel->open())
            return 1;
        long long calls = 0;
        const double ns = Bench::nsPerCall([&] {
            ++calls;
            viaChannel();
        });
        channel->close();
        if (!port.open(QIODevice::ReadWrite))
            return 1;
        const double bareNs = Bench::nsPerCall(bare);
        port.close();
        Bench::report("SerialChannel (pty) same exchange", ns, "bare QSerialPort (pty)", bareNs);
        std::printf("    round trips per second %.0f (baseline %.0f)\n", 1e9 / ns, 1e9 / bareNs);
    }

    if (!ok) {
        std::printf("a round trip failed\n");
        return 1;
    }
    return 0;
}
