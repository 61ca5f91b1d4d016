#include "flicker.h"

#include <spectrane/maths/extremes.h>
#include <spectrane/maths/fouriertransform.h>
#include <spectrane/maths/widevectors.h>

#include <QDataStream>
#include <QTextStream>
#include <QVariant>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Spectrane {
namespace Internal {

namespace {

#if defined(__SSE2__)
// The extremes of a cycle's samples, their sum and the sum of their parts
// below the level.
struct CycleSums
{
    double maximum;
    double minimum;
    double total;
    double below;
};

// Each quantity's two lanes put together: the larger and the smaller of
// the extremes' lanes, the first lane plus the second of each sum's.
inline void reduceLanes(__m128d high, __m128d low, __m128d total, __m128d below, CycleSums &sums)
{
    double lanes[4][2];
    _mm_storeu_pd(lanes[0], high);
    _mm_storeu_pd(lanes[1], low);
    _mm_storeu_pd(lanes[2], total);
    _mm_storeu_pd(lanes[3], below);
    sums.maximum = std::max(lanes[0][0], lanes[0][1]);
    sums.minimum = std::min(lanes[1][0], lanes[1][1]);
    sums.total = lanes[2][0] + lanes[2][1];
    sums.below = lanes[3][0] + lanes[3][1];
}

// Samples i, i + 1, ... up to e in whole eights and then one whole four,
// two samples in each of two registers per extreme and four per sum; the
// index after the last four. Each sum's additions form two chains, one for
// the first four samples of an eight and one for the second, so that an
// addition does not wait for the one before it. maxpd(v, m) and minpd(v, m)
// give what std::max(m, v) and std::min(m, v) give and minpd(level, v) what
// std::min(v, level) gives. The extremes are those of one search; the sums
// are added in another order than one by one, which can change their last
// bits only.
int sumCycleInPairs(double const *x, int i, int e, double levelValue, CycleSums &sums)
{
    __m128d const level = _mm_set1_pd(levelValue);
    __m128d const zero = _mm_setzero_pd();
    __m128d high0 = _mm_set1_pd(sums.maximum), high1 = high0;
    __m128d low0 = _mm_set1_pd(sums.minimum), low1 = low0;
    __m128d total[4] = { zero, zero, zero, zero };
    __m128d below[4] = { zero, zero, zero, zero };
    auto four = [&](int at, int chain) {
        __m128d const v0 = _mm_loadu_pd(x + at);
        __m128d const v1 = _mm_loadu_pd(x + at + 2);
        high0 = _mm_max_pd(v0, high0);
        high1 = _mm_max_pd(v1, high1);
        low0 = _mm_min_pd(v0, low0);
        low1 = _mm_min_pd(v1, low1);
        __m128d const m0 = _mm_min_pd(level, v0);
        __m128d const m1 = _mm_min_pd(level, v1);
        total[chain] = _mm_add_pd(total[chain], v0);
        total[chain + 1] = _mm_add_pd(total[chain + 1], v1);
        below[chain] = _mm_add_pd(below[chain], m0);
        below[chain + 1] = _mm_add_pd(below[chain + 1], m1);
    };
    for (; i + 7 <= e; i += 8) {
        four(i, 0);
        four(i + 4, 2);
    }
    if (i + 3 <= e) {
        four(i, 0);
        i += 4;
    }
    reduceLanes(_mm_max_pd(high0, high1), _mm_min_pd(low0, low1),
                _mm_add_pd(_mm_add_pd(total[0], total[2]), _mm_add_pd(total[1], total[3])),
                _mm_add_pd(_mm_add_pd(below[0], below[2]), _mm_add_pd(below[1], below[3])), sums);
    return i;
}
#endif

#if defined(SPECTRANE_WIDE_VECTORS)
// The same with the two registers of each extreme, and each pair of a sum's
// registers, as the halves of one.
SPECTRANE_WIDE int sumCycleInFours(double const *x, int i, int e, double levelValue,
                                   CycleSums &sums)
{
    __m256d const level = _mm256_set1_pd(levelValue);
    __m256d const zero = _mm256_setzero_pd();
    __m256d high = _mm256_set1_pd(sums.maximum);
    __m256d low = _mm256_set1_pd(sums.minimum);
    __m256d total[2] = { zero, zero };
    __m256d below[2] = { zero, zero };
    for (; i + 7 <= e; i += 8) {
        __m256d const v0 = _mm256_loadu_pd(x + i);
        __m256d const v1 = _mm256_loadu_pd(x + i + 4);
        high = _mm256_max_pd(v1, _mm256_max_pd(v0, high));
        low = _mm256_min_pd(v1, _mm256_min_pd(v0, low));
        __m256d const m0 = _mm256_min_pd(level, v0);
        __m256d const m1 = _mm256_min_pd(level, v1);
        total[0] = _mm256_add_pd(total[0], v0);
        total[1] = _mm256_add_pd(total[1], v1);
        below[0] = _mm256_add_pd(below[0], m0);
        below[1] = _mm256_add_pd(below[1], m1);
    }
    if (i + 3 <= e) {
        __m256d const v = _mm256_loadu_pd(x + i);
        high = _mm256_max_pd(v, high);
        low = _mm256_min_pd(v, low);
        __m256d const m = _mm256_min_pd(level, v);
        total[0] = _mm256_add_pd(total[0], v);
        below[0] = _mm256_add_pd(below[0], m);
        i += 4;
    }
    reduceLanes(largerOfHalves(high), smallerOfHalves(low),
                sumOfHalves(_mm256_add_pd(total[0], total[1])),
                sumOfHalves(_mm256_add_pd(below[0], below[1])), sums);
    return i;
}
#endif

} // namespace

class FlickerPrivate
{
public:
    explicit FlickerPrivate(Flicker *owner)
        : owner(owner)
    { }

    void analyse(bool findExtremes);
    void computeSpectrum(bool findExtremes);
    void analyseSpectrum();
    void findFlickerFrequency();
    void measureCycles();

    double weight(double bin) const;
    double level(int bin) const;
    void measureSegment(QVector<double> const &x, double x1, double x2, double mid,
                        double sums[4]) const;

    static double coarseMedian(QVector<double> const &v, int from, int to, int halfWidth);
    static double fineMedian(double const *w, int count, int from, int to, int halfWidth);

    QVector<double> frequencyAmplitudes;
    // The spectrum's extremes, found while the transform's output was
    // turned into it; not found for a spectrum given as it is.
    FourierTransform::BinExtremes bins;
    bool binsFound = false;
    double minimumAmplitude = 0.0;
    double maximumAmplitude = 0.0;
    double totalAmplitude = 0.0;
    double dcLevel = 0.0;
    double minimumBin = 0.0;
    double peakPosition = 0.0;
    double levelBin = 0.0;
    double flickerFrequency = 0.0;
    double percentFlicker = 0.0;
    double modulationToMaximum = 0.0;
    double modulationToDC = 0.0;
    double flickerIndex = 0.0;
    int status = 0;
    double maximumFlickerSearchFrequency = 120.0;
    Flicker *owner;
};

void FlickerPrivate::analyse(bool findExtremes)
{
    computeSpectrum(findExtremes);
    analyseSpectrum();
    findFlickerFrequency();
    measureCycles();
}

// With findExtremes, the record's extremes come from the pass that converts
// its samples for the transform, one pass over them instead of two.
void FlickerPrivate::computeSpectrum(bool findExtremes)
{
    // A record with a NaN or infinite sample has no meaningful spectrum: the
    // transform refuses it, and every result stays 0.
    FourierTransform::SampleExtremes extremes;
    QVector<double> amplitudes = FourierTransform::amplitudeSpectrum(
        owner->timeAmplitudes(), findExtremes ? &extremes : nullptr, &bins);
    if (findExtremes)
        owner->takeExtremes(extremes.largestIndex, extremes.smallestIndex);
    binsFound = !amplitudes.isEmpty();
    if (!amplitudes.isEmpty())
        frequencyAmplitudes = amplitudes;
}

double FlickerPrivate::weight(double bin) const
{
    int const samples = owner->timeAmplitudes().size();
    if (samples == 0)
        return 0.0;
    return Flicker::scalingFactor(bin * owner->samplingRate() / samples);
}

double FlickerPrivate::level(int bin) const
{
    double const v = weight(bin) * frequencyAmplitudes.at(bin);
    if (dcLevel > 0 && v != 0)
        return 20.0 * std::log10(v / dcLevel);
    return 0.0;
}

void FlickerPrivate::analyseSpectrum()
{
    int const n = frequencyAmplitudes.size();
    int const samples = owner->timeAmplitudes().size();
    dcLevel = 0.0;
    if (n > 0) {
        dcLevel = frequencyAmplitudes.at(0);
        frequencyAmplitudes[0] = 0.0;
    }
    minimumAmplitude = maximumAmplitude = totalAmplitude = 0.0;
    minimumBin = peakPosition = levelBin = 0.0;
    int const half = n / 2;
    double const deltaF = samples > 0 ? owner->samplingRate() / samples : 0.0;
    double const *amp = frequencyAmplitudes.constData();

    int peakBin = 0;
    if (n >= 4) {
        bool const timed = owner->samplingInterval() != 0.0;
        bool const levels = dcLevel > 0;
        // Bins 1 .. half - 1. The searched band is a run from bin 1: the
        // frequency of a bin (0 without a sampling interval) grows with it.
        int band = half;
        if (!(maximumFlickerSearchFrequency <= 0)) {
            double const limit = maximumFlickerSearchFrequency + 2.0;
            band = 1;
            while (band < half && (timed ? band * deltaF : 0.0) <= limit)
                ++band;
        }
        // In each search the first bin of equal values counts, as in one
        // search over the bins in order: the extreme is found first, then
        // where it occurs first.
        double largest;
        int largestBin;
        int smallestBin;
        if (binsFound) {
            largest = bins.largest;
            largestBin = bins.largestBin;
            minimumAmplitude = bins.smallest;
            smallestBin = bins.smallestBin;
            totalAmplitude = bins.total;
        } else {
            extremePlacesOf(amp, 1, half, amp[1], 1, &largest, &largestBin, &minimumAmplitude,
                            &smallestBin, &totalAmplitude);
        }
        minimumBin = qMax(1, smallestBin);
        if (band < half) {
            largest = largestOf(amp, 1, band, amp[1]);
            largestBin = firstIndexOf(amp, 1, band, largest);
        }
        maximumAmplitude = largest;
        peakBin = qMax(1, largestBin);
        // The strongest level 20 log10(w amp / DC) is found on w amp, without
        // taking logarithms; the weight is constant from 60 Hz on, where most
        // bins lie. A bin without weighted amplitude has no level (minus
        // infinity) and cannot outrank a real component with its negative
        // level; with no DC level every level is 0 dB and the first bin
        // stays.
        levelBin = 1;
        if (levels) {
            double strongest = samples > 0 ? Flicker::scalingFactor(deltaF) * amp[1] : 0.0;
            int k = 1;
            for (; k < band && !(k * deltaF >= 60.0); ++k) {
                double const weighted = Flicker::scalingFactor(k * deltaF) * amp[k];
                if (weighted > strongest) {
                    strongest = weighted;
                    levelBin = k;
                }
            }
            double const farWeight = Flicker::scalingFactor(60.0);
            // A positive weight keeps the order of the values it scales
            // (rounding keeps it too): when the largest amplitude first lies
            // at k or beyond, the largest weighted one from k on is it
            // weighted, and the bins need not be looked through again.
            double farStrongest;
            if (largestBin >= k) {
                double const weighted = farWeight * maximumAmplitude;
                farStrongest = strongest < weighted ? weighted : strongest;
            } else {
                farStrongest = largestScaledOf(amp, k, band, farWeight, strongest);
            }
            if (farStrongest > strongest)
                levelBin = firstIndexOfScaled(amp, k, band, farWeight, farStrongest);
        }
    }
    peakPosition = peakBin;
    if (n > 1) {
        int const lo = peakBin - 10 >= 0 ? peakBin - 10 : 1;
        int const hi = peakBin + 10 <= half ? peakBin + 10 : half - 1;
        if (lo < hi)
            peakPosition = coarseMedian(frequencyAmplitudes, lo, hi, 4);
    }
}

void FlickerPrivate::findFlickerFrequency()
{
    int const n = frequencyAmplitudes.size();
    flickerFrequency = 0.0;
    if (n == 0)
        return;
    double const start = std::trunc(peakPosition - 10);
    int const lo = start > 0 ? int(start) : 0;
    int const count = std::max(0, std::min(20, n - lo));
    double const *window = frequencyAmplitudes.constData() + std::min(lo, n);
    flickerFrequency
        = owner->samplingRate() / n * (lo + fineMedian(window, count, 0, count - 1, 4));
    // A window without any signal (a steady light) puts the median half a
    // bin before its first bin: there is no flicker to give a frequency.
    if (flickerFrequency < 0.0)
        flickerFrequency = 0.0;
}

void FlickerPrivate::measureSegment(QVector<double> const &samples, double x1, double x2,
                                    double mid, double sums[4]) const
{
    int const n = samples.size();
    double const *x = samples.constData();
    int const s = std::max(0, int(std::ceil(x1)));
    int const e = std::min(int(std::floor(x2)), n - 1);
    if (s >= n)
        return;

    double values[2];
    int extra = 0;
    if (s - x1 > 0 && s >= 1)
        values[extra++] = x[s - 1] + (x[s] - x[s - 1]) * (x1 - (s - 1));
    if (x2 - e > 0 && e >= 0 && e + 1 < n)
        values[extra++] = x[e] + (x[e + 1] - x[e]) * (x2 - e);

    // With a level given, the extremes, the sum and the parts below the
    // level are gathered in one pass over the cycle. The parts above the
    // level are the sum less those below: each sample's part below is at
    // most the sample, and the two sums are added in the same order, so the
    // difference is never negative.
    double maximum = x[s];
    double minimum = x[s];
    double total = 0.0;
    double below = 0.0;
    bool const levelGiven = !(mid <= 0);
    double levelValue = mid;
    // Written without a branch: the samples of a cycle cross the level
    // back and forth.
    auto account = [&](double v) {
        total += v;
        below += std::min(v, levelValue);
    };
    if (levelGiven) {
        // Several samples at a time, so that no sample waits for the one
        // before. The extremes are those of one search; the sums are added
        // in another order, which can change their last bits only.
        int i = s;
#if defined(__SSE2__)
        CycleSums sums { maximum, minimum, total, below };
#if defined(SPECTRANE_WIDE_VECTORS)
        if (wideVectors())
            i = sumCycleInFours(x, i, e, levelValue, sums);
        else
#endif
            i = sumCycleInPairs(x, i, e, levelValue, sums);
        maximum = sums.maximum;
        minimum = sums.minimum;
        total = sums.total;
        below = sums.below;
#endif
        for (; i <= e; ++i) {
            double const v = x[i];
            maximum = std::max(maximum, v);
            minimum = std::min(minimum, v);
            account(v);
        }
    } else {
        for (int i = s; i <= e; ++i) {
            maximum = std::max(maximum, x[i]);
            minimum = std::min(minimum, x[i]);
        }
    }
    for (int i = 0; i < extra; ++i) {
        maximum = std::max(maximum, values[i]);
        minimum = std::min(minimum, values[i]);
    }

    double const range = maximum - minimum;
    if (maximum + minimum > 0)
        sums[0] += range * 100.0 / (maximum + minimum);
    if (maximum > 0)
        sums[1] += range * 100.0 / maximum;
    if (dcLevel > 0)
        sums[2] += range * 100.0 / dcLevel;

    if (!levelGiven) {
        // The cycle's own mean stands for the level.
        int const a = std::max(0, int(std::trunc(x1)));
        int const b = std::min(n - 1, int(std::trunc(x2)));
        int const count = int(std::trunc(x2)) - int(std::trunc(x1)) + 1;
        double sum = 0.0;
        for (int i = a; i <= b; ++i)
            sum += x[i];
        levelValue = count > 0 ? sum / count : 0.0;
        for (int i = s; i <= e; ++i)
            account(x[i]);
    }
    for (int i = 0; i < extra; ++i)
        account(values[i]);
    double const above = total - below;
    if (above + below > 0)
        sums[3] += above / (above + below);
}

void FlickerPrivate::measureCycles()
{
    percentFlicker = modulationToMaximum = modulationToDC = flickerIndex = 0.0;
    QVector<double> const samples = owner->timeAmplitudes();
    int const n = samples.size();
    if (flickerFrequency == 0.0 || n == 0)
        return;
    double const maximum = owner->maximumAmplitude();
    double const minimum = owner->minimumAmplitude();
    double const mid = minimum + (maximum - minimum) * 0.5;
    double const cycles = std::floor(owner->cycleCount(flickerFrequency));
    double const samplesPerCycle = owner->samplingRate() / flickerFrequency;
    if (!(cycles > 0) || !std::isfinite(cycles) || !(samplesPerCycle > 0)
        || !std::isfinite(samplesPerCycle)) {
        status = 1;
        return;
    }

    double sums[4] = { 0.0, 0.0, 0.0, 0.0 };
    int counted = 0;
    double start = 0.0;
    // Once a cycle starts at or after the last sample no later one can fit.
    for (double c = 0; c < cycles && start < n - 1; ++c) {
        double const end = start + samplesPerCycle;
        if (end < n - 1) {
            measureSegment(samples, start, end, mid, sums);
            ++counted;
        }
        start = end;
    }
    if (counted > 0) {
        percentFlicker = sums[0] / counted;
        modulationToMaximum = sums[1] / counted;
        modulationToDC = sums[2] / counted;
        flickerIndex = sums[3] / counted;
    } else {
        status = 1;
    }
}

double FlickerPrivate::coarseMedian(QVector<double> const &v, int from, int to, int halfWidth)
{
    if (from > to || halfWidth < 0)
        return 0.0;
    int const s = std::max(from, 0);
    int const e = std::min(to, v.size() - 1);
    if (s > e)
        return 0.0;
    int p = s;
    for (int i = s + 1; i <= e; ++i) {
        if (v.at(i) > v.at(p))
            p = i;
    }
    int const a = std::max(p - halfWidth, s);
    int const b = std::min(p + halfWidth, e);
    double half = 0.0;
    for (int i = a; i <= b; ++i)
        half += v.at(i);
    half *= 0.5;
    double sum = 0.0;
    for (int i = a; i <= b; ++i) {
        double const step = v.at(i) / 100.0;
        for (int j = 0; j < 100; ++j) {
            sum += step;
            if (sum >= half)
                return i - 0.5 + (10.0 * (j - 1) - 1.0) / 1000.0;
        }
    }
    return 0.0;
}

double FlickerPrivate::fineMedian(double const *w, int count, int from, int to, int halfWidth)
{
    int p = from;
    double largest = 0.0;
    for (int i = std::max(from, 0); i <= to && i < count; ++i) {
        if (w[i] > largest) {
            largest = w[i];
            p = i;
        }
    }
    int const a = std::max(0, p - halfWidth);
    int const b = p + halfWidth;
    if (a >= count || a > b)
        return 0.0;
    double half = 0.0;
    for (int i = a; i <= std::min(b, count - 1); ++i)
        half += w[i];
    half *= 0.5;
    double sum = 0.0;
    for (int i = a; i <= b && i < count; ++i) {
        double const step = w[i] / 100.0;
        for (int j = 0; j < 100; ++j) {
            sum += step;
            if (sum < half)
                continue;
            sum -= step;
            double const tenth = w[i] / 1000.0;
            int d = 9;
            for (int t = 1; t <= 10; ++t) {
                sum += tenth;
                if (sum >= half) {
                    d = t - 2;
                    break;
                }
            }
            return i - 0.5 + (10.0 * (j - 1) + d) / 1000.0;
        }
    }
    return 0.0;
}

} // namespace Internal

Flicker::Flicker()
    : d(new Internal::FlickerPrivate(this))
{ }

Flicker::Flicker(double samplingInterval, QVector<double> samples, double minimumLimit,
                 double maximumLimit, double maximumFlickerSearchFrequency)
    : Temporal(samplingInterval, std::move(samples), minimumLimit, maximumLimit, ExtremesLater {})
    , d(new Internal::FlickerPrivate(this))
{
    d->maximumFlickerSearchFrequency = maximumFlickerSearchFrequency;
    d->analyse(true);
}

Flicker::Flicker(double samplingInterval, QVector<double> samples, double minimumLimit,
                 double maximumLimit, double maximumFlickerSearchFrequency,
                 double calibrationFactor, PhotometricType type)
    : Temporal(samplingInterval, std::move(samples), minimumLimit, maximumLimit, calibrationFactor,
               type, ExtremesLater {})
    , d(new Internal::FlickerPrivate(this))
{
    d->maximumFlickerSearchFrequency = maximumFlickerSearchFrequency;
    d->analyse(true);
}

Flicker::Flicker(Temporal const &temporal, double maximumFlickerSearchFrequency)
    : Temporal(temporal)
    , d(new Internal::FlickerPrivate(this))
{
    // The series keeps the extremes it has.
    d->maximumFlickerSearchFrequency = maximumFlickerSearchFrequency;
    d->analyse(false);
}

Flicker::Flicker(Flicker const &other)
    : Temporal(other)
    , d(new Internal::FlickerPrivate(*other.d))
{
    d->owner = this;
}

Flicker &Flicker::operator=(Flicker const &other)
{
    if (this == &other)
        return *this;
    Temporal::operator=(other);
    *d = *other.d;
    d->owner = this;
    return *this;
}

Flicker::~Flicker()
{
    delete d;
}

Flicker Flicker::fromFrequencyData(double samplingInterval, QVector<double> frequencyAmplitudes,
                                   double minimumLimit, double maximumLimit,
                                   double maximumFlickerSearchFrequency)
{
    Flicker flicker(samplingInterval, QVector<double>(frequencyAmplitudes.size(), 0.0),
                    minimumLimit, maximumLimit, maximumFlickerSearchFrequency);
    flicker.d->frequencyAmplitudes = std::move(frequencyAmplitudes);
    flicker.d->binsFound = false;
    flicker.d->status = 0;
    flicker.d->analyseSpectrum();
    flicker.d->findFlickerFrequency();
    flicker.d->measureCycles();
    return flicker;
}

bool Flicker::isEmpty() const
{
    if (!d->frequencyAmplitudes.isEmpty())
        return false;
    return Temporal::isEmpty();
}

bool Flicker::isValid() const
{
    return !isEmpty();
}

double Flicker::flickerFrequency() const
{
    return d->flickerFrequency;
}

double Flicker::flickerLevel() const
{
    int const p = int(std::floor(d->levelBin + 0.5));
    if (p < 0 || p >= d->frequencyAmplitudes.size())
        return 0.0;
    return d->level(p);
}

double Flicker::percentFlicker() const
{
    return d->percentFlicker;
}

double Flicker::flickerIndex() const
{
    return d->flickerIndex;
}

double Flicker::flickerModulationAmplitude() const
{
    double const g = scalingFactor(d->flickerFrequency);
    double const m = g * d->modulationToMaximum;
    return m < 13.0 ? g * d->modulationToDC : m;
}

int Flicker::status() const
{
    return d->status;
}

QVector<double> Flicker::frequencyAmplitudes() const
{
    return d->frequencyAmplitudes;
}

// Worked out when asked for: most analyses never show them.
QVector<double> Flicker::frequencies() const
{
    int const n = d->frequencyAmplitudes.size();
    QVector<double> result(n / 2, 0.0);
    int const samples = timeAmplitudes().size();
    if (n >= 4 && samplingInterval() != 0.0) {
        double const deltaF = samples > 0 ? samplingRate() / samples : 0.0;
        for (int k = 1; k < n / 2; ++k)
            result[k] = k * deltaF;
    }
    return result;
}

double Flicker::maximumflickerSearchFrequency() const
{
    return d->maximumFlickerSearchFrequency;
}

double Flicker::maximumFrequency() const
{
    return d->maximumAmplitude;
}

double Flicker::minimumFrequency() const
{
    return d->minimumAmplitude;
}

double Flicker::totalFrequencyAmplitude() const
{
    return d->totalAmplitude;
}

double Flicker::flickerDCLevel() const
{
    return d->dcLevel;
}

double Flicker::minimumFrequencyIndex() const
{
    return d->minimumBin;
}

double Flicker::maximumFrequencyIndex() const
{
    return d->peakPosition;
}

double Flicker::maximumFlickerLevelIndex() const
{
    return d->levelBin;
}

bool Flicker::isSimilar(Flicker const &other) const
{
    return Temporal::isSimilar(other);
}

bool Flicker::operator==(Flicker const &other) const
{
    return d->frequencyAmplitudes == other.d->frequencyAmplitudes;
}

double &Flicker::operator[](int k)
{
    return d->frequencyAmplitudes[k];
}

double Flicker::operator[](int k) const
{
    return d->frequencyAmplitudes.at(k);
}

double Flicker::cycleCount(double frequency) const
{
    return samplingInterval() * timeAmplitudes().size() * frequency;
}

namespace {

// The samples of one cycle of a frequency, as the per-cycle measures see
// them: whole samples first .. last plus an interpolated end value.
struct CycleSelection
{
    bool valid = false;
    int first = 0;
    int last = -1;
    bool hasEnd = false;
    double endValue = 0.0;
    double endFraction = 0.0;
};

CycleSelection selectCycle(Flicker const &flicker, double frequency, int cycle)
{
    CycleSelection selection;
    if (flicker.samplingRate() <= 0)
        return selection;
    double const cycles = flicker.cycleCount(frequency);
    QVector<double> const x = flicker.timeAmplitudes();
    int const n = x.size();
    if (!(cycles > 0) || !std::isfinite(cycles) || n == 0)
        return selection;
    double const samplesPerCycle = n / cycles;
    double const c = (cycle >= 0 && cycle <= cycles) ? cycle : std::trunc(cycles * 0.5);
    double const first = std::trunc(c * samplesPerCycle);
    double const last = (c + 1) * samplesPerCycle - 1;
    double const e = std::floor(last);
    double const fraction = last - e;
    if (!(first < n))
        return selection;
    selection.first = int(first);
    // Only the samples that exist are measured when the cycle runs past the end.
    selection.last = e < n - 1 ? int(e) : n - 1;
    if (selection.last < selection.first)
        return selection;
    if (fraction != 0 && e + 1 < n && e >= 0) {
        int const ie = int(e);
        selection.hasEnd = true;
        selection.endFraction = fraction;
        selection.endValue = x[ie] + (x[ie + 1] - x[ie]) * fraction;
    }
    selection.valid = true;
    return selection;
}

bool cycleExtremes(Flicker const &flicker, CycleSelection const &selection, double &maximum,
                   double &minimum)
{
    if (!selection.valid)
        return false;
    QVector<double> const x = flicker.timeAmplitudes();
    maximum = minimum = x[selection.first];
    for (int i = selection.first; i <= selection.last; ++i) {
        maximum = std::max(maximum, x[i]);
        minimum = std::min(minimum, x[i]);
    }
    if (selection.hasEnd) {
        maximum = std::max(maximum, selection.endValue);
        minimum = std::min(minimum, selection.endValue);
    }
    return true;
}

} // namespace

double Flicker::averageArea(double frequency, int cycle) const
{
    CycleSelection const selection = selectCycle(*this, frequency, cycle);
    if (!selection.valid)
        return 0.0;
    QVector<double> const x = timeAmplitudes();
    double count = 0.0;
    double sum = 0.0;
    for (int i = selection.first; i <= selection.last; ++i) {
        sum += x[i];
        count += 1.0;
    }
    if (selection.hasEnd) {
        count += selection.endFraction;
        sum += selection.endValue;
    }
    return count > 0 ? sum / count : 0.0;
}

double Flicker::percentFlicker(double frequency, int cycle, int) const
{
    double maximum = 0.0;
    double minimum = 0.0;
    if (!cycleExtremes(*this, selectCycle(*this, frequency, cycle), maximum, minimum))
        return 0.0;
    return maximum + minimum > 0 ? (maximum - minimum) * 100.0 / (maximum + minimum) : 0.0;
}

double Flicker::flickerIndex(double frequency, int cycle, int) const
{
    CycleSelection const selection = selectCycle(*this, frequency, cycle);
    if (!selection.valid)
        return 0.0;
    double const mean = averageArea(frequency, cycle);
    QVector<double> const x = timeAmplitudes();
    double above = 0.0;
    double below = 0.0;
    auto account = [&](double v) {
        if (v >= mean)
            above += v - mean;
        below += std::min(v, mean);
    };
    for (int i = selection.first; i <= selection.last; ++i)
        account(x[i]);
    if (selection.hasEnd)
        account(selection.endValue);
    return above + below > 0 ? above / (above + below) : 0.0;
}

double Flicker::flickerModulationAmplitude(double frequency, int cycle, int) const
{
    double maximum = 0.0;
    double minimum = 0.0;
    if (!cycleExtremes(*this, selectCycle(*this, frequency, cycle), maximum, minimum))
        return 0.0;
    double const g = scalingFactor(frequency);
    if (maximum > 0) {
        double const m = (maximum - minimum) * 100.0 / maximum * g;
        if (m >= 13.0)
            return m;
    }
    double const dc = flickerDCLevel();
    return dc > 0 ? g * (maximum - minimum) * 100.0 / dc : 0.0;
}

double Flicker::scalingFactor(double frequency)
{
    // Weights at 20, 30, 40, 50 and 60 Hz (0, -3, -6, -12 and -40 dB).
    static double const points[5]
        = { 1.0, double(0.708f), double(0.501f), double(0.251f), double(0.01f) };
    if (!(frequency >= 20.0))
        return 1.0;
    if (frequency >= 60.0)
        return points[4];
    int const segment = std::min(3, int((frequency - 20.0) / 10.0));
    double const f0 = 20.0 + 10.0 * segment;
    return (frequency - f0) * (points[segment + 1] - points[segment]) / 10.0 + points[segment];
}

Flicker Flicker::simulate(TemporalSimulationType type)
{
    QVector<double> samples;
    double rate = 0.0;
    double maximumLimit = 0.0;
    switch (type) {
    case 0:
        samples.resize(64);
        for (int i = 0; i < 64; ++i)
            samples[i] = i < 48 ? 100.0 : 0.0;
        rate = 960.0;
        maximumLimit = 100.0;
        break;
    case 1:
    case 2:
        samples.resize(1024);
        for (int i = 0; i < 1024; ++i) {
            double const phase = i * 0.018407769454627694;
            samples[i] = 50.0 * (type == 1 ? std::sin(phase) : std::cos(phase)) + 50.0;
        }
        rate = 40960.0;
        maximumLimit = 50.0;
        break;
    case 3:
        samples.resize(1024);
        for (int i = 0; i < 1024; ++i) {
            long const r = long(std::floor(i * 0.005859375 + 0.5));
            samples[i] = (r % 2) ? 0.0 : 100.0;
        }
        rate = 40960.0;
        maximumLimit = 50.0;
        break;
    case 4:
        samples.resize(1024);
        for (int i = 0; i < 1024; ++i) {
            float const f = float(i) * 0.005859375f;
            float const r = std::floor(f + 0.5f);
            double const sign = (long(r) % 2) ? -1.0 : 1.0;
            samples[i] = double(f - r) * sign * 100.0 + 50.0;
        }
        rate = 40960.0;
        maximumLimit = 50.0;
        break;
    default:
        return Flicker(0.0, QVector<double>(), 0.0, 0.0, 0.0);
    }
    return Flicker(1.0 / rate, samples, 0.0, maximumLimit, 0.0);
}

double Flicker::maximumPercentFlicker(double frequency)
{
    return 0.16 * frequency - 5.6;
}

double Flicker::stroboscopicEffectDetection(double frequency, double percentFlicker)
{
    return 100.0 * (25.0 * percentFlicker + 140.0) / (25.0 * percentFlicker + frequency + 140.0);
}

double Flicker::stroboscopicEffectBorderlineFrequency(double percentFlicker)
{
    return 130.0 * std::log(percentFlicker) - 73.0;
}

double Flicker::stroboscopicEffectAcceptability(double frequency, double borderlineFrequency)
{
    return 2.0 - 4.0 / (frequency / borderlineFrequency + 1.0);
}

double Flicker::scaleToObserver(double amplitude, double frequency, double dcLevel)
{
    if (dcLevel == 0.0)
        return 0.0;
    return 20.0 * std::log10(2.0 * scalingFactor(frequency) * amplitude / dcLevel);
}

QTextStream &operator<<(QTextStream &stream, Flicker const &)
{
    return stream;
}

QTextStream &operator>>(QTextStream &stream, Flicker &)
{
    return stream;
}

QDataStream &operator<<(QDataStream &stream, Flicker const &)
{
    stream << QVariant();
    return stream;
}

QDataStream &operator>>(QDataStream &stream, Flicker &)
{
    QVariant ignored;
    stream >> ignored;
    return stream;
}

QVariant &operator<<(QVariant &variant, Flicker const &)
{
    variant = QVariantMap();
    return variant;
}

QVariant const &operator>>(QVariant const &variant, Flicker &)
{
    variant.toMap();
    return variant;
}

} // namespace Spectrane
