#pragma once

#include "spectralindexholder.h"

namespace Spectrane {

// Television lighting consistency index of a measured spectrum against a reference spectrum. The
// holder keeps both spectra with the shape of CRI; no index is computed, so the list stays empty
// and the average 0.
class TLCI : public Internal::SpectralIndexHolder
{
public:
    TLCI();
    TLCI(Spectrum const &measurement, Spectrum const &reference);
    TLCI(TLCI const &other);
    TLCI &operator=(TLCI const &other);
    ~TLCI() override;

    bool operator==(TLCI const &other) const;
    bool operator!=(TLCI const &other) const;
};

} // namespace Spectrane
