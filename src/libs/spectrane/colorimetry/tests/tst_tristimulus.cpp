/*
 * Checks the Tristimulus value type, which keeps X as two lobes, Xr and Xb, beside Y and Z, and
 * the simpler XYZ type. Tristimulus also carries attributes, among them whether it is a full
 * tristimulus or a luminance only; setters, arithmetic, the variant form and the data stream each
 * treat that mark by their own rule. Comparison is fuzzy and ignores the attributes, so two equal
 * values may still differ in isTristimulus().
 */
#include <spectrane/colorimetry/tristimulus.h>
#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QTest>
#include <QVariant>

#include <cmath>
#include <limits>

using Spectrane::Tristimulus;
using Spectrane::XYZ;

namespace {
double const kNaN = std::numeric_limits<double>::quiet_NaN();
double const kInf = std::numeric_limits<double>::infinity();
} // namespace

class TestTristimulus : public QObject
{
    Q_OBJECT

private slots:
    void constructorsStoreNonFiniteAsZeroButVectorKeepsIt()
    {
        // A single X argument goes into Xr. The NaN and the infinity are replaced by 0, so the
        // object is valid and its finite Y survives.
        Tristimulus const t(kNaN, 5.0, kInf);
        QCOMPARE(t.Xr(), 0.0);
        QCOMPARE(t.Xb(), 0.0);
        QCOMPARE(t.Y(), 5.0);
        QCOMPARE(t.Z(), 0.0);
        QVERIFY(t.isValid());
        QVERIFY(t.isTristimulus());

        // The vector constructor does no such replacement, so NaN can enter this way and isValid()
        // has to report it.
        Tristimulus const fromVector(Vector3D(kNaN, 1.0, 1.0));
        QVERIFY(std::isnan(fromVector.Xr()));
        QVERIFY(!fromVector.isValid());

        QVERIFY(Tristimulus().isEmpty());
        QVERIFY(!Tristimulus().isValid());
        // Negative zeros count as zero, so the object is still empty.
        QVERIFY(Tristimulus(-0.0, 0.0, -0.0).isEmpty());

        // X is the sum of the lobes, 1.0 + 0.25. The argument true asks for values relative to Y:
        // 1.25 / 2 = 0.625 and 3 / 2 = 1.5.
        Tristimulus const lobes(1.0, 0.25, 2.0, 3.0);
        QCOMPARE(lobes.X(), 1.25);
        QCOMPARE(lobes.toXYZ().X(), 1.25);
        QCOMPARE(lobes.toVector3D(true).x(), 0.625);
        QCOMPARE(lobes.toVector3D(true).z(), 1.5);
    }

    void luminanceOnlyMarkFollowsSetters()
    {
        Tristimulus t = Tristimulus::fromY(10.0);
        QVERIFY(!t.isTristimulus());
        t.setY(3.0);
        QVERIFY(!t.isTristimulus());
        // Setting a negative Z, or a NaN below, does not turn a luminance into a full tristimulus.
        // Setting Z to 0 does, since 0 is a proper value.
        t.setZ(-1.0);
        QVERIFY(!t.isTristimulus());
        t.setXb(kNaN);
        QVERIFY(!t.isTristimulus());
        QCOMPARE(t.Xb(), 0.0);
        t.setZ(0.0);
        QVERIFY(t.isTristimulus());

        Tristimulus lobes(1.0, 0.5, 1.0, 1.0);
        // A whole X is stored in the red lobe and the blue one is cleared; if 0.5 stayed there, X
        // would read 2.5.
        lobes.setX(2.0);
        QCOMPARE(lobes.Xr(), 2.0);
        QCOMPARE(lobes.Xb(), 0.0);
    }

    void arithmeticWorksOnBothLobesAndGuardsBlueDivisor()
    {
        Tristimulus a(4.0, 2.0, 6.0, 8.0);
        Tristimulus const b(2.0, 0.0, 3.0, 4.0);
        // Division works component by component, and a blue divisor of 0 is expected for values
        // built from a single X, so that quotient is set to 0.
        Tristimulus const q = a / b;
        QCOMPARE(q.Xr(), 2.0);
        QCOMPARE(q.Xb(), 0.0); // no division by a zero blue lobe
        QCOMPARE(q.Y(), 2.0);
        QCOMPARE(q.Z(), 2.0);

        Tristimulus const sum = a + b;
        QCOMPARE(sum.Xr(), 6.0);
        QCOMPARE(sum.Xb(), 2.0);
        QCOMPARE((a - b).Z(), 4.0);
        QCOMPARE((a * b).Y(), 18.0);
        QCOMPARE((2.0 * a).Xb(), 4.0);
        QCOMPARE((a * 0.5).Z(), 4.0);
        QCOMPARE((a / 2.0).Xr(), 2.0);

        // Results take the attributes of their first operand.
        Tristimulus const y = Tristimulus::fromY(1.0);
        // The order of a sum matters: y + a stays marked as luminance only although its X is now
        // 6.
        QVERIFY(!(y + a).isTristimulus());
        QVERIFY((a + y).isTristimulus());
        // From here on a holds the halved values, so checks that need the original ones belong
        // above.
        a *= 0.5;
        QCOMPARE(a.Y(), 3.0);
    }

    void comparisonIsFuzzyAndIgnoresAttributes()
    {
        Tristimulus const a(1.0, 2.0, 3.0);
        Tristimulus b(1.0, 2.0, 3.0);
        b.setY(2.0 + 1e-14);
        // A difference of 1e-14 in 2.0 is taken as rounding, while 2.0001 below is a different
        // value.
        QVERIFY(a == b);
        QVERIFY(a.isEqual(b));
        QVERIFY(a != Tristimulus(1.0, 2.0001, 3.0));
        // One side is a full tristimulus and the other a luminance only, yet they are equal
        // because only the numbers are compared.
        QVERIFY(Tristimulus(0.0, 5.0, 0.0) == Tristimulus::fromY(5.0));
        // Near zero the comparison is absolute.
        QVERIFY(Tristimulus(1e-15, 0.0, 0.0) == Tristimulus());
        QVERIFY(Tristimulus(1e-6, 0.0, 0.0) != Tristimulus());
    }

    void normalizeScalesOnlyPositiveLuminance_data()
    {
        QTest::addColumn<double>("Y");
        QTest::addColumn<double>("expectedY");
        QTest::newRow("positive") << 50.0 << 100.0;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("negative") << -2.0 << -2.0;
    }

    void normalizeScalesOnlyPositiveLuminance()
    {
        QFETCH(double, Y);
        QFETCH(double, expectedY);
        Tristimulus t(1.0, 0.5, Y, 3.0);
        Tristimulus const n = t.normalize(100.0);
        QCOMPARE(n.Y(), expectedY);
        // All components get the same factor, so the chromaticity is kept: for Y = 50 it is 2 and
        // X goes from 1.5 to 3. For Y of 0 or -2 nothing changes.
        QCOMPARE(n.X(), Y > 0 ? 1.5 * 100.0 / Y : 1.5);
        QCOMPARE(t.Y(), expectedY); // the non-const form changes the object
        Tristimulus const c(2.0, 4.0, 6.0);
        // c is const, so the overload that returns a scaled copy is chosen. The default target is
        // 1, which makes Z 6 / 4 = 1.5.
        QCOMPARE(c.normalize().Z(), 1.5); // the const form leaves c alone
        QCOMPARE(c.Y(), 4.0);
    }

    void chromaticityMakersRoundTripEqualEnergyWhite()
    {
        Tristimulus const white(50.0, 50.0, 50.0);
        for (Tristimulus const &t :
             { Tristimulus::fromYxy(50.0, 1.0 / 3.0, 1.0 / 3.0),
               Tristimulus::fromYuv(50.0, white.CIEuv().x(), white.CIEuv().y()),
               Tristimulus::fromYupvp(50.0, white.CIEupvp().x(), white.CIEupvp().y()) }) {
            QVERIFY(std::fabs(t.X() - 50.0) < 1e-9);
            QVERIFY(std::fabs(t.Z() - 50.0) < 1e-9);
            QCOMPARE(t.Y(), 50.0);
        }
        // For X = Y = Z the denominator X + 15Y + 3Z is 19 times that value, so u is 4 / 19 and v'
        // is 9 / 19.
        QVERIFY(std::fabs(white.CIEuv().x() - 4.0 / 19.0) < 1e-15);
        QVERIFY(std::fabs(white.CIEupvp().y() - 9.0 / 19.0) < 1e-15);
        QCOMPARE(Tristimulus::deltaCIEuv(white, white), 0.0);
        QVERIFY(Tristimulus::deltaCIEuv(white, Tristimulus(60.0, 50.0, 40.0)) > 0.01);
    }

    void variantFormKeepsLobesAndOptionalAttributes()
    {
        Tristimulus const t(1.5, 0.5, 2.0, 3.0);
        QVariant v;
        v << t;
        QVariantMap const map = v.toMap();
        QCOMPARE(map.value("Xr").toDouble(), 1.5);
        QCOMPARE(map.value("Xb").toDouble(), 0.5);
        // userType() shows the type actually stored, which a converting read such as toInt() would
        // hide.
        QCOMPARE(map.value("Attributes").userType(), int(QMetaType::UChar));

        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << Tristimulus::fromY(7.0);
        }
        // The target starts as a full tristimulus with other numbers, so the checks show that
        // reading replaces both the values and the mark.
        Tristimulus back(1.0, 1.0, 1.0);
        QDataStream in(bytes);
        in >> back;
        QCOMPARE(back.Y(), 7.0);
        QCOMPARE(back.X(), 0.0);
        QVERIFY(!back.isTristimulus());

        // A map without "Attributes" keeps the target's; a bad entry gives 0.
        QVariantMap partial;
        partial.insert("Y", 4.0);
        partial.insert("Z", "not a number");
        Tristimulus luminance = Tristimulus::fromY(1.0);
        QVariant(partial) >> luminance;
        QVERIFY(!luminance.isTristimulus());
        QCOMPARE(luminance.Y(), 4.0);
        QCOMPARE(luminance.Z(), 0.0);
    }

    void xyzComparesWithinEpsilon()
    {
        XYZ a(1.0, 2.0, 0.0);
        QVERIFY(a == XYZ(1.0, 2.0, 0.0));
        // This comparison is much stricter than that of Tristimulus: 1e-12 in 2.0 already counts
        // as a difference.
        QVERIFY(a != XYZ(1.0, 2.0 + 1e-12, 0.0));
        QVERIFY(XYZ(1.0, 2.0, 1e-310) == a); // below the smallest normal
        QVERIFY(XYZ(1.0, 2.0, 1e-300) != a);
        QVERIFY(XYZ(-0.0, 0.0, 0.0).isEmpty());
        QVERIFY(!XYZ(kNaN).isEmpty());
        // The single-argument form adds 1 to X and Y. Y then runs 2, 3, 6, 3, 2, 6 through the
        // steps below and X runs 1, 2, 4, 2, 1, 3, so the last ratio is 3 / 6 = 0.5.
        a += XYZ(1.0);
        a *= 2.0;
        QCOMPARE(a.Y(), 6.0);
        a /= 2.0;
        a -= XYZ(1.0, 1.0, 1.0);
        a *= XYZ(3.0, 3.0, 3.0);
        QCOMPARE(a.X(), 3.0);
        QCOMPARE(a.toVector3D(true).x(), 0.5);
    }
};

VISTREL_TEST(TestTristimulus)
#include "tst_tristimulus.moc"
