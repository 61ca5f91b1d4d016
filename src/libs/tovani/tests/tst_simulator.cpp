#include <kvsimulator.h>
#include <testregistry.h>

#include <meter/binarymessage.h>
#include <meter/tcpchannel.h>
#include <projectversion.h>

#include <QProcess>
#include <QTcpServer>
#include <QTest>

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
                              << QStringList { "[port]", "--pty", "--model <model>",
                                               "--line <pixel>", "--version" };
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
                // handshake back.
                Meter::BinaryMessage message(9, &index, 2, nullptr, 0, 1000, 0);
                QVERIFY(message.run(channel, 1));
            }
            Meter::BinaryMessage status(32, nullptr, 0, nullptr, 80, 1000, 0);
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
