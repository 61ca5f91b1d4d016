/*
 * Checks the flicker analysis on waveforms whose measures can be calculated by hand. sine() and
 * square() make the records, constructing a Flicker runs the whole analysis, and the tests read
 * the stored results or ask for the measures of one chosen cycle. Many records last one second, so
 * that a spectrum bin is 1 Hz wide and a bin's index equals its frequency. The choice between wide
 * and narrow loops is a setting shared by all analyses, so the tests that change it turn the wide
 * loops on again at their end.
 */
#include <spectrane/maths/widevectors.h>
#include <spectrane/temporal/flicker.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

using Spectrane::Flicker;

namespace {

// The tone starts at phase zero. Where n times frequency over rate is whole, the record holds
// whole cycles and the tone falls on one bin.
QVector<double> sine(int n, double rate, double frequency, double dc, double amplitude)
{
    QVector<double> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = dc + amplitude * std::sin(2 * M_PI * frequency * i / rate);
    return x;
}

// Starts high and turns low at half the period: period 16 gives eight high samples, then eight low
// ones.
QVector<double> square(int n, int period, double high, double low)
{
    QVector<double> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = (i % period) < period / 2 ? high : low;
    return x;
}

// Leaves out the flicker level and the DC level, which can differ from zero while these four are
// zero; tests that need them zero check them separately.
bool allZero(Flicker const &f)
{
    return f.flickerFrequency() == 0 && f.percentFlicker() == 0 && f.flickerIndex() == 0
        && f.flickerModulationAmplitude() == 0;
}

} // namespace

class TestFlicker : public QObject
{
    Q_OBJECT

private slots:
    // A sine of modulation m has percent flicker 100 m and flicker index
    // m / pi; the flicker frequency sits just below the tone because of the
    // median positions.
    void sineGivesItsModulation_data()
    {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("dc");
        QTest::addColumn<double>("amplitude");
        QTest::newRow("100 Hz, 30 %") << 100.0 << 100.0 << 30.0;
        QTest::newRow("50 Hz, 80 %") << 50.0 << 10.0 << 8.0;
        QTest::newRow("13 Hz, 5 %") << 13.0 << 200.0 << 10.0;
    }

    void sineGivesItsModulation()
    {
        QFETCH(double, frequency);
        QFETCH(double, dc);
        QFETCH(double, amplitude);
        // 16384 samples at this rate last exactly one second, which is why the tone's frequency
        // can serve as a bin index further down.
        double const rate = 16384.0;
        Flicker const f(1.0 / rate, sine(16384, rate, frequency, dc, amplitude), 0, 1000, 0.0);
        QCOMPARE(f.status(), 0);
        QVERIFY(std::abs(f.flickerDCLevel() - dc) < 1e-3 * dc);
        QVERIFY2(f.flickerFrequency() < frequency && f.flickerFrequency() > frequency - 0.05,
                 qPrintable(QString::number(f.flickerFrequency(), 'g', 10)));
        // The index is a double; adding 0.5 before the cast rounds it instead of cutting it off.
        QCOMPARE(int(f.maximumFrequencyIndex() + 0.5), int(frequency));
        // For the first row m = 30 / 100 = 0.3, so percent flicker is 30 and the flicker index
        // about 0.0955.
        double const m = amplitude / dc;
        // Sampled extremes fall slightly short of the true ones.
        QVERIFY2(std::abs(f.percentFlicker() - 100 * m) < 0.5 * m,
                 qPrintable(QString::number(f.percentFlicker())));
        // Each cycle counts its two interpolated ends in full, which pulls
        // the index of a sampled sine a little below m / pi.
        QVERIFY2(std::abs(f.flickerIndex() - m / M_PI) < 0.025 * m / M_PI,
                 qPrintable(QString::number(f.flickerIndex())));
        // The spectrum holds the tone's amplitude at its bin.
        QVERIFY(std::abs(f[int(frequency)] - amplitude) < 1e-3 * amplitude);
        double const g = Flicker::scalingFactor(f.flickerFrequency());
        // The swing is 2 m dc and the maximum dc (1 + m), so the swing over the maximum is 200 m /
        // (1 + m) percent: about 46.2 for m = 0.3.
        double const modulationToMaximum = 200 * m / (1 + m);
        // Below 13 after weighting, the swing is taken relative to the DC level instead. In the
        // 100 Hz row 46.2 x 0.01 is about 0.46, so the expected value is 0.01 x 200 x 0.3 = 0.6.
        double const expectedModulation
            = g * modulationToMaximum < 13.0 ? g * 200 * m : g * modulationToMaximum;
        QVERIFY(std::abs(f.flickerModulationAmplitude() - expectedModulation)
                < 2e-3 * expectedModulation);
        // The level is the weighted tone over the DC level in decibels: 20 log10(0.01 x 0.3),
        // about -50.5 dB, for the 100 Hz row.
        QVERIFY(std::abs(f.flickerLevel()
                         - 20 * std::log10(Flicker::scalingFactor(frequency) * amplitude / dc))
                < 1e-2);
    }

    // A 50 % square wave between low and high: percent flicker
    // (high - low) / (high + low) and flicker index (high - low) / 4 / mean.
    void squareWaveGivesItsModulation_data()
    {
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("low");
        // The mean is 100, so percent flicker is 100 x 100 / 200 = 50 and the flicker index 100 /
        // 4 / 100 = 0.25.
        QTest::newRow("150/50") << 150.0 << 50.0;
        QTest::newRow("100/0") << 100.0 << 0.0;
        QTest::newRow("20/19") << 20.0 << 19.0;
    }

    void squareWaveGivesItsModulation()
    {
        QFETCH(double, high);
        QFETCH(double, low);
        double const rate = 4096.0;
        // A period of 64 samples at 4096 Hz is 64 Hz, and the record holds exactly 64 cycles.
        Flicker const f(1.0 / rate, square(4096, 64, high, low), 0, 1000, 0.0);
        QCOMPARE(f.status(), 0);
        QVERIFY(std::abs(f.flickerFrequency() - 64.0) < 0.05);
        double const mean = (high + low) / 2;
        QVERIFY(std::abs(f.flickerDCLevel() - mean) < 1e-4 * mean);
        QVERIFY2(std::abs(f.percentFlicker() - 100 * (high - low) / (high + low)) < 1e-6,
                 qPrintable(QString::number(f.percentFlicker())));
        QVERIFY2(std::abs(f.flickerIndex() - (high - low) / 4 / mean) < 0.01,
                 qPrintable(QString::number(f.flickerIndex())));
    }

    // The loops over samples and bins give the same results to the last
    // bit whether they take four values an instruction or two: a sine of
    // the longest record with the search open and limited, a square wave,
    // a record with a level the cycles straddle unevenly and one whose
    // cycles end anywhere.
    void wideAndNarrowLoopsAgree_data()
    {
        QTest::addColumn<QVector<double>>("samples");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("search");
        QTest::addColumn<double>("percentFlicker");
        // The 700 Hz tone and a ripple that repeats after seven samples make the cycles unequal,
        // since seven does not divide the record length.
        QVector<double> uneven = sine(8192, 8192.0, 100.0, 40.0, 10.0);
        for (int i = 0; i < uneven.size(); ++i)
            uneven[i] += 3.0 * std::sin(2 * M_PI * 700.0 * i / 8192.0) + (i % 7) * 0.01;
        // Percent flicker 100 (max - min) / (max + min) of each cycle; -1
        // where only the agreement is checked.
        QTest::newRow("sine, 32768 samples, open search")
            << sine(32768, 32768.0, 120.0, 100.0, 30.0) << 32768.0 << 0.0 << 30.0;
        // The search limit lies above the 120 Hz tone, so the same peak is found although fewer
        // bins are searched.
        QTest::newRow("sine, 32768 samples, search to 200 Hz")
            << sine(32768, 32768.0, 120.0, 100.0, 30.0) << 32768.0 << 200.0 << 30.0;
        QTest::newRow("square 150/50") << square(4096, 64, 150.0, 50.0) << 4096.0 << 0.0 << 50.0;
        QTest::newRow("two tones and a ripple") << uneven << 8192.0 << 0.0 << -1.0;
        // Cycles of 84.5 samples, so that their loops end on every remainder
        // of eight, with values whose sums round at every addition.
        QVector<double> ragged = sine(8192, 8192.0, 97.0, 100.0, 20.0);
        // The added digits run through the remainders of 1013 and are divided by 3000, which gives
        // fractions a double cannot hold exactly. The largest product, 8191 x 7919, still fits an
        // int.
        for (int i = 0; i < ragged.size(); ++i)
            ragged[i] += ((i * 7919) % 1013) / 3.0e3;
        QTest::newRow("ragged cycles, many digits") << ragged << 8192.0 << 0.0 << -1.0;
    }

    void wideAndNarrowLoopsAgree()
    {
        QFETCH(QVector<double>, samples);
        QFETCH(double, rate);
        QFETCH(double, search);
        QFETCH(double, percentFlicker);
        // The setting has to be made before the analysis is constructed, since that is when the
        // loops run. The spectrum comes first in the result and the single values follow in a
        // fixed order that the lookup of percent flicker below relies on.
        auto results = [&](bool wide) {
            Spectrane::Internal::setWideVectors(wide);
            Flicker const f(1.0 / rate, samples, 0.0, 1000.0, search);
            QVector<double> r = f.frequencyAmplitudes();
            r << f.flickerFrequency() << f.flickerLevel() << f.percentFlicker() << f.flickerIndex()
              << f.flickerModulationAmplitude() << f.maximumFrequency() << f.minimumFrequency()
              << f.totalFrequencyAmplitude() << f.flickerDCLevel() << f.minimumFrequencyIndex()
              << f.maximumFrequencyIndex() << f.maximumFlickerLevelIndex() << f.maximumAmplitude()
              << f.minimumAmplitude() << f.maximumAmplitudeIndex() << f.minimumAmplitudeIndex()
              << f.status();
            return r;
        };
        QVector<double> const wide = results(true);
        QVector<double> const narrow = results(false);
        // Later tests expect the wide loops, so they are turned on again before a check can leave
        // this function.
        Spectrane::Internal::setWideVectors(true);
        // The sizes are compared first because memcmp reads the wide result's length from both.
        QCOMPARE(wide.size(), narrow.size());
        // Comparing bytes is stricter than ==, as it tells 0.0 from -0.0, and it still accepts
        // identical NaN values.
        QVERIFY(
            std::memcmp(wide.constData(), narrow.constData(), sizeof(double) * size_t(wide.size()))
            == 0);
        // The spectrum has as many entries as the record has samples; flicker frequency and level
        // follow it, so percent flicker is at offset 2.
        double const found = wide.at(samples.size() + 2);
        if (percentFlicker >= 0)
            QVERIFY2(std::abs(found - percentFlicker) < 0.05 * percentFlicker,
                     qPrintable(QString::number(found)));
    }

    // The analysis finds the record's extremes while it converts the
    // samples for the transform: the first of equal extremes, a NaN first
    // sample both of them, also for records the transform refuses, with the
    // wide loops on and off.
    void recordExtremes_data()
    {
        QTest::addColumn<QVector<double>>("samples");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<int>("maximumIndex");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<int>("minimumIndex");
        // Lays the given values over a square wave between 60 and 40, so that 90 and 10 stand out
        // as the extremes.
        auto placed = [](int n, QVector<QPair<int, double>> const &values) {
            QVector<double> x = square(n, 16, 60.0, 40.0);
            for (auto const &each : values)
                x[each.first] = each.second;
            return x;
        };
        double const nan = std::nan("");
        QTest::newRow("largest first, smallest last")
            << placed(1024, { { 0, 90.0 }, { 1023, 10.0 } }) << 90.0 << 0 << 10.0 << 1023;
        QTest::newRow("smallest first, largest last")
            << placed(32768, { { 0, 10.0 }, { 32767, 90.0 } }) << 90.0 << 32767 << 10.0 << 0;
        // The maxima are 2300 samples apart, the minima next to each other. In both cases the
        // lower index has to win, also when a loop looks at several samples together.
        QTest::newRow("equal extremes far apart")
            << placed(4096, { { 3000, 90.0 }, { 700, 90.0 }, { 2500, 10.0 }, { 2501, 10.0 } })
            << 90.0 << 700 << 10.0 << 2500;
        QTest::newRow("a square wave, its first high and low")
            << square(1024, 16, 60.0, 40.0) << 60.0 << 0 << 40.0 << 8;
        // The smallest value 1.0 occurs at 1 and 3; the first counts.
        QTest::newRow("four samples")
            << QVector<double> { 2.0, 1.0, 3.0, 1.0 } << 3.0 << 2 << 1.0 << 1;
        // 1000 is not a power of two, so there is no spectrum, but the extremes are still
        // expected.
        QTest::newRow("refused length")
            << placed(1000, { { 999, 90.0 }, { 998, 10.0 } }) << 90.0 << 999 << 10.0 << 998;
        QTest::newRow("a NaN later is passed over")
            << placed(1024, { { 1, nan }, { 500, 90.0 }, { 600, 10.0 } }) << 90.0 << 500 << 10.0
            << 600;
        QTest::newRow("a NaN first is both")
            << placed(1024, { { 0, nan }, { 500, 90.0 }, { 600, 10.0 } }) << nan << 0 << nan << 0;
    }

    void recordExtremes()
    {
        QFETCH(QVector<double>, samples);
        QFETCH(double, maximum);
        QFETCH(int, maximumIndex);
        QFETCH(double, minimum);
        QFETCH(int, minimumIndex);
        // NaN is not equal to itself, so the rows that expect NaN need this comparison.
        auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        for (bool wide : { true, false }) {
            Spectrane::Internal::setWideVectors(wide);
            Flicker const f(1.0 / 1024, samples, 0, 100, 0.0);
            QVERIFY2(same(f.maximumAmplitude(), maximum),
                     qPrintable(QString::number(f.maximumAmplitude())));
            QCOMPARE(f.maximumAmplitudeIndex(), maximumIndex);
            QVERIFY2(same(f.minimumAmplitude(), minimum),
                     qPrintable(QString::number(f.minimumAmplitude())));
            QCOMPARE(f.minimumAmplitudeIndex(), minimumIndex);
            // The constructor with a calibration has to find the same places.
            Flicker const calibrated(1.0 / 1024, samples, 0, 100, 0.0, 2.0, 1);
            QCOMPARE(calibrated.maximumAmplitudeIndex(), maximumIndex);
            QCOMPARE(calibrated.minimumAmplitudeIndex(), minimumIndex);
        }
        Spectrane::Internal::setWideVectors(true);
    }

    // A series analysed keeps the extremes it holds, even after a sample
    // was changed without working them out again.
    void analysedSeriesKeepsItsExtremes()
    {
        // The constructor finds 60 at place 0 and 40 at place 8. The 99 written afterwards is
        // larger than both, so the analysis would report it if it searched again.
        Spectrane::Temporal series(1.0 / 1024, square(1024, 16, 60.0, 40.0), 0, 100);
        series[5] = 99.0;
        Flicker const f(series, 0.0);
        QCOMPARE(f.maximumAmplitude(), 60.0);
        QCOMPARE(f.maximumAmplitudeIndex(), 0);
        QCOMPARE(f.minimumAmplitudeIndex(), 8);
    }

    void simulatedSine()
    {
        // 1024 samples at 40960 Hz make bins 40 Hz wide, so the 120 Hz tone sits in bin 3.
        Flicker const f = Flicker::simulate(1);
        QCOMPARE(f.timeAmplitudes().size(), 1024);
        QCOMPARE(f.samplingRate(), 40960.0);
        QVERIFY(std::abs(f.flickerDCLevel() - 50.0) < 1e-4);
        QCOMPARE(int(f.maximumFrequencyIndex() + 0.5), 3);
        QVERIFY(f.flickerFrequency() < 120.0 && f.flickerFrequency() > 119.0);
        QVERIFY(std::abs(f.percentFlicker() - 100.0) < 0.1);
        // The tone's amplitude equals the DC level and its weight is 0.01: 20 log10(0.01) = -40
        // dB.
        QVERIFY(std::abs(f.flickerLevel() - -40.0) < 0.01);
        // Weighted, the swing over the maximum is 100 x 0.01 = 1, below 13, so the swing over the
        // DC level counts: 200 x 0.01 = 2.
        QVERIFY(std::abs(f.flickerModulationAmplitude() - 2.0) < 0.01);
        QCOMPARE(f.status(), 0);
        QCOMPARE(f.maximumflickerSearchFrequency(), 0.0);
        // The frequency list covers half as many bins as there are samples.
        QCOMPARE(f.frequencies().size(), 512);
        QCOMPARE(f.frequencies().at(3), 120.0);
    }

    void simulatedPulse()
    {
        Flicker const f = Flicker::simulate(0);
        QVERIFY(std::abs(f.flickerDCLevel() - 75.0) < 1e-4);
        QVERIFY(std::abs(f.flickerFrequency() - 24.9) < 0.1);
        QCOMPARE(f.status(), 0);
        // For the pulse, percent flicker 0 goes together with an index of 0.5; neither value
        // follows from the other here.
        QCOMPARE(f.percentFlicker(), 0.0);
        QCOMPARE(f.flickerIndex(), 0.5);
    }

    void simulatedWaveformsAreAnalysed_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("dc");
        QTest::newRow("cosine") << 2 << 50.0;
        QTest::newRow("square") << 3 << 50.0;
        QTest::newRow("triangle") << 4 << 50.0;
    }

    void simulatedWaveformsAreAnalysed()
    {
        QFETCH(int, type);
        QFETCH(double, dc);
        Flicker const f = Flicker::simulate(type);
        QCOMPARE(f.timeAmplitudes().size(), 1024);
        QVERIFY(std::abs(f.flickerDCLevel() - dc) < 0.5);
        QVERIFY2(f.flickerFrequency() > 115.0 && f.flickerFrequency() < 125.0,
                 qPrintable(QString::number(f.flickerFrequency())));
        QVERIFY(f.percentFlicker() > 90.0);
        QCOMPARE(f.status(), 0);
        QCOMPARE(f.maximumAmplitudeLimit(), 50.0);
    }

    void unknownSimulationIsEmpty()
    {
        // A type without a waveform gives an empty series with zero results and not an error.
        Flicker const f = Flicker::simulate(7);
        QVERIFY(f.isEmpty());
        QVERIFY(allZero(f));
        QCOMPARE(f.flickerLevel(), 0.0);
    }

    void oneShortCycleGivesStatusOne()
    {
        // The eight samples hold one period and last 8 ms, which is 125 Hz. The frequency found is
        // slightly lower, about 123.6 Hz, so the record covers 123.6 x 0.008 = 0.99 cycles. No
        // whole cycle can be measured: status 1 and percent flicker 0.
        Flicker const f(0.001, sine(8, 8.0, 1.0, 100.0, 50.0), 0, 200, 0.0);
        QVERIFY2(std::abs(f.flickerFrequency() - 123.6) < 0.5,
                 qPrintable(QString::number(f.flickerFrequency())));
        QVERIFY(f.cycleCount(f.flickerFrequency()) < 1.0);
        QCOMPARE(f.status(), 1);
        QCOMPARE(f.percentFlicker(), 0.0);
    }

    // Two tones: the search frequency decides which one is the flicker
    // frequency, while the weighting favours 50 Hz for the level.
    void searchFrequencyLimitsThePeak()
    {
        QVector<double> x(1024);
        for (int i = 0; i < 1024; ++i) {
            double const t = i / 1024.0;
            x[i] = 100 + 10 * std::sin(2 * M_PI * 50 * t) + 20 * std::sin(2 * M_PI * 100 * t);
        }
        // The limit of 50 Hz is inclusive, as the 50 Hz tone must still be found.
        Flicker const limited(1.0 / 1024, x, 0, 200, 50.0);
        QVERIFY(limited.flickerFrequency() < 50.0 && limited.flickerFrequency() > 49.5);
        QCOMPARE(limited.maximumFlickerLevelIndex(), 50.0);
        Flicker const open(1.0 / 1024, x, 0, 200, 0.0);
        QVERIFY(open.flickerFrequency() < 100.0 && open.flickerFrequency() > 99.5);
        // The level goes by weighted amplitude: 100 Hz counts 20 x 0.01 = 0.2, and 50 Hz counts
        // more despite its smaller amplitude. The search limit makes no difference to it.
        QCOMPARE(open.maximumFlickerLevelIndex(), 50.0);
        // The sum is 10 + 20; the DC level of 100 is not part of it.
        QVERIFY(std::abs(open.totalFrequencyAmplitude() - 30.0) < 1e-3);
    }

    void scalingFactor_data()
    {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("factor");
        // The rows on both sides of 20 Hz fix the weight at 1 at the low end, those at 60 and 1000
        // Hz fix it at 0.01 at the high end, and the others take points on the falling stretch
        // between.
        QTest::newRow("19.9") << 19.9 << 1.0;
        QTest::newRow("20") << 20.0 << 1.0;
        QTest::newRow("25") << 25.0 << 0.854;
        QTest::newRow("45") << 45.0 << 0.376;
        QTest::newRow("59") << 59.0 << 0.0341;
        QTest::newRow("60") << 60.0 << 0.01;
        QTest::newRow("1000") << 1000.0 << 0.01;
    }

    void scalingFactor()
    {
        QFETCH(double, frequency);
        QFETCH(double, factor);
        QVERIFY2(std::abs(Flicker::scalingFactor(frequency) - factor) < 1e-6,
                 qPrintable(QString::number(Flicker::scalingFactor(frequency), 'g', 10)));
    }

    void copiesKeepTheResults()
    {
        Flicker const original = Flicker::simulate(1);
        Flicker copy(original);
        QCOMPARE(copy.flickerFrequency(), original.flickerFrequency());
        QCOMPARE(copy.flickerLevel(), original.flickerLevel());
        QCOMPARE(copy.percentFlicker(), original.percentFlicker());
        QCOMPARE(copy.flickerIndex(), original.flickerIndex());
        QCOMPARE(copy.status(), original.status());
        QVERIFY(copy == original);
        Flicker assigned;
        assigned = original;
        QCOMPARE(assigned.flickerModulationAmplitude(), original.flickerModulationAmplitude());
        QVERIFY(assigned == original);

        // Equality looks at the spectrum; operator[] reaches a spectrum bin.
        Flicker const again = Flicker::simulate(1);
        // This is a second analysis with storage of its own, so the equality comes from the values
        // and not from shared data.
        QVERIFY(again == original);
        QCOMPARE(again[3], again.frequencyAmplitudes().at(3));
        // Writing to the copy must not reach the original, whose bin 3 keeps an amplitude near 50.
        copy[3] = 0.0;
        QVERIFY(copy != original);
        QVERIFY(original[3] > 40.0);
    }

    void analysesATemporalSeries()
    {
        // The factor 2.0 and type 0 are given to the series, and the analysis has to take them
        // over. The second analysis below gets them directly and must find the same frequency.
        Spectrane::Temporal const t(1.0 / 4096, sine(4096, 4096, 100, 100, 30), 0, 200, 2.0, 0);
        Flicker const f(t, 0.0);
        QCOMPARE(f.calibrationFactor(), 2.0);
        QCOMPARE(f.photometricType(), 0);
        QVERIFY(std::abs(f.percentFlicker() - 30.0) < 0.1);
        Flicker const g(1.0 / 4096, sine(4096, 4096, 100, 100, 30), 0, 200, 0.0, 2.0, 0);
        QCOMPARE(g.flickerFrequency(), f.flickerFrequency());
        QCOMPARE(g.calibrationFactor(), 2.0);
    }

    void fromFrequencyData()
    {
        // Only the spectrum is handed on. The peak and the flicker frequency can be found from it,
        // but the measures that need samples over time stay 0.
        Flicker const source(1.0 / 1024, sine(1024, 1024, 40, 100, 30), 0, 200, 0.0);
        Flicker const f
            = Flicker::fromFrequencyData(1.0 / 1024, source.frequencyAmplitudes(), 0, 200, 0.0);
        // The DC level was taken out of the given spectrum, so it reads 0.
        QCOMPARE(f.flickerDCLevel(), 0.0);
        QCOMPARE(f.maximumFrequencyIndex(), source.maximumFrequencyIndex());
        QCOMPARE(f.flickerFrequency(), source.flickerFrequency());
        QCOMPARE(f.percentFlicker(), 0.0);
        QCOMPARE(f.flickerIndex(), 0.0);
    }

    // Records the transform refuses or that hold no usable data give a
    // defined all-zero result, never a crash.
    void unusableRecordsGiveZero_data()
    {
        QTest::addColumn<double>("interval");
        QTest::addColumn<QVector<double>>("samples");
        QTest::addColumn<bool>("hasSpectrum");
        QTest::newRow("empty") << 0.001 << QVector<double>() << false;
        QTest::newRow("one sample") << 0.001 << QVector<double> { 5.0 } << false;
        QTest::newRow("not a power of two") << 0.001 << sine(1000, 1000, 50, 10, 5) << false;
        // Twice the longest length that is accepted, 32768.
        QTest::newRow("too long") << 0.001 << sine(65536, 1000, 50, 10, 5) << false;
        // The transform itself does not need the interval, so a spectrum exists even where no
        // frequency can be given.
        QTest::newRow("zero interval") << 0.0 << sine(1024, 1024, 50, 10, 5) << true;
        QTest::newRow("negative interval") << -0.001 << sine(1024, 1024, 50, 10, 5) << true;
        QVector<double> withNan = sine(1024, 1024, 50, 10, 5);
        // One NaN enters every sum of the transform, so the whole spectrum is unusable and none is
        // kept.
        withNan[100] = std::nan("");
        QTest::newRow("nan sample") << 0.001 << withNan << false;
        QVector<double> withInf = sine(1024, 1024, 50, 10, 5);
        withInf[7] = HUGE_VAL;
        QTest::newRow("infinite sample") << 0.001 << withInf << false;
        // The interval is positive but so small that 1 / 1e-320 overflows to infinity. The row
        // falls into neither branch of the test and checks that the results stay finite.
        QTest::newRow("denormal interval") << 1e-320 << sine(1024, 1024, 50, 10, 5) << true;
    }

    void unusableRecordsGiveZero()
    {
        QFETCH(double, interval);
        QFETCH(QVector<double>, samples);
        QFETCH(bool, hasSpectrum);
        Flicker const f(interval, samples, 0, 100, 120.0);
        QCOMPARE(!f.frequencyAmplitudes().isEmpty(), hasSpectrum);
        // With a spectrum but no usable interval the DC level can still be known, so only the four
        // flicker measures have to be zero.
        if (interval <= 0) {
            QVERIFY(allZero(f));
            QCOMPARE(f.status(), 0);
        } else if (!hasSpectrum) {
            QVERIFY(allZero(f));
            QCOMPARE(f.status(), 0);
            QCOMPARE(f.flickerDCLevel(), 0.0);
            QCOMPARE(f.flickerLevel(), 0.0);
        }
        QVERIFY(std::isfinite(f.percentFlicker()));
        QVERIFY(std::isfinite(f.flickerIndex()));
    }

    // A steady light has no flicker: no frequency and no modulation, with
    // nothing to report in its status.
    void steadyLightHasNoFlickerFrequency_data()
    {
        QTest::addColumn<double>("interval");
        QTest::addColumn<QVector<double>>("samples");
        QTest::newRow("1024 at 100") << 0.001 << QVector<double>(1024, 100.0);
        QTest::newRow("1024 dark") << 0.001 << QVector<double>(1024, 0.0);
        QTest::newRow("two equal") << 0.5 << QVector<double> { 5.0, 5.0 };
        QTest::newRow("64 at 3, no search limit") << 1.0 / 960 << QVector<double>(64, 3.0);
    }

    void steadyLightHasNoFlickerFrequency()
    {
        QFETCH(double, interval);
        QFETCH(QVector<double>, samples);
        Flicker const f(interval, samples, 0, 100, 120.0);
        QCOMPARE(f.flickerFrequency(), 0.0);
        QCOMPARE(f.percentFlicker(), 0.0);
        QCOMPARE(f.flickerIndex(), 0.0);
        QCOMPARE(f.status(), 0);
    }

    // The shortest record with a spectrum. The mean of 1 and 3 is 2, and their difference gives
    // bin 1 the value 2. That bin is half the sampling rate, and the peak index stays 0.
    void twoSamplesAreTransformed()
    {
        Flicker const f(0.5, { 1.0, 3.0 }, 0, 5, 0.0);
        QCOMPARE(f.frequencyAmplitudes().size(), 2);
        QCOMPARE(f.flickerDCLevel(), 2.0);
        QCOMPARE(f.frequencyAmplitudes().at(1), 2.0);
        QCOMPARE(f.maximumFrequencyIndex(), 0.0);
    }

    // Analyses of records of different lengths run on several threads at
    // once (the transform's plans are made under a lock).
    void analysesRunConcurrently()
    {
        // The threads only count failures. The Qt Test macros return from the function they stand
        // in, which would be the lambda, so the check waits until all threads have been joined.
        std::atomic<int> failures { 0 };
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t) {
            threads.emplace_back([t, &failures] {
                for (int r = 0; r < 20; ++r) {
                    // Lengths run from 64 to 16384. In the same round the six threads have six
                    // different lengths, so several plans are wanted at about the same time.
                    int const n = 1 << (6 + (t + r) % 9);
                    // With the rate equal to n the record lasts one second and holds eight cycles
                    // at any length.
                    Flicker const f(1.0 / n, sine(n, n, 8, 100, 40), 0, 200, 0.0);
                    if (std::abs(f.percentFlicker() - 40.0) > 1.0)
                        ++failures;
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(failures.load(), 0);
    }

    // Measures of one chosen cycle.
    void cycleMeasuresOfASquareWave_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<double>("modulation");
        // 16 Hz: weight 1, modulation to maximum 100 %; 64 Hz: weight 0.01,
        // 1 % is below 13 so the DC-referred modulation 200 % x 0.01 is used.
        QTest::newRow("16 Hz") << 64 << 100.0;
        QTest::newRow("64 Hz") << 16 << 2.0;
    }

    void cycleMeasuresOfASquareWave()
    {
        QFETCH(int, period);
        QFETCH(double, modulation);
        Flicker const f(1.0 / 1024, square(1024, period, 100.0, 0.0), 0, 100, 0.0);
        // A period of 64 samples is 16 Hz. The record lasts one second, so the cycle count equals
        // the frequency.
        double const frequency = 1024.0 / period;
        QCOMPARE(f.cycleCount(frequency), 1024.0 / period);
        QCOMPARE(f.percentFlicker(frequency, 2, 0), 100.0);
        // Half the cycle at 100 and half at 0 average 50, and the index is 100 / 4 / 50 = 0.5.
        QCOMPARE(f.averageArea(frequency, 2), 50.0);
        QCOMPARE(f.flickerIndex(frequency, 2, 0), 0.5);
        QVERIFY(std::abs(f.flickerModulationAmplitude(frequency, 2, 0) - modulation) < 1e-6);
    }

    void cycleSelection()
    {
        // A ramp spanning four cycles of 4 Hz: the mean of a cycle tells
        // which one was measured.
        QVector<double> ramp(1024);
        for (int i = 0; i < 1024; ++i)
            ramp[i] = i;
        Flicker const f(1.0 / 1024, ramp, 0, 1024, 0.0);
        QCOMPARE(f.cycleCount(4.0), 4.0);
        // Cycle 0 covers samples 0 to 255, with mean 127.5; cycle 2 covers 512 to 767, with mean
        // 639.5.
        QCOMPARE(f.averageArea(4.0, 0), 127.5);
        QCOMPARE(f.averageArea(4.0, 2), 639.5);
        // Cycle numbers 7 and -1 do not exist and give the value of cycle 2, the middle one of
        // four.
        QCOMPARE(f.averageArea(4.0, 7), 639.5);
        QCOMPARE(f.averageArea(4.0, -1), 639.5);
        // Cycle 4 is accepted as asked and lies past the last sample.
        QCOMPARE(f.averageArea(4.0, 4), 0.0);
        QCOMPARE(f.percentFlicker(4.0, 4, 0), 0.0);
        // A cycle of 3 Hz ends between two samples: the end value is
        // interpolated and weighted by its fraction.
        double const spc = 1024.0 / 3.0;
        double const last = spc - 1;
        double const e = std::floor(last);
        double const frac = last - e;
        // A cycle has 341.33 samples, so last is 340.33. Samples 0 to 340 sum to 57970, the end
        // value adds 340.33, and the divisor is 341.33: about 170.83.
        double const expected = ((e * (e + 1) / 2) + (e + frac)) / (e + 1 + frac);
        QVERIFY(std::abs(f.averageArea(3.0, 0) - expected) < 1e-9);
    }

    void cycleMeasuresWithoutARateAreZero()
    {
        // Interval 0 gives sampling rate 0, so a cycle has no length in samples.
        Flicker const f(0.0, square(1024, 64, 100, 0), 0, 100, 0.0);
        QCOMPARE(f.averageArea(16, 1), 0.0);
        QCOMPARE(f.percentFlicker(16, 1, 0), 0.0);
        QCOMPARE(f.flickerIndex(16, 1, 0), 0.0);
        QCOMPARE(f.flickerModulationAmplitude(16, 1, 0), 0.0);
        Flicker const g(1.0 / 1024, square(1024, 64, 100, 0), 0, 100, 0.0);
        // Here the rate is usable but the frequency is zero, negative or NaN, which must give 0 as
        // well.
        QCOMPARE(g.percentFlicker(0.0, 0, 0), 0.0);
        QCOMPARE(g.averageArea(-5.0, 0), 0.0);
        QCOMPARE(g.flickerIndex(std::nan(""), 0, 0), 0.0);
    }

    void stroboscopicFormulas()
    {
        QVERIFY(std::abs(Flicker::maximumPercentFlicker(100) - 10.4) < 1e-12);
        QVERIFY(std::abs(Flicker::stroboscopicEffectDetection(100, 0) - 58.333333333) < 1e-6);
        QCOMPARE(Flicker::stroboscopicEffectBorderlineFrequency(1), -73.0);
        // Modulation 0 has no borderline frequency; the result is infinite and not an error value.
        QVERIFY(std::isinf(Flicker::stroboscopicEffectBorderlineFrequency(0)));
        QCOMPARE(Flicker::stroboscopicEffectAcceptability(100, 100), 0.0);
        QCOMPARE(Flicker::stroboscopicEffectAcceptability(100, 0), 2.0);
        QVERIFY(std::abs(Flicker::scaleToObserver(10, 10, 100) - 20 * std::log10(0.2)) < 1e-12);
        // A zero last argument gives 0 where the formula would divide by it.
        QCOMPARE(Flicker::scaleToObserver(10, 10, 0), 0.0);
    }
};

VISTREL_TEST(TestFlicker)
#include "tst_flicker.moc"
