/*
 * Flattens the extremes of a record by clamping its samples to a band placed relative to the
 * record's own minimum and maximum. The two limits are fractions of that range, so one setting
 * suits records of any amplitude. Each filter owns a private settings object, and cloning goes
 * through the copy constructor. The limits and the enabled flag decide both what filter() does and
 * whether two filters are similar.
 */
#include "limitfilter.h"

#include "internal/filtersimilarity.h"

namespace Spectrane {
namespace Internal {

class LimitFilterPrivate
{
public:
    double lower = 0.0;
    double upper = 1.0;
    double samplingRate = 1.0;
    bool enabled = true;
};

} // namespace Internal

LimitFilter::LimitFilter()
    : d(new Internal::LimitFilterPrivate)
{ }

LimitFilter::LimitFilter(LimitFilter const &other)
    : IDigitalFilter(other)
    , d(new Internal::LimitFilterPrivate)
{
    d->lower = other.d->lower;
    d->upper = other.d->upper;
    d->enabled = other.d->enabled;
}

LimitFilter &LimitFilter::operator=(LimitFilter const &other)
{
    // Values are copied into the existing private object rather than the pointer, so each instance
    // keeps deleting only its own and self-assignment changes nothing.
    d->lower = other.d->lower;
    d->upper = other.d->upper;
    d->enabled = other.d->enabled;
    return *this;
}

LimitFilter::~LimitFilter()
{
    delete d;
}

bool LimitFilter::operator==(LimitFilter const &other) const
{
    return d->lower == other.d->lower && d->upper == other.d->upper
        && d->enabled == other.d->enabled;
}

DigitalFilterPtr LimitFilter::clone() const
{
    return DigitalFilterPtr(new LimitFilter(*this));
}

bool LimitFilter::isSimilar(IDigitalFilter const *other)
{
    return Internal::isSimilarFilter(*this, other);
}

bool LimitFilter::isSimilar(QSharedPointer<IDigitalFilter> other)
{
    // A null pointer gives false, because dynamic_cast of null yields null.
    return isSimilar(other.data());
}

QString LimitFilter::name() const
{
    return QStringLiteral("Limit");
}

bool LimitFilter::isValid() const
{
    // A NaN limit fails its comparison and so makes the filter invalid.
    return d->lower >= 0 && d->upper <= 1;
}

bool LimitFilter::isEnabled() const
{
    return d->enabled;
}

void LimitFilter::setEnabled(bool enabled)
{
    d->enabled = enabled;
}

QVector<double> LimitFilter::filter(double, QVector<double> samples)
{
    if (!isValid() || !d->enabled)
        return samples;
    double maximum = 0.0;
    double minimum = 0.0;
    // at(0) needs at least one sample; for an empty record both clamping loops have nothing to do.
    if (!samples.isEmpty()) {
        maximum = minimum = samples.at(0);
        for (double v : qAsConst(samples)) {
            if (v > maximum)
                maximum = v;
            if (v < minimum)
                minimum = v;
        }
    }
    // With samples from 10 to 30 and limits 0.1 and 0.9, low is 12 and high is 28, so 10 becomes
    // 12 and 30 becomes 28.
    double const low = minimum + d->lower * (maximum - minimum);
    double const high = minimum + d->upper * (maximum - minimum);
    for (double &v : samples) {
        if (v > high)
            v = high;
        else if (v < low)
            v = low;
    }
    return samples;
}

double LimitFilter::correction(double, double) const
{
    return 1.0;
}

void LimitFilter::setLimits(double lower, double upper)
{
    d->lower = lower;
    d->upper = upper;
}

void LimitFilter::setLowerLimit(double lower)
{
    d->lower = lower;
}

void LimitFilter::setUpperLimit(double upper)
{
    d->upper = upper;
}

double LimitFilter::lowerLimit() const
{
    return d->lower;
}

double LimitFilter::upperLimit() const
{
    return d->upper;
}

double LimitFilter::defaultLowerLimit()
{
    return 0.0;
}

double LimitFilter::defaultUpperLimit()
{
    return 1.0;
}

double LimitFilter::minimumLimit() const
{
    return 0.0;
}

double LimitFilter::maximumLimit() const
{
    return 1.0;
}

void LimitFilter::setSamplingRate(double samplingRate)
{
    d->samplingRate = samplingRate;
}

double LimitFilter::samplingRate() const
{
    return d->samplingRate;
}

} // namespace Spectrane
