#pragma once

#include <complex>
#include <vector>

namespace Dsp {

// One second-order section, normalised so that a0 = 1:
// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
struct Biquad
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;

    std::complex<double> response(double normalizedFrequency) const;
};

// A filter realised as second-order sections in series.
class Cascade
{
public:
    int numStages() const { return int(m_stages.size()); }
    Biquad const &stage(int index) const { return m_stages[index]; }
    std::vector<Biquad> const &stages() const { return m_stages; }

    // Complex response at a frequency given as a fraction of the sample rate
    // (0 .. 0.5).
    std::complex<double> response(double normalizedFrequency) const;

protected:
    std::vector<Biquad> m_stages;
};

// Filter state of the direct form II: one pair of delay values per section.
class DirectFormII
{
public:
    void reset(int numStages) { m_state.assign(size_t(numStages) * 2, 0.0); }

    template<typename Sample> void process(Cascade const &cascade, int numSamples, Sample *samples)
    {
        std::vector<Biquad> const &stages = cascade.stages();
        if (m_state.size() != stages.size() * 2)
            reset(int(stages.size()));
        for (int i = 0; i < numSamples; ++i) {
            double x = double(samples[i]);
            double *state = m_state.data();
            for (Biquad const &s : stages) {
                double const w = x - s.a1 * state[0] - s.a2 * state[1];
                x = s.b0 * w + s.b1 * state[0] + s.b2 * state[1];
                state[1] = state[0];
                state[0] = w;
                state += 2;
            }
            samples[i] = Sample(x);
        }
    }

private:
    std::vector<double> m_state;
};

} // namespace Dsp
