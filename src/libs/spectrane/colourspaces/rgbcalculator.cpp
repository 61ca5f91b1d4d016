/*
 * Gives callers static entry points that forward to RGB, so both classes share one implementation
 * of the gamut tests, the matrices and the transfer curves. The tristimulus conversion is done
 * here: it asks KMMatrix for the profile's matrix on each call and multiplies it by the XYZ
 * vector, keeping no state between calls. The remaining functions work on plain 3 x 3 arrays.
 * There ludcmp must run before lubksb, which reads the factors and the swap record that ludcmp
 * leaves behind.
 */
#include "rgbcalculator.h"

#include "matrixops.h"
#include "rgb.h"
#include <spectrane/colorimetry/tristimulus.h>

#include <cmath>

namespace Spectrane {

RGBCalculator::~RGBCalculator() = default;

bool RGBCalculator::LowGamut(double r, double g, double b)
{
    return RGB::LowGamut(r, g, b);
}

bool RGBCalculator::HighGamut(double r, double g, double b)
{
    return RGB::HighGamut(r, g, b);
}

bool RGBCalculator::InsideGamut(double r, double g, double b)
{
    return RGB::InsideGamut(r, g, b);
}

bool RGBCalculator::LowGamut(Vector3D const &v)
{
    return RGB::LowGamut(v);
}

bool RGBCalculator::HighGamut(Vector3D const &v)
{
    return RGB::HighGamut(v);
}

bool RGBCalculator::InsideGamut(Vector3D const &v)
{
    return RGB::InsideGamut(v);
}

bool RGBCalculator::LowGamut(RGB const &rgb)
{
    return RGB::LowGamut(rgb);
}

bool RGBCalculator::HighGamut(RGB const &rgb)
{
    return RGB::HighGamut(rgb);
}

bool RGBCalculator::InsideGamut(RGB const &rgb)
{
    return RGB::InsideGamut(rgb);
}

Matrix3x3 RGBCalculator::KMMatrix(ColorProfile const &profile)
{
    return RGB::KMMatrix(profile);
}

Matrix3x3 RGBCalculator::MMatrix(ColorProfile const &profile)
{
    return RGB::MMatrix(profile);
}

Matrix3x3 RGBCalculator::MMatrix(double const &xr, double const &yr, double const &xg,
                                 double const &yg, double const &xb, double const &yb)
{
    return RGB::MMatrix(xr, yr, xg, yg, xb, yb);
}

Vector3D RGBCalculator::WVector(ColorProfile const &profile)
{
    return RGB::WVector(profile);
}

Vector3D RGBCalculator::WVector(double const &x, double const &y)
{
    return RGB::WVector(x, y);
}

Matrix3x3 RGBCalculator::RGB_to_XYZ_Matrix(ColorProfile const &profile)
{
    return RGB::RGB_to_XYZ_Matrix(profile);
}

double RGBCalculator::Compress_sRGB(double x)
{
    return RGB::Compress_sRGB(x);
}

double RGBCalculator::Expand_sRGB(double x)
{
    return RGB::Expand_sRGB(x);
}

Vector3D RGBCalculator::Compress_sRGB(Vector3D const &v)
{
    return RGB::Compress_sRGB(v);
}

Vector3D RGBCalculator::Expand_sRGB(Vector3D const &v)
{
    return RGB::Expand_sRGB(v);
}

double RGBCalculator::Compress_Gamma(double x, double gamma)
{
    return RGB::Compress_Gamma(x, gamma);
}

double RGBCalculator::Expand_Gamma(double x, double gamma)
{
    return RGB::Expand_Gamma(x, gamma);
}

Vector3D RGBCalculator::Compress_Gamma(Vector3D const &v, double gamma)
{
    return RGB::Compress_Gamma(v, gamma);
}

Vector3D RGBCalculator::Expand_Gamma(Vector3D const &v, double gamma)
{
    return RGB::Expand_Gamma(v, gamma);
}

double RGBCalculator::white_Multiplier(double x, double y, double s, double m)
{
    return RGB::white_Multiplier(x, y, s, m);
}

double RGBCalculator::pos_erf(double x)
{
    return RGB::pos_erf(x);
}

// KMMatrix serves the XYZ to RGB direction, RGB_to_XYZ_Matrix the opposite one. Nothing is
// clamped, so a colour outside the profile's triangle comes back with a negative component.
RGB RGBCalculator::fromTristimulus(ColorProfile const &profile, double const &X, double const &Y,
                                   double const &Z)
{
    return RGB(profile, multiply(KMMatrix(profile), Vector3D(X, Y, Z)));
}

RGB RGBCalculator::fromTristimulus(ColorProfile const &profile, Tristimulus const &t)
{
    return fromTristimulus(profile, t.X(), t.Y(), t.Z());
}

// y[r] is stored while later rows still read the whole of x, which is why the two arrays must be
// distinct.
void matvecmul(double const a[3][3], double const x[3], double y[3])
{
    for (int r = 0; r < 3; ++r) {
        double sum = 0.0;
        for (int k = 0; k < 3; ++k)
            sum += a[r][k] * x[k];
        y[r] = sum;
    }
}

// Applying c to a vector equals applying b first and then a, so the argument order matters.
void matmul(double const a[3][3], double const b[3][3], double c[3][3])
{
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += a[r][k] * b[k][col];
            c[r][col] = sum;
        }
    }
}

// Factors a in place: U takes the diagonal and the entries above it, L those below, its unit
// diagonal being implied. permutation[j] is the row swapped with row j at step j, so the array is
// a list of swaps to replay in order, not a final row order. d ends as 1 or -1 with the parity of
// the swaps; times the diagonal of U it gives the determinant.
int ludcmp(double a[3][3], double &d, int permutation[3])
{
    double const tiny = 2.2250738585072014e-308;
    double scale[3];
    d = 1.0;
    for (int i = 0; i < 3; ++i) {
        double largest = 0.0;
        for (int j = 0; j < 3; ++j)
            largest = std::max(largest, std::abs(a[i][j]));
        if (largest == 0.0)
            return -1;
        // Scaling makes pivots comparable between rows of different size: in a row (2, 4, 8) the
        // scale is 1/8, so its 2 counts as 0.25.
        scale[i] = 1.0 / largest;
    }
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double largest = 0.0;
        int pivot = j;
        for (int i = j; i < 3; ++i) {
            double sum = a[i][j];
            for (int k = 0; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            double const figure = scale[i] * std::abs(sum);
            // With >= a tie goes to the later row.
            if (figure >= largest) {
                largest = figure;
                pivot = i;
            }
        }
        if (j != pivot) {
            for (int k = 0; k < 3; ++k)
                std::swap(a[pivot][k], a[j][k]);
            d = -d;
            // Row j is finished after this step, so only the scale of the row moved down has to be
            // kept.
            scale[pivot] = scale[j];
        }
        permutation[j] = pivot;
        if (a[j][j] == 0.0)
            a[j][j] = tiny;
        if (j < 2) {
            double const factor = 1.0 / a[j][j];
            for (int i = j + 1; i < 3; ++i)
                a[i][j] *= factor;
        }
    }
    return 0;
}

// Replaces b with the solution x of a x = b for the matrix given to ludcmp. The factors stay
// unchanged, so one decomposition serves several right-hand sides.
void lubksb(double const a[3][3], double b[3], int const permutation[3])
{
    // Index of the first nonzero element met so far; leading zeros add nothing to the sums. For a
    // permuted b of (0, 0, 5) the forward pass subtracts nothing at all.
    int first = -1;
    for (int i = 0; i < 3; ++i) {
        int const p = permutation[i];
        double sum = b[p];
        // Replays swap i: the element it displaces moves to slot p and is picked up by a later
        // step.
        b[p] = b[i];
        if (first >= 0) {
            for (int j = first; j < i; ++j)
                sum -= a[i][j] * b[j];
        } else if (sum != 0.0) {
            first = i;
        }
        b[i] = sum;
    }
    // Runs upwards because x[i] depends on the elements after it, which b already holds in solved
    // form.
    for (int i = 2; i >= 0; --i) {
        double sum = b[i];
        for (int j = i + 1; j < 3; ++j)
            sum -= a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
}

int matinv(double const a[3][3], double y[3][3])
{
    double lu[3][3];
    double d = 0.0;
    int permutation[3];
    // The factors go to a local array, so a keeps its values and y is not written before the code
    // is known.
    int const code = luDecompose(a, lu, d, permutation);
    if (code != 0)
        return code;
    luInvert(lu, permutation, y);
    return 0;
}

} // namespace Spectrane
