#include <tovani/testing/meterfixture.h>

#include <testsupport/testregistry.h>
#include <tovani/commands/kvtools.h>
#include <tovani/records/firmwarerecords.h>

#include <QTest>

#include <cstring>

using MeterTest::PeerAction;

namespace {

QByteArray floatBytes(float value)
{
    QByteArray bytes(4, '\0');
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    KVImages::setU32(bytes, 0, bits);
    return bytes;
}

} // namespace

// The hardware serial number of the remote unit (tool command 100) through
// the meter's tunnel, on the simulated meter over TCP.
class TestFactoryTools : public QObject
{
    Q_OBJECT

private:
    SimulatedMeter m_rig;

    Tovani::KVTools &tools() { return *m_rig.meter; }

private slots:
    void init()
    {
        QVERIFY(m_rig.open(KVImages::Meter()));
        m_rig.simulator->setHardwareSerialNumber(QByteArray("\x01\x02\x03\x04\x05\x06", 6));
    }
    void cleanup() { m_rig.close(); }

    void capabilities()
    {
        QCOMPARE(tools().supportsCommand(100), 7);
        QCOMPARE(tools().supportsCommand(101), 0);
        QByteArray serial("kept");
        QVERIFY(!tools().read(101, serial));
        QVERIFY(tools().error().isEmpty());
        QCOMPARE(serial, QByteArray("kept"));
        QVERIFY(m_rig.simulator->commands().isEmpty());
    }

    // Each operation tests the interface first, then sends its sub-command
    // alone: the bytes of `serial` are not sent, the six that come back
    // replace them.
    void serialNumberOperations_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<quint16>("subCommand");
        QTest::newRow("read") << 0 << quint16(2);
        QTest::newRow("write") << 1 << quint16(3);
        QTest::newRow("compare") << 2 << quint16(4);
    }

    void serialNumberOperations()
    {
        QFETCH(int, operation);
        QFETCH(quint16, subCommand);
        QByteArray serial("0123456789");
        bool const done = operation == 0 ? tools().read(100, serial)
            : operation == 1             ? tools().write(100, serial)
                                         : tools().execute(100, serial);
        QVERIFY(done);
        QCOMPARE(serial, QByteArray("\x01\x02\x03\x04\x05\x06", 6));
        QVERIFY(tools().error().isEmpty());

        QList<QByteArray> const requests = m_rig.simulator->tunnelRequests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(KVImages::u16(requests.at(0), 8), quint16(1));
        QCOMPARE(KVImages::u32(requests.at(0), 52), quint32(100));
        QByteArray expected(256, '\0');
        KVImages::setU16(expected, 8, subCommand);
        QCOMPARE(requests.at(1), expected);
        QVERIFY(m_rig.reports.isEmpty());
    }

    // The echoed floats may differ in the last places; an echo that differs
    // more comes from firmware without the tunnel, and nothing more is sent.
    void echoOfTheTestPattern_data()
    {
        QTest::addColumn<float>("echo");
        QTest::addColumn<bool>("passes");
        QTest::newRow("10.000001") << 10.000001f << true;
        QTest::newRow("10.01") << 10.01f << false;
    }

    void echoOfTheTestPattern()
    {
        QFETCH(float, echo);
        QFETCH(bool, passes);
        m_rig.simulator->setTunnelEchoPatch(36, floatBytes(echo));
        QByteArray serial("0123456789");
        QCOMPARE(tools().read(100, serial), passes);
        QCOMPARE(m_rig.simulator->tunnelRequests().size(), passes ? 2 : 1);
        if (passes)
            return;
        QCOMPARE(serial, QByteArray("0123456789"));
        QCOMPARE(m_rig.reports.size(), 1);
        QCOMPARE(m_rig.reports.first().code, qint64(-107));
        QCOMPARE(tools().error(),
                 QStringLiteral("Pre-Calibration not supported by instrument firmware"));
        // An unsupported command clears the text.
        QVERIFY(!tools().execute(5, serial));
        QVERIFY(tools().error().isEmpty());
    }

    void otherFieldsOfTheEcho_data()
    {
        QTest::addColumn<int>("offset");
        QTest::newRow("u16") << 14;
        QTest::newRow("i32") << 24;
        QTest::newRow("u32") << 64;
    }

    void otherFieldsOfTheEcho()
    {
        QFETCH(int, offset);
        m_rig.simulator->setTunnelEchoPatch(offset, QByteArray(1, '\x7f'));
        QByteArray serial;
        QVERIFY(!tools().execute(100, serial));
        QCOMPARE(m_rig.simulator->tunnelRequests().size(), 1);
    }

    // A serial-number exchange that fails after a passed interface test
    // leaves the operation's own text.
    void failedExchange()
    {
        QByteArray const echo = Tovani::tunnelRequest(1);
        m_rig.simulator->misbehave(short(0x0E40), PeerAction::reply(echo));
        m_rig.simulator->misbehave(short(0x0E40), PeerAction::wrongHandshake(QByteArray(256, '\0')),
                                   3);
        QByteArray serial("unchanged");
        QVERIFY(!tools().read(100, serial));
        QCOMPARE(serial, QByteArray("unchanged"));
        QCOMPARE(m_rig.reports.last().code, qint64(-103));
        QCOMPARE(tools().error(), QStringLiteral("Error reading hardware serial number"));
    }
};

VISTREL_TEST(TestFactoryTools)
#include "tst_factorytools.moc"
