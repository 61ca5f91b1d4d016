/*
 * Keeps amplitudes on a regular wavelength grid together with statistics that refresh() works out
 * from them. Arithmetic on two spectra first brings the right operand onto the grid of the left
 * one, then goes index by index; compound operators change the amplitudes in place and call
 * refresh(), binary ones build a new spectrum whose constructor does so. The grid may call for
 * more points than there are amplitudes, so code that walks the grid has to limit itself to the
 * smaller count. Spectra are stored as a variant map without the statistics, which are computed
 * again on reading.
 */
#include "spectrum.h"

#include "interpolation.h"
#include "spectrumprivate.h"
#include <spectrane/maths/extremes.h>

#include <QDataStream>
#include <QTextStream>
#include <QVariant>
#include <QVector>

#include <cmath>

namespace Spectrane {

namespace {

// Only the upper bound is tested, so i must not be negative.
inline double valueAt(QVector<double> const &v, int i)
{
    return i < v.size() ? v.at(i) : 0.0;
}

// Element by element, so that a NaN is never equal (even to itself).
bool sameAmplitudes(QVector<double> const &a, QVector<double> const &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!(a.at(i) == b.at(i)))
            return false;
    }
    return true;
}

// The right operand on the grid of the left one.
Spectrum onGridOf(Spectrum const &a, Spectrum const &b)
{
    // Grids are compared exactly. An equal grid returns the spectrum as it is, which spares the
    // resampling and leaves its values untouched.
    if (a.isSimilar(b))
        return b;
    return Interpolation::linear(b, a.start(), a.end(), a.delta());
}

// The result has the grid of a and at most as many values as a has amplitudes. Where b has no
// value, op gets 0 as its right operand, so a product or a quotient becomes 0 there.
template<typename Op> Spectrum combine(Spectrum const &a, Spectrum const &b, Op op)
{
    QVector<double> const bv = onGridOf(a, b).data();
    QVector<double> const av = a.data();
    int const n = qMin(a.length(), av.size());
    QVector<double> result(n);
    for (int i = 0; i < n; ++i)
        result[i] = op(av.at(i), valueAt(bv, i));
    return Spectrum(a.start(), a.end(), a.delta(), result);
}

} // namespace

Spectrum::Spectrum() = default;

// The number of amplitudes is not checked against the grid. A mismatch is kept as given; with too
// few amplitudes isValid() is false and the statistics stay 0.
Spectrum::Spectrum(double start, double end, double delta, QVector<double> const &amplitudes)
{
    d.start = start;
    d.end = end;
    d.delta = delta;
    d.amplitudes = amplitudes;
    refresh();
}

Spectrum::Spectrum(double start, double end, double delta, double value)
{
    d.start = start;
    d.end = end;
    d.delta = delta;
    d.amplitudes = QVector<double>(length(start, end, delta), value);
    refresh();
}

// QVector shares its data until one side writes, so a copy costs little even for many amplitudes.
Spectrum::Spectrum(Spectrum const &other)
    : d(other.d)
{ }

Spectrum &Spectrum::operator=(Spectrum const &other)
{
    if (this != &other)
        d = other.d;
    return *this;
}

Spectrum::~Spectrum() = default;

int Spectrum::length(double start, double end, double delta)
{
    return gridLength(start, end, delta);
}

int Spectrum::length() const
{
    return length(d.start, d.end, d.delta);
}

double Spectrum::start() const
{
    return d.start;
}

double Spectrum::end() const
{
    return d.end;
}

double Spectrum::delta() const
{
    return d.delta;
}

double Spectrum::wavelength(int i) const
{
    return d.start + i * d.delta;
}

// Rounds down to a grid point and clamps outside the grid. With start 380 and step 2, 383.9 gives
// 3.9 / 2 = 1.95 and so index 1. Above the end the result is the last amplitude, which is -1 if
// there are none.
int Spectrum::toIndex(double wavelength) const
{
    if (wavelength < d.start)
        return 0;
    if (wavelength > d.end)
        return d.amplitudes.size() - 1;
    double const i = std::trunc((wavelength - d.start) / d.delta);
    // A step of 0 makes the quotient infinite or NaN; the negated test catches the NaN. Both tests
    // must precede the conversion, since converting a double that does not fit an int is
    // undefined.
    if (!(i >= 0.0) || i > maximumGridLength)
        return 0;
    return int(i);
}

bool Spectrum::isEmpty() const
{
    return d.start == 0.0 && d.end == 0.0 && d.delta == 0.0 && d.amplitudes.isEmpty();
}

bool Spectrum::isValid() const
{
    // A grid of a single wavelength, with end equal to start, does not count as valid. Surplus
    // amplitudes are allowed, missing ones are not.
    if (isEmpty() || !(d.end > d.start))
        return false;
    int const n = length();
    return n >= 1 && n <= d.amplitudes.size();
}

bool Spectrum::isSimilar(double start, double end, double delta) const
{
    return d.start == start && d.end == end && d.delta == delta;
}

bool Spectrum::isSimilar(Spectrum const &other) const
{
    return isSimilar(other.d.start, other.d.end, other.d.delta);
}

RadiometricType Spectrum::radiometricType() const
{
    return RadiometricType(d.radiometricType);
}

double Spectrum::at(int i) const
{
    return d.amplitudes.at(i);
}

double Spectrum::operator[](int i) const
{
    return d.amplitudes.at(i);
}

double &Spectrum::operator[](int i)
{
    // Non-const access first detaches the vector from its copies, so other spectra sharing the
    // data keep their values.
    return d.amplitudes[i];
}

QVector<double> Spectrum::data() const
{
    return d.amplitudes;
}

QVector<QPointF> Spectrum::spectralPoints(Spectrum const &s, double dx, double dy)
{
    // The smaller count keeps at() within the amplitudes when the grid asks for more points.
    int const n = qMin(s.length(), s.d.amplitudes.size());
    QVector<QPointF> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i)
        points.append(QPointF(s.wavelength(i) + dx, s.d.amplitudes.at(i) + dy));
    return points;
}

double Spectrum::minimum() const
{
    return d.minimum;
}

double Spectrum::maximum() const
{
    return d.maximum;
}

int Spectrum::minimumIndex() const
{
    return d.minimumIndex;
}

int Spectrum::maximumIndex() const
{
    return d.maximumIndex;
}

double Spectrum::integratedRadiometricEnergy() const
{
    return d.integratedRadiometricEnergy;
}

double Spectrum::photonRadiometricEnergy() const
{
    return d.photonRadiometricEnergy;
}

// Must follow each direct change of d. The statistics are cleared first, so a spectrum without a
// usable grid reports zeros and not the values from before the change.
void Spectrum::refresh()
{
    d.minimum = d.maximum = 0.0;
    d.integratedRadiometricEnergy = d.photonRadiometricEnergy = 0.0;
    d.minimumIndex = d.maximumIndex = 0;
    if (isEmpty() || !(d.end > d.start))
        return;
    int const n = length();
    if (n < 1 || n > d.amplitudes.size())
        return;
    double const *a = d.amplitudes.constData();
    // The first of equal extremes counts (a NaN first amplitude stays the
    // result, later ones are passed over), as in one search in order.
    double largest;
    double smallest;
    int maximumIndex;
    int minimumIndex;
    extremePlacesOf(a, 1, n, a[0], 0, &largest, &maximumIndex, &smallest, &minimumIndex);
    // Keeps both places usable as indexes below, even if the search gives a negative one.
    d.maximumIndex = qMax(0, maximumIndex);
    d.minimumIndex = qMax(0, minimumIndex);
    double const start = d.start;
    double const delta = d.delta;
    double integrated = 0.0;
    double photon = 0.0;
    for (int i = 0; i < n; ++i) {
        // Each amplitude stands for one full step, the last one included. With start 400, step 10
        // and amplitudes 1 and 2, integrated is 10 + 20 = 30 and photon is 400 * 10 + 410 * 20 =
        // 12200 before the factor photonsPerWattNm.
        double const e = a[i] * delta;
        integrated += e;
        photon += (start + i * delta) * e;
    }
    d.minimum = a[d.minimumIndex];
    d.maximum = a[d.maximumIndex];
    d.integratedRadiometricEnergy = integrated;
    d.photonRadiometricEnergy = photonsPerWattNm * photon;
}

// Compound operators: every amplitude of this spectrum against the other
// spectrum on this grid; a missing value of the other counts as 0.
Spectrum &Spectrum::operator+=(Spectrum const &other)
{
    // o holds on to the old values, so adding a spectrum to itself works: the first write below
    // detaches d.amplitudes from it.
    QVector<double> const o = onGridOf(*this, other).data();
    for (int i = 0; i < d.amplitudes.size(); ++i)
        d.amplitudes[i] += valueAt(o, i);
    refresh();
    return *this;
}

Spectrum &Spectrum::operator-=(Spectrum const &other)
{
    QVector<double> const o = onGridOf(*this, other).data();
    for (int i = 0; i < d.amplitudes.size(); ++i)
        d.amplitudes[i] -= valueAt(o, i);
    refresh();
    return *this;
}

Spectrum &Spectrum::operator*=(Spectrum const &other)
{
    // As a missing value counts as 0, amplitudes beyond the end of o become 0 here, while sums and
    // differences leave them as they are.
    QVector<double> const o = onGridOf(*this, other).data();
    for (int i = 0; i < d.amplitudes.size(); ++i)
        d.amplitudes[i] *= valueAt(o, i);
    refresh();
    return *this;
}

Spectrum &Spectrum::operator/=(Spectrum const &other)
{
    QVector<double> const o = onGridOf(*this, other).data();
    for (int i = 0; i < d.amplitudes.size(); ++i) {
        double const divisor = valueAt(o, i);
        // Only a divisor of exactly 0 gives 0 here; the binary operator/ does so for divisors up
        // to 1e-12 in size.
        d.amplitudes[i] = divisor == 0.0 ? 0.0 : d.amplitudes[i] / divisor;
    }
    refresh();
    return *this;
}

Spectrum &Spectrum::operator+=(double value)
{
    for (double &a : d.amplitudes)
        a += value;
    refresh();
    return *this;
}

Spectrum &Spectrum::operator-=(double value)
{
    for (double &a : d.amplitudes)
        a -= value;
    refresh();
    return *this;
}

Spectrum &Spectrum::operator*=(double value)
{
    for (double &a : d.amplitudes)
        a *= value;
    refresh();
    return *this;
}

Spectrum &Spectrum::operator/=(double value)
{
    // Dividing by 0 turns into multiplying by 0, so finite amplitudes become 0 and not infinite.
    // The multiplication also does the refresh.
    return *this *= (value == 0.0 ? 0.0 : 1.0 / value);
}

Spectrum &Spectrum::pow(double exponent)
{
    // A negative amplitude with a fractional exponent gives NaN, as std::pow does.
    for (double &a : d.amplitudes)
        a = std::pow(a, exponent);
    refresh();
    return *this;
}

Spectrum Spectrum::filter(Spectrum const &a, Spectrum const &b)
{
    // The order matters for the grid: the product lies on the grid of a.
    return a * b;
}

Spectrum Spectrum::interpolate(Spectrum const &grid, InterpolationFunction method) const
{
    return interpolate(grid.start(), grid.end(), grid.delta(), *this, method);
}

Spectrum Spectrum::interpolate(double start, double end, double delta,
                               InterpolationFunction method) const
{
    return interpolate(start, end, delta, *this, method);
}

// The other two overloads end here. Without a function the result is an empty spectrum.
Spectrum Spectrum::interpolate(double start, double end, double delta, Spectrum const &s,
                               InterpolationFunction method)
{
    if (!method)
        return Spectrum();
    return method(s, start, end, delta);
}

// Compares exactly, without a tolerance, and leaves out the cached statistics.
bool Spectrum::operator==(Spectrum const &other) const
{
    return d.start == other.d.start && d.end == other.d.end && d.delta == other.d.delta
        && d.radiometricType == other.d.radiometricType
        && sameAmplitudes(d.amplitudes, other.d.amplitudes);
}

bool Spectrum::operator!=(Spectrum const &other) const
{
    return !(*this == other);
}

Spectrum operator+(Spectrum const &a, Spectrum const &b)
{
    return combine(a, b, [](double x, double y) { return x + y; });
}

Spectrum operator-(Spectrum const &a, Spectrum const &b)
{
    return combine(a, b, [](double x, double y) { return x - y; });
}

Spectrum operator*(Spectrum const &a, Spectrum const &b)
{
    return combine(a, b, [](double x, double y) { return x * y; });
}

Spectrum operator/(Spectrum const &a, Spectrum const &b)
{
    // A divisor this close to 0 gives 0, which also covers places where b has no value.
    return combine(a, b, [](double x, double y) { return std::fabs(y) <= 1e-12 ? 0.0 : x / y; });
}

Spectrum operator*(Spectrum const &s, double value)
{
    QVector<double> v = s.data();
    int const n = qMin(s.length(), v.size());
    for (int i = 0; i < n; ++i)
        v[i] *= value;
    return Spectrum(s.start(), s.end(), s.delta(), v);
}

Spectrum operator/(Spectrum const &s, double value)
{
    return s * (value == 0.0 ? 0.0 : 1.0 / value);
}

Spectrum pow(Spectrum const &s, double exponent)
{
    Spectrum result(s);
    result.pow(exponent);
    return result;
}

// Stores the grid and all amplitudes, but neither the statistics nor the radiometric type.
void operator<<(QVariant &variant, Spectrum const &s)
{
    QVariantMap map;
    map.insert(QStringLiteral("Start"), s.start());
    map.insert(QStringLiteral("End"), s.end());
    map.insert(QStringLiteral("Delta"), s.delta());
    QVariantList amplitudes;
    QVector<double> const data = s.data();
    amplitudes.reserve(data.size());
    for (double v : data)
        amplitudes.append(v);
    map.insert(QStringLiteral("Amplitudes"), amplitudes);
    variant = map;
}

void operator>>(QVariant const &variant, Spectrum &s)
{
    // A variant that is no map gives an empty one, and s then ends up as an empty spectrum.
    QVariantMap const map = variant.toMap();
    auto number = [&map](char const *key) {
        bool ok = false;
        double const v = map.value(QLatin1String(key)).toDouble(&ok);
        return ok ? v : 0.0;
    };
    s.d.start = number("Start");
    s.d.end = number("End");
    s.d.delta = number("Delta");
    QVariant const stored = map.value(QStringLiteral("Amplitudes"));
    // Readers of large states may hand the numbers over packed.
    if (stored.userType() == qMetaTypeId<QVector<double>>()) {
        s.d.amplitudes = stored.value<QVector<double>>();
        s.refresh();
        return;
    }
    QVariantList const list = stored.toList();
    // The target is refilled, not appended to.
    QVector<double> amplitudes;
    amplitudes.reserve(list.size());
    for (QVariant const &v : list) {
        bool ok = false;
        double const value = v.toDouble(&ok);
        // An unreadable entry becomes 0 and is not dropped, so that the later amplitudes keep
        // their wavelengths.
        amplitudes.append(ok ? value : 0.0);
    }
    s.d.amplitudes = amplitudes;
    // The fields were written directly, so the statistics still belong to the old content until
    // this call.
    s.refresh();
}

QDataStream &operator<<(QDataStream &stream, Spectrum const &s)
{
    // Goes through the variant map, so stream and variant share one layout and the same handling
    // of missing entries.
    QVariant v;
    v << s;
    return stream << v;
}

QDataStream &operator>>(QDataStream &stream, Spectrum &s)
{
    QVariant v;
    stream >> v;
    v >> s;
    return stream;
}

QTextStream &operator<<(QTextStream &stream, Spectrum const &)
{
    return stream;
}

QTextStream &operator>>(QTextStream &stream, Spectrum &)
{
    return stream;
}

} // namespace Spectrane
