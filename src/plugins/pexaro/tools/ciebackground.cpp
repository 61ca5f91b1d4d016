// Build-time tool: writes the colour backgrounds of the chromaticity chart.
// Each image covers the unit square of its space (first row at coordinate
// 1, first column at 0); inside the spectral locus every pixel shows a
// display colour of its chromaticity, outside it is transparent.
//
//   ciebackground <space 0|1|2> <size> <output.png>
#include <spectrane/colorimetry/cie.h>

#include <QCoreApplication>
#include <QImage>
#include <QPointF>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The inverse of toxy for the same space number. Both switch on the same cases, and a change to
// one needs the matching change to the other, or pixels inside the outline would take the colours
// of other chromaticities.
QPointF toSpace(int space, double X, double Y, double Z)
{
    switch (space) {
    case 1:
        return Spectrane::CIE::XYZ_to_uv(X, Y, Z);
    case 2:
        return Spectrane::CIE::XYZ_to_upvp(X, Y, Z);
    default:
        return Spectrane::CIE::XYZ_to_xy(X, Y, Z);
    }
}

QPointF toxy(int space, QPointF const &p)
{
    switch (space) {
    case 1:
        return Spectrane::CIE::uv_to_xy(p);
    case 2:
        return Spectrane::CIE::upvp_to_xy(p);
    default:
        return p;
    }
}

// The sRGB transfer curve: a straight line near black, a power curve above it. Clamping first
// keeps pow away from negative input. For example, 0.5 gives about 0.735, which the caller rounds
// to 188 of 255.
double encode(double linear)
{
    linear = std::clamp(linear, 0.0, 1.0);
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// The sRGB display colour of a chromaticity at its brightest.
QRgb displayColour(QPointF const &xy)
{
    // Both divisions below are by y.
    if (xy.y() <= 0.0)
        return qRgba(0, 0, 0, 0);
    double const X = xy.x() / xy.y();
    double const Y = 1.0;
    double const Z = (1.0 - xy.x() - xy.y()) / xy.y();
    double r = 3.2406 * X - 1.5372 * Y - 0.4986 * Z;
    double g = -0.9689 * X + 1.8758 * Y + 0.0415 * Z;
    double b = 0.0557 * X - 0.2040 * Y + 1.0570 * Z;
    // Out of gamut: desaturate towards white until no channel is negative.
    double const lowest = std::min({ r, g, b });
    // Adding the same amount to the three channels brings the lowest to exactly 0: (1.2, -0.2,
    // 0.5) becomes (1.4, 0, 0.7), and the division by 1.4 below then gives (1, 0, 0.5).
    if (lowest < 0.0) {
        r -= lowest;
        g -= lowest;
        b -= lowest;
    }
    double const highest = std::max({ r, g, b });
    if (highest <= 0.0)
        return qRgba(0, 0, 0, 0);
    return qRgba(int(std::lround(255 * encode(r / highest))),
                 int(std::lround(255 * encode(g / highest))),
                 int(std::lround(255 * encode(b / highest))), 255);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: ciebackground <space 0|1|2> <size> <output.png>\n");
        return 2;
    }
    int const space = std::atoi(argv[1]);
    int const size = std::atoi(argv[2]);
    // atoi gives 0 for text that is not a number, so such a size fails the lower bound.
    if (space < 0 || space > 2 || size < 16 || size > 8192) {
        std::fprintf(stderr, "ciebackground: bad space or size\n");
        return 2;
    }

    QVector<double> const x = Spectrane::CIE::CIEXData(Spectrane::CIE1931_2Degree);
    QVector<double> const y = Spectrane::CIE::CIEYData(Spectrane::CIE1931_2Degree);
    QVector<double> const z = Spectrane::CIE::CIEZData(Spectrane::CIE1931_2Degree);
    QVector<QPointF> locus;
    for (int j = 0; j < std::min({ x.size(), y.size(), z.size() }); ++j) {
        // Skips entries whose sum is practically zero, as a chromaticity divides by that sum.
        if (x[j] + y[j] + z[j] > 1e-9)
            locus << toSpace(space, x[j], y[j], z[j]);
    }
    if (locus.size() < 3) {
        std::fprintf(stderr, "ciebackground: no spectral locus\n");
        return 1;
    }
    // Repeats the first point so that the edge loop below also sees the straight edge from the
    // last wavelength back to the first.
    locus << locus.first();

    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QVector<double> crossings;
    for (int row = 0; row < size; ++row) {
        // The coordinate of the pixel centres, counted downwards from 1: with size 16, row 0 lies
        // at 0.96875.
        double const v = 1.0 - (row + 0.5) / size;
        // The locus's crossings of this row, in order: inside between pairs.
        crossings.clear();
        for (int i = 0; i + 1 < locus.size(); ++i) {
            QPointF const a = locus[i];
            QPointF const b = locus[i + 1];
            // An edge counts when just one of its ends is at or below v. A corner lying on the row
            // is therefore not counted twice where the outline passes through it, and level edges
            // are skipped, which keeps the division below from being by zero.
            if ((a.y() <= v) == (b.y() <= v))
                continue;
            crossings << a.x() + (v - a.y()) / (b.y() - a.y()) * (b.x() - a.x());
        }
        std::sort(crossings.begin(), crossings.end());
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int k = 0; k + 1 < crossings.size(); k += 2) {
            // Takes the pixels whose centres lie between the two crossings. With size 100 and
            // crossings at 0.203 and 0.257, that is columns 20 to 25, with centres 0.205 to 0.255.
            int const from = std::max(0, int(std::ceil(crossings[k] * size - 0.5)));
            int const to = std::min(size - 1, int(std::floor(crossings[k + 1] * size - 0.5)));
            for (int column = from; column <= to; ++column) {
                QPointF const p((column + 0.5) / size, v);
                line[column] = displayColour(toxy(space, p));
            }
        }
    }
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "ciebackground: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
