/*
 * Pins down the numeric contract of Spectrum: how many points a grid has, what incomplete spectra
 * report, whose grid an operation keeps and what resampling yields outside the source range. A
 * slot ending in _data fills a table, and Qt Test runs the slot of the same name once per row,
 * which QFETCH reads. The tests share no state, so they can run in any order. QCOMPARE on doubles
 * tolerates a tiny relative error, so an expected 0.0 demands exact zero, whereas operator== on
 * spectra tolerates nothing.
 */
#include <spectrane/spectra/interpolation.h>
#include <spectrane/spectra/spectralrange.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QTest>
#include <QVariant>

#include <cmath>
#include <limits>

using Spectrane::Interpolation;
using Spectrane::Spectrum;

namespace {

// Each value is computed from its index instead of by repeated addition, so rounding does not pile
// up: ramp(81, 1.0) gives exactly 1 to 81.
QVector<double> ramp(int n, double first = 0.0, double step = 1.0)
{
    QVector<double> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = first + i * step;
    return v;
}

} // namespace

class TestSpectrum : public QObject
{
    Q_OBJECT

private slots:
    void gridLength_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("delta");
        QTest::addColumn<int>("length");
        // Both ends count: (780 - 380) / 5 = 80 steps make 81 points.
        QTest::newRow("visible 5 nm") << 380.0 << 780.0 << 5.0 << 81;
        QTest::newRow("reversed") << 780.0 << 380.0 << 5.0 << 0;
        // 401 / 5 = 80.2 steps are cut to 80, so the last point stays at 780 and 781 is never
        // reached.
        QTest::newRow("truncated") << 380.0 << 781.0 << 5.0 << 81;
        // A grid needs its end above its start; equal ends give no point at all, not one.
        QTest::newRow("equal ends") << 500.0 << 500.0 << 1.0 << 0;
        QTest::newRow("zero step") << 380.0 << 780.0 << 0.0 << 0;
        QTest::newRow("negative step") << 380.0 << 780.0 << -5.0 << 0;
        // NaN fails every ordered comparison, so a test for steps at or below zero would not catch
        // it.
        QTest::newRow("NaN step") << 380.0 << 780.0 << std::nan("") << 0;
        // 1e12 / 1e-6 would be 1e18 steps, far beyond an int, so the length must be refused before
        // any conversion or allocation.
        QTest::newRow("absurd grid") << 0.0 << 1e12 << 1e-6 << 0;
    }

    void gridLength()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, delta);
        QFETCH(int, length);
        QCOMPARE(Spectrum::length(start, end, delta), length);
        // The filling constructor never allocates beyond the grid.
        QCOMPARE(Spectrum(start, end, delta, 1.0).data().size(), length);
    }

    void validityAndStatistics()
    {
        // The grid has 81 points but only 10 amplitudes exist. Such a spectrum is neither empty
        // nor valid, and its statistics stay 0 although every stored value is 3.
        Spectrum const shortOne(380, 780, 5, QVector<double>(10, 3.0));
        QVERIFY(!shortOne.isValid());
        QVERIFY(!shortOne.isEmpty());
        QCOMPARE(shortOne.maximum(), 0.0);
        QCOMPARE(shortOne.integratedRadiometricEnergy(), 0.0);
        QCOMPARE(shortOne.toIndex(900), 9); // last amplitude, not last grid index
        QCOMPARE(shortOne.toIndex(100), 0);
        // (392 - 380) / 5 = 2.4, which lands on index 2; wavelengths outside the data are clamped
        // to the nearest end instead.
        QCOMPARE(shortOne.toIndex(392), 2);

        QVERIFY(Spectrum().isEmpty());
        QVERIFY(!Spectrum().isValid());
        // The 81 amplitudes do not help here: a zero step gives a grid of length 0.
        QVERIFY(!Spectrum(380, 780, 0, QVector<double>(81)).isValid());

        // Both extremes occur twice, 5 at indices 1 and 3 and 0 at indices 4 and 5, so the index
        // checks below require the first occurrence.
        QVector<double> v = { 1, 5, 2, 5, 0, 0, 3 };
        Spectrum s(400, 430, 5, v);
        QVERIFY(s.isValid());
        QCOMPARE(s.maximum(), 5.0);
        QCOMPARE(s.maximumIndex(), 1);
        QCOMPARE(s.minimum(), 0.0);
        QCOMPARE(s.minimumIndex(), 4);
        QCOMPARE(s.integratedRadiometricEnergy(), 16.0 * 5.0);
        // Each amplitude is weighted by its wavelength; the zeros at 420 and 425 nm add nothing
        // and are left out of the sum.
        double const photons
            = 5.034037e15 * 5.0 * (400 * 1 + 405 * 5 + 410 * 2 + 415 * 5 + 430 * 3);
        QVERIFY(std::fabs(s.photonRadiometricEnergy() - photons) < 1e-6 * photons);

        // Writing through operator[] does not refresh until the next change.
        s[2] = 10.0;
        QCOMPARE(s.maximum(), 5.0);
        // Multiplying by 1 changes no amplitude, but as a modifying operator it recomputes the
        // cached statistics.
        s *= 1.0;
        QCOMPARE(s.maximum(), 10.0);
        QCOMPARE(s.maximumIndex(), 2);
    }

    void productOnDifferentGridsUsesLeftGrid()
    {
        Spectrum const wide(360, 830, 1, 2.0);
        // The amplitudes run from 1 at 380 nm to 81 at 780 nm, so the expected products can be
        // read off the wavelength.
        Spectrum const visible(380, 780, 5, ramp(81, 1.0));
        Spectrum const p = wide * visible;
        QCOMPARE(p.length(), 471);
        QCOMPARE(p.data().size(), 471);
        QCOMPARE(p.at(0), 0.0); // 360 nm
        QCOMPARE(p.at(19), 0.0); // 379 nm
        QCOMPARE(p.at(20), 2.0); // 380 nm
        QCOMPARE(p.at(22), 2.0 * 1.4); // 382 nm, linear between 380 and 385
        QCOMPARE(p.at(420), 2.0 * 81); // 780 nm
        QCOMPARE(p.at(421), 0.0); // 781 nm

        // The right operand's grid never changes the result's.
        Spectrum const q = visible + wide;
        QVERIFY(q.isSimilar(visible));
        // At 380 nm the ramp holds 1 and the flat spectrum 2.
        QCOMPARE(q.at(0), 3.0);
        QCOMPARE((visible - visible).maximum(), 0.0);
        // Index 1 of the ramp is 2, halved by the flat 0.5 filter.
        QCOMPARE(Spectrum::filter(visible, Spectrum(380, 780, 5, 0.5)).at(1), 1.0);
    }

    void divisionGivesZeroForTinyDivisors()
    {
        Spectrum const a(400, 410, 5, QVector<double> { 1.0, 2.0, 3.0 });
        // One divisor is exactly zero and one merely tiny, because the two division operators
        // below treat the tiny one differently.
        Spectrum const b(400, 410, 5, QVector<double> { 0.0, 1e-13, 2.0 });
        Spectrum const q = a / b;
        QCOMPARE(q.at(0), 0.0);
        QCOMPARE(q.at(1), 0.0);
        QCOMPARE(q.at(2), 1.5);

        Spectrum c(a);
        c /= b;
        QCOMPARE(c.at(0), 0.0);
        // The compound form yields 0 for a zero divisor but does divide by 1e-13, whereas a / b
        // above already gives 0 there. Unifying the two operators would break one of these checks.
        QCOMPARE(c.at(1), 2.0 / 1e-13);
        QVERIFY(std::isfinite(c.maximum()));

        Spectrum d(a);
        d /= 0.0;
        QCOMPARE(d.maximum(), 0.0);
        QCOMPARE((a / 2.0).at(2), 1.5);
        QCOMPARE((a / 0.0).at(2), 0.0);
    }

    void operandsShorterThanTheirGridAreNotReadPastTheirEnd()
    {
        Spectrum const full(400, 420, 5, 1.0);
        // Only two of the five grid points have an amplitude; the missing ones count as 0 when
        // this is the right operand.
        Spectrum const shortOne(400, 420, 5, QVector<double> { 7.0, 7.0 });
        Spectrum const p = full * shortOne;
        QCOMPARE(p.data().size(), 5);
        QCOMPARE(p.at(1), 7.0);
        QCOMPARE(p.at(4), 0.0);
        // The result takes its amplitude count from the left operand, so a short left side stays
        // short.
        QCOMPARE((shortOne + full).data().size(), 2);
        Spectrum c(full);
        // Index 0 becomes 1 - 7 = -6, while index 3 has no counterpart and keeps its 1.
        c -= shortOne;
        QCOMPARE(c.at(0), -6.0);
        QCOMPARE(c.at(3), 1.0);
    }

    void compoundAndScalarArithmetic()
    {
        // The values go from 1, 2, 3 to 1.5, 2.5, 3.5 after the two offsets, to 3, 5, 7 after
        // doubling and to 9, 25, 49 after squaring. The free pow and the binary operators return
        // copies and leave s alone.
        Spectrum s(400, 410, 5, QVector<double> { 1.0, 2.0, 3.0 });
        s += 1.0;
        s -= 0.5;
        s *= 2.0;
        QCOMPARE(s.at(0), 3.0);
        s.pow(2.0);
        QCOMPARE(s.at(2), 49.0);
        QCOMPARE(Spectrane::pow(s, 0.5).at(2), 7.0);
        QCOMPARE((s * 2.0).at(1), 50.0);
        s += Spectrum(400, 410, 5, 1.0);
        QCOMPARE(s.at(1), 26.0);
        s *= Spectrum(400, 410, 5, 2.0);
        // (49 + 1) * 2 = 100, which also shows that the compound operators refreshed the maximum.
        QCOMPARE(s.maximum(), 100.0);
    }

    void equalityIsExact()
    {
        Spectrum const a(400, 410, 5, QVector<double> { 1.0, 2.0, 3.0 });
        Spectrum b(a);
        QVERIFY(a == b);
        // The next representable double above 2 is the smallest possible change, so any tolerance
        // in the comparison would show up here.
        b[1] = std::nextafter(2.0, 3.0);
        QVERIFY(a != b);
        Spectrum const withNaN(400, 410, 5, QVector<double> { 1.0, std::nan(""), 3.0 });
        // NaN differs from itself, so a shortcut in operator== for comparing an object with itself
        // would break this.
        QVERIFY(withNaN != withNaN);
        // 400 to 411 in steps of 5 also has three points and the amplitudes are the same, so only
        // the differing end separates the two.
        QVERIFY(a != Spectrum(400, 411, 5, a.data()));
        QVERIFY(a.radiometricType() == Spectrane::RadiometricTypeUnspecified);
    }

    void variantAndStreamForms()
    {
        Spectrum const s(380, 390, 5, QVector<double> { 0.25, -1.0, 3e-9 });
        QVariant v;
        v << s;
        Spectrum back;
        v >> back;
        QVERIFY(back == s);
        // The statistics must be available after reading too, not just the amplitudes.
        QCOMPARE(back.minimumIndex(), 1);

        QByteArray bytes;
        {
            // The inner block ends the writing stream before the bytes are read back.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << s;
        }
        Spectrum streamed;
        QDataStream in(bytes);
        in >> streamed;
        QVERIFY(streamed == s);

        QVariantMap map;
        map.insert("Start", 400.0);
        // Text that is no number reads as 0.0 without rejecting the rest of the map, so the start
        // still arrives.
        map.insert("End", "junk");
        map.insert("Delta", 5.0);
        Spectrum partial;
        QVariant(map) >> partial;
        QCOMPARE(partial.start(), 400.0);
        QCOMPARE(partial.end(), 0.0);
        QVERIFY(partial.data().isEmpty());
        QVERIFY(!partial.isValid());

        map.insert("End", 410.0);
        // An unreadable amplitude becomes 0.0 instead of being dropped; dropping it would shift
        // the later values to wrong wavelengths.
        map.insert("Amplitudes", QVariantList { 1.0, "x", 2.0 });
        QVariant(map) >> partial;
        QCOMPARE(partial.data(), (QVector<double> { 1.0, 0.0, 2.0 }));
        QVERIFY(partial.isValid());
    }

    void spectralPointsFollowTheGrid()
    {
        // Four amplitudes meet a three-point grid, so the fourth yields no point. The other two
        // arguments shift wavelength and amplitude: 410 + 0.5 and 3 + 10.
        Spectrum const s(400, 410, 5, QVector<double> { 1.0, 2.0, 3.0, 4.0 });
        QVector<QPointF> const points = Spectrum::spectralPoints(s, 0.5, 10.0);
        QCOMPARE(points.size(), 3);
        QCOMPARE(points.at(2), QPointF(410.5, 13.0));
    }

    void linearResampling()
    {
        Spectrum const source(380, 780, 5, ramp(81, 0.0, 5.0)); // value = wavelength - 380
        Spectrum const r = Interpolation::linear(source, 360, 830, 1);
        QCOMPARE(r.length(), 471);
        QCOMPARE(r.at(0), 0.0);
        QCOMPARE(r.at(19), 0.0);
        for (int nm = 380; nm <= 780; ++nm)
            QVERIFY(std::fabs(r.at(nm - 360) - (nm - 380)) < 1e-9);
        QCOMPARE(r.at(421), 0.0);
        QCOMPARE(r.at(470), 0.0);

        // Resampling onto the source's own grid must reproduce it bit for bit, since == is exact.
        QVERIFY(Interpolation::linear(source, 380, 780, 5) == source);
        QVERIFY(Interpolation::linear(Spectrum(380, 780, 5, QVector<double>(3)), 380, 780, 1)
                    .isEmpty());
        QVERIFY(source.interpolate(400, 500, 1, nullptr).isEmpty());
        // This overload takes just the grid from the other spectrum; its zero amplitudes play no
        // part.
        QCOMPARE(source.interpolate(Spectrum(400, 410, 1, 0.0), &Interpolation::linear).length(),
                 11);
    }

    void lagrangeResamplingIsExactForPolynomials_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("three points, quadratic") << 3;
        QTest::newRow("five points, quartic") << 5;
        QTest::newRow("two points, linear") << 2;
    }

    void lagrangeResamplingIsExactForPolynomials()
    {
        QFETCH(int, points);
        // The polynomial has degree points - 1, the highest that interpolation through that many
        // points reproduces exactly. Scaling to x between -1 and 1 over the source range keeps
        // rounding well below the 1e-9 tolerance.
        auto f = [points](double w) {
            double const x = (w - 500.0) / 100.0;
            return std::pow(x, points - 1) + 2.0 * x + 1.0;
        };
        QVector<double> values;
        for (int nm = 400; nm <= 600; nm += 10)
            values.append(f(nm));
        Spectrum const source(400, 600, 10, values);
        // The target grid reaches 10 nm past the source on both sides, so indices 0 and 220 lie
        // outside it and 10 to 210 inside.
        Spectrum const r = Interpolation::lagrange(points, source, 390, 610, 1);
        QCOMPARE(r.length(), 221);
        QCOMPARE(r.at(0), 0.0); // no extrapolation
        QCOMPARE(r.at(220), 0.0);
        for (int nm = 400; nm <= 600; ++nm)
            QVERIFY2(std::fabs(r.at(nm - 390) - f(nm)) < 1e-9, qPrintable(QString::number(nm)));
        // The fixed-size variants must agree with the general function exactly, not just closely.
        if (points == 3)
            QVERIFY(Interpolation::lagrange3(source, 390, 610, 1) == r);
        if (points == 5)
            QVERIFY(Interpolation::lagrange5(source, 390, 610, 1) == r);
        QVERIFY(Interpolation::lagrange2(Spectrum(), 400, 500, 1).isEmpty());
    }
};

// The moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file gets
// its meta-object code from there.
VISTREL_TEST(TestSpectrum)
#include "tst_spectrum.moc"
