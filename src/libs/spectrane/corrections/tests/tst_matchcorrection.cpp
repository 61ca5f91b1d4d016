/*
 * Checks that named factors and named spectra survive variants, streams and clones, and that the
 * filter match index handles exact, mismatched and zero input. The helpers supply what the cases
 * share: a value flagged as luminance only, and linear ramps whose index can be worked out by
 * hand.
 */
#include <spectrane/corrections/matchcorrection.h>
#include <spectrane/corrections/spectralmatchcorrection.h>
#include <spectrane/indices/filtermatch.h>
#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QTest>
#include <QVariant>

#include <cmath>
#include <memory>

using namespace Spectrane;

namespace {

// Reads the flag in through the variant form, so the attribute byte is part of the value under
// test.
Tristimulus matchCorrectionLuminanceOnly(double Y)
{
    QVariantMap map;
    map.insert(QStringLiteral("Y"), Y);
    map.insert(QStringLiteral("Xr"), -1.0);
    map.insert(QStringLiteral("Attributes"),
               QVariant::fromValue<uchar>(Tristimulus::LuminanceOnly));
    Tristimulus t;
    QVariant(map) >> t;
    return t;
}

Spectrum matchCorrectionRamp(double start, double end, double delta, double offset, double slope)
{
    QVector<double> a;
    // Both ends count: 400 to 700 in steps of 10 gives 31 points, so the last index is 30.
    for (int i = 0; i < Spectrum::length(start, end, delta); ++i)
        a << offset + slope * i;
    return Spectrum(start, end, delta, a);
}

} // namespace

class TestMatchCorrection : public QObject
{
    Q_OBJECT

private slots:
    void matchCorrectionRoundTrip()
    {
        // The four numbers are Xr, Xb, Y and Z, as the checks below read them back.
        MatchCorrection const original(QStringLiteral("user"), Tristimulus(1.02, 0.03, 0.98, 1.10));
        QVariant v;
        v << original;
        QVariantMap const map = v.toMap();
        QCOMPARE(map.size(), 2);
        QCOMPARE(map.value(QStringLiteral("Name")).toString(), QStringLiteral("user"));
        MatchCorrection copy;
        v >> copy;
        QCOMPARE(copy.name(), QStringLiteral("user"));
        QCOMPARE(copy.Xr(), 1.02);
        QCOMPARE(copy.Xb(), 0.03);
        QCOMPARE(copy.Y(), 0.98);
        QCOMPARE(copy.Z(), 1.10);

        // The attribute byte travels too.
        MatchCorrection const flagged(QStringLiteral("f"), matchCorrectionLuminanceOnly(3.0));
        QVERIFY(!flagged.isTristimulus());
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << flagged;
        }
        QDataStream in(bytes);
        // Starts with other contents, so the checks prove that reading overwrites them.
        MatchCorrection read(QStringLiteral("old"), 5, 5, 5);
        in >> read;
        QCOMPARE(read.name(), QStringLiteral("f"));
        QCOMPARE(read.attributes(), flagged.attributes());
        QCOMPARE(read.Y(), 3.0);

        // Not a map: an empty name and zero factors replace the old ones.
        QVariant(3.5) >> read;
        QVERIFY(read.name().isEmpty());
        QVERIFY(read.isEmpty());
    }

    void matchCorrectionFactors()
    {
        MatchCorrection const nonFinite(QStringLiteral("n"), std::nan(""), 1.0, HUGE_VAL);
        QCOMPARE(nonFinite.X(), 0.0);
        QCOMPARE(nonFinite.Y(), 1.0);
        QCOMPARE(nonFinite.Z(), 0.0);
        MatchCorrection m;
        // The source is flagged as luminance only, yet the target must remain a full tristimulus,
        // because only the components are taken.
        m.setTristimulus(matchCorrectionLuminanceOnly(2.0));
        QVERIFY(m.isTristimulus());
        QCOMPARE(m.Y(), 2.0);
        std::unique_ptr<MatchCorrection> const clone(nonFinite.clone());
        QCOMPARE(clone->name(), QStringLiteral("n"));
        QCOMPARE(clone->Y(), 1.0);
    }

    void spectralMatchCorrection()
    {
        // The range holds (780 - 380) / 5 + 1 = 81 points, which must match the number of
        // amplitudes given.
        SpectralMatchCorrection const original(QStringLiteral("spectral"), 380, 780, 5,
                                               QVector<double>(81, 1.5));
        QVariant v;
        v << original;
        QVERIFY(v.toMap().contains(QStringLiteral("Spectrum")));
        SpectralMatchCorrection copy;
        v >> copy;
        QCOMPARE(copy.name(), QStringLiteral("spectral"));
        QVERIFY(copy.spectrum() == original.spectrum());
        QCOMPARE(copy.length(), 81);
        // Changes the range as well as the values; the name must outlast it.
        copy.setSpectrum(Spectrum(400, 500, 10, 2.0));
        QCOMPARE(copy.start(), 400.0);
        QCOMPARE(copy.name(), QStringLiteral("spectral"));
        std::unique_ptr<SpectralMatchCorrection> const clone(copy.clone());
        QCOMPARE(clone->at(3), 2.0);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << original;
        }
        QDataStream in(bytes);
        in >> copy;
        // Before the read the copy had 11 points, so 81 shows that the whole grid was replaced.
        QCOMPARE(copy.length(), 81);
    }

    void filterMatchOfAScaledReferenceIsZero()
    {
        Spectrum reference = matchCorrectionRamp(400, 700, 5, 1.0, 0.05);
        Spectrum source(400, 700, 5, 2.0);
        Spectrum measured = reference * 0.6; // transmittance 0.3 x reference
        // Measured over source is 0.6 / 2 = 0.3 times the reference at every point. The index
        // compares shapes after scaling, so a constant factor must give 0.
        FilterMatch match(reference, measured, source, 400, 700);
        QCOMPARE(match.normalizer(), 1.0);
        QVERIFY(std::abs(match.f1prime()) < 1e-12);
        QVERIFY(match.transmitted() == reference * 0.3);
        // Setting the same reference again must leave the normalizer and the range as they were.
        match.setReference(reference);
        QCOMPARE(match.normalizer(), 1.0);
        QCOMPARE(match.start(), 400.0);
        QCOMPARE(match.end(), 700.0);
    }

    void filterMatchOfAMismatch()
    {
        Spectrum reference(400, 700, 10, 1.0);
        Spectrum source(400, 700, 10, 1.0);
        Spectrum measured = matchCorrectionRamp(400, 700, 10, 0.5, 1.0 / 30); // 0.5 .. 1.5
        FilterMatch match(reference, measured, source, 400, 700);
        // k = 31 / 31 = 1: |t - 1| summed over 31 points, over the reference sum 31.
        double expected = 0;
        // The terms are |i - 15| / 30 and add up to 8, so the index is 100 * 8 / 31, about 25.8.
        for (int i = 0; i < 31; ++i)
            expected += std::abs(0.5 + i / 30.0 - 1.0);
        QVERIFY(std::abs(match.f1prime() - 100.0 * expected / 31.0) < 1e-9);

        // A transmitted sum of 0 compares unscaled.
        Spectrum dark(400, 700, 10, 0.0);
        match.setMeasured(dark);
        // Each of the 31 points differs by the full reference value 1, hence 100 * 31 / 31 = 100.
        QVERIFY(std::abs(match.f1prime() - 100.0) < 1e-12);
        // A zero source gives a zero quotient rather than a division by zero.
        Spectrum nothing(400, 700, 10, 0.0);
        // Puts the non-zero measurement back first, so that the zero sum below can come only from
        // the source.
        match.setMeasured(measured);
        match.setSource(nothing);
        QCOMPARE(match.transmitted().sum(), 0.0);
        CIE170 const unused;
        Q_UNUSED(unused)
    }
};

VISTREL_TEST(TestMatchCorrection)
#include "tst_matchcorrection.moc"
