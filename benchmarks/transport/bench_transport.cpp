// Round trips of a meter command through the channels, beside the same bytes
// over a bare socket or port in the same run, judged on wall time and on
// the processor time of every thread. The meter is the loopback peer: it
// answers every 2-byte command with a 5124-byte reply (handshake, 5122
// payload bytes, signature). The goal holds the exit status.

#include <benchsupport.h>

#include <meter/binarymessage.h>
#include <meter/serialchannel.h>
#include <meter/tcpchannel.h>
#include <meterpeer.h>

#include <QCoreApplication>
#include <QSerialPort>
#include <QTcpSocket>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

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

// One side's cost of a round trip: wall time and processor time of every
// thread of the program (the caller, the channel's worker and the peer),
// nanoseconds per round trip.
struct Cost
{
    double wallNs = 0.0;
    double cpuNs = 0.0;
};

// Runs `call` for one round: a batch of calls timed whole, on the wall clock
// and on the processor clock of the whole program, so that a thread that
// spins while it waits counts as the time it burns.
template<typename F> Cost timeRound(F &&call, long long calls)
{
    using Clock = std::chrono::steady_clock;
    double const cpuStart = Bench::processNs();
    auto const start = Clock::now();
    for (long long i = 0; i < calls; ++i)
        call();
    double const wall = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    double const cpu = Bench::processNs() - cpuStart;
    return { wall / double(calls), cpu / double(calls) };
}

// A figure and its baseline, each as the median of its rounds.
struct Judged
{
    Cost figure;
    Cost baseline;
};

// Times the channel's round trip and the bare one in alternate rounds (each
// preceded by `enter`, which hands the port to that side where only one can
// hold it, untimed), so that both meet the same changes of the machine's
// load, and takes the median of each one's rounds for wall time and for
// processor time. A round is about RoundSeconds of calls. With BENCH_CALLS
// each side runs one round of that many calls.
template<typename F, typename B, typename EnterF, typename EnterB>
Judged alternate(F &&figure, B &&baseline, EnterF &&enterFigure, EnterB &&enterBaseline)
{
    constexpr double RoundSeconds = 0.08;
    int rounds = Bench::sized(15, 1);
    long long calls = Bench::fixedCallCount();
    enterFigure();
    figure(); // warm up: buffers, the worker thread, lazily built tables
    if (calls == 0) {
        // As many calls as fill a round, from a first short batch.
        Cost const probe = timeRound(figure, 50);
        calls = std::max<long long>(50, (long long)(RoundSeconds * 1e9 / probe.wallNs));
    } else {
        rounds = 1;
    }
    enterBaseline();
    baseline();
    std::vector<double> wall, cpu, bareWall, bareCpu;
    for (int round = 0; round < rounds; ++round) {
        enterFigure();
        Cost const one = timeRound(figure, calls);
        enterBaseline();
        Cost const bare = timeRound(baseline, calls);
        wall.push_back(one.wallNs);
        cpu.push_back(one.cpuNs);
        bareWall.push_back(bare.wallNs);
        bareCpu.push_back(bare.cpuNs);
    }
    return { { Bench::median(wall), Bench::median(cpu) },
             { Bench::median(bareWall), Bench::median(bareCpu) } };
}

// Prints both figures beside their baselines; true when each is within
// `goal` of its baseline (or no goal is given).
bool report(char const *name, char const *baselineName, Judged const &judged, double goal)
{
    double const wallRatio = judged.figure.wallNs / judged.baseline.wallNs;
    double const cpuRatio = judged.figure.cpuNs / judged.baseline.cpuNs;
    Bench::report(name, judged.figure.wallNs, baselineName, judged.baseline.wallNs);
    std::printf("    processor time per round trip, all threads: %.1f us (baseline %.1f us)   "
                "ratio %.2f\n",
                judged.figure.cpuNs / 1000, judged.baseline.cpuNs / 1000, cpuRatio);
    bool const met = goal <= 0 || (wallRatio <= goal && cpuRatio <= goal);
    if (goal > 0)
        std::printf("    goal: wall time and processor time each within %.2f of the baseline: "
                    "%s\n",
                    goal, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

// A channel's round trip costs what a bare socket or port's does, give or
// take its hand-over to the worker thread: within 1.3 in wall time and in
// processor time.
constexpr double ChannelGoal = 1.3;

void nothing() { }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray frame = MeterTest::MeterPeer::commandFrame(Command);
    bool ok = true;
    bool met = true;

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
        auto const viaChannel = [&] { ok = message.run(channel, 1) && ok; };
        auto const bare = [&] { ok = bareRoundTrip(socket, frame) && ok; };
        met = report("TcpChannel 2-byte command, 5124-byte reply", "bare QTcpSocket",
                     alternate(viaChannel, bare, nothing, nothing), ChannelGoal)
            && met;
        // Where the time goes: the message alone on a socket of this thread.
        Meter::BinaryMessage direct(Command, nullptr, 0, nullptr, ReplyPayload, 1000, 0);
        auto const viaMessage
            = [&] { ok = direct.run(&socket, 1, Meter::IMessage::WholeFrame) && ok; };
        report("BinaryMessage on the socket, no channel", "bare QTcpSocket",
               alternate(viaMessage, bare, nothing, nothing), 0);
    }

    {
        MeterTest::MeterPeer peer;
        if (!peer.openPty())
            return 1;
        answerEveryCommand(peer);
        const auto channel = Meter::SerialChannel::create(peer.ptyPath(), true);
        Meter::BinaryMessage message(Command, nullptr, 0, nullptr, ReplyPayload, 1000, 0);
        auto const viaChannel = [&] { ok = message.run(channel, 1) && ok; };
        QSerialPort port;
        port.setPortName(peer.ptyPath());
        auto const bare = [&] { ok = bareRoundTrip(port, frame) && ok; };
        // One of them holds the port at a time: each round hands it over
        // first, untimed.
        auto const toChannel = [&] {
            port.close();
            ok = channel->open() && ok;
        };
        auto const toPort = [&] {
            channel->close();
            ok = port.open(QIODevice::ReadWrite) && ok;
        };
        met = report("SerialChannel (pty) same exchange", "bare QSerialPort (pty)",
                     alternate(viaChannel, bare, toChannel, toPort), ChannelGoal)
            && met;
        port.close();
    }

    if (!ok) {
        std::printf("a round trip failed\n");
        return 1;
    }
    return Bench::goalMet(met) ? 0 : 1;
}
