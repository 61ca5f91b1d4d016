#include "cri.h"

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/maths/gridcache.h>
#include <spectrane/maths/indexlist.h>
#include <spectrane/spectra/ciedata.h>
#include <spectrane/spectra/interpolation.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/spectra/spectrumprivate.h>

#include <cmath>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Spectrane {

const double (&CRISamples)[95][15] = testColourSamples;

class CRIPrivate
{
public:
    Spectrum measurement;
    Spectrum reference;
    double average = 0.0;
    QVector<double> indices;
    double referenceColorTemperature = 5000.0;
    // Out-of-range access to the indices reads or writes this instead.
    double outside = 0.0;
};

namespace {

struct UV
{
    double u;
    double v;
};

// Linear resampling from one grid onto the test grid, worked out once and
// applied to every function on that grid (the three observer functions, the
// fourteen samples). Gives what Interpolation::linear gives, 0 outside.
class Resampling
{
public:
    Resampling(Spectrum const &source, double start, double delta, int n)
        : m_index(n)
        , m_weight(n)
        , m_same(source.isSimilar(start, source.end(), delta) && source.length() >= n)
    {
        int const m = source.length();
        double const inverse = 1.0 / source.delta();
        double w = start;
        for (int i = 0; i < n; ++i, w += delta) {
            if (w < source.start() || w > source.end() || m < 1) {
                m_index[i] = -1;
                continue;
            }
            double const position = (w - source.start()) * inverse;
            int const j = position < double(m - 1) ? int(position) : m - 1;
            m_index[i] = j;
            m_weight[i] = j + 1 < m ? (w - (source.start() + j * source.delta())) * inverse : 0.0;
        }
    }

    void apply(QVector<double> const &values, double *out) const
    {
        int const n = m_index.size();
        double const *a = values.constData();
        if (m_same) {
            for (int i = 0; i < n; ++i)
                out[i] = a[i];
            return;
        }
        for (int i = 0; i < n; ++i) {
            int const j = m_index[i];
            if (j < 0) {
                out[i] = 0.0;
                continue;
            }
            double const t = m_weight[i];
            out[i] = t == 0.0 ? a[j] : a[j] + (a[j + 1] - a[j]) * t;
        }
    }

private:
    QVector<int> m_index;
    QVector<double> m_weight;
    bool m_same;
};

// The 2-degree observer and the fourteen test colour samples on a test
// grid, worked out on first use of the grid and kept: a meter's readings
// come on one grid, and the tables were the larger part of every index
// computed.
struct TestGridTables
{
    double start = 0.0;
    double delta = 0.0;
    int count = 0;
    QVector<double> x, y, z;
    QVector<double> samples[14];

    void build()
    {
        BuiltInObserver const o = observer(CIE1931_2Degree);
        Resampling const plan(*o.x, start, delta, count);
        x.resize(count);
        y.resize(count);
        z.resize(count);
        plan.apply(o.x->data(), x.data());
        plan.apply(o.y->data(), y.data());
        plan.apply(o.z->data(), z.data());
        Resampling const onGrid(testColourSample(0), start, delta, count);
        for (int i = 0; i < 14; ++i) {
            samples[i].resize(count);
            onGrid.apply(testColourSample(i).data(), samples[i].data());
        }
    }
};

TestGridTables const *testGridTables(double start, double delta, int n,
                                     std::unique_ptr<TestGridTables> &spare)
{
    static auto *const cache = new GridCache<TestGridTables>;
    return cache->find(
        start, delta, n, [](TestGridTables &t) { t.build(); }, spare);
}

// Tristimulus values of the point-by-point products sample x test and
// sample x reference under the tables' observer, in one pass that takes two
// points at a time where the processor allows (each sum then gathers its
// even and its odd points apart, which can change its last bits only), the
// first scaled by testScale and the second by referenceScale.
void products(TestGridTables const &t, double const *sample, double const *test,
              double const *reference, double testScale, double referenceScale,
              Tristimulus &underTest, Tristimulus &underReference)
{
    double const *x = t.x.constData();
    double const *y = t.y.constData();
    double const *z = t.z.constData();
    double tx = 0.0, ty = 0.0, tz = 0.0, rx = 0.0, ry = 0.0, rz = 0.0;
    int i = 0;
#if defined(__SSE2__)
    __m128d stx = _mm_setzero_pd(), sty = stx, stz = stx, srx = stx, sry = stx, srz = stx;
    for (; i + 2 <= t.count; i += 2) {
        __m128d const s = _mm_loadu_pd(sample + i);
        __m128d const p = _mm_mul_pd(s, _mm_loadu_pd(test + i));
        __m128d const q = _mm_mul_pd(s, _mm_loadu_pd(reference + i));
        __m128d const xi = _mm_loadu_pd(x + i);
        __m128d const yi = _mm_loadu_pd(y + i);
        __m128d const zi = _mm_loadu_pd(z + i);
        stx = _mm_add_pd(stx, _mm_mul_pd(p, xi));
        sty = _mm_add_pd(sty, _mm_mul_pd(p, yi));
        stz = _mm_add_pd(stz, _mm_mul_pd(p, zi));
        srx = _mm_add_pd(srx, _mm_mul_pd(q, xi));
        sry = _mm_add_pd(sry, _mm_mul_pd(q, yi));
        srz = _mm_add_pd(srz, _mm_mul_pd(q, zi));
    }
    auto const total = [](__m128d pair) {
        double halves[2];
        _mm_storeu_pd(halves, pair);
        return halves[0] + halves[1];
    };
    tx = total(stx);
    ty = total(sty);
    tz = total(stz);
    rx = total(srx);
    ry = total(sry);
    rz = total(srz);
#endif
    for (; i < t.count; ++i) {
        double const p = sample[i] * test[i];
        double const q = sample[i] * reference[i];
        tx += p * x[i];
        ty += p * y[i];
        tz += p * z[i];
        rx += q * x[i];
        ry += q * y[i];
        rz += q * z[i];
    }
    double const k = t.delta * 683.002;
    double const kt = k * testScale;
    double const kr = k * referenceScale;
    underTest = Tristimulus(tx * kt, ty * kt, tz * kt);
    underReference = Tristimulus(rx * kr, ry * kr, rz * kr);
}

// The reference illuminant of a colour temperature on a test grid, with its
// tristimulus value, as the rendering index makes it: daylight placed on
// the locus at that temperature, or the Planckian radiator. The last one
// made on each thread is kept: a meter's readings of one lamp, and the
// views and data fields that show one reading's indices again and again,
// ask for the same temperature on the same grid, and the reference was a
// third of every index computed.
struct Reference
{
    bool daylight = false;
    double temperature = 0.0;
    double start = 0.0;
    double end = 0.0;
    double step = 0.0;
    Spectrum spectrum;
    Tristimulus value;
};

Reference const &referenceFor(bool daylight, double temperature, double start, double end,
                              double step)
{
    thread_local Reference kept;
    bool const same = kept.step > 0.0 && kept.daylight == daylight
        && kept.temperature == temperature && kept.start == start && kept.end == end
        && kept.step == step;
    if (same)
        return kept;
    Spectrum made;
    if (daylight) {
        Spectrum const locus = cieDaylight(temperature);
        if (locus.isValid())
            made = Interpolation::linear(locus, start, end, step);
    } else {
        made = Spectrum::blackbody(start, end, step, temperature);
    }
    kept.daylight = daylight;
    kept.temperature = temperature;
    kept.start = start;
    kept.end = end;
    kept.step = step;
    kept.value = made.isEmpty() ? Tristimulus() : made.tristimulus(CIE1931_2Degree);
    kept.spectrum = made;
    return kept;
}

UV uvOf(Tristimulus const &t)
{
    QPointF const p = t.CIEuv();
    return { p.x(), p.y() };
}

double c(UV p)
{
    return (4.0 - p.u - 10.0 * p.v) / p.v;
}

double dd(UV p)
{
    return (1.708 * p.v + 0.404 - 1.481 * p.u) / p.v;
}

} // namespace

CRI::CRI()
    : d(new CRIPrivate)
{ }

CRI::CRI(Spectrum const &measurement, Spectrum const &reference, double referenceColorTemperature)
    : d(new CRIPrivate)
{
    d->measurement = measurement;
    d->reference = reference;
    d->referenceColorTemperature = referenceColorTemperature;
    calculate();
}

CRI::CRI(Spectrum const &measurement, Spectrum const &reference)
    : CRI(measurement, reference, defaultReferenceColorTemperature())
{ }

CRI::CRI(CRI const &other)
    : d(new CRIPrivate(*other.d))
{ }

CRI &CRI::operator=(CRI const &other)
{
    if (this != &other)
        *d = *other.d;
    return *this;
}

CRI::~CRI()
{
    delete d;
}

bool CRI::isEmpty() const
{
    return d->measurement.isEmpty() && d->reference.isEmpty();
}

bool CRI::isValid() const
{
    return !d->indices.isEmpty() && !isEmpty();
}

CRI CRI::calculate(Spectrum const &measurement, Spectrum const &reference,
                   double referenceColorTemperature)
{
    return CRI(measurement, reference, referenceColorTemperature);
}

int CRI::calculate()
{
    d->average = 0.0;
    d->indices.clear();

    Spectrum const &test = d->measurement;
    Spectrum ref = d->reference;
    Tristimulus const testValue = test.tristimulus(CIE1931_2Degree);
    double const tk = testValue.CCT();
    double const start = test.start(), end = test.end(), step = test.delta();

    Tristimulus refValue;
    if (!ref.isEmpty()) {
        ref = ref.interpolate(test, &Interpolation::linear);
        refValue = ref.tristimulus(CIE1931_2Degree);
    } else {
        if (!(tk > 0.0))
            return NoColorTemperature;
        if (start > 420.0)
            return StartsAbove420nm;
        if (end < 700.0)
            return EndsBelow700nm;
        // Daylight placed on the locus at the source's own colour
        // temperature: the reference must match the source's CCT, which the
        // band-scaled Spectrum::daylight() does not.
        Reference const &made
            = referenceFor(d->referenceColorTemperature <= tk, tk, start, end, step);
        ref = made.spectrum;
        refValue = made.value;
        if (ref.isEmpty())
            return ReferenceNotGenerated;
    }

    // Both spectra count normalised to Y = 1 (as normalize(1.0,
    // CIE1931_2Degree) makes them): scaling a spectrum scales its
    // tristimulus value and its products with the samples alike, so the
    // chromaticities are those of the spectra as they are, and the products
    // are scaled as they are summed (which can change their last bits only).
    double const testScale = testValue.Y() > 0.0 ? 1.0 / testValue.Y() : 1.0;
    double const refScale = refValue.Y() > 0.0 ? 1.0 / refValue.Y() : 1.0;
    UV const k = uvOf(testValue);
    UV const r = uvOf(refValue);
    if (k.v == 0.0 || r.v == 0.0)
        return DegenerateChromaticity;
    double const ck = c(k), dk = dd(k), cr = c(r), dr = dd(r);
    if (ck == 0.0 || dk == 0.0)
        return DegenerateChromaticity;

    // Both spectra are valid on the test grid once their chromaticities exist.
    int const n = test.length();
    std::unique_ptr<TestGridTables> spare;
    TestGridTables const &grid = *testGridTables(start, step, n, spare);
    QVector<double> const testValues = test.data();
    QVector<double> const refValues = ref.data(); // on the test grid already

    QVector<double> indices(14);
    for (int i = 0; i < 14; ++i) {
        double const *sample = grid.samples[i].constData();
        Tristimulus underTest, underRef;
        products(grid, sample, testValues.constData(), refValues.constData(), testScale, refScale,
                 underTest, underRef);
        UV const ki = uvOf(underTest);
        UV const ri = uvOf(underRef);

        // von Kries adaptation of the colour under the test source.
        double const cki = c(ki), dki = dd(ki);
        double const D = 16.518 + 1.481 * (cr / ck) * cki - (dr / dk) * dki;
        double const uki = (10.872 + 0.404 * (cr / ck) * cki - 4.0 * (dr / dk) * dki) / D;
        double const vki = 5.520 / D;

        double const wk = 25.0 * std::cbrt(100.0 * underTest.Y()) - 17.0;
        double const uk = 13.0 * wk * (uki - r.u);
        double const vk = 13.0 * wk * (vki - r.v);
        double const wr = 25.0 * std::cbrt(100.0 * underRef.Y()) - 17.0;
        double const ur = 13.0 * wr * (ri.u - r.u);
        double const vr = 13.0 * wr * (ri.v - r.v);
        double const dE
            = std::sqrt((wr - wk) * (wr - wk) + (ur - uk) * (ur - uk) + (vr - vk) * (vr - vk));
        indices[i] = 100.0 - 4.6 * dE;
    }
    double sum = 0.0;
    for (int i = 0; i < 8; ++i)
        sum += indices.at(i);
    d->indices = indices;
    d->average = sum * 0.125;
    return Success;
}

Spectrum const &CRI::measurement() const
{
    return d->measurement;
}

Spectrum const &CRI::reference() const
{
    return d->reference;
}

double CRI::referenceColorTemperature() const
{
    return d->referenceColorTemperature;
}

void CRI::setReferenceColorTemperature(double temperature)
{
    if (temperature == d->referenceColorTemperature)
        return;
    d->referenceColorTemperature = temperature;
    calculate();
}

int CRI::length() const
{
    return d->indices.size();
}

// An index outside the computed ones reads as 0 rather than past the end.
double CRI::at(int i) const
{
    return indexAt(d->indices, i);
}

double CRI::operator[](int i) const
{
    return at(i);
}

double &CRI::operator[](int i)
{
    return indexAt(d->indices, d->outside, i);
}

QVector<double> CRI::data() const
{
    return d->indices;
}

double CRI::average() const
{
    return d->average;
}

bool CRI::operator==(CRI const &other) const
{
    return d->measurement == other.d->measurement && d->reference == other.d->reference
        && d->referenceColorTemperature == other.d->referenceColorTemperature;
}

bool CRI::operator!=(CRI const &other) const
{
    return !(*this == other);
}

int CRI::maximumIndices()
{
    return 14;
}

int CRI::averageIndices()
{
    return 8;
}

double CRI::defaultReferenceColorTemperature()
{
    return 5000.0;
}

bool CRI::checkTolerances(Spectrum const &test, Spectrum const &reference, double uvTolerance,
                          double cctTolerance)
{
    if (!test.isSimilar(reference))
        return false;
    Tristimulus const t = test.tristimulus(CIE1931_2Degree);
    Tristimulus const r = reference.tristimulus(CIE1931_2Degree);
    return std::fabs(t.CCT() - r.CCT()) <= cctTolerance
        && Tristimulus::deltaCIEuv(t, r) <= uvTolerance;
}

} // namespace Spectrane
