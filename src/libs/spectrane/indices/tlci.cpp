/*
 * Supplies the TLCI holder's constructors and comparisons on top of SpectralIndexHolder, which
 * stores the spectra; equality looks at both spectra and nothing else.
 */
#include "tlci.h"

namespace Spectrane {

TLCI::TLCI() = default;

TLCI::TLCI(Spectrum const &measurement, Spectrum const &reference)
    : SpectralIndexHolder(measurement, reference)
{ }

TLCI::TLCI(TLCI const &other) = default;
TLCI &TLCI::operator=(TLCI const &other) = default;
TLCI::~TLCI() = default;

bool TLCI::operator==(TLCI const &other) const
{
    return holdsSameSpectra(other);
}

bool TLCI::operator!=(TLCI const &other) const
{
    return !(*this == other);
}

} // namespace Spectrane
