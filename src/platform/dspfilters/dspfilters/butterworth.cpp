/*
 * Turns an order, a sample rate and frequencies into the coefficients of a chain of Biquad
 * sections. Each setup checks its arguments, warps the frequencies onto the analog axis, moves the
 * Prototype poles to the wanted band, maps them to the z-plane with toZ and stores a section per
 * conjugate pair. An odd order adds one section for the real prototype pole. Last, normalise fixes
 * the gain at a reference frequency.
 */
#include "butterworth.h"

#include <cmath>

namespace Dsp {
namespace Butterworth {

namespace {

typedef std::complex<double> Complex;

// Poles of the normalised analog low-pass prototype (cutoff 1 rad/s) in the
// upper half plane, and -1 for an odd order.
struct Prototype
{
    explicit Prototype(int order)
    {
        // The angles lie between 90 and 180 degrees, which keeps the poles stable: order 2 gives
        // 135 degrees, order 3 gives 120 plus the real pole.
        for (int k = 0; k < order / 2; ++k)
            pairs.push_back(std::polar(1.0, M_PI * 0.5 + M_PI * (2 * k + 1) / (2.0 * order)));
        odd = order % 2 == 1;
    }
    std::vector<Complex> pairs;
    bool odd = false;
};

// Bilinear transform for the pre-warped frequency axis s = (z - 1) / (z + 1).
Complex toZ(Complex s)
{
    // Points with a negative real part land inside the unit circle, so stable analog poles stay
    // stable.
    return (1.0 + s) / (1.0 - s);
}

bool validFrequency(double frequency, double sampleRate)
{
    // Both limits are excluded: at half the sample rate the tangent in warp diverges, and at zero
    // the scaled poles would collapse onto z = 1.
    return std::isfinite(frequency) && std::isfinite(sampleRate) && sampleRate > 0 && frequency > 0
        && frequency < sampleRate * 0.5;
}

double warp(double frequency, double sampleRate)
{
    return std::tan(M_PI * frequency / sampleRate);
}

Biquad conjugatePairs(Complex pole, Complex zero)
{
    Biquad b;
    // Expands (1 - r z^-1)(1 - conj(r) z^-1); std::norm is the squared magnitude, so the last
    // coefficient is |r|^2.
    b.b0 = 1.0;
    b.b1 = -2.0 * zero.real();
    b.b2 = std::norm(zero);
    b.a1 = -2.0 * pole.real();
    b.a2 = std::norm(pole);
    return b;
}

// Two real or conjugate poles and two real or conjugate zeros.
Biquad twoPoles(Complex p1, Complex p2, Complex z1, Complex z2)
{
    Biquad b;
    b.b0 = 1.0;
    b.b1 = -(z1 + z2).real();
    b.b2 = (z1 * z2).real();
    b.a1 = -(p1 + p2).real();
    b.a2 = (p1 * p2).real();
    return b;
}

Biquad onePole(double pole, double zero)
{
    Biquad b;
    b.b0 = 1.0;
    b.b1 = -zero;
    b.a1 = -pole;
    return b;
}

// Scales every section to unit gain at the reference frequency, which keeps
// the intermediate values of long cascades in range.
void normalise(std::vector<Biquad> &stages, double normalizedFrequency, double gain)
{
    for (Biquad &stage : stages) {
        double const magnitude = std::abs(stage.response(normalizedFrequency));
        // A zero or non-finite response cannot be scaled to 1, so such a section keeps its
        // coefficients.
        double const scale = magnitude > 0 && std::isfinite(magnitude) ? 1.0 / magnitude : 1.0;
        stage.b0 *= scale;
        stage.b1 *= scale;
        stage.b2 *= scale;
    }
    if (!stages.empty()) {
        stages.front().b0 *= gain;
        stages.front().b1 *= gain;
        stages.front().b2 *= gain;
    }
}

// The two roots of s^2 - b s + c = 0.
void quadraticRoots(Complex b, Complex c, Complex &r1, Complex &r2)
{
    Complex const root = std::sqrt(b * b - 4.0 * c);
    r1 = (b + root) * 0.5;
    r2 = (b - root) * 0.5;
}

bool validOrder(int order)
{
    return order >= 1 && order <= maxOrder;
}

} // namespace

bool LowPass::setup(int order, double sampleRate, double cutoffFrequency)
{
    m_stages.clear();
    if (!validOrder(order) || !validFrequency(cutoffFrequency, sampleRate))
        return false;
    double const w = warp(cutoffFrequency, sampleRate);
    Prototype const prototype(order);
    for (Complex p : prototype.pairs)
        m_stages.push_back(conjugatePairs(toZ(w * p), -1.0));
    if (prototype.odd)
        m_stages.push_back(onePole(toZ(-w).real(), -1.0));
    // At order 1 and a quarter of the sample rate, w = 1 puts the pole at z = 0; 1 + z^-1 is 2 at
    // DC, so b0 and b1 become 0.5.
    normalise(m_stages, 0.0, 1.0);
    return true;
}

bool HighPass::setup(int order, double sampleRate, double cutoffFrequency)
{
    m_stages.clear();
    if (!validOrder(order) || !validFrequency(cutoffFrequency, sampleRate))
        return false;
    double const w = warp(cutoffFrequency, sampleRate);
    Prototype const prototype(order);
    // Since |p| = 1, w / p equals w * conj(p): the poles are those of LowPass, and only the zeros
    // and the reference frequency differ.
    for (Complex p : prototype.pairs)
        m_stages.push_back(conjugatePairs(toZ(w / p), 1.0));
    if (prototype.odd)
        m_stages.push_back(onePole(toZ(-w).real(), 1.0));
    normalise(m_stages, 0.5, 1.0);
    return true;
}

namespace {

bool bandEdges(double sampleRate, double centerFrequency, double widthFrequency, double &w0,
               double &bandwidth, double &centre)
{
    double const low = centerFrequency - widthFrequency * 0.5;
    double const high = centerFrequency + widthFrequency * 0.5;
    if (!(widthFrequency > 0) || !validFrequency(low, sampleRate)
        || !validFrequency(high, sampleRate))
        return false;
    double const w1 = warp(low, sampleRate);
    double const w2 = warp(high, sampleRate);
    // Edges at 1/6 and 1/3 of the sample rate warp to 0.577 and 1.732, so w0 = 1, bandwidth =
    // 1.155 and centre = 0.25.
    w0 = std::sqrt(w1 * w2);
    bandwidth = w2 - w1;
    centre = std::atan(w0) / M_PI;
    return true;
}

} // namespace

bool BandPass::setup(int order, double sampleRate, double centerFrequency, double widthFrequency)
{
    m_stages.clear();
    double w0 = 0, bw = 0, centre = 0;
    if (!validOrder(order)
        || !bandEdges(sampleRate, centerFrequency, widthFrequency, w0, bw, centre))
        return false;
    Prototype const prototype(order);
    Complex s1, s2;
    for (Complex p : prototype.pairs) {
        // Solves p = (s^2 + w0^2) / (bw s) for s. The two roots are not conjugates of each other,
        // so each gets its own section.
        quadraticRoots(p * bw, w0 * w0, s1, s2);
        m_stages.push_back(conjugatePairs(toZ(s1), 1.0));
        // conjugatePairs can only place equal or conjugate zeros; 1 - z^-2 has one at DC and one
        // at Nyquist.
        m_stages.back().b1 = 0.0;
        m_stages.back().b2 = -1.0;
        m_stages.push_back(conjugatePairs(toZ(s2), 1.0));
        m_stages.back().b1 = 0.0;
        m_stages.back().b2 = -1.0;
    }
    if (prototype.odd) {
        // The roots are real when bw > 2 w0 and conjugate when it is smaller; twoPoles takes
        // either.
        quadraticRoots(-bw, w0 * w0, s1, s2);
        m_stages.push_back(twoPoles(toZ(s1), toZ(s2), 1.0, -1.0));
    }
    normalise(m_stages, centre, 1.0);
    return true;
}

bool BandStop::setup(int order, double sampleRate, double centerFrequency, double widthFrequency)
{
    m_stages.clear();
    double w0 = 0, bw = 0, centre = 0;
    if (!validOrder(order)
        || !bandEdges(sampleRate, centerFrequency, widthFrequency, w0, bw, centre))
        return false;
    Complex const notch = toZ(Complex(0.0, w0));
    Prototype const prototype(order);
    Complex s1, s2;
    for (Complex p : prototype.pairs) {
        // The mapping is the inverse of the band-pass one, p = bw s / (s^2 + w0^2), hence the
        // division by p.
        quadraticRoots(bw / p, w0 * w0, s1, s2);
        m_stages.push_back(conjugatePairs(toZ(s1), notch));
        m_stages.push_back(conjugatePairs(toZ(s2), notch));
    }
    if (prototype.odd) {
        quadraticRoots(-bw, w0 * w0, s1, s2);
        m_stages.push_back(twoPoles(toZ(s1), toZ(s2), notch, std::conj(notch)));
    }
    normalise(m_stages, 0.0, 1.0);
    return true;
}

bool LowShelf::setup(int order, double sampleRate, double cutoffFrequency, double gainDb)
{
    m_stages.clear();
    if (!validOrder(order) || !validFrequency(cutoffFrequency, sampleRate)
        || !std::isfinite(gainDb))
        return false;
    double const w = warp(cutoffFrequency, sampleRate);
    // Prototype poles on a circle of radius 1/g and zeros on one of radius g,
    // so that the gain is g^(2 order) at DC and 1 at infinity.
    double const g = std::pow(std::pow(10.0, gainDb / 20.0), 1.0 / (2.0 * order));
    // Order 1 at 20 dB gives g = 3.162, a pole at -w / 3.162 and a zero at -3.162 w, whose ratio
    // is the DC gain of 10.
    Prototype const prototype(order);
    for (Complex p : prototype.pairs)
        m_stages.push_back(conjugatePairs(toZ(w * p / g), toZ(w * p * g)));
    if (prototype.odd)
        m_stages.push_back(onePole(toZ(-w / g).real(), toZ(-w * g).real()));
    normalise(m_stages, 0.5, 1.0);
    return true;
}

} // namespace Butterworth
} // namespace Dsp
