#pragma once

// Fixed-size matrices of doubles, stored row by row. Like the vectors they
// live in the global namespace; the correction matrices derive from Matrix3x3.

class Vector3D;

template<unsigned R, unsigned C> class Matrix
{
public:
    Matrix()
    {
        for (unsigned r = 0; r < R; ++r) {
            for (unsigned c = 0; c < C; ++c)
                m_m[r * C + c] = r == c ? 1.0 : 0.0;
        }
    }
    Matrix(Matrix const &) = default;
    Matrix &operator=(Matrix const &) = default;
    virtual ~Matrix() = default;

    static constexpr unsigned rows() { return R; }
    static constexpr unsigned columns() { return C; }

    // Element in row r, column c, both counted from 0.
    double operator()(unsigned r, unsigned c) const { return m_m[r * C + c]; }
    double &operator()(unsigned r, unsigned c) { return m_m[r * C + c]; }
    double at(unsigned r, unsigned c) const { return m_m[r * C + c]; }

protected:
    double m_m[R * C];
};

class Matrix2x2 : public Matrix<2u, 2u>
{
public:
    Matrix2x2() = default;
    Matrix2x2(double m00, double m01, double m10, double m11);
    Matrix2x2(Matrix2x2 const &) = default;
    Matrix2x2 &operator=(Matrix2x2 const &) = default;

    double determinant() const;
    // The identity with *ok false when the determinant is exactly zero.
    virtual Matrix2x2 invert(bool *ok) const;
};

class Matrix3x3 : public Matrix<3u, 3u>
{
public:
    Matrix3x3() = default;
    Matrix3x3(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
              double m21, double m22);
    // The three vectors become the columns.
    Matrix3x3(Vector3D a, Vector3D b, Vector3D c);
    Matrix3x3(Matrix3x3 const &) = default;
    Matrix3x3 &operator=(Matrix3x3 const &) = default;
    ~Matrix3x3() override = default;

    double determinant() const;
    // Inverse by the adjugate; the identity, with *ok false, when the
    // determinant is exactly zero.
    Matrix3x3 invert(bool *ok = nullptr) const;
    // Product; an exact identity on either side gives a copy of the other.
    Matrix3x3 operator*(Matrix3x3 const &other) const;
};
