#pragma once

#include "spectralindexholder.h"

namespace Spectrane {

// Spectral similarity index of a measured spectrum against a reference spectrum. The holder
// keeps both spectra with the shape of CRI; no index is computed, so the list
// stays empty and the average 0.
class SSI : public Internal::SpectralIndexHolder
{
public:
    SSI();
    SSI(Spectrum const &measurement, Spectrum const &reference);
    SSI(SSI const &other);
    SSI &operator=(SSI const &other);
    ~SSI() override;

    bool operator==(SSI const &other) const;
    bool operator!=(SSI const &other) const;
};

} // namespace Spectrane
