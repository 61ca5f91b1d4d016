#pragma once

#include "spectrum.h"

namespace Spectrane {

// The method a spectral range asks for: 0 linear, 1 and 2 three- and
// five-point Lagrange polynomials.
enum InterpolationMethod : int {
    LinearInterpolation = 0,
    Lagrange3Interpolation = 1,
    Lagrange5Interpolation = 2
};

// Resampling functions. Each returns the spectrum on the target grid (start,
// end, step in nm), an empty spectrum for a source that is not valid, and 0
// at target wavelengths outside the source range (no extrapolation).
class Interpolation
{
public:
    Interpolation() = default;

    static Spectrum linear(Spectrum const &s, double start, double end, double delta);
    static Spectrum lagrange2(Spectrum const &s, double start, double end, double delta);
    static Spectrum lagrange3(Spectrum const &s, double start, double end, double delta);
    static Spectrum lagrange5(Spectrum const &s, double start, double end, double delta);
    // A polynomial through `points` neighbouring source points (at least 2).
    static Spectrum lagrange(int points, Spectrum const &s, double start, double end, double delta);
};

} // namespace Spectrane
