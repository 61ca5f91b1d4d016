/*
 * Keeps matrix entries row by row in a flat array and works out determinants and the 2x2 inverse
 * from them by the closed formulas.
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

// Swaps the diagonal, negates the other two entries and divides by the determinant: 4, 7, 2, 6 has
// determinant 10 and gives 0.6, -0.7, -0.2, 0.4.
Matrix2x2 Matrix2x2::invert(bool *ok) const
{
    double const d = m_m[0] * m_m[3] - m_m[1] * m_m[2];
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
    double const v[9] = {m00, m01, m02, m10, m11, m12, m20, m21, m22};
    for (int i = 0; i < 9; ++i)
        m_m[i] = v[i];
}

Matrix3x3::Matrix3x3(Vector3D a, Vector3D b, Vector3D c)
    : Matrix3x3(a.x(), b.x(), c.x(), a.y(), b.y(), c.y(), a.z(), b.z(), c.z())
{
}

double Matrix3x3::determinant() const
{
    double const *m = m_m;
    // The middle cofactor has its two products swapped, so its term is added like the others.
    return m[0] * (m[4] * m[8] - m[5] * m[7]) + m[1] * (m[5] * m[6] - m[3] * m[8])
           + m[2] * (m[3] * m[7] - m[4] * m[6]);
}
