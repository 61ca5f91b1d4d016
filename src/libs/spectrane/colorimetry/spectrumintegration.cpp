// Spectral integration and peak analysis of Spectrum.

#include <spectrane/spectra/spectrum.h>

#include "colormatchingfunction.h"
#include "tristimulus.h"
#include <spectrane/maths/gridcache.h>
#include <spectrane/spectra/ciedata.h>
#include <spectrane/spectra/spectrallines.h>
#include <spectrane/spectra/spectrumprivate.h>

#include <cfloat>
#include <cmath>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Spectrane {

namespace {

constexpr double lumensPerWatt = 683.002;

struct Sums
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The three sums of a[i] x f[i] in one pass, each added in two parts, the
// even and the odd points, put together at the end: a sum added in order
// waits for each addition before the next, and two parts take half as long.
// Kept out of line: inlined into its caller the accumulators end up on the stack.
Q_NEVER_INLINE Sums dot3(double const *a, double const *x, double const *y, double const *z, int n)
{
    double even[3] = { 0.0, 0.0, 0.0 };
    double odd[3] = { 0.0, 0.0, 0.0 };
    int i = 0;
#if defined(__SSE2__)
    // An even point in the low half of each register, the odd one after it
    // in the high half.
    __m128d sx = _mm_setzero_pd(), sy = sx, sz = sx;
    for (; i + 2 <= n; i += 2) {
        __m128d const v = _mm_loadu_pd(a + i);
        sx = _mm_add_pd(sx, _mm_mul_pd(v, _mm_loadu_pd(x + i)));
        sy = _mm_add_pd(sy, _mm_mul_pd(v, _mm_loadu_pd(y + i)));
        sz = _mm_add_pd(sz, _mm_mul_pd(v, _mm_loadu_pd(z + i)));
    }
    double halves[3][2];
    _mm_storeu_pd(halves[0], sx);
    _mm_storeu_pd(halves[1], sy);
    _mm_storeu_pd(halves[2], sz);
    for (int c = 0; c < 3; ++c) {
        even[c] = halves[c][0];
        odd[c] = halves[c][1];
    }
#else
    for (; i + 2 <= n; i += 2) {
        even[0] += a[i] * x[i];
        even[1] += a[i] * y[i];
        even[2] += a[i] * z[i];
        odd[0] += a[i + 1] * x[i + 1];
        odd[1] += a[i + 1] * y[i + 1];
        odd[2] += a[i + 1] * z[i + 1];
    }
#endif
    if (i < n) {
        even[0] += a[i] * x[i];
        even[1] += a[i] * y[i];
        even[2] += a[i] * z[i];
    }
    return { even[0] + odd[0], even[1] + odd[1], even[2] + odd[2] };
}

// The same with the three functions, which share one grid, resampled linearly
// onto the spectrum's grid (0 outside their range). Each target point is
// placed on the functions' grid once for all three.
Q_NEVER_INLINE Sums dot3Resampled(double const *a, double start, double delta, int n,
                                  double const *x, double const *y, double const *z, int m,
                                  double fStart, double fEnd, double fDelta)
{
    double sx = 0.0, sy = 0.0, sz = 0.0;
    double const inverse = 1.0 / fDelta;
    double w = start;
    for (int i = 0; i < n; ++i, w += delta) {
        if (w < fStart || w > fEnd)
            continue;
        double const position = (w - fStart) * inverse;
        int const j = position < double(m - 1) ? int(position) : m - 1;
        int const k = j + 1 < m ? j + 1 : j;
        double const t = (w - (fStart + j * fDelta)) * inverse;
        double const v = a[i];
        sx += v * (x[j] + (x[k] - x[j]) * t);
        sy += v * (y[j] + (y[k] - y[j]) * t);
        sz += v * (z[j] + (z[k] - z[j]) * t);
    }
    return { sx, sy, sz };
}

// Sum over the spectrum's grid of s times f resampled onto that grid.
double productSum(QVector<double> const &s, int n, Spectrum const &grid, Spectrum const &f)
{
    if (!f.isValid())
        return 0.0;
    QVector<double> const fv = f.data();
    if (f.isSimilar(grid))
        return dot3(s.constData(), fv.constData(), fv.constData(), fv.constData(), n).x;
    return dot3Resampled(s.constData(), grid.start(), grid.delta(), n, fv.constData(),
                         fv.constData(), fv.constData(), f.length(), f.start(), f.end(), f.delta())
        .x;
}

// A built-in observer resampled onto a spectrum's grid, worked out on first
// use of the grid and kept (readings of one instrument come on one grid).
struct ResampledObserver
{
    double start = 0.0;
    double delta = 0.0;
    int count = 0;
    // The last wavelength of the spectrum the grid was first worked out
    // for: a spectrum with the same first and last wavelength and step is
    // found by them, without working out its number of points.
    double end = 0.0;
    QVector<double> values[3];
    // The values' data, read by every integration on the grid.
    double const *data[3] = {};
};

using ResampledObservers = GridCache<ResampledObserver>;

ResampledObservers &resampledObservers(int observerIndex)
{
    static ResampledObservers *const caches = new ResampledObservers[3];
    return caches[observerIndex];
}

ResampledObserver const *resampledObserver(BuiltInObserver const &o, double start, double end,
                                           double delta, int n,
                                           std::unique_ptr<ResampledObserver> &spare)
{
    return resampledObservers(o.index).find(
        start, delta, n,
        [&o, end](ResampledObserver &r) {
            r.end = end;
            Spectrum const *functions[3] = { o.x, o.y, o.z };
            for (int c = 0; c < 3; ++c) {
                Spectrum const &f = *functions[c];
                QVector<double> const v = f.data();
                r.values[c].resize(r.count);
                resampleLinear(v.constData(), f.length(), f.start(), f.end(), f.delta(), r.start,
                               r.delta, r.count, r.values[c].data());
                r.data[c] = r.values[c].constData();
            }
        },
        spare);
}

// 683.002 lm/W times the integrals of the products of s with x, y and z; the
// functions are taken on the spectrum's grid (resampled linearly where their
// own grid differs, 0 outside it).
Tristimulus integrate(Spectrum const &s, Spectrum const &x, Spectrum const &y, Spectrum const &z)
{
    if (!s.isValid())
        return Tristimulus();
    int const n = s.length();
    QVector<double> const a = s.data();
    Sums sums;
    bool const shared
        = x.isValid() && y.isValid() && z.isValid() && x.isSimilar(y) && x.isSimilar(z);
    if (shared) {
        QVector<double> const xv = x.data(), yv = y.data(), zv = z.data();
        if (x.isSimilar(s))
            sums = dot3(a.constData(), xv.constData(), yv.constData(), zv.constData(), n);
        else
            sums = dot3Resampled(a.constData(), s.start(), s.delta(), n, xv.constData(),
                                 yv.constData(), zv.constData(), x.length(), x.start(), x.end(),
                                 x.delta());
    } else {
        sums.x = productSum(a, n, s, x);
        sums.y = productSum(a, n, s, y);
        sums.z = productSum(a, n, s, z);
    }
    double const k = s.delta() * lumensPerWatt;
    return Tristimulus(sums.x * k, sums.y * k, sums.z * k);
}

// Index of a range bound for sum and absSum.
int boundIndex(Spectrum const &s, double bound)
{
    int const count = s.data().size();
    if (bound < s.start())
        return 0;
    if (bound > s.end())
        return count - 1;
    double const i = std::trunc((bound - s.start()) / s.delta());
    if (!(i >= 0.0) || i >= double(count))
        return count - 1;
    return int(i);
}

bool hasGrid(Spectrum const &s)
{
    if (s.isEmpty() || !(s.end() > s.start()))
        return false;
    int const n = s.length();
    return n >= 1 && n <= s.data().size();
}

// A built-in observer as the integration reads it: its functions' grid
// and values (shared with the tables, which live as long as the program).
struct ObserverTable
{
    BuiltInObserver spectra;
    double start = 0.0;
    double end = 0.0;
    double delta = 0.0;
    int count = 0;
    QVector<double> values[3];
    double const *data[3] = {};
};

// The built-in observer of a type, null for one without a table; looked up
// once, not on every integration.
ObserverTable const *observerTable(ColorMatchingFunctionType type)
{
    int const types = 4;
    static ObserverTable const *const tables = [] {
        auto *made = new ObserverTable[types];
        for (int t = 0; t < types; ++t) {
            ObserverTable &table = made[t];
            table.spectra = observer(t);
            if (!table.spectra.x)
                continue;
            table.start = table.spectra.x->start();
            table.end = table.spectra.x->end();
            table.delta = table.spectra.x->delta();
            table.count = table.spectra.x->length();
            table.values[0] = table.spectra.x->data();
            table.values[1] = table.spectra.y->data();
            table.values[2] = table.spectra.z->data();
            for (int c = 0; c < 3; ++c)
                table.data[c] = table.values[c].constData();
        }
        return made;
    }();
    unsigned const index = unsigned(type);
    if (index >= unsigned(types) || !tables[index].spectra.x)
        return nullptr;
    return &tables[index];
}

Tristimulus fromSums(Sums const &sums, double delta)
{
    double const k = delta * lumensPerWatt;
    return Tristimulus(sums.x * k, sums.y * k, sums.z * k);
}

// The integration on a grid met for the first time (or one whose number of
// points the spectrum does not hold): its number of points worked out, the
// observer resampled onto it and kept.
Q_NEVER_INLINE Tristimulus tristimulusOnNewGrid(Spectrum::Data const &p, ObserverTable const &o)
{
    int const n = gridLength(p.start, p.end, p.delta);
    if (n < 1 || n > p.amplitudes.size())
        return Tristimulus();
    std::unique_ptr<ResampledObserver> spare;
    ResampledObserver const *r = resampledObserver(o.spectra, p.start, p.end, p.delta, n, spare);
    return fromSums(dot3(p.amplitudes.constData(), r->data[0], r->data[1], r->data[2], n), p.delta);
}

// 683.002 lm/W times the integrals of the products of a spectrum with a
// built-in observer's functions, taken on the spectrum's grid. A spectrum on
// the observer's own grid or on one met before (readings of one instrument
// come on one grid) is integrated without working out its number of points
// or anything else a first integration on its grid does.
Q_ALWAYS_INLINE Tristimulus tristimulusOf(Spectrum::Data const &p, ColorMatchingFunctionType type)
{
    ObserverTable const *o = observerTable(type);
    // A spectrum without a wavelength range (the default one among them)
    // has nothing to integrate.
    if (!o || !(p.end > p.start))
        return Tristimulus();
    int const amplitudes = p.amplitudes.size();
    double const *a = p.amplitudes.constData();
    if (o->start == p.start && o->end == p.end && o->delta == p.delta) {
        if (o->count > amplitudes)
            return Tristimulus();
        return fromSums(dot3(a, o->data[0], o->data[1], o->data[2], o->count), p.delta);
    }
    ResampledObserver const *r
        = resampledObservers(o->spectra.index).lookUp([&p](ResampledObserver const &e) {
              return e.start == p.start && e.end == p.end && e.delta == p.delta;
          });
    if (!r || r->count > amplitudes)
        return tristimulusOnNewGrid(p, *o);
    return fromSums(dot3(a, r->data[0], r->data[1], r->data[2], r->count), p.delta);
}

} // namespace

// The most frequent computation of the suite: the spectrum's own data are
// read in place, without the copies and calls of the public accessors.
Tristimulus Spectrum::toTristimulus(Spectrum const &s, ColorMatchingFunctionType type)
{
    return tristimulusOf(s.d, type);
}

Tristimulus Spectrum::toTristimulus(ColorMatchingFunctionType type) const
{
    return tristimulusOf(d, type);
}

Tristimulus Spectrum::tristimulus(ColorMatchingFunctionType type) const
{
    return tristimulusOf(d, type);
}

Tristimulus Spectrum::toTristimulus(QSharedPointer<ColorMatchingFunction> cmf) const
{
    if (!cmf)
        return Tristimulus();
    return integrate(*this, cmf->X(), cmf->Y(), cmf->Z());
}

Tristimulus Spectrum::tristimulus(QSharedPointer<ColorMatchingFunction> cmf) const
{
    return toTristimulus(cmf);
}

Spectrum Spectrum::normalize(double value, ColorMatchingFunctionType type) const
{
    double const Y = toTristimulus(type).Y();
    Spectrum result(*this);
    if (Y > 0.0)
        result *= value / Y;
    return result;
}

Spectrum Spectrum::normalize(double value, QSharedPointer<ColorMatchingFunction> cmf) const
{
    double const Y = toTristimulus(cmf).Y();
    Spectrum result(*this);
    if (Y > 0.0)
        result *= value / Y;
    return result;
}

double Spectrum::integral(Spectrum const &s)
{
    if (!hasGrid(s))
        return 0.0;
    int const n = s.length();
    double sum = 0.0;
    double const *a = s.d.amplitudes.constData();
    for (int i = 0; i < n; ++i)
        sum += a[i];
    return s.delta() * sum;
}

double Spectrum::integral() const
{
    return integral(*this);
}

double Spectrum::integral(Spectrum const &s, double from, double to)
{
    if (!s.isValid())
        return 0.0;
    int const n = s.length();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        double const w = s.wavelength(i);
        if (w >= from && w <= to)
            sum += s.at(i);
    }
    return s.delta() * sum;
}

double Spectrum::sum(double from, double to) const
{
    if (d.amplitudes.isEmpty())
        return 0.0;
    int const first = boundIndex(*this, from);
    int const last = boundIndex(*this, to);
    double sum = 0.0;
    for (int i = first; i <= last; ++i)
        sum += d.amplitudes.at(i);
    return sum;
}

double Spectrum::sum() const
{
    return sum(d.start, d.end);
}

double Spectrum::absSum(double from, double to) const
{
    if (d.amplitudes.isEmpty())
        return 0.0;
    int const first = boundIndex(*this, from);
    int const last = boundIndex(*this, to);
    double sum = 0.0;
    for (int i = first; i <= last; ++i)
        sum += std::fabs(d.amplitudes.at(i));
    return sum;
}

double Spectrum::absSum() const
{
    return absSum(d.start, d.end);
}

bool Spectrum::radiometricEnergy(Spectrum const &s, double &integrated, double &photon)
{
    if (!hasGrid(s))
        return false;
    int const n = s.length();
    for (int i = 0; i < n; ++i) {
        double const e = s.at(i) * s.delta();
        integrated += e;
        photon += (s.start() + i * s.delta()) * e;
    }
    photon *= photonsPerWattNm;
    return true;
}

bool Spectrum::radiometricEnergy(double &integrated, double &photon) const
{
    return radiometricEnergy(*this, integrated, photon);
}

double Spectrum::integratedRadiometricEnergy(Spectrum const &s)
{
    double integrated = 0.0, photon = 0.0;
    if (!s.isValid() || !radiometricEnergy(s, integrated, photon))
        return 0.0;
    return integrated;
}

double Spectrum::photonRadiometricEnergy(Spectrum const &s)
{
    double integrated = 0.0, photon = 0.0;
    if (!s.isValid() || !radiometricEnergy(s, integrated, photon))
        return 0.0;
    return photon;
}

double Spectrum::f1prime(Spectrum const &reference, Spectrum const &response, double from,
                         double to)
{
    double const sr = reference.sum(from, to);
    double const sm = response.sum(from, to);
    double const k = sm == 0.0 ? 1.0 : sr / sm;
    Spectrum const difference = (response * k) - reference;
    return 100.0 * difference.absSum(from, to) / sr;
}

double Spectrum::f1prime(Spectrum const &response, double from, double to) const
{
    return f1prime(*this, response, from, to);
}

double Spectrum::peak(Spectrum const &s, int &index)
{
    if (!hasGrid(s))
        return 0.0;
    int const n = s.length();
    int best = 0;
    for (int i = 1; i < n; ++i) {
        if (s.at(i) > s.at(best))
            best = i;
    }
    index = best;
    return s.at(best);
}

double Spectrum::peak(int &index) const
{
    return peak(*this, index);
}

double Spectrum::centroid(QVector<double> const &values, int from, int to, int halfWidth)
{
    return halfAreaCentroid(values, from, to, halfWidth);
}

double Spectrum::bandwidth(QVector<double> const &values, int from, int to, int halfWidth)
{
    int const count = values.size();
    if (count == 0 || from < 0 || from >= count)
        return -1.0;
    int p = from;
    double h;
    if (to >= from) {
        int const last = qMin(to, count - 1);
        for (int i = from + 1; i <= last; ++i) {
            if (values.at(i) > values.at(p))
                p = i;
        }
        h = values.at(p) / 2.0;
    } else {
        h = -DBL_MAX / 2.0;
    }
    // Left edge: the first rise through the half level up to the peak.
    double left = -1.0;
    for (int i = qMax(p - halfWidth, 1); i <= p; ++i) {
        if (values.at(i - 1) <= h && h < values.at(i)) {
            left = 1.0 - (h - values.at(i - 1)) / (values.at(i) - values.at(i - 1))
                + (p > i ? p - i : 0);
            break;
        }
    }
    if (left < 0.0)
        return -1.0;
    // Right edge: the first fall through the half level after the peak.
    for (int j = p; j < p + halfWidth && j + 1 < count; ++j) {
        if (values.at(j) >= h && h > values.at(j + 1)) {
            double const right = 1.0 - (h - values.at(j + 1)) / (values.at(j) - values.at(j + 1))
                + (j > p ? j - p : 0);
            return left + right;
        }
    }
    return -1.0;
}

} // namespace Spectrane
