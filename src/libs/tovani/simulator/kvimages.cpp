#include "kvimages.h"

#include <QtEndian>

#include <cstring>

namespace KVImages {

void setU16(QByteArray &bytes, int offset, quint16 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

void setU32(QByteArray &bytes, int offset, quint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

void setF32(QByteArray &bytes, int offset, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    setU32(bytes, offset, bits);
}

quint16 u16(QByteArray const &bytes, int offset)
{
    if (offset < 0 || offset + 2 > bytes.size())
        return 0;
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint16 recordCode(quint16 modelNumber)
{
    switch (modelNumber) {
    case 410:
        return 100;
    case 420:
        return 110;
    case 430:
        return 120;
    case 510:
        return 200;
    case 520:
        return 210;
    case 550:
        return 250;
    case 580:
        return 280;
    case 610:
        return 300;
    default:
        return modelNumber;
    }
}

namespace {

QByteArray framed(int size, int markerOffset)
{
    QByteArray bytes(size, '\0');
    setU16(bytes, 0, quint16(size));
    setU16(bytes, markerOffset, 0xABCD);
    return bytes;
}

void setText(QByteArray &bytes, int offset, QByteArray const &text, int width)
{
    std::memcpy(bytes.data() + offset, text.constData(), size_t(qMin(text.size(), width)));
}

} // namespace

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
    QByteArray table(256, '\0');
    for (int i = 0; i < 40; ++i)
        setU16(table, 2 * i, words[i]);
    return table;
}

QByteArray configuration(Meter const &meter)
{
    QByteArray image = framed(9216, 9212);
    setU16(image, 4, 1000);
    setU16(image, 6, 1);
    setText(image, 10, meter.serialNumber, 9);
    setText(image, 19, meter.model, 9);
    setU16(image, 28, meter.modelNumber);
    setU16(image, 32, quint16(meter.meterTypeCode));
    setU16(image, 3812, 256);
    setU16(image, 4066, 0xABCD);
    setU16(image, 4068, 184);
    setU16(image, 4250, 0xABCD);
    for (int i = 0; i < 5; ++i) {
        setU16(image, 4252 + 52 * i, 52);
        setU16(image, 4252 + 52 * i + 50, 0xABCD);
    }
    for (int s = 0; s < 3; ++s) {
        int const block = 4512 + 512 * s;
        setU16(image, block, 512);
        setU16(image, block + 510, 0xABCD);
        for (int i = 0; i < 8; ++i) {
            setU16(image, 6048 + 416 * s + 52 * i, 52);
            setU16(image, 6048 + 416 * s + 52 * i + 50, 0xABCD);
        }
    }
    setU32(image, 4512 + 44, 1000);
    setU32(image, 4512 + 48, meter.maximumExposureMicroseconds);
    return image;
}

QByteArray setup(Meter const &meter)
{
    QByteArray image = framed(2048, 2046);
    setU16(image, 134, 0);
    for (int slot = 0; slot < 3; ++slot)
        setU16(image, 56 + 2 * slot, 0xFFFF);
    setU16(image, 182, 1);
    setText(image, 1544, meter.serialNumber, 9);
    setText(image, 1553, meter.model, 9);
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

QByteArray colorRecord(Meter const &meter, float Y)
{
    QByteArray record = framed(1280, 1276);
    setText(record, 16, meter.serialNumber, 9);
    setText(record, 25, meter.model, 9);
    setU16(record, 34, recordCode(meter.modelNumber));
    setU16(record, 66, 1);
    setU32(record, 72, 1700000000);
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

QByteArray spectralRecord(Meter const &meter, float level, quint16 extendedCount,
                          quint16 extendedType)
{
    QByteArray record = framed(5120, 5116);
    setU16(record, 4, 1001);
    setU16(record, 6, 1);
    setText(record, 16, meter.serialNumber, 9);
    setText(record, 25, meter.model, 9);
    setU16(record, 34, recordCode(meter.modelNumber));
    setU16(record, 66, 2);
    setU32(record, 72, 1700000000);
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
    setF32(record, 964, level);
    setF32(record, 1096, level);
    for (int i = 0; i < 401; ++i)
        setF32(record, 1452 + 4 * i, level);
    for (int i = 0; i < 16; ++i) {
        setU16(record, 3056 + 2 * i, quint16(1000 + i));
        setU16(record, 4080 + 2 * i, 10);
    }
    return record;
}

QByteArray temporalBlock(int type, quint16 sample)
{
    int const samples = type == 2 ? 6144 : 4096;
    QByteArray block(type == 2 ? 12406 : 8310, '\0');
    for (int i = 0; i < samples; ++i)
        setU16(block, 8 + 2 * i, quint16(sample + (i % 5)));
    return block;
}

} // namespace KVImages
