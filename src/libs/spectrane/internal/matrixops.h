#pragma once

#include <spectrane/matrix.h>
#include <spectrane/vector.h>

namespace Spectrane {
namespace Internal {

// Inverse by the adjugate: the identity, with *ok false, when the
// determinant is exactly 0.
Matrix3x3 inverse(Matrix3x3 const &m, bool *ok = nullptr);
// Product; an exact identity on either side returns a copy of the other.
Matrix3x3 multiply(Matrix3x3 const &a, Matrix3x3 const &b);
Vector3D multiply(Matrix3x3 const &m, Vector3D const &v);
Matrix3x3 diagonal(Vector3D const &v);

} // namespace Internal
} // namespace Spectrane
