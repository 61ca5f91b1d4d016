#pragma once

#include "kvimages.h"

#include <QList>
#include <QVector>

#include <array>

// What a meter needs to be calibrated, built into its images field by field:
// optical elements, the sensor's limits and nominal grid, the correction
// images in their empty state, and records with pixel data, spectral lines
// and filter counts for scripted measurements.
namespace KVImages {

void setApertures(QByteArray &configuration, QList<Element> const &apertures);
void setAccessories(QByteArray &configuration, QList<Element> const &accessories);
void setBandwidths(QByteArray &configuration, QList<Element> const &bandwidths);
// The ranges (or, on a spectroradiometer, the speeds) of the primary sensor.
void setRanges(QByteArray &configuration, QList<Element> const &ranges);
// The default aperture and primary accessory, as indexes into their tables.
void setDefaultElements(QByteArray &configuration, qint16 aperture, qint16 accessory);

// The primary sensor's block of a configuration.
struct Sensor
{
    qint16 elements = 512;
    qint16 pixelCount = 401;
    float start = 380.f;
    float end = 780.f;
    float delta = 1.f;
    quint32 minimumExposureMicroseconds = 1000;
    quint32 maximumExposureMicroseconds = 5000000;
    qint32 overloadCounts = 60000;
    qint32 lowCounts = 10000;
    qint32 highCounts = 50000;
    qint32 idealCounts = 40000;
};
void setSensor(QByteArray &configuration, Sensor const &sensor);

// Correction images as a meter without calibration holds them: every factor
// 1, no offsets, no maps beyond the neutral ones.
QByteArray headCorrection(); // 1024 bytes, read command 16
QByteArray chromaticityCorrection(); // 3072 bytes, read command 22
QByteArray wavelengthCorrection(); // 8192 bytes, read command 55, by bandwidth
QByteArray radiometricCorrection(); // 2048 bytes, read commands 45 and 40, by index

// What a record reports besides its data.
struct Conditions
{
    quint32 exposureMicroseconds = 100000;
    quint16 averages = 1;
    qint16 exposureModeCode = 0; // 0 automatic
    float temperature = 25.f;
    qint16 customStart = 0;
    qint16 customEnd = 0;
};

// A spectral record (5120 bytes) with light and dark pixel counts (at most
// 512 each; the longer of the two sets the pixel count).
QByteArray pixelRecord(Meter const &meter, QVector<quint16> const &light,
                       QVector<quint16> const &dark, Conditions const &conditions);

// A spectral line: its centre (a fractional pixel), height above the base
// and width (standard deviation, pixels).
struct Line
{
    double centre;
    double height;
    double sigma;
};
// Counts of `count` pixels: the base level plus the lines, rounded.
QVector<quint16> linePixels(int count, QList<Line> const &lines, quint16 base);

// A colour record (1280 bytes) of a filter colorimeter: the light and dark
// counts of the Photopic, Red and Blue channels of measurement channel 0,
// and the tristimulus values (X, Y, Z) of measurement channels 0 and 1.
QByteArray filterRecord(Meter const &meter, std::array<quint32, 3> const &light,
                        std::array<quint32, 3> const &dark, std::array<float, 3> const &channel0,
                        std::array<float, 3> const &channel1);

// The setup fields a scripted record answers to.
qint16 setupRangeId(QByteArray const &setup);
double setupExposure(QByteArray const &setup); // seconds, filter 0 of the primary sensor
qint16 setupExposureModeCode(QByteArray const &setup);
qint16 setupAverage(QByteArray const &setup);

} // namespace KVImages
