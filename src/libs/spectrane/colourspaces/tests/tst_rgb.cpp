/*
 * Checks the conversions between tristimulus values and RGB, the transfer curves, the gamut tests
 * and limits, and a set of 3x3 matrix helpers. The static RGB::fromTristimulus() applies the
 * profile's companding and RGB::toTristimulus() undoes it, while the member fromTristimulus() and
 * RGBCalculator::fromTristimulus() give linear values. White is 1 on both paths and so cannot show
 * which one was taken. Tristimulus inputs have white at Y = 1, except in the EasyRGB test, where
 * it is 100.
 */
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/colourspaces/rgb.h>
#include <spectrane/colourspaces/rgbcalculator.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <cmath>

using namespace Spectrane;

namespace {

// The gamma of 2.2 matters for the Gamma mode; the sRGB mode has a fixed curve that takes no
// gamma.
ColorProfile rgbSrgb(ColorProfile::Companding companding = ColorProfile::sRGB)
{
    return ColorProfile(QStringLiteral("sRGB"), 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290,
                        2.2, companding);
}

// The D65 white scaled to Y = 1.
Tristimulus white()
{
    return Tristimulus::fromYxy(1.0, 0.3127, 0.3290);
}

bool rgbNear(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

} // namespace

class TestRGB : public QObject
{
    Q_OBJECT

private slots:
    void whiteIsOneInEveryChannel()
    {
        ColorProfile const p = rgbSrgb();
        Tristimulus const w = white();
        RGB const encoded = RGB::fromTristimulus(p, w.X(), 1.0, w.Z());
        QVERIFY(rgbNear(encoded.R(), 1, 1e-12) && rgbNear(encoded.G(), 1, 1e-12)
                && rgbNear(encoded.B(), 1, 1e-12));
        QVERIFY(encoded.profile() == p);
        Tristimulus const back = RGB::toTristimulus(p, 1, 1, 1);
        QVERIFY(rgbNear(back.X(), w.X(), 1e-12) && rgbNear(back.Y(), 1, 1e-12)
                && rgbNear(back.Z(), w.Z(), 1e-12));

        RGB linear(p, 0, 0, 0);
        linear.fromTristimulus(w.X(), 1.0, w.Z());
        QVERIFY(rgbNear(linear.R(), 1, 1e-12) && rgbNear(linear.G(), 1, 1e-12));
        // A grey tells the two paths apart: the member function leaves 0.2 linear, while the
        // static one used below encodes it to about 0.4845.
        linear.fromTristimulus(w * 0.2);
        QVERIFY(rgbNear(linear.R(), 0.2, 1e-12) && rgbNear(linear.B(), 0.2, 1e-12));
        RGB const grey = RGB::fromTristimulus(p, w * 0.2);
        QVERIFY(rgbNear(grey.G(), RGB::Compress_sRGB(0.2), 1e-12));
        RGB const calculated = RGBCalculator::fromTristimulus(p, w * 0.2);
        QVERIFY(rgbNear(calculated.G(), 0.2, 1e-12));
    }

    // The matrix of the sRGB primaries and D65 is the published one.
    void srgbMatrix()
    {
        // KMMatrix() leads from XYZ to linear RGB, RGB_to_XYZ_Matrix() back. The expected figures
        // are rounded to four decimals, hence the tolerance of 1e-3.
        Matrix3x3 const m = RGB::KMMatrix(rgbSrgb());
        double const expected[3][3] = { { 3.2406, -1.5372, -0.4986 },
                                        { -0.9689, 1.8758, 0.0415 },
                                        { 0.0557, -0.2040, 1.0570 } };
        for (unsigned r = 0; r < 3; ++r) {
            for (unsigned c = 0; c < 3; ++c)
                QVERIFY2(rgbNear(m(r, c), expected[r][c], 1e-3),
                         qPrintable(QString("%1 %2: %3").arg(r).arg(c).arg(m(r, c))));
        }
        Matrix3x3 const back = RGB::RGB_to_XYZ_Matrix(rgbSrgb());
        QVERIFY(rgbNear(back(0, 0), 0.4124, 1e-3));
        QVERIFY(rgbNear(back(1, 1), 0.7152, 1e-3));
        QVERIFY(rgbNear(back(2, 2), 0.9505, 1e-3));
        QCOMPARE(RGBCalculator::KMMatrix(rgbSrgb())(1, 2), m(1, 2));
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("companding");
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("Y");
        QTest::addColumn<double>("Z");
        for (int companding : { 0, 1, 2 }) {
            QByteArray const c = QByteArray::number(companding);
            QTest::newRow(QByteArray(QByteArray("mid grey ") + c).constData())
                << companding << 0.19 << 0.2 << 0.22;
            QTest::newRow(QByteArray(QByteArray("reddish ") + c).constData())
                << companding << 0.30 << 0.21 << 0.05;
            QTest::newRow(QByteArray(QByteArray("greenish ") + c).constData())
                << companding << 0.35 << 0.6 << 0.2;
            QTest::newRow(QByteArray(QByteArray("bluish ") + c).constData())
                << companding << 0.2 << 0.12 << 0.8;
            // All three linear channels stay below 0.0031308, so the sRGB case runs through the
            // straight part of its curve.
            QTest::newRow(QByteArray(QByteArray("dark ") + c).constData())
                << companding << 0.001 << 0.001 << 0.001;
        }
    }

    void roundTrip()
    {
        QFETCH(int, companding);
        QFETCH(double, X);
        QFETCH(double, Y);
        QFETCH(double, Z);
        ColorProfile const p = rgbSrgb(static_cast<ColorProfile::Companding>(companding));
        RGB const rgb = RGB::fromTristimulus(p, X, Y, Z);
        QVERIFY(rgb.InsideGamut());
        Tristimulus const t = RGB::toTristimulus(p, rgb.R(), rgb.G(), rgb.B());
        QVERIFY(rgbNear(t.X(), X, 1e-12) && rgbNear(t.Y(), Y, 1e-12) && rgbNear(t.Z(), Z, 1e-12));
    }

    void transferCurves()
    {
        // Each breakpoint itself belongs to the straight segment. 12.92 * 0.0031308 is about
        // 0.04045, which is the breakpoint for the way back.
        QCOMPARE(RGB::Compress_sRGB(0.0031308), 12.92 * 0.0031308);
        QCOMPARE(RGB::Expand_sRGB(0.04045), 0.04045 / 12.92);
        QCOMPARE(RGB::Compress_Rec709(0.018), 4.5 * 0.018);
        QVERIFY(rgbNear(RGB::Expand_sRGB(RGB::Compress_sRGB(0.5)), 0.5, 1e-12));
        // Compression raises to 1 / gamma and expansion to gamma: with 2.0, 0.25 becomes 0.5 and
        // returns to 0.25.
        QVERIFY(rgbNear(RGB::Compress_Gamma(0.25, 2.0), 0.5, 1e-15));
        QVERIFY(rgbNear(RGB::Expand_Gamma(0.5, 2.0), 0.25, 1e-15));
        for (double x : { 0.01, 0.018, 0.1, 0.5, 1.0 }) {
            QVERIFY(rgbNear(RGB::Expand_Rec709(RGB::Compress_Rec709(x)), x, 1e-12));
            QVERIFY(rgbNear(RGB::Expand_Rec2020(RGB::Compress_Rec2020(x)), x, 1e-12));
        }
        Vector3D const v(0.1, 0.5, 0.9);
        // Mode 0 and an unknown mode such as 5 both pass the values through unchanged in either
        // direction.
        for (int companding : { 0, 5 }) {
            ColorProfile const p = rgbSrgb(static_cast<ColorProfile::Companding>(companding));
            Vector3D const c = RGB::Compress(v, p);
            Vector3D const e = RGB::Expand(v, p);
            QCOMPARE(c.y(), 0.5);
            QCOMPARE(e.z(), 0.9);
        }
        QCOMPARE(RGB::Compress(v, rgbSrgb(ColorProfile::Gamma)).y(), std::pow(0.5, 1 / 2.2));
        QCOMPARE(RGBCalculator::Expand_sRGB(Vector3D(0.5)).x(), RGB::Expand_sRGB(0.5));
    }

    void gamutTests()
    {
        // A channel of 2.0 still counts as inside: InsideGamut() objects to negative channels, and
        // HighGamut() reports the excess separately.
        QVERIFY(RGB::InsideGamut(0.5, 2.0, 0.1));
        QVERIFY(RGB::HighGamut(0.5, 2.0, 0.1));
        QVERIFY(!RGB::LowGamut(0.5, 2.0, 0.1));
        QVERIFY(RGB::LowGamut(Vector3D(0.5, -0.1, 0.2)));
        QVERIFY(!RGB(0.5, -0.1, 0.2).InsideGamut());
        double const nan = std::nan("");
        // Ordered comparisons with NaN are false, so it is neither low nor high nor inside.
        // InsideGamut() is therefore not simply the opposite of LowGamut().
        QVERIFY(!RGB::LowGamut(nan, 0.5, 0.5));
        QVERIFY(!RGB::HighGamut(nan, 0.5, 0.5));
        QVERIFY(!RGB::InsideGamut(nan, 0.5, 0.5));
        QVERIFY(RGBCalculator::InsideGamut(RGB(0.5, 2, 0.1)));
    }

    void clamp()
    {
        // NaN ends at the lower limit, like a value below the range.
        RGB c(300, -4, std::nan(""));
        c.Clamp(0, 255);
        QCOMPARE(c.R(), 255.0);
        QCOMPARE(c.G(), 0.0);
        QCOMPARE(c.B(), 0.0);
        RGB inverted(0.5, 0.2, 0.9);
        // With the limits the wrong way round the lower one wins: 0.5 is raised to 0.8, and 0.9
        // also ends at 0.8, not at 0.1.
        inverted.Clamp(0.8, 0.1);
        QCOMPARE(inverted.R(), 0.8);
        QCOMPARE(inverted.B(), 0.8);
    }

    void constrainTowardsWhite()
    {
        RGB outside(rgbSrgb(), 0.5, -0.1, 0.5);
        // The return value tells whether the colour had to change. The negative green comes up to
        // 0 and the other channels must stay above 0 and at most 1; a colour without negative
        // channels is left alone.
        QVERIFY(outside.Constrain());
        QCOMPARE(outside.G(), 0.0);
        QVERIFY(outside.R() > 0 && outside.R() <= 1);
        QVERIFY(outside.B() > 0 && outside.B() <= 1);
        RGB inside(rgbSrgb(), 0.2, 0.2, 0.9);
        QVERIFY(!inside.Constrain());
        QCOMPARE(inside.B(), 0.9);
    }

    void constrainTowardsGrey()
    {
        // Both ends are out of range: 1.2 comes down to 1 and -0.2 up to 0. Blue, halfway between
        // them, ends at 1 - 0.5 / 1.2, about 0.5833.
        RGB a(rgbSrgb(), 1.2, -0.2, 0.5);
        QVERIFY(a.Constrain(1.0));
        QCOMPARE(a.R(), 1.0);
        QCOMPARE(a.G(), 0.0);
        QVERIFY(rgbNear(a.B(), 1 - 0.5 / 1.2, 1e-12));
        RGB b(rgbSrgb(), 0.3, -0.2, 0.5);
        // A level of -1 empties an out-of-gamut colour and still reports a change.
        QVERIFY(b.Constrain(-1));
        QVERIFY(b.isEmpty());
        RGB c(rgbSrgb(), 0.3, 0.2, 0.5);
        QVERIFY(!c.Constrain(0.5));
    }

    void arithmeticKeepsTheLeftProfile()
    {
        RGB const a(rgbSrgb(), 1, 2, 3);
        RGB const b(4, 5, 6);
        RGB const sum = a + b;
        QCOMPARE(sum.R(), 5.0);
        QVERIFY(sum.profile() == rgbSrgb());
        // b carries no profile, so with b on the left the sum has none either; operand order
        // matters even for addition.
        QVERIFY((b + a).profile().isEmpty());
        QCOMPARE((b / a).B(), 2.0);
        QCOMPARE((a * 2.0).G(), 4.0);
        QCOMPARE((2.0 * a).G(), 4.0);
        QCOMPARE((a / 4.0).R(), 0.25);
        RGB c = a;
        c -= b;
        QCOMPARE(c.B(), -3.0);
        c *= b;
        QCOMPARE(c.B(), -18.0);
    }

    // A profile swapped in later takes effect: the cached matrix is redone.
    void memberConversionFollowsTheProfile()
    {
        RGB rgb(rgbSrgb(), 0, 0, 0);
        Tristimulus const w = white();
        // This conversion must come before setProfile(), or there would be no matrix of the old
        // profile that could go stale.
        rgb.fromTristimulus(w);
        QVERIFY(rgbNear(rgb.R(), 1, 1e-12));
        RGB inSrgb(rgbSrgb(), 0, 0, 0);
        // sRGB red at Y = 1 has R of about 4.70 with the sRGB primaries and about 2.95 with the
        // wide ones, far enough apart to show which matrix was used.
        inSrgb.fromTristimulus(Tristimulus::fromYxy(1, 0.64, 0.33));
        ColorProfile wide(QStringLiteral("wide"), 0.708, 0.292, 0.170, 0.797, 0.131, 0.046, 0.3127,
                          0.3290);
        rgb.setProfile(wide);
        rgb.fromTristimulus(Tristimulus::fromYxy(1, 0.64, 0.33));
        // Multiplies the first matrix row out by hand, without a curve, because the member
        // conversion is linear.
        Vector3D const expected = [&] {
            Matrix3x3 const m = RGB::KMMatrix(wide);
            Tristimulus const t = Tristimulus::fromYxy(1, 0.64, 0.33);
            return Vector3D(m(0, 0) * t.X() + m(0, 1) * t.Y() + m(0, 2) * t.Z(), 0, 0);
        }();
        QVERIFY(rgbNear(rgb.R(), expected.x(), 1e-12));
        QVERIFY(!rgbNear(rgb.R(), inSrgb.R(), 0.1));
        RGB invalid(ColorProfile(), 1, 1, 1);
        // An invalid profile empties the colour instead of leaving the earlier 1, 1, 1 in place.
        invalid.fromTristimulus(w);
        QVERIFY(invalid.isEmpty());
    }

    // Primaries on one line (or missing) make the primaries' matrix
    // singular: its inverse falls back to the identity, so the conversions
    // stay finite instead of failing.
    void degenerateProfilesStayFinite_data()
    {
        QTest::addColumn<ColorProfile>("profile");
        QTest::newRow("collinear")
            << ColorProfile(QStringLiteral("line"), 0.2, 0.2, 0.3, 0.3, 0.4, 0.4, 0.3127, 0.3290);
        QTest::newRow("empty primaries") << ColorProfile(QStringLiteral("empty"), Tristimulus(),
                                                         Tristimulus(), Tristimulus(), white());
    }

    void degenerateProfilesStayFinite()
    {
        QFETCH(ColorProfile, profile);
        RGB const rgb = RGB::fromTristimulus(profile, 0.3, 0.4, 0.5);
        QVERIFY(std::isfinite(rgb.R()) && std::isfinite(rgb.G()) && std::isfinite(rgb.B()));
        Tristimulus const t = RGB::toTristimulus(profile, 0.5, 0.5, 0.5);
        QVERIFY(std::isfinite(t.X()) && std::isfinite(t.Y()) && std::isfinite(t.Z()));
        RGB member(profile, 0, 0, 0);
        member.fromTristimulus(0.3, 0.4, 0.5);
        QVERIFY(std::isfinite(member.G()));
    }

    void easyRGB()
    {
        RGB rgb;
        // Takes XYZ with white at Y = 100 and returns channels on a scale of 0 to 255; rgb has
        // been given no profile for it.
        rgb.fromTristimulusEasyRGB(95.047, 100.0, 108.883);
        QVERIFY(rgbNear(rgb.R(), 255, 0.5) && rgbNear(rgb.G(), 255, 0.5)
                && rgbNear(rgb.B(), 255, 0.5));
    }

    void threeBandsOfASpectrum()
    {
        Spectrum const flat(380, 780, 1, 1.0);
        // With the value 1 at every nanometre the sums count samples, both band ends included, so
        // 61 samples span 60 nm.
        RGB const rgb = RGB::relativeRGBFromSpectrum(flat, CIE1931_2Degree, false);
        QCOMPARE(rgb.R(), 141.0);
        QCOMPARE(rgb.G(), 41.0);
        QCOMPARE(rgb.B(), 61.0);
        RGB const normalised = RGB::relativeRGBFromSpectrum(flat, CIE1931_2Degree, true);
        double const Y = flat.tristimulus(CIE1931_2Degree).Y();
        QVERIFY(Y > 0);
        // Normalising divides by the spectrum's own Y under the same observer, so multiplying by Y
        // restores the raw 41.
        QVERIFY(rgbNear(normalised.G() * Y, 41.0, 1e-9));
        // The user-function overload divides by that function's Y; without
        // one the quotient is not finite.
        RGB const noFunction
            = RGB::relativeRGBFromSpectrum(flat, QSharedPointer<ColorMatchingFunction>(), true);
        QVERIFY(std::isinf(noFunction.R()));
        // A coarse step scans whole bands at that step.
        Spectrum const coarse(400, 760, 10, 2.0);
        RGB const c = RGB::relativeRGBFromSpectrum(coarse, CIE1931_2Degree, false);
        // A band of 60 nm holds 7 samples at a 10 nm step, and each is weighted with the step
        // width.
        QCOMPARE(c.B(), 7 * 2.0 * 10);
        QVERIFY(RGB::relativeRGBFromSpectrum(Spectrum(), CIE1931_2Degree, false).isEmpty());
        QVERIFY(RGB::relativeRGBFromSpectrum(Spectrum(400, 700, 0.5, 1.0), CIE1931_2Degree, false)
                    .isEmpty());
    }

    void whiteMultiplier()
    {
        // The chromaticity (1/3, 1/3) gets the full multiplier, which is the last argument; the
        // coloured point further down gets less.
        QVERIFY(rgbNear(RGB::white_Multiplier(1.0 / 3, 1.0 / 3, 3.0, 7.0), 7.0, 1e-12));
        QVERIFY(rgbNear(RGB::pos_erf(0.5), std::erf(0.5), 5e-4));
        QVERIFY(rgbNear(RGB::pos_erf(2.0), std::erf(2.0), 5e-4));
        QCOMPARE(RGB::pos_erf(6.0), 1.0);
        QCOMPARE(RGB::pos_erf(-6.0), -1.0);
        QVERIFY(RGB::white_Multiplier(0.6, 0.3, 3.0, 7.0) < 7.0);
    }

    void luKit()
    {
        double const identity[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
        // The output starts out as 7s so that an element matinv() fails to write shows up. In the
        // zero-row case the same filling shows that a failed call leaves the centre element alone.
        double y[3][3] = { { 7, 7, 7 }, { 7, 7, 7 }, { 7, 7, 7 } };
        QCOMPARE(matinv(identity, y), 0);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                QCOMPARE(y[r][c], identity[r][c]);
        }
        double const zeroRow[3][3] = { { 1, 2, 3 }, { 0, 0, 0 }, { 4, 5, 6 } };
        double untouched[3][3] = { { 7, 7, 7 }, { 7, 7, 7 }, { 7, 7, 7 } };
        QCOMPARE(matinv(zeroRow, untouched), -1);
        QCOMPARE(untouched[1][1], 7.0);

        double swap[3][3] = { { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } };
        double d = 0;
        int permutation[3] = { -1, -1, -1 };
        // Column 0 has its pivot in row 1, so rows 0 and 1 trade places: permutation[0] is 1 and
        // d, the sign of the row exchanges, becomes -1. The later columns keep their rows.
        QCOMPARE(ludcmp(swap, d, permutation), 0);
        QCOMPARE(d, -1.0);
        QCOMPARE(permutation[0], 1);
        QCOMPARE(permutation[1], 1);
        QCOMPARE(permutation[2], 2);

        double const a[3][3] = { { 2, -1, 0.5 }, { 4, 3, -2 }, { -1, 0.25, 6 } };
        double inverse[3][3];
        QCOMPARE(matinv(a, inverse), 0);
        double product[3][3];
        matmul(a, inverse, product);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                QVERIFY(rgbNear(product[r][c], r == c ? 1.0 : 0.0, 1e-12));
        }
        double const x[3] = { 1, 2, 3 };
        double b[3];
        matvecmul(a, x, b);
        double lu[3][3];
        // ludcmp() factorises in place, so it is given a copy and a stays intact.
        std::copy(&a[0][0], &a[0][0] + 9, &lu[0][0]);
        QCOMPARE(ludcmp(lu, d, permutation), 0);
        // Replaces b, which is (1.5, 4, 17.5), with the solution. The factors and the permutation
        // must come from the same ludcmp() call.
        lubksb(lu, b, permutation);
        QVERIFY(rgbNear(b[0], 1, 1e-12) && rgbNear(b[1], 2, 1e-12) && rgbNear(b[2], 3, 1e-12));

        // Singular without a zero row: the zero pivot is replaced by the
        // smallest normal double, so the inverse is enormous (or overflows)
        // instead of failing.
        double const singular[3][3] = { { 1, 2, 3 }, { 2, 4, 6 }, { 1, 0, 1 } };
        QCOMPARE(matinv(singular, inverse), 0);
        // Written as a negated less-than so that infinity and NaN pass as well as huge numbers.
        QVERIFY(!(std::abs(inverse[0][1]) < 1e300));
    }
};

VISTREL_TEST(TestRGB)
#include "tst_rgb.moc"
