/*
 * Computes CIE 1976 L*a*b* colours from tristimulus values or spectra, and differences between two
 * colours. Both spectrum overloads go through fromSpectra, which ends in fromTristimulus with the
 * illuminant as white; they differ only in how the matching functions are given.
 */
#include "lab.h"

#include "internal/uniformcolour.h"
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>

namespace Spectrane {

using namespace Internal;

Lab::Lab(double L, double a, double b)
    : Vector3D(L, a, b)
{ }

Lab::Lab(double L, double a, double b, double Cab, double Hab)
    : Vector3D(L, a, b)
    , m_Cab(Cab)
    , m_Hab(Hab)
{ }

Lab Lab::fromTristimulus(Tristimulus white, Tristimulus sample)
{
    double const xn = white.X(), yn = white.Y(), zn = white.Z();
    // Each white component is a divisor below, so a zero in one of them yields the all-zero colour
    // instead.
    if (xn == 0.0 || yn == 0.0 || zn == 0.0)
        return Lab();
    // A sample equal to the white has three ratios of 1, which gives L = 116 - 16 = 100 and a = b
    // = 0.
    double const fy = labF(sample.Y() / yn);
    double const a = 500.0 * (labF(sample.X() / xn) - fy);
    double const b = 200.0 * (fy - labF(sample.Z() / zn));
    return Lab(lightness(sample.Y() / yn), a, b, std::sqrt(a * a + b * b), hue(a, b));
}

Lab Lab::fromSpectrum(Spectrum reference, Spectrum illuminant, Spectrum sample,
                      ColorMatchingFunctionType type)
{
    return fromSpectra<Lab>(reference, illuminant, sample, type);
}

Lab Lab::fromSpectrum(Spectrum reference, Spectrum illuminant, Spectrum sample,
                      QSharedPointer<ColorMatchingFunction> cmf)
{
    return fromSpectra<Lab>(reference, illuminant, sample, cmf);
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
    return colourDistance(a, b);
}

// Takes what the a, b distance leaves after the chroma difference: (3, 4) and (5, 0) both have
// chroma 5, so the result is sqrt(4 + 16), about 4.47.
double Lab::deltaHab(Lab const &a, Lab const &b)
{
    return hueDifference(a.a() - b.a(), a.b() - b.b(), a.Cab() - b.Cab());
}

double operator-(Lab const &a, Lab const &b)
{
    return Lab::deltaEab(a, b);
}

} // namespace Spectrane
