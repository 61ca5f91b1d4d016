// The amplitude spectrum of records made of a mean and cosines and sines of
// whole numbers of cycles: the mean at bin 0, each component's amplitude at
// its bin and again at n - k, twice the amplitude of a cosine at the middle
// bin n / 2, nothing elsewhere; for records that the loops over bins take
// in fours, in eights and in neither, with the wide loops on and off.
#include <spectrane/maths/fouriertransform.h>
#include <spectrane/maths/widevectors.h>
#include <testsupport/testregistry.h>

#include <QTest>
#include <QVector>

#include <cmath>
#include <cstring>

using namespace Spectrane;

namespace {

// A component of k cycles over the record: a cos + b sin.
struct Component
{
    int bin;
    double cosine;
    double sine;
};

} // namespace

Q_DECLARE_METATYPE(QVector<Component>)

class TestFourierTransform : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Internal::setWideVectors(true); }

    void componentsAtTheirBins_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("mean");
        QTest::addColumn<QVector<Component>>("components");

        QTest::newRow("4 samples, the middle bin")
            << 4 << 1.0 << QVector<Component> { { 1, 0.5, 0.0 }, { 2, 0.25, 0.0 } };
        QTest::newRow("8 samples, one step of four bins")
            << 8 << 2.0
            << QVector<Component> { { 1, 0.0, 1.0 }, { 3, 0.5, 0.0 }, { 4, 0.125, 0.0 } };
        QTest::newRow("16 samples, one step of eight bins")
            << 16 << 10.0
            << QVector<Component> { { 2, 3.0, 0.0 }, { 5, 1.0, 1.0 }, { 8, 0.5, 0.0 } };
        QTest::newRow("4096 samples, a bin next to the middle")
            << 4096 << 100.0
            << QVector<Component> { { 120, 30.0, 0.0 }, { 360, 0.0, 5.0 }, { 2047, 0.5, 0.0 } };
        QTest::newRow("32768 samples, the longest record")
            << 32768 << 100.0 << QVector<Component> { { 120, 30.0, 0.0 }, { 4000, 0.0, 0.5 } };
    }

    void componentsAtTheirBins()
    {
        QFETCH(int, n);
        QFETCH(double, mean);
        QFETCH(QVector<Component>, components);
        QVector<double> samples(n, mean);
        QVector<double> expected(n, 0.0);
        expected[0] = mean;
        double scale = mean;
        for (Component const &c : components) {
            for (int j = 0; j < n; ++j) {
                double const phase = 2.0 * M_PI * double(c.bin) * j / n;
                samples[j] += c.cosine * std::cos(phase) + c.sine * std::sin(phase);
            }
            // 2 |X[k]| / n is the component's amplitude, and twice a
            // cosine's at the middle bin, where the sine is zero.
            double const amplitude = 2 * c.bin == n ? 2.0 * c.cosine : std::hypot(c.cosine, c.sine);
            expected[c.bin] = amplitude;
            expected[n - c.bin] = amplitude;
            scale += amplitude;
        }
        Internal::setWideVectors(true);
        QVector<double> const wide = FourierTransform::amplitudeSpectrum(samples);
        Internal::setWideVectors(false);
        QVector<double> const narrow = FourierTransform::amplitudeSpectrum(samples);
        QCOMPARE(wide.size(), n);
        QCOMPARE(narrow.size(), n);
        QVERIFY(std::memcmp(wide.constData(), narrow.constData(), sizeof(double) * size_t(n)) == 0);
        // In single precision: within a hundred-thousandth of the record's
        // whole amplitude.
        double const tolerance = 1e-5 * scale;
        for (int k = 0; k < n; ++k) {
            QVERIFY2(std::fabs(wide.at(k) - expected.at(k)) < tolerance,
                     qPrintable(QStringLiteral("bin %1: %2, not %3")
                                    .arg(k)
                                    .arg(wide.at(k))
                                    .arg(expected.at(k))));
            if (k > 0)
                QVERIFY2(wide.at(k) == wide.at(n - k), qPrintable(QString::number(k)));
        }
    }

    // The spectrum's extremes over bins 1 .. n / 2 - 1, found while the
    // bins are worked out: the strongest component's bin is the largest
    // (the middle bin n / 2 is not searched, however strong), and the
    // smallest, its first bin and the sum are those of a plain search
    // through the spectrum returned; wide loops on and off.
    void binExtremes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QVector<Component>>("components");
        QTest::addColumn<int>("largestBin");

        QTest::newRow("8 samples, searched as it is")
            << 8 << QVector<Component> { { 2, 1.0, 0.0 }, { 3, 0.25, 0.0 } } << 2;
        QTest::newRow("32 samples, the first bin")
            << 32 << QVector<Component> { { 1, 2.0, 0.0 }, { 9, 1.0, 0.0 } } << 1;
        QTest::newRow("32 samples, a bin of the last four")
            << 32 << QVector<Component> { { 11, 0.0, 2.0 }, { 3, 1.0, 0.0 } } << 11;
        QTest::newRow("64 samples, next to the middle, the middle stronger")
            << 64 << QVector<Component> { { 31, 1.0, 1.0 }, { 32, 5.0, 0.0 } } << 31;
        QTest::newRow("64 samples, three before the middle")
            << 64 << QVector<Component> { { 29, 3.0, 0.0 }, { 5, 1.0, 0.0 } } << 29;
        QTest::newRow("4096 samples, after a stretch's edge")
            << 4096 << QVector<Component> { { 513, 3.0, 0.0 }, { 100, 2.0, 0.0 } } << 513;
        QTest::newRow("4096 samples, the last of a stretch")
            << 4096 << QVector<Component> { { 512, 3.0, 0.0 }, { 1500, 2.0, 0.0 } } << 512;
        QTest::newRow("32768 samples, in the last stretch")
            << 32768 << QVector<Component> { { 16000, 0.0, 4.0 }, { 120, 3.0, 0.0 } } << 16000;
    }

    void binExtremes()
    {
        QFETCH(int, n);
        QFETCH(QVector<Component>, components);
        QFETCH(int, largestBin);
        QVector<double> samples(n, 50.0);
        for (Component const &c : components)
            for (int j = 0; j < n; ++j) {
                double const phase = 2.0 * M_PI * double(c.bin) * j / n;
                samples[j] += c.cosine * std::cos(phase) + c.sine * std::sin(phase);
            }
        for (bool wide : { true, false }) {
            Internal::setWideVectors(wide);
            FourierTransform::BinExtremes bins;
            bins.largestBin = bins.smallestBin = -1;
            QVector<double> const amp
                = FourierTransform::amplitudeSpectrum(samples, nullptr, &bins);
            QCOMPARE(amp.size(), n);
            int smallestBin = 1;
            double total = 0.0;
            for (int k = 1; k < n / 2; ++k) {
                total += amp.at(k);
                if (amp.at(k) < amp.at(smallestBin))
                    smallestBin = k;
            }
            QCOMPARE(bins.largestBin, largestBin);
            QCOMPARE(bins.largest, amp.at(largestBin));
            QCOMPARE(bins.smallestBin, smallestBin);
            QCOMPARE(bins.smallest, amp.at(smallestBin));
            QVERIFY2(std::fabs(bins.total - total) <= 1e-12 * total,
                     qPrintable(QString::number(bins.total - total)));
        }
    }
};

VISTREL_TEST(TestFourierTransform)
#include "tst_fouriertransform.moc"
