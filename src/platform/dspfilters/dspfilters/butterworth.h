#pragma once

#include <dspfilters/cascade.h>

namespace Dsp {
namespace Butterworth {

// Butterworth designs from the analog prototype by the bilinear transform
// with frequency pre-warping. `setup` returns false and leaves an empty
// cascade (which passes samples unchanged) when an order lies outside
// 1 .. maxOrder or a frequency lies outside the open band 0 .. Nyquist.
enum { maxOrder = 50 };

class LowPass : public Cascade
{
public:
    bool setup(int order, double sampleRate, double cutoffFrequency);
};

class HighPass : public Cascade
{
public:
    bool setup(int order, double sampleRate, double cutoffFrequency);
};

// The pass band spans centreFrequency -/+ widthFrequency / 2; the order is
// that of the prototype, so the filter has twice as many poles.
class BandPass : public Cascade
{
public:
    bool setup(int order, double sampleRate, double centerFrequency, double widthFrequency);
};

class BandStop : public Cascade
{
public:
    bool setup(int order, double sampleRate, double centerFrequency, double widthFrequency);
};

// Gain of `gainDb` below the cutoff and 0 dB at Nyquist; half the gain in
// decibels at the cutoff.
class LowShelf : public Cascade
{
public:
    bool setup(int order, double sampleRate, double cutoffFrequency, double gainDb);
};

} // namespace Butterworth
} // namespace Dsp
