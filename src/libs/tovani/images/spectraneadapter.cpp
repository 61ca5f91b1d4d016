/*
 * Wraps the colour library's matrix, tristimulus and spectrum types behind small functions that
 * take plain ints and give an empty or bounded result for indexes out of range.
 */
#include "spectraneadapter.h"

#include <spectrane/colorimetry/cie.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/maths/matrix.h>
#include <spectrane/spectra/spectrum.h>

namespace Tovani {

double matrixElement(Matrix3x3 const &matrix, int row, int column)
{
    // Checked while still signed, because -1 would turn into a huge index in the unsigned casts
    // below.
    if (row < 0 || row > 2 || column < 0 || column > 2)
        return 0.0;
    return matrix.at(unsigned(row), unsigned(column));
}

QPointF chromaticity(Spectrane::Tristimulus const &value)
{
    return value.CIExy();
}

Spectrane::Spectrum builtInCIETable(int id)
{
    using Spectrane::CIE;
    auto const twoDegree = Spectrane::ColorMatchingFunctionType(0);
    auto const tenDegree = Spectrane::ColorMatchingFunctionType(1);
    switch (id) {
    case 0:
        return CIE::CIEXSpectrum(twoDegree);
    case 1:
        return CIE::CIEYSpectrum(twoDegree);
    case 2:
        return CIE::CIEZSpectrum(twoDegree);
    case 3:
        return CIE::CIEVSpectrum();
    case 4:
        return CIE::CIEXSpectrum(tenDegree);
    case 5:
        return CIE::CIEYSpectrum(tenDegree);
    case 6:
        return CIE::CIEZSpectrum(tenDegree);
    default:
        return Spectrane::Spectrum();
    }
}

// A negative length gives 0, and a length of 401 with a limit of 200 gives 200.
int gridLength(Spectrane::Spectrum const &spectrum, int limit)
{
    return qBound(0, spectrum.length(), limit);
}

} // namespace Tovani
