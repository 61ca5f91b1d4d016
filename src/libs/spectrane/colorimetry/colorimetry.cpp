/*
 * Wraps the conversions of CIE and CCT in calls that write to reference arguments and, for most
 * conversions, return whether there was a result. Points from CIE pass through store, which reads
 * (0, 0) as failure. The temperature calls report success by the warning flag of CCT instead, and
 * the spectrum calls hand over to Spectrum unchanged.
 */
#include "colorimetry.h"

#include "cct.h"
#include "cie.h"
#include <spectrane/spectra/spectrum.h>

namespace Spectrane {

namespace {

// Both coordinates +0.0 or -0.0: the conversions' answer for "no result".
bool store(QPointF p, double &a, double &b)
{
    // On failure a and b keep their old values, so callers must look at the return value. A point
    // that really is (0, 0) is refused too, while NaN compares unequal to 0 and is stored as a
    // result.
    if (p.x() == 0.0 && p.y() == 0.0)
        return false;
    a = p.x();
    b = p.y();
    return true;
}

} // namespace

Colorimetry::~Colorimetry() = default;

bool Colorimetry::XYZ_to_xy(double X, double Y, double Z, double &x, double &y)
{
    return store(CIE::XYZ_to_xy(X, Y, Z), x, y);
}

bool Colorimetry::XYZ_to_xyz(double X, double Y, double Z, double &x, double &y, double &z)
{
    // Returning early leaves z untouched as well, so the three outputs change together or not at
    // all.
    if (!store(CIE::XYZ_to_xy(X, Y, Z), x, y))
        return false;
    z = 1.0 - (x + y);
    return true;
}

bool Colorimetry::XYZ_to_uv(double X, double Y, double Z, double &u, double &v)
{
    return store(CIE::XYZ_to_uv(X, Y, Z), u, v);
}

bool Colorimetry::XYZ_to_upvp(double X, double Y, double Z, double &up, double &vp)
{
    return store(CIE::XYZ_to_upvp(X, Y, Z), up, vp);
}

bool Colorimetry::xy_to_uv(double x, double y, double &u, double &v)
{
    return store(CIE::xy_to_uv(QPointF(x, y)), u, v);
}

bool Colorimetry::xy_to_upvp(double x, double y, double &up, double &vp)
{
    return store(CIE::xy_to_upvp(QPointF(x, y)), up, vp);
}

bool Colorimetry::uv_to_xy(double u, double v, double &x, double &y)
{
    return store(CIE::uv_to_xy(QPointF(u, v)), x, y);
}

bool Colorimetry::uv_to_upvp(double u, double v, double &up, double &vp)
{
    return store(CIE::uv_to_upvp(QPointF(u, v)), up, vp);
}

bool Colorimetry::upvp_to_xy(double up, double vp, double &x, double &y)
{
    return store(CIE::upvp_to_xy(QPointF(up, vp)), x, y);
}

bool Colorimetry::upvp_to_uv(double up, double vp, double &u, double &v)
{
    return store(CIE::upvp_to_uv(QPointF(up, vp)), u, v);
}

void Colorimetry::xy_to_z(double x, double y, double &z)
{
    z = 1.0 - (x + y);
}

bool Colorimetry::Yxy_to_XYZ(double Y, double x, double y, double &X, double &Z)
{
    // CIE::Yxy_to_XYZ has no such test. Here X and Z stay as they were; otherwise Y = 20, x = 0.3,
    // y = 0.4 give the factor 50 and X = Z = 15.
    if (y == 0.0)
        return false;
    X = (Y / y) * x;
    Z = (1.0 - x - y) * (Y / y);
    return true;
}

bool Colorimetry::CCT_to_uv(double T, double &u, double &v)
{
    // Repeats the range of CCT::to_uv, which would answer (0, 0), so that u and v stay untouched
    // on failure. Written as a negation, it refuses NaN too.
    if (!(T >= 1000.0 && T < 15000.0))
        return false;
    QPointF const p = CCT::to_uv(T);
    u = p.x();
    v = p.y();
    return true;
}

bool Colorimetry::uv_to_CCT(double u, double v, double &T)
{
    CCT::WarningFlag flag = CCT::Ok;
    // T is written even when the call returns false: beyond the Duv limit it holds the temperature
    // found, and with no temperature it is 0.
    T = CCT::from_uv(u, v, &flag);
    return flag == CCT::Ok;
}

bool Colorimetry::uv_to_CCT(double u, double v, double &T, double &mired, double &duv)
{
    // False does not mean empty outputs here either; beyond the Duv limit all three values stand.
    return CCT::uv_to_CCT(u, v, T, mired, duv) == CCT::Ok;
}

// A plain straight-line distance, so both points must be in the same diagram.
double Colorimetry::deltaupvp(double ua, double va, double ub, double vb)
{
    return CIE::delta(ua, va, ub, vb);
}

Spectrum Colorimetry::blackbodySpectrum(double T)
{
    return Spectrum::blackbody(T);
}

Spectrum Colorimetry::blackbodySpectrum(double start, double end, double step, double T)
{
    return Spectrum::blackbody(start, end, step, T);
}

Spectrum Colorimetry::daylightSpectrum(double start, double end, double step, double T)
{
    return Spectrum::daylight(start, end, step, T);
}

Spectrum Colorimetry::daylightSpectrum(double T)
{
    return Spectrum::daylight(T);
}

} // namespace Spectrane
