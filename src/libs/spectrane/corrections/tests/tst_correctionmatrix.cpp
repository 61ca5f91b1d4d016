/*
 * Checks the plain correction matrix and the four-colour matrix computed from two display
 * profiles. The helpers simulate a colorimeter by sending the reference display's colours through
 * a known linear distortion, so the matrix expected from the computation is known to undo it. The
 * other cases cover recomputation by the setters, the fallback to the identity, and copies that
 * must not share state.
 */
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/corrections/fourcolormatrix.h>
#include <spectrane/corrections/rmatrix.h>
#include <testsupport/testregistry.h>

#include <QTest>
#include <QVariant>

#include <cmath>
#include <memory>

using namespace Spectrane;

namespace {

// The plain matrix product on X, Y and Z. It differs from RMatrix::correct, which normalises to
// chromaticity in between, and so tests the linear mapping alone.
Vector3D apply(Matrix3x3 const &m, Tristimulus const &t)
{
    return Vector3D(m(0, 0) * t.X() + m(0, 1) * t.Y() + m(0, 2) * t.Z(),
                    m(1, 0) * t.X() + m(1, 1) * t.Y() + m(1, 2) * t.Z(),
                    m(2, 0) * t.X() + m(2, 1) * t.Y() + m(2, 2) * t.Z());
}

Tristimulus toTristimulus(Vector3D const &v)
{
    return Tristimulus(v.x(), v.y(), v.z());
}

// A display measured by the reference instrument.
ColorProfile referenceDisplay()
{
    // Each colour is given as x, y and luminance, in the order red, green, blue, white. The
    // primaries' luminances add up to that of white: 21.3 + 71.5 + 7.2 = 100.
    return ColorProfile(QStringLiteral("reference"), 0.640, 0.330, 21.3, 0.300, 0.600, 71.5, 0.150,
                        0.060, 7.2, 0.3127, 0.3290, 100.0);
}

// What a colorimeter with the response `distortion` reads on that display.
ColorProfile measuredDisplay(Matrix3x3 const &distortion)
{
    // White goes through the same matrix as the primaries, so one linear map relates all four
    // pairs and an exact solution exists.
    ColorProfile const r = referenceDisplay();
    return ColorProfile(QStringLiteral("measured"), toTristimulus(apply(distortion, r.red())),
                        toTristimulus(apply(distortion, r.green())),
                        toTristimulus(apply(distortion, r.blue())),
                        toTristimulus(apply(distortion, r.white())));
}

bool isIdentity(Matrix3x3 const &m, double tolerance)
{
    for (unsigned r = 0; r < 3; ++r) {
        for (unsigned c = 0; c < 3; ++c) {
            if (std::abs(m(r, c) - (r == c ? 1.0 : 0.0)) > tolerance)
                return false;
        }
    }
    return true;
}

bool isSinglePrecision(Matrix3x3 const &m)
{
    for (unsigned r = 0; r < 3; ++r) {
        for (unsigned c = 0; c < 3; ++c) {
            // A double survives the trip through float unchanged only if it is exactly
            // representable in single precision.
            if (double(float(m(r, c))) != m(r, c))
                return false;
        }
    }
    return true;
}

} // namespace

class TestCorrectionMatrix : public QObject
{
    Q_OBJECT

private slots:
    void constructorsAndClone()
    {
        RMatrix const identity;
        QVERIFY(isIdentity(identity, 0));
        QCOMPARE(identity.version(), quint16(0));
        RMatrix const named(QStringLiteral("factory"), 3, 1, 2, 3, 4, 5, 6, 7, 8, 9);
        QCOMPARE(named(2, 2), 9.0);
        QCOMPARE(named.name(), QStringLiteral("factory"));
        RMatrix const renamed(QStringLiteral("copy"), 7, named);
        QCOMPARE(renamed.name(), QStringLiteral("copy"));
        QCOMPARE(renamed.version(), quint16(7));
        // Row 1, column 0 is the fourth argument, which pins the row-by-row order of the
        // constructor.
        QCOMPARE(renamed(1, 0), 4.0);
        float const values[3][3] = { { 0.1f, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
        RMatrix const widened(values);
        QCOMPARE(widened(0, 0), double(0.1f));
        // Shows that the float was widened and not replaced by the nearest double to 0.1.
        QVERIFY(widened(0, 0) != 0.1);
        std::unique_ptr<RMatrix> const clone(named.clone());
        QCOMPARE(clone->name(), named.name());
        QCOMPARE((*clone)(0, 1), 2.0);
        QVariant v;
        v << named;
        QVERIFY(v.toMap().isEmpty());
    }

    void correctionOfAMeasuredValue()
    {
        Tristimulus const measured = Tristimulus::fromYxy(40.0, 0.31, 0.35);
        Tristimulus const same = RMatrix().correct(measured);
        QVERIFY(std::abs(same.Y() - 40.0) < 1e-12);
        QVERIFY(std::abs(same.CIExy().x() - 0.31) < 1e-12);
        QVERIFY(RMatrix::correct(RMatrix(), Tristimulus()).isEmpty());
        // The zero second row makes w1 and thus yc zero. The luminance then contains 0 / 0, which
        // is not a number, and the result must come back as zero components.
        RMatrix const zeroRow(1, 0, 0, 0, 0, 0, 0, 0, 1);
        QVERIFY(zeroRow.correct(measured).isEmpty());

        // The corrected chromaticity is that of M (x, y, z); the luminance
        // follows the second row on the corrected chromaticity.
        RMatrix const m(1.1, -0.05, 0.02, 0.03, 0.98, 0.01, -0.01, 0.02, 1.05);
        // Here z = 0.34 and w is about (0.3303, 0.3557, 0.3609) with the sum 1.0469, so the
        // corrected chromaticity is about (0.3155, 0.3398). The luminance factor is about 0.0279 +
        // 0.98 + 0.0101 = 1.018, which turns 40 into about 40.72.
        Tristimulus const c = m.correct(measured);
        double const x = 0.31, y = 0.35, z = 1 - x - y;
        double const w0 = 1.1 * x - 0.05 * y + 0.02 * z;
        double const w1 = 0.03 * x + 0.98 * y + 0.01 * z;
        double const w2 = -0.01 * x + 0.02 * y + 1.05 * z;
        double const s = w0 + w1 + w2;
        QVERIFY(std::abs(c.CIExy().x() - w0 / s) < 1e-12);
        QVERIFY(std::abs(c.CIExy().y() - w1 / s) < 1e-12);
        double const xc = w0 / s, yc = w1 / s, zc = 1 - xc - yc;
        QVERIFY(std::abs(c.Y() - 40.0 * (0.03 * xc / yc + 0.98 + 0.01 * zc / yc)) < 1e-12);
    }

    // A colorimeter whose response is a linear mix of the reference's: the
    // four-colour matrix undoes the mix, so all four measured colours map
    // onto their references.
    void fourColourMatrixMapsTheMeasuredColours()
    {
        Matrix3x3 const distortion(1.08, 0.05, -0.02, -0.03, 0.96, 0.04, 0.01, -0.06, 1.12);
        ColorProfile const reference = referenceDisplay();
        ColorProfile const measured = measuredDisplay(distortion);
        // The constructor computes the matrix itself; no call of ComputeRMatrix is needed before
        // it is used.
        FourColorMatrix const matrix(reference, measured);
        QVERIFY(isSinglePrecision(matrix));
        // Rules out the identity fallback, which is also representable in single precision and
        // would pass the check above.
        QVERIFY(!isIdentity(matrix, 1e-3));
        for (auto colour : { &ColorProfile::red, &ColorProfile::green, &ColorProfile::blue,
                             &ColorProfile::white }) {
            // The tolerance below is relative to each colour's luminance, so blue with 7.2 must
            // match more closely in absolute terms than white with 100.
            Tristimulus const want = (reference.*colour)();
            Vector3D const got = apply(matrix, (measured.*colour)());
            for (unsigned i = 0; i < 3; ++i)
                QVERIFY2(
                    std::abs(
                        got[i]
                        - toTristimulus(Vector3D(want.X(), want.Y(), want.Z())).toVector3D()[i])
                        < 1e-5 * want.Y(),
                    qPrintable(QString("%1 vs %2").arg(got[i]).arg(want.Y())));
        }
        // The double-precision computation agrees up to single precision.
        Matrix3x3 const exact = matrix.ComputeRMatrixDebug();
        for (unsigned r = 0; r < 3; ++r) {
            for (unsigned c = 0; c < 3; ++c)
                QVERIFY(std::abs(exact(r, c) - matrix(r, c)) < 1e-5);
        }
        QVERIFY(matrix.reference() == reference);
        QVERIFY(matrix.measurement() == measured);
    }

    void equalProfilesGiveTheIdentity()
    {
        FourColorMatrix const same(referenceDisplay(), referenceDisplay());
        QVERIFY(isIdentity(same, 1e-6));
        ColorProfile brighter = referenceDisplay();
        Tristimulus w = brighter.white();
        // Only white is halved; chromaticities and primary luminances stay. The expected diagonal
        // of 100 / 50 = 2 shows that the scale comes from the two whites and not from the
        // primaries.
        brighter.setWhite(w * 0.5);
        FourColorMatrix const scaled(referenceDisplay(), brighter);
        for (unsigned r = 0; r < 3; ++r)
            QVERIFY(std::abs(scaled(r, r) - 2.0) < 1e-5);
        QVERIFY(std::abs(scaled(0, 1)) < 1e-6);
    }

    void degenerateInputLeavesTheIdentity()
    {
        // A tolerance of 0 is used throughout this case: the matrix must be left as the exact
        // identity, not come out close to it.
        FourColorMatrix computed;
        computed.ComputeRMatrix();
        QVERIFY(isIdentity(computed, 0));

        // With one profile set there is nothing to compare against, although the setter has
        // already run.
        FourColorMatrix half;
        half.setReference(referenceDisplay());
        QVERIFY(isIdentity(half, 0));

        // White keeps its value, so the three zero primaries alone must trigger the fallback.
        ColorProfile empty = referenceDisplay();
        empty.setRed(Tristimulus());
        empty.setGreen(Tristimulus());
        empty.setBlue(Tristimulus());
        FourColorMatrix const fromEmpty(referenceDisplay(), empty);
        QVERIFY(isIdentity(fromEmpty, 0));
    }

    void chromaticitySetters()
    {
        FourColorMatrix m;
        // The setters take blue before green, unlike the ColorProfile constructor. Reading 0.15
        // back as blue x and 0.60 as green y guards that order.
        m.setReference(QStringLiteral("ref"), 0.64, 0.33, 0.15, 0.06, 0.30, 0.60, 80.0, 0.3127,
                       0.3290);
        ColorProfile const r = m.reference();
        QCOMPARE(r.name(), QStringLiteral("ref"));
        QVERIFY(std::abs(r.blue().CIExy().x() - 0.15) < 1e-12);
        QVERIFY(std::abs(r.green().CIExy().y() - 0.60) < 1e-12);
        // The setter receives no luminance for the primaries; red reads back as 1.
        QCOMPARE(r.red().Y(), 1.0);
        QCOMPARE(r.white().Y(), 80.0);
        m.setMeasurement(0.64, 0.33, 0.15, 0.06, 0.30, 0.60, 40.0, 0.3127, 0.3290);
        // The setter recomputes the matrix at once: equal chromaticities and whites of 80 and 40
        // give the factor 2.
        QVERIFY(std::abs(m(1, 1) - 2.0) < 1e-5);
        m.setName(QStringLiteral("kept"));
        m.setVersion(4);
        // A recomputation replaces the nine values and must leave name and version alone.
        m.ComputeRMatrix();
        QCOMPARE(m.name(), QStringLiteral("kept"));
        QCOMPARE(m.version(), quint16(4));
    }

    void cloneIsIndependent()
    {
        FourColorMatrix original(referenceDisplay(), referenceDisplay());
        std::unique_ptr<RMatrix> clone(original.clone());
        // The copy was made through the base interface, so the cast proves that clone is
        // overridden and keeps the derived type.
        auto *four = dynamic_cast<FourColorMatrix *>(clone.get());
        QVERIFY(four);
        ColorProfile brighter = referenceDisplay();
        brighter.setWhite(brighter.white() * 0.5);
        // If the copy shared its profiles with the original, this change would show up in the two
        // checks on the original below.
        four->setMeasurement(brighter);
        QVERIFY(isIdentity(original, 1e-6));
        QVERIFY(!isIdentity(*four, 1e-3));
        QVERIFY(original.measurement() == referenceDisplay());
    }

    void helpers()
    {
        FourColorMatrix const m(referenceDisplay(), referenceDisplay());
        Vector3D const w = m.WmVector();
        QVERIFY(std::abs(w.x() - 0.3127) < 1e-12);
        QVERIFY(std::abs(m.WrVector().z() - (1 - 0.3127 - 0.3290)) < 1e-12);
        QVERIFY(std::abs(m.YAdjustment(Matrix3x3()) - 1.0) < 1e-12);
        Matrix3x3 const r(1, 0, 0, 0.1, 0.9, 0.2, 0, 0, 1);
        // The whites are equal, so their luminance ratio is 1 and only the second row counts: 1 /
        // (0.0950 + 0.9 + 0.2178) is about 0.8245.
        QVERIFY(std::abs(m.YAdjustment(r) - 1.0 / (0.1 * w.x() / w.y() + 0.9 + 0.2 * w.z() / w.y()))
                < 1e-12);
        QVERIFY(std::abs(m.Mw().y() - 1.0) < 1e-12);
        // Colours are columns and x, y, z are rows: column 1 is green, and element (2, 2) below is
        // blue's z, 1 - 0.15 - 0.06 = 0.79.
        QVERIFY(std::abs(m.NMatrix()(0, 1) - 0.30) < 1e-12);
        QVERIFY(std::abs(m.MMatrix()(2, 2) - (1 - 0.15 - 0.06)) < 1e-12);
    }
};

VISTREL_TEST(TestCorrectionMatrix)
#include "tst_correctionmatrix.moc"
