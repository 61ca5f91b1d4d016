/*
 * Checks the conversions from tristimulus values and spectra to L*a*b*, L*u*v* and their polar LCH
 * forms, and the colour differences between two such values. Lab and Luv take the white first and
 * the sample second, while the LCH classes take them the other way round, so the arguments are
 * easily swapped. Expected values come from the closed formulas, often with a sample computed
 * backwards from the wanted result. Hues are in radians.
 */
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/lab.h>
#include <spectrane/colourspaces/lch.h>
#include <spectrane/colourspaces/luv.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <cmath>

using namespace Spectrane;

class TestLab : public QObject
{
    Q_OBJECT

private slots:
    void whiteIsLightnessHundred()
    {
        Tristimulus const white(95.047, 100.0, 108.883);
        // The ratios to the white are exactly 1, so L* is 116 - 16 = 100 and the differences
        // vanish. QCOMPARE against 0.0 accepts no rounding residue.
        Lab const lab = Lab::fromTristimulus(white, white);
        QCOMPARE(lab.L(), 100.0);
        QCOMPARE(lab.a(), 0.0);
        QCOMPARE(lab.b(), 0.0);
        QCOMPARE(lab.Cab(), 0.0);
        QCOMPARE(lab.Hab(), 0.0);
        Luv const luv = Luv::fromTristimulus(white, white);
        QCOMPARE(luv.L(), 100.0);
        QCOMPARE(luv.u(), 0.0);
        QCOMPARE(luv.Suv(), 0.0);
    }

    void knownSampleUnderD65()
    {
        // sRGB red (0.4124, 0.2126, 0.0193) x 100 under D65: L* 53.24, a* 80.09, b* 67.20;
        // L*u*v*: u* 175.05, v* 37.76.
        Tristimulus const white(95.047, 100.0, 108.883);
        Tristimulus const red(41.24, 21.26, 1.93);
        Lab const lab = Lab::fromTristimulus(white, red);
        QVERIFY(std::fabs(lab.L() - 53.24) < 0.02);
        QVERIFY(std::fabs(lab.a() - 80.09) < 0.05);
        QVERIFY(std::fabs(lab.b() - 67.20) < 0.05);
        QVERIFY(std::fabs(lab.Cab() - std::hypot(lab.a(), lab.b())) < 1e-12);
        // b* is positive here, so the plain atan2 angle of about 0.698 needs no wrapping.
        QVERIFY(std::fabs(lab.Hab() - std::atan2(lab.b(), lab.a())) < 1e-12);
        Luv const luv = Luv::fromTristimulus(white, red);
        QVERIFY(std::fabs(luv.u() - 175.05) < 0.1);
        QVERIFY(std::fabs(luv.v() - 37.76) < 0.1);
        QCOMPARE(luv.Suv(), luv.Cuv() / luv.L());

        LCHab const lch = LCHab::fromTristimulus(red, white);
        QCOMPARE(lch.L(), lab.L());
        QCOMPARE(lch.C(), lab.Cab());
        QCOMPARE(lch.H(), lab.Hab());
        LCHuv const lchuv = LCHuv::fromTristimulus(red, white);
        QCOMPARE(lchuv.C(), luv.Cuv());
    }

    void lightnessBranches_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("L");
        QTest::newRow("0.008 linear") << 0.008 << 903.3 * 0.008;
        // The limit itself belongs to the linear branch, which gives 7.99962; the cube root would
        // give about 7.99959, a gap too wide for QCOMPARE.
        QTest::newRow("0.008856 still linear") << 0.008856 << 903.3 * 0.008856;
        QTest::newRow("0.5 cube root") << 0.5 << 116.0 * std::cbrt(0.5) - 16.0;
    }

    void lightnessBranches()
    {
        QFETCH(double, ratio);
        QFETCH(double, L);
        Tristimulus const white(100.0, 100.0, 100.0);
        Tristimulus const grey(100.0 * ratio, 100.0 * ratio, 100.0 * ratio);
        QCOMPARE(Lab::fromTristimulus(white, grey).L(), L);
        QCOMPARE(Luv::fromTristimulus(white, grey).L(), L);
    }

    void zeroWhiteComponents()
    {
        Tristimulus const noZ(95.0, 100.0, 0.0);
        Tristimulus const sample(20.0, 20.0, 20.0);
        // L*a*b* divides by all three white components, so a zero Z leaves no result. L*u*v*
        // manages without Z and comes out empty when the white's Y is zero.
        QVERIFY(Lab::fromTristimulus(noZ, sample).isEmpty());
        QVERIFY(!Luv::fromTristimulus(noZ, sample).isEmpty());
        QVERIFY(Luv::fromTristimulus(Tristimulus(95.0, 0.0, 100.0), sample).isEmpty());
        // No lightness: saturation stays 0 instead of a division by zero.
        Luv const black = Luv::fromTristimulus(Tristimulus(95.0, 100.0, 108.0), Tristimulus());
        QCOMPARE(black.L(), 0.0);
        QCOMPARE(black.Suv(), 0.0);
    }

    void hueQuadrants_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("h");
        QTest::newRow("+a") << 3.0 << 0.0 << 0.0;
        QTest::newRow("-a") << -3.0 << 0.0 << M_PI;
        QTest::newRow("+b") << 0.0 << 2.0 << M_PI / 2;
        // Hue runs from 0 up to 2 pi, so atan2's -pi/2 has to appear as 3 pi/2.
        QTest::newRow("-b") << 0.0 << -2.0 << 3 * M_PI / 2;
        QTest::newRow("fourth quadrant") << 1.0 << -1.0 << 7 * M_PI / 4;
        QTest::newRow("second quadrant") << -1.0 << 1.0 << 3 * M_PI / 4;
    }

    void hueQuadrants()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, h);
        // Find X and Z for the wanted a*, b* at Y = Yn (f(Y/Yn) = 1).
        double const fx = 1.0 + a / 500.0;
        double const fz = 1.0 - b / 200.0;
        Tristimulus const white(100.0, 100.0, 100.0);
        Tristimulus const sample(100.0 * fx * fx * fx, 100.0, 100.0 * fz * fz * fz);
        Lab const lab = Lab::fromTristimulus(white, sample);
        QVERIFY(std::fabs(lab.a() - a) < 1e-9 && std::fabs(lab.b() - b) < 1e-9);
        QVERIFY2(std::fabs(lab.Hab() - h) < 1e-9, qPrintable(QString::number(lab.Hab())));
    }

    void differences()
    {
        Lab const p(50, 10, 10), q(50, 13, 14);
        QCOMPARE(Lab::deltaEab(p, q), 5.0);
        QCOMPARE(p - q, 5.0);
        // The hue difference is the root of dE² - dL² - dC²; with no chroma to subtract it is the
        // whole 5.
        QCOMPARE(Lab::deltaHab(p, q), 5.0); // stored chroma left at 0
        double dE = 0, dH = 0;
        Lab::colorDifference(p, q, &dE, nullptr);
        QCOMPARE(dE, 5.0);
        Lab::colorDifference(Lab(50, 3, 4, 5, 0), Lab(50, 0, 0, 0, 0), nullptr, &dH);
        QVERIFY(std::fabs(dH) < 1e-12); // a pure chroma change has no hue difference
        // dE is 0 but the stored chromas differ by 5, so the radicand is 0 - 25 = -25.
        Lab::colorDifference(Lab(50, 0, 0, 5, 0), Lab(50, 0, 0, 0, 0), nullptr, &dH);
        QCOMPARE(dH, -5.0); // negative under the root: negated

        Luv const r(40, 1, 2), s(43, 5, 2);
        QCOMPARE(Luv::deltaEuv(r, s), 5.0);
        QCOMPARE(r - s, 5.0);
        // dL is 3 and dE is 5, so the root is sqrt(25 - 9) = 4.
        QCOMPARE(Luv::deltaHuv(r, s), 4.0);
        Luv::colorDifference(r, s, &dE, &dH);
        QCOMPARE(dE, 5.0);
        QCOMPARE(dH, 4.0);
    }

    void fromSpectra()
    {
        Spectrum const flat(380, 780, 5, 1.0);
        Spectrum const lamp = Spectrum::blackbody(380, 780, 5, 3000);
        // With one spectrum in all three places the sample equals its own white.
        Luv const same = Luv::fromSpectrum(lamp, lamp, lamp, CIE1931_2Degree);
        QVERIFY(std::fabs(same.L() - 100.0) < 1e-9);
        QVERIFY(std::fabs(same.u()) < 1e-9 && std::fabs(same.v()) < 1e-9);

        // A 50 % grey filter measured against the open reference.
        Lab const grey = Lab::fromSpectrum(flat, lamp, flat * 0.5, CIE1931_2Degree);
        QVERIFY(std::fabs(grey.L() - (116.0 * std::cbrt(0.5) - 16.0)) < 1e-9);
        QVERIFY(std::fabs(grey.a()) < 1e-9 && std::fabs(grey.b()) < 1e-9);
        QVERIFY(Lab::fromSpectrum(flat, lamp, flat, ColorMatchingFunctionType(2)).isEmpty());

        // Sample first, then reference; a quarter of the light gives L* of about 57.08.
        LCHab const lch = LCHab::fromSpectrum(lamp * 0.25, lamp);
        QVERIFY(std::fabs(lch.L() - (116.0 * std::cbrt(0.25) - 16.0)) < 1e-9);
        QVERIFY(std::fabs(lch.C()) < 1e-9);
        QVERIFY(LCHuv::fromSpectrum(lamp, lamp).L() > 99.999);
    }
};

VISTREL_TEST(TestLab)
#include "tst_lab.moc"
