#pragma once

// A purple chromaticity whose complementary wavelength against the D65
// white point (x 0.31271, y 0.32902) is 540.123 nm, worked out by hand from
// the published CIE 1931 2-degree table: the locus points at 540 nm
// (x-bar 0.2904, y-bar 0.954, z-bar 0.0203) and 541 nm (0.3038912,
// 0.9602561, 0.01871805), the point 0.123 of the way from the first to the
// second, and the sample on the line from it through the white point, half
// as far beyond the white point as the locus point lies before it. The line
// meets the purple line on that side, so the wavelength is complementary.

#include <QPointF>
#include <QString>
#include <QTest>

namespace TestSupport {

inline QPointF d65WhitePoint()
{
    return QPointF(0.31271, 0.32902);
}

inline QPointF complementarySample540123()
{
    auto xy
        = [](double X, double Y, double Z) { return QPointF(X / (X + Y + Z), Y / (X + Y + Z)); };
    QPointF const at540 = xy(0.2904, 0.954, 0.0203);
    QPointF const at541 = xy(0.3038912, 0.9602561, 0.01871805);
    QPointF const onLocus = at540 + 0.123 * (at541 - at540);
    QPointF const white = d65WhitePoint();
    return white - 0.5 * (onLocus - white);
}

// The forms of that wavelength, by the field's format style (0 default, 1
// decimal notation, 2 scientific notation) and whether the text is asked
// for: unformatted the shortest form of six significant digits, which the
// data logs carry; formatted one decimal, in fixed notation unless the
// scientific one is chosen. Each is the marked text.
inline void addComplementaryWavelengthRows()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("formatted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("raw") << 0 << false << "540.123[C]";
    QTest::newRow("raw, decimal notation") << 1 << false << "540.123[C]";
    QTest::newRow("default") << 0 << true << "540.1[C]";
    QTest::newRow("decimal notation") << 1 << true << "540.1[C]";
    QTest::newRow("scientific notation") << 2 << true << "5.4e+02[C]";
}

} // namespace TestSupport
