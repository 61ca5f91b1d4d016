#include <spectrane/spectra/spectrallines.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <cmath>
#include <limits>

// The line position and width shared by the meter driver's wavelength
// calibration (sensor pixels) and the meter utility's wavelength check
// (spectrum points).
class TestSpectralLines : public QObject
{
    Q_OBJECT

private slots:
    // Hand computations: for one sample of 100 at index 2 with zeros beside
    // it the half area (50) is reached by the 50th hundredth of sample 2
    // (s = 49) and, walked again in tenths, by the tenth tenth (f = 8):
    // (48 * 10 + 8) / 1000 + 2 - 0.5 = 1.988.
    void centroidAndWidth_data()
    {
        QTest::addColumn<QVector<int>>("pixels");
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("range");
        QTest::addColumn<double>("centroid");
        QTest::addColumn<double>("width");
        QTest::newRow("one pixel")
            << QVector<int> { 0, 0, 100, 0, 0 } << 0 << 4 << 2 << 1.988 << 1.0;
        QTest::newRow("two pixels")
            << QVector<int> { 0, 0, 100, 100, 0, 0 } << 0 << 5 << 2 << 2.489 << 2.0;
        QTest::newRow("a line") << QVector<int> { 0, 10, 50, 100, 50, 10, 0 } << 0 << 6 << 3
                                << 2.989 << 2.0;
        // A window without a line has no centroid (0), never the place where
        // a walk over nothing happens to stop.
        QTest::newRow("all zero") << QVector<int> { 0, 0, 0, 0, 0 } << 1 << 3 << 1 << 0.0 << -1.0;
        QTest::newRow("upper below lower")
            << QVector<int> { 1, 2, 3 } << 2 << 1 << 1 << 0.0 << -1.0;
        QTest::newRow("negative range") << QVector<int> { 1, 2, 3 } << 0 << 2 << -1 << 0.0 << 0.0;
        QTest::newRow("no data") << QVector<int>() << 0 << 2 << 1 << 0.0 << 0.0;
        QTest::newRow("peak on the first pixel")
            << QVector<int> { 100, 0, 0 } << 0 << 2 << 0 << -0.012 << -1.0;
        QTest::newRow("window past the data")
            << QVector<int> { 0, 0, 100, 0, 0 } << 0 << 400 << 2 << 1.988 << 1.0;
    }

    // Whole counts and the same counts as amplitudes give the same answers.
    void centroidAndWidth()
    {
        QFETCH(QVector<int>, pixels);
        QFETCH(int, lower);
        QFETCH(int, upper);
        QFETCH(int, range);
        QFETCH(double, centroid);
        QFETCH(double, width);
        QCOMPARE(QString::number(Spectrane::halfAreaCentroid(pixels, lower, upper, range), 'f', 3),
                 QString::number(centroid, 'f', 3));
        QCOMPARE(Spectrane::fullWidthHalfMaximum(pixels, lower, upper, range), width);
        QVector<double> amplitudes;
        for (int value : pixels)
            amplitudes.append(value);
        QCOMPARE(
            QString::number(Spectrane::halfAreaCentroid(amplitudes, lower, upper, range), 'f', 3),
            QString::number(centroid, 'f', 3));
        QCOMPARE(Spectrane::fullWidthHalfMaximum(amplitudes, lower, upper, range), width);
    }

    // Amplitudes that are no counts: fractions, negative values, values that
    // are no numbers, bounds far outside the data.
    void halfAreaOfAmplitudes_data()
    {
        QTest::addColumn<QVector<double>>("amplitudes");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("halfWidth");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("position");
        double const nan = std::numeric_limits<double>::quiet_NaN();
        // A symmetric line 100, 500, 1000, 500, 100 on index 2: half of 2200
        // is 1100; 100 + 500 = 600 before sample 2, whose 50th hundredth
        // (s = 49) reaches 1100 and whose tenth tenth of it too (f = 8):
        // 2 - 0.012.
        QTest::newRow("symmetric line")
            << QVector<double> { 100, 500, 1000, 500, 100 } << 0 << 4 << 4 << true << 1.988;
        // 0, 300, 100: half of 400 is 200, reached by the 67th hundredth of
        // sample 1 (s = 66, 201) and, from 198, by the 7th tenth of 3
        // (f = 5): (65 * 10 + 5) / 1000 + 1 - 0.5 = 1.155.
        QTest::newRow("lopsided line")
            << QVector<double> { 0, 300, 100 } << 0 << 2 << 1 << true << 1.155;
        // No line where there is no area to split: negative amplitudes, all
        // zeros (the light-minus-dark pixels of a band the line is not in),
        // a flat window of any height.
        QTest::newRow("all negative")
            << QVector<double> { -1, -5, -1 } << 0 << 2 << 1 << false << 0.0;
        QTest::newRow("all zero") << QVector<double> { 0, 0, 0, 0, 0, 0 } << 1 << 4 << 3 << false
                                  << 0.0;
        QTest::newRow("flat") << QVector<double> { 7, 7, 7, 7, 7 } << 0 << 4 << 2 << false << 0.0;
        QTest::newRow("flat window beside a line")
            << QVector<double> { 9, 9, 9, 9, 100, 0 } << 0 << 3 << 3 << false << 0.0;
        QTest::newRow("not a number")
            << QVector<double> { 1, nan, 1 } << 0 << 2 << 1 << false << 0.0;
        QTest::newRow("bounds below the data")
            << QVector<double> { 1, 2, 3 } << -50 << -10 << 4 << false << 0.0;
        QTest::newRow("bounds above the data")
            << QVector<double> { 1, 2, 3 } << 10 << 50 << 4 << false << 0.0;
        QTest::newRow("huge half width") << QVector<double> { 0, 0, 100, 0, 0 } << 0 << 4
                                         << std::numeric_limits<int>::max() << true << 1.988;
    }

    void halfAreaOfAmplitudes()
    {
        QFETCH(QVector<double>, amplitudes);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, halfWidth);
        QFETCH(bool, found);
        QFETCH(double, position);
        bool reached = !found;
        double const at = Spectrane::halfAreaCentroid(amplitudes, from, to, halfWidth, &reached);
        QCOMPARE(reached, found);
        QCOMPARE(QString::number(at, 'f', 3), QString::number(position, 'f', 3));
    }

    // The inspection's figures to 1e-9: one count of 100 at index 2 in a
    // window of half width 3 lies at 1.988 (the walk ends 0.012 below the
    // half-area point); all zeros hold no line to place (not found, 0).
    // The spectrum's own centroid walks the same code.
    void centroidToTheThousandth()
    {
        QVERIFY(qAbs(Spectrane::halfAreaCentroid(QVector<int> { 0, 0, 100, 0, 0 }, 0, 4, 3) - 1.988)
                < 1e-9);
        bool found = true;
        QCOMPARE(
            Spectrane::halfAreaCentroid(QVector<int> { 0, 0, 0, 0, 0, 0, 0, 0 }, 2, 7, 1, &found),
            0.0);
        QVERIFY(!found);
        QVector<double> const line { 3, 17, 40, 90, 41, 16, 2 };
        QCOMPARE(Spectrane::Spectrum::centroid(line, 0, 6, 2),
                 Spectrane::halfAreaCentroid(line, 0, 6, 2));
    }
};

VISTREL_TEST(TestSpectralLines)
#include "tst_spectrallines.moc"
