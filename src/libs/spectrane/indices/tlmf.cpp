/*
 * Supplies the TLMF holder's constructors and comparisons, while SpectralIndexHolder owns the
 * spectra and decides equality from the measured and reference pair.
 */
#include "tlmf.h"

namespace Spectrane {

TLMF::TLMF() = default;

TLMF::TLMF(Spectrum const &measurement, Spectrum const &reference)
    : SpectralIndexHolder(measurement, reference)
{ }

TLMF::TLMF(TLMF const &other) = default;
TLMF &TLMF::operator=(TLMF const &other) = default;
TLMF::~TLMF() = default;

bool TLMF::operator==(TLMF const &other) const
{
    return holdsSameSpectra(other);
}

bool TLMF::operator!=(TLMF const &other) const
{
    return !(*this == other);
}

} // namespace Spectrane
