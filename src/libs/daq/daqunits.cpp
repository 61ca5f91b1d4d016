/*
 * Scales a measured value linearly to an output value and converts the record behind that mapping
 * to and from a QVariant map. The stream operators wrap the same map, so both forms share their
 * keys and reading rules. Reading goes through the setters, and scale() relies on isValid() to
 * rule out a zero span before it divides.
 */
#include "daqunits.h"

#include <QDataStream>
#include <QVariant>

namespace Daq {

namespace {

// Stores only a value that differs; a NaN never equals the stored value.
void assign(double &field, double value)
{
    if (!(field == value))
        field = value;
}

} // namespace

DaqUnits::DaqUnits() = default;

DaqUnits::~DaqUnits() = default;

DaqUnits const &DaqUnits::empty()
{
    // Built on the first call and shared by all callers, hence the const reference.
    static DaqUnits const units;
    return units;
}

void DaqUnits::setRangeId(int id)
{
    // Narrowing comes before the comparison, so 70000 is kept as 70000 - 65536 = 4464.
    qint16 const stored = static_cast<qint16>(id);
    if (m_rangeId != stored)
        m_rangeId = stored;
}

void DaqUnits::setLowerLevel(double level)
{
    assign(m_lowerLevel, level);
}

void DaqUnits::setUpperLevel(double level)
{
    assign(m_upperLevel, level);
}

void DaqUnits::setLowerUnits(double units)
{
    assign(m_lowerUnits, units);
}

void DaqUnits::setUpperUnits(double units)
{
    assign(m_upperUnits, units);
}

bool DaqUnits::isEmpty() const
{
    return m_rangeId == -1 && m_lowerLevel == 0.0 && m_upperLevel == 0.0 && m_lowerUnits == 0.0
        && m_upperUnits == 0.0;
}

bool DaqUnits::isValid() const
{
    // Both spans must be strictly positive, and a NaN in any of the four limits fails one of the
    // comparisons. The range id is not checked by itself.
    return !isEmpty() && m_upperLevel > m_lowerLevel && m_lowerUnits < m_upperUnits;
}

bool DaqUnits::scale(double value, double &output) const
{
    if (!isValid())
        return false;
    // Clamping comes first, so a value on or past a limit gives exactly that unit limit. With
    // levels 0 to 10 and units 0 to 5, 12 gives 5, -3 gives 0, and 5 gives 0 + 5 / 10 * 5 = 2.5. A
    // NaN fails both comparisons, reaches the formula and comes out as NaN with a true result.
    if (value >= m_upperLevel)
        output = m_upperUnits;
    else if (value <= m_lowerLevel)
        output = m_lowerUnits;
    else
        output = m_lowerUnits
            + (m_upperUnits - m_lowerUnits) / (m_upperLevel - m_lowerLevel)
                * (value - m_lowerLevel);
    return true;
}

bool DaqUnits::operator==(DaqUnits const &other) const
{
    return m_rangeId == other.m_rangeId && m_lowerLevel == other.m_lowerLevel
        && m_upperLevel == other.m_upperLevel && m_lowerUnits == other.m_lowerUnits
        && m_upperUnits == other.m_upperUnits;
}

bool DaqUnits::operator!=(DaqUnits const &other) const
{
    return !(*this == other);
}

QVariant &operator<<(QVariant &variant, DaqUnits const &units)
{
    QVariantMap map;
    map.insert(QStringLiteral("RangeId"),
               QVariant::fromValue<qint16>(static_cast<qint16>(units.rangeId())));
    map.insert(QStringLiteral("LowerLevel"), units.lowerLevel());
    map.insert(QStringLiteral("UpperLevel"), units.upperLevel());
    map.insert(QStringLiteral("LowerUnits"), units.lowerUnits());
    map.insert(QStringLiteral("UpperUnits"), units.upperUnits());
    variant = map;
    return variant;
}

QVariant const &operator>>(QVariant const &variant, DaqUnits &units)
{
    QVariantMap const map = variant.toMap();
    // Every key that is missing or no number reads as zero.
    auto number = [&map](char const *key) {
        // Text that parses as a number is accepted too: "2.5" reads as 2.5, while "high" fails.
        bool ok = false;
        double const value = map.value(QLatin1String(key)).toDouble(&ok);
        return ok ? value : 0.0;
    };
    bool ok = false;
    int const rangeId = map.value(QStringLiteral("RangeId")).toInt(&ok);
    // A missing id becomes 0, not the default -1, so a record read from an empty map is not
    // isEmpty().
    units.setRangeId(ok ? static_cast<qint16>(rangeId) : 0);
    units.setLowerLevel(number("LowerLevel"));
    units.setUpperLevel(number("UpperLevel"));
    units.setLowerUnits(number("LowerUnits"));
    units.setUpperUnits(number("UpperUnits"));
    return variant;
}

QDataStream &operator<<(QDataStream &stream, DaqUnits const &units)
{
    QVariant variant;
    variant << units;
    return stream << variant;
}

QDataStream &operator>>(QDataStream &stream, DaqUnits &units)
{
    QVariant variant;
    // The record is overwritten whether or not this read succeeds; a failure shows only in the
    // stream's status.
    stream >> variant;
    variant >> units;
    return stream;
}

} // namespace Daq
