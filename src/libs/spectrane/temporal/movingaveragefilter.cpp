/*
 * Smooths a record by replacing each sample with the mean of a window that starts at it, and
 * estimates how far that smoothing distorts a measured time. filter() needs only the window width,
 * while correction() also needs the sampling rate, which must be set beforehand to turn the width
 * into seconds. The correction is interpolated from a fixed table.
 */
#include "movingaveragefilter.h"

#include "internal/filtersimilarity.h"

#include <algorithm>
#include <cmath>

namespace Spectrane {
namespace Internal {

class MovingAverageFilterPrivate
{
public:
    int average = 5;
    double samplingRate = 1.0;
    bool enabled = true;
};

} // namespace Internal

MovingAverageFilter::MovingAverageFilter()
    : d(new Internal::MovingAverageFilterPrivate)
{ }

MovingAverageFilter::MovingAverageFilter(MovingAverageFilter const &other)
    : IDigitalFilter(other)
    , d(new Internal::MovingAverageFilterPrivate)
{
    d->average = other.d->average;
    d->enabled = other.d->enabled;
}

MovingAverageFilter &MovingAverageFilter::operator=(MovingAverageFilter const &other)
{
    d->average = other.d->average;
    d->enabled = other.d->enabled;
    return *this;
}

MovingAverageFilter::~MovingAverageFilter()
{
    delete d;
}

bool MovingAverageFilter::operator==(MovingAverageFilter const &other) const
{
    return d->average == other.d->average && d->enabled == other.d->enabled;
}

DigitalFilterPtr MovingAverageFilter::clone() const
{
    return DigitalFilterPtr(new MovingAverageFilter(*this));
}

bool MovingAverageFilter::isSimilar(IDigitalFilter const *other)
{
    return Internal::isSimilarFilter(*this, other);
}

bool MovingAverageFilter::isSimilar(QSharedPointer<IDigitalFilter> other)
{
    return isSimilar(other.data());
}

QString MovingAverageFilter::name() const
{
    return QStringLiteral("Moving Window Average");
}

bool MovingAverageFilter::isValid() const
{
    // A window of one sample would return the record unchanged, so averaging starts at two, the
    // same bound that filter() tests.
    return d->average > 1;
}

bool MovingAverageFilter::isEnabled() const
{
    return d->enabled;
}

void MovingAverageFilter::setEnabled(bool enabled)
{
    d->enabled = enabled;
}

QVector<double> MovingAverageFilter::filter(double, QVector<double> samples)
{
    int const w = d->average;
    if (w < 2 || !d->enabled)
        return samples;
    int const n = samples.size();
    QVector<double> out(n);
    double const *x = samples.constData();
    for (int i = 0; i < n; ++i) {
        // Near the end the window shrinks, and the divisor with it, so the output keeps the
        // input's length. With a width of 3, the samples 3, 6, 9, 12 become 6, 9, 10.5, 12.
        int const end = std::min(i + w, n);
        double sum = 0.0;
        for (int j = i; j < end; ++j)
            sum += x[j];
        out[i] = sum / (end - i);
    }
    return out;
}

namespace {

struct CorrectionPoint
{
    double r;
    double factor;
};

// Rows must ascend in r without gaps, and the last r must match the 1.25 cutoff in correction(),
// which searches neighbouring pairs.
CorrectionPoint const correctionTable[] = {
    { 0.0, 1.0 },       { 0.025, 0.9998 }, { 0.2455, 0.9821 }, { 0.391, 0.95 }, { 0.559, 0.9016 },
    { 0.7, 0.838 },     { 0.8, 0.781 },    { 0.9001, 0.718 },  { 1.0, 0.635 },  { 1.073, 0.555 },
    { 1.1444, 0.4578 }, { 1.18, 0.398 },   { 1.2107, 0.3229 }, { 1.23, 0.265 }, { 1.2425, 0.1988 },
    { 1.248, 0.1 },     { 1.25, 0.0 },
};

} // namespace

double MovingAverageFilter::correction(double, double time) const
{
    // r is the window's duration divided by the measured time. A time of practically zero leaves
    // it at 0, which the table maps to factor 1.
    double r = 0.0;
    if (d->samplingRate >= 0 && std::abs(time) > 1e-12)
        r = d->average / d->samplingRate / time;
    if (r < 0)
        return 1.0;
    // Written as a negation so that NaN also ends here instead of reaching the table.
    if (!(r < 1.25))
        return 0.0;
    int const points = int(sizeof(correctionTable) / sizeof(correctionTable[0]));
    for (int i = 0; i + 1 < points; ++i) {
        CorrectionPoint const &a = correctionTable[i];
        CorrectionPoint const &b = correctionTable[i + 1];
        // Interpolates linearly within the pair. A width of 5 at 1000 samples per second and a
        // time of 0.01 s give r = 0.5, between 0.391 and 0.559, hence a factor of about 0.9186.
        if (r >= a.r && r < b.r)
            return a.factor + (b.factor - a.factor) * (r - a.r) / (b.r - a.r);
    }
    return 0.0;
}

void MovingAverageFilter::setAverage(int average)
{
    // Stored without clamping; a value below 2 turns filter() into a pass-through.
    d->average = average;
}

int MovingAverageFilter::average() const
{
    return d->average;
}

int MovingAverageFilter::defaultAverage()
{
    return 5;
}

int MovingAverageFilter::minimumAverage() const
{
    return 1;
}

int MovingAverageFilter::maximumAverage() const
{
    return 20;
}

void MovingAverageFilter::setSamplingRate(double samplingRate)
{
    d->samplingRate = samplingRate;
}

double MovingAverageFilter::samplingRate() const
{
    return d->samplingRate;
}

double MovingAverageFilter::calculateAverage(QVector<double> const &samples, int first, int last)
{
    if (last < first)
        return 0.0;
    // Both ends are inclusive and are cut to the record: first = -2 and last = 1 average samples 0
    // and 1. A range wholly outside gives 0.
    int const from = std::max(first, 0);
    int const to = std::min(last, samples.size() - 1);
    if (to < from)
        return 0.0;
    double sum = 0.0;
    for (int i = from; i <= to; ++i)
        sum += samples.at(i);
    return sum / (to - from + 1);
}

double MovingAverageFilter::movingAverageCorrection(double, double, double)
{
    return 1.0;
}

} // namespace Spectrane
