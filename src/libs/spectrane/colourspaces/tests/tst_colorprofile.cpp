/*
 * Checks how a colour profile handles its name, primaries, white point, gamma and companding mode,
 * and how the gamut triangle spanned by the primaries is measured and compared. The validity and
 * comparison tests start from a complete profile and change single properties, so a check shows
 * what that property counts for. The variant and stream tests send a profile out and read it back
 * into another one.
 */
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/colourspaces/colorspace.h>
#include <spectrane/colourspaces/gamut.h>
#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QTest>
#include <QVariant>

using Spectrane::ColorProfile;
using Spectrane::Gamut;
using Spectrane::Tristimulus;

namespace {

ColorProfile srgb(QString const &name = QStringLiteral("sRGB"))
{
    return ColorProfile(name, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290, 2.4,
                        ColorProfile::sRGB);
}

Tristimulus luminanceOnly(double Y)
{
    // A value carrying only luminance, as its variant form marks it.
    QVariantMap map;
    map.insert(QStringLiteral("Y"), Y);
    map.insert(QStringLiteral("Attributes"),
               QVariant::fromValue<uchar>(Tristimulus::LuminanceOnly));
    Tristimulus t;
    QVariant(map) >> t;
    return t;
}

} // namespace

class TestColorProfile : public QObject
{
    Q_OBJECT

private slots:
    void defaultProfileIsEmpty()
    {
        ColorProfile const p;
        QVERIFY(p.isEmpty());
        QVERIFY(!p.isValid());
        QVERIFY(p.isGamutEmpty());
        QVERIFY(!p.isGamutValid());
        QCOMPARE(p.gamma(), 1.0);
        QCOMPARE(int(p.companding()), 0);
    }

    // A gamut needs three usable primaries, while a valid profile also needs a name and a white
    // point. The name and the white are put back before the next change, so a failing check has a
    // single cause.
    void validity()
    {
        ColorProfile p(QString(), 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290);
        // No luminances are passed to this constructor, so primaries and white get Y = 1.
        QCOMPARE(p.red().Y(), 1.0);
        QCOMPARE(p.white().Y(), 1.0);
        QVERIFY(p.isGamutValid());
        QVERIFY(!p.isValid()); // no name
        p.setName(QStringLiteral("sRGB"));
        QVERIFY(p.isValid());
        p.setWhite(Tristimulus());
        QVERIFY(p.isGamutValid());
        QVERIFY(!p.isValid());
        p.setWhite(Tristimulus::fromYxy(1, 0.3127, 0.329));
        // Green now has a luminance but no chromaticity and cannot be a corner of the triangle, so
        // the gamut fails too. The remaining values still keep the profile from being empty.
        p.setGreen(luminanceOnly(5.0));
        QVERIFY(!p.isGamutValid());
        QVERIFY(!p.isValid());
        QVERIFY(!p.isEmpty());
    }

    void constructorsTakeChromaticitiesAndLuminances()
    {
        ColorProfile const p(QStringLiteral("P"), 0.64, 0.33, 21.0, 0.30, 0.60, 72.0, 0.15, 0.06,
                             7.0, 0.3127, 0.3290, 100.0, 2.2, ColorProfile::Gamma);
        QCOMPARE(p.red().Y(), 21.0);
        QCOMPARE(p.green().Y(), 72.0);
        QCOMPARE(p.blue().Y(), 7.0);
        QCOMPARE(p.white().Y(), 100.0);
        QVERIFY(qAbs(p.green().CIExy().x() - 0.30) < 1e-12);
        QCOMPARE(p.gamma(), 2.2);
        QCOMPARE(int(p.companding()), 1);
        ColorProfile const renamed(QStringLiteral("Q"), p);
        QCOMPARE(renamed.name(), QStringLiteral("Q"));
        // isSimilar() leaves the name out of the comparison, operator!= takes it in.
        QVERIFY(renamed.isSimilar(p));
        QVERIFY(renamed != p);
    }

    void similarityAndEquality()
    {
        ColorProfile const a = srgb();
        ColorProfile b = srgb(QStringLiteral("other"));
        QVERIFY(a.isSimilar(b));
        QVERIFY(a != b);
        b.setName(a.name());
        QVERIFY(a == b);
        // 2.4 + 1e-14 is a different double from 2.4, so equality has to allow a small tolerance;
        // 2.41 lies outside it.
        b.setGamma(2.4 + 1e-14);
        QVERIFY(a == b);
        b.setGamma(2.41);
        QVERIFY(!a.isSimilar(b));
        b.setGamma(2.4);
        b.setCompanding(ColorProfile::Gamma);
        QVERIFY(!a.isSimilar(b));
        QVERIFY(a != b);
        b = a;
        b.setDescription(QStringLiteral("x"));
        QVERIFY(a.isSimilar(b) && a != b);
    }

    void variantRoundTrip_data()
    {
        QTest::addColumn<int>("companding");
        QTest::addColumn<int>("expected");
        QTest::newRow("sRGB") << 2 << 2;
        QTest::newRow("minus one") << -1 << -1;
        // The mode is stored in a signed 8-bit type, so 200 comes back as 200 - 256 = -56, while 5
        // and -1 fit and survive.
        QTest::newRow("low eight bits") << 200 << -56;
        QTest::newRow("unknown") << 5 << 5;
    }

    void variantRoundTrip()
    {
        QFETCH(int, companding);
        QFETCH(int, expected);
        ColorProfile p = srgb();
        p.setDescription(QStringLiteral("display"));
        p.setCompanding(static_cast<ColorProfile::Companding>(companding));
        QVariant v;
        v << p;
        QVariantMap const map = v.toMap();
        QCOMPARE(map.size(), 8);
        QCOMPARE(map.value(QStringLiteral("Companding")).userType(), int(QMetaType::SChar));
        ColorProfile q;
        v >> q;
        QCOMPARE(int(q.companding()), expected);
        QCOMPARE(q.name(), p.name());
        QCOMPARE(q.description(), QStringLiteral("display"));
        QCOMPARE(q.gamma(), 2.4);
        QVERIFY(q.red() == p.red());
        QVERIFY(q.white() == p.white());
    }

    void missingKeysKeepGammaAndCompanding()
    {
        QVariant v;
        v << srgb();
        QVariantMap map = v.toMap();
        map.remove(QStringLiteral("Gamma"));
        map.remove(QStringLiteral("Companding"));
        ColorProfile target;
        target.setGamma(2.4);
        // Both values differ from the defaults 1.0 and 0, and the mode also from the source's
        // sRGB, so finding them afterwards proves that they were neither reset nor read.
        target.setCompanding(ColorProfile::Gamma);
        QVariant(map) >> target;
        QCOMPARE(target.gamma(), 2.4);
        QCOMPARE(int(target.companding()), 1);
        QCOMPARE(target.name(), QStringLiteral("sRGB"));

        // Not a map: everything but gamma and companding is emptied.
        QVariant(42) >> target;
        // The profile counts as empty although its gamma is still 2.4, so isEmpty() does not
        // depend on gamma.
        QVERIFY(target.isEmpty());
        QCOMPARE(target.gamma(), 2.4);
    }

    void dataStreamRoundTrip()
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // Writer and reader must set the same version, because the encoding of a QVariant
            // depends on it.
            out.setVersion(QDataStream::Qt_5_12);
            out << srgb();
        }
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_12);
        ColorProfile p;
        in >> p;
        QVERIFY(p == srgb());
        // The stream holds one standard variant.
        QDataStream again(bytes);
        again.setVersion(QDataStream::Qt_5_12);
        QVariant v;
        again >> v;
        QCOMPARE(v.userType(), int(QMetaType::QVariantMap));
    }

    void gamutArea()
    {
        Gamut g(QStringLiteral("sRGB"), 0.64, 0.33, 0.30, 0.60, 0.15, 0.06);
        QCOMPARE(g.name(), QStringLiteral("sRGB"));
        QVERIFY(!g.isEmpty());
        double const area = g.gamutArea();
        // u'v' of the sRGB primaries
        auto uv = [](double x, double y) {
            double const d = -2 * x + 12 * y + 3;
            return QPointF(4 * x / d, 9 * y / d);
        };
        QPointF const r = uv(0.64, 0.33), gr = uv(0.30, 0.60), b = uv(0.15, 0.06);
        // The cross product of two sides is twice the signed area of the u'v' triangle, about
        // 0.1298 here. Red, for one, has d = 5.68 and lands at (0.4507, 0.5229).
        double const c = (r.x() - b.x()) * (gr.y() - b.y()) - (gr.x() - b.x()) * (r.y() - b.y());
        QVERIFY(qAbs(area - qAbs(c) * 25610) < 1e-9);
        // Swapping red and green reverses the winding and with it the sign of the cross product;
        // the area must not change.
        Gamut swapped(QStringLiteral("x"), g.green(), g.red(), g.blue());
        QVERIFY(qAbs(swapped.gamutArea() - area) < 1e-12);
        // Points on the line x = y also lie on one line in u'v', so the triangle collapses.
        Gamut line(QStringLiteral("line"), 0.2, 0.2, 0.3, 0.3, 0.4, 0.4);
        QVERIFY(qAbs(line.gamutArea()) < 1e-9);
    }

    void gamutComparison()
    {
        Gamut const a(QStringLiteral("a"), 0.64, 0.33, 0.30, 0.60, 0.15, 0.06);
        Gamut const b(QStringLiteral("b"), 0.64, 0.33, 0.30, 0.60, 0.15, 0.06);
        Gamut const c(QStringLiteral("a"), 0.68, 0.32, 0.265, 0.69, 0.15, 0.06);
        // a and b differ in name alone and are equal, while c shares a's name but not its
        // primaries: the name plays no part.
        QVERIFY(a == b);
        QVERIFY(a.isEqual(b));
        QVERIFY(!(a == c));
        QVERIFY(a != c);
        Gamut const fromProfile(srgb());
        QVERIFY(fromProfile == a);
        QCOMPARE(fromProfile.name(), QStringLiteral("sRGB"));
        QVERIFY(Gamut(QStringLiteral("n")).isEmpty());
        QVERIFY(Gamut(QStringLiteral("n")).description().isEmpty());
        Spectrane::ColorSpace const space(1, 2, 3, Spectrane::ColorSpace::Lab);
        Spectrane::ColorSpace const copy(space);
        Q_UNUSED(copy)
    }
};

VISTREL_TEST(TestColorProfile)
#include "tst_colorprofile.moc"
