#include "fouriertransform.h"

#include <fftw3.h>

#include <array>
#include <cmath>
#include <mutex>

namespace Spectrane {
namespace Internal {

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

struct FloatBuffers
{
    explicit FloatBuffers(int n)
        : in(fftwf_alloc_real(n))
        , out(fftwf_alloc_complex(n / 2 + 1))
    {
    }
    ~FloatBuffers()
    {
        fftwf_free(in);
        fftwf_free(out);
    }
    FloatBuffers(FloatBuffers const &) = delete;
    FloatBuffers &operator=(FloatBuffers const &) = delete;

    float *in;
    fftwf_complex *out;
};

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
    FloatBuffers buffers(n);
    if (!plan || !buffers.in || !buffers.out)
        return {};

    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        buffers.in[i] = float(samples.at(i));
        sum += buffers.in[i];
    }
    fftwf_execute_dft_r2c(plan, buffers.in, buffers.out);

    QVector<double> amplitudes(n);
    double *amp = amplitudes.data();
    float const twiceN = 2.0f * float(n);
    amp[0] = double(sum / float(n));
    // A real record's transform is conjugate-symmetric, so X[n - k] is the
    // conjugate of X[k] and the two halves of the spectrum are equal.
    for (int k = 1; k <= n / 2; ++k) {
        float const a = (buffers.out[k][0] + buffers.out[k][0]) / twiceN;
        float const b = (buffers.out[k][1] + buffers.out[k][1]) / twiceN;
        amp[k] = double(2.0f * std::sqrt(a * a + b * b));
    }
    for (int k = n / 2 + 1; k < n; ++k)
        amp[k] = amp[n - k];
    return amplitudes;
}

} // namespace Internal
} // namespace Spectrane
