// The extremes of a run of samples or bins and where each first occurs, in
// one pass: the first of equal values counts, a NaN start stays and a later
// NaN is passed over, whether the extreme lies in the first stretch of
// values, a later one, across a stretch's edge or among the last values
// after the whole fours; the same with the wide loops on and off.
#include <spectrane/maths/extremes.h>
#include <spectrane/maths/widevectors.h>
#include <testsupport/testregistry.h>

#include <QTest>
#include <QVector>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Spectrane;

namespace {

// `count` values of `fill` with the given values at the given places.
QVector<double> run(int count, double fill, QVector<QPair<int, double>> const &placed)
{
    QVector<double> values(count, fill);
    for (auto const &each : placed)
        values[each.first] = each.second;
    return values;
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class TestExtremes : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Internal::setWideVectors(true); }

    // from 1 with the start the value before it and the search from 0 (a
    // record's samples), or the start the first value and the search from
    // it (a spectrum's bins from bin 1).
    void placesOfTheExtremes_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<int>("from");
        QTest::addColumn<double>("largest");
        QTest::addColumn<int>("largestIndex");
        QTest::addColumn<double>("smallest");
        QTest::addColumn<int>("smallestIndex");
        QTest::addColumn<double>("sum");

        double const nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("a short run, the first of equal extremes")
            << QVector<double> { 3, 7, 1, 7, 1 } << 0 << 7.0 << 1 << 1.0 << 2 << 16.0;
        QTest::newRow("the largest in a later stretch, twice")
            << run(2000, 1.0, { { 1500, 5.0 }, { 1700, 5.0 }, { 300, -2.0 }, { 1900, -2.0 } }) << 0
            << 5.0 << 1500 << -2.0 << 300 << 2001.0;
        QTest::newRow("equal extremes on both sides of a stretch's edge")
            << run(1200, 0.5, { { 511, 9.0 }, { 513, 9.0 }, { 512, -4.0 }, { 1100, -4.0 } }) << 0
            << 9.0 << 511 << -4.0 << 512 << 1199 * 0.5 + 8.5 * 2 - 4.5 * 2;
        QTest::newRow("the extremes among the values after the whole fours")
            << run(1003, 2.0, { { 1002, 6.0 }, { 1001, -1.0 } }) << 0 << 6.0 << 1002 << -1.0 << 1001
            << 1000 * 2.0 + 6.0 - 1.0;
        QTest::newRow("the start the largest, met again later")
            << run(900, 4.0, { { 0, 10.0 }, { 800, 10.0 }, { 450, 0.25 } }) << 0 << 10.0 << 0
            << 0.25 << 450 << 897 * 4.0 + 10.0 + 0.25;
        QTest::newRow("a NaN start stays") << run(700, 3.0, { { 0, nan }, { 200, 8.0 } }) << 0
                                           << nan << -1 << nan << -1 << 699 * 3.0 + 5.0;
        // Each extreme four places (one register lane) before a NaN.
        QTest::newRow("later NaNs passed over")
            << run(700, 3.0, { { 5, nan }, { 600, nan }, { 596, 8.0 }, { 40, nan }, { 36, 1.0 } })
            << 0 << 8.0 << 596 << 1.0 << 36 << nan;
        QTest::newRow("signed zeros equal")
            << run(640, -1.0, { { 0, -3.0 }, { 530, -0.0 }, { 531, 0.0 }, { 20, -5.0 } }) << 0
            << 0.0 << 530 << -5.0 << 20 << 636 * -1.0 - 5.0;
        QTest::newRow("bins from 1, the start the first of them")
            << run(1024, 0.5, { { 0, 99.0 }, { 1, 0.125 }, { 700, 3.0 } }) << 1 << 3.0 << 700
            << 0.125 << 1 << 1021 * 0.5 + 0.125 + 3.0;
        QTest::newRow("bins from 1, all equal")
            << run(64, 2.0, { { 0, -7.0 } }) << 1 << 2.0 << 1 << 2.0 << 1 << 126.0;
    }

    void placesOfTheExtremes()
    {
        QFETCH(QVector<double>, values);
        QFETCH(int, from);
        QFETCH(double, largest);
        QFETCH(int, largestIndex);
        QFETCH(double, smallest);
        QFETCH(int, smallestIndex);
        QFETCH(double, sum);
        double const *v = values.constData();
        int const n = values.size();
        // A record's samples: the lanes from 1, the start the sample before.
        int const first = from == 0 ? 1 : from;
        double const start = v[from];
        for (bool wide : { true, false }) {
            Internal::setWideVectors(wide);
            double high = 0.0;
            double low = 0.0;
            double total = 0.0;
            int highIndex = -2;
            int lowIndex = -2;
            extremePlacesOf(v, first, n, start, from, &high, &highIndex, &low, &lowIndex, &total);
            QVERIFY2(sameBits(high, largest) || (std::isnan(high) && std::isnan(largest)),
                     qPrintable(QString::number(high)));
            QVERIFY2(sameBits(low, smallest) || (std::isnan(low) && std::isnan(smallest)),
                     qPrintable(QString::number(low)));
            QCOMPARE(highIndex, largestIndex);
            QCOMPARE(lowIndex, smallestIndex);
            // The sum of the values searched, which are whole, halves or
            // quarters: every order of adding gives the same.
            if (!std::isnan(sum))
                QCOMPARE(total, sum);
            // The searches each in a pass of its own give the same.
            QVERIFY(sameBits(high, largestOf(v, first, n, start)));
            QVERIFY(sameBits(low, smallestOf(v, first, n, start)));
            QCOMPARE(highIndex, firstIndexOf(v, from, n, high));
            QCOMPARE(lowIndex, firstIndexOf(v, from, n, low));
            // Without the sum, the same places.
            int highAgain = -2;
            int lowAgain = -2;
            extremePlacesOf(v, first, n, start, from, &high, &highAgain, &low, &lowAgain);
            QCOMPARE(highAgain, largestIndex);
            QCOMPARE(lowAgain, smallestIndex);
        }
    }

    // A record's first extremes found while it is converted to single
    // precision: every place of the conversion gets its value rounded as
    // float(v) rounds it (values chosen so that the rounding shows).
    void firstPlacesWhileConverting_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<int>("largestIndex");
        QTest::addColumn<int>("smallestIndex");

        double const nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("one value") << QVector<double> { 2.5 } << 0 << 0;
        QTest::newRow("the largest first, the smallest last")
            << run(64, 1.0, { { 0, 7.0 }, { 63, -7.0 } }) << 0 << 63;
        QTest::newRow("the smallest first, the largest last")
            << run(4096, 1.0, { { 0, -7.0 }, { 4095, 7.0 } }) << 4095 << 0;
        QTest::newRow("after the whole eights")
            << run(1029, 1.0, { { 1026, 7.0 }, { 1028, -7.0 } }) << 1026 << 1028;
        QTest::newRow("after the whole eights, one four")
            << run(1036, 1.0, { { 1034, 7.0 }, { 1032, -7.0 } }) << 1034 << 1032;
        QTest::newRow("fewer than eight") << QVector<double> { 3, 1, 4, 1, 5, 9, 2 } << 5 << 1;
        QTest::newRow("equal extremes in two stretches")
            << run(2048, 1.0, { { 1800, 7.0 }, { 600, 7.0 }, { 1500, -7.0 }, { 1501, -7.0 } })
            << 600 << 1500;
        QTest::newRow("equal extremes across a stretch's edge")
            << run(1024, 1.0, { { 513, 7.0 }, { 511, 7.0 }, { 512, -7.0 }, { 514, -7.0 } }) << 511
            << 512;
        QTest::newRow("all equal") << QVector<double>(32, 3.0) << 0 << 0;
        QTest::newRow("a NaN first is both")
            << run(256, 1.0, { { 0, nan }, { 100, 7.0 }, { 200, -7.0 } }) << 0 << 0;
        QTest::newRow("a later NaN passed over")
            << run(256, 1.0, { { 1, nan }, { 97, nan }, { 100, 7.0 }, { 200, -7.0 } }) << 100
            << 200;
    }

    void firstPlacesWhileConverting()
    {
        QFETCH(QVector<double>, values);
        QFETCH(int, largestIndex);
        QFETCH(int, smallestIndex);
        // Every value gets digits that single precision rounds away.
        for (int i = 0; i < values.size(); ++i)
            values[i] += 1.0 / 3.0;
        int const n = values.size();
        for (bool wide : { true, false }) {
            Internal::setWideVectors(wide);
            QVector<float> singles(n + 1, -1.0f);
            int high = -2;
            int low = -2;
            firstExtremePlacesOf(values.constData(), n, &high, &low, singles.data());
            QCOMPARE(high, largestIndex);
            QCOMPARE(low, smallestIndex);
            for (int i = 0; i < n; ++i) {
                float const expected = float(values[i]);
                QVERIFY2(std::memcmp(&singles[i], &expected, sizeof expected) == 0,
                         qPrintable(QString::number(i)));
            }
            QCOMPARE(singles[n], -1.0f);
            // Without the conversion, the same places.
            high = low = -2;
            firstExtremePlacesOf(values.constData(), n, &high, &low);
            QCOMPARE(high, largestIndex);
            QCOMPARE(low, smallestIndex);
        }
    }
};

VISTREL_TEST(TestExtremes)
#include "tst_extremes.moc"
