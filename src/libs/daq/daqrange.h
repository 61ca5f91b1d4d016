/*
 * Declares a copyable range record and the enum that selects its unit text.
 */
#pragma once

#include <QMetaType>
#include <QString>

namespace Daq {

// The fixed int base lets a driver cast an integer to this type, so a value outside the list can
// occur.
enum DaqRangeType : int {
    NoRangeType = -1,
    Volts = 0,
    Millivolts = 1,
    Amperes = 2,
    Milliamperes = 3
};

// One output range of a data-acquisition device.
class DaqRange
{
public:
    DaqRange();
    DaqRange(int identifier, DaqRangeType type, QString name, double lower, double upper);
    DaqRange(DaqRange const &other) = default;
    DaqRange &operator=(DaqRange const &other) = default;
    virtual ~DaqRange();

    // The spelling is part of the interface: IDaq::rangeUnit() calls it in this form.
    int identifer() const { return m_identifier; }
    DaqRangeType type() const { return m_type; }
    QString name() const { return m_name; }
    double lowerRange() const { return m_lowerRange; }
    double upperRange() const { return m_upperRange; }
    // "V", "mV", "A" or "mA"; empty for other types.
    QString units() const;

    void setIdentifier(int identifier);
    void setType(DaqRangeType type);
    void setLowerRange(double lower);
    void setUpperRange(double upper);

    bool isEmpty() const;
    bool operator==(DaqRange const &other) const;
    bool operator!=(DaqRange const &other) const;

private:
    // Unset is -1 because 0 is a real identifier; the bipolar 5 volt range of the MCC driver uses
    // it.
    int m_identifier = -1;
    double m_lowerRange = 0.0;
    double m_upperRange = 0.0;
    DaqRangeType m_type = NoRangeType;
    QString m_name;
};

} // namespace Daq

// Lets a range travel in a QVariant; the macro has to stand outside the namespace.
Q_DECLARE_METATYPE(Daq::DaqRange)
