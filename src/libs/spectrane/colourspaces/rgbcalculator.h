#pragma once

#include <spectrane/maths/matrix.h>
#include <spectrane/maths/vector.h>

namespace Spectrane {

class ColorProfile;
class RGB;
class Tristimulus;

// The matrix, transfer-curve and gamut functions of RGB for callers that
// want linear RGB without an object's cache.
class RGBCalculator
{
public:
    RGBCalculator() = default;
    virtual ~RGBCalculator();

    static bool LowGamut(double r, double g, double b);
    static bool HighGamut(double r, double g, double b);
    static bool InsideGamut(double r, double g, double b);
    static bool LowGamut(Vector3D const &v);
    static bool HighGamut(Vector3D const &v);
    static bool InsideGamut(Vector3D const &v);
    static bool LowGamut(RGB const &rgb);
    static bool HighGamut(RGB const &rgb);
    static bool InsideGamut(RGB const &rgb);

    static Matrix3x3 KMMatrix(ColorProfile const &profile);
    static Matrix3x3 MMatrix(ColorProfile const &profile);
    static Matrix3x3 MMatrix(double const &xr, double const &yr, double const &xg, double const &yg,
                             double const &xb, double const &yb);
    static Vector3D WVector(ColorProfile const &profile);
    static Vector3D WVector(double const &x, double const &y);
    static Matrix3x3 RGB_to_XYZ_Matrix(ColorProfile const &profile);

    static double Compress_sRGB(double x);
    static double Expand_sRGB(double x);
    static Vector3D Compress_sRGB(Vector3D const &v);
    static Vector3D Expand_sRGB(Vector3D const &v);
    static double Compress_Gamma(double x, double gamma);
    static double Expand_Gamma(double x, double gamma);
    static Vector3D Compress_Gamma(Vector3D const &v, double gamma);
    static Vector3D Expand_Gamma(Vector3D const &v, double gamma);

    static double white_Multiplier(double x, double y, double s, double m);
    static double pos_erf(double x);

    // Linear RGB: no transfer curve is applied.
    static RGB fromTristimulus(ColorProfile const &profile, double const &X, double const &Y,
                               double const &Z);
    static RGB fromTristimulus(ColorProfile const &profile, Tristimulus const &t);
};

// A small kit for 3 x 3 matrices held as row-major arrays: LU decomposition
// (Crout, implicit partial pivoting), substitution and inversion. Outputs
// must not alias inputs.
void matvecmul(double const a[3][3], double const x[3], double y[3]);
void matmul(double const a[3][3], double const b[3][3], double c[3][3]);
// 0 on success, -1 when a row is all zeros (the matrix is then unchanged).
int ludcmp(double a[3][3], double &d, int permutation[3]);
void lubksb(double const a[3][3], double b[3], int const permutation[3]);
// The code of ludcmp; on 0, y holds the inverse of a, otherwise y is untouched.
int matinv(double const a[3][3], double y[3][3]);

} // namespace Spectrane
