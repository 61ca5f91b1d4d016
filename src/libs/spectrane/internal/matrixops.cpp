/*
 * Inverts, multiplies and builds 3x3 matrices, returning each result by value and keeping no
 * state. A zero determinant is reported only through the optional flag of inverse(), so a caller
 * that may meet one should pass ok.
 */
#include "matrixops.h"

namespace Spectrane {
namespace Internal {

namespace {

// The comparison is exact, so a matrix that is off by rounding goes through the full product in
// multiply().
bool isIdentity(Matrix3x3 const &m)
{
    for (unsigned r = 0; r < 3; ++r) {
        for (unsigned c = 0; c < 3; ++c) {
            if (m(r, c) != (r == c ? 1.0 : 0.0))
                return false;
        }
    }
    return true;
}

} // namespace

Matrix3x3 inverse(Matrix3x3 const &m, bool *ok)
{
    double const d = m.determinant();
    if (d == 0.0) {
        if (ok)
            *ok = false;
        return Matrix3x3();
    }
    if (ok)
        *ok = true;
    double const f = 1.0 / d;
    // Entry (i, j) is the cofactor of entry (j, i) divided by the determinant.
    auto cofactor = [&m](unsigned r, unsigned c) {
        // Cyclic indices carry the cofactor's sign: for (0, 1) they give m(1, 2) * m(2, 0) - m(1,
        // 0) * m(2, 2), the minor already negated.
        unsigned const r1 = (r + 1) % 3, r2 = (r + 2) % 3;
        unsigned const c1 = (c + 1) % 3, c2 = (c + 2) % 3;
        return m(r1, c1) * m(r2, c2) - m(r1, c2) * m(r2, c1);
    };
    Matrix3x3 result;
    for (unsigned i = 0; i < 3; ++i) {
        for (unsigned j = 0; j < 3; ++j)
            result(i, j) = cofactor(j, i) * f;
    }
    return result;
}

Matrix3x3 multiply(Matrix3x3 const &a, Matrix3x3 const &b)
{
    // Returning the other factor avoids needless arithmetic and its rounding.
    if (isIdentity(a))
        return b;
    if (isIdentity(b))
        return a;
    Matrix3x3 result;
    for (unsigned r = 0; r < 3; ++r) {
        for (unsigned c = 0; c < 3; ++c)
            result(r, c) = a(r, 0) * b(0, c) + a(r, 1) * b(1, c) + a(r, 2) * b(2, c);
    }
    return result;
}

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
