/*
 * Reads and writes the little-endian fields of the meters' binary images, and builds default
 * images, setups and records from them. Builders such as configuration() start from framed(),
 * which supplies a zeroed buffer with its size word and end marker, and then fill fixed offsets
 * that kvcalibrationimages.cpp also relies on. The spectrum and its grid must be in a record
 * before stampMeasurement() derives the tristimulus values. In the same way the covered bytes of a
 * firmware record must be final before sealFirmwareRecord() adds the checksums that isSealed()
 * compares.
 */
#include "kvimages.h"

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

#include <QtEndian>

#include <cstring>

namespace KVImages {

// Does no bounds check, unlike the readers: the caller must see that offset + 2 lies within the
// buffer. 0xABCD is stored as the bytes CD AB on any host.
void setU16(QByteArray &bytes, int offset, quint16 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

void setU32(QByteArray &bytes, int offset, quint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

// Moves the bit pattern, not the number: 1.0f is 0x3F800000 and is stored as 00 00 80 3F. Passing
// the float to setU32() directly would convert it to the integer 1.
void setF32(QByteArray &bytes, int offset, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    setU32(bytes, offset, bits);
}

QByteArray word(quint16 value)
{
    QByteArray bytes(2, '\0');
    setU16(bytes, 0, value);
    return bytes;
}

// A field outside the buffer reads as 0, so the caller can't tell it from a stored zero; i16(),
// u32() and f32() behave alike.
quint16 u16(QByteArray const &bytes, int offset)
{
    if (offset < 0 || offset + 2 > bytes.size())
        return 0;
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

// Reinterprets the 16 bits, so that 0xFFFF, the mark of a free accessory slot, becomes -1.
qint16 i16(QByteArray const &bytes, int offset)
{
    return qint16(u16(bytes, offset));
}

// The meters' own codes, written out here apart from the driver's table of
// model families (records/kvconfiguration.cpp) on purpose: the simulated
// meter is the peer the driver is tested against, and a slip in the driver's
// table must not reach the images the peer serves as well.
quint16 recordCode(quint16 modelNumber)
{
    struct Code
    {
        quint16 model;
        quint16 record;
    };
    static constexpr Code Codes[] = { { 410, 100 }, { 420, 110 }, { 430, 120 }, { 510, 200 },
                                      { 520, 210 }, { 550, 250 }, { 580, 280 }, { 610, 300 } };
    for (Code const &code : Codes)
        if (code.model == modelNumber)
            return code.record;
    // A model that isn't in the table is reported by its own number, so 999 gives 999.
    return modelNumber;
}

quint32 u32(QByteArray const &bytes, int offset)
{
    if (offset < 0 || offset + 4 > bytes.size())
        return 0;
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

float f32(QByteArray const &bytes, int offset)
{
    quint32 const bits = u32(bytes, offset);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

namespace {

// The caller chooses the marker's place because it differs between images: the last two bytes in
// some, four bytes before the end in others. The size has to fit 16 bits.
QByteArray framed(int size, int markerOffset)
{
    QByteArray bytes(size, '\0');
    setU16(bytes, 0, quint16(size));
    setU16(bytes, markerOffset, 0xABCD);
    return bytes;
}

} // namespace

// Writes nothing if the whole field doesn't fit the buffer, even when the text itself would.
void setText(QByteArray &bytes, int offset, QByteArray const &text, int width)
{
    if (offset < 0 || width <= 0 || offset + width > bytes.size())
        return;
    // Clearing the field first removes the tail of a longer earlier text: "KV-410" in 9 bytes is
    // followed by three zeros.
    std::memset(bytes.data() + offset, 0, size_t(width));
    // A text as long as the field or longer is cut at the width and has no closing zero, so
    // readers must stop at the width as well.
    std::memcpy(bytes.data() + offset, text.constData(), size_t(qMin(text.size(), width)));
}

QByteArray identification(Meter const &meter)
{
    QByteArray image = framed(128, 126);
    setU16(image, 4, 1008);
    setU16(image, 6, 1);
    setText(image, 8, meter.serialNumber, 9);
    setText(image, 17, meter.model, 9);
    setU16(image, 26, meter.modelNumber);
    setU16(image, 66, meter.majorVersion);
    setU16(image, 68, meter.minorVersion);
    // The version again as text, built from the same two numbers as the words before it so that
    // the two can't disagree.
    setText(image, 70,
            QByteArray::number(meter.majorVersion) + '.' + QByteArray::number(meter.minorVersion),
            14);
    setU16(image, 84, meter.asyncMeasurement ? 1 : 0);
    return image;
}

QByteArray structureTable()
{
    static quint16 const words[40]
        = { 256,  0,    0,    1,    9216, 116, 512,  512,  256,  128,  72,   68,  52,  2048,
            80,   3072, 2048, 8192, 256,  256, 192,  92,   88,   6144, 60,   88,  132, 3660,
            5120, 1280, 184,  52,   44,   4,   1024, 1604, 5120, 128,  1024, 1024 };
    // The 40 words fill the first 80 bytes; the rest stays zero, and no end marker is added.
    QByteArray table(256, '\0');
    for (int i = 0; i < 40; ++i)
        setU16(table, 2 * i, words[i]);
    return table;
}

// Frames the nested blocks first and places the elements last, because placeElements() rewrites
// entries inside those frames.
QByteArray configuration(Meter const &meter)
{
    QByteArray image = framed(9216, 9212);
    setU16(image, 4, 1000);
    setU16(image, 6, 1);
    setText(image, 10, meter.serialNumber, 9);
    setText(image, 19, meter.model, 9);
    setU16(image, 28, meter.modelNumber);
    setU16(image, 32, quint16(meter.meterTypeCode));
    // The blocks join without gaps: 3812 + 256 = 4068, 4068 + 184 = 4252, and five entries of 52
    // bytes end at 4512, where the sensor blocks begin. Each marker takes the last two bytes of
    // its block.
    setU16(image, 3812, 256);
    setU16(image, 4066, 0xABCD);
    setU16(image, 4068, 184);
    setU16(image, 4250, 0xABCD);
    for (int i = 0; i < 5; ++i) {
        setU16(image, 4252 + 52 * i, 52);
        setU16(image, 4252 + 52 * i + 50, 0xABCD);
    }
    // Three blocks of 512 bytes end at 6048, and three groups of eight 52-byte entries follow up
    // to 7296, the count field of the range table.
    for (int s = 0; s < 3; ++s) {
        int const block = 4512 + 512 * s;
        setU16(image, block, 512);
        setU16(image, block + 510, 0xABCD);
        for (int i = 0; i < 8; ++i) {
            setU16(image, 6048 + 416 * s + 52 * i, 52);
            setU16(image, 6048 + 416 * s + 52 * i + 50, 0xABCD);
        }
    }
    // Limits for the first sensor block only; setSensor() overwrites both.
    setU32(image, 4512 + 44, 1000);
    setU32(image, 4512 + 48, meter.maximumExposureMicroseconds);
    placeElements(image, meter);
    return image;
}

namespace {

// An element table of a configuration image: `room` entries of `entrySize`
// bytes from `offset`, the count in `countField`.
struct ElementTable
{
    int offset, entrySize, room, countField;
};

// The three tables of 116-byte entries adjoin: 100 + 8 * 116 = 1028, 1028 + 20 * 116 = 3348, and
// 3348 + 4 * 116 = 3812, where the next block starts. A larger room would run into its neighbour.
constexpr ElementTable ApertureTable { 100, 116, 8, 8304 };
constexpr ElementTable AccessoryTable { 1028, 116, 20, 8300 };
constexpr ElementTable BandwidthTable { 3348, 116, 4, 8302 };
// The same bytes as the first of the three entry groups framed in configuration(); unused entries
// keep their frames from there.
constexpr ElementTable RangeTable { 6048, 52, 8, 7296 };

// An element entry: size word, data identifier, version, identifier index,
// a 17-character name, enabled word (116-byte entries at 56, 52-byte ones at
// 28), the type and radiometric type of 116-byte entries, the marker.
void writeElementTable(QByteArray &configuration, ElementTable const &table,
                       QList<Element> const &elements)
{
    // Elements beyond the table's room are dropped: of ten apertures the first eight are written.
    int const count = qMin(elements.size(), table.room);
    for (int i = 0; i < count; ++i) {
        Element const &element = elements.at(i);
        int const entry = table.offset + table.entrySize * i;
        if (entry + table.entrySize > configuration.size())
            break;
        // Cleared first, so that nothing of an earlier element in this place survives in the
        // fields not set below.
        std::memset(configuration.data() + entry, 0, size_t(table.entrySize));
        setU16(configuration, entry, quint16(table.entrySize));
        setU16(configuration, entry + 6, 1);
        setU16(configuration, entry + 8, quint16(element.id));
        setText(configuration, entry + 10, element.name, 17);
        setU16(configuration, entry + (table.entrySize == 116 ? 56 : 28), 1);
        if (table.entrySize == 116) {
            setU16(configuration, entry + 36, quint16(element.type));
            setU16(configuration, entry + 38, quint16(element.radiometricType));
        }
        setU16(configuration, entry + table.entrySize - 2, 0xABCD);
    }
    // Written for an empty list too, as 0. Entries past the count aren't cleared, so readers have
    // to go by the count, as elementName() does.
    setU16(configuration, table.countField, quint16(count));
}

} // namespace

// The table offsets hold for a 9216-byte image only; one of another size is left unchanged.
void placeElements(QByteArray &configuration, Meter const &meter)
{
    if (configuration.size() != 9216)
        return;
    writeElementTable(configuration, AccessoryTable, meter.accessories);
    writeElementTable(configuration, ApertureTable, meter.apertures);
    writeElementTable(configuration, BandwidthTable, meter.bandwidths);
    writeElementTable(configuration, RangeTable, meter.ranges);
}

// Multiplying factors are set to 1 rather than left at the buffer's zero, which would wipe out
// whatever they scale.
QByteArray headCorrection()
{
    QByteArray image = framed(1024, 1020);
    setU16(image, 4, 1012);
    setU16(image, 6, 1);
    setF32(image, 32, float(1.0 / 5500.0));
    for (int i = 0; i < 5; ++i)
        setF32(image, 76 + 4 * i, 1.f);
    // Three groups 72 bytes apart, each with eight floats and then five, 52 bytes in use. The
    // third ends its stride at 316, where the next value is written.
    for (int f = 0; f < 3; ++f) {
        int const group = 100 + 72 * f;
        for (int i = 0; i < 8; ++i)
            setF32(image, group + 4 * i, 1.f);
        for (int i = 0; i < 5; ++i)
            setF32(image, group + 32 + 4 * i, 1.f);
    }
    setF32(image, 316, 1.f);
    for (int i = 0; i < 5; ++i)
        setF32(image, 320 + 4 * i, 1.f);
    setF32(image, 340, 1.f);
    image[348] = char(20);
    image[350] = char(10);
    image[351] = char(10);
    image[353] = char(140);
    // Eight entries of 64 bytes from 364 to 876, clear of the image's marker at 1020.
    for (int e = 0; e < 8; ++e) {
        setU16(image, 364 + 64 * e, 64);
        setU16(image, 364 + 64 * e + 4, 1026);
        setU16(image, 364 + 64 * e + 6, 1);
    }
    return image;
}

// Both the word at 8 and the values depend on the index, so a test can see which table it
// received: index 2 has 1113 there and 81 values of 3.
QByteArray lookupTable(short index)
{
    QByteArray image = framed(3072, 3068);
    setU16(image, 4, 1025);
    setU16(image, 6, 1);
    setU16(image, 8, quint16(1111 + index));
    // The spectral part: its size, the grid and the values.
    setU16(image, 16, 3032);
    // The grid is stored as 8-byte doubles, moved as bit patterns like the floats in setF32().
    // From 380 to 780 in steps of 5 makes 400 / 5 + 1 = 81 points, the count written below.
    double const grid[] = { 380.0, 780.0, 5.0 };
    for (int i = 0; i < 3; ++i) {
        quint64 bits;
        std::memcpy(&bits, &grid[i], 8);
        qToLittleEndian(bits, image.data() + 56 + 8 * i);
    }
    setU16(image, 80, 81);
    for (int i = 0; i < 81; ++i)
        setF32(image, 84 + 4 * i, float(1 + index));
    return image;
}

QByteArray chromaticityCorrection()
{
    QByteArray image = framed(3072, 3068);
    setU16(image, 6, 1);
    // Six floats at the head of each 36-byte group; those of the last group end at 740, short of
    // the first block at 748.
    for (int a = 0; a < 20; ++a) {
        for (int i = 0; i <= 5; ++i)
            setF32(image, 32 + 36 * a + 4 * i, 1.f);
    }
    // Four blocks of 472 bytes run from 748 to 2636. Each holds three tables 108 bytes apart, with
    // a count of 10 and two runs of ten floats, and its marker four bytes before its end.
    for (int s = 0; s < 4; ++s) {
        int const block = 748 + 472 * s;
        setU16(image, block, 472);
        setU16(image, block + 6, 1);
        for (int t = 0; t < 3; ++t) {
            int const table = block + 36 + 108 * t;
            setU16(image, table, 10);
            for (int z = 0; z < 10; ++z) {
                setF32(image, table + 4 + 4 * z, 1.f);
                setF32(image, table + 44 + 4 * z, 1.f);
            }
        }
        setU16(image, block + 468, 0xABCD);
        setF32(image, 2644 + 4 * s, 1.f);
    }
    for (int f = 0; f < 3; ++f)
        setF32(image, 2664 + 4 * f, 1.f);
    setF32(image, 2636, 1.f);
    return image;
}

// Pixel values from 104 to 2152, 401 rising words up to 2954 and 1203 floats (3 * 401) from 2956
// to 7768. Callers that need a real wavelength map replace the first array.
QByteArray wavelengthCorrection()
{
    QByteArray image = framed(8192, 8188);
    setU16(image, 6, 1);
    for (int i = 0; i < 512; ++i)
        setF32(image, 104 + 4 * i, 1.f);
    for (int i = 0; i < 1203; ++i)
        setF32(image, 2956 + 4 * i, 1.f);
    for (int i = 0; i < 401; ++i)
        setU16(image, 2152 + 2 * i, quint16(i + 1));
    return image;
}

QByteArray referenceData()
{
    QByteArray image = framed(6144, 6142);
    setU16(image, 4, 1011);
    setU16(image, 6, 1);
    return image;
}

QByteArray radiometricCorrection(QByteArray const &name)
{
    QByteArray image = framed(2048, 2044);
    setU16(image, 6, 1);
    setText(image, 10, name, 17);
    setF32(image, 48, 1.f); // absolute factor and level, mode 1
    setF32(image, 52, 100.f);
    setF32(image, 56, 1.f); // absolute factor and level, mode 0
    setF32(image, 60, 1.f);
    for (int filter = 0; filter < 5; ++filter)
        setF32(image, 64 + 4 * filter, 1.f); // chromaticity factors
    setU32(image, 424, 0xABCDEF00u);
    setU32(image, 2032, 0xABCDEF01u);
    // The 401 floats fill 428 to 2032 exactly, between the two 32-bit marks; one value more would
    // overwrite the second.
    for (int i = 0; i < 401; ++i)
        setF32(image, 428 + 4 * i, 1.f);
    return image;
}

// Exposure time and mode stay 0, which stampConditions() reports as an automatic exposure of 100
// ms.
QByteArray setup(Meter const &meter)
{
    QByteArray image = framed(2048, 2046);
    // A meter always has one of its primary accessories in place: the
    // first one listed, by its identifier.
    for (Element const &accessory : meter.accessories) {
        // Accessories of another type are passed over. If none has type 0, the field keeps its 0.
        if (accessory.type == 0) {
            setU16(image, 36, quint16(accessory.id));
            break;
        }
    }
    setU16(image, 134, 0);
    // A slot left at 0 would name the accessory with identifier 0, such as the "Objective" of the
    // default calibration elements, as an add-on in use.
    for (int slot = 0; slot < 3; ++slot)
        setU16(image, 56 + 2 * slot, 0xFFFF);
    setU16(image, 182, 1);
    setText(image, 1544, meter.serialNumber, 9);
    setText(image, 1553, meter.model, 9);
    // The record code, not the model number stored in the configuration: a 610 is 300 here.
    setU16(image, 1562, recordCode(meter.modelNumber));
    return image;
}

QByteArray status(quint32 running, qint16 error)
{
    QByteArray image = framed(80, 76);
    setU16(image, 4, 1010);
    setU16(image, 6, 1);
    setU32(image, 8, running);
    setU16(image, 24, quint16(error));
    return image;
}

// Scales a fixed colour by Y, so Y = 1 gives 0.9, 1, 1.1 and 0.05. The same four values go to 944.
QByteArray colorRecord(Meter const &meter, float Y)
{
    QByteArray record = framed(1280, 1276);
    setText(record, 16, meter.serialNumber, 9);
    setText(record, 25, meter.model, 9);
    setU16(record, 34, recordCode(meter.modelNumber));
    setU16(record, 66, 1);
    // Channel 0, observer 0 lies at colour offset 812: X red lobe, Y, Z, X blue lobe.
    setF32(record, 812, Y * 0.9f);
    setF32(record, 816, Y);
    setF32(record, 820, Y * 1.1f);
    setF32(record, 824, Y * 0.05f);
    setF32(record, 944, Y * 0.9f);
    setF32(record, 948, Y);
    setF32(record, 952, Y * 1.1f);
    setF32(record, 956, Y * 0.05f);
    return record;
}

// Builds a flat spectrum of `level` on a grid of 380 to 780 nm, with 16 sample pixels that
// pixelRecord() replaces.
QByteArray spectralRecord(Meter const &meter, float level, quint16 extendedCount,
                          quint16 extendedType)
{
    QByteArray record = framed(5120, 5116);
    setU16(record, 4, 1001);
    setU16(record, 6, 1);
    setText(record, 16, meter.serialNumber, 9);
    setText(record, 25, meter.model, 9);
    setU16(record, 34, recordCode(meter.modelNumber));
    // stampMeasurement() computes tristimulus values only for a record with a 2 here.
    setU16(record, 66, 2);
    setU16(record, 720, extendedCount);
    setU16(record, 722, extendedType);
    setU16(record, 800, 60);
    setU16(record, 804, 1009);
    setU16(record, 806, 1);
    setU16(record, 808, 16);
    setU16(record, 856, 0xABCD);
    setF32(record, 816, 380.f);
    setF32(record, 820, 780.f);
    setF32(record, 824, 1.f);
    for (int i = 0; i < 401; ++i)
        setF32(record, 1452 + 4 * i, level);
    for (int i = 0; i < 16; ++i) {
        setU16(record, 3056 + 2 * i, quint16(1000 + i));
        setU16(record, 4080 + 2 * i, 10);
    }
    // Comes last because it reads back the grid and the spectrum written above.
    stampMeasurement(record, 0);
    return record;
}

// May be called repeatedly: the tristimulus values are computed anew from the present spectrum,
// while a time once set to something other than 0 is kept.
void stampMeasurement(QByteArray &record, quint32 captureSeconds)
{
    if (record.size() != 5120 && record.size() != 1280)
        return;
    constexpr int timeStamp = 72;
    if (u32(record, timeStamp) == 0)
        setU32(record, timeStamp, captureSeconds);
    constexpr int resultKind = 66;
    // A colour record has no spectrum to derive values from, so it gets the time and nothing else.
    if (record.size() != 5120 || u16(record, resultKind) != 2)
        return;
    // The spectrum as the driver reads it: 401 points from the start, end
    // and step of its grid.
    constexpr int points = 401;
    QVector<double> amplitudes(points);
    for (int i = 0; i < points; ++i)
        amplitudes[i] = f32(record, 1452 + 4 * i);
    // Built from the record's own grid fields, so start, end and step must describe the 401
    // values: (780 - 380) / 1 + 1.
    Spectrane::Spectrum const spectrum(f32(record, 816), f32(record, 820), f32(record, 824),
                                       amplitudes);
    // Observer 0 at 960, observer 1 at 1092: red lobe, Y, Z, blue lobe.
    struct Set
    {
        Spectrane::ColorMatchingFunctionType observer;
        int offset;
    };
    for (Set const set :
         { Set { Spectrane::CIE1931_2Degree, 960 }, Set { Spectrane::CIE1964_10Degree, 1092 } }) {
        Spectrane::Tristimulus const t = spectrum.tristimulus(set.observer);
        setF32(record, set.offset, float(t.X()));
        setF32(record, set.offset + 4, float(t.Y()));
        setF32(record, set.offset + 8, float(t.Z()));
        // The whole X is in the first slot, so the fourth must be 0 or X would be too large when
        // the two lobes are added.
        setF32(record, set.offset + 12, 0.f);
    }
}

QByteArray temporalBlock(int type, quint16 sample)
{
    // Samples start at byte 8 and leave 110 zero bytes at the end in both forms: 12406 - 8 - 2 *
    // 6144 and 8310 - 8 - 2 * 4096.
    int const samples = type == 2 ? 6144 : 4096;
    QByteArray block(type == 2 ? 12406 : 8310, '\0');
    for (int i = 0; i < samples; ++i)
        setU16(block, 8 + 2 * i, quint16(sample + (i % 5)));
    return block;
}

} // namespace KVImages

namespace KVImages {

namespace {

// Bit by bit, unlike the driver's table: the two must agree.
quint16 crcArcStep(quint16 crc, quint8 byte)
{
    // CRC-16/ARC, lowest bit first with the reflected polynomial 0xA001. From a crc of 0 the byte
    // 0x01 gives 0xC0C1.
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    return crc;
}

} // namespace

// Computes three checksums in one pass: the first over the covered bytes in sequence, the second
// over those at even positions, the third over those at odd ones.
void crc16Array3(QByteArray const &bytes, int wordCount, quint16 results[3])
{
    results[0] = results[1] = results[2] = 0;
    // `wordCount` counts 4-byte words. A shorter buffer is covered up to its last whole word, so
    // 10 bytes count as 8.
    int const count = qMin(4 * wordCount, int(bytes.size()) / 4 * 4);
    for (int i = 0; i < count; ++i) {
        quint8 const byte = quint8(bytes.at(i));
        results[0] = crcArcStep(results[0], byte);
        results[1 + (i & 1)] = crcArcStep(results[1 + (i & 1)], byte);
    }
}

namespace {

// Words covered and place of the three CRC words of a firmware record.
bool sealGeometry(QByteArray const &record, int *words, int *crcOffset)
{
    // 253 words cover bytes 0 to 1011, and the checksums take 1014 to 1019, just before the marker
    // at 1020. Lying outside the covered range, they don't change the result when written, which
    // is what lets isSealed() recompute it.
    if (record.size() == 1024) {
        *words = 253;
        *crcOffset = 1014;
        return true;
    }
    if (record.size() == 5120) {
        *words = 1277;
        *crcOffset = 5112;
        return true;
    }
    return false;
}

} // namespace

// Call it after the last change to the covered bytes, as a later one would make the stored
// checksums stale. A record of another size is left as it is.
void sealFirmwareRecord(QByteArray &record)
{
    int words = 0, crcOffset = 0;
    if (!sealGeometry(record, &words, &crcOffset))
        return;
    quint16 crc[3];
    crc16Array3(record, words, crc);
    for (int i = 0; i < 3; ++i)
        setU16(record, crcOffset + 2 * i, crc[i]);
}

// Recomputes the checksums and compares them with the stored words; a size that has no seal counts
// as not sealed.
bool isSealed(QByteArray const &record)
{
    int words = 0, crcOffset = 0;
    if (!sealGeometry(record, &words, &crcOffset))
        return false;
    quint16 crc[3];
    crc16Array3(record, words, crc);
    for (int i = 0; i < 3; ++i) {
        if (u16(record, crcOffset + 2 * i) != crc[i])
            return false;
    }
    return true;
}

QByteArray firmwareSignatures()
{
    QByteArray record = framed(1024, 1020);
    setU16(record, 4, 1020);
    setU16(record, 6, 1);
    // Six framed slots of 128 bytes from 8 to 776, with nothing but their size, codes and marker
    // filled in.
    for (int slot = 0; slot < 6; ++slot) {
        int const base = 8 + 128 * slot;
        setU16(record, base, 128);
        setU16(record, base + 4, 1019);
        setU16(record, base + 6, 1);
        setU16(record, base + 126, 0xABCD);
    }
    // Sealed last, since the slots lie within the covered bytes.
    sealFirmwareRecord(record);
    return record;
}

} // namespace KVImages
