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
    quint16 modelNumber = 200;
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

void setU16(QByteArray &bytes, int offset, quint16 value);
void setU32(QByteArray &bytes, int offset, quint32 value);
void setF32(QByteArray &bytes, int offset, float value);
quint16 u16(QByteArray const &bytes, int offset);

} // namespace KVImages
