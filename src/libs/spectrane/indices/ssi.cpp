/*
 * Gives the SSI holder its constructors and equality, leaving storage to SpectralIndexHolder; two
 * holders are equal when both their spectra match.
 */
#include "ssi.h"

namespace Spectrane {

SSI::SSI() = default;

SSI::SSI(Spectrum const &measurement, Spectrum const &reference)
    : SpectralIndexHolder(measurement, reference)
{ }

SSI::SSI(SSI const &other) = default;
SSI &SSI::operator=(SSI const &other) = default;
SSI::~SSI() = default;

bool SSI::operator==(SSI const &other) const
{
    return holdsSameSpectra(other);
}

bool SSI::operator!=(SSI const &other) const
{
    return !(*this == other);
}

} // namespace Spectrane
