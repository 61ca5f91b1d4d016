/*
 * Holds one output range as a plain value: an identifier, a quantity type, a label and two limits.
 * Each setter writes its own field without checking it against the others, so a lower limit above
 * the upper one is accepted. Equality and the emptiness test compare the limits exactly, with no
 * tolerance.
 */
#include "daqrange.h"

namespace Daq {

DaqRange::DaqRange() = default;

DaqRange::DaqRange(int identifier, DaqRangeType type, QString name, double lower, double upper)
    : m_identifier(identifier)
    , m_lowerRange(lower)
    , m_upperRange(upper)
    , m_type(type)
    , m_name(std::move(name))
{ }

DaqRange::~DaqRange() = default;

QString DaqRange::units() const
{
    // The default branch takes NoRangeType and also integers cast to the enum that match no
    // enumerator, such as 7.
    switch (m_type) {
    case Volts:
        return QStringLiteral("V");
    case Millivolts:
        return QStringLiteral("mV");
    case Amperes:
        return QStringLiteral("A");
    case Milliamperes:
        return QStringLiteral("mA");
    default:
        return QString();
    }
}

void DaqRange::setIdentifier(int identifier)
{
    if (m_identifier != identifier)
        m_identifier = identifier;
}

void DaqRange::setType(DaqRangeType type)
{
    if (m_type != type)
        m_type = type;
}

void DaqRange::setLowerRange(double lower)
{
    // A NaN equals nothing, so it passes this test and is stored.
    if (!(m_lowerRange == lower))
        m_lowerRange = lower;
}

void DaqRange::setUpperRange(double upper)
{
    if (!(m_upperRange == upper))
        m_upperRange = upper;
}

bool DaqRange::isEmpty() const
{
    // Setting the type alone to Volts, whose value is 0, already makes the range non-empty.
    return m_lowerRange == 0.0 && m_upperRange == 0.0 && m_identifier == -1 && m_name.isEmpty()
        && m_type == NoRangeType;
}

bool DaqRange::operator==(DaqRange const &other) const
{
    return m_lowerRange == other.m_lowerRange && m_upperRange == other.m_upperRange
        && m_identifier == other.m_identifier && m_name == other.m_name && m_type == other.m_type;
}

bool DaqRange::operator!=(DaqRange const &other) const
{
    return !(*this == other);
}

} // namespace Daq
