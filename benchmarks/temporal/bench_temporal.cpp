// Flicker analysis and Butterworth filtering of a long light waveform, each
// beside the bare operation it is built on.

#include <benchsupport.h>
#include <dspfilters/butterworth.h>
#include <dspfilters/simplefilter.h>
#include <spectrane/temporal/dspfilter.h>
#include <spectrane/temporal/flicker.h>

#include <fftw3.h>

#include <algorithm>
#include <vector>

#include <cmath>

namespace {

constexpr int length = 32768;
constexpr double rate = 32768.0;

QVector<double> waveform()
{
    QVector<double> x(length);
    for (int i = 0; i < length; ++i) {
        double const t = i / rate;
        x[i] = 100.0 + 30.0 * std::sin(2 * M_PI * 120.0 * t) + 5.0 * std::sin(2 * M_PI * 360.0 * t)
            + 0.5 * std::sin(2 * M_PI * 4000.0 * t);
    }
    return x;
}

void benchFlicker(QVector<double> const &x)
{
    // The baseline is FFTW's cheapest form of the same transform: in place,
    // its samples copied into the working array first (an in-place
    // transform overwrites them), as the analysis has to.
    std::vector<float> samples(length);
    for (int i = 0; i < length; ++i)
        samples[i] = float(x[i]);
    float *work = fftwf_alloc_real(length + 2);
    auto *out = reinterpret_cast<fftwf_complex *>(work);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(length, work, out, FFTW_ESTIMATE);
    // The analysis and the transform are timed in alternate rounds (medians
    // of each): timed one after the other, a change in the machine's load
    // between them moved the ratio by half.
    Bench::Comparison const c = Bench::compare(
        [&] {
            Spectrane::Flicker const f(1.0 / rate, x, 0.0, 200.0, 0.0);
            Bench::keep(f.percentFlicker());
        },
        [&] {
            std::copy(samples.begin(), samples.end(), work);
            fftwf_execute(plan);
            Bench::keep(out[1][0]);
        });
    fftwf_destroy_plan(plan);
    fftwf_free(work);
    Bench::report("flicker analysis, 32768 samples", c.ns, "one in-place FFTW transform, 32768",
                  c.baselineNs);
}

void benchFilter(QVector<double> const &x)
{
    Dsp::SimpleFilter<Dsp::Butterworth::LowPass, 1> biquad;
    biquad.setup(2, rate, 1000.0);
    QVector<double> work = x;
    double const single = Bench::nsPerCall([&] {
        biquad.reset();
        double *channels[] = { work.data() };
        biquad.process(length, channels);
        Bench::keep(work[length - 1]);
    });

    Spectrane::DSPFilter filter(2, 1, 8, 1000.0, 0.0);
    double const butterworth = Bench::nsPerCall([&] {
        QVector<double> const y = filter.filter(rate, x);
        Bench::keep(y[length - 1]);
    });
    Bench::report("Butterworth order 8, 32768 samples", butterworth, "one biquad pass, 32768",
                  single);
}

} // namespace

int main()
{
    QVector<double> const x = waveform();
    benchFlicker(x);
    benchFilter(x);
    return 0;
}
