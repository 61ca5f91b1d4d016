/*
 * Checks the moving average, limit and DSP filters against small records worked out by hand and
 * against tones of known frequency. Qt Test calls a slot ending in _data first and then runs the
 * slot of the same name once for each row it added. For the frequency responses, tones() builds a
 * record, the filter under test processes it, and amplitudeAt() measures what is left of one tone.
 * A recurring rule is that a filter that is switched off or cannot apply its settings returns the
 * record unchanged.
 */
#include <spectrane/temporal/dspfilter.h>
#include <spectrane/temporal/limitfilter.h>
#include <spectrane/temporal/movingaveragefilter.h>
#include <testsupport/testregistry.h>

#include <QTest>
#include <QVariant>

#include <cmath>

using namespace Spectrane;

namespace {

// Each component is a pair of frequency in Hz and amplitude; all start at phase zero.
QVector<double> tones(int n, double rate, QVector<QPair<double, double>> const &components)
{
    QVector<double> x(n, 0.0);
    for (int i = 0; i < n; ++i) {
        for (auto const &c : components)
            x[i] += c.second * std::sin(2 * M_PI * c.first * i / rate);
    }
    return x;
}

// Amplitude of one frequency in the second half of a record (a single DFT
// bin over whole periods).
double amplitudeAt(QVector<double> const &x, double rate, double frequency)
{
    // Skipping the first half leaves out the filter's settling. Of 4000 samples at 1000 Hz, 2000
    // remain: 20 periods of 10 Hz and 400 of 200 Hz, so neither tone leaks into the other's
    // result.
    int const from = x.size() / 2;
    double re = 0, im = 0;
    for (int i = from; i < x.size(); ++i) {
        re += x[i] * std::cos(2 * M_PI * frequency * i / rate);
        im += x[i] * std::sin(2 * M_PI * frequency * i / rate);
    }
    // A sine of amplitude A correlated over N samples sums to A N / 2, hence the factor 2 over the
    // count.
    return 2 * std::hypot(re, im) / (x.size() - from);
}

} // namespace

class TestDigitalFilter : public QObject
{
    Q_OBJECT

private slots:
    void movingAverageLooksForward()
    {
        MovingAverageFilter f;
        QCOMPARE(f.average(), 5);
        QCOMPARE(f.name(), QStringLiteral("Moving Window Average"));
        QVERIFY(f.isValid());
        f.setAverage(3);
        // The window starts at the sample itself and shrinks at the end: (1+2+3)/3 = 2, (2+3+4)/3
        // = 3, (3+4)/2 = 3.5, then 4 alone.
        QCOMPARE(f.filter(0, { 1, 2, 3, 4 }), (QVector<double> { 2, 3, 3.5, 4 }));
        QCOMPARE(f.filter(0, {}), QVector<double>());
        f.setAverage(10); // longer than the record
        QCOMPARE(f.filter(0, { 1, 3 }), (QVector<double> { 2, 3 }));
    }

    void movingAveragePassesWhenOffOrTooShort()
    {
        MovingAverageFilter f;
        f.setAverage(1);
        QVERIFY(!f.isValid());
        QCOMPARE(f.filter(0, { 1, 5, 2 }), (QVector<double> { 1, 5, 2 }));
        f.setAverage(-4);
        QCOMPARE(f.filter(0, { 1, 5, 2 }), (QVector<double> { 1, 5, 2 }));
        f.setAverage(3);
        f.setEnabled(false);
        QCOMPARE(f.filter(0, { 1, 5, 2 }), (QVector<double> { 1, 5, 2 }));
        // The numbers are first and last index, both included: (2 + 3) / 2 = 2.5. The reversed
        // pair gives 0, where a start and a count would give 3. The filter is switched off here,
        // which does not affect this call.
        QCOMPARE(f.calculateAverage({ 1, 2, 3, 4 }, 1, 2), 2.5);
        QCOMPARE(f.calculateAverage({ 1, 2, 3, 4 }, 2, 1), 0.0);
    }

    // Five samples at 100 Hz last 0.05 s, and r is that length over the given time. Times of zero
    // or less have no ratio and expect the neutral factor 1.
    void movingAverageCorrection_data()
    {
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("factor");
        // window 5, rate 100: r = 0.05 / time
        QTest::newRow("r = 1") << 0.05 << 0.635;
        QTest::newRow("r = 1.25") << 0.04 << 0.0;
        QTest::newRow("time 0") << 0.0 << 1.0;
        QTest::newRow("negative time") << -0.05 << 1.0;
        // r = 0.5 lies between the points 0.391 (0.95) and 0.559 (0.9016); linear interpolation
        // gives about 0.9186.
        QTest::newRow("r = 0.5") << 0.1 << 0.95 + (0.9016 - 0.95) * (0.5 - 0.391) / (0.559 - 0.391);
        // r = 0.00005 lies between 0 (factor 1) and 0.025 (factor 0.9998), so the factor is
        // 0.9999996.
        QTest::newRow("long time") << 1000.0 << 1.0 + (0.9998 - 1.0) * (0.00005 / 0.025);
    }

    void movingAverageCorrection()
    {
        QFETCH(double, time);
        QFETCH(double, factor);
        MovingAverageFilter f;
        f.setSamplingRate(100.0);
        // The large first argument would show at once if the factor depended on it.
        QVERIFY(std::abs(f.correction(12345.0, time) - factor) < 1e-12);
    }

    void limitFilterClamps()
    {
        LimitFilter f;
        f.setLimits(0.25, 0.75);
        QVERIFY(f.isValid());
        // Limits are fractions and not sample values: 0.25 and 0.75 of 8 clamp the record to 2 and
        // 6.
        QCOMPARE(f.filter(0, { 0, 4, 8 }), (QVector<double> { 2, 4, 6 }));
        QCOMPARE(f.filter(0, {}), QVector<double>());
        f.setUpperLimit(1.5);
        QVERIFY(!f.isValid());
        QCOMPARE(f.filter(0, { 0, 4, 8 }), (QVector<double> { 0, 4, 8 }));
        // Valid limits are put back first, so that the switch alone explains the unchanged record.
        f.setLimits(0.0, 0.5);
        f.setEnabled(false);
        QCOMPARE(f.filter(0, { 0, 4, 8 }), (QVector<double> { 0, 4, 8 }));
        QCOMPARE(f.correction(1, 2), 1.0);
    }

    void namesOfTheDesigns_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("b1") << 2 << 1 << "Butterworth Low Pass";
        QTest::newRow("b4") << 2 << 4 << "Butterworth Band Pass";
        QTest::newRow("b8") << 2 << 8 << "Butterworth Band Shelf";
        QTest::newRow("c1") << 3 << 1 << "Chebyshev I Low Pass";
        QTest::newRow("c2-7") << 4 << 7 << "Chebyshev II High Shelf";
        // Family 1 and type 9 lie just outside the named ranges and pin their ends.
        QTest::newRow("family") << 1 << 1 << "Unknown";
        QTest::newRow("type") << 2 << 9 << "Unknown";
    }

    void namesOfTheDesigns()
    {
        QFETCH(int, family);
        QFETCH(int, type);
        QFETCH(QString, name);
        QCOMPARE(DSPFilter(family, type).name(), name);
    }

    void dspFilterDefaults()
    {
        DSPFilter const f(2, 1);
        QCOMPARE(f.order(), 4);
        QCOMPARE(f.cutoffFrequency(), 4000.0);
        QCOMPARE(f.bandwidth(), 880.0);
        QVERIFY(f.isEnabled());
        QVERIFY(f.isValid());
        QVERIFY(!DSPFilter(2, 6).isValid());
        // Having a name does not make a design valid: family 3, type 1 is named in the rows above
        // but refused here.
        QVERIFY(!DSPFilter(3, 1).isValid());
        QVERIFY(!DSPFilter().isValid());
    }

    // Each design shapes a two-tone record as its response says.
    void dspFilterShapesTheRecord_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("cutoff");
        QTest::addColumn<double>("bandwidth");
        QTest::addColumn<double>("lowGain");
        QTest::addColumn<double>("highGain");
        // tones at 10 Hz and 200 Hz, 1000 Hz sampling, order 8
        QTest::newRow("low pass") << 1 << 50.0 << 0.0 << 1.0 << 0.0;
        QTest::newRow("high pass") << 2 << 50.0 << 0.0 << 0.0 << 1.0;
        QTest::newRow("band pass") << 3 << 200.0 << 80.0 << 0.0 << 1.0;
        QTest::newRow("band pass 4") << 4 << 200.0 << 80.0 << 0.0 << 1.0;
        QTest::newRow("band stop") << 5 << 200.0 << 80.0 << 1.0 << 0.0;
        // For the shelf the bandwidth argument acts as a gain in dB: 20 dB is 10^(20/20) = 10 for
        // the low tone.
        QTest::newRow("low shelf +20 dB") << 6 << 50.0 << 20.0 << 10.0 << 1.0;
    }

    void dspFilterShapesTheRecord()
    {
        QFETCH(int, type);
        QFETCH(double, cutoff);
        QFETCH(double, bandwidth);
        QFETCH(double, lowGain);
        QFETCH(double, highGain);
        QVector<double> const x = tones(4000, 1000.0, { { 10.0, 1.0 }, { 200.0, 1.0 } });
        DSPFilter f(2, type, 8, cutoff, bandwidth);
        QVector<double> const y = f.filter(1000.0, x);
        QCOMPARE(y.size(), x.size());
        // The tolerance grows with the gain, to 0.02 for the shelf's factor of 10.
        QVERIFY2(std::abs(amplitudeAt(y, 1000.0, 10.0) - lowGain) < 2e-3 * std::max(1.0, lowGain),
                 qPrintable(QString::number(amplitudeAt(y, 1000.0, 10.0))));
        QVERIFY2(std::abs(amplitudeAt(y, 1000.0, 200.0) - highGain) < 2e-3,
                 qPrintable(QString::number(amplitudeAt(y, 1000.0, 200.0))));
        // One pass from zero state: filtering is repeatable on the same object.
        QCOMPARE(f.filter(1000.0, x), y);
    }

    void dspFilterPassesWhatItCannotApply_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("order");
        QTest::addColumn<double>("cutoff");
        QTest::addColumn<double>("rate");
        QTest::newRow("cutoff above half the rate") << 2 << 1 << 4 << 600.0 << 1000.0;
        QTest::newRow("chebyshev") << 3 << 1 << 4 << 100.0 << 1000.0;
        QTest::newRow("high shelf") << 2 << 7 << 4 << 100.0 << 1000.0;
        QTest::newRow("type 0") << 2 << 0 << 4 << 100.0 << 1000.0;
        // Orders 0 and 51 lie just outside the accepted range; order 50 is used in
        // orderFiftyIsStable().
        QTest::newRow("order 0") << 2 << 1 << 0 << 100.0 << 1000.0;
        QTest::newRow("order 51") << 2 << 1 << 51 << 100.0 << 1000.0;
        QTest::newRow("zero rate") << 2 << 1 << 4 << 100.0 << 0.0;
        QTest::newRow("nan rate") << 2 << 1 << 4 << 100.0 << std::nan("");
        // A cutoff of exactly half the sampling rate is refused as well.
        QTest::newRow("cutoff at nyquist") << 2 << 1 << 4 << 500.0 << 1000.0;
    }

    void dspFilterPassesWhatItCannotApply()
    {
        QFETCH(int, family);
        QFETCH(int, type);
        QFETCH(int, order);
        QFETCH(double, cutoff);
        QFETCH(double, rate);
        QVector<double> const x = tones(256, 1000.0, { { 10.0, 1.0 }, { 200.0, 1.0 } });
        DSPFilter f(family, type, order, cutoff, 50.0);
        QCOMPARE(f.filter(rate, x), x);
        // This design would remove the 200 Hz tone if it ran, so an unchanged record proves that
        // the switch is obeyed.
        f = DSPFilter(2, 1, 4, 100.0, 50.0);
        f.setEnabled(false);
        QCOMPARE(f.filter(1000.0, x), x);
    }

    void orderFiftyIsStable()
    {
        QVector<double> const x = tones(8000, 1000.0, { { 10.0, 1.0 }, { 200.0, 1.0 } });
        DSPFilter f(2, 1, 50, 100.0, 0.0);
        QVector<double> const y = f.filter(1000.0, x);
        QVERIFY(std::abs(amplitudeAt(y, 1000.0, 10.0) - 1.0) < 1e-3);
        QVERIFY(amplitudeAt(y, 1000.0, 200.0) < 1e-6);
        // Two tones of amplitude 1 stay within 2; the bound of 3 leaves room for settling but
        // catches a filter that grows.
        for (double v : y)
            QVERIFY(std::isfinite(v) && std::abs(v) < 3.0);
    }

    void equalityCloningAndSimilarity()
    {
        DSPFilter a(2, 3, 6, 120.0, 40.0);
        DSPFilter b(a);
        QVERIFY(a == b);
        b.setOrder(7);
        QVERIFY(a != b);
        b = a;
        QVERIFY(a == b);
        DigitalFilterPtr const clone = a.clone();
        QVERIFY(a.isSimilar(clone));
        QVERIFY(a.isSimilar(clone.data()));
        QCOMPARE(clone->name(), QStringLiteral("Butterworth Band Pass"));
        b.setEnabled(false);
        QVERIFY(!a.isSimilar(&b));
        // A null pointer must give false and not be followed.
        QVERIFY(!a.isSimilar(DigitalFilterPtr()));

        LimitFilter l1, l2;
        QVERIFY(l1.isSimilar(&l2));
        MovingAverageFilter m;
        // Filters of different classes are never similar here, whichever side asks.
        QVERIFY(!m.isSimilar(&l1));
        QVERIFY(!l1.isSimilar(&m));
        QVERIFY(!a.isSimilar(&m));
        l2.setLowerLimit(0.1);
        QVERIFY(!l1.isSimilar(l2.clone()));
    }

    // Copies carry the settings but not the sampling rate.
    void copiesDoNotCarryTheSamplingRate()
    {
        MovingAverageFilter m;
        m.setAverage(7);
        m.setSamplingRate(250.0);
        MovingAverageFilter copy(m);
        QCOMPARE(copy.average(), 7);
        // A copy starts at the default rate of 1.0, while assignment below keeps the target's own
        // 50.0.
        QCOMPARE(copy.samplingRate(), 1.0);
        MovingAverageFilter assigned;
        assigned.setSamplingRate(50.0);
        assigned = m;
        QCOMPARE(assigned.average(), 7);
        QCOMPARE(assigned.samplingRate(), 50.0);
        // The clone runs at 1.0 and the original at 250.0, so similarity must ignore the rate.
        QVERIFY(m.isSimilar(m.clone()));
        QCOMPARE(m.clone().dynamicCast<MovingAverageFilter>()->samplingRate(), 1.0);

        LimitFilter l;
        l.setLimits(0.2, 0.6);
        l.setSamplingRate(10.0);
        LimitFilter lc(l);
        QCOMPARE(lc.lowerLimit(), 0.2);
        QCOMPARE(lc.upperLimit(), 0.6);
        QCOMPARE(lc.samplingRate(), 1.0);
    }

    void dspFilterPersistsNothing()
    {
        DSPFilter const f(2, 2, 5, 100, 10);
        QVariant v;
        v << f;
        QVERIFY(v.toMap().isEmpty());
        DSPFilter g(2, 1);
        v >> g;
        // Reading leaves the target's settings alone: type 2 and order 5 of the written filter do
        // not arrive.
        QCOMPARE(g, DSPFilter(2, 1));
    }
};

// The class is declared in a source file, so its generated meta-object code has to be included
// after it.
VISTREL_TEST(TestDigitalFilter)
#include "tst_digitalfilter.moc"
