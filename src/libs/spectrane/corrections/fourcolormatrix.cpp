/*
 * Computes the 3x3 matrix that corrects the XYZ readings of one instrument to those of a
 * reference, from the red, green, blue and white that both have measured. The constructor and
 * setters store a profile, derive a single-precision working record from it, and then call
 * ComputeRMatrix(), which writes the result into the matrix this object inherits. The accessors
 * and the debug calculation read the profiles in double precision instead. Profile and record
 * therefore have to change together, and before the matrix is recomputed.
 */
#include "fourcolormatrix.h"

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/matrixops.h>
#include <spectrane/colourspaces/rgbcalculator.h>

namespace Spectrane {
namespace Internal {

namespace {

// Rounds to single precision. The float goes through memory: gcc 12 at -O2
// vectorises the matrix loop below and drops a plain double -> float ->
// double round trip there, leaving the values in double precision.
double singlePrecision(double value)
{
    float volatile rounded = float(value);
    return rounded;
}

} // namespace

// The values that enter the computation: x, y and Y rounded to single
// precision, z = 1 - (x + y) from the rounded values.
struct WorkRecord
{
    struct Chromaticity
    {
        // Until a record is filled its three primaries are identical, which makes their matrix
        // singular. Both records have to be filled before the computed matrix means anything.
        double x = 1.0;
        double y = 1.0;
        double z = 1.0;
    };

    double Y = 100.0;
    Chromaticity white, red, green, blue;

    static Chromaticity chromaticity(double x, double y)
    {
        Chromaticity c;
        c.x = singlePrecision(x);
        c.y = singlePrecision(y);
        c.z = 1.0 - (c.x + c.y);
        return c;
    }

    static Chromaticity chromaticity(Tristimulus const &t)
    {
        QPointF const xy = t.CIExy();
        return chromaticity(xy.x(), xy.y());
    }

    // Luminance is taken from the white alone. The primaries contribute just their chromaticities;
    // their relative amounts are recovered later from the condition that they add up to white.
    void fill(ColorProfile const &profile)
    {
        Y = singlePrecision(profile.white().Y());
        white = chromaticity(profile.white());
        red = chromaticity(profile.red());
        green = chromaticity(profile.green());
        blue = chromaticity(profile.blue());
    }

    // Writes one primary per column, with x, y, z down the rows. Both records must use the same
    // column order, because the correction pairs column with column.
    void primaries(double m[3][3]) const
    {
        Chromaticity const columns[3] = { red, green, blue };
        for (int c = 0; c < 3; ++c) {
            m[0][c] = columns[c].x;
            m[1][c] = columns[c].y;
            m[2][c] = columns[c].z;
        }
    }
};

// The data behind the public class, kept as two profile and record pairs. The profiles hold the
// values as given; the records hold the rounded ones that ComputeRMatrix() reads.
class FourColorMatrixPrivate
{
public:
    ColorProfile reference;
    ColorProfile measurement;
    WorkRecord referenceRecord;
    WorkRecord measuredRecord;
};

namespace {

// Inverse by LU decomposition; false when the decomposition fails or its
// determinant is exactly zero.
bool luInverse(double const a[3][3], double inverse[3][3])
{
    double lu[3][3];
    double d = 0.0;
    int permutation[3];
    if (luDecompose(a, lu, d, permutation) != 0)
        return false;
    // The determinant is the product of the diagonal of the factors, with d from the decomposition
    // as starting value. The test for zero comes before luInvert(), so on failure the output is
    // left unwritten.
    double determinant = d;
    for (int i = 0; i < 3; ++i)
        determinant *= lu[i][i];
    if (determinant == 0.0)
        return false;
    luInvert(lu, permutation, inverse);
    return true;
}

// N diag(N^-1 w); false when N cannot be inverted.
bool scaledPrimaries(WorkRecord const &record, double result[3][3])
{
    double n[3][3];
    record.primaries(n);
    double inverse[3][3];
    if (!luInverse(n, inverse))
        return false;
    double const w[3] = { record.white.x, record.white.y, record.white.z };
    double k[3];
    // Solves for the amounts k of red, green and blue that mix to the white w. Scaling column c by
    // k[c] then makes each row of the result add up to the matching component of w.
    matvecmul(inverse, w, k);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            result[r][c] = n[r][c] * k[c];
    }
    return true;
}

Vector3D chromaticityVector(Tristimulus const &t)
{
    QPointF const xy = t.CIExy();
    return Vector3D(xy.x(), xy.y(), 1.0 - xy.x() - xy.y());
}

} // namespace
} // namespace Internal

// Computes nothing, as there are no colours yet; the matrix stays as the base class builds it
// until a setter runs.
FourColorMatrix::FourColorMatrix()
    : d(new Internal::FourColorMatrixPrivate)
{ }

FourColorMatrix::FourColorMatrix(ColorProfile reference, ColorProfile measurement)
    : d(new Internal::FourColorMatrixPrivate)
{
    d->reference = reference;
    d->measurement = measurement;
    d->referenceRecord.fill(reference);
    d->measuredRecord.fill(measurement);
    ComputeRMatrix();
}

// Each object owns its private data, so a copy gets its own. Sharing the pointer would make the
// destructor delete it twice.
FourColorMatrix::FourColorMatrix(FourColorMatrix const &other)
    : RMatrix(other)
    , d(new Internal::FourColorMatrixPrivate(*other.d))
{ }

// Copies the contents into the private object already owned, so nothing is allocated or released,
// and self-assignment merely copies the values onto themselves.
FourColorMatrix &FourColorMatrix::operator=(FourColorMatrix const &other)
{
    RMatrix::operator=(other);
    *d = *other.d;
    return *this;
}

FourColorMatrix::~FourColorMatrix()
{
    delete d;
}

// Returns a new heap object with the full derived type behind a base pointer; the caller has to
// delete it.
RMatrix *FourColorMatrix::clone() const
{
    return new FourColorMatrix(*this);
}

ColorProfile FourColorMatrix::reference() const
{
    return d->reference;
}

ColorProfile FourColorMatrix::measurement() const
{
    return d->measurement;
}

void FourColorMatrix::setReference(ColorProfile const &profile)
{
    d->reference = profile;
    d->referenceRecord.fill(profile);
    ComputeRMatrix();
}

void FourColorMatrix::setMeasurement(ColorProfile const &profile)
{
    d->measurement = profile;
    d->measuredRecord.fill(profile);
    ComputeRMatrix();
}

namespace {

// The arguments run red, blue, green and then white with its luminance first, not in the usual RGB
// order. The records are filled from the arguments themselves, not from the profile, so no
// conversion to XYZ and back can disturb the rounding. The primaries get Y = 1.0 because the
// correction uses just their chromaticities.
void fillFromChromaticities(ColorProfile &profile, Internal::WorkRecord &record, double xr,
                            double yr, double xb, double yb, double xg, double yg, double Yw,
                            double xw, double yw)
{
    using Internal::WorkRecord;
    record.red = WorkRecord::chromaticity(xr, yr);
    record.green = WorkRecord::chromaticity(xg, yg);
    record.blue = WorkRecord::chromaticity(xb, yb);
    record.white = WorkRecord::chromaticity(xw, yw);
    record.Y = Internal::singlePrecision(Yw);
    profile.setRed(Tristimulus::fromYxy(1.0, xr, yr));
    profile.setGreen(Tristimulus::fromYxy(1.0, xg, yg));
    profile.setBlue(Tristimulus::fromYxy(1.0, xb, yb));
    profile.setWhite(Tristimulus::fromYxy(Yw, xw, yw));
}

} // namespace

void FourColorMatrix::setReference(double xr, double yr, double xb, double yb, double xg, double yg,
                                   double Yw, double xw, double yw)
{
    fillFromChromaticities(d->reference, d->referenceRecord, xr, yr, xb, yb, xg, yg, Yw, xw, yw);
    ComputeRMatrix();
}

void FourColorMatrix::setReference(QString const &name, double xr, double yr, double xb, double yb,
                                   double xg, double yg, double Yw, double xw, double yw)
{
    // The overload without a name leaves the profile's name alone, so setting it first and
    // delegating is enough.
    d->reference.setName(name);
    setReference(xr, yr, xb, yb, xg, yg, Yw, xw, yw);
}

void FourColorMatrix::setMeasurement(double xr, double yr, double xb, double yb, double xg,
                                     double yg, double Yw, double xw, double yw)
{
    fillFromChromaticities(d->measurement, d->measuredRecord, xr, yr, xb, yb, xg, yg, Yw, xw, yw);
    ComputeRMatrix();
}

void FourColorMatrix::setMeasurement(QString const &name, double xr, double yr, double xb,
                                     double yb, double xg, double yg, double Yw, double xw,
                                     double yw)
{
    d->measurement.setName(name);
    setMeasurement(xr, yr, xb, yb, xg, yg, Yw, xw, yw);
}

// Computes R = A B^-1, where A and B hold the reference and measured primaries, each scaled to add
// up to its own white. R thus takes every measured primary to its reference counterpart, and s
// then fixes the luminance.
void FourColorMatrix::ComputeRMatrix()
{
    Matrix3x3 &values = *this;
    // Reset first, so that an early return for primaries that cannot be inverted leaves a default
    // matrix and not the result of earlier profiles.
    values = Matrix3x3();
    double a[3][3], b[3][3];
    if (!Internal::scaledPrimaries(d->referenceRecord, a)
        || !Internal::scaledPrimaries(d->measuredRecord, b))
        return;
    double bInverse[3][3];
    if (!Internal::luInverse(b, bInverse))
        return;
    double r[3][3];
    matmul(a, bInverse, r);

    Internal::WorkRecord const &m = d->measuredRecord;
    double const x = m.white.x;
    double const y = m.white.y;
    double const z = (1.0 - x) - y;
    // The bracket is the luminance R gives the measured white when its Y is 1, as its X is x / y
    // and its Z is z / y. Multiplying by s brings the corrected white to the reference luminance.
    // If R were the identity, a reference of 100 and a measurement of 80 would give s = 1.25.
    // Needs non-zero y and m.Y.
    double const s = d->referenceRecord.Y / (m.Y * (r[1][0] * x / y + r[1][1] + r[1][2] * z / y));
    for (unsigned i = 0; i < 3; ++i) {
        for (unsigned j = 0; j < 3; ++j)
            values(i, j) = Internal::singlePrecision(r[i][j] * s);
    }
}

Matrix3x3 FourColorMatrix::NMatrix() const
{
    return RGBCalculator::MMatrix(d->reference);
}

Matrix3x3 FourColorMatrix::MMatrix() const
{
    return RGBCalculator::MMatrix(d->measurement);
}

Vector3D FourColorMatrix::WrVector() const
{
    return Internal::chromaticityVector(d->reference.white());
}

Vector3D FourColorMatrix::WmVector() const
{
    return Internal::chromaticityVector(d->measurement.white());
}

// The scale factor of ComputeRMatrix() for an arbitrary unscaled r, but taken from the stored
// profiles in double precision.
double FourColorMatrix::YAdjustment(Matrix3x3 const &r) const
{
    Vector3D const w = WmVector();
    return d->reference.white().Y()
        / (d->measurement.white().Y()
           * (r(1, 0) * w.x() / w.y() + r(1, 1) + r(1, 2) * w.z() / w.y()));
}

// The measured white in XYZ, scaled so that its Y is the ratio of reference to measured luminance:
// 1.25 for 100 against 80.
Vector3D FourColorMatrix::Mw() const
{
    Vector3D const w = WmVector();
    double const ratio = d->reference.white().Y() / d->measurement.white().Y();
    return Vector3D(ratio * w.x() / w.y(), ratio, ratio * w.z() / w.y());
}

// Repeats the calculation in double precision from the profiles and returns it, leaving the stored
// matrix unchanged. The inverses are used unchecked, so both sets of primaries must be invertible.
Matrix3x3 FourColorMatrix::ComputeRMatrixDebug() const
{
    using Spectrane::diagonal;
    using Spectrane::multiply;
    Matrix3x3 const n = NMatrix();
    Matrix3x3 const m = MMatrix();
    // The scale of the columns of n has no effect here: a column twice as large gets half the
    // factor from the inverse, and the product stays the same.
    Matrix3x3 const a = n * diagonal(multiply(n.invert(), WrVector()));
    Matrix3x3 const b = m * diagonal(multiply(m.invert(), WmVector()));
    Matrix3x3 r = a * b.invert();
    double const s = YAdjustment(r);
    for (unsigned i = 0; i < 3; ++i) {
        for (unsigned j = 0; j < 3; ++j)
            r(i, j) *= s;
    }
    return r;
}

} // namespace Spectrane
