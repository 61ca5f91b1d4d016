#include <spectrane/spectra/colorspectrum.h>
#include <spectrane/temporal/peakvalleytransitions.h>
#include <spectrane/temporal/responsetime.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <cmath>

using Spectrane::PeakValleyTransitions;
typedef QVector<Spectrane::TemporalTransitions> Turns;
typedef PeakValleyTransitions PVT;

class TestPeakValley : public QObject
{
    Q_OBJECT

private slots:
    void findsTurnsFromSlopeSigns()
    {
        QVector<double> const x { 0, 1, 2, 3, 2, 1, 0, 1, 2 };
        int valleys = -5, peaks = -5;
        Turns const t = PVT::findTransitions(x, 2, &valleys, &peaks);
        QCOMPARE(t, (Turns { 0, 0, 0, 1, 0, 0, -1, 0, 0 }));
        QCOMPARE(valleys, 1);
        QCOMPARE(peaks, 1);
        QCOMPARE(PVT::findTransitions(x, 2, nullptr, nullptr), t);
        QCOMPARE(PVT::findTransitions({}, 3, &valleys, &peaks), Turns());
        QCOMPARE(valleys, 0);
        QCOMPARE(peaks, 0);
        // A zero or negative window gives no slopes and so no turns.
        QCOMPARE(PVT::findTransitions(x, 0, &valleys, &peaks), Turns(9, 0));
        QCOMPARE(PVT::findTransitions(x, -3, nullptr, nullptr), Turns(9, 0));
    }

    void findsEveryTurnOfASquareWave()
    {
        QVector<double> x;
        for (int cycle = 0; cycle < 5; ++cycle) {
            x << QVector<double>(20, 10.0);
            x << QVector<double>(20, 0.0);
        }
        int valleys = 0, peaks = 0;
        PVT::findTransitions(x, 4, &valleys, &peaks);
        // Each falling edge starts with a peak and ends in a valley; rising
        // edges keep the sign of the flat parts.
        QCOMPARE(peaks, 5);
        QCOMPARE(valleys, 5);
    }

    void leastSquaresSlope()
    {
        QCOMPARE(PVT::leastSquaresSlope({ 1, 3, 5 }, 0, 2), 2.0);
        QCOMPARE(PVT::leastSquaresSlope({ 9, 1, 3, 5 }, 1, 3), 2.0);
        QCOMPARE(PVT::leastSquaresSlope({ 1, 3, 5 }, 2, 1), 0.0);
        QVERIFY(std::isnan(PVT::leastSquaresSlope({ 1, 3, 5 }, 1, 1)));
        // Positions outside the samples are left out.
        QCOMPARE(PVT::leastSquaresSlope({ 1, 3, 5 }, -4, 10), 2.0);
        QCOMPARE(PVT::leastSquaresSlope({ 1, 3, 5 }, 5, 10), 0.0);
    }

    void searches()
    {
        Turns const t { 0, 1, 0, -1, 1, 0, -1, 0 };
        QCOMPARE(PVT::findPrevious(t, 1, 0), -1);
        QCOMPARE(PVT::findPrevious(t, 1, 4), 1);
        QCOMPARE(PVT::findPrevious(t, -1, 7), 6);
        QCOMPARE(PVT::findPrevious(t, -1, 8), -1); // not below the size
        QCOMPARE(PVT::findNext(t, -1, 3), 6);
        QCOMPARE(PVT::findNext(t, -1, 6), -1);
        QCOMPARE(PVT::findNext(t, 1, -7), 1);
        QCOMPARE(PVT::findIndex(t, -1, 0), -1);
        QCOMPARE(PVT::findIndex(t, -1, 1), 3);
        QCOMPARE(PVT::findIndex(t, -1, 2), 6);
        QCOMPARE(PVT::findIndex(t, -1, 3), -1);
    }

    void smallHelpers()
    {
        QCOMPARE(PVT::intersect(10, 20, 15), 0.5);
        QCOMPARE(PVT::intersect(5, 5, 7), 0.0);
        QVector<double> const x { 1.0, 1.5, 4.0 };
        QVERIFY(PVT::isNoisy(x, 1.0, 0, 1));
        QVERIFY(!PVT::isNoisy(x, 1.0, 0, 2));
        QVERIFY(!PVT::isNoisy(x, 1.0, -1, 1));
        QVERIFY(!PVT::isNoisy(x, 1.0, 0, 3));
    }

    void statistics()
    {
        // peaks 10 and 12, valley 2
        QVector<double> const x { 0, 10, 5, 2, 7, 12, 3 };
        Turns const t { 0, 1, 0, -1, 0, 1, 0 };
        double peakMean = -1, valleyMean = -1;
        QCOMPARE(PVT::mean(x, t, 0, 6, peakMean, valleyMean), 6.5);
        QCOMPARE(peakMean, 11.0);
        QCOMPARE(valleyMean, 2.0);
        QVERIFY(PVT::range(x, t, 0, 100, valleyMean, peakMean));
        QCOMPARE(peakMean, 11.0);
        QCOMPARE(valleyMean, 2.0);
        double untouched = 99;
        QVERIFY(!PVT::range(x, t, 4, 3, untouched, untouched));
        QCOMPARE(PVT::mean(x, t, 4, 3, untouched, untouched), 0.0);
        QCOMPARE(untouched, 99.0);

        double valleyDeviation = -1, peakDeviation = -1;
        PVT::standardDeviation(x, t, 0, 6, valleyDeviation, peakDeviation);
        QCOMPARE(peakDeviation, 1.0);
        QCOMPARE(valleyDeviation, 0.0);
        PVT::standardDeviation(x, t, 6, 0, untouched, untouched);
        QCOMPARE(untouched, 99.0);
        // Only turns inside the range count; an empty range gives 0.
        QVERIFY(PVT::range(x, t, 2, 4, valleyMean, peakMean));
        QCOMPARE(peakMean, 0.0);
        QCOMPARE(valleyMean, 2.0);
    }

    void peakToValleyDeviation()
    {
        // peak-to-peak steps 2 and 4, valley step 3: deviation of {2, 4, 3}
        QVector<double> const x { 10, 1, 12, 4, 16 };
        Turns const t { 1, -1, 1, -1, 1 };
        QVERIFY(std::abs(PVT::standardDeviationPeakToValley(x, t, 0, 4) - std::sqrt(2.0 / 3.0))
                < 1e-12);
        QCOMPARE(PVT::standardDeviationPeakToValley(x, t, 0, 0), 0.0);
        QCOMPARE(PVT::standardDeviationPeakToValley(x, t, 3, 1), 0.0);
        // A short sample list limits the positions visited.
        QCOMPARE(PVT::standardDeviationPeakToValley({ 10, 1 }, t, 0, 4), 0.0);
    }

    void filteringRemovesNoiseTurns()
    {
        // Two real cycles with a small ripple on the first plateau.
        QVector<double> const x { 0, 10, 9.5, 10, 0, 0, 10, 0 };
        Turns const t { 0, 1, -1, 1, -1, 0, 1, -1 };
        int valleys = 3, peaks = 3;
        Turns const filtered = PVT::filterTransitions(x, t, 1.0, 1.0, &valleys, &peaks);
        QCOMPARE(filtered, (Turns { 0, 0, 0, 1, -1, 0, 1, -1 }));
        QCOMPARE(valleys, 2);
        QCOMPARE(peaks, 2);
    }

    void filteringKeepsTheLastPeakAndValley()
    {
        QVector<double> const x { 0, 5, 4.9, 5.1, 0 };
        Turns const t { -1, 1, -1, 1, -1 };
        int valleys = 3, peaks = 2;
        // Peak 1 lies close to the valley after it and below peak 3: it goes
        // with that valley; peak 3 is then the last peak and stays.
        QCOMPARE(PVT::filterTransitions(x, t, 1.0, 1.0, &valleys, &peaks),
                 (Turns { -1, 0, 0, 1, -1 }));
        QCOMPARE(peaks, 1);
        QCOMPARE(valleys, 2);

        QVector<double> const ripple { 4.5, 5, 4.8, 4.8, 4.8 };
        Turns const single { -1, 1, -1, 0, 0 };
        valleys = 2;
        peaks = 1;
        QCOMPARE(PVT::filterTransitions(ripple, single, 1.0, 1.0, &valleys, &peaks), single);
        // Without the count the peak would go.
        peaks = 2;
        QCOMPARE(PVT::filterTransitions(ripple, single, 1.0, 1.0, &valleys, &peaks),
                 (Turns { -1, 0, 0, 0, 0 }));
        // The valley rule likewise keeps the last valley.
        QVector<double> const dip { 5, 0.2, 0, 0.3, 5 };
        Turns const valley { 1, -1, 1, -1, 1 };
        valleys = 1;
        peaks = 3;
        QCOMPARE(PVT::filterTransitions(dip, valley, 1.0, 0.0, &valleys, &peaks), valley);
    }

    void filteringWithoutThresholdsChangesNothing()
    {
        QVector<double> const x { 0, 10, 9.5, 10, 0 };
        Turns const t { 0, 1, -1, 1, 0 };
        int valleys = 1, peaks = 2;
        QCOMPARE(PVT::filterTransitions(x, t, 0.0, 0.0, &valleys, &peaks), t);
        QCOMPARE(PVT::filterTransitions(x, t, -1.0, 0.0, nullptr, nullptr), t);
        QCOMPARE(valleys, 1);
        QCOMPARE(peaks, 2);
        // A list longer than the samples cannot be filtered.
        QCOMPARE(PVT::filterTransitions({ 0, 10 }, t, 1.0, 1.0, &valleys, &peaks), t);
    }

    // Dense noise turns end: every pass clears pairs, so filtering stops.
    void filteringOfNoiseEnds()
    {
        QVector<double> x;
        for (int i = 0; i < 2000; ++i)
            x << 100 + ((i * 7919) % 13) * 0.1 + (i / 250 % 2) * 50;
        int valleys = 0, peaks = 0;
        Turns const t = PVT::findTransitions(x, 2, &valleys, &peaks);
        QVERIFY(peaks > 100);
        Turns const filtered = PVT::filterTransitions(x, t, 5.0, 5.0, &valleys, &peaks);
        int remaining = 0;
        for (int v : filtered)
            remaining += v != 0;
        QVERIFY(remaining < 40);
        QCOMPARE(peaks + valleys, remaining);
    }

    void boundaryTurns()
    {
        // The record starts low, rises to a peak and ends low again.
        QVector<double> const x { 0, 5, 10, 5, 1 };
        Turns const t { 0, 0, 1, 0, 0 };
        int valleys = 0, peaks = 1;
        Turns const added = PVT::addBoundaryTransitions(x, t, 3.0, 3.0, &valleys, &peaks);
        QCOMPARE(added, (Turns { -1, 0, 1, 0, -1 }));
        QCOMPARE(valleys, 2);
        QCOMPARE(peaks, 1);
        // Too close to the turn: nothing added.
        valleys = 0;
        QCOMPARE(PVT::addBoundaryTransitions({ 9, 9, 10, 9, 9 }, t, 3.0, 3.0, &valleys, nullptr),
                 t);
        QCOMPARE(valleys, 0);
        // A valley turn gets peaks at the ends.
        Turns const v { 0, 0, -1, 0, 0 };
        QCOMPARE(PVT::addBoundaryTransitions({ 9, 5, 0, 5, 9 }, v, 3.0, 3.0, nullptr, &peaks),
                 (Turns { 1, 0, -1, 0, 1 }));
        QCOMPARE(peaks, 3);
        QCOMPARE(PVT::addBoundaryTransitions(x, Turns(5, 0), 1, 1, nullptr, nullptr), Turns(5, 0));
        QCOMPARE(PVT::addBoundaryTransitions({}, Turns(), 1, 1, nullptr, nullptr), Turns());
    }

    // A turn on the first or last sample is that end's turn: with no noise
    // threshold (every distance is far enough) it stays, and the counts
    // still count the turns the list holds.
    void boundaryTurnOnAnEnd_data()
    {
        QTest::addColumn<Turns>("turns");
        QTest::addColumn<Turns>("expected");
        QTest::addColumn<int>("valleys");
        QTest::addColumn<int>("peaks");
        QTest::newRow("peak on the last sample")
            << Turns { 0, 0, -1, 0, 1 } << Turns { 1, 0, -1, 0, 1 } << 1 << 2;
        QTest::newRow("valley on the first sample")
            << Turns { -1, 0, 1, 0, 0 } << Turns { -1, 0, 1, 0, -1 } << 2 << 1;
        QTest::newRow("one peak on each end")
            << Turns { 1, 0, 0, 0, 1 } << Turns { 1, 0, 0, 0, 1 } << 0 << 2;
    }

    void boundaryTurnOnAnEnd()
    {
        QFETCH(Turns, turns);
        QFETCH(Turns, expected);
        QFETCH(int, valleys);
        QFETCH(int, peaks);
        int valleyCount = 0, peakCount = 0;
        for (int kind : turns) {
            valleyCount += kind == -1;
            peakCount += kind == 1;
        }
        QVector<double> const x { 4, 2, 0, 2, 4 };
        QCOMPARE(PVT::addBoundaryTransitions(x, turns, 0.0, 0.0, &valleyCount, &peakCount),
                 expected);
        QCOMPARE(valleyCount, valleys);
        QCOMPARE(peakCount, peaks);
    }

    void responseTimeHolderAnswersZero()
    {
        Spectrane::Temporal t(0.01, { 1, 5, 2 }, 0, 10);
        Spectrane::ResponseTime r(t);
        r.calculateExtremes();
        QCOMPARE(r.onTime(), 0.0);
        QCOMPARE(r.offTime(), 0.0);
        QCOMPARE(r.stepResponseFunction(), 0.0);
        QCOMPARE(r.minimum(), 0.0);
        QCOMPARE(r.maximum(), 0.0);
        QCOMPARE(r.contrast(), 0.0);
        Spectrane::ColorSpectrum const unused;
        Q_UNUSED(unused)
    }
};

VISTREL_TEST(TestPeakValley)
#include "tst_peakvalley.moc"
