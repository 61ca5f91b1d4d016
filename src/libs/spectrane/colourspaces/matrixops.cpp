/*
 * Supplies the small 3 x 3 matrix steps used for colour conversion. An inverse takes two calls in
 * order: luDecompose fills the factors and the permutation, and luInvert needs both, unchanged.
 */
#include "matrixops.h"

#include <spectrane/colourspaces/rgbcalculator.h>

namespace Spectrane {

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

int luDecompose(double const a[3][3], double lu[3][3], double &d, int permutation[3])
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            lu[r][c] = a[r][c];
        // Starts as the identity, so each row stands for itself until rows are exchanged.
        permutation[r] = r;
    }
    d = 0.0;
    return ludcmp(lu, d, permutation);
}

void luInvert(double const lu[3][3], int const permutation[3], double inverse[3][3])
{
    for (int k = 0; k < 3; ++k) {
        double column[3] = { 0.0, 0.0, 0.0 };
        // Solving for the k-th unit vector gives the k-th column of the inverse; lubksb replaces
        // the right-hand side with the solution.
        column[k] = 1.0;
        lubksb(lu, column, permutation);
        for (int r = 0; r < 3; ++r)
            inverse[r][k] = column[r];
    }
}

} // namespace Spectrane
