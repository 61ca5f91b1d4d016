#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// Instrument images of a KV meter, built field by field from their layouts,
// for the simulated meter and the tests.
namespace KVImages {

// An optical element a configuration table lists: its display name, the
// identifier index the setup stores and, in the 116-byte entries, a type
// (accessories: 0 primary, 1 add-on) and a radiometric type.
struct Element
{
    QByteArray name;
    qint16 id = 0;
    qint16 type = 0;
    qint16 radiometricType = 0;
};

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
    // The configuration's lists, in order; accessory and aperture positions
    // are the transfer indexes of their radiometric corrections, bandwidth
    // positions those of their wavelength corrections. The ranges are those
    // of the primary sensor (its speeds on meter type 102).
    QList<Element> accessories;
    QList<Element> apertures;
    QList<Element> bandwidths;
    QList<Element> ranges;
};

QByteArray identification(Meter const &meter);
// The structure table with every compared word as the driver expects it.
QByteArray structureTable();
QByteArray configuration(Meter const &meter);
// Writes the meter's accessories, apertures, bandwidths and ranges into a
// configuration image: their 116- and 52-byte element entries (the rest of
// each entry zero) and the list counts.
void placeElements(QByteArray &configuration, Meter const &meter);

// Correction images as a meter without calibration holds them: every factor
// 1, no offsets, no maps beyond the neutral ones.
QByteArray headCorrection(); // the system correction, 1024 bytes, read command 16
QByteArray chromaticityCorrection(); // 3072 bytes, read command 22
// Lookup table `index` (0 to 6) of a meter: 3072 bytes, read command
// 0x2540 by table number (index + 1), its identifier 1111 + index as a
// meter's tables carry, and a function of 380 to 780 nm in 5 nm steps
// whose every value is 1 + index.
QByteArray lookupTable(short index);
QByteArray wavelengthCorrection(); // 8192 bytes, read command 55, by bandwidth
// 2048 bytes, read commands 45 and 40 by element position; carries the
// element's name.
QByteArray radiometricCorrection(QByteArray const &name = QByteArray());
QByteArray referenceData(); // 6144 bytes, read command 49, no user data
QByteArray setup(Meter const &meter);
// Measurement status record: `running` non-zero while the measurement runs.
QByteArray status(quint32 running, qint16 error);
// Colour record with tristimulus results (X red/blue lobes, Y, Z) on channel 0.
// Its time stamp is 0: the meter's clock fills it in (stampMeasurement).
QByteArray colorRecord(Meter const &meter, float Y);
// Spectral record (result kind 2) with a flat spectrum of 401 points, its
// tristimulus values those of the spectrum, its time stamp 0.
QByteArray spectralRecord(Meter const &meter, float level, quint16 extendedCount = 0,
                          quint16 extendedType = 0);
// What a meter works out as it hands a record over: the time of the capture
// (seconds since 1970 UTC) where the record holds none (0 at offset 72),
// and in a spectral record (result kind 2) the tristimulus values of the
// spectrum it holds, as the driver reads that spectrum: those of the CIE
// 1931 2-degree and the CIE 1964 10-degree observer on channel 0, X in its
// red lobe. Records of other sizes are left alone.
void stampMeasurement(QByteArray &record, quint32 captureSeconds);
// Temporal extension blocks of type 1 (8310 bytes) and 2 (12406 bytes).
QByteArray temporalBlock(int type, quint16 sample);

// The model code of the reading records and the setup for a configuration
// model number: 100, 110, 120 for the KV-410, -420, -430, 200, 210 for the
// KV-510, -520, 250, 280 for the KV-550, -580 and 300 for the KV-610; any
// other number stands for itself.
quint16 recordCode(quint16 modelNumber);

// The firmware records of the upgrade commands, each with its three CRC-16
// words filled in: the default signature record (1024 bytes), a boot
// directive (1024) and a firmware page (5120).
QByteArray firmwareSignatures();
// Recomputes the CRC-16 words of a 1024- or 5120-byte firmware record.
void sealFirmwareRecord(QByteArray &record);
bool isSealed(QByteArray const &record);
// CRC-16/ARC of every byte, of the bytes at even and at odd offsets of the
// first `wordCount` 4-byte words.
void crc16Array3(QByteArray const &bytes, int wordCount, quint16 results[3]);

void setU16(QByteArray &bytes, int offset, quint16 value);
void setU32(QByteArray &bytes, int offset, quint32 value);
void setF32(QByteArray &bytes, int offset, float value);
// A fixed-width text field: the text, cut at the width, zero-filled.
void setText(QByteArray &bytes, int offset, QByteArray const &text, int width);
// A 2-byte word on its own, as a status reply.
QByteArray word(quint16 value);
// Fields read back; 0 outside the bytes.
quint16 u16(QByteArray const &bytes, int offset);
qint16 i16(QByteArray const &bytes, int offset);
quint32 u32(QByteArray const &bytes, int offset);
float f32(QByteArray const &bytes, int offset);

} // namespace KVImages
