#pragma once

#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QPointF>

namespace Spectrane {

class DominantWavelengthPrivate;

// Dominant (or complementary) wavelength and excitation purity of a sample
// chromaticity against a white point, from where the line through both meets
// the spectral locus of the 2-degree observer. Computed on construction.
class DominantWavelength
{
public:
    enum Error : int { NoError = 0, SampleOnWhitePoint = 1, PurityAbove100 = 2 };

    DominantWavelength(ColorMatchingFunctionType type, double xw, double yw, double x, double y);
    DominantWavelength(DominantWavelength const &) = delete;
    DominantWavelength &operator=(DominantWavelength const &) = delete;
    virtual ~DominantWavelength();

    double dominantWavelength() const;
    double purity() const; // percent
    bool isComplimentary() const;
    int error() const;
    QPointF first() const;
    QPointF second() const;

private:
    DominantWavelengthPrivate *d;
};

} // namespace Spectrane
