#include "matrixops.h"

namespace Spectrane {
namespace Internal {

Vector3D multiply(Matrix3x3 const &m, Vector3D const &v)
{
    return Vector3D(m(0, 0) * v.x() + m(0, 1) * v.y() + m(0, 2) * v.z(),
                    m(1, 0) * v.x() + m(1, 1) * v.y() + m(1, 2) * v.z(),
                    m(2, 0) * v.x() + m(2, 1) * v.y() + m(2, 2) * v.z());
}

Matrix3x3 diagonal(Vector3D const &v)
{
    return Matrix3x3(v.x(), 0, 0, 0, v.y(), 0, 0, 0, v.z());
}

} // namespace Internal
} // namespace Spectrane
