/*
 * Converts between XYZ and the RGB of a colour profile, and holds the arithmetic, gamut tests and
 * companding curves this needs. A profile's primaries and white give a matrix from XYZ to linear
 * RGB; the static conversions build it on each call and apply the profile's curve, while the
 * member fromTristimulus uses a matrix cached in the object and leaves the values linear. The
 * cache belongs to the current profile, so whatever changes the profile must also reset or replace
 * the cache.
 */
#include "rgb.h"

#include "matrixops.h"
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

#include <algorithm>
#include <cmath>

namespace Spectrane {

RGB::RGB() = default;

RGB::RGB(double r, double g, double b)
    : Vector3D(r, g, b)
{ }

RGB::RGB(double v)
    : Vector3D(v, v, v)
{ }

RGB::RGB(RGB const &other)
    : Vector3D(other)
    , m_profile(other.m_profile)
{ }

RGB::RGB(ColorProfile const &profile, double r, double g, double b)
    : Vector3D(r, g, b)
    , m_profile(profile)
{ }

RGB::RGB(ColorProfile const &profile, Vector3D const &v)
    : Vector3D(v.x(), v.y(), v.z())
    , m_profile(profile)
{ }

RGB &RGB::operator=(RGB const &other)
{
    Vector3D::operator=(other);
    m_profile = other.m_profile;
    // The matrix and its flag travel with the profile they were built from; copying the profile
    // alone could leave a matrix for the old one in use.
    m_matrix = other.m_matrix;
    m_cached = other.m_cached;
    return *this;
}

void RGB::setProfile(ColorProfile const &profile)
{
    m_profile = profile;
    // Makes the next KMMatrix() call rebuild the matrix from the new profile.
    m_cached = false;
}

RGB &RGB::operator+=(RGB const &o)
{
    fill(R() + o.R(), G() + o.G(), B() + o.B());
    return *this;
}

RGB &RGB::operator-=(RGB const &o)
{
    fill(R() - o.R(), G() - o.G(), B() - o.B());
    return *this;
}

RGB &RGB::operator*=(RGB const &o)
{
    fill(R() * o.R(), G() * o.G(), B() * o.B());
    return *this;
}

RGB &RGB::operator*=(double v)
{
    fill(R() * v, G() * v, B() * v);
    return *this;
}

RGB &RGB::operator/=(double d)
{
    // Multiplies by the reciprocal, so a zero divisor raises no error but gives infinities, or NaN
    // for a component that is 0.
    return *this *= 1.0 / d;
}

RGB RGB::operator+(RGB const &o) const
{
    // The copy brings along the left operand's profile; the right operand gives only its numbers
    // and is not converted between profiles.
    return RGB(*this) += o;
}

RGB RGB::operator-(RGB const &o) const
{
    return RGB(*this) -= o;
}

RGB RGB::operator*(RGB const &o) const
{
    return RGB(*this) *= o;
}

RGB RGB::operator/(RGB const &o) const
{
    RGB result(*this);
    result.fill(R() / o.R(), G() / o.G(), B() / o.B());
    return result;
}

RGB RGB::operator*(double v) const
{
    return RGB(*this) *= v;
}

RGB RGB::operator/(double d) const
{
    return RGB(*this) /= d;
}

RGB operator*(double v, RGB const &rgb)
{
    return rgb * v;
}

bool RGB::LowGamut(double r, double g, double b)
{
    return r < 0 || g < 0 || b < 0;
}

bool RGB::HighGamut(double r, double g, double b)
{
    return r > 1 || g > 1 || b > 1;
}

// The opposite of LowGamut, except that a NaN component makes this false without making LowGamut
// true. The upper limit is left to HighGamut.
bool RGB::InsideGamut(double r, double g, double b)
{
    return r >= 0 && g >= 0 && b >= 0;
}

bool RGB::LowGamut() const
{
    return LowGamut(R(), G(), B());
}

bool RGB::HighGamut() const
{
    return HighGamut(R(), G(), B());
}

bool RGB::InsideGamut() const
{
    return InsideGamut(R(), G(), B());
}

bool RGB::LowGamut(Vector3D const &v)
{
    return LowGamut(v.x(), v.y(), v.z());
}

bool RGB::HighGamut(Vector3D const &v)
{
    return HighGamut(v.x(), v.y(), v.z());
}

bool RGB::InsideGamut(Vector3D const &v)
{
    return InsideGamut(v.x(), v.y(), v.z());
}

bool RGB::LowGamut(RGB const &rgb)
{
    return LowGamut(rgb.R(), rgb.G(), rgb.B());
}

bool RGB::HighGamut(RGB const &rgb)
{
    return HighGamut(rgb.R(), rgb.G(), rgb.B());
}

bool RGB::InsideGamut(RGB const &rgb)
{
    return InsideGamut(rgb.R(), rgb.G(), rgb.B());
}

void RGB::Clamp(double low, double high)
{
    for (unsigned i = 0; i < 3; ++i) {
        // A NaN passes the upper limit and fails the lower one: it becomes low.
        double const c = high < m_v[i] ? high : m_v[i];
        m_v[i] = c > low ? c : low;
    }
}

namespace {

// Leaves a NaN as it is, since both comparisons fail. The test with <= also turns a negative zero
// into a plain zero.
void limitToUnit(double *v)
{
    for (int i = 0; i < 3; ++i) {
        if (v[i] > 1)
            v[i] = 1;
        if (v[i] <= 0)
            v[i] = 0;
    }
}

} // namespace

// Moves a colour with a negative component in a straight line towards the profile's white, and
// returns whether it changed anything.
bool RGB::Constrain()
{
    if (R() >= 0 && G() >= 0 && B() >= 0)
        return false;
    QPointF const w = m_profile.white().CIExy();
    RGB const white = fromTristimulus(m_profile, w.x(), w.y(), 1.0 - w.x() - w.y());
    int c = 2;
    if (R() < G() && R() < B())
        c = 0;
    else if (G() < R() && G() < B())
        c = 1;
    double const difference = white[c] - m_v[c];
    // The share of the distance from white that is kept, chosen so that component c lands on zero.
    // With a white of 0.5 in each component, (-0.125, 0.5, 0.25) gives 0.5 / 0.625 = 0.8 and
    // becomes (0, 0.5, 0.3).
    double const f = difference == 0.0 ? 0.0 : white[c] / difference;
    for (unsigned i = 0; i < 3; ++i)
        m_v[i] = (m_v[i] - white[i]) * f + white[i];
    limitToUnit(m_v);
    return true;
}

// Pulls the colour towards the grey of luminance Y instead of towards white. If the components are
// linear and their luminance is Y, the mixing keeps that luminance; only the final limiting can
// alter it.
bool RGB::Constrain(double Y)
{
    if (!(R() < 0 || G() < 0 || B() < 0))
        return false;
    if (Y < 0) {
        fill(0, 0, 0);
        return true;
    }
    double const level = Y / m_profile.white().Y();
    double const smallest = std::min(R(), std::min(G(), B()));
    // The smallest component is below zero here, so with a level of zero or more the divisor is
    // positive. Level 0.3 and (-0.1, 0.3, 0.7) give f = 0.75 and the colour (0, 0.3, 0.6).
    double const f = level / (level - smallest);
    for (unsigned i = 0; i < 3; ++i)
        m_v[i] = level + f * (m_v[i] - level);
    limitToUnit(m_v);
    return true;
}

// The input is scaled so that the profile's white has Y = 1, which the matrix takes to (1, 1, 1).
RGB RGB::fromTristimulus(ColorProfile const &profile, double const &X, double const &Y,
                         double const &Z)
{
    return RGB(profile, Compress(multiply(KMMatrix(profile), Vector3D(X, Y, Z)), profile));
}

RGB RGB::fromTristimulus(ColorProfile const &profile, Tristimulus const &t)
{
    return fromTristimulus(profile, t.X(), t.Y(), t.Z());
}

void RGB::fromTristimulus(double const &X, double const &Y, double const &Z)
{
    if (!m_profile.isValid()) {
        fill(0, 0, 0);
        return;
    }
    // No companding follows, so the object ends up with linear components, unlike the result of
    // the static overload.
    Vector3D const v = multiply(KMMatrix(), Vector3D(X, Y, Z));
    fill(v.x(), v.y(), v.z());
}

void RGB::fromTristimulus(Tristimulus const &t)
{
    fromTristimulus(t.X(), t.Y(), t.Z());
}

Tristimulus RGB::toTristimulus(ColorProfile const &profile, double const &r, double const &g,
                               double const &b)
{
    // The curve has to be undone first, because the matrix relates only linear RGB to XYZ.
    Vector3D const v = Expand(Vector3D(r, g, b), profile);
    Vector3D const xyz = multiply(KMMatrix(profile).invert(), v);
    return Tristimulus(xyz.x(), xyz.y(), xyz.z());
}

// Uses a fixed sRGB matrix and ignores the object's profile. The input runs to Y = 100 and the
// output to 255, neither rounded nor limited: X = 95.047, Y = 100, Z = 108.883 gives about 255 in
// each component.
void RGB::fromTristimulusEasyRGB(double const &X, double const &Y, double const &Z)
{
    double const x = X / 100.0;
    double const y = Y / 100.0;
    double const z = Z / 100.0;
    double const r = 3.2406 * x - 1.5372 * y - 0.4986 * z;
    double const g = -0.9689 * x + 1.8758 * y + 0.0415 * z;
    double const b = 0.0557 * x - 0.2040 * y + 1.0570 * z;
    fill(Compress_sRGB(r) * 255.0, Compress_sRGB(g) * 255.0, Compress_sRGB(b) * 255.0);
}

void RGB::fromTristimulusEasyRGB(Tristimulus const &t)
{
    fromTristimulusEasyRGB(t.X(), t.Y(), t.Z());
}

namespace {

// Sums of the blue (400..460 nm), green (520..560 nm) and red (600..760 nm)
// bands over the first points of the spectrum at a whole-nanometre step.
RGB bandSums(Spectrum const &spectrum)
{
    if (!spectrum.isValid())
        return RGB();
    double const step = std::trunc(spectrum.delta());
    // A step below one nanometre has no whole-nanometre grid to scan.
    if (!(step >= 1.0))
        return RGB();
    int const n = std::min(Spectrum::length(400, 760, step), spectrum.length());
    double red = 0.0, green = 0.0, blue = 0.0;
    for (int i = 0; i < n; ++i) {
        double const wavelength = spectrum.start() + i * step;
        double const amplitude = spectrum.at(i);
        // The bands include both ends and leave gaps between them: points at 470 to 510 nm or 570
        // to 590 nm add to no sum.
        if (wavelength >= 400 && wavelength <= 460)
            blue += amplitude;
        if (wavelength >= 520 && wavelength <= 560)
            green += amplitude;
        if (wavelength >= 600 && wavelength <= 760)
            red += amplitude;
    }
    double const d = spectrum.delta();
    // Multiplying by the spacing turns the sums into approximate integrals; the untruncated delta
    // is used here.
    return RGB(red * d, green * d, blue * d);
}

} // namespace

RGB RGB::relativeRGBFromSpectrum(Spectrum const &spectrum, ColorMatchingFunctionType type,
                                 bool normalize)
{
    RGB rgb = bandSums(spectrum);
    // The validity test keeps the zeros of an invalid spectrum out of the division by its Y.
    if (normalize && spectrum.isValid())
        rgb /= spectrum.tristimulus(type).Y();
    return rgb;
}

RGB RGB::relativeRGBFromSpectrum(Spectrum const &spectrum,
                                 QSharedPointer<ColorMatchingFunction> cmf, bool normalize)
{
    RGB rgb = bandSums(spectrum);
    if (normalize && spectrum.isValid())
        rgb /= spectrum.tristimulus(cmf).Y();
    return rgb;
}

Vector3D RGB::Compress(Vector3D v, ColorProfile const &profile)
{
    switch (profile.companding()) {
    case ColorProfile::sRGB:
        return Compress_sRGB(v);
    case ColorProfile::Gamma:
        return Compress_Gamma(v, profile.gamma());
    default:
        return v;
    }
}

Vector3D RGB::Expand(Vector3D v, ColorProfile const &profile)
{
    switch (profile.companding()) {
    case ColorProfile::sRGB:
        return Expand_sRGB(v);
    case ColorProfile::Gamma:
        return Expand_Gamma(v, profile.gamma());
    default:
        return v;
    }
}

// Builds the inverse of RGB_to_XYZ_Matrix. Multiplying the inverted primaries by the white tells
// how much of each primary the white needs, and dividing each row by that amount makes the white
// come out as (1, 1, 1). The primaries must not lie on one line, or their matrix has no inverse,
// and the white's y must not be zero.
Matrix3x3 RGB::KMMatrix(ColorProfile const &profile)
{
    Matrix3x3 const n = MMatrix(profile).invert();
    Vector3D const w = WVector(profile);
    double const yw = w.y();
    Vector3D const scaled(w.x() / yw, w.y() / yw, w.z() / yw);
    Vector3D const s = multiply(n, scaled);
    return diagonal(s).invert() * n;
}

Matrix3x3 RGB::KMMatrix()
{
    if (!m_cached) {
        m_matrix = KMMatrix(m_profile);
        m_cached = true;
    }
    return m_matrix;
}

Matrix3x3 RGB::RGB_to_XYZ_Matrix(ColorProfile const &profile)
{
    Matrix3x3 const p = MMatrix(profile);
    Vector3D const w = WVector(profile);
    double const yw = w.y();
    Vector3D const scaled(w.x() / yw, w.y() / yw, w.z() / yw);
    // Scales each primary by its share of the white, so that RGB (1, 1, 1) yields the white at Y =
    // 1.
    return p * diagonal(multiply(p.invert(), scaled));
}

Matrix3x3 RGB::MMatrix(ColorProfile const &profile)
{
    QPointF const r = profile.red().CIExy();
    QPointF const g = profile.green().CIExy();
    QPointF const b = profile.blue().CIExy();
    return MMatrix(r.x(), r.y(), g.x(), g.y(), b.x(), b.y());
}

// The third coordinate follows from x + y + z = 1: a primary at (0.64, 0.33) has z = 0.03. The
// primaries' relative strengths are not in this matrix; the white supplies them later.
Matrix3x3 RGB::MMatrix(double const &xr, double const &yr, double const &xg, double const &yg,
                       double const &xb, double const &yb)
{
    return Matrix3x3(Vector3D(xr, yr, 1.0 - xr - yr), Vector3D(xg, yg, 1.0 - xg - yg),
                     Vector3D(xb, yb, 1.0 - xb - yb));
}

Vector3D RGB::WVector(ColorProfile const &profile)
{
    QPointF const w = profile.white().CIExy();
    return WVector(w.x(), w.y());
}

Vector3D RGB::WVector(double const &x, double const &y)
{
    return Vector3D(x, y, 1.0 - x - y);
}

// Zero and negative values take the linear branch, which keeps them finite where the power would
// give NaN. An input of 0.5 becomes about 0.735.
double RGB::Compress_sRGB(double x)
{
    return x > 0.0031308 ? 1.055 * std::pow(x, 1.0 / 2.4) - 0.055 : 12.92 * x;
}

// The limit is the encoded side of the one in Compress_sRGB: 12.92 x 0.0031308 is about 0.04045.
double RGB::Expand_sRGB(double x)
{
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

// There is no linear segment, so a negative x gives NaN unless 1 / gamma is a whole number. With
// gamma 2, 0.25 becomes 0.5.
double RGB::Compress_Gamma(double x, double gamma)
{
    return std::pow(x, 1.0 / gamma);
}

double RGB::Expand_Gamma(double x, double gamma)
{
    return std::pow(x, gamma);
}

// The two branches meet near 0.081, and 1 maps to 1 because 1.099 - 0.099 = 1.
double RGB::Compress_Rec709(double x)
{
    return x > 0.018 ? 1.099 * std::pow(x, 0.45) - 0.099 : 4.5 * x;
}

// The broadcast expansions are the exact inverses of their compressions:
// the linear segment ends at the encoded value 4.5 x 0.018.
double RGB::Expand_Rec709(double x)
{
    return x <= 4.5 * 0.018 ? x / 4.5 : std::pow((x + 0.099) / 1.099, 1.0 / 0.45);
}

double RGB::Compress_Rec2020(double x)
{
    return x > 0.018 ? 1.09929682680944 * std::pow(x, 0.45) - 0.09929682680944 : 4.5 * x;
}

double RGB::Expand_Rec2020(double x)
{
    return x <= 4.5 * 0.018 ? x / 4.5
                            : std::pow((x + 0.09929682680944) / 1.09929682680944, 1.0 / 0.45);
}

namespace {

// Callers pass lambdas because the curve names are overloaded for numbers and vectors, and F could
// not be deduced from such a name.
template<typename F> Vector3D each(Vector3D const &v, F f)
{
    return Vector3D(f(v.x()), f(v.y()), f(v.z()));
}

} // namespace

Vector3D RGB::Compress_sRGB(Vector3D const &v)
{
    return each(v, [](double x) { return Compress_sRGB(x); });
}

Vector3D RGB::Expand_sRGB(Vector3D const &v)
{
    return each(v, [](double x) { return Expand_sRGB(x); });
}

Vector3D RGB::Compress_Gamma(Vector3D const &v, double gamma)
{
    return each(v, [gamma](double x) { return Compress_Gamma(x, gamma); });
}

Vector3D RGB::Expand_Gamma(Vector3D const &v, double gamma)
{
    return each(v, [gamma](double x) { return Expand_Gamma(x, gamma); });
}

Vector3D RGB::Compress_Rec709(Vector3D const &v)
{
    return each(v, [](double x) { return Compress_Rec709(x); });
}

Vector3D RGB::Expand_Rec709(Vector3D const &v)
{
    return each(v, [](double x) { return Expand_Rec709(x); });
}

Vector3D RGB::Compress_Rec2020(Vector3D const &v)
{
    return each(v, [](double x) { return Compress_Rec2020(x); });
}

Vector3D RGB::Expand_Rec2020(Vector3D const &v)
{
    return each(v, [](double x) { return Expand_Rec2020(x); });
}

// A polynomial approximation of the error function for x from 0 up: x = 1 gives p = 1.587862 and a
// result of about 0.8427. From 5 on the value is taken as 1.
double RGB::pos_erf(double x)
{
    if (x * x < 25) {
        double const p
            = 1 + 0.278393 * x + 0.230389 * x * x + 0.000972 * x * x * x + 0.078108 * x * x * x * x;
        return 1 - 1 / (p * p * p * p);
    }
    return x < 0 ? -1.0 : 1.0;
}

// Falls from m at x = y = 1/3 towards m - 2.4 as the chromaticity moves away, at a pace set by s.
// The offset is split into parts a and b, and b weighs 2.4 times as much under the root. A
// non-negative s keeps q in the range pos_erf approximates, and m must not be zero, since e is
// divided by it.
double RGB::white_Multiplier(double x, double y, double s, double m)
{
    double const r = std::sqrt((x - 1.0 / 3) * (x - 1.0 / 3) + (y - 1.0 / 3) * (y - 1.0 / 3));
    double const t = std::atan(y / x) - 0.4625122517784973;
    double const a = r * std::sin(t);
    double const b = r * std::cos(t);
    double const q = s * std::sqrt(a * a + 2.4 * b * b);
    double const e = 2.4 * pos_erf(q);
    return (1 - e / m) * m;
}

} // namespace Spectrane
