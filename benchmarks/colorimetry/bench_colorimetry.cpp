// Per-spectrum cost of the colorimetric results, each beside a plain loop of
// 3 x N multiply-adds over the same N points (the least any tristimulus
// integration must do), so the ratio holds on any machine. The integration
// itself is timed beside the same loop keeping two partial sums per channel,
// the even points' and the odd points', as the integration keeps them: the
// plain loop, each add waiting for the one before, was slower than the
// integration it stood for, and the ratio said nothing. Each figure and its
// baseline are timed in alternate rounds and the median of each counts
// (Bench::compare).

#include <benchsupport.h>

#include <spectrane/colorimetry/cct.h>
#include <spectrane/colorimetry/cie.h>
#include <spectrane/colorimetry/dominantwavelength.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/indices/cri.h>
#include <spectrane/spectra/spectrum.h>

#include <QVector>

#include <cstdio>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Spectrane;

namespace {

struct Baseline
{
    QVector<double> s, x, y, z;

    explicit Baseline(int n)
        : s(n)
        , x(n)
        , y(n)
        , z(n)
    {
        for (int i = 0; i < n; ++i) {
            s[i] = 1.0 + 0.001 * i;
            x[i] = 0.5 + 0.0001 * i;
            y[i] = 0.25 + 0.0002 * i;
            z[i] = 0.125 + 0.0003 * i;
        }
    }

    void run() const
    {
        double const *a = s.constData();
        double const *xb = x.constData(), *yb = y.constData(), *zb = z.constData();
        int const n = s.size();
        double sx = 0, sy = 0, sz = 0;
        for (int i = 0; i < n; ++i) {
            sx += a[i] * xb[i];
            sy += a[i] * yb[i];
            sz += a[i] * zb[i];
        }
        Bench::keep(sx);
        Bench::keep(sy);
        Bench::keep(sz);
    }

    // The same products with each channel's even and odd points summed
    // apart, two points an instruction where the processor allows, as the
    // tristimulus integration sums them.
    void runSplit() const
    {
        double const *a = s.constData();
        double const *xb = x.constData(), *yb = y.constData(), *zb = z.constData();
        int const n = s.size();
        double even[3] = { 0.0, 0.0, 0.0 };
        double odd[3] = { 0.0, 0.0, 0.0 };
        int i = 0;
#if defined(__SSE2__)
        __m128d sx = _mm_setzero_pd(), sy = sx, sz = sx;
        for (; i + 2 <= n; i += 2) {
            __m128d const v = _mm_loadu_pd(a + i);
            sx = _mm_add_pd(sx, _mm_mul_pd(v, _mm_loadu_pd(xb + i)));
            sy = _mm_add_pd(sy, _mm_mul_pd(v, _mm_loadu_pd(yb + i)));
            sz = _mm_add_pd(sz, _mm_mul_pd(v, _mm_loadu_pd(zb + i)));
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
            even[0] += a[i] * xb[i];
            even[1] += a[i] * yb[i];
            even[2] += a[i] * zb[i];
            odd[0] += a[i + 1] * xb[i + 1];
            odd[1] += a[i + 1] * yb[i + 1];
            odd[2] += a[i + 1] * zb[i + 1];
        }
#endif
        if (i < n) {
            even[0] += a[i] * xb[i];
            even[1] += a[i] * yb[i];
            even[2] += a[i] * zb[i];
        }
        Bench::keep(even[0] + odd[0]);
        Bench::keep(even[1] + odd[1]);
        Bench::keep(even[2] + odd[2]);
    }
};

// Times `fn` beside `baseline` and prints both.
template<typename F>
void compareAndReport(char const *name, F &&fn, char const *baselineName, Baseline const &baseline)
{
    Bench::Comparison const c = Bench::compare(fn, [&baseline] { baseline.run(); });
    Bench::report(name, c.ns, baselineName, c.baselineNs);
}

// The same beside the loop of two partial sums per channel.
template<typename F>
void compareSplitAndReport(char const *name, F &&fn, char const *baselineName,
                           Baseline const &baseline)
{
    Bench::Comparison const c = Bench::compare(fn, [&baseline] { baseline.runSplit(); });
    Bench::report(name, c.ns, baselineName, c.baselineNs);
}

} // namespace

int main()
{
    Spectrum const own = Spectrum::blackbody(360, 1100, 1, 3000); // the observer's grid
    Spectrum const fine = Spectrum::blackbody(380, 780, 5, 3000); // a 5 nm grid
    Spectrum const lamp = Spectrum::blackbody(360, 830, 5, 2856);

    Baseline const base741(own.length());
    Baseline const base81(fine.length());
    Baseline const base95(lamp.length());

    std::printf("points: observer grid %d, 5 nm grid %d, CRI grid %d\n", own.length(),
                fine.length(), lamp.length());

    compareSplitAndReport(
        "tristimulus, observer grid (741 points)",
        [&] { Bench::keep(own.tristimulus(CIE1931_2Degree).Y()); },
        "3 x 741 multiply-add, sums split", base741);
    compareSplitAndReport(
        "tristimulus, 5 nm grid (81 points)",
        [&] { Bench::keep(fine.tristimulus(CIE1931_2Degree).Y()); },
        "3 x 81 multiply-add, sums split", base81);

    Tristimulus const t = fine.tristimulus(CIE1931_2Degree);
    compareAndReport(
        "CCT with Duv from XYZ", [&] { Bench::keep(t.CCT()); }, "3 x 81 multiply-add", base81);
    compareAndReport(
        "spectrum to CCT (5 nm grid)",
        [&] { Bench::keep(fine.tristimulus(CIE1931_2Degree).CCT()); }, "3 x 81 multiply-add",
        base81);

    QPointF const white(0.31271, 0.32902);
    QPointF const sample = CIE::XYZ_to_xy(t);
    compareAndReport(
        "dominant wavelength and purity",
        [&] {
            DominantWavelength const dw(CIE1931_2Degree, white.x(), white.y(), sample.x(),
                                        sample.y());
            Bench::keep(dw.dominantWavelength());
        },
        "3 x 81 multiply-add", base81);

    compareAndReport(
        "CRI R1-R14 and Ra (95 points)", [&] { Bench::keep(CRI(lamp, Spectrum()).average()); },
        "3 x 95 multiply-add", base95);
    Spectrum const fineDaylight = Spectrum::daylight(380, 780, 5, 6500);
    compareAndReport(
        "CRI, daylight reference (81 points)",
        [&] { Bench::keep(CRI(fineDaylight, Spectrum()).average()); }, "3 x 81 multiply-add",
        base81);
    return 0;
}
