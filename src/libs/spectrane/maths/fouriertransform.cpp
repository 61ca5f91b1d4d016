#include "fouriertransform.h"

#include <fftw3.h>

#include <array>
#include <cmath>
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
            float *in = fftwf_alloc_real(n);
            fftwf_complex *out = fftwf_alloc_complex(n / 2 + 1);
            if (in && out)
                plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
            fftwf_free(in);
            fftwf_free(out);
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

// Working arrays of one thread, kept for its lifetime and grown on demand,
// so that repeated analyses do not allocate and fault in fresh pages.
class FloatBuffers
{
public:
    FloatBuffers() = default;
    ~FloatBuffers() { release(); }
    FloatBuffers(FloatBuffers const &) = delete;
    FloatBuffers &operator=(FloatBuffers const &) = delete;

    bool reserve(int n)
    {
        if (n <= m_capacity)
            return true;
        release();
        in = fftwf_alloc_real(n);
        out = fftwf_alloc_complex(n / 2 + 1);
        if (!in || !out) {
            release();
            return false;
        }
        m_capacity = n;
        return true;
    }

    float *in = nullptr;
    fftwf_complex *out = nullptr;

private:
    void release()
    {
        fftwf_free(in);
        fftwf_free(out);
        in = nullptr;
        out = nullptr;
        m_capacity = 0;
    }

    int m_capacity = 0;
};

FloatBuffers &threadBuffers()
{
    thread_local FloatBuffers buffers;
    return buffers;
}

} // namespace

bool FourierTransform::isSupportedLength(int n)
{
    return n >= 2 && n <= (1 << maximumLog2) && (n & (n - 1)) == 0;
}

QVector<double> FourierTransform::amplitudeSpectrum(QVector<double> const &samples)
{
    int const n = samples.size();
    if (!isSupportedLength(n))
        return {};
    fftwf_plan plan = planCache().plan(log2Of(n));
    FloatBuffers &buffers = threadBuffers();
    if (!plan || !buffers.reserve(n))
        return {};

    double const *x = samples.constData();
    float *in = buffers.in;
    int i = 0;
#if defined(__SSE2__)
    // Four at a time; each conversion rounds as the one-by-one conversion.
    for (; i + 4 <= n; i += 4) {
        __m128 const low = _mm_cvtpd_ps(_mm_loadu_pd(x + i));
        __m128 const high = _mm_cvtpd_ps(_mm_loadu_pd(x + i + 2));
        _mm_storeu_ps(in + i, _mm_movelh_ps(low, high));
    }
#endif
    for (; i < n; ++i)
        in[i] = float(x[i]);
    fftwf_execute_dft_r2c(plan, buffers.in, buffers.out);
    // Bin 0 of the transform is the single-precision sum of the samples.
    float const sum = buffers.out[0][0];
    // A NaN or infinite sample makes that sum NaN or infinite, so only a
    // record whose sum is not finite is looked through sample by sample (a
    // finite record whose sum overflows is still transformed).
    if (!std::isfinite(sum)) {
        for (int i = 0; i < n; ++i)
            if (!std::isfinite(x[i]))
                return {};
    }

    QVector<double> amplitudes(n);
    double *amp = amplitudes.data();
    float const twiceN = 2.0f * float(n);
    amp[0] = double(sum / float(n));
    // n is a power of two, so its reciprocal is exact and multiplying by it
    // gives what dividing gives.
    float const inverse = 1.0f / twiceN;
    fftwf_complex const *out = buffers.out;
    // A real record's transform is conjugate-symmetric, so X[n - k] is the
    // conjugate of X[k] and the two halves of the spectrum are equal.
    int k = 1;
#if defined(__SSE2__)
    // Four bins at a time with the same single-precision steps (and the
    // same correctly rounded square root) as the bins one by one.
    __m128 const scale = _mm_set1_ps(inverse);
    __m128 const two = _mm_set1_ps(2.0f);
    for (; k + 4 <= n / 2 + 1; k += 4) {
        __m128 const first = _mm_loadu_ps(&out[k][0]); // re k, im k, re k+1, im k+1
        __m128 const second = _mm_loadu_ps(&out[k + 2][0]);
        __m128 const re = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
        __m128 const im = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
        __m128 const a = _mm_mul_ps(_mm_add_ps(re, re), scale);
        __m128 const b = _mm_mul_ps(_mm_add_ps(im, im), scale);
        __m128 const magnitude
            = _mm_mul_ps(two, _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(a, a), _mm_mul_ps(b, b))));
        _mm_storeu_pd(amp + k, _mm_cvtps_pd(magnitude));
        _mm_storeu_pd(amp + k + 2, _mm_cvtps_pd(_mm_movehl_ps(magnitude, magnitude)));
    }
#endif
    for (; k <= n / 2; ++k) {
        float const a = (out[k][0] + out[k][0]) * inverse;
        float const b = (out[k][1] + out[k][1]) * inverse;
        amp[k] = double(2.0f * std::sqrt(a * a + b * b));
    }
    int m = n / 2 + 1;
#if defined(__SSE2__)
    // Two at a time: amp[m], amp[m + 1] are amp[n - m], amp[n - m - 1].
    for (; m + 2 <= n; m += 2) {
        __m128d const pair = _mm_loadu_pd(amp + n - m - 1);
        _mm_storeu_pd(amp + m, _mm_shuffle_pd(pair, pair, 1));
    }
#endif
    for (; m < n; ++m)
        amp[m] = amp[n - m];
    return amplitudes;
}

} // namespace Spectrane
