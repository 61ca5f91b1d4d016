/*
 * Keeps a series of samples taken at a fixed interval, together with its limits, its calibration
 * and the places and values of its largest and smallest sample. The two public constructors with
 * samples delegate to the protected ones, which store the data but leave the extremes at zero, and
 * then search the samples. A derived class that uses the protected ones has to supply the places
 * through takeExtremes(). The extremes are stored results, so writing through operator[] leaves
 * them as they were until calculateTimeLimits() runs again. Copies carry them over without a new
 * search.
 */
#include "temporal.h"

#include <spectrane/maths/extremes.h>

#include <QDataStream>
#include <QTextStream>
#include <QVariant>

#include <cmath>

namespace Spectrane {
namespace Internal {

// Reserved for data that later versions of the series may keep.
class TemporalPrivate
{
};

} // namespace Internal

Temporal::Temporal()
    : d(new Internal::TemporalPrivate)
{ }

Temporal::Temporal(double samplingInterval, QVector<double> amplitudes, double minimumLimit,
                   double maximumLimit)
    : Temporal(samplingInterval, std::move(amplitudes), minimumLimit, maximumLimit,
               ExtremesLater {})
{
    // Has to follow the delegated constructor, which fills the samples that the search reads.
    calculateTimeLimits();
}

Temporal::Temporal(double samplingInterval, QVector<double> amplitudes, double minimumLimit,
                   double maximumLimit, double calibrationFactor, PhotometricType type)
    : Temporal(samplingInterval, std::move(amplitudes), minimumLimit, maximumLimit,
               calibrationFactor, type, ExtremesLater {})
{
    calculateTimeLimits();
}

Temporal::Temporal(double samplingInterval, QVector<double> amplitudes, double minimumLimit,
                   double maximumLimit, ExtremesLater)
    : d(new Internal::TemporalPrivate)
    , m_amplitudes(std::move(amplitudes))
    , m_samplingInterval(samplingInterval)
    , m_maximumAmplitudeLimit(maximumLimit)
    , m_minimumAmplitudeLimit(minimumLimit)
{ }

Temporal::Temporal(double samplingInterval, QVector<double> amplitudes, double minimumLimit,
                   double maximumLimit, double calibrationFactor, PhotometricType type,
                   ExtremesLater later)
    : Temporal(samplingInterval, std::move(amplitudes), minimumLimit, maximumLimit, later)
{
    // A zero, negative or NaN factor fails this test, and the given type is then dropped too: the
    // series reads factor 1.0 and type -1. The constructors without a factor leave it at 0.0
    // instead.
    if (calibrationFactor > 0) {
        m_calibrationFactor = calibrationFactor;
        m_photometricType = type;
    } else {
        m_calibrationFactor = 1.0;
        m_photometricType = -1;
    }
}

// Makes a private object of its own, because the destructor deletes d and a shared pointer would
// be deleted twice.
Temporal::Temporal(Temporal const &other)
    : d(new Internal::TemporalPrivate)
    , m_calibrationFactor(other.m_calibrationFactor)
    , m_photometricType(other.m_photometricType)
    , m_amplitudes(other.m_amplitudes)
    , m_samplingInterval(other.m_samplingInterval)
    , m_minimumAmplitudeIndex(other.m_minimumAmplitudeIndex)
    , m_maximumAmplitudeIndex(other.m_maximumAmplitudeIndex)
    , m_maximumAmplitude(other.m_maximumAmplitude)
    , m_minimumAmplitude(other.m_minimumAmplitude)
    , m_maximumAmplitudeLimit(other.m_maximumAmplitudeLimit)
    , m_minimumAmplitudeLimit(other.m_minimumAmplitudeLimit)
{ }

// Leaves d alone, so both objects go on owning their own.
Temporal &Temporal::operator=(Temporal const &other)
{
    if (this == &other)
        return *this;
    m_calibrationFactor = other.m_calibrationFactor;
    m_photometricType = other.m_photometricType;
    m_amplitudes = other.m_amplitudes;
    m_samplingInterval = other.m_samplingInterval;
    m_minimumAmplitudeIndex = other.m_minimumAmplitudeIndex;
    m_maximumAmplitudeIndex = other.m_maximumAmplitudeIndex;
    m_maximumAmplitude = other.m_maximumAmplitude;
    m_minimumAmplitude = other.m_minimumAmplitude;
    m_maximumAmplitudeLimit = other.m_maximumAmplitudeLimit;
    m_minimumAmplitudeLimit = other.m_minimumAmplitudeLimit;
    return *this;
}

Temporal::~Temporal()
{
    delete d;
}

bool Temporal::isEmpty() const
{
    // Both conditions must hold: an interval of 0.5 without samples is not empty, nor are samples
    // with interval 0. isValid() follows an override of this method.
    return m_samplingInterval == 0.0 && m_amplitudes.isEmpty();
}

bool Temporal::isValid() const
{
    return !isEmpty();
}

void Temporal::calculateTimeLimits()
{
    int const n = m_amplitudes.size();
    // Without samples the extremes keep their earlier values.
    if (n == 0)
        return;
    // The first of equal extremes counts. A NaN first sample stays the
    // result, as in one search over the samples in order; a later NaN is
    // passed over.
    int maximumIndex;
    int minimumIndex;
    firstExtremePlacesOf(m_amplitudes.constData(), n, &maximumIndex, &minimumIndex);
    takeExtremes(maximumIndex, minimumIndex);
}

// The places must be valid sample indices; they are not checked here against the number of
// samples.
void Temporal::takeExtremes(int maximumIndex, int minimumIndex)
{
    if (m_amplitudes.isEmpty())
        return;
    m_maximumAmplitude = m_amplitudes.at(maximumIndex);
    m_minimumAmplitude = m_amplitudes.at(minimumIndex);
    m_maximumAmplitudeIndex = maximumIndex;
    m_minimumAmplitudeIndex = minimumIndex;
}

QVector<double> Temporal::intervals() const
{
    int const n = m_amplitudes.size();
    QVector<double> times(n);
    double *t = times.data();
    double const interval = m_samplingInterval;
    // Multiplying by the index keeps rounding errors from adding up over a long series, as
    // repeated addition would let them.
    for (int i = 0; i < n; ++i)
        t[i] = i * interval;
    return times;
}

double Temporal::samplingRate() const
{
    // A zero, negative or NaN interval gives rate 0 instead of a division.
    return m_samplingInterval > 0 ? 1.0 / m_samplingInterval : 0.0;
}

bool Temporal::isSimilar(Temporal const &other) const
{
    // Exact comparison of the intervals alone; length and values may differ.
    return m_samplingInterval == other.m_samplingInterval;
}

bool Temporal::operator==(Temporal const &other) const
{
    // QVector's comparison treats shared storage as equal, element-wise
    // comparison otherwise (a NaN never equals anything).
    return m_samplingInterval == other.m_samplingInterval && m_amplitudes == other.m_amplitudes;
}

// Non-const access detaches the samples from copies that share them, so a write changes this
// series alone.
double &Temporal::operator[](int index)
{
    return m_amplitudes[index];
}

double Temporal::operator[](int index) const
{
    return m_amplitudes.at(index);
}

// The samples serve only for their count; -1 means there are none. Halfway times go to the lower
// index: time 1.25 at interval 0.5 gives x = 2.5 and index 2.
int Temporal::findClosestIndex(double time, QVector<double> amplitudes, double samplingInterval)
{
    int const n = amplitudes.size();
    if (n == 0)
        return -1;
    double const x = time / samplingInterval;
    // Time 0 at interval 0 is NaN, which would pass both range checks below and reach the cast.
    if (std::isnan(x))
        return 0;
    double const lower = std::floor(x);
    double const upper = std::ceil(x);
    double const nearest = (x - lower) <= (upper - x) ? lower : upper;
    // The range is cut while still a double, since converting a value that int cannot hold is
    // undefined. Another time at interval 0 is infinite and ends at the first or last sample by
    // its sign.
    if (nearest <= 0)
        return 0;
    if (nearest >= n - 1)
        return n - 1;
    return int(nearest);
}

QTextStream &operator<<(QTextStream &stream, Temporal const &)
{
    return stream;
}

QTextStream &operator>>(QTextStream &stream, Temporal &)
{
    return stream;
}

QDataStream &operator<<(QDataStream &stream, Temporal const &)
{
    // One empty value is written so that the reading operator, which takes one value off, leaves
    // the stream at the data that follows.
    stream << QVariant();
    return stream;
}

QDataStream &operator>>(QDataStream &stream, Temporal &)
{
    QVariant ignored;
    stream >> ignored;
    return stream;
}

QVariant &operator<<(QVariant &variant, Temporal const &)
{
    // Replaces whatever the variant held.
    variant = QVariantMap();
    return variant;
}

QVariant const &operator>>(QVariant const &variant, Temporal &)
{
    variant.toMap();
    return variant;
}

} // namespace Spectrane
