#include <kvsimulator.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>

#include <colorimeter/ireadings.h>
#include <meter/binarymessage.h>
#include <meter/tcpchannel.h>
#include <projectversion.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <tovani/kvcolorimeter.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Whether two tristimulus values agree within a relative tolerance, each
// component on its own.
bool agree(Spectrane::Tristimulus const &a, Spectrane::Tristimulus const &b, double tolerance)
{
    auto close = [tolerance](double p, double q) {
        return std::fabs(p - q) <= tolerance * std::max(std::fabs(p), std::fabs(q));
    };
    return close(a.X(), b.X()) && close(a.Y(), b.Y()) && close(a.Z(), b.Z());
}

QString text(Spectrane::Tristimulus const &t)
{
    return QStringLiteral("X %1, Y %2, Z %3")
        .arg(t.X(), 0, 'g', 9)
        .arg(t.Y(), 0, 'g', 9)
        .arg(t.Z(), 0, 'g', 9);
}

} // namespace

// The simulated meter keeps what the tests inspect (the commands it
// received) in a bounded window, and still counts every command exactly; so
// kvsimulator-serve can be left running through any number of connections.
class TestSimulator : public QObject
{
    Q_OBJECT

private slots:
    // The serving program refuses a port it cannot listen on as given (a
    // number above 65535 would wrap around to another port, a word would
    // become a free port) with its usage, and serves a port it can.
    void servingProgramChecksItsArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("port above 65535") << QStringList { "70000" } << "not a port: 70000";
        QTest::newRow("not a number") << QStringList { "port" } << "not a port: port";
        QTest::newRow("signed") << QStringList { "+5000" } << "not a port: +5000";
        QTest::newRow("two ports") << QStringList { "5000", "5001" } << "5001";
        QTest::newRow("model without a name") << QStringList { "--model" } << "--model";
        QTest::newRow("unknown option") << QStringList { "--speed", "5000" } << "speed";
        QTest::newRow("negative port") << QStringList { "-5" } << "5";
        QTest::newRow("line out of range")
            << QStringList { "--model", "KV-610", "--line", "600" } << "0 to 511";
        QString const delayReason = QStringLiteral("--reply-delay needs milliseconds");
        QTest::newRow("reply delay negative")
            << QStringList { "--reply-delay", "-300" } << delayReason;
        QTest::newRow("reply delay a fraction")
            << QStringList { "--reply-delay", "0.5" } << delayReason;
        QTest::newRow("reply delay a word")
            << QStringList { "--reply-delay", "slow" } << delayReason;
        QTest::newRow("reply delay above a minute")
            << QStringList { "--reply-delay", "60001" } << delayReason;
        QTest::newRow("slow on a signal without a delay")
            << QStringList { "--slow-on-signal" } << "--slow-on-signal needs --reply-delay";
        QString const parentReason = QStringLiteral("--end-with-parent needs a process id");
        QTest::newRow("parent a word") << QStringList { "--end-with-parent", "me" } << parentReason;
        QTest::newRow("parent signed")
            << QStringList { "--end-with-parent", "-40" } << parentReason;
        QTest::newRow("parent init") << QStringList { "--end-with-parent", "1" } << parentReason;
        QTest::newRow("parent beyond any id")
            << QStringList { "--end-with-parent", "99999999999999999999" } << parentReason;
    }

    void servingProgramChecksItsArguments()
    {
        QFETCH(QStringList, arguments);
        QProcess serve;
        serve.start(QStringLiteral(KVSIMULATOR_SERVE), arguments);
        QVERIFY(serve.waitForFinished(10000));
        QCOMPARE(serve.exitStatus(), QProcess::NormalExit);
        QCOMPARE(serve.exitCode(), 2);
        QString const error = QString::fromLocal8Bit(serve.readAllStandardError());
        QFETCH(QString, reason);
        QVERIFY2(error.contains(QLatin1String("usage: kvsimulator-serve [port]")),
                 qPrintable(error));
        // The first line names what was wrong.
        QVERIFY2(error.section(QLatin1Char('\n'), 0, 0).contains(reason), qPrintable(error));
        QVERIFY(serve.readAllStandardOutput().isEmpty());
    }

    // --help lists the port and every option and ends at once with 0, as
    // --version does with the program's name and version.
    void servingProgramAnswersHelpAndVersion_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("help") << "--help"
                              << QStringList { "[port]",
                                               "--pty",
                                               "--model <model>",
                                               "--line <pixel>",
                                               "--reply-delay <ms>",
                                               "--slow-on-signal",
                                               "--end-with-parent <pid>",
                                               "--version" };
        QTest::newRow("short help") << "-h" << QStringList { "[port]", "--pty" };
        QTest::newRow("version") << "--version"
                                 << QStringList { QStringLiteral(
                                        "kvsimulator-serve " VISTREL_PROJECT_VERSION) };
    }

    void servingProgramAnswersHelpAndVersion()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, shown);
        QProcess serve;
        serve.start(QStringLiteral(KVSIMULATOR_SERVE), { option });
        QVERIFY(serve.waitForFinished(10000));
        QCOMPARE(serve.exitStatus(), QProcess::NormalExit);
        QCOMPARE(serve.exitCode(), 0);
        QString const output = QString::fromLocal8Bit(serve.readAllStandardOutput());
        for (QString const &text : shown)
            QVERIFY2(output.contains(text), qPrintable(output));
        QVERIFY(!output.contains(QLatin1String("not a port")));
        QVERIFY(serve.readAllStandardError().isEmpty());
    }

    // A server told to end with its parent keeps serving while the parent
    // lives and ends once it has gone, as a test's served meter must when
    // the test aborts. The parent is a shell that becomes `cat`, so that it
    // ends when its input is closed.
    void servingProgramEndsWithItsParent()
    {
        QTemporaryDir folder;
        QString const output = folder.filePath(QStringLiteral("served"));
        QProcess parent;
        parent.start(QStringLiteral("/bin/sh"),
                     { QStringLiteral("-c"),
                       QStringLiteral("\"$0\" --end-with-parent $$ > \"$1\" & echo $!; exec cat"),
                       QStringLiteral(KVSIMULATOR_SERVE), output });
        QVERIFY(parent.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(parent.canReadLine(), 10000);
        bool ok = false;
        qint64 const server = parent.readLine().trimmed().toLongLong(&ok);
        QVERIFY(ok && server > 1);
        auto serving = [server] {
            // Gone, or a zombie left to a parent that does not reap it.
            QFile stat(QStringLiteral("/proc/%1/stat").arg(server));
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            QByteArray const line = stat.readAll();
            return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
        };
        auto address = [&output] {
            QFile file(output);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("127.0.0.1:");
        };
        QTRY_VERIFY_WITH_TIMEOUT(address(), 10000);
        // Longer than the server's watch of its parent: still serving.
        QTest::qWait(600);
        QVERIFY(serving());
        parent.closeWriteChannel();
        QVERIFY(parent.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!serving(), 10000);
    }

    // The port comes before or after the options, as it always did.
    void servingProgramListensOnTheGivenPort_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("port alone") << QStringList() << QStringList();
        QTest::newRow("model and line after")
            << QStringList() << QStringList { "--model", "KV-610", "--line", "200" };
        QTest::newRow("model before") << QStringList { "--model", "KV-420" } << QStringList();
    }

    void servingProgramListensOnTheGivenPort()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        quint16 port = 0;
        {
            // A port that was free a moment ago.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        QProcess serve;
        serve.start(QStringLiteral(KVSIMULATOR_SERVE),
                    QStringList(before) << QString::number(port) << after);
        QVERIFY(serve.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(serve.canReadLine(), 10000);
        QCOMPARE(QString::fromLatin1(serve.readLine()).trimmed(),
                 QStringLiteral("KV meter on 127.0.0.1:%1").arg(port));
        serve.kill();
        serve.waitForFinished(5000);
    }

    // The served meters measure like meters: a reading holds the time it was
    // captured at, and a spectral reading the tristimulus values of the
    // spectrum it holds, under both observers, as the suite works them out
    // of that spectrum. The colorimeters, and the KV-550 in its photometric
    // mode, serve no spectrum. In its spectral mode the KV-550 serves a flat
    // spectrum of 0.5 from 380 to 780 nm by 1 nm: its values are 683.002 x
    // 0.5 times the sums of the published CIE 1931 table over that range
    // (106.855085, 106.856426, 106.846082).
    void servedMetersMeasureTheirSpectrum_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("mode"); // -1: as served
        QTest::addColumn<bool>("spectral");
        QTest::addColumn<QList<double>>("published"); // X, Y, Z where known
        QStringList const kv550 { "--model", "KV-550" };
        QStringList const kv610 { "--model", "KV-610" };
        QTest::newRow("KV-410") << QByteArray("KV-410") << QStringList { "--model", "KV-410" } << -1
                                << false << QList<double>();
        QTest::newRow("KV-510") << QByteArray("KV-510") << QStringList() << -1 << false
                                << QList<double>();
        QTest::newRow("KV-550, photometric")
            << QByteArray("KV-550") << kv550 << -1 << false << QList<double>();
        QTest::newRow("KV-550, spectral")
            << QByteArray("KV-550") << kv550 << int(Colorimeter::SpectralMode) << true
            << QList<double> { 36491.1185, 36491.5764, 36488.0440 };
        QTest::newRow("KV-610, calibration lamp")
            << QByteArray("KV-610") << kv610 << -1 << true << QList<double>();
        QTest::newRow("KV-610, helium line")
            << QByteArray("KV-610") << (kv610 + QStringList { "--line", "259" }) << -1 << true
            << QList<double>();
    }

    void servedMetersMeasureTheirSpectrum()
    {
        QFETCH(QByteArray, model);
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
        QFETCH(bool, spectral);
        QFETCH(QList<double>, published);
        TestSupport::ServedMeter served;
        QString const address = served.start(QStringLiteral(KVSIMULATOR_SERVE), arguments);
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));
        Tovani::KVColorimeter meter(model);
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(
            QStringLiteral("127.0.0.1"), quint16(address.section(QLatin1Char(':'), 1).toUInt()));
        meter.setChannel(channel);
        QVERIFY(meter.open());
        if (mode >= 0)
            meter.setColorimeterMode(Colorimeter::ColorimeterMode(mode));
        // The meter's clock counts whole seconds.
        qint64 const before = QDateTime::currentSecsSinceEpoch();
        QVERIFY(meter.measure());
        qint64 const after = QDateTime::currentSecsSinceEpoch();
        Meter::IReadingPtr const reading = meter.reading();
        QVERIFY(reading);
        qint64 const taken = reading->timeStamp().toSecsSinceEpoch();
        QVERIFY2(taken >= before && taken <= after,
                 qPrintable(reading->timeStamp().toString(Qt::ISODate)));
        auto const *values = dynamic_cast<Colorimeter::ITristimulusReading *>(reading.data());
        QVERIFY(values);
        Spectrane::Tristimulus const t2 = values->tristimulus(Spectrane::CIE1931_2Degree);
        QVERIFY2(t2.isTristimulus() && t2.X() > 0.0 && t2.Z() > 0.0, qPrintable(text(t2)));
        auto const *withSpectrum = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
        QSharedPointer<Spectrane::Spectrum> const spectrum
            = withSpectrum ? withSpectrum->spectrum() : QSharedPointer<Spectrane::Spectrum>();
        QCOMPARE(spectrum && spectrum->isValid(), spectral);
        if (spectral) {
            // The record carries them as 32-bit numbers.
            for (auto observer : { Spectrane::CIE1931_2Degree, Spectrane::CIE1964_10Degree }) {
                Spectrane::Tristimulus const fromMeter = values->tristimulus(observer);
                Spectrane::Tristimulus const own = spectrum->tristimulus(observer);
                QVERIFY2(agree(fromMeter, own, 1e-6),
                         qPrintable(text(fromMeter) + QStringLiteral(" against ") + text(own)));
            }
        }
        if (!published.isEmpty()) {
            Spectrane::Tristimulus const expected(published.at(0), published.at(1),
                                                  published.at(2));
            QVERIFY2(agree(t2, expected, 1e-6), qPrintable(text(t2)));
        }
        meter.close();
    }

    // The served KV-610's sensor reads as a meter's does: every light pixel
    // above its dark one (the lamp's light on the sensor's offset), the dark
    // pixels each a few counts off the others, and light minus dark the
    // lamp's continuum, rising to the red for the calibration lamp, with
    // its lines on it. Light and dark were both 1000 away from the lines,
    // and Verilab's Raw Pixels view read 0 on every row.
    void servedSpectroradiometerSeesLightOverDark_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("rising");
        QStringList const kv610 { "--model", "KV-610" };
        QTest::newRow("calibration lamp") << kv610 << true;
        QTest::newRow("helium line") << (kv610 + QStringList { "--line", "259" }) << false;
    }

    void servedSpectroradiometerSeesLightOverDark()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, rising);
        TestSupport::ServedMeter served;
        QString const address = served.start(QStringLiteral(KVSIMULATOR_SERVE), arguments);
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));
        Tovani::KVColorimeter meter("KV-610");
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(
            QStringLiteral("127.0.0.1"), quint16(address.section(QLatin1Char(':'), 1).toUInt()));
        meter.setChannel(channel);
        QVERIFY(meter.open());
        QVERIFY(meter.measure());
        Meter::IReadingPtr const reading = meter.reading();
        auto const *pixels = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
        QVERIFY(pixels);
        QVector<int> const light = pixels->pixels(Colorimeter::RawPixelData);
        QVector<int> const dark = pixels->pixels(Colorimeter::DarkPixelData);
        QVector<int> const difference = pixels->pixels(Colorimeter::CorrectedPixelData);
        QCOMPARE(light.size(), 512);
        QCOMPARE(dark.size(), 512);
        QCOMPARE(difference.size(), 512);
        for (int i = 0; i < 512; ++i) {
            QVERIFY2(light.at(i) > dark.at(i),
                     qPrintable(QStringLiteral("pixel %1: light %2, dark %3")
                                    .arg(i)
                                    .arg(light.at(i))
                                    .arg(dark.at(i))));
            QCOMPARE(difference.at(i), light.at(i) - dark.at(i));
        }
        QVERIFY(*std::min_element(dark.cbegin(), dark.cend())
                < *std::max_element(dark.cbegin(), dark.cend()));
        // The continuum where no line lies: the least of each end's pixels.
        int const blue = *std::min_element(difference.cbegin(), difference.cbegin() + 40);
        int const red = *std::min_element(difference.cend() - 40, difference.cend());
        if (rising)
            QVERIFY2(red > blue, qPrintable(QStringLiteral("%1 to %2").arg(blue).arg(red)));
        // A line stands far above it.
        int const peak = *std::max_element(difference.cbegin(), difference.cend());
        QVERIFY2(peak > 10 * qMax(blue, red), qPrintable(QString::number(peak)));
        meter.close();
    }

    // --reply-delay holds every reply: each status read of the served meter
    // takes at least that long (a lower bound, which no machine's speed
    // shortens).
    void servedMeterHoldsEveryReply_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("held");
        QTest::newRow("700 ms") << QStringList { "--reply-delay", "700" } << 700;
        QTest::newRow("700 ms, KV-610")
            << QStringList { "--model", "KV-610", "--reply-delay", "700" } << 700;
    }

    void servedMeterHoldsEveryReply()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, held);
        TestSupport::ServedMeter served;
        QString const address = served.start(QStringLiteral(KVSIMULATOR_SERVE), arguments);
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));
        Meter::IChannel::ChannelPtr const channel = Meter::TcpChannel::create(
            QStringLiteral("127.0.0.1"), quint16(address.section(QLatin1Char(':'), 1).toUInt()));
        QVERIFY(channel->open());
        for (int read = 0; read < 3; ++read) {
            QElapsedTimer clock;
            clock.start();
            Meter::BinaryMessage status(32, nullptr, 0, nullptr, 80, 10000, 0);
            QVERIFY2(status.run(channel, 1), qPrintable(status.status().toString()));
            qint64 const took = clock.elapsed();
            QVERIFY2(took >= held, qPrintable(QString::number(took)));
        }
        channel->close();
    }

    // With --slow-on-signal the meter answers at once until SIGUSR1, and
    // holds every reply from then on, as a link that turns slow: a test
    // opens the meter at full speed. A status read takes milliseconds; the
    // delay is long enough that no machine's pace mistakes one for the
    // other.
    void servedMeterTurnsSlowOnASignal()
    {
        int const held = 3000;
        TestSupport::ServedMeter served;
        QString const address
            = served.start(QStringLiteral(KVSIMULATOR_SERVE),
                           { QStringLiteral("--reply-delay"), QString::number(held),
                             QStringLiteral("--slow-on-signal") });
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));
        Meter::IChannel::ChannelPtr const channel = Meter::TcpChannel::create(
            QStringLiteral("127.0.0.1"), quint16(address.section(QLatin1Char(':'), 1).toUInt()));
        QVERIFY(channel->open());
        auto const statusTakes = [&channel] {
            QElapsedTimer clock;
            clock.start();
            Meter::BinaryMessage status(32, nullptr, 0, nullptr, 80, 10000, 0);
            return status.run(channel, 1) ? clock.elapsed() : qint64(-1);
        };
        qint64 const before = statusTakes();
        QVERIFY2(before >= 0 && before < held, qPrintable(QString::number(before)));
        QVERIFY(served.slowDown());
        for (int read = 0; read < 2; ++read) {
            qint64 const took = statusTakes();
            QVERIFY2(took >= held, qPrintable(QString::number(took)));
        }
        channel->close();
    }

    // The flash folder holds every kept image once the address is known,
    // and an image stored is there once the meter has answered the store:
    // a test comparing the folder before and after a user's action sees
    // only what that action stored, however slow the disk.
    void servedMeterKeepsItsFlashFolder()
    {
        QTemporaryDir flash;
        QVERIFY(flash.isValid());
        TestSupport::ServedMeter served;
        QString const address = served.start(QStringLiteral(KVSIMULATOR_SERVE),
                                             { QStringLiteral("--model"), QStringLiteral("KV-610"),
                                               QStringLiteral("--flash-folder"), flash.path() });
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));
        // The wavelength correction of its one bandwidth, the head
        // correction, eight accessory and eight aperture slots, the
        // chromaticity correction, the reference data and the sixteen
        // blocks of its colour table (read command 0x2540 = 9536): the
        // seven lookup tables and the three blocks of each of three user
        // functions.
        QStringList expected { "55-0.bin", "16-0.bin", "22-0.bin", "49-0.bin" };
        for (int slot = 0; slot < 8; ++slot)
            expected << QStringLiteral("40-%1.bin").arg(slot)
                     << QStringLiteral("45-%1.bin").arg(slot);
        for (int block = 1; block <= 16; ++block)
            expected << QStringLiteral("9536-%1.bin").arg(block);
        expected.sort();
        QStringList const present = QDir(flash.path()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(present, expected);

        Meter::IChannel::ChannelPtr const channel = Meter::TcpChannel::create(
            QStringLiteral("127.0.0.1"), quint16(address.section(QLatin1Char(':'), 1).toUInt()));
        QVERIFY(channel->open());
        // A chromaticity correction written (command 21), then stored (24).
        QByteArray image(3072, '\0');
        for (int at = 0; at < image.size(); ++at)
            image[at] = char(at * 7);
        Meter::BinaryMessage write(21, image.data(), image.size(), nullptr, 0, 10000, 0);
        QVERIFY2(write.run(channel, 1), qPrintable(write.status().toString()));
        QFile kept(QDir(flash.path()).filePath(QStringLiteral("22-0.bin")));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll() != image);
        kept.close();
        // Its status word 1: done.
        Meter::BinaryMessage store(24, nullptr, 0, nullptr, 2, 10000, 0);
        QVERIFY2(store.run(channel, 1), qPrintable(store.status().toString()));
        QCOMPARE(store.readBuffer().left(2), KVImages::word(1));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), image);
        channel->close();
    }

    void commandsAreKeptInABoundedWindow()
    {
        KVSimulator simulator;
        QVERIFY(simulator.listenTcp());
        int const connections = 6;
        int const perConnection = 800;
        for (int c = 0; c < connections; ++c) {
            Meter::IChannel::ChannelPtr channel
                = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), simulator.port());
            QVERIFY(channel->open());
            for (int i = 0; i < perConnection; ++i) {
                short index = short(i);
                // Select measurement transfer index: two bytes out, the
                // handshake back. Each exchange has 10 s: on a machine
                // loaded past its processors one of thousands can wait
                // longer than a second for its turn.
                Meter::BinaryMessage message(9, &index, 2, nullptr, 0, 10000, 0);
                QVERIFY(message.run(channel, 1));
            }
            Meter::BinaryMessage status(32, nullptr, 0, nullptr, 80, 10000, 0);
            QVERIFY(status.run(channel, 1));
            channel->close();
        }
        int const total = connections * (perConnection + 1);
        QCOMPARE(simulator.count(9), connections * perConnection);
        QCOMPARE(simulator.count(32), connections);
        QList<short> const commands = simulator.commands();
        QCOMPARE(commands.size(), KVSimulator::CommandWindow);
        QCOMPARE(commands.last(), short(32));
        QCOMPARE(simulator.peer()->requestCount(), qint64(total));
        QCOMPARE(simulator.peer()->requests().size(), MeterTest::MeterPeer::RequestWindow);
        QTRY_COMPARE(simulator.peer()->openConnections(), 0);

        simulator.clearCommands();
        QVERIFY(simulator.commands().isEmpty());
        QCOMPARE(simulator.count(9), 0);
    }
};

VISTREL_TEST(TestSimulator)
#include "tst_simulator.moc"
