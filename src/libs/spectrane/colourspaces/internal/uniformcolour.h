#pragma once

// Shared steps of the CIE 1976 uniform colour spaces.

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/maths/vector.h>
#include <spectrane/spectra/spectrum.h>

#include <cmath>

namespace Spectrane {
namespace Internal {

inline double lightness(double t)
{
    return t > 0.008856 ? 116.0 * std::cbrt(t) - 16.0 : 903.3 * t;
}

inline double labF(double t)
{
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

// Angle of (a, b) from the positive a axis, 0 up to 2 pi.
inline double hue(double a, double b)
{
    if (a == 0.0) {
        if (b == 0.0)
            return 0.0;
        return b > 0.0 ? M_PI / 2.0 : 3.0 * M_PI / 2.0;
    }
    double h = std::atan(b / a);
    if (a < 0.0)
        h += M_PI;
    else if (b < 0.0)
        h += 2.0 * M_PI;
    return h;
}

inline double hueDifference(double da, double db, double dC)
{
    double const r = da * da + db * db - dC * dC;
    double const h = std::sqrt(std::fabs(r));
    return r < 0.0 ? -h : h;
}

// (sample / reference) x illuminant: the sample's reflectance or transmittance
// relative to the measured reference, under the illuminant.
inline Spectrum relativeSample(Spectrum const &reference, Spectrum const &illuminant,
                               Spectrum const &sample)
{
    return (sample / reference) * illuminant;
}

// The colour of a sample measured against a reference, taken against the
// illuminant's white; `functions` is a matching function type or set.
template<class Space, class Functions>
Space fromSpectra(Spectrum const &reference, Spectrum const &illuminant, Spectrum const &sample,
                  Functions const &functions)
{
    Spectrum const s = relativeSample(reference, illuminant, sample);
    return Space::fromTristimulus(illuminant.toTristimulus(functions), s.toTristimulus(functions));
}

// Euclidean colour difference of two points of one uniform colour space.
inline double colourDistance(Vector3D const &a, Vector3D const &b)
{
    double const d0 = a.x() - b.x(), d1 = a.y() - b.y(), d2 = a.z() - b.z();
    return std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
}

} // namespace Internal
} // namespace Spectrane
