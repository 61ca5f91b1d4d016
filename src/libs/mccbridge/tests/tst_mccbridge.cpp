/*
 * Checks with Qt Test what the board class promises its callers: the supported model, the refusal
 * to open, close or write an output, the ranges a model offers, and how a range code turns into a
 * range description. Slots ending in _data fill a table, and Qt Test runs the slot of the same
 * name once per row, which fetches its values by column name. The range table is tested directly
 * on the private class, the rest through a board object.
 */
#include <mccbridge/internal/mccbridgeprivate.h>
#include <mccbridge/mccbridge.h>

#include <testsupport/testregistry.h>

#include <QTest>

using Mcc::Internal::MccbridgePrivate;
using Mcc::Internal::MccbridgeRange;

// Lets the enum be held in a QVariant, which the type column of the range table needs; it must
// stand before the first use of the enum as a column.
Q_DECLARE_METATYPE(Daq::DaqRangeType)

class TestMccbridge : public QObject
{
    Q_OBJECT

private slots:
    void identity()
    {
        QCOMPARE(Mcc::Mccbridge::supportedModels(), QList<QByteArray> { "MCC USB-3101" });
        Mcc::Mccbridge board("MCC USB-3101");
        QCOMPARE(board.availableModels(), QList<QByteArray> { "MCC USB-3101" });
        QCOMPARE(board.provider(), QByteArray("MCC"));
        QVERIFY(board.identifier().isEmpty());
        QCOMPARE(board.model(), QByteArray("MCC USB-3101"));
        // The namespace is part of the name. Without Q_OBJECT in the class, the name of a base
        // class would come back here.
        QCOMPARE(board.metaObject()->className(), "Mcc::Mccbridge");
    }

    void theBoardNeverOpens()
    {
        Mcc::Mccbridge board("MCC USB-3101");
        QVERIFY(!board.open());
        QVERIFY(!board.isOpen());
        QCOMPARE(board.channels(), 0);
        // The value 5.0 lies inside range 1 (-10 to 10 volts), so the refusal is not due to a
        // voltage out of bounds.
        QVERIFY(!board.setOutput(0, 5.0, 1));
        QVERIFY(!board.close());
    }

    void rangesFollowTheModel_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<int>("ranges");
        QTest::newRow("MCC USB-3101") << QByteArray("MCC USB-3101") << 2;
        QTest::newRow("product name") << QByteArray("USB-3101") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }

    void rangesFollowTheModel()
    {
        QFETCH(QByteArray, model);
        QFETCH(int, ranges);
        Mcc::Mccbridge board(model);
        // The range count doubles as a flag: 2 means the constructor took the name, 0 that it
        // refused it and left the model empty, as for "USB-3101" without the maker.
        QCOMPARE(board.model(), ranges ? model : QByteArray());
        QCOMPARE(board.availableRanges().size(), ranges);
        board.setModel("MCC USB-3101");
        QList<Daq::DaqRange> const offered = board.availableRanges();
        QCOMPARE(offered.size(), 2);
        QCOMPARE(offered.at(0),
                 Daq::DaqRange(1, Daq::Volts, QStringLiteral("\u00b110 volts"), -10, 10));
        QCOMPARE(offered.at(1),
                 Daq::DaqRange(100, Daq::Volts, QStringLiteral("0 - 10 volts"), 0, 10));
        // An unknown name is ignored rather than clearing the model set before it.
        board.setModel("USB-3101");
        QCOMPARE(board.model(), QByteArray("MCC USB-3101"));
    }

    // Rows pair a code with the range it must give. Codes without a range, such as 23 just after
    // 22, or 206 just after 205, must give identifier -1, no type, an empty name and zero limits.
    void rangeTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("identifier");
        QTest::addColumn<Daq::DaqRangeType>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QString const pm = QStringLiteral("\u00b1");
        QTest::newRow("0") << 0 << 0 << Daq::Volts << pm + "5 volts" << -5.0 << 5.0;
        QTest::newRow("1") << 1 << 1 << Daq::Volts << pm + "10 volts" << -10.0 << 10.0;
        QTest::newRow("5") << 5 << 5 << Daq::Volts << pm + "0.625 volts" << -0.625 << 0.625;
        QTest::newRow("12") << 12 << 12 << Daq::Volts << pm + "0.25 volts" << -0.25 << 0.25;
        QTest::newRow("19") << 19 << 19 << Daq::Volts << pm + "0.078125 volts" << -0.078125
                            << 0.078125;
        QTest::newRow("22") << 22 << 22 << Daq::Volts << pm + "0.125 volts" << -0.125 << 0.125;
        QTest::newRow("102") << 102 << 102 << Daq::Volts << "0 - 2.5  volts" << 0.0 << 2.5;
        QTest::newRow("114") << 114 << 114 << Daq::Volts << "0 - 4 volts" << 0.0 << 4.0;
        QTest::newRow("200") << 200 << 200 << Daq::Milliamperes << "4 - 20 mA" << 4.0 << 20.0;
        QTest::newRow("203") << 203 << 203 << Daq::Milliamperes << "0.5 - 2.5 mA" << 0.5 << 2.5;
        // The limits are in the unit of the row's type: this one is in amperes, while codes 200
        // and 203 count in milliamperes.
        QTest::newRow("205") << 205 << 205 << Daq::Amperes << pm + "0.025 amps" << -0.025 << 0.025;
        QTest::newRow("23") << 23 << -1 << Daq::NoRangeType << QString() << 0.0 << 0.0;
        QTest::newRow("99") << 99 << -1 << Daq::NoRangeType << QString() << 0.0 << 0.0;
        QTest::newRow("115") << 115 << -1 << Daq::NoRangeType << QString() << 0.0 << 0.0;
        QTest::newRow("206") << 206 << -1 << Daq::NoRangeType << QString() << 0.0 << 0.0;
        QTest::newRow("-1") << -1 << -1 << Daq::NoRangeType << QString() << 0.0 << 0.0;
    }

    void rangeTable()
    {
        QFETCH(int, code);
        QFETCH(int, identifier);
        QFETCH(Daq::DaqRangeType, type);
        QFETCH(QString, name);
        QFETCH(double, lower);
        QFETCH(double, upper);
        Daq::DaqRange const range = MccbridgePrivate::getRange(MccbridgeRange(code));
        QCOMPARE(range.identifer(), identifier);
        QCOMPARE(range.type(), type);
        QCOMPARE(range.name(), name);
        QCOMPARE(range.lowerRange(), lower);
        QCOMPARE(range.upperRange(), upper);
    }
};

VISTREL_TEST(TestMccbridge)
#include "tst_mccbridge.moc"
