#pragma once

#include "spectralindexholder.h"

namespace Spectrane {

// Television luminaire matching factor of a measured spectrum against a reference spectrum. The
// holder keeps both spectra with the shape of CRI; no index is computed, so the list stays empty
// and the average 0.
class TLMF : public Internal::SpectralIndexHolder
{
public:
    TLMF();
    TLMF(Spectrum const &measurement, Spectrum const &reference);
    TLMF(TLMF const &other);
    TLMF &operator=(TLMF const &other);
    ~TLMF() override;

    bool operator==(TLMF const &other) const;
    bool operator!=(TLMF const &other) const;
};

} // namespace Spectrane
