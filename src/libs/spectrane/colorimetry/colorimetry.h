/*
 * Declares static conversions between tristimulus values, the chromaticity pairs xy, uv and u'v',
 * and correlated colour temperature, plus factories for blackbody and daylight spectra. Results of
 * the conversions come back through reference parameters, and the bool return tells whether they
 * were written, so a caller tests it before using them. No instance is needed for any of these
 * calls, and the class declares no data of its own.
 */
#pragma once

namespace Spectrane {

// A forward declaration is enough for functions that only return a Spectrum by value; a caller of
// the factories needs the full type.
class Spectrum;

// Reference-parameter facade over the chromaticity conversions and colour
// temperature. A failing operation returns false and leaves its outputs alone;
// a result of exactly (0, 0) counts as a failure.
class Colorimetry
{
public:
    Colorimetry() = default;
    virtual ~Colorimetry();

    static bool XYZ_to_xy(double X, double Y, double Z, double &x, double &y);
    static bool XYZ_to_xyz(double X, double Y, double Z, double &x, double &y, double &z);
    static bool XYZ_to_uv(double X, double Y, double Z, double &u, double &v);
    static bool XYZ_to_upvp(double X, double Y, double Z, double &up, double &vp);
    static bool xy_to_uv(double x, double y, double &u, double &v);
    static bool xy_to_upvp(double x, double y, double &up, double &vp);
    static bool uv_to_xy(double u, double v, double &x, double &y);
    static bool uv_to_upvp(double u, double v, double &up, double &vp);
    static bool upvp_to_xy(double up, double vp, double &x, double &y);
    static bool upvp_to_uv(double up, double vp, double &u, double &v);
    static void xy_to_z(double x, double y, double &z);
    // Only X and Z are outputs, because Y is already an input and stays the same.
    static bool Yxy_to_XYZ(double Y, double x, double y, double &X, double &Z);
    static bool CCT_to_uv(double T, double &u, double &v);
    static bool uv_to_CCT(double u, double v, double &T);
    static bool uv_to_CCT(double u, double v, double &T, double &mired, double &duv);
    static double deltaupvp(double ua, double va, double ub, double vb);

    static Spectrum blackbodySpectrum(double T);
    static Spectrum blackbodySpectrum(double start, double end, double step, double T);
    static Spectrum daylightSpectrum(double start, double end, double step, double T);
    static Spectrum daylightSpectrum(double T);
};

} // namespace Spectrane
