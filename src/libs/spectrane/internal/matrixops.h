#pragma once

#include <spectrane/matrix.h>
#include <spectrane/vector.h>

namespace Spectrane {
namespace Internal {

Vector3D multiply(Matrix3x3 const &m, Vector3D const &v);
Matrix3x3 diagonal(Vector3D const &v);

} // namespace Internal
} // namespace Spectrane
