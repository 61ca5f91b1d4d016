/*
 * Determinants, inverses and products of the small row-major matrices. Both inversions divide
 * cofactors by the determinant and return the identity when it is zero, so a caller can tell
 * failure from a real identity only through ok.
 */
#include "matrix.h"

#include "vector.h"

Matrix2x2::Matrix2x2(double m00, double m01, double m10, double m11)
{
    m_m[0] = m00;
    m_m[1] = m01;
    m_m[2] = m10;
    m_m[3] = m11;
}

double Matrix2x2::determinant() const
{
    return m_m[0] * m_m[3] - m_m[1] * m_m[2];
}

Matrix2x2 Matrix2x2::invert(bool *ok) const
{
    double const d = m_m[0] * m_m[3] - m_m[1] * m_m[2];
    // Only an exact zero is refused; a nearly singular matrix is still divided through and can
    // give huge entries.
    if (d == 0.0) {
        if (ok)
            *ok = false;
        return Matrix2x2();
    }
    if (ok)
        *ok = true;
    return Matrix2x2(m_m[3] / d, -m_m[1] / d, -m_m[2] / d, m_m[0] / d);
}

Matrix3x3::Matrix3x3(double m00, double m01, double m02, double m10, double m11, double m12,
                     double m20, double m21, double m22)
{
    double const v[9] = { m00, m01, m02, m10, m11, m12, m20, m21, m22 };
    for (int i = 0; i < 9; ++i)
        m_m[i] = v[i];
}

Matrix3x3::Matrix3x3(Vector3D a, Vector3D b, Vector3D c)
    : Matrix3x3(a.x(), b.x(), c.x(), a.y(), b.y(), c.y(), a.z(), b.z(), c.z())
{ }

double Matrix3x3::determinant() const
{
    // Expansion along the first row; the middle term has its products swapped in place of a minus
    // sign.
    double const *m = m_m;
    return m[0] * (m[4] * m[8] - m[5] * m[7]) + m[1] * (m[5] * m[6] - m[3] * m[8])
        + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

namespace {

// Compares exactly, so a matrix a rounding error away from the identity, or one holding a NaN,
// does not count.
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

Matrix3x3 Matrix3x3::invert(bool *ok) const
{
    double const d = determinant();
    if (d == 0.0) {
        if (ok)
            *ok = false;
        return Matrix3x3();
    }
    if (ok)
        *ok = true;
    double const f = 1.0 / d;
    // Entry (i, j) is the cofactor of entry (j, i) divided by the determinant.
    auto cofactor = [this](unsigned r, unsigned c) {
        // Wrapping the indices gives the cofactor its sign: r = 0, c = 1 takes rows 1, 2 and
        // columns 2, 0, hence m12 * m20 - m10 * m22.
        unsigned const r1 = (r + 1) % 3, r2 = (r + 2) % 3;
        unsigned const c1 = (c + 1) % 3, c2 = (c + 2) % 3;
        return at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1);
    };
    Matrix3x3 result;
    for (unsigned i = 0; i < 3; ++i) {
        for (unsigned j = 0; j < 3; ++j)
            result(i, j) = cofactor(j, i) * f;
    }
    return result;
}

Matrix3x3 Matrix3x3::operator*(Matrix3x3 const &other) const
{
    // Multiplying out would turn an infinite entry of the other matrix into NaN through 0 *
    // infinity.
    if (isIdentity(*this))
        return other;
    if (isIdentity(other))
        return *this;
    Matrix3x3 result;
    for (unsigned r = 0; r < 3; ++r) {
        for (unsigned c = 0; c < 3; ++c)
            result(r, c) = at(r, 0) * other(0, c) + at(r, 1) * other(1, c) + at(r, 2) * other(2, c);
    }
    return result;
}
