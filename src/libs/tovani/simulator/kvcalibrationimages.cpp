#include "kvcalibrationimages.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace KVImages {

namespace {

constexpr quint16 Marker = 0xABCD;

constexpr ElementTable ApertureTable { 100, 116, 8, 8304 };
constexpr ElementTable AccessoryTable { 1028, 116, 20, 8300 };
constexpr ElementTable BandwidthTable { 3348, 116, 4, 8302 };
constexpr ElementTable RangeTable { 6048, 52, 8, 7296 };
constexpr int SensorBlock = 4512;

qint16 i16(QByteArray const &bytes, int offset)
{
    return qint16(u16(bytes, offset));
}

} // namespace

void setApertures(QByteArray &configuration, QList<Element> const &apertures)
{
    writeElementTable(configuration, ApertureTable, apertures);
}

void setAccessories(QByteArray &configuration, QList<Element> const &accessories)
{
    writeElementTable(configuration, AccessoryTable, accessories);
}

void setBandwidths(QByteArray &configuration, QList<Element> const &bandwidths)
{
    writeElementTable(configuration, BandwidthTable, bandwidths);
}

void setRanges(QByteArray &configuration, QList<Element> const &ranges)
{
    writeElementTable(configuration, RangeTable, ranges);
}

void setDefaultElements(QByteArray &configuration, qint16 aperture, qint16 accessory)
{
    setU16(configuration, 8314, quint16(aperture));
    setU16(configuration, 8310, quint16(accessory));
}

void setSensor(QByteArray &configuration, Sensor const &sensor)
{
    int const block = SensorBlock;
    setU16(configuration, block + 22, quint16(sensor.elements));
    setU16(configuration, block + 24, quint16(sensor.pixelCount));
    setF32(configuration, block + 28, sensor.start);
    setF32(configuration, block + 32, sensor.end);
    setF32(configuration, block + 36, sensor.delta);
    setU32(configuration, block + 44, sensor.minimumExposureMicroseconds);
    setU32(configuration, block + 48, sensor.maximumExposureMicroseconds);
    setU32(configuration, block + 68, quint32(sensor.overloadCounts));
    setU32(configuration, block + 92, quint32(sensor.lowCounts));
    setU32(configuration, block + 96, quint32(sensor.highCounts));
    setU32(configuration, block + 100, quint32(sensor.idealCounts));
}

QByteArray headCorrection()
{
    QByteArray image(1024, '\0');
    setU16(image, 0, 1024);
    setU16(image, 4, 1012);
    setU16(image, 6, 1);
    setU16(image, 1020, Marker);
    setF32(image, 32, float(1.0 / 5500.0));
    for (int i = 0; i < 5; ++i)
        setF32(image, 76 + 4 * i, 1.f);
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
    for (int e = 0; e < 8; ++e) {
        setU16(image, 364 + 64 * e, 64);
        setU16(image, 364 + 64 * e + 4, 1026);
        setU16(image, 364 + 64 * e + 6, 1);
    }
    return image;
}

QByteArray chromaticityCorrection()
{
    QByteArray image(3072, '\0');
    setU16(image, 0, 3072);
    setU16(image, 3068, Marker);
    setU16(image, 6, 1);
    for (int a = 0; a < 20; ++a) {
        for (int i = 0; i <= 5; ++i)
            setF32(image, 32 + 36 * a + 4 * i, 1.f);
    }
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
        setU16(image, block + 468, Marker);
        setF32(image, 2644 + 4 * s, 1.f);
    }
    for (int f = 0; f < 3; ++f)
        setF32(image, 2664 + 4 * f, 1.f);
    setF32(image, 2636, 1.f);
    return image;
}

QByteArray wavelengthCorrection()
{
    QByteArray image(8192, '\0');
    setU16(image, 0, 8192);
    setU16(image, 6, 1);
    setU16(image, 8188, Marker);
    for (int i = 0; i < 512; ++i)
        setF32(image, 104 + 4 * i, 1.f);
    for (int i = 0; i < 1203; ++i)
        setF32(image, 2956 + 4 * i, 1.f);
    for (int i = 0; i < 401; ++i)
        setU16(image, 2152 + 2 * i, quint16(i + 1));
    return image;
}

QByteArray radiometricCorrection()
{
    QByteArray image(2048, '\0');
    setU16(image, 0, 2048);
    setU16(image, 6, 1);
    setU32(image, 424, 0xABCDEF00u);
    setU32(image, 2032, 0xABCDEF01u);
    setU16(image, 2044, Marker);
    for (int i = 0; i < 401; ++i)
        setF32(image, 428 + 4 * i, 1.f);
    setF32(image, 48, 1.f);
    setF32(image, 52, 100.f);
    setF32(image, 56, 1.f);
    setF32(image, 60, 1.f);
    for (int i = 0; i < 5; ++i)
        setF32(image, 64 + 4 * i, 1.f);
    return image;
}

QByteArray pixelRecord(Meter const &meter, QVector<quint16> const &light,
                       QVector<quint16> const &dark, Conditions const &conditions)
{
    QByteArray record = spectralRecord(meter, 0.5f);
    int const count = qMin(qMax(light.size(), dark.size()), 512);
    setU16(record, 808, quint16(count));
    for (int i = 0; i < 512; ++i) {
        setU16(record, 3056 + 2 * i, i < light.size() ? light.at(i) : 0);
        setU16(record, 4080 + 2 * i, i < dark.size() ? dark.at(i) : 0);
    }
    setU32(record, 228, conditions.exposureMicroseconds);
    setU16(record, 268, quint16(conditions.exposureModeCode));
    setU16(record, 270, conditions.averages);
    setF32(record, 284, conditions.temperature);
    setU16(record, 376, quint16(conditions.customStart));
    setU16(record, 378, quint16(conditions.customEnd));
    return record;
}

QVector<quint16> linePixels(int count, QList<Line> const &lines, quint16 base)
{
    QVector<quint16> pixels(qMax(count, 0), base);
    for (int i = 0; i < pixels.size(); ++i) {
        double value = base;
        for (Line const &line : lines) {
            double const x = (i - line.centre) / line.sigma;
            value += line.height * std::exp(-0.5 * x * x);
        }
        pixels[i] = quint16(qBound(0.0, std::round(value), 65535.0));
    }
    return pixels;
}

QByteArray filterRecord(Meter const &meter, std::array<quint32, 3> const &light,
                        std::array<quint32, 3> const &dark, std::array<float, 3> const &channel0,
                        std::array<float, 3> const &channel1)
{
    QByteArray record = colorRecord(meter, channel0[1]);
    for (int f = 0; f < 3; ++f) {
        setU32(record, 616 + 4 * f, light[size_t(f)]);
        setU32(record, 636 + 4 * f, dark[size_t(f)]);
    }
    // Red lobe, Y, Z and blue lobe of observer 0, channel 0 and channel 1.
    for (int channel = 0; channel < 2; ++channel) {
        std::array<float, 3> const &xyz = channel == 0 ? channel0 : channel1;
        int const offset = channel == 0 ? 812 : 880;
        setF32(record, offset, xyz[0]);
        setF32(record, offset + 4, xyz[1]);
        setF32(record, offset + 8, xyz[2]);
        setF32(record, offset + 12, 0.f);
    }
    return record;
}

qint16 setupRangeId(QByteArray const &setup)
{
    return i16(setup, 114);
}

double setupExposure(QByteArray const &setup)
{
    return u32(setup, 140) / 1000000.0;
}

qint16 setupExposureModeCode(QByteArray const &setup)
{
    return i16(setup, 180);
}

qint16 setupAverage(QByteArray const &setup)
{
    return i16(setup, 182);
}

} // namespace KVImages
