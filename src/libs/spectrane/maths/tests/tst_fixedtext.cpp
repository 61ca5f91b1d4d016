// Numbers in fixed notation as the reports and tables show them: a value
// that rounds to zero has no sign (the hand-rounded texts beside them).
#include <spectrane/maths/fixedtext.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <cmath>
#include <limits>

// Feeds a table of numbers to fixedText and compares the text that comes back. Qt Test runs
// texts() once for every row of texts_data(), and QFETCH finds the columns by name, so the names
// and types in both must agree.
class TestFixedText : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("small negative") << -0.0004 << 3 << "0.000";
        QTest::newRow("negative zero") << -0.0 << 3 << "0.000";
        QTest::newRow("zero") << 0.0 << 1 << "0.0";
        QTest::newRow("small positive") << 0.0004 << 3 << "0.000";
        QTest::newRow("negative that shows") << -0.0016 << 3 << "-0.002";
        QTest::newRow("negative whole") << -12.5 << 1 << "-12.5";
        // The rounded value decides about the sign: -0.4 becomes 0 and loses it, while -1.6 in the
        // next row becomes -2 and keeps it.
        QTest::newRow("no decimals") << -0.4 << 0 << "0";
        QTest::newRow("no decimals, shows") << -1.6 << 0 << "-2";
        QTest::newRow("positive") << 29.641 << 3 << "29.641";
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << 3 << "-inf";
    }

    void texts()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(Spectrane::fixedText(value, decimals), text);
    }
};

VISTREL_TEST(TestFixedText)
#include "tst_fixedtext.moc"
