#include <kvsimulator.h>
#include <testregistry.h>

#include <meter/binarymessage.h>
#include <meter/tcpchannel.h>

#include <QTest>

// The simulated meter keeps what the tests inspect (the commands it
// received) in a bounded window, and still counts every command exactly; so
// kvsimulator-serve can be left running through any number of connections.
class TestSimulator : public QObject
{
    Q_OBJECT

private slots:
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
