/*
 * Checks the library's built-in colour constants: RGB profiles, quantity names, white points, and
 * the sampled observer and illuminant spectra. Qt runs a slot ending in _data first to fill a
 * table, then calls its partner once per row, which reads the cells back with QFETCH by column
 * name and type. Rows mostly hold a pointer to an accessor function instead of a value, so the
 * test makes the call itself and can also look at the object returned. Expected colours are
 * compared as chromaticity and luminance through small helpers, with tolerances chosen to suit the
 * precision of the figures.
 */
#include <spectrane/testing/publishedspectra.h>

#include <spectrane/colorimetry/illuminant.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/colourspaces/standardtables.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <QPointF>
#include <QStringList>
#include <QTest>
#include <QVector>

using namespace Spectrane;

using ProfileGetter = ColorProfile const &(*)();
using NameGetter = QString const &(*)();
using SpectrumGetter = Spectrum const &(*)();
using WhitePointGetter = Illuminant const &(*)();
using PublishedTable = double const *;
// QTest keeps row cells by metatype, so a type must be declared here before addColumn or QFETCH
// can use it. The aliases give the function pointers a plain name for both the macro and the
// template arguments.
Q_DECLARE_METATYPE(ProfileGetter)
Q_DECLARE_METATYPE(NameGetter)
Q_DECLARE_METATYPE(SpectrumGetter)
Q_DECLARE_METATYPE(WhitePointGetter)
Q_DECLARE_METATYPE(PublishedTable)

namespace {

// A colour in the form the tables state it: chromaticity x, y and luminance Y. It stays an
// aggregate so that rows can write { 0.64, 0.33, 0.222021 }, in that order.
struct xyY
{
    double x;
    double y;
    double Y;
};

// Projects tristimulus values onto the chromaticity plane and carries Y over unchanged. The sum
// must not be zero. For the white 0.95, 1.0, 1.089 the sum is 3.039, giving x = 0.31260 and y =
// 0.32906.
xyY fromXYZ(double X, double Y, double Z)
{
    return { X / (X + Y + Z), Y / (X + Y + Z), Y };
}

// The tolerance is absolute and inclusive. A NaN on either side makes the comparison false, so a
// broken value fails the test.
bool near(double a, double b, double tolerance)
{
    return qAbs(a - b) <= tolerance;
}

// A failing QVERIFY2 records the failure and returns from this helper, not from the test that
// called it, so the caller goes on to its next check.
void compareColour(Tristimulus const &t, xyY const &expected)
{
    // The messages print ten significant digits because the tolerance is 1e-9; the default six
    // would show a failing value as if it matched.
    QPointF const xy = t.CIExy();
    QVERIFY2(near(xy.x(), expected.x, 1e-9), qPrintable(QString::number(xy.x(), 'g', 10)));
    QVERIFY2(near(xy.y(), expected.y, 1e-9), qPrintable(QString::number(xy.y(), 'g', 10)));
    QVERIFY2(near(t.Y(), expected.Y, 1e-12), qPrintable(QString::number(t.Y(), 'g', 10)));
}

} // namespace

// Stands outside the anonymous namespace because the macro specialises a Qt template that lives in
// the global namespace.
Q_DECLARE_METATYPE(xyY)

class TestStandardTables : public QObject
{
    Q_OBJECT

private slots:
    // One row per profile, in the order of StandardColorProfiles::all(). The zero-based index is
    // compared with the list position, so a profile inserted in the middle of the list shifts the
    // index of the rows after it.
    void colorProfiles_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<ProfileGetter>("getter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<xyY>("red");
        QTest::addColumn<xyY>("green");
        QTest::addColumn<xyY>("blue");
        QTest::addColumn<xyY>("white");
        QTest::addColumn<double>("gamma");
        // Held as a plain int, which spares the enumeration a metatype declaration; the test casts
        // the profile's value before comparing. In the rows below, gamma 1.0 goes with 0 and gamma
        // 2.2 with 1 or 2.
        QTest::addColumn<int>("companding");

        namespace P = StandardColorProfiles;
        // Cells must be streamed in the order the columns were added. The name becomes a QString
        // here because its column was declared with that type.
        auto row = [](int index, ProfileGetter getter, char const *name, xyY r, xyY g, xyY b, xyY w,
                      double gamma, int companding) {
            // The tag starts with a one-based number, as in "1 NTSC (1953)". This keeps tags
            // distinct for the two profiles that are both called "Adobe RGB (1998)".
            QTest::addRow("%d %s", index + 1, name) << index << getter << QString::fromUtf8(name)
                                                    << r << g << b << w << gamma << companding;
        };
        // Figures used by more than one row are named once. EBU and sRGB share the red
        // chromaticity 0.64, 0.33 but not its luminance, 0.222021 against 0.212656: the share each
        // primary has in white depends on the whole set, and the greens differ.
        xyY const ebuR { 0.64, 0.33, 0.222021 }, ebuG { 0.29, 0.60, 0.706645 },
            ebuB { 0.15, 0.06, 0.071334 }, ebuW { 0.3127, 0.3291, 1.0 };
        xyY const srgbR { 0.64, 0.33, 0.212656 }, srgbG { 0.30, 0.60, 0.715158 },
            srgbB { 0.15, 0.06, 0.072186 }, srgbW { 0.3127, 0.329, 1.0 };
        xyY const smpteR { 0.63, 0.34, 0.212395 }, smpteG { 0.31, 0.595, 0.701049 },
            smpteB { 0.155, 0.07, 0.086556 }, smpteW { 0.3127, 0.3291, 1.0 };
        // With Y = 1.0 on each primary these give chromaticities without a luminance balance.
        // Their Y sums to 3 against a white of 1, so such profiles have no row in
        // primariesAddUpToWhite_data().
        xyY const p3R { 0.68, 0.32, 1.0 }, p3G { 0.265, 0.69, 1.0 }, p3B { 0.15, 0.06, 1.0 };

        row(0, P::ntsc1953, "NTSC (1953)", { 0.67, 0.33, 0.298839 }, { 0.21, 0.71, 0.586811 },
            { 0.14, 0.08, 0.11435 }, { 0.31, 0.3162, 1.0 }, 2.2, 1);
        row(1, P::ebu, "EBU (PAL/SECAM)", ebuR, ebuG, ebuB, ebuW, 2.2, 1);
        row(2, P::palSecam1970, "PAL/SECAM (1970)", ebuR, ebuG, ebuB, ebuW, 2.2, 1);
        row(3, P::smpteC, "SMPTE-C", smpteR, smpteG, smpteB, smpteW, 2.2, 1);
        row(4, P::sRGB, "sRGB (IEC 61966-2-1:1999)", srgbR, srgbG, srgbB, srgbW, 2.2, 2);
        row(5, P::uhdtv, "UHDTV (ITU-R BT.2020)", { 0.708, 0.292, 1.0 }, { 0.17, 0.797, 1.0 },
            { 0.131, 0.046, 1.0 }, { 0.3127, 0.3291, 1.0 }, 2.2, 2);
        row(6, P::cie1931Rgb, "CIE (1931) RGB", { 0.735, 0.265, 0.176204 },
            { 0.274, 0.717, 0.812985 }, { 0.167, 0.009, 0.010811 }, { 0.3333, 0.3333, 1.0 }, 2.2,
            1);
        row(7, P::adobeWideGamutRgb, "Adobe Wide Gamut RGB", { 0.735, 0.265, 0.258187 },
            { 0.115, 0.826, 0.724938 }, { 0.157, 0.018, 0.016875 }, { 0.3456, 0.3585, 1.0 }, 2.2,
            1);
        row(8, P::hdtvBt709, "HDTV (ITU-R BT.709)", srgbR, srgbG, srgbB, srgbW, 2.2, 2);
        row(9, P::ntsc1987, "NTSC (1987)", smpteR, smpteG, smpteB, smpteW, 2.2, 1);
        row(10, P::hdtv, "HDTV", { 0.708, 0.292, 1.0 }, { 0.21, 0.71, 1.0 }, { 0.15, 0.06, 1.0 },
            { 0.3127, 0.3291, 1.0 }, 1.0, 0);
        row(11, P::cie, "CIE", { 0.7355, 0.2645, 1.0 }, { 0.2658, 0.7243, 1.0 },
            { 0.1669, 0.0085, 1.0 }, { 0.3894, 0.3324, 1.0 }, 1.0, 0);
        // This profile is stated in XYZ, so the expected chromaticities are computed instead of
        // typed. Red has the sum 0.94, hence x = 0.61 / 0.94 = 0.648936... and y = 0.330851...; a
        // figure rounded to six digits would miss the 1e-9 tolerance.
        row(12, P::adobeRgb1998Tristimulus, "Adobe RGB (1998)", fromXYZ(0.61, 0.311, 0.019),
            fromXYZ(0.205, 0.626, 0.061), fromXYZ(0.149, 0.063, 0.745), fromXYZ(0.95, 1.0, 1.089),
            1.0, 0);
        row(13, P::adobeRgb1998, "Adobe RGB (1998)", { 0.64, 0.33, 0.297361 },
            { 0.21, 0.71, 0.627355 }, { 0.15, 0.06, 0.075285 }, srgbW, 2.2, 1);
        row(14, P::dciP3, "DCI P3 (Digital Cinema Initiatives)", p3R, p3G, p3B,
            { 0.314, 0.351, 1.0 }, 1.0, 0);
        row(15, P::dciP3D65, "DCI-P3 D65 (Digital Cinema Initiatives)", p3R, p3G, p3B, srgbW, 1.0,
            0);
        // The luminance in the name sits on the white point alone: white has Y = 60 here and 120
        // in the next row, while the primaries keep Y = 1.0.
        row(16, P::dciP3D65At60Nits, "DCI-P3 D65 (Digital Cinema Initiatives) 60 nits", p3R, p3G,
            p3B, { 0.3127, 0.329, 60.0 }, 1.0, 0);
        row(17, P::dciP3D65At120Nits, "DCI-P3 D65 (Digital Cinema Initiatives) 120 nits", p3R, p3G,
            p3B, { 0.3127, 0.329, 120.0 }, 1.0, 0);
    }

    // Every profile by its own name and in the list, with its published figures.
    void colorProfiles()
    {
        // The type given to QFETCH must be the one the column was added with; Qt stops the run on
        // a mismatch.
        QFETCH(int, index);
        QFETCH(ProfileGetter, getter);
        QFETCH(QString, name);
        QFETCH(xyY, red);
        QFETCH(xyY, green);
        QFETCH(xyY, blue);
        QFETCH(xyY, white);
        QFETCH(double, gamma);
        QFETCH(int, companding);

        // The size is checked before at(index) is used, since at() requires an index inside the
        // list. QCOMPARE leaves the test on a mismatch, so a shortened list is reported as a wrong
        // size.
        QVector<ColorProfile> const all = StandardColorProfiles::all();
        QCOMPARE(all.size(), 18);
        // Kept as a reference, not a copy: the last check compares its address with that of a
        // second call.
        ColorProfile const &p = getter();
        QCOMPARE(p.name(), name);
        QCOMPARE(all.at(index).name(), name);
        // Beyond the matching name, the list entry has to equal the accessor's profile by
        // operator==, so the two ways of reaching a profile cannot drift apart.
        QVERIFY(all.at(index) == p);
        QVERIFY(p.isValid());
        QVERIFY(p.description().isEmpty());
        compareColour(p.red(), red);
        compareColour(p.green(), green);
        compareColour(p.blue(), blue);
        compareColour(p.white(), white);
        QCOMPARE(p.gamma(), gamma);
        QCOMPARE(int(p.companding()), companding);
        // The same object on every call: built once, only read afterwards.
        QCOMPARE(&getter(), &p);
    }

    // Some profiles repeat another's colours under a new name. Being similar must not depend on
    // the name: PAL/SECAM (1970) and EBU have to be similar although their names differ.
    void copiesAndNamesakes()
    {
        namespace P = StandardColorProfiles;
        QVERIFY(P::palSecam1970().isSimilar(P::ebu()));
        QVERIFY(P::hdtvBt709().isSimilar(P::sRGB()));
        QVERIFY(P::ntsc1987().isSimilar(P::smpteC()));
        QVERIFY(P::palSecam1970().name() != P::ebu().name());

        // The two "Adobe RGB (1998)" share a name but not a white point.
        QCOMPARE(P::adobeRgb1998Tristimulus().name(), P::adobeRgb1998().name());
        QVERIFY(!P::adobeRgb1998Tristimulus().isSimilar(P::adobeRgb1998()));
        // The table test sees this white through its chromaticity and Y. Here the XYZ components
        // themselves are compared, so each must come back as the figure it was entered with, up to
        // QCOMPARE's fuzzy match for doubles.
        Tristimulus const w = P::adobeRgb1998Tristimulus().white();
        QCOMPARE(w.X(), 0.95);
        QCOMPARE(w.Y(), 1.0);
        QCOMPARE(w.Z(), 1.089);
    }

    // Profiles whose primaries carry luminances add up to their white: a
    // mistyped figure would show here. Some were worked out for a white a
    // few digits away from the one they carry, hence the tolerance.
    void primariesAddUpToWhite_data()
    {
        // Profiles with Y = 1.0 on their primaries cannot satisfy the sum and have no row, nor do
        // the repeats of EBU, SMPTE-C and sRGB, which would test the same figures twice.
        QTest::addColumn<ProfileGetter>("getter");
        namespace P = StandardColorProfiles;
        // The cast turns the function name into the exact pointer type of the column; the stream
        // operator is a template and would otherwise deduce its type from the function.
        QTest::newRow("NTSC (1953)") << ProfileGetter(P::ntsc1953);
        QTest::newRow("EBU") << ProfileGetter(P::ebu);
        QTest::newRow("SMPTE-C") << ProfileGetter(P::smpteC);
        QTest::newRow("sRGB") << ProfileGetter(P::sRGB);
        QTest::newRow("CIE (1931) RGB") << ProfileGetter(P::cie1931Rgb);
        QTest::newRow("Adobe Wide Gamut RGB") << ProfileGetter(P::adobeWideGamutRgb);
        QTest::newRow("Adobe RGB (1998)") << ProfileGetter(P::adobeRgb1998);
    }

    void primariesAddUpToWhite()
    {
        QFETCH(ProfileGetter, getter);
        ColorProfile const &p = getter();
        Tristimulus const sum = p.red() + p.green() + p.blue();
        // X and Z have the wide tolerance because they depend on the white's chromaticity. Y is
        // simply the sum of three six-decimal figures, so rounding accounts for at most 1.5e-6.
        // For Adobe RGB (1998), 0.297361 + 0.627355 + 0.075285 = 1.000001, which passes.
        QVERIFY2(near(sum.X(), p.white().X(), 1.5e-3), qPrintable(QString::number(sum.X())));
        QVERIFY2(near(sum.Y(), p.white().Y(), 2e-6), qPrintable(QString::number(sum.Y())));
        QVERIFY2(near(sum.Z(), p.white().Z(), 1.5e-3), qPrintable(QString::number(sum.Z())));
    }

    // The sRGB primaries are the columns of the IEC 61966-2-1 matrix.
    void sRGBPrimaries()
    {
        ColorProfile const &p = StandardColorProfiles::sRGB();
        double const matrix[3][3] = { { 0.4124, 0.3576, 0.1805 },
                                      { 0.2126, 0.7152, 0.0722 },
                                      { 0.0193, 0.1192, 0.9505 } };
        // The order red, green, blue matches the matrix columns: c selects the primary and the row
        // selects X, Y or Z. Red's X, for example, is 0.64 * 0.212656 / 0.33 = 0.41242, against
        // 0.4124 in the matrix.
        Tristimulus const primaries[3] = { p.red(), p.green(), p.blue() };
        for (int c = 0; c < 3; ++c) {
            QVERIFY(near(primaries[c].X(), matrix[0][c], 1e-4));
            QVERIFY(near(primaries[c].Y(), matrix[1][c], 1e-4));
            QVERIFY(near(primaries[c].Z(), matrix[2][c], 1e-4));
        }
    }

    // The index is taken from the position in the list below, so the order of these rows is itself
    // part of the test: it must be the order of QuantityNames::all().
    void quantityNames_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<NameGetter>("getter");
        QTest::addColumn<QString>("text");
        namespace Q = QuantityNames;
        struct Row
        {
            NameGetter getter;
            QString text;
        };
        // The superscript two is written as an escape, which keeps the source in plain ASCII. In
        // the UTF-16 string it is the single character 0x00B2 that the test counts.
        QVector<Row> const rows = {
            { Q::luminanceNits, QStringLiteral("Luminance (cd/m\u00B2 = nits)") },
            { Q::luminanceFootLamberts, QStringLiteral("Luminance (fL)") },
            { Q::illuminanceLux, QStringLiteral("Illuminance (lux)") },
            { Q::illuminanceFootCandles, QStringLiteral("Illuminance (fc)") },
            { Q::luminousIntensityCandelas, QStringLiteral("Luminous Intensity (candelas)") },
            { Q::luminousIntensityMillicandelas,
              QStringLiteral("Luminous Intensity (millicandelas)") },
            { Q::luminousFluxLumens, QStringLiteral("Luminous Flux (lumens)") },
            { Q::luminousFluxCandelas, QStringLiteral("Luminous Flux (candelas)") },
            { Q::radiance, QStringLiteral("Radiance (watts/sr/m\u00B2)") },
            { Q::photonRadiance, QStringLiteral("Photon Radiance (photons/sr/m\u00B2/sec)") },
            { Q::irradiance, QStringLiteral("Irradiance (watts/m\u00B2)") },
            { Q::photonIrradiance, QStringLiteral("Photon Irradiance (photons/m\u00B2/sec)") },
            { Q::radiantIntensity, QStringLiteral("Radiant Intensity (watts/sr)") },
            { Q::photonRadiantIntensity,
              QStringLiteral("Photon Radiant Intensity (photons/sr/sec)") },
            { Q::radiantFlux, QStringLiteral("Radiant Flux (watts)") },
            { Q::photonRadiantFlux, QStringLiteral("Photon Radiant Flux (photons/sec)") },
        };
        for (int i = 0; i < rows.size(); ++i)
            QTest::addRow("%d", i + 1) << i << rows.at(i).getter << rows.at(i).text;
    }

    void quantityNames()
    {
        QFETCH(int, index);
        QFETCH(NameGetter, getter);
        QFETCH(QString, text);
        // Once this has passed, text equals the library's own string, so the later checks on text
        // apply to that string as well.
        QCOMPARE(getter(), text);
        QStringList const all = QuantityNames::all();
        QCOMPARE(all.size(), 16);
        QCOMPARE(all.at(index), text);
        QVERIFY(!text.contains(QLatin1Char('%')));
        // A squared unit appears at most once in a name: "Irradiance (watts/m²)" counts 1 and
        // "Luminance (fL)" counts 0.
        QVERIFY(text.count(QChar(0x00B2)) <= 1);
    }

    void illuminantChromaticities_data()
    {
        QTest::addColumn<SpectrumGetter>("spectrum");
        QTest::addColumn<WhitePointGetter>("whitePoint");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // Published CIE 1931 chromaticities of the illuminants, and the named
        // white point of each where there is one.
        namespace I = IlluminantSpectra;
        namespace W = StandardWhitePoints;
        // The typed parameter w turns a nullptr argument into a null WhitePointGetter. Streamed
        // directly, nullptr would have its own type and not that of the column.
        auto row = [](char const *name, SpectrumGetter s, WhitePointGetter w, double x, double y) {
            QTest::newRow(name) << s << w << x << y;
        };
        row("A", I::a, W::illuminantA, 0.44757, 0.40745);
        row("B", I::b, W::illuminantB, 0.34842, 0.35161);
        row("C", I::c, W::illuminantC, 0.31006, 0.31616);
        row("D50", I::d50, W::illuminantD50, 0.34567, 0.35850);
        row("D55", I::d55, W::illuminantD55, 0.33242, 0.34743);
        row("D65", I::d65, W::illuminantD65, 0.31271, 0.32902);
        row("D75", I::d75, W::illuminantD75, 0.29902, 0.31485);
        // The fluorescent ones to four digits, as CIE 15:2004 tabulates them
        // (a five-digit y of F10 often quoted, 0.35986, is a misprint).
        row("F1", I::f1, nullptr, 0.3131, 0.3373);
        // The null getter marks an illuminant without a named white point; the test then checks
        // the spectrum alone.
        row("F2", I::f2, nullptr, 0.3721, 0.3751);
        row("F3", I::f3, nullptr, 0.4091, 0.3941);
        row("F4", I::f4, nullptr, 0.4402, 0.4031);
        row("F5", I::f5, nullptr, 0.3138, 0.3452);
        row("F6", I::f6, nullptr, 0.3779, 0.3882);
        row("F7", I::f7, nullptr, 0.3129, 0.3292);
        row("F8", I::f8, nullptr, 0.3458, 0.3586);
        row("F9", I::f9, nullptr, 0.3741, 0.3727);
        row("F10", I::f10, nullptr, 0.3461, 0.3588);
        row("F11", I::f11, nullptr, 0.3805, 0.3769);
        row("F12", I::f12, nullptr, 0.4370, 0.4042);
    }

    // The spectra give the published chromaticities, and the named white
    // points agree with them.
    void illuminantChromaticities()
    {
        QFETCH(SpectrumGetter, spectrum);
        QFETCH(WhitePointGetter, whitePoint);
        QFETCH(double, x);
        QFETCH(double, y);
        // Chromaticity is a ratio, so the overall scale of a spectrum drops out and no
        // normalisation is needed before comparing.
        QPointF const xy = spectrum().tristimulus(CIE1931_2Degree).CIExy();
        // The tolerance covers the rounding of the four-digit figures, at most 0.5e-4, and leaves
        // some room for the summation over wavelengths.
        QVERIFY2(near(xy.x(), x, 2e-4) && near(xy.y(), y, 2e-4),
                 qPrintable(QStringLiteral("%1, %2").arg(xy.x()).arg(xy.y())));
        // Named white points are stated to four digits and not always rounded to nearest. D50 has
        // x = 0.3456 against the published 0.34567, a difference of 0.00007 that is within the
        // limit.
        if (whitePoint) {
            QPointF const w = whitePoint().CIExy();
            QVERIFY2(near(w.x(), x, 2e-4) && near(w.y(), y, 2e-4),
                     qPrintable(QStringLiteral("%1, %2").arg(w.x()).arg(w.y())));
        }
    }

    void whitePoints_data()
    {
        QTest::addColumn<WhitePointGetter>("getter");
        QTest::addColumn<QString>("name");
        // Declared as float, not double, so that the rounding to single precision takes place in
        // the expected value too.
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<double>("Y");
        namespace W = StandardWhitePoints;
        // The name serves both as the row's tag and as the expected text, so the names must differ
        // from one another to keep the tags distinct.
        auto row = [](WhitePointGetter getter, char const *name, float x, float y, double Y) {
            QTest::newRow(name) << getter << QString::fromLatin1(name) << x << y << Y;
        };
        row(W::illuminantA, "Illuminant A", 0.4475f, 0.4075f, 1);
        row(W::illuminantB, "Illuminant B", 0.3484f, 0.3516f, 1);
        // The row for C expects Y = 100 where the others expect 1. Code that mixes these white
        // points has to allow for that scale.
        row(W::illuminantC, "Illuminant C", 0.3100f, 0.3162f, 100);
        row(W::illuminantD50, "Illuminant D50", 0.3456f, 0.3585f, 1);
        row(W::illuminantD55, "Illuminant D55", 0.3323f, 0.3474f, 1);
        row(W::illuminantD65, "Illuminant D65", 0.3127f, 0.3291f, 1);
        row(W::illuminantD75, "Illuminant D75", 0.2990f, 0.3148f, 1);
        row(W::illuminantE, "Illuminant E (Equal Energy)", 0.3333f, 0.3333f, 1);
        row(W::kelvin9300, "9300 Kelvins", 0.2848f, 0.2932f, 1);
    }

    // The chromaticities enter in single precision: the float nearest to each
    // figure, not the decimal figure itself.
    void whitePoints()
    {
        QFETCH(WhitePointGetter, getter);
        QFETCH(QString, name);
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(double, Y);
        Illuminant const &w = getter();
        QCOMPARE(w.name(), name);
        QCOMPARE(w.Y(), Y);
        QVERIFY(w.isTristimulus());
        QPointF const xy = w.CIExy();
        // Widening a float to double is exact, so 1e-15 leaves room for arithmetic noise alone. A
        // float in this range can be off its decimal figure by about 1.5e-8, so a constant entered
        // in double precision would generally fail here.
        QVERIFY2(near(xy.x(), double(x), 1e-15), qPrintable(QString::number(xy.x(), 'g', 17)));
        QVERIFY2(near(xy.y(), double(y), 1e-15), qPrintable(QString::number(xy.y(), 'g', 17)));
    }

    // Each row states the whole grid of a spectrum (start, end and step in nm) and one sample on
    // it. The samples favour places where a table can slip: first and last entries, peaks, and the
    // edge of the published data.
    void spectraGridsAndValues_data()
    {
        QTest::addColumn<SpectrumGetter>("getter");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("wavelength");
        QTest::addColumn<double>("value");
        namespace O = ObserverSpectra;
        namespace I = IlluminantSpectra;
        auto row = [](char const *name, SpectrumGetter g, double start, double end, double step,
                      double wavelength, double value) {
            QTest::newRow(name) << g << start << end << step << wavelength << value;
        };
        // The observers: the published 1 nm tables, zero past 830 nm.
        row("1931 x at 555", O::cie1931X, 360, 1100, 1, 555, 0.5120501);
        row("1931 z at 446", O::cie1931Z, 360, 1100, 1, 446, 1.7829682);
        row("1931 y at 547", O::cie1931Y, 360, 1100, 1, 547, 0.9874182);
        // 831 nm is the first sample after the published data ends. Together with the row at 1100
        // it checks that the tail is filled with zeros and does not repeat the last value.
        row("1931 y past 830", O::cie1931Y, 360, 1100, 1, 831, 0.0);
        row("1964 y at 555", O::cie1964Y, 360, 1100, 1, 555, 0.99911);
        row("1964 z at 560", O::cie1964Z, 360, 1100, 1, 560, 0.0);
        row("1964 x at 1100", O::cie1964X, 360, 1100, 1, 1100, 0.0);
        row("scotopic at 507", O::cie1951Scotopic, 380, 780, 1, 507, 1.0);
        row("Judd-Vos y at 555", O::juddVosY, 380, 825, 5, 555, 1.0001);
        row("Judd-Vos x at 380", O::juddVosX, 380, 825, 5, 380, 0.0026899);
        row("Judd-Vos z at 825", O::juddVosZ, 380, 825, 5, 825, 1.5476e-10);
        // The illuminants on the CIE scale; 5 nm tables interpolated linearly
        // onto 1 nm grids.
        row("A at 560", I::a, 300, 830, 1, 560, 100.0);
        row("A at 301", I::a, 300, 830, 1, 301, 0.967643);
        // The grid of B begins at 320 nm, ahead of its first table entry at 340. The sample at 339
        // must be exactly 0, so there is no interpolated ramp leading up to 2.4.
        row("B below its table", I::b, 320, 770, 1, 339, 0.0);
        row("B at 340", I::b, 320, 770, 1, 340, 2.4);
        // The expected value is left as a formula to show its source: 342 lies (342 - 340) / 5 =
        // 0.4 of the way between the entries at 340 and 345, so 2.4 + 0.4 * 1.6 = 3.04.
        row("B at 342", I::b, 320, 770, 1, 342, 2.4 + 0.4 * (4.0 - 2.4));
        row("C at 322", I::c, 320, 770, 1, 322, 0.01 + 0.4 * (0.2 - 0.01));
        row("C at 770", I::c, 320, 770, 1, 770, 58.2);
        // One fifth of the way from 300 to 305 nm: 0.0341 + 0.2 * 1.6302 = 0.36014.
        row("D65 at 301", I::d65, 300, 830, 1, 301, 0.0341 + 0.2 * (1.6643 - 0.0341));
        row("D65 at 560", I::d65, 300, 830, 1, 560, 100.0);
        row("D50 at 560", I::d50, 300, 830, 1, 560, 100.0);
        row("D55 at 560", I::d55, 300, 830, 1, 560, 100.0);
        row("D75 at 560", I::d75, 300, 830, 1, 560, 100.0);
        // D50 at 300 nm: S0 + M1 S1 + M2 S2 with M1 = -1.039 (S2 is 0 there).
        row("D50 at 300", I::d50, 300, 830, 1, 300, 0.04 - 1.039 * 0.02);
        // The fluorescent spectra stay on a 5 nm grid, so their samples are table entries and not
        // interpolated values.
        row("F1 at 380", I::f1, 380, 780, 5, 380, 1.87);
        row("F12 at 780", I::f12, 380, 780, 5, 780, 0.05);
    }

    void spectraGridsAndValues()
    {
        QFETCH(SpectrumGetter, getter);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, step);
        QFETCH(double, wavelength);
        QFETCH(double, value);
        Spectrum const &s = getter();
        QCOMPARE(s.start(), start);
        QCOMPARE(s.end(), end);
        QCOMPARE(s.delta(), step);
        QCOMPARE(s.length(), Spectrum::length(start, end, step));
        // Rounds because the division is done in floating point, where truncation could land one
        // sample short. For 825 nm on the Judd-Vos grid this is (825 - 380) / 5 = 89.
        int const i = qRound((wavelength - start) / step);
        // Relative for values above 1 and absolute below: a sample of 100 may be off by 1e-10, and
        // one of 0 by 1e-12. A purely relative limit would allow no error at all at zero.
        QVERIFY2(near(s.at(i), value, 1e-12 * qMax(1.0, value)),
                 qPrintable(QString::number(s.at(i), 'g', 17)));
    }

    // An independent transcription of the published 5 nm tables, 380 to 780 nm.
    void agreesWithPublishedTables_data()
    {
        QTest::addColumn<SpectrumGetter>("getter");
        // A bare pointer carries no length, so a table listed here must have at least the 81
        // entries the test reads.
        QTest::addColumn<PublishedTable>("table");
        QTest::newRow("D65") << SpectrumGetter(IlluminantSpectra::d65)
                             << PublishedTable(TestData::d65);
        QTest::newRow("F2") << SpectrumGetter(IlluminantSpectra::f2)
                            << PublishedTable(TestData::f2);
        QTest::newRow("F7") << SpectrumGetter(IlluminantSpectra::f7)
                            << PublishedTable(TestData::f7);
        QTest::newRow("F11") << SpectrumGetter(IlluminantSpectra::f11)
                             << PublishedTable(TestData::f11);
    }

    void agreesWithPublishedTables()
    {
        QFETCH(SpectrumGetter, getter);
        QFETCH(PublishedTable, table);
        Spectrum const &s = getter();
        // 81 samples cover 380 to 780 nm inclusive: 400 / 5 + 1.
        for (int i = 0; i < 81; ++i) {
            double const nm = 380.0 + 5.0 * i;
            // Goes by wavelength because the position depends on the grid. On D65's 1 nm grid from
            // 300 nm, 385 nm is sample 85, although it is entry 1 of the published table.
            double const v = s.at(s.toIndex(nm));
            // The transcribed tables are on a scale one hundredth of the library's, hence the
            // factor 100.
            QVERIFY2(near(v, 100.0 * table[i], 1e-9),
                     qPrintable(QStringLiteral("%1 nm: %2").arg(nm).arg(v)));
        }
    }
};

// The class has Q_OBJECT but is defined in a source file, so the moc output has to be included
// below, after the full class definition.
VISTREL_TEST(TestStandardTables)
#include "tst_standardtables.moc"
