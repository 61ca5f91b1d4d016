/*
 * Evaluates the complex frequency response of one section, and of a cascade as the product over
 * its sections, which is 1 when there are none.
 */
#include "cascade.h"

#include <cmath>

namespace Dsp {

std::complex<double> Biquad::response(double normalizedFrequency) const
{
    double const w = 2.0 * M_PI * normalizedFrequency;
    // The negative angle makes z1 the one-sample delay z^-1.
    std::complex<double> const z1 = std::polar(1.0, -w);
    std::complex<double> const z2 = z1 * z1;
    return (b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2);
}

std::complex<double> Cascade::response(double normalizedFrequency) const
{
    std::complex<double> h = 1.0;
    for (Biquad const &stage : m_stages)
        h *= stage.response(normalizedFrequency);
    return h;
}

} // namespace Dsp
