/*
 * Converts tristimulus values and spectra to CIE 1976 L*a*b* and L*u*v* and their cylindrical
 * forms, and measures colour differences. For Lab and Luv a spectrum is first taken relative to a
 * reference under an illuminant, then reduced to tristimulus values, which fromTristimulus()
 * relates to a white. Chroma and hue are worked out there and stored, and the hue differences
 * later read the stored chroma. The cylindrical types go through Lab and Luv and keep lightness,
 * chroma and hue.
 */
#include "lab.h"

#include "colormatchingfunction.h"
#include "spectrum.h"
#include "tristimulus.h"

#include <cmath>

namespace Spectrane {

namespace {

// A straight line replaces the cube root near black, where the root's slope would grow without
// limit. A ratio of 1 gives 116 - 16 = 100, and 0.001 falls on the line and gives 0.9033.
double lightness(double t)
{
    return t > 0.008856 ? 116.0 * std::cbrt(t) - 16.0 : 903.3 * t;
}

// Same threshold as lightness(); the offset 16/116 lets the line meet the cube root there, both
// being about 0.2069 at 0.008856.
double f(double t)
{
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

// Angle of (a, b) from the positive a axis, 0 up to 2 pi.
double hue(double a, double b)
{
    // Kept apart because b / a would divide by zero.
    if (a == 0.0) {
        if (b == 0.0)
            return 0.0;
        return b > 0.0 ? M_PI / 2.0 : 3.0 * M_PI / 2.0;
    }
    // atan() covers only the right half-plane, so the left half gets half a turn more and the
    // lower right a full turn, which keeps the angle from going negative. (-1, -1) gives pi/4 + pi
    // = 5 pi/4; (1, -1) gives 7 pi/4.
    double h = std::atan(b / a);
    if (a < 0.0)
        h += M_PI;
    else if (b < 0.0)
        h += 2.0 * M_PI;
    return h;
}

double hueDifference(double da, double db, double dC)
{
    // The squared distance in the plane is a chroma part plus a hue part, so taking off dC squared
    // leaves the hue part. (3, 4) against (0, 5), both of chroma 5, gives 9 + 1 - 0 = 10, a
    // difference of about 3.16.
    double const r = da * da + db * db - dC * dC;
    // Rounding, or a stored chroma that does not belong to the coordinates, can make r negative;
    // the root of its magnitude avoids a NaN and the sign is put back after.
    double const h = std::sqrt(std::fabs(r));
    return r < 0.0 ? -h : h;
}

// (sample / reference) x illuminant: the sample's reflectance or transmittance
// relative to the measured reference, under the illuminant.
Spectrum relativeSample(Spectrum const &reference, Spectrum const &illuminant,
                        Spectrum const &sample)
{
    return (sample / reference) * illuminant;
}

} // namespace

Lab::Lab(double L, double a, double b)
    : Vector3D(L, a, b)
{
}

Lab::Lab(double L, double a, double b, double Cab, double Hab)
    : Vector3D(L, a, b)
    , m_Cab(Cab)
    , m_Hab(Hab)
{
}

Lab Lab::fromTristimulus(Tristimulus white, Tristimulus sample)
{
    double const xn = white.X(), yn = white.Y(), zn = white.Z();
    // Each component of the white is a divisor below, so a 0 in any of them gives the default Lab.
    if (xn == 0.0 || yn == 0.0 || zn == 0.0)
        return Lab();
    // Shared by a and b: a sample equal to the white has all three ratios at 1 and comes out as L
    // 100, a 0, b 0.
    double const fy = f(sample.Y() / yn);
    double const a = 500.0 * (f(sample.X() / xn) - fy);
    double const b = 200.0 * (fy - f(sample.Z() / zn));
    return Lab(lightness(sample.Y() / yn), a, b, std::sqrt(a * a + b * b), hue(a, b));
}

Lab Lab::fromSpectrum(Spectrum reference, Spectrum illuminant, Spectrum sample,
                      ColorMatchingFunctionType type)
{
    Spectrum const s = relativeSample(reference, illuminant, sample);
    // The white is the illuminant alone; the reference enters only through the sample's ratio.
    return fromTristimulus(illuminant.toTristimulus(type), s.toTristimulus(type));
}

Lab Lab::fromSpectrum(Spectrum reference, Spectrum illuminant, Spectrum sample,
                      QSharedPointer<ColorMatchingFunction> cmf)
{
    Spectrum const s = relativeSample(reference, illuminant, sample);
    return fromTristimulus(illuminant.toTristimulus(cmf), s.toTristimulus(cmf));
}

void Lab::colorDifference(Lab const &a, Lab const &b, double *deltaE, double *deltaH)
{
    if (deltaE)
        *deltaE = deltaEab(a, b);
    if (deltaH)
        *deltaH = deltaHab(a, b);
}

double Lab::deltaEab(Lab const &a, Lab const &b)
{
    double const dL = a.L() - b.L(), da = a.a() - b.a(), db = a.b() - b.b();
    return std::sqrt(dL * dL + da * da + db * db);
}

double Lab::deltaHab(Lab const &a, Lab const &b)
{
    return hueDifference(a.a() - b.a(), a.b() - b.b(), a.Cab() - b.Cab());
}

double operator-(Lab const &a, Lab const &b)
{
    return Lab::deltaEab(a, b);
}

Luv::Luv(double L, double u, double v)
    : Vector3D(L, u, v)
{
}

Luv::Luv(double L, double u, double v, double Cuv, double Suv, double Huv)
    : Vector3D(L, u, v)
    , m_Cuv(Cuv)
    , m_Suv(Suv)
    , m_Huv(Huv)
{
}

Luv Luv::fromTristimulus(Tristimulus white, Tristimulus sample)
{
    // Only Y is divided by here, so unlike in Lab the white's X and Z are not tested.
    if (white.Y() == 0.0)
        return Luv();
    double const L = lightness(sample.Y() / white.Y());
    QPointF const n = white.CIEupvp();
    QPointF const s = sample.CIEupvp();
    // Scaling by L shrinks the chromaticity offset for dark samples: at L 50 an offset of 0.01
    // gives 13 * 50 * 0.01 = 6.5.
    double const u = 13.0 * L * (s.x() - n.x());
    double const v = 13.0 * L * (s.y() - n.y());
    double const C = std::sqrt(u * u + v * v);
    // Saturation is left 0 where there is no lightness to relate the chroma to.
    return Luv(L, u, v, C, L != 0.0 ? C / L : 0.0, hue(u, v));
}

Luv Luv::fromSpectrum(Spectrum reference, Spectrum illuminant, Spectrum sample,
                      ColorMatchingFunctionType type)
{
    Spectrum const s = relativeSample(reference, illuminant, sample);
    return fromTristimulus(illuminant.toTristimulus(type), s.toTristimulus(type));
}

Luv Luv::fromSpectrum(Spectrum reference, Spectrum illuminant, Spectrum sample,
                      QSharedPointer<ColorMatchingFunction> cmf)
{
    Spectrum const s = relativeSample(reference, illuminant, sample);
    return fromTristimulus(illuminant.toTristimulus(cmf), s.toTristimulus(cmf));
}

void Luv::colorDifference(Luv const &a, Luv const &b, double *deltaE, double *deltaH)
{
    if (deltaE)
        *deltaE = deltaEuv(a, b);
    if (deltaH)
        *deltaH = deltaHuv(a, b);
}

double Luv::deltaEuv(Luv const &a, Luv const &b)
{
    double const dL = a.L() - b.L(), du = a.u() - b.u(), dv = a.v() - b.v();
    return std::sqrt(dL * dL + du * du + dv * dv);
}

double Luv::deltaHuv(Luv const &a, Luv const &b)
{
    return hueDifference(a.u() - b.u(), a.v() - b.v(), a.Cuv() - b.Cuv());
}

double operator-(Luv const &a, Luv const &b)
{
    return Luv::deltaEuv(a, b);
}

LCHab::LCHab(double L, double C, double H)
    : Vector3D(L, C, H)
{
}

LCHab LCHab::fromTristimulus(Tristimulus sample, Tristimulus white)
{
    // The arguments change places on this call; both have the same type, so the compiler would not
    // notice a mix-up.
    Lab const lab = Lab::fromTristimulus(white, sample);
    return LCHab(lab.L(), lab.Cab(), lab.Hab());
}

LCHab LCHab::fromSpectrum(Spectrum sample, Spectrum illuminant)
{
    return fromTristimulus(sample.toTristimulus(CIE1931_2Degree),
                           illuminant.toTristimulus(CIE1931_2Degree));
}

LCHuv::LCHuv(double L, double C, double H)
    : Vector3D(L, C, H)
{
}

LCHuv LCHuv::fromTristimulus(Tristimulus sample, Tristimulus white)
{
    Luv const luv = Luv::fromTristimulus(white, sample);
    return LCHuv(luv.L(), luv.Cuv(), luv.Huv());
}

LCHuv LCHuv::fromSpectrum(Spectrum sample, Spectrum illuminant)
{
    return fromTristimulus(sample.toTristimulus(CIE1931_2Degree),
                           illuminant.toTristimulus(CIE1931_2Degree));
}

} // namespace Spectrane
