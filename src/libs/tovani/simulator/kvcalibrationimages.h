#pragma once

#include "kvimages.h"

#include <QList>
#include <QVector>

#include <array>

class KVSimulator;

// What a meter needs to be calibrated, built into its images field by field:
// the default elements, the sensor's limits and nominal grid, and records with
// pixel data, spectral lines and filter counts for scripted measurements. The
// optical elements and the neutral correction images are in kvimages.h.
namespace KVImages {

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

// The record of a dark calibration's capture on a filter colorimeter: light
// counts of 100 times the range plus one, plus 10 per filter, plus 1000 at
// the long exposure (0.01 s or more), in the setup the capture was taken
// with; dark counts 1, tristimulus values 1.
QByteArray darkCountsRecord(Meter const &meter, QByteArray const &setup);

// The setup fields a scripted record answers to.
qint16 setupRangeId(QByteArray const &setup);
double setupExposure(QByteArray const &setup); // seconds, filter 0 of the primary sensor
qint16 setupExposureModeCode(QByteArray const &setup);
qint16 setupAverage(QByteArray const &setup);

// The meters of the calibration benches, as the simulated meter describes
// them: a model, its number, its meter-type code and a serial number.
Meter calibrationMeter(QByteArray const &model, quint16 number, qint16 typeCode,
                       QByteArray const &serial);
// A filter colorimeter of type 100 with two ranges.
Meter kv410(QByteArray const &serial = "12AB");
// A spectroradiometer of type 102.
Meter kv610(QByteArray const &serial = "12AB");

// The optical elements and sensor block of a calibration bench.
struct CalibrationElements
{
    QList<Element> apertures { { "1 deg", 0, 0, 0 } };
    QList<Element> accessories { { "Objective", 0, 0, 0 } };
    QList<Element> bandwidths;
    QList<Element> ranges { { "Low", 0 }, { "High", 1 } };
    Sensor sensor;
};

// The meter's configuration listing the elements, the first aperture and
// accessory its defaults, with the sensor's block.
QByteArray calibrationConfiguration(Meter meter, CalibrationElements const &elements);

// Gives a simulated meter the configuration above and neutral correction
// images: the head and chromaticity corrections, a wavelength correction per
// bandwidth slot and a radiometric correction per accessory and aperture
// slot. The simulator then serves every image a calibration reads.
void loadCalibrationImages(KVSimulator &simulator, Meter const &meter,
                           CalibrationElements const &elements = CalibrationElements());

// A wavelength correction of `model` whose centre wavelengths rise from
// 380 nm by 0.8 nm per pixel over 512 pixels (the helium line's 587.5622 nm
// then lies at pixel 259.45).
QByteArray risingWavelengthCorrection(QByteArray const &model);

// A spectral record of a helium lamp: the 587.5622 nm line in the spectrum
// (a base of 10 and a peak of 1000, 2 nm wide) and in the light pixels at
// `linePixel` (20000 counts, 0.2 pixel wide: at a whole pixel, one pixel
// alone) over a faint continuum of 100 counts, over dark pixels that each
// read from 900 to 922 counts, as a sensor's offset does.
QByteArray heliumRecord(Meter const &meter, double linePixel);

// The centre wavelengths of the 512 pixels of a KV-610 whose grating of 600
// lines per mm lies 49.25 mm from a detector of 25 um pixels, centred on the
// middle of 380 to 780 nm, with the 587.56 nm alignment line on pixel 266:
// the pixel at offset s mm from the alignment line's place sees
// 580 + 1e6 / 600 x sin(atan((s + sA) / 49.25)) nm, sA placing 587.56 nm.
QVector<float> gratingCentreWavelengths();

// A wavelength correction of `model` holding that map.
QByteArray gratingWavelengthCorrection(QByteArray const &model);

// The seven lines of the helium lamp the wavelength calibration uses (nm),
// and where a map places each of them: the fractional pixel between the
// two pixels around it, by linear interpolation (-1 when none rises to it).
QList<double> heliumLineWavelengths();
double pixelOf(QVector<float> const &map, double wavelength);

// A spectral record of the calibration lamp seen through a meter whose
// centre wavelengths are `map`: each helium line on the pixel the map gives
// it (20000 counts, 1.2 pixel wide) over a continuum rising from 200 counts
// at the first pixel to 2000 at the last, over dark pixels that each read
// from 900 to 922 counts; and in the spectrum a warm continuum with the
// lines on it.
QByteArray lampRecord(Meter const &meter, QVector<float> const &map);

// What a meter writes into a record about how it measured: the conditions
// of its setup (exposure times, exposure mode, average count, energy,
// trigger, sync and view shutter modes, range mode, sync period) and the
// names the configuration gives the aperture, accessories and range or
// speed the setup holds. In the automatic exposure mode a setup without an
// exposure time reports the 100 ms the meter chose. Records of other sizes
// are left alone.
void stampConditions(QByteArray &record, QByteArray const &setup, QByteArray const &configuration);

} // namespace KVImages
