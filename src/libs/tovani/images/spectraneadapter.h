#pragma once

#include <QPointF>

class Matrix3x3;
namespace Spectrane {
class Tristimulus;
}

namespace Tovani {

// Element (row, column) of a 3 x 3 matrix.
double matrixElement(Matrix3x3 const &matrix, int row, int column);
// The CIE 1931 chromaticity x, y of a tristimulus value.
QPointF chromaticity(Spectrane::Tristimulus const &value);

} // namespace Tovani

namespace Spectrane {
class Spectrum;
}

namespace Tovani {

// The built-in CIE table stored in lookup block `id` (0 to 6): x, y, z of the
// 2-degree observer, the scotopic function, x, y, z of the 10-degree observer.
Spectrane::Spectrum builtInCIETable(int id);

// Number of grid points of a spectrum, safe for any grid (0 when the grid is
// not increasing), at most `limit`.
int gridLength(Spectrane::Spectrum const &spectrum, int limit);

} // namespace Tovani
