/*
 * Computes CIE 1976 L*u*v* colours with chroma, saturation and hue, and differences between two
 * colours. Spectra are reduced by fromSpectra to a white and a sample, which then take the same
 * path as tristimulus values given directly.
 */
#include "luv.h"

#include "internal/uniformcolour.h"
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>

namespace Spectrane {

using namespace Internal;

Luv::Luv(double L, double u, double v)
    : Vector3D(L, u, v)
{ }

Luv::Luv(double L, double u, double v, double Cuv, double Suv, double Huv)
    : Vector3D(L, u, v)
    , m_Cuv(Cuv)
    , m_Suv(Suv)
    , m_Huv(Huv)
{ }

Luv Luv::fromTristimulus(Tristimulus white, Tristimulus sample)
{
    // Only Y is a divisor here; the white's X and Z enter through its u'v' chromaticity.
    if (white.Y() == 0.0)
        return Luv();
    double const L = lightness(sample.Y() / white.Y());
    QPointF const n = white.CIEupvp();
    QPointF const s = sample.CIEupvp();
    // The offset from the white's chromaticity is scaled by lightness. With L = 50 and offsets of
    // 0.02 and 0.01, u = 13, v = 6.5, the chroma is about 14.53 and the saturation about 0.29.
    double const u = 13.0 * L * (s.x() - n.x());
    double const v = 13.0 * L * (s.y() - n.y());
    double const C = std::sqrt(u * u + v * v);
    // Saturation is left 0 where there is no lightness to relate the chroma to.
    return Luv(L, u, v, C, L != 0.0 ? C / L : 0.0, hue(u, v));
}

Luv Luv::fromSpectrum(Spectrum reference, Spectrum illuminant, Spectrum sample,
                      ColorMatchingFunctionType type)
{
    return fromSpectra<Luv>(reference, illuminant, sample, type);
}

Luv Luv::fromSpectrum(Spectrum reference, Spectrum illuminant, Spectrum sample,
                      QSharedPointer<ColorMatchingFunction> cmf)
{
    return fromSpectra<Luv>(reference, illuminant, sample, cmf);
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
    return colourDistance(a, b);
}

// Depends on the stored chromas: if both are still 0, nothing is subtracted and the result is the
// whole u, v distance.
double Luv::deltaHuv(Luv const &a, Luv const &b)
{
    return hueDifference(a.u() - b.u(), a.v() - b.v(), a.Cuv() - b.Cuv());
}

double operator-(Luv const &a, Luv const &b)
{
    return Luv::deltaEuv(a, b);
}

} // namespace Spectrane
