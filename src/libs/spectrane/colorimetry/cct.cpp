/*
 * Finds the correlated colour temperature of a chromaticity and, the other way, the locus point of
 * a temperature. The from_ methods convert their input to u,v and end in uv_to_CCT, which refuses
 * points outside the spectral locus, then walks the isotemperature lines until the point changes
 * sides and interpolates between the two lines around it. The to_ methods test the range first and
 * then use the CIE formulas. Robertson's method at the end works on its own table and shares
 * nothing with the rest.
 */
#include "cct.h"

#include "cie.h"
#include "tristimulus.h"
#include <spectrane/maths/bandedpolygon.h>
#include <spectrane/spectra/ciedata.h>

#include <cmath>

namespace Spectrane {

namespace {

// CIE::CCT_to_uv takes any temperature, so the limit is kept here. 1000 is inside, 15000 is not,
// and NaN fails both comparisons.
bool inKrystekRange(double T)
{
    return T >= 1000.0 && T < 15000.0;
}

// A chromaticity outside the spectral locus (closed by the purple line),
// which no light can have, has no correlated colour temperature, whatever
// isotemperature lines happen to bracket it: at low temperatures the lines
// reach beyond the spectral locus.
bool insideSpectralLocus(double u, double v)
{
    // Built once, on the first call. The first point is added again at the end so that the purple
    // line closes the polygon.
    static BandedPolygon const locus = [] {
        QVector<QPointF> polygon(CIE::CIEPoints(CIEuv));
        polygon << polygon.first();
        return BandedPolygon(polygon);
    }();
    return std::isfinite(u) && std::isfinite(v) && locus.contains(QPointF(u, v));
}

} // namespace

QPointF CCT::to_uv(double T)
{
    if (!inKrystekRange(T))
        return QPointF(0.0, 0.0);
    return CIE::CCT_to_uv(T);
}

QPointF CCT::to_xy(double T)
{
    if (!inKrystekRange(T))
        return QPointF(0.0, 0.0);
    return CIE::uv_to_xy(CIE::CCT_to_uv(T));
}

QPointF CCT::to_upvp(double T)
{
    if (!inKrystekRange(T))
        return QPointF(0.0, 0.0);
    return CIE::uv_to_upvp(CIE::CCT_to_uv(T));
}

int CCT::uv_to_CCT(double u, double v, double &cct, double &mired, double &duv)
{
    auto const &lines = isotemperatureLines;
    if (!insideSpectralLocus(u, v)) {
        cct = mired = duv = 0.0;
        return OutsideTable;
    }
    // The signed gap in u, at the height of v, between line i and the point: positive while the
    // line lies to the right. A line holds its u, v, slope and mired in that order.
    auto distance = [&](int i) { return (v - lines[i][1]) / lines[i][2] + (lines[i][0] - u); };
    double const d0 = distance(0);
    bool const negative0 = d0 < 0.0;
    double previous = d0;
    for (int i = 1; i < 63; ++i) {
        double const di = distance(i);
        if ((di < 0.0) != negative0) {
            // f is the weight of the line before. With gaps of 3 and -1 it is 0.25, so lines at
            // 200 and 190 mired give 192.5 mired, about 5195 K.
            double const f = std::fabs(di) / (std::fabs(previous) + std::fabs(di));
            mired = (lines[i - 1][3] - lines[i][3]) * f + lines[i][3];
            cct = 1e6 / mired;
            double const up = (lines[i - 1][0] - lines[i][0]) * f + lines[i][0];
            double const vp = (lines[i - 1][1] - lines[i][1]) * f + lines[i][1];
            double const dv = v - vp;
            duv = std::sqrt((u - up) * (u - up) + dv * dv);
            // The root has lost the side; a point below the locus in v gets a negative Duv.
            if (dv < 0.0)
                duv = -duv;
            // Far from the locus the values still stand, with the warning:
            // a saturated light keeps its temperature, mired and Duv.
            if (dv < 0.0 ? std::fabs(duv) > 0.014 : std::fabs(duv) > 0.0175)
                return DuvBeyondLimit;
            return Ok;
        }
        previous = di;
    }
    cct = mired = duv = 0.0;
    return OutsideTable;
}

double CCT::lowestTemperature()
{
    // With the first line at 620 mired, 1e6 / 620 is 1612.9, which becomes 1613.
    return std::ceil(1e6 / isotemperatureLines[0][3]);
}

double CCT::highestTemperature()
{
    // The last line stands for an infinite temperature (0 mired); the one
    // before it is the coolest the table names.
    return 1e6 / isotemperatureLines[61][3];
}

// Without a flag the caller can't tell a temperature beyond the Duv limit from a good one; only a
// point with no temperature shows, as 0.
double CCT::from_uv(double u, double v, WarningFlag *flag)
{
    double cct = 0.0, mired = 0.0, duv = 0.0;
    int const result = uv_to_CCT(u, v, cct, mired, duv);
    if (flag)
        *flag = WarningFlag(result);
    return cct;
}

double CCT::from_xy(double x, double y, WarningFlag *flag)
{
    QPointF const uv = CIE::xy_to_uv(QPointF(x, y));
    return from_uv(uv.x(), uv.y(), flag);
}

double CCT::from_upvp(double up, double vp, WarningFlag *flag)
{
    QPointF const uv = CIE::upvp_to_uv(QPointF(up, vp));
    return from_uv(uv.x(), uv.y(), flag);
}

double CCT::from_XYZ(double X, double Y, double Z, WarningFlag *flag)
{
    QPointF const uv = CIE::XYZ_to_uv(X, Y, Z);
    return from_uv(uv.x(), uv.y(), flag);
}

double CCT::from_XYZ(Tristimulus t, WarningFlag *flag)
{
    return from_XYZ(t.X(), t.Y(), t.Z(), flag);
}

double CCT::from_xy_McCamy_approximation(double x, double y)
{
    double const n = (x - 0.332) / (0.1858 - y);
    return 437.0 * n * n * n + 3601.0 * n * n + 6831.0 * n + 5517.0;
}

namespace Internal {

int XYZtoCorColorTemp(double *xyz, double *temperature)
{
    if (!xyz || !temperature)
        return -1;
    if (xyz[0] < 1e-20 && xyz[1] < 1e-20 && xyz[2] < 1e-20)
        return -1;
    double const d = xyz[0] + 15.0 * xyz[1] + 3.0 * xyz[2];
    double const us = 4.0 * xyz[0] / d;
    double const vs = 6.0 * xyz[1] / d;
    auto const &rt = robertsonTable;
    double dm = 0.0;
    for (int i = 0; i < 31; ++i) {
        // Left unscaled, since the root below is positive and can't change the sign; the true
        // distances are worked out only at the crossing.
        double di = (vs - rt[i][2]) - rt[i][3] * (us - rt[i][1]);
        if (i > 0 && ((dm >= 0.0 && di < 0.0) || (dm < 0.0 && di >= 0.0))) {
            dm /= std::sqrt(1.0 + rt[i - 1][3] * rt[i - 1][3]);
            di /= std::sqrt(1.0 + rt[i][3] * rt[i][3]);
            // The two distances have opposite signs here, so dm - di adds their sizes: 0.003 and
            // -0.001 give p = 0.75. The interpolation runs in reciprocal temperature, which is
            // what the table's first column holds.
            double const p = dm / (dm - di);
            *temperature = 1.0 / (rt[i - 1][0] + p * (rt[i][0] - rt[i - 1][0]));
            return 0;
        }
        dm = di;
    }
    return -1;
}

} // namespace Internal
} // namespace Spectrane
