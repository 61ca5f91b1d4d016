/*
 * Builds 3 x 3 correction matrices from several sources and applies them to measured values. A
 * correction works on chromaticity first and derives the luminance from the corrected chromaticity
 * afterwards, so its result is in general not the plain product of matrix and XYZ.
 */
#include "rmatrix.h"

#include <spectrane/colorimetry/tristimulus.h>

#include <QVariant>

namespace Spectrane {

RMatrix::RMatrix() = default;

RMatrix::RMatrix(RMatrix const &other) = default;

RMatrix::RMatrix(QString const &name, unsigned short version, RMatrix const &other)
    : Matrix3x3(other)
    , m_name(name)
    , m_version(version)
{ }

RMatrix::RMatrix(Matrix3x3 const &m)
    : Matrix3x3(m)
{ }

RMatrix::RMatrix(QString const &name, unsigned short version, Matrix3x3 const &m)
    : Matrix3x3(m)
    , m_name(name)
    , m_version(version)
{ }

// Widening keeps the single-precision value: 0.1f stays the float nearest to 0.1 and does not
// become the double 0.1.
RMatrix::RMatrix(float const (&values)[3][3])
{
    for (unsigned r = 0; r < 3; ++r) {
        for (unsigned c = 0; c < 3; ++c)
            (*this)(r, c) = double(values[r][c]);
    }
}

RMatrix::RMatrix(QString const &name, unsigned short version, float const (&values)[3][3])
    : RMatrix(values)
{
    // A delegating constructor cannot also initialise members, so name and version are assigned
    // here.
    m_name = name;
    m_version = version;
}

RMatrix::RMatrix(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                 double m21, double m22)
    : Matrix3x3(m00, m01, m02, m10, m11, m12, m20, m21, m22)
{ }

RMatrix::RMatrix(QString const &name, unsigned short version, double m00, double m01, double m02,
                 double m10, double m11, double m12, double m20, double m21, double m22)
    : Matrix3x3(m00, m01, m02, m10, m11, m12, m20, m21, m22)
    , m_name(name)
    , m_version(version)
{ }

RMatrix &RMatrix::operator=(RMatrix const &other) = default;

RMatrix::~RMatrix() = default;

RMatrix *RMatrix::clone() const
{
    return new RMatrix(*this);
}

Tristimulus RMatrix::correct(RMatrix const &m, Tristimulus const &measured)
{
    QPointF const xy = measured.CIExy();
    double const x = xy.x();
    double const y = xy.y();
    double const z = 1.0 - x - y;
    double const w0 = m(0, 0) * x + m(0, 1) * y + m(0, 2) * z;
    double const w1 = m(1, 0) * x + m(1, 1) * y + m(1, 2) * z;
    double const w2 = m(2, 0) * x + m(2, 1) * y + m(2, 2) * z;
    // Dividing by the sum brings the product back to chromaticities that add up to 1, so a common
    // factor in the matrix cancels out here and acts on the luminance alone. With 2 on the
    // diagonal and 0 elsewhere, s is 2, the chromaticity stays and Y doubles.
    double const s = w0 + w1 + w2;
    double const xc = w0 / s;
    double const yc = w1 / s;
    double const zc = (1.0 - xc) - yc;
    // Uses xc, yc and zc, so it must follow their computation. A second row of 0, 1, 0 leaves the
    // luminance unchanged.
    double const Y = measured.Y() * (m(1, 0) * xc / yc + m(1, 1) + m(1, 2) * zc / yc);
    // Non-finite intermediate values end as zero components.
    return Tristimulus(xc * Y / yc, Y, (1.0 - xc - yc) * Y / yc);
}

Tristimulus RMatrix::correct(Tristimulus const &measured) const
{
    return correct(*this, measured);
}

QVariant &operator<<(QVariant &variant, RMatrix const &)
{
    variant = QVariantMap();
    return variant;
}

QVariant const &operator>>(QVariant const &variant, RMatrix &)
{
    variant.toMap();
    return variant;
}

} // namespace Spectrane
