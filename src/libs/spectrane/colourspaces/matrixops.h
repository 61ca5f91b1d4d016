#pragma once

#include <spectrane/maths/matrix.h>
#include <spectrane/maths/vector.h>

namespace Spectrane {

Vector3D multiply(Matrix3x3 const &m, Vector3D const &v);
Matrix3x3 diagonal(Vector3D const &v);

// LU decomposition of a copy of a (a itself is left as it is): the code of
// ludcmp, with the sign of the row exchanges in d.
int luDecompose(double const a[3][3], double lu[3][3], double &d, int permutation[3]);
// The inverse from a decomposition, solved column by column.
void luInvert(double const lu[3][3], int const permutation[3], double inverse[3][3]);

} // namespace Spectrane
