#include <spectrane/spectra/emissionline.h>
#include <testsupport/testregistry.h>

#include <QPointF>
#include <QTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(Spectrane::LineVerdict)

namespace {

using Spectrane::LineVerdict;

// The meter utility's limits and the calibration program's inspection's.
Spectrane::LineTolerance const utilityLimits { 0.3, 0.5 };
Spectrane::LineTolerance const inspectionLimits { 0.6, 1.0 };

double const noNumber = std::numeric_limits<double>::quiet_NaN();

// A grid from `start` in steps of `delta` over `count` points, every value
// `background` except the lines, each at the grid point of its wavelength.
QVector<double> emissionLineSpectrum(double start, double delta, int count, double background,
                                     QVector<QPointF> const &lines)
{
    QVector<double> amplitudes(count, background);
    for (QPointF const &line : lines)
        amplitudes[int(std::lround((line.x() - start) / delta))] = line.y();
    return amplitudes;
}

} // namespace

// The emission-line check that the meter utility and the calibration
// program's inspection share, each with its own limits.
class TestEmissionLine : public QObject
{
    Q_OBJECT

private slots:
    // The limits of each program: below the first within, up to the second
    // outside, from the second (or no number at all) recalibrate.
    void verdictOfADeviation_data()
    {
        QTest::addColumn<double>("deviation");
        QTest::addColumn<double>("within");
        QTest::addColumn<double>("recalibrate");
        QTest::addColumn<LineVerdict>("verdict");
        QTest::newRow("factory, none") << 0.0 << 0.3 << 0.5 << LineVerdict::Within;
        QTest::newRow("factory, just below 0.3") << 0.2999 << 0.3 << 0.5 << LineVerdict::Within;
        QTest::newRow("factory, 0.3") << 0.3 << 0.3 << 0.5 << LineVerdict::Outside;
        QTest::newRow("factory, -0.3") << -0.3 << 0.3 << 0.5 << LineVerdict::Outside;
        QTest::newRow("factory, just below 0.5") << 0.4999 << 0.3 << 0.5 << LineVerdict::Outside;
        QTest::newRow("factory, 0.5") << 0.5 << 0.3 << 0.5 << LineVerdict::Recalibrate;
        QTest::newRow("factory, no number") << noNumber << 0.3 << 0.5 << LineVerdict::Recalibrate;
        QTest::newRow("inspection, -0.354") << -0.354 << 0.6 << 1.0 << LineVerdict::Within;
        QTest::newRow("inspection, 0.6") << 0.6 << 0.6 << 1.0 << LineVerdict::Outside;
        QTest::newRow("inspection, just below 1.0") << 0.9999 << 0.6 << 1.0 << LineVerdict::Outside;
        QTest::newRow("inspection, -1.0") << -1.0 << 0.6 << 1.0 << LineVerdict::Recalibrate;
    }

    void verdictOfADeviation()
    {
        QFETCH(double, deviation);
        QFETCH(double, within);
        QFETCH(double, recalibrate);
        QFETCH(LineVerdict, verdict);
        QCOMPARE(Spectrane::lineVerdict(deviation, { within, recalibrate }), verdict);
    }

    // Hand-worked spectra on a 500-600 nm grid in 1 nm steps with every
    // value 1 but the lines. A line of 1000 at sample k has, over the nine
    // samples around it, the area 1008; its half, 504, is reached by the
    // 50th hundredth of the line (s = 49) and the tenth tenth (f = 8): the
    // centroid lies at k - 0.5 + 0.488 = k - 0.012. The window reaches 10
    // samples to each side of the sample at or below the known wavelength
    // (546.07 nm: sample 46, window 36..55).
    void check_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("delta");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("background");
        QTest::addColumn<QVector<QPointF>>("lines");
        QTest::addColumn<double>("known");
        QTest::addColumn<bool>("factoryLimits"); // else the inspection's
        QTest::addColumn<LineVerdict>("verdict");
        QTest::addColumn<bool>("standsOut");
        QTest::addColumn<double>("centroid"); // nm; no number: not looked at

        // 546.07 - 545.988 = 0.082.
        QTest::newRow("on its place")
            << 500.0 << 1.0 << 101 << 1.0 << QVector<QPointF> { { 546, 1000 } } << 546.07 << true
            << LineVerdict::Within << true << 545.988;
        // 546.07 - 546.988 = -0.918: past the meter utility's second limit,
        // between the inspection's two.
        QTest::newRow("a nanometre off, factory")
            << 500.0 << 1.0 << 101 << 1.0 << QVector<QPointF> { { 547, 1000 } } << 546.07 << true
            << LineVerdict::Recalibrate << true << 546.988;
        QTest::newRow("a nanometre off, inspection")
            << 500.0 << 1.0 << 101 << 1.0 << QVector<QPointF> { { 547, 1000 } } << 546.07 << false
            << LineVerdict::Outside << true << 546.988;
        // Two equal samples: the window's peak is the later one, the half
        // area's search the earlier; the area 1607 halves in the hundredth
        // hundredth of 546 nm and its tenth tenth: 546.488 nm, -0.418.
        QTest::newRow("twin peak, factory")
            << 500.0 << 1.0 << 101 << 1.0 << QVector<QPointF> { { 546, 800 }, { 547, 800 } }
            << 546.07 << true << LineVerdict::Outside << true << 546.488;
        QTest::newRow("twin peak, inspection")
            << 500.0 << 1.0 << 101 << 1.0 << QVector<QPointF> { { 546, 800 }, { 547, 800 } }
            << 546.07 << false << LineVerdict::Within << true << 546.488;
        // The line is looked for within the window, not at the known place:
        // 546.07 - 549.988 = -3.918.
        QTest::newRow("line 4 nm off")
            << 500.0 << 1.0 << 101 << 1.0 << QVector<QPointF> { { 550, 1000 } } << 546.07 << false
            << LineVerdict::Recalibrate << true << 549.988;
        // Helium's line: 587.562 - 586.988 = 0.574.
        QTest::newRow("helium, inspection")
            << 500.0 << 1.0 << 101 << 1.0 << QVector<QPointF> { { 587, 1000 } } << 587.562 << false
            << LineVerdict::Within << true << 586.988;
        QTest::newRow("helium, factory")
            << 500.0 << 1.0 << 101 << 1.0 << QVector<QPointF> { { 587, 1000 } } << 587.562 << true
            << LineVerdict::Recalibrate << true << 586.988;
        // The peak must stand ten times above the window's lowest value.
        QTest::newRow("ratio exactly 10")
            << 500.0 << 1.0 << 101 << 1.0 << QVector<QPointF> { { 546, 10 } } << 546.07 << true
            << LineVerdict::Within << true << 545.988;
        QTest::newRow("ratio 9.99")
            << 500.0 << 1.0 << 101 << 1.0 << QVector<QPointF> { { 546, 9.99 } } << 546.07 << true
            << LineVerdict::WeakPeak << false << noNumber;
        // 250 of a hundredth is exact: the line over zeros halves at k - 0.012.
        QTest::newRow("valley 0 under a line")
            << 500.0 << 1.0 << 101 << 0.0 << QVector<QPointF> { { 546, 250 } } << 546.07 << true
            << LineVerdict::Within << true << 545.988;
        QTest::newRow("all zero") << 500.0 << 1.0 << 101 << 0.0 << QVector<QPointF>() << 546.07
                                  << true << LineVerdict::WeakPeak << false << noNumber;
        QTest::newRow("negative valley")
            << 500.0 << 1.0 << 101 << 1.0 << QVector<QPointF> { { 546, 1000 }, { 540, -3 } }
            << 546.07 << true << LineVerdict::WeakPeak << false << noNumber;
        QTest::newRow("no number in the window")
            << 500.0 << 1.0 << 101 << 1.0 << QVector<QPointF> { { 546, 1000 }, { 540, noNumber } }
            << 546.07 << true << LineVerdict::WeakPeak << false << noNumber;
        // Standing out is not enough when the line's area has no half.
        QTest::newRow("no number on the line")
            << 500.0 << 1.0 << 101 << 1.0 << QVector<QPointF> { { 546, 1000 }, { 545, noNumber } }
            << 546.07 << true << LineVerdict::WeakPeak << false << noNumber;
        // A line 14 nm away is outside the window (36..55): its flat part
        // gives the ratio 1.
        QTest::newRow("line beyond the window")
            << 500.0 << 1.0 << 101 << 1.0 << QVector<QPointF> { { 560, 1000 } } << 546.07 << true
            << LineVerdict::WeakPeak << false << noNumber;
        // A 12 nm step leaves a window of sample 3 (536 nm) alone, ratio 1;
        // its half area lies at 2.988: 535.856 nm.
        QTest::newRow("step above 10 nm")
            << 500.0 << 12.0 << 9 << 1.0 << QVector<QPointF> { { 548, 1000 } } << 546.07 << true
            << LineVerdict::WeakPeak << false << 535.856;
        // 540-550 nm is shorter than the window: it is cut to the grid.
        QTest::newRow("grid shorter than the window")
            << 540.0 << 1.0 << 11 << 1.0 << QVector<QPointF> { { 546, 1000 } } << 546.07 << true
            << LineVerdict::Within << true << 545.988;
        // A line off the grid has no place on it to judge; its window, cut
        // to the grid, still says whether a peak stands out there. 546.07 nm
        // on 380-500 nm: sample 166, window 156..175, past the last (120).
        QTest::newRow("line past the grid")
            << 380.0 << 1.0 << 121 << 1.0 << QVector<QPointF> { { 500, 1000 } } << 546.07 << true
            << LineVerdict::NoResult << false << noNumber;
        // 546.07 nm on 500-540 nm: sample 46, window 36..40, the peak at 538.
        QTest::newRow("line just past the grid, its peak at the edge")
            << 500.0 << 1.0 << 41 << 1.0 << QVector<QPointF> { { 538, 1000 } } << 546.07 << true
            << LineVerdict::NoResult << true << noNumber;
        // 499.5 nm: sample 0 (truncated toward zero), window 0..9.
        QTest::newRow("line below the grid")
            << 500.0 << 1.0 << 101 << 1.0 << QVector<QPointF> { { 500, 1000 } } << 499.5 << true
            << LineVerdict::NoResult << true << noNumber;
        // 480 nm on 500-600 nm: sample -20, window 0..-11: sample 0 alone.
        QTest::newRow("line far below the grid")
            << 500.0 << 1.0 << 101 << 1.0 << QVector<QPointF> { { 505, 1000 } } << 480.0 << true
            << LineVerdict::NoResult << false << noNumber;
        QTest::newRow("zero step") << 500.0 << 0.0 << 101 << 1.0 << QVector<QPointF>() << 546.07
                                   << true << LineVerdict::NoResult << false << noNumber;
        QTest::newRow("no points") << 500.0 << 1.0 << 0 << 1.0 << QVector<QPointF>() << 546.07
                                   << true << LineVerdict::NoResult << false << noNumber;
    }

    void check()
    {
        QFETCH(double, start);
        QFETCH(double, delta);
        QFETCH(int, count);
        QFETCH(double, background);
        QFETCH(QVector<QPointF>, lines);
        QFETCH(double, known);
        QFETCH(bool, factoryLimits);
        QFETCH(LineVerdict, verdict);
        QFETCH(bool, standsOut);
        QFETCH(double, centroid);
        QVector<double> const amplitudes
            = emissionLineSpectrum(start, delta > 0.0 ? delta : 1.0, count, background, lines);
        Spectrane::EmissionLine const line
            = Spectrane::checkEmissionLine(start, delta, count, amplitudes, known,
                                           factoryLimits ? utilityLimits : inspectionLimits);
        QCOMPARE(line.verdict, verdict);
        QCOMPARE(line.standsOut, standsOut);
        if (!std::isnan(centroid)) {
            // The half-area walk may land a thousandth of a sample lower
            // when the running sum's rounding leaves its last tenth short.
            QVERIFY2(std::fabs(line.centroid - centroid) <= 0.0015 * delta,
                     qPrintable(QString::number(line.centroid, 'f', 4)));
            QVERIFY(std::fabs(line.deviation - (known - line.centroid)) < 1e-9);
        }
    }

    // A grid that claims more points than there are values is read only as
    // far as the values go.
    void gridLongerThanItsValues()
    {
        QVector<double> const amplitudes
            = emissionLineSpectrum(500.0, 1.0, 60, 1.0, { { 546, 1000 } });
        Spectrane::EmissionLine const line
            = Spectrane::checkEmissionLine(500.0, 1.0, 101, amplitudes, 546.07, utilityLimits);
        QCOMPARE(line.verdict, LineVerdict::Within);
        QCOMPARE(line.windowEnd, 56);
        QCOMPARE(
            Spectrane::checkEmissionLine(500.0, 1.0, 101, amplitudes, 580.0, utilityLimits).verdict,
            LineVerdict::NoResult);
    }
};

VISTREL_TEST(TestEmissionLine)
#include "tst_emissionline.moc"
