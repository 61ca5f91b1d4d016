#pragma once

#include <QByteArray>
#include <QtGlobal>

// Instrument images of a KV meter, built field by field from their layouts,
// for the simulated meter and the tests.
namespace KVImages {

struct Meter
{
    QByteArray serialNumber = "SIM00001";
    QByteArray model = "KV-510";
    // The digits of the model name, as the configuration image holds them;
    // reading records carry the record code of the model (recordCode()).
    quint16 modelNumber = 510;
    qint16 meterTypeCode = 0; // 0, 1, 2: meter types 100, 101, 102
    quint16 majorVersion = 1;
    quint16 minorVersion = 40;
    bool asyncMeasurement = true;
    quint32 maximumExposureMicroseconds = 5000000;
};

QByteArray identification(Meter const &meter);
// The structure table with every compared word as the driver expects it.
QByteArray structureTable();
QByteArray configuration(Meter const &meter);
QByteArray setup(Meter const &meter);
// Measurement status record: `running` non-zero while the measurement runs.
QByteArray status(quint32 running, qint16 error);
// Colour record with tristimulus results (X red/blue lobes, Y, Z) on channel 0.
QByteArray colorRecord(Meter const &meter, float Y);
// Spectral record (result kind 2) with a flat spectrum of 401 points.
QByteArray spectralRecord(Meter const &meter, float level, quint16 extendedCount = 0,
                          quint16 extendedType = 0);
// Temporal extension blocks of type 1 (8310 bytes) and 2 (12406 bytes).
QByteArray temporalBlock(int type, quint16 sample);

// The model code of the reading records and the setup for a configuration
// model number: 100, 110, 120 for the KV-410, -420, -430, 200, 210 for the
// KV-510, -520, 250, 280 for the KV-550, -580 and 300 for the KV-610; any
// other number stands for itself.
quint16 recordCode(quint16 modelNumber);

void setU16(QByteArray &bytes, int offset, quint16 value);
void setU32(QByteArray &bytes, int offset, quint32 value);
void setF32(QByteArray &bytes, int offset, float value);
quint16 u16(QByteArray const &bytes, int offset);

} // namespace KVImages
