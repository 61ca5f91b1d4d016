#pragma once

#include <daq/daqrange.h>
#include <daq/daqunits.h>

#include <QByteArray>
#include <QHash>
#include <QList>

namespace Mcc {
class Mccbridge;

namespace Internal {

// Range codes in the board maker's numbering: bipolar voltage 0-22,
// unipolar voltage 100-114, current 200-205.
enum MccbridgeRange : int {
    Bip5Volts = 0,
    Bip10Volts = 1,
    Uni10Volts = 100,
    Ma4To20 = 200,
    Bip0_025Amps = 205
};

// The output type passed with an output write.
enum MccbridgeType : int { AnalogOutput = 0 };

// The process-wide model table, model name to product name; filled by
// initProductNames() when the library is loaded.
extern QHash<QByteArray, QByteArray> *productNames;
void initProductNames();

class MccbridgePrivate
{
public:
    explicit MccbridgePrivate(Mccbridge *owner);
    virtual ~MccbridgePrivate();

    QByteArray model() const;
    void setModel(QByteArray const &model);
    QByteArray uniqueIdentifier() const;
    bool isOpen() const;
    int lastError() const;
    int channelCount() const;

    static QByteArray product(QByteArray const &model);
    static QList<Daq::DaqRange> ranges(QByteArray const &model);
    static Daq::DaqRange getRange(MccbridgeRange code);

    bool startup();
    bool shutdown();
    bool open();
    bool close();
    bool setOutput(int channel, double value, MccbridgeRange range, MccbridgeType type);

private:
    int m_lastError = 0;
    [[maybe_unused]] int m_device = -1;
    int m_channels = 0;
    bool m_open = false;
    Mccbridge *m_owner;
    QByteArray m_model;
    QByteArray m_uniqueIdentifier;
    QList<Daq::DaqRange *> m_ranges;
    QHash<int, Daq::DaqUnits> m_units;
};

} // namespace Internal
} // namespace Mcc
