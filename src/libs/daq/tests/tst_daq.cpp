/*
 * Checks the scaling record, the range record and the device base class, using a simulated device
 * as the concrete driver. Slots ending in _data fill a table that Qt Test feeds row by row to the
 * slot of the same name without the suffix. A helper builds records through the setters, and a
 * small subclass adds ranges for the unit lookup.
 */
#include <daq/virtualdaq.h>
#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Daq;

namespace {

// The record has no constructor that takes values, so the setters do the work and the id is
// narrowed to 16 bits here as well.
DaqUnits units(int rangeId, double lowerLevel, double upperLevel, double lowerUnits,
               double upperUnits)
{
    DaqUnits u;
    u.setRangeId(rangeId);
    u.setLowerLevel(lowerLevel);
    u.setUpperLevel(upperLevel);
    u.setLowerUnits(lowerUnits);
    u.setUpperUnits(upperUnits);
    return u;
}

// Overrides only the range list, since the simulated device itself offers no ranges to look up.
class RangedDaq : public VirtualDaq
{
public:
    QList<DaqRange> availableRanges() override
    {
        return { DaqRange(1, Volts, QStringLiteral("0-10 V"), 0.0, 10.0),
                 DaqRange(2, Milliamperes, QStringLiteral("4-20 mA"), 4.0, 20.0) };
    }
};

} // namespace

class TestDaq : public QObject
{
    Q_OBJECT

private slots:
    // The rows share levels 0 to 10 and units 0 to 5, a slope of 0.5, so 5 gives 2.5. The rows on
    // or past a limit expect the unit limit itself.
    void scale_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("inside") << 5.0 << 2.5;
        QTest::newRow("above") << 12.0 << 5.0;
        QTest::newRow("below") << -3.0 << 0.0;
        QTest::newRow("upper edge") << 10.0 << 5.0;
        QTest::newRow("lower edge") << 0.0 << 0.0;
    }

    void scale()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        double output = -99.0;
        QVERIFY(units(1, 0.0, 10.0, 0.0, 5.0).scale(value, output));
        QCOMPARE(output, expected);
    }

    void scaleRefusesUnusableRecords_data()
    {
        // DaqUnits can be a column type because its header declares it as a metatype.
        QTest::addColumn<DaqUnits>("record");
        QTest::newRow("empty") << DaqUnits();
        QTest::newRow("levels inverted") << units(1, 10.0, 0.0, 0.0, 5.0);
        QTest::newRow("units inverted") << units(1, 0.0, 10.0, 5.0, 0.0);
        // The id makes this record non-empty, yet it stays invalid because 0 > 0 is false.
        QTest::newRow("only a range") << units(2, 0.0, 0.0, 0.0, 0.0);
    }

    void scaleRefusesUnusableRecords()
    {
        QFETCH(DaqUnits, record);
        double output = -99.0;
        QVERIFY(!record.isValid());
        QVERIFY(!record.scale(5.0, output));
        // The starting value must survive a refusal, which shows that output was never written.
        QCOMPARE(output, -99.0);
    }

    void emptinessAndNaN()
    {
        DaqUnits u;
        QVERIFY(u.isEmpty());
        QVERIFY(DaqUnits::empty().isEmpty());
        u.setRangeId(2);
        QVERIFY(!u.isEmpty());
        QVERIFY(!u.isValid());
        // Negative zero compares equal to 0.0, so once the id is back at -1 the record counts as
        // empty again.
        u.setUpperLevel(-0.0);
        u.setRangeId(-1);
        QVERIFY(u.isEmpty());
        // The id wraps to 16 bits: 70000 - 65536 = 4464.
        u.setRangeId(70000);
        QCOMPARE(u.rangeId(), 4464);

        double output = 0.0;
        // Validity depends on the record alone, so a NaN input is still scaled and passes through
        // to the output.
        QVERIFY(
            units(1, 0.0, 10.0, 0.0, 5.0).scale(std::numeric_limits<double>::quiet_NaN(), output));
        QVERIFY(std::isnan(output));
        DaqUnits nan = units(1, std::numeric_limits<double>::quiet_NaN(), 1.0, 0.0, 1.0);
        // Its lower level is NaN, which makes the record differ even from itself.
        QVERIFY(nan != nan);
    }

    void persistentForm()
    {
        DaqUnits const record = units(3, -1.5, 20.0, 4.0, 20.0);
        QVariant variant;
        variant << record;
        // Pins the stored type of the id, which a plain int would change without altering the
        // value.
        QCOMPARE(variant.toMap().value(QStringLiteral("RangeId")).userType(),
                 int(QMetaType::Short));
        DaqUnits read;
        variant >> read;
        QCOMPARE(read, record);

        QByteArray bytes;
        {
            // The inner scope ends the writing stream before the bytes are read back.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << record;
        }
        QDataStream in(bytes);
        DaqUnits streamed;
        in >> streamed;
        QCOMPARE(streamed, record);
    }

    void readerTurnsMissingAndWrongKeysIntoZero()
    {
        // Starts from non-default values so that keys absent from the map are seen to be reset,
        // not kept. "high" is present but no number, so it becomes zero as well.
        DaqUnits read = units(3, 1.0, 2.0, 3.0, 4.0);
        QVariant(QVariantMap { { QStringLiteral("UpperLevel"), QStringLiteral("high") },
                               { QStringLiteral("LowerUnits"), 2.5 } })
            >> read;
        QCOMPARE(read.rangeId(), 0);
        QCOMPARE(read.lowerLevel(), 0.0);
        QCOMPARE(read.upperLevel(), 0.0);
        QCOMPARE(read.lowerUnits(), 2.5);
        QCOMPARE(read.upperUnits(), 0.0);
    }

    void ranges()
    {
        QCOMPARE(DaqRange(1, Milliamperes, QString(), 4, 20).units(), QStringLiteral("mA"));
        // 7 matches no enumerator and takes the default branch of units().
        QVERIFY(DaqRange(1, DaqRangeType(7), QString(), 0, 1).units().isEmpty());
        QVERIFY(DaqRange().isEmpty());
        DaqRange range;
        range.setType(Volts);
        QVERIFY(!range.isEmpty());
        QVERIFY(range != DaqRange());

        RangedDaq daq;
        // rangeUnit() lives in the base class and reaches the two ranges above through the virtual
        // call; identifier 5 matches neither.
        QCOMPARE(daq.rangeUnit(2), QStringLiteral("mA"));
        QCOMPARE(daq.rangeUnit(1), QStringLiteral("V"));
        QVERIFY(daq.rangeUnit(5).isEmpty());
    }

    void virtualDevice()
    {
        VirtualDaq daq;
        QCOMPARE(daq.model(), QByteArray("KV USB-900"));
        QCOMPARE(daq.availableModels(), VirtualDaq::supportedModels());
        QCOMPARE(daq.channels(), 4);
        // The device is open from construction on, and neither open() nor close() changes that.
        QVERIFY(daq.isOpen());
        QVERIFY(!daq.open());
        QVERIFY(!daq.close());
        QVERIFY(daq.isOpen());
        QVERIFY(daq.availableRanges().isEmpty());
        QVERIFY(!daq.setOutput(0, 1.0, 1));
        // The write is dropped, so reading channel 0 yields a fresh default record.
        daq.setUnits(0, units(1, 0.0, 10.0, 0.0, 5.0));
        QVERIFY(daq.setUnits(0).isEmpty());

        // Starting from a QObject pointer forces the cast to go through the interface id instead
        // of the static type.
        QObject *object = &daq;
        QVERIFY(qobject_cast<Core::ISerializable *>(object));
        QVERIFY(object->qt_metacast("tesmira.core.ISerializable/1.0"));
    }
};

VISTREL_TEST(TestDaq)
#include "tst_daq.moc"
