#include "fouriertransform.h"

#include "extremes.h"
#include "widevectors.h"

#include <fftw3.h>

#include <array>
#include <cmath>
#include <cstring>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Spectrane {

namespace {

constexpr int maximumLog2 = 15;

// FFTW's planner is not thread-safe while its plans can be executed from any
// thread on fresh arrays. One real-to-complex plan per supported length is
// made on first use under a lock and kept until the library is unloaded.
// The plans transform in place: a transform that writes over the samples'
// single-precision copy touches half the memory of one into a second array.
class PlanCache
{
public:
    ~PlanCache()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (fftwf_plan &plan : m_plans) {
            if (plan)
                fftwf_destroy_plan(plan);
            plan = nullptr;
        }
    }

    fftwf_plan plan(int log2n)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fftwf_plan &plan = m_plans[log2n];
        if (!plan) {
            int const n = 1 << log2n;
            float *in = fftwf_alloc_real(size_t(n) + 2);
            if (in)
                plan = fftwf_plan_dft_r2c_1d(n, in, reinterpret_cast<fftwf_complex *>(in),
                                             FFTW_ESTIMATE);
            fftwf_free(in);
        }
        return plan;
    }

private:
    std::mutex m_mutex;
    std::array<fftwf_plan, maximumLog2 + 1> m_plans {};
};

PlanCache &planCache()
{
    static PlanCache cache;
    return cache;
}

int log2Of(int n)
{
    int m = 0;
    while ((1 << m) < n)
        ++m;
    return m;
}

// The bytes of bin k's complex value in the transform's output (floats 2k
// and 2k + 1) are those of the spectrum's element k, so the spectrum's own
// array serves as the transform's working array: the samples go in as
// floats, the transform comes out over them (n / 2 + 1 complex values in
// n + 2 floats, which n doubles hold from n = 2 on), and each bin's
// amplitude is written over its own complex value once that is read (at
// n - k too, beyond the complex values). The record then passes through
// the caches with half a copy of itself less. FFTW's plans ask of a new
// array the alignment of the one they were made for, which 64 bytes meets.
constexpr size_t workingAlignment = 64;

// Where the search through bins 1 .. middle - 1 stands while their
// amplitudes are worked out, laid out as extremePlacesOf() scans them from
// bin 1: the eights in two chains of the sum, the four before the middle
// bin's three neighbours added to the first chain, those three one by one
// after the chains are put together. After each stretch of 512 bins the
// extremes so far are compared with those before, so that each one's first
// bin is searched for only from the stretch in which it last grew.
struct BinScan
{
    double seenHigh = -HUGE_VAL;
    double seenLow = HUGE_VAL;
    int highFrom = 1;
    int lowFrom = 1;
    int stretch = 1;

#if defined(__SSE2__)
    void note(__m128d high, __m128d low, int next)
    {
        double h[2];
        double l[2];
        _mm_storeu_pd(h, high);
        _mm_storeu_pd(l, low);
        double const highNow = std::max(h[0], h[1]);
        double const lowNow = std::min(l[0], l[1]);
        if (seenHigh < highNow) {
            seenHigh = highNow;
            highFrom = stretch;
        }
        if (lowNow < seenLow) {
            seenLow = lowNow;
            lowFrom = stretch;
        }
        stretch = next;
    }

    // The chains' sum and the middle bin's three neighbours, the last of
    // the bins searched.
    void finish(double const *amp, int middle, __m128d sum,
                FourierTransform::BinExtremes &bins) const
    {
        double lanes[2];
        _mm_storeu_pd(lanes, sum);
        double total = lanes[0] + lanes[1];
        double high = seenHigh;
        double low = seenLow;
        for (int k = middle - 3; k < middle; ++k) {
            total += amp[k];
            high = high < amp[k] ? amp[k] : high;
            low = amp[k] < low ? amp[k] : low;
        }
        bins.largest = high;
        bins.smallest = low;
        bins.total = total;
        bins.largestBin = firstIndexOf(amp, seenHigh < high ? middle - 3 : highFrom, middle, high);
        bins.smallestBin = firstIndexOf(amp, low < seenLow ? middle - 3 : lowFrom, middle, low);
    }
#endif
};

#if defined(SPECTRANE_WIDE_VECTORS)
// Bins k = 1, 2, ... of the amplitude spectrum in whole eights up to the
// middle bin n / 2, with the single-precision steps of the bins one by one
// (and the same correctly rounded square root), each also written at n - k;
// the first bin not written.
SPECTRANE_WIDE int amplitudesInEights(fftwf_complex const *out, int n, float inverse, double *amp,
                                      FourierTransform::BinExtremes *bins)
{
    __m256 const scale = _mm256_set1_ps(inverse);
    __m256 const two = _mm256_set1_ps(2.0f);
    int const middle = n / 2;
    BinScan scan;
    __m256d largest = _mm256_set1_pd(-HUGE_VAL);
    __m256d smallest = _mm256_set1_pd(HUGE_VAL);
    __m256d sums = _mm256_setzero_pd();
    __m256d secondSums = sums;
    int k = 1;
    for (; k + 8 <= middle + 1; k += 8) {
        // re k, im k, ... re k+3, im k+3 and the same for k+4 to k+7,
        // rearranged so that their halves run k..k+1 | k+4..k+5 and
        // k+2..k+3 | k+6..k+7, which the in-half shuffles then put in order.
        __m256 const first = _mm256_loadu_ps(&out[k][0]);
        __m256 const second = _mm256_loadu_ps(&out[k + 4][0]);
        __m256 const front = _mm256_permute2f128_ps(first, second, 0x20);
        __m256 const back = _mm256_permute2f128_ps(first, second, 0x31);
        __m256 const re = _mm256_shuffle_ps(front, back, _MM_SHUFFLE(2, 0, 2, 0));
        __m256 const im = _mm256_shuffle_ps(front, back, _MM_SHUFFLE(3, 1, 3, 1));
        __m256 const a = _mm256_mul_ps(_mm256_add_ps(re, re), scale);
        __m256 const b = _mm256_mul_ps(_mm256_add_ps(im, im), scale);
        __m256 const magnitude = _mm256_mul_ps(
            two, _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(a, a), _mm256_mul_ps(b, b))));
        __m256d const low = _mm256_cvtps_pd(_mm256_castps256_ps128(magnitude)); // k..k+3
        __m256d const high = _mm256_cvtps_pd(_mm256_extractf128_ps(magnitude, 1)); // k+4..k+7
        _mm256_storeu_pd(amp + k, low);
        _mm256_storeu_pd(amp + k + 4, high);
        // The same bins in reverse at n-k-3..n-k and n-k-7..n-k-4.
        __m256d const lowReversed = _mm256_permute_pd(_mm256_permute2f128_pd(low, low, 1), 0x5);
        __m256d const highReversed = _mm256_permute_pd(_mm256_permute2f128_pd(high, high, 1), 0x5);
        _mm256_storeu_pd(amp + n - k - 3, lowReversed);
        _mm256_storeu_pd(amp + n - k - 7, highReversed);
        if (!bins)
            continue;
        largest = _mm256_max_pd(low, largest);
        smallest = _mm256_min_pd(low, smallest);
        sums = _mm256_add_pd(sums, low);
        // The last eight holds the middle bin: its other three come after.
        if (k + 8 <= middle) {
            largest = _mm256_max_pd(high, largest);
            smallest = _mm256_min_pd(high, smallest);
            secondSums = _mm256_add_pd(secondSums, high);
        }
        if (((k + 7) & 511) == 0)
            scan.note(Internal::largerOfHalves(largest), Internal::smallerOfHalves(smallest),
                      k + 8);
    }
    if (bins) {
        scan.note(Internal::largerOfHalves(largest), Internal::smallerOfHalves(smallest), k);
        scan.finish(amp, middle, Internal::sumOfHalves(_mm256_add_pd(sums, secondSums)), *bins);
    }
    return k;
}
#endif

#if defined(__SSE2__)
// Bins k, k + 4, ... of the amplitude spectrum in whole fours up to the
// middle bin, as amplitudesInEights() works them out; the first bin not
// written.
int amplitudesInFours(fftwf_complex const *out, int n, float inverse, double *amp, int k,
                      FourierTransform::BinExtremes *bins)
{
    // Four bins at a time with the same single-precision steps (and the
    // same correctly rounded square root) as the bins one by one; the bins'
    // search as the wide loop makes it, the fours of each eight in chains of
    // their own.
    __m128 const scale = _mm_set1_ps(inverse);
    __m128 const two = _mm_set1_ps(2.0f);
    int const middle = n / 2;
    bool const searched = bins && k == 1;
    BinScan scan;
    __m128d largest = _mm_set1_pd(-HUGE_VAL);
    __m128d smallest = _mm_set1_pd(HUGE_VAL);
    __m128d chains[2][2]
        = { { _mm_setzero_pd(), _mm_setzero_pd() }, { _mm_setzero_pd(), _mm_setzero_pd() } };
    for (; k + 4 <= middle + 1; k += 4) {
        __m128 const first = _mm_loadu_ps(&out[k][0]); // re k, im k, re k+1, im k+1
        __m128 const second = _mm_loadu_ps(&out[k + 2][0]);
        __m128 const re = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
        __m128 const im = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
        __m128 const a = _mm_mul_ps(_mm_add_ps(re, re), scale);
        __m128 const b = _mm_mul_ps(_mm_add_ps(im, im), scale);
        __m128 const magnitude
            = _mm_mul_ps(two, _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(a, a), _mm_mul_ps(b, b))));
        __m128d const low = _mm_cvtps_pd(magnitude); // k, k+1
        __m128d const high = _mm_cvtps_pd(_mm_movehl_ps(magnitude, magnitude)); // k+2, k+3
        _mm_storeu_pd(amp + k, low);
        _mm_storeu_pd(amp + k + 2, high);
        // n-k-1, n-k and n-k-3, n-k-2: the same bins in reverse.
        _mm_storeu_pd(amp + n - k - 1, _mm_shuffle_pd(low, low, 1));
        _mm_storeu_pd(amp + n - k - 3, _mm_shuffle_pd(high, high, 1));
        // The four that holds the middle bin: its other three come after.
        if (!searched || k + 4 > middle)
            continue;
        __m128d(&chain)[2] = chains[((k - 1) >> 2) & 1];
        largest = _mm_max_pd(high, _mm_max_pd(low, largest));
        smallest = _mm_min_pd(high, _mm_min_pd(low, smallest));
        chain[0] = _mm_add_pd(chain[0], low);
        chain[1] = _mm_add_pd(chain[1], high);
        if (((k + 3) & 511) == 0)
            scan.note(largest, smallest, k + 4);
    }
    if (searched) {
        scan.note(largest, smallest, k);
        __m128d const sum = _mm_add_pd(_mm_add_pd(chains[0][0], chains[1][0]),
                                       _mm_add_pd(chains[0][1], chains[1][1]));
        scan.finish(amp, middle, sum, *bins);
    }
    return k;
}
#endif

} // namespace

bool FourierTransform::isSupportedLength(int n)
{
    return n >= 2 && n <= (1 << maximumLog2) && (n & (n - 1)) == 0;
}

QVector<double> FourierTransform::amplitudeSpectrum(QVector<double> const &samples,
                                                    SampleExtremes *extremes, BinExtremes *bins)
{
    int const n = samples.size();
    double const *x = samples.constData();
    fftwf_plan plan = isSupportedLength(n) ? planCache().plan(log2Of(n)) : nullptr;
    if (!plan) {
        if (extremes && n > 0)
            firstExtremePlacesOf(x, n, &extremes->largestIndex, &extremes->smallestIndex);
        return {};
    }

    // Every element is written below, so the vector is made without the
    // zeros that QVector(int) writes first.
    auto *made = static_cast<QTypedArrayData<double> *>(
        QArrayData::allocate(sizeof(double), workingAlignment, size_t(n)));
    Q_CHECK_PTR(made);
    made->size = n;
    QVector<double> amplitudes(QArrayDataPointerRef<double> { made });
    auto *in = reinterpret_cast<float *>(amplitudes.data());
    auto *transformed = reinterpret_cast<fftwf_complex *>(in);
    Q_ASSERT(fftwf_alignment_of(in) == 0);

    // The samples go into the working array in single precision in the pass
    // that finds their extremes.
    SampleExtremes places;
    SampleExtremes *found = extremes ? extremes : &places;
    firstExtremePlacesOf(x, n, &found->largestIndex, &found->smallestIndex, in);
    fftwf_execute_dft_r2c(plan, in, transformed);
    // Bin 0 of the transform is the single-precision sum of the samples.
    float const sum = transformed[0][0];
    // A NaN or infinite sample makes that sum NaN or infinite, so only a
    // record whose sum is not finite is looked through sample by sample (a
    // finite record whose sum overflows is still transformed).
    if (!std::isfinite(sum)) {
        for (int i = 0; i < n; ++i)
            if (!std::isfinite(x[i]))
                return {};
    }

    double *amp = amplitudes.data();
    float const twiceN = 2.0f * float(n);
    amp[0] = double(sum / float(n));
    // n is a power of two, so its reciprocal is exact and multiplying by it
    // gives what dividing gives.
    float const inverse = 1.0f / twiceN;
    fftwf_complex const *out = transformed;
    // A real record's transform is conjugate-symmetric, so X[n - k] is the
    // conjugate of X[k] and the two halves of the spectrum are equal: each
    // bin k is written at n - k as well while it is at hand (bin n / 2 onto
    // itself). The bins' search in the loops needs an eight of bins before
    // the middle one's, as the search's own loop does; shorter spectra are
    // searched once they are made.
#if defined(__SSE2__)
    BinExtremes *fused = n >= 32 ? bins : nullptr;
#else
    BinExtremes *fused = nullptr;
#endif
    int k = 1;
#if defined(SPECTRANE_WIDE_VECTORS)
    if (Internal::wideVectors())
        k = amplitudesInEights(out, n, inverse, amp, fused);
#endif
#if defined(__SSE2__)
    k = amplitudesInFours(out, n, inverse, amp, k, fused);
#endif
    for (; k <= n / 2; ++k) {
        // Read as bytes: the element's double takes their place.
        float value[2];
        std::memcpy(value, &out[k][0], sizeof value);
        float const a = (value[0] + value[0]) * inverse;
        float const b = (value[1] + value[1]) * inverse;
        amp[k] = double(2.0f * std::sqrt(a * a + b * b));
        amp[n - k] = amp[k];
    }
    if (bins && !fused && n >= 4)
        extremePlacesOf(amp, 1, n / 2, amp[1], 1, &bins->largest, &bins->largestBin,
                        &bins->smallest, &bins->smallestBin, &bins->total);
    return amplitudes;
}

} // namespace Spectrane
