#pragma once

#include <QMetaType>

class QDataStream;
class QVariant;

namespace Daq {

// How one analog output channel re-emits a measured value: the value range
// [lowerLevel, upperLevel] maps linearly onto [lowerUnits, upperUnits] of the
// output range rangeId, clamped at both ends.
class DaqUnits
{
public:
    DaqUnits();
    DaqUnits(DaqUnits const &other) = default;
    DaqUnits &operator=(DaqUnits const &other) = default;
    virtual ~DaqUnits();

    // One shared record with the default values.
    static DaqUnits const &empty();

    int rangeId() const { return m_rangeId; }
    double lowerLevel() const { return m_lowerLevel; }
    double upperLevel() const { return m_upperLevel; }
    double lowerUnits() const { return m_lowerUnits; }
    double upperUnits() const { return m_upperUnits; }

    // The range id is kept as a 16-bit value.
    void setRangeId(int id);
    void setLowerLevel(double level);
    void setUpperLevel(double level);
    void setLowerUnits(double units);
    void setUpperUnits(double units);

    bool isEmpty() const;
    bool isValid() const;
    // Leaves output untouched and returns false when the record cannot scale.
    bool scale(double value, double &output) const;

    bool operator==(DaqUnits const &other) const;
    bool operator!=(DaqUnits const &other) const;

private:
    qint16 m_rangeId = -1;
    double m_lowerLevel = 0.0;
    double m_upperLevel = 0.0;
    double m_lowerUnits = 0.0;
    double m_upperUnits = 0.0;
};

QVariant &operator<<(QVariant &variant, DaqUnits const &units);
QVariant const &operator>>(QVariant const &variant, DaqUnits &units);
QDataStream &operator<<(QDataStream &stream, DaqUnits const &units);
QDataStream &operator>>(QDataStream &stream, DaqUnits &units);

} // namespace Daq

Q_DECLARE_METATYPE(Daq::DaqUnits)
