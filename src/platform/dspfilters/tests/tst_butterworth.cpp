/*
 * Checks the Butterworth designs in two ways: by evaluating a cascade's response at single
 * frequencies, and by running samples through SimpleFilter and measuring what comes out. Reference
 * cases go from a JSON file through QTest's data rows into design(), which builds the cascade, and
 * gainDb() turns its response into decibels for the comparison. The other tests set up their
 * designs directly, for the half-power corners, for processing in place and for parameters that
 * setup() has to refuse.
 */
#include <dspfilters/butterworth.h>
#include <dspfilters/simplefilter.h>
#include <testsupport/testregistry.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Builds the design that a reference case names; null for an unknown type.
std::unique_ptr<Dsp::Cascade> design(QJsonObject const &c, bool *ok)
{
    // An absent key reads as 0 or an empty string rather than as an error. A missing order thus
    // becomes 0, one of the values that refusesImpossibleDesigns() expects setup() to turn down.
    QString const type = c.value("type").toString();
    int const order = c.value("order").toInt();
    double const rate = c.value("sampleRate").toDouble();
    double const f = c.value("frequency").toDouble();
    // Used by the band and shelf designs only. For the band pass it is the full width around the
    // centre: 5000 with width 2000 has its edges at 4000 and 6000.
    double const p = c.value("parameter").toDouble();
    if (type == "lowpass") {
        auto d = std::make_unique<Dsp::Butterworth::LowPass>();
        *ok = d->setup(order, rate, f);
        // A refused setup still returns the object. Null therefore means an unknown type and
        // nothing else, and the caller has to check both the pointer and ok.
        return d;
    }
    if (type == "highpass") {
        auto d = std::make_unique<Dsp::Butterworth::HighPass>();
        *ok = d->setup(order, rate, f);
        return d;
    }
    if (type == "bandpass") {
        auto d = std::make_unique<Dsp::Butterworth::BandPass>();
        *ok = d->setup(order, rate, f, p);
        return d;
    }
    if (type == "bandstop") {
        auto d = std::make_unique<Dsp::Butterworth::BandStop>();
        *ok = d->setup(order, rate, f, p);
        return d;
    }
    if (type == "lowshelf") {
        auto d = std::make_unique<Dsp::Butterworth::LowShelf>();
        *ok = d->setup(order, rate, f, p);
        return d;
    }
    *ok = false;
    return nullptr;
}

double gainDb(Dsp::Cascade const &cascade, double frequency, double rate)
{
    // response() takes the frequency as a fraction of the sample rate: 1200 Hz at 48000 Hz is
    // asked for as 0.025.
    double const m = std::abs(cascade.response(frequency / rate));
    // The logarithm of 0 is minus infinity, so magnitudes down at 1e-300, which is -6000 dB, are
    // reported as that floor and the result stays finite.
    return m > 1e-300 ? 20.0 * std::log10(m) : -6000.0;
}

} // namespace

class TestButterworth : public QObject
{
    Q_OBJECT

private slots:
    // Frequency responses against scipy.signal (generated once by
    // tests/data/make_butterworth_reference.py): orders 1, 2, 7 and 50 of
    // every design, pass band, corner and stop band.
    void matchesTheReferenceResponses_data()
    {
        QTest::addColumn<QJsonObject>("reference");
        QTest::addColumn<QJsonArray>("frequencies");
        QFile file(QStringLiteral(TEST_SOURCE_DIR "/tests/data/butterworth_reference.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject const root = QJsonDocument::fromJson(file.readAll()).object();
        QJsonArray const frequencies = root.value("frequencies").toArray();
        QJsonArray const cases = root.value("cases").toArray();
        // Five design types times four orders. Unreadable JSON parses to an empty object and would
        // otherwise leave a test without rows instead of a failure.
        QCOMPARE(cases.size(), 20);
        for (QJsonValue const &value : cases) {
            QJsonObject const c = value.toObject();
            QByteArray const name = c.value("type").toString().toLatin1() + " order "
                + QByteArray::number(c.value("order").toInt());
            QTest::newRow(name.constData()) << c << frequencies;
        }
    }

    void matchesTheReferenceResponses()
    {
        QFETCH(QJsonObject, reference);
        QFETCH(QJsonArray, frequencies);
        bool ok = false;
        std::unique_ptr<Dsp::Cascade> const cascade = design(reference, &ok);
        // Has to come before the first use of the pointer, which is null for an unknown type.
        QVERIFY(cascade);
        QVERIFY(ok);
        int const order = reference.value("order").toInt();
        QString const type = reference.value("type").toString();
        // One stage holds up to two poles. An order 7 low pass has 7 poles and needs (7 + 1) / 2 =
        // 4 stages, the last pole alone in its own; a band design doubles the poles to 14 and so
        // needs 7.
        int const expectedStages = type.startsWith("band") ? order : (order + 1) / 2;
        QCOMPARE(cascade->numStages(), expectedStages);

        double const rate = reference.value("sampleRate").toDouble();
        QJsonArray const expected = reference.value("gainDb").toArray();
        QCOMPARE(expected.size(), frequencies.size());
        for (int i = 0; i < frequencies.size(); ++i) {
            double const f = frequencies.at(i).toDouble();
            double const want = expected.at(i).toDouble();
            double const got = gainDb(*cascade, f, rate);
            if (want < -250.0) {
                // Deep stop band: both far below anything measurable.
                QVERIFY2(got < -200.0, qPrintable(QString("%1 Hz: %2 dB").arg(f).arg(got)));
                continue;
            }
            // A fixed part for gains near 0 dB plus a part that grows with the attenuation: at
            // -200 dB the allowance is 1e-6 + 2e-5 = 2.1e-5 dB.
            double const tolerance = 1e-6 + 1e-7 * std::abs(want);
            QVERIFY2(std::abs(got - want) <= tolerance,
                     qPrintable(QString("%1 Hz: %2 dB, expected %3 dB").arg(f).arg(got).arg(want)));
        }
    }

    void cornerGainIsMinusThreeDecibels_data()
    {
        QTest::addColumn<int>("order");
        // Odd and even orders up to 50, the largest one the tests expect to be accepted; 51 is
        // among the refused designs below.
        for (int order : { 1, 2, 3, 7, 8, 25, 50 })
            QTest::newRow(qPrintable(QString::number(order))) << order;
    }

    void cornerGainIsMinusThreeDecibels()
    {
        QFETCH(int, order);
        // Half the power is about -3.0103 dB. The rounded -3 would miss the 1e-9 tolerance used
        // here.
        double const halfPower = 10.0 * std::log10(0.5);
        Dsp::Butterworth::LowPass low;
        QVERIFY(low.setup(order, 48000.0, 1200.0));
        QVERIFY(std::abs(gainDb(low, 1200.0, 48000.0) - halfPower) < 1e-9);
        Dsp::Butterworth::HighPass high;
        QVERIFY(high.setup(order, 48000.0, 1200.0));
        QVERIFY(std::abs(gainDb(high, 1200.0, 48000.0) - halfPower) < 1e-9);
        Dsp::Butterworth::BandPass band;
        QVERIFY(band.setup(order, 48000.0, 5000.0, 2000.0));
        // Centre 5000 and width 2000 give the edges 5000 - 1000 and 5000 + 1000; both must sit at
        // half power whatever the order.
        QVERIFY(std::abs(gainDb(band, 4000.0, 48000.0) - halfPower) < 1e-9);
        QVERIFY(std::abs(gainDb(band, 6000.0, 48000.0) - halfPower) < 1e-9);
    }

    // The running filter delivers the designed response: a sine well inside
    // the pass band keeps its amplitude, one in the stop band is removed, and
    // the steady state matches |H(f)| at the corner.
    void processingFollowsTheDesign()
    {
        double const rate = 1000.0;
        Dsp::SimpleFilter<Dsp::Butterworth::LowPass, 1> filter;
        QVERIFY(filter.setup(8, rate, 100.0));
        for (double f : { 20.0, 100.0, 200.0 }) {
            // Clears what the previous sine left in the stages, so that each frequency starts from
            // silence.
            filter.reset();
            std::vector<double> x(4000);
            for (size_t i = 0; i < x.size(); ++i)
                x[i] = std::sin(2 * M_PI * f * double(i) / rate);
            // process() expects one sample pointer per channel, hence an array of one for this
            // mono filter.
            double *channels[] = { x.data() };
            filter.process(int(x.size()), channels);
            // Amplitude from the power over whole periods of the steady state.
            double power = 0;
            // The first 2000 samples are left out because they hold the settling of the filter.
            // The other 2000 last two seconds, which is 40, 200 and 400 whole periods of the three
            // sines.
            for (size_t i = 2000; i < x.size(); ++i)
                power += x[i] * x[i];
            // A sine of amplitude A has a mean square of A * A / 2 over whole periods, so doubling
            // the mean before the root gives A back.
            double const peak = std::sqrt(2.0 * power / 2000.0);
            double const expected = std::abs(filter.response(f / rate));
            QVERIFY2(std::abs(peak - expected) < 2e-3,
                     qPrintable(QString("%1 Hz: %2 vs %3").arg(f).arg(peak).arg(expected)));
        }
    }

    void processesSinglePrecisionInPlace()
    {
        Dsp::SimpleFilter<Dsp::Butterworth::HighPass, 1> filter;
        QVERIFY(filter.setup(4, 1000.0, 50.0));
        std::vector<float> x(2000, 1.0f);
        float *channels[] = { x.data() };
        filter.process(int(x.size()), channels);
        // A constant is blocked by a high pass.
        QVERIFY(std::abs(x.back()) < 1e-4f);
        // The onset of the constant is a jump and has to get through. Without this check a filter
        // that only wrote zeros would pass the one above.
        QVERIFY(std::abs(x.front()) > 0.1f);
    }

    void refusesImpossibleDesigns_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("frequency");
        QTest::newRow("order 0") << 0 << 1000.0 << 100.0;
        QTest::newRow("order 51") << 51 << 1000.0 << 100.0;
        QTest::newRow("negative order") << -3 << 1000.0 << 100.0;
        QTest::newRow("zero rate") << 4 << 0.0 << 100.0;
        // Half of the 1000 Hz rate, so the limit itself is already refused.
        QTest::newRow("cutoff at nyquist") << 4 << 1000.0 << 500.0;
        QTest::newRow("zero cutoff") << 4 << 1000.0 << 0.0;
        // Ordered comparisons with NaN are false, so a range check that only looks for values too
        // low or too high would let it through.
        QTest::newRow("nan cutoff") << 4 << 1000.0 << std::nan("");
    }

    void refusesImpossibleDesigns()
    {
        QFETCH(int, order);
        QFETCH(double, rate);
        QFETCH(double, frequency);
        Dsp::SimpleFilter<Dsp::Butterworth::LowPass, 1> low;
        QVERIFY(!low.setup(order, rate, frequency));
        // SimpleFilter::setup() resets the state even after a refusal, so the channel state is
        // sized for 0 stages when process() runs.
        QCOMPARE(low.numStages(), 0);
        // An empty cascade passes the samples unchanged.
        std::vector<double> x { 1.0, -2.0, 3.5 };
        double *channels[] = { x.data() };
        low.process(3, channels);
        QCOMPARE(x, (std::vector<double> { 1.0, -2.0, 3.5 }));
        Dsp::Butterworth::LowShelf shelf;
        QVERIFY(!shelf.setup(order, rate, frequency, 6.0));
        Dsp::Butterworth::BandPass band;
        // In the rows with a bad cutoff the width of 10 puts an edge outside as well: 500 gives an
        // upper edge of 505, and 0 a lower edge of -5.
        QVERIFY(!band.setup(order, rate, frequency, 10.0));
    }

    void refusesBandsOutsideTheSpectrum()
    {
        Dsp::Butterworth::BandPass band;
        // 100 - 125 = -25.
        QVERIFY(!band.setup(4, 1000.0, 100.0, 250.0)); // lower edge below 0
        // 450 + 100 = 550, with Nyquist at 500.
        QVERIFY(!band.setup(4, 1000.0, 450.0, 200.0)); // upper edge past Nyquist
        QVERIFY(!band.setup(4, 1000.0, 200.0, 0.0));
        Dsp::Butterworth::BandStop stop;
        QVERIFY(!stop.setup(4, 1000.0, 200.0, -10.0));
        // The same call with a positive width succeeds, which pins the refusal before it on the
        // sign of the width.
        QVERIFY(stop.setup(4, 1000.0, 200.0, 10.0));
    }
};

VISTREL_TEST(TestButterworth)
#include "tst_butterworth.moc"
