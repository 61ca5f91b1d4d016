/*
 * Implements arithmetic, comparison, conversion and storage of CIE colour values. The numeric
 * constructors and the setters of Tristimulus replace non-finite input with 0, but the vector
 * constructor, the arithmetic and the variant reader write the fields directly, so isValid() still
 * has to test for finite values. The binary operators copy their first colour and apply the
 * compound form, which leaves the luminance-only mark alone, so the result inherits that colour's
 * mark. The data stream form wraps the variant form, so both share one map layout.
 */
#include "tristimulus.h"

#include "cct.h"
#include "cie.h"
#include <spectrane/spectra/spectrum.h>

#include <QDataStream>
#include <QVariant>

#include <cfloat>
#include <cmath>

namespace Spectrane {

namespace {

inline double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// Qt's fuzzy comparison applied to 1 + a and 1 + b, so that values near zero
// compare absolutely.
inline bool fuzzyEqual(double a, double b)
{
    // The tolerance is 1e-12 of the smaller shifted magnitude: 0 against 5e-13 gives 0.5 <= 1 and
    // counts as equal, while 0 against 2e-12 gives 2 and does not.
    double const p = 1.0 + a;
    double const q = 1.0 + b;
    return std::fabs(p - q) * 1e12 <= qMin(std::fabs(p), std::fabs(q));
}

inline bool epsilonEqual(double a, double b)
{
    // A relative tolerance shrinks to nothing when b is 0, so this case uses an absolute limit,
    // the smallest normal double.
    if (b == 0.0)
        return std::fabs(a) <= DBL_MIN;
    return std::fabs(a - b) <= qMin(std::fabs(a), std::fabs(b)) * DBL_EPSILON;
}

} // namespace

// XYZ

XYZ::XYZ(double v)
    : Vector3D(v)
{ }

XYZ::XYZ(double X, double Y, double Z)
    : Vector3D(X, Y, Z)
{ }

Vector3D XYZ::toVector3D(bool normalized) const
{
    // Scales to Y = 1, so (50, 25, 75) gives (2, 1, 3). The caller must ensure that Y is not 0,
    // otherwise the quotients are infinite or NaN.
    if (normalized)
        return Vector3D(m_v[0] / m_v[1], 1.0, m_v[2] / m_v[1]);
    return Vector3D(m_v[0], m_v[1], m_v[2]);
}

XYZ &XYZ::operator+=(XYZ const &o)
{
    for (int i = 0; i < 3; ++i)
        m_v[i] += o.m_v[i];
    return *this;
}

XYZ &XYZ::operator-=(XYZ const &o)
{
    for (int i = 0; i < 3; ++i)
        m_v[i] -= o.m_v[i];
    return *this;
}

XYZ &XYZ::operator*=(XYZ const &o)
{
    for (int i = 0; i < 3; ++i)
        m_v[i] *= o.m_v[i];
    return *this;
}

XYZ &XYZ::operator*=(double v)
{
    for (int i = 0; i < 3; ++i)
        m_v[i] *= v;
    return *this;
}

XYZ &XYZ::operator/=(double v)
{
    for (int i = 0; i < 3; ++i)
        m_v[i] /= v;
    return *this;
}

bool XYZ::operator==(XYZ const &o) const
{
    return epsilonEqual(m_v[0], o.m_v[0]) && epsilonEqual(m_v[1], o.m_v[1])
        && epsilonEqual(m_v[2], o.m_v[2]);
}

bool XYZ::operator!=(XYZ const &o) const
{
    return !(*this == o);
}

bool XYZ::isEmpty() const
{
    return m_v[0] == 0.0 && m_v[1] == 0.0 && m_v[2] == 0.0;
}

// Tristimulus

Tristimulus::Tristimulus() = default;

// A single number is taken as Y and marked luminance-only, so isTristimulus() stays false until a
// setter for X, Xr, Xb or Z clears the mark.
Tristimulus::Tristimulus(double Y)
    : m_Y(finiteOrZero(Y))
    , m_attributes(LuminanceOnly)
{ }

Tristimulus::Tristimulus(double X, double Y, double Z)
    : m_Xr(finiteOrZero(X))
    , m_Y(finiteOrZero(Y))
    , m_Z(finiteOrZero(Z))
{ }

Tristimulus::Tristimulus(double Xr, double Xb, double Y, double Z)
    : m_Xr(finiteOrZero(Xr))
    , m_Xb(finiteOrZero(Xb))
    , m_Y(finiteOrZero(Y))
    , m_Z(finiteOrZero(Z))
{ }

Tristimulus::Tristimulus(Vector3D const &v)
    : m_Xr(v.x())
    , m_Y(v.y())
    , m_Z(v.z())
{ }

Tristimulus Tristimulus::fromY(double Y)
{
    return Tristimulus(Y);
}

Tristimulus Tristimulus::fromXYZ(double Xr, double Xb, double Y, double Z)
{
    return Tristimulus(Xr, Xb, Y, Z);
}

Tristimulus Tristimulus::fromXYZ(double X, double Y, double Z)
{
    return Tristimulus(X, Y, Z);
}

Tristimulus Tristimulus::fromYxy(double Y, double x, double y)
{
    return CIE::Yxy_to_XYZ(Y, x, y);
}

Tristimulus Tristimulus::fromYuv(double Y, double u, double v)
{
    return CIE::Yuv_to_XYZ(Y, u, v);
}

Tristimulus Tristimulus::fromYupvp(double Y, double up, double vp)
{
    return CIE::Yupvp_to_XYZ(Y, up, vp);
}

Tristimulus Tristimulus::fromSpectrum(Spectrum const &s, ColorMatchingFunctionType type)
{
    return s.tristimulus(type);
}

Tristimulus Tristimulus::fromSpectrum(Spectrum const &s, QSharedPointer<ColorMatchingFunction> cmf)
{
    return s.tristimulus(cmf);
}

void Tristimulus::clearLuminanceOnlyFor(double v)
{
    // Zero already counts as a real component and clears the mark, whereas a negative or NaN
    // argument fails the comparison and leaves it set. Other attribute bits are kept.
    if (v >= 0.0)
        m_attributes &= ~LuminanceOnly;
}

void Tristimulus::setX(double v)
{
    m_Xr = finiteOrZero(v);
    // The whole of X now sits in Xr, and X() would add a leftover Xb to it: with Xb at 0.1,
    // setX(0.5) would read back as 0.6.
    m_Xb = 0.0;
    clearLuminanceOnlyFor(v);
}

void Tristimulus::setXr(double v)
{
    m_Xr = finiteOrZero(v);
    clearLuminanceOnlyFor(v);
}

void Tristimulus::setXb(double v)
{
    m_Xb = finiteOrZero(v);
    clearLuminanceOnlyFor(v);
}

// Y is the one component a luminance-only value does have, so setting it leaves the mark alone.
void Tristimulus::setY(double v)
{
    m_Y = finiteOrZero(v);
}

void Tristimulus::setZ(double v)
{
    m_Z = finiteOrZero(v);
    clearLuminanceOnlyFor(v);
}

bool Tristimulus::isTristimulus() const
{
    return !(m_attributes & LuminanceOnly);
}

bool Tristimulus::isEmpty() const
{
    return m_Xr == 0.0 && m_Xb == 0.0 && m_Y == 0.0 && m_Z == 0.0;
}

bool Tristimulus::isValid() const
{
    return !isEmpty() && std::isfinite(m_Xr) && std::isfinite(m_Xb) && std::isfinite(m_Y)
        && std::isfinite(m_Z);
}

Vector3D Tristimulus::toVector3D(bool normalized) const
{
    if (normalized)
        return Vector3D(X() / m_Y, 1.0, m_Z / m_Y);
    return Vector3D(X(), m_Y, m_Z);
}

XYZ Tristimulus::toXYZ() const
{
    return XYZ(X(), m_Y, m_Z);
}

QPointF Tristimulus::CIExy() const
{
    return CIE::XYZ_to_xy(*this);
}

QPointF Tristimulus::CIEuv() const
{
    return CIE::XYZ_to_uv(*this);
}

QPointF Tristimulus::CIEupvp() const
{
    return CIE::XYZ_to_upvp(*this);
}

double Tristimulus::CCT() const
{
    // Inside this class the bare name CCT means this method, so the qualifier is needed to reach
    // the helper of that name.
    return Spectrane::CCT::from_XYZ(*this, nullptr);
}

double Tristimulus::deltaCIEuv(Tristimulus const &a, Tristimulus const &b)
{
    return CIE::delta(a.CIEuv(), b.CIEuv());
}

Tristimulus Tristimulus::normalize(double value) const
{
    Tristimulus t(*this);
    // A colour whose Y is 0, negative or NaN is returned unscaled instead of being divided by it.
    // With Y = 4 and a value of 100, each component is multiplied by 25.
    if (m_Y > 0.0)
        t *= value / m_Y;
    return t;
}

Tristimulus Tristimulus::normalize() const
{
    return normalize(1.0);
}

Tristimulus Tristimulus::normalize(double value)
{
    if (m_Y > 0.0)
        *this *= value / m_Y;
    return *this;
}

Tristimulus Tristimulus::normalize()
{
    return normalize(1.0);
}

Tristimulus &Tristimulus::operator+=(Tristimulus const &o)
{
    m_Xr += o.m_Xr;
    m_Xb += o.m_Xb;
    m_Y += o.m_Y;
    m_Z += o.m_Z;
    return *this;
}

Tristimulus &Tristimulus::operator-=(Tristimulus const &o)
{
    m_Xr -= o.m_Xr;
    m_Xb -= o.m_Xb;
    m_Y -= o.m_Y;
    m_Z -= o.m_Z;
    return *this;
}

Tristimulus &Tristimulus::operator*=(Tristimulus const &o)
{
    m_Xr *= o.m_Xr;
    m_Xb *= o.m_Xb;
    m_Y *= o.m_Y;
    m_Z *= o.m_Z;
    return *this;
}

Tristimulus &Tristimulus::operator/=(Tristimulus const &o)
{
    m_Xr /= o.m_Xr;
    // Xb is 0 whenever X was given as one number, and 0 / 0 would turn X() into NaN, so a divisor
    // that is not positive gives 0 here.
    m_Xb = o.m_Xb > 0.0 ? m_Xb / o.m_Xb : 0.0;
    m_Y /= o.m_Y;
    m_Z /= o.m_Z;
    return *this;
}

Tristimulus &Tristimulus::operator*=(double v)
{
    m_Xr *= v;
    m_Xb *= v;
    m_Y *= v;
    m_Z *= v;
    return *this;
}

Tristimulus &Tristimulus::operator/=(double v)
{
    m_Xr /= v;
    m_Xb /= v;
    m_Y /= v;
    m_Z /= v;
    return *this;
}

// Attributes are not compared, so a luminance-only value equals a plain one with the same four
// numbers. A NaN component makes a value differ even from itself.
bool Tristimulus::operator!=(Tristimulus const &o) const
{
    return !fuzzyEqual(m_Xr, o.m_Xr) || !fuzzyEqual(m_Xb, o.m_Xb) || !fuzzyEqual(m_Y, o.m_Y)
        || !fuzzyEqual(m_Z, o.m_Z);
}

bool Tristimulus::operator==(Tristimulus const &o) const
{
    return !(*this != o);
}

bool Tristimulus::isEqual(Tristimulus const &o) const
{
    return *this == o;
}

Tristimulus operator+(Tristimulus const &a, Tristimulus const &b)
{
    return Tristimulus(a) += b;
}

Tristimulus operator-(Tristimulus const &a, Tristimulus const &b)
{
    return Tristimulus(a) -= b;
}

Tristimulus operator*(Tristimulus const &a, Tristimulus const &b)
{
    return Tristimulus(a) *= b;
}

Tristimulus operator/(Tristimulus const &a, Tristimulus const &b)
{
    return Tristimulus(a) /= b;
}

Tristimulus operator*(Tristimulus const &t, double v)
{
    return Tristimulus(t) *= v;
}

Tristimulus operator*(double v, Tristimulus const &t)
{
    return Tristimulus(t) *= v;
}

Tristimulus operator/(Tristimulus const &t, double v)
{
    return Tristimulus(t) /= v;
}

void operator<<(QVariant &variant, Tristimulus const &t)
{
    QVariantMap map;
    map.insert(QStringLiteral("Xr"), t.Xr());
    map.insert(QStringLiteral("Xb"), t.Xb());
    map.insert(QStringLiteral("Y"), t.Y());
    map.insert(QStringLiteral("Z"), t.Z());
    map.insert(QStringLiteral("Attributes"), QVariant::fromValue<uchar>(t.attributes()));
    variant = map;
}

void operator>>(QVariant const &variant, Tristimulus &t)
{
    QVariantMap const map = variant.toMap();
    auto number = [&map](char const *key) {
        bool ok = false;
        // A missing key or a value that is not a number reads as 0, so the components do not keep
        // their former contents.
        double const v = map.value(QLatin1String(key)).toDouble(&ok);
        return ok ? v : 0.0;
    };
    t.m_Xr = number("Xr");
    t.m_Xb = number("Xb");
    t.m_Y = number("Y");
    t.m_Z = number("Z");
    auto const attributes = map.constFind(QStringLiteral("Attributes"));
    // Without this key the target keeps the attributes it had; a stored value that cannot be
    // converted resets them to 0.
    if (attributes != map.constEnd()) {
        QVariant v = attributes.value();
        t.m_attributes = v.convert(QMetaType::UChar) ? v.value<uchar>() : 0;
    }
}

QDataStream &operator<<(QDataStream &stream, Tristimulus const &t)
{
    QVariant v;
    v << t;
    return stream << v;
}

QDataStream &operator>>(QDataStream &stream, Tristimulus &t)
{
    QVariant v;
    // If this yields no map, the conversion below still sets all four components to 0, so callers
    // need the stream status to notice a failed read.
    stream >> v;
    v >> t;
    return stream;
}

} // namespace Spectrane
