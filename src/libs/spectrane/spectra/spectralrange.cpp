/*
 * Holds the wavelength grid a user picks and keeps its numbers positive. Changing a single number
 * ends in validate(), which fills each number that is not positive with a default, while
 * setRange() takes a whole grid or leaves the old one. A range is stored as a variant map, and the
 * stream operators send that same map. Reading the map sets the fields directly and relies on
 * validate() for missing entries.
 */
#include "spectralrange.h"

#include <QDataStream>
#include <QVariant>

namespace Spectrane {

namespace {

// The negated comparison also catches NaN, for which field <= 0.0 would be false.
inline void repair(double &field, double value)
{
    if (!(field > 0.0))
        field = value;
}

} // namespace

SpectralRange::SpectralRange() = default;

// Unlike the assignment, this copies the limits too.
SpectralRange::SpectralRange(SpectralRange const &other) = default;

SpectralRange &SpectralRange::operator=(SpectralRange const &other)
{
    m_start = other.m_start;
    m_end = other.m_end;
    m_delta = other.m_delta;
    m_interpolationMethod = other.m_interpolationMethod;
    m_autoRange = other.m_autoRange;
    return *this;
}

int SpectralRange::length() const
{
    // Counted by Spectrum, so that the range and a spectrum on the same grid agree.
    return Spectrum::length(m_start, m_end, m_delta);
}

bool SpectralRange::isEmpty() const
{
    // One zero is enough here, whereas Spectrum::isEmpty() wants all three to be zero.
    return m_start == 0.0 || m_end == 0.0 || m_delta == 0.0;
}

void SpectralRange::repairLimits()
{
    repair(m_minimumRange, 380.0);
    repair(m_maximumRange, 1080.0);
    repair(m_minimumDelta, 0.5);
    repair(m_maximumDelta, 10.0);
}

void SpectralRange::validate()
{
    repair(m_start, 380.0);
    repair(m_end, 780.0);
    repair(m_delta, 1.0);
    repairLimits();
}

void SpectralRange::setRange(double start, double end, double delta)
{
    // All or nothing: one bad number or a NaN keeps the old grid. A start equal to the end is
    // accepted.
    if (!(start > 0.0) || !(end > 0.0) || !(end >= start) || !(delta > 0.0))
        return;
    m_start = start;
    m_end = end;
    m_delta = delta;
    repairLimits();
}

void SpectralRange::setStart(double v)
{
    if (v == m_start)
        return;
    m_start = v > 0.0 ? v : 380.0;
    validate();
}

void SpectralRange::setEnd(double v)
{
    if (v == m_end)
        return;
    m_end = v > 0.0 ? v : 780.0;
    validate();
}

void SpectralRange::setDelta(double v)
{
    if (v == m_delta)
        return;
    m_delta = v > 0.0 ? v : 1.0;
    validate();
}

void SpectralRange::setAutoRange(bool on)
{
    m_autoRange = on;
}

void SpectralRange::setInterpolationMethod(InterpolationMethod method)
{
    m_interpolationMethod = method;
}

// Leaves out the limits as the assignment does, so a == b holds after a = b.
bool SpectralRange::operator==(SpectralRange const &other) const
{
    return m_start == other.m_start && m_end == other.m_end && m_delta == other.m_delta
        && m_interpolationMethod == other.m_interpolationMethod && m_autoRange == other.m_autoRange;
}

bool SpectralRange::operator!=(SpectralRange const &other) const
{
    return !(*this == other);
}

void operator<<(QVariant &variant, SpectralRange const &range)
{
    QVariantMap map;
    map.insert(QStringLiteral("Start"), range.start());
    map.insert(QStringLiteral("End"), range.end());
    map.insert(QStringLiteral("Delta"), range.delta());
    map.insert(QStringLiteral("AutoRange"), QVariant::fromValue<qint16>(range.autoRange() ? 1 : 0));
    map.insert(QStringLiteral("InterpolationMethod"),
               QVariant::fromValue<qint16>(qint16(range.interpolationMethod())));
    variant = map;
}

void operator>>(QVariant const &variant, SpectralRange &range)
{
    // A variant that is no map gives an empty one; each number then reads as 0 and validate()
    // makes the grid 380 to 780 with step 1, with automatic range off.
    QVariantMap const map = variant.toMap();
    auto number = [&map](char const *key) {
        bool ok = false;
        double const v = map.value(QLatin1String(key)).toDouble(&ok);
        return ok ? v : 0.0;
    };
    auto integer = [&map](char const *key) -> qint16 {
        // A copy, because convert() changes the variant in place.
        QVariant v = map.value(QLatin1String(key));
        return v.convert(QMetaType::Short) ? v.value<qint16>() : qint16(0);
    };
    range.m_start = number("Start");
    range.m_end = number("End");
    range.m_delta = number("Delta");
    range.m_minimumRange = number("MinimumRange");
    range.m_maximumRange = number("MaximumRange");
    range.m_minimumDelta = number("MinimumDelta");
    range.m_maximumDelta = number("MaximumDelta");
    range.m_autoRange = integer("AutoRange") != 0;
    range.m_interpolationMethod = InterpolationMethod(integer("InterpolationMethod"));
    range.validate();
}

QDataStream &operator<<(QDataStream &stream, SpectralRange const &range)
{
    QVariant v;
    v << range;
    return stream << v;
}

QDataStream &operator>>(QDataStream &stream, SpectralRange &range)
{
    QVariant v;
    stream >> v;
    v >> range;
    return stream;
}

} // namespace Spectrane
