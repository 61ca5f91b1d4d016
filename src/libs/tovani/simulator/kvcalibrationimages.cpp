/*
 * Builds, field by field, the configurations, correction images and measurement records a
 * simulated meter serves while it is calibrated. The functions take a plain image from
 * kvimages.cpp and overwrite fields at fixed offsets, so the base image has to exist before its
 * fields are patched. Synthetic spectra run from a pixel-to-wavelength map through pixelOf() and
 * linePixels() into light and dark counts, and from there into a spectral record. The setup
 * readers let a scripted record answer to the requested range and exposure, and stampConditions()
 * carries the measuring conditions from a setup into a finished record.
 */
#include "kvcalibrationimages.h"

#include "kvsimulator.h"

#include <spectrane/spectra/emissionlines.h>

#include <cmath>

namespace KVImages {

namespace {

// The first of the three 512-byte sensor blocks that configuration() frames; its size word sits at
// 4512 and its marker at 4512 + 510, so the fields written below must stay between them.
constexpr int SensorBlock = 4512;

} // namespace

// The setters do no bounds check, so the configuration must already reach byte 8316.
void setDefaultElements(QByteArray &configuration, qint16 aperture, qint16 accessory)
{
    setU16(configuration, 8314, quint16(aperture));
    setU16(configuration, 8310, quint16(accessory));
}

// Has to follow configuration(), which puts its own exposure limits at block offsets 44 and 48;
// the sensor's limits replace them here.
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

// Starts from a flat spectrum of 0.5, whose tristimulus values spectralRecord() has already
// stamped. A caller that then changes the spectrum must stamp the record again, as heliumRecord()
// and lampRecord() do.
QByteArray pixelRecord(Meter const &meter, QVector<quint16> const &light,
                       QVector<quint16> const &dark, Conditions const &conditions)
{
    QByteArray record = spectralRecord(meter, 0.5f);
    // With 300 light and 512 dark counts this gives 512; with 600 of either it is still 512, the
    // room of the pixel arrays.
    int const count = qMin(qMax(light.size(), dark.size()), 512);
    setU16(record, 808, quint16(count));
    // Runs over the full 512 slots, not just the count, so that the 16 sample pixels
    // spectralRecord() left are overwritten and the shorter list is padded with zeros. The light
    // counts end at 3056 + 1024 = 4080, where the dark ones begin.
    for (int i = 0; i < 512; ++i) {
        setU16(record, 3056 + 2 * i, i < light.size() ? light.at(i) : 0);
        setU16(record, 4080 + 2 * i, i < dark.size() ? dark.at(i) : 0);
    }
    // Offsets 228, 268 and 270 are the setup's 140, 180 and 182 moved by 88, so a later
    // stampConditions() replaces these values with the setup's own.
    setU32(record, 228, conditions.exposureMicroseconds);
    setU16(record, 268, quint16(conditions.exposureModeCode));
    setU16(record, 270, conditions.averages);
    setF32(record, 284, conditions.temperature);
    setU16(record, 376, quint16(conditions.customStart));
    setU16(record, 378, quint16(conditions.customEnd));
    return record;
}

// Sums a Gaussian per line on top of the base. A negative count gives an empty list, and sigma
// must not be zero because it divides the distance.
QVector<quint16> linePixels(int count, QList<Line> const &lines, quint16 base)
{
    QVector<quint16> pixels(qMax(count, 0), base);
    for (int i = 0; i < pixels.size(); ++i) {
        double value = base;
        for (Line const &line : lines) {
            double const x = (i - line.centre) / line.sigma;
            value += line.height * std::exp(-0.5 * x * x);
        }
        // Clamped before the narrowing cast: a base of 900 under a line of 70000 reads 65535, a
        // saturated pixel, where the cast alone would wrap to 5364.
        pixels[i] = quint16(qBound(0.0, std::round(value), 65535.0));
    }
    return pixels;
}

// The counts encode the setup, so a test can tell which capture it got: range 1 at 0.5 s gives 100
// * 2 + 1000 = 1200, then 1210 and 1220 for the other two filters.
QByteArray darkCountsRecord(Meter const &meter, QByteArray const &setup)
{
    int const range = setupRangeId(setup);
    int const slot = setupExposure(setup) < 0.01 ? 0 : 1;
    std::array<quint32, 3> light {};
    for (int f = 0; f < 3; ++f)
        light[size_t(f)] = quint32(100 * (range + 1) + 10 * f + 1000 * slot);
    return filterRecord(meter, light, { 1, 1, 1 }, { 1.f, 1.f, 1.f }, { 1.f, 1.f, 1.f });
}

// Only the set at 812 and the one at 880 are written here; the copy colorRecord() places at 944
// keeps the values it scaled from channel0[1].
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
        // The first slot carries the whole X, so the blue lobe must be zero; otherwise channel 0
        // would keep the 0.05 * Y that colorRecord() put there.
        setF32(record, offset + 12, 0.f);
    }
    return record;
}

// Read as signed, so a stored 0xFFFF comes back as -1. A setup too short to hold the field reads
// as range 0.
qint16 setupRangeId(QByteArray const &setup)
{
    return i16(setup, 114);
}

// The setup holds microseconds: 10000 gives 0.01 s, which darkCountsRecord() already counts as the
// long exposure.
double setupExposure(QByteArray const &setup)
{
    return u32(setup, 140) / 1000000.0;
}

// A setup too short for this field yields 0, the same value as the automatic mode.
qint16 setupExposureModeCode(QByteArray const &setup)
{
    return i16(setup, 180);
}

qint16 setupAverage(QByteArray const &setup)
{
    return i16(setup, 182);
}

// The remaining fields keep their defaults; calibrationConfiguration() later replaces the element
// lists in its own copy.
Meter calibrationMeter(QByteArray const &model, quint16 number, qint16 typeCode,
                       QByteArray const &serial)
{
    Meter meter;
    meter.model = model;
    meter.modelNumber = number;
    meter.meterTypeCode = typeCode;
    meter.serialNumber = serial;
    return meter;
}

Meter kv410(QByteArray const &serial)
{
    return calibrationMeter("KV-410", 410, 0, serial);
}

Meter kv610(QByteArray const &serial)
{
    return calibrationMeter("KV-610", 610, 2, serial);
}

// Takes the meter by value, so the caller's element lists stay as they are. The lists must be in
// place before configuration() runs, because it writes the element tables from them.
QByteArray calibrationConfiguration(Meter meter, CalibrationElements const &elements)
{
    meter.apertures = elements.apertures;
    meter.accessories = elements.accessories;
    meter.bandwidths = elements.bandwidths;
    meter.ranges = elements.ranges;
    QByteArray image = configuration(meter);
    setDefaultElements(image, 0, 0);
    setSensor(image, elements.sensor);
    return image;
}

void loadCalibrationImages(KVSimulator &simulator, Meter const &meter,
                           CalibrationElements const &elements)
{
    // The read commands of the image families the calibrations use.
    constexpr short headRead = 16;
    constexpr short chromaticityRead = 22;
    constexpr short wavelengthRead = 55;
    constexpr short accessoryRead = 45;
    constexpr short apertureRead = 40;
    simulator.setConfiguration(calibrationConfiguration(meter, elements));
    simulator.setImage(headRead, 0, headCorrection());
    simulator.setImage(chromaticityRead, 0, chromaticityCorrection());
    // Four slots match the room of the bandwidth table; the eight below match that of the aperture
    // table.
    for (short i = 0; i < 4; ++i)
        simulator.setImage(wavelengthRead, i, wavelengthCorrection());
    for (short i = 0; i < 8; ++i) {
        simulator.setImage(accessoryRead, i, radiometricCorrection());
        simulator.setImage(apertureRead, i, radiometricCorrection());
    }
}

// Replaces the 512 ones of the neutral image, which form no usable map, by a strictly rising one.
// The last pixel lies at 380 + 0.8 * 511 = 788.8 nm.
QByteArray risingWavelengthCorrection(QByteArray const &model)
{
    QByteArray image = wavelengthCorrection();
    setText(image, 17, model, 9);
    for (int i = 0; i < 512; ++i)
        setF32(image, 104 + 4 * i, 380.f + 0.8f * float(i));
    return image;
}

namespace {

// A sensor's dark read: its offset, each pixel a few counts off the others
// (the fixed pattern of a detector), the same in every capture.
QVector<quint16> sensorDark(int count)
{
    QVector<quint16> dark(qMax(count, 0));
    // As 37 and 23 share no factor, any 23 neighbouring pixels take 23 different values, and the
    // pattern then repeats: pixels 0, 1 and 2 read 900, 914 and 905.
    for (int i = 0; i < dark.size(); ++i)
        dark[i] = quint16(900 + (i * 37) % 23);
    return dark;
}

// The light read over that dark: the lamp's continuum, from `first` counts
// at the first pixel to `last` at the last, and its lines on it.
QVector<quint16> sensorLight(QVector<quint16> const &dark, QList<Line> const &lines, double first,
                             double last)
{
    // Lines over a base of 0, because the dark level is added below and must count only once.
    QVector<quint16> const shown = linePixels(dark.size(), lines, 0);
    QVector<quint16> light(dark.size());
    // At least 1, so that a single pixel doesn't divide by zero and simply gets `first`. With 512
    // pixels the span is 511 and the last one reaches `last` exactly.
    int const span = qMax(dark.size() - 1, 1);
    for (int i = 0; i < light.size(); ++i) {
        double const continuum = first + (last - first) * i / span;
        light[i] = quint16(qBound(0.0, std::round(dark.at(i) + continuum + shown.at(i)), 65535.0));
    }
    return light;
}

} // namespace

// `linePixel` moves the line in the light pixels only; the line in the spectrum stays at the
// reference wavelength.
QByteArray heliumRecord(Meter const &meter, double linePixel)
{
    QVector<quint16> const dark = sensorDark(512);
    // At a whole pixel the neighbours are five sigmas away and get 20000 * exp(-12.5), about 0.07,
    // which rounds to 0. Halfway between two pixels both get about 879 counts.
    QVector<quint16> const light = sensorLight(dark, { { linePixel, 20000.0, 0.2 } }, 100.0, 100.0);
    QByteArray record = pixelRecord(meter, light, dark, Conditions());
    // The 1 nm grid misses the exact peak: for a line at 587.5622 nm the highest sample is the one
    // at 588 nm (i = 208), about 986 instead of 1010.
    for (int i = 0; i < 401; ++i) {
        double const x = (380.0 + i - Spectrane::referenceLine(Spectrane::Helium)) / 2.0;
        setF32(record, 1452 + 4 * i, float(10.0 + 1000.0 * std::exp(-0.5 * x * x)));
    }
    // Recomputes the tristimulus values, which still belong to the flat spectrum. A time of 0
    // leaves the time field open for a later stamp.
    stampMeasurement(record, 0);
    return record;
}

QVector<float> gratingCentreWavelengths()
{
    double const distance = 49.25; // mm
    double const grooveSpacing = 1.0e6 / 600.0; // nm
    double const pixelWidth = 0.025; // mm
    double const centre = (380.0 + 780.0) / 2.0;
    double const alignment = Spectrane::heliumAlignmentWavelength;
    double const alignmentPixel = 266.0;
    // The inverse of the formula in the loop, giving the alignment line's distance from the centre
    // wavelength on the detector: 7.56 nm becomes about 0.223 mm or 8.9 pixels, so 580 nm falls
    // near pixel 257.
    double const alignmentPlace
        = distance * std::tan(std::asin((alignment - centre) / grooveSpacing));
    QVector<float> map(512);
    for (int i = 0; i < map.size(); ++i) {
        double const s = (i - alignmentPixel) * pixelWidth + alignmentPlace;
        // At pixel 266 the tangent and sine cancel and the alignment wavelength comes back. The
        // ends lie near 364.3 and 793.1 nm, so the map covers 380 to 780 nm.
        map[i] = float(centre + grooveSpacing * std::sin(std::atan(s / distance)));
    }
    return map;
}

QByteArray gratingWavelengthCorrection(QByteArray const &model)
{
    QByteArray image = wavelengthCorrection();
    setText(image, 17, model, 9);
    QVector<float> const map = gratingCentreWavelengths();
    for (int i = 0; i < map.size(); ++i)
        setF32(image, 104 + 4 * i, map.at(i));
    return image;
}

QList<double> heliumLineWavelengths()
{
    return Spectrane::heliumLines().toList();
}

// Needs a rising map, since it stops at the first pixel that reaches the wavelength.
double pixelOf(QVector<float> const &map, double wavelength)
{
    for (int i = 1; i < map.size(); ++i) {
        // In the map rising by 0.8 nm, 587.5622 nm stops at pixel 260 (588.0) and gives 259 +
        // 0.3622 / 0.8 = 259.45. A wavelength below the first entry is extrapolated from the first
        // two and comes out negative.
        if (map.at(i) >= wavelength)
            return (i - 1) + (wavelength - map.at(i - 1)) / (map.at(i) - map.at(i - 1));
    }
    return -1.0;
}

// Takes the line wavelengths for pixels and spectrum from the same list, so the two halves of the
// record show the same lamp.
QByteArray lampRecord(Meter const &meter, QVector<float> const &map)
{
    QList<Line> lines;
    for (double const wavelength : heliumLineWavelengths())
        lines.append({ pixelOf(map, wavelength), 20000.0, 1.2 });
    // A warm continuum, rising to the red as the spectrum's does.
    QVector<quint16> const dark = sensorDark(map.size());
    QVector<quint16> const light = sensorLight(dark, lines, 200.0, 2000.0);
    QByteArray record = pixelRecord(meter, light, dark, Conditions());
    for (int i = 0; i < 401; ++i) {
        double const wavelength = 380.0 + i;
        // A continuum rising towards the red, as a warm lamp's does.
        double value = 0.002 + 0.008 * (wavelength - 380.0) / 400.0;
        for (double const line : heliumLineWavelengths()) {
            double const x = (wavelength - line) / 1.0;
            value += 0.05 * std::exp(-0.5 * x * x);
        }
        setF32(record, 1452 + 4 * i, float(value));
    }
    // Has to come after the loop, as the tristimulus values are computed from the spectrum it
    // writes.
    stampMeasurement(record, 0);
    return record;
}

namespace {

// The name of the element whose identifier is `id` in a configuration's
// table of `room` entries of `entrySize` bytes from `offset`, its count at
// `countField`; empty when none has it.
QByteArray elementName(QByteArray const &configuration, int offset, int entrySize, int room,
                       int countField, qint16 id)
{
    // The count comes from the image itself; capping it at the table's room keeps a larger one
    // from leading the search into the next table.
    int const count = qMin(int(u16(configuration, countField)), room);
    for (int i = 0; i < count; ++i) {
        int const entry = offset + entrySize * i;
        if (entry + entrySize > configuration.size())
            break;
        if (i16(configuration, entry + 8) == id) {
            QByteArray const name = configuration.mid(entry + 10, 17);
            // A name that fills its 17 bytes has no zero byte, and is then returned whole.
            int const end = name.indexOf('\0');
            return end < 0 ? name : name.left(end);
        }
    }
    return QByteArray();
}

// Checks no bounds itself; stampConditions() tests both sizes before the first copy.
void copyBytes(QByteArray &record, int to, QByteArray const &setup, int from, int count)
{
    for (int i = 0; i < count; ++i)
        record[to + i] = setup.at(from + i);
}

} // namespace

void stampConditions(QByteArray &record, QByteArray const &setup, QByteArray const &configuration)
{
    if ((record.size() != 5120 && record.size() != 1280) || setup.size() != 2048)
        return;
    // The record repeats a setup field of offset s at 88 + s.
    constexpr int shift = 88;
    copyBytes(record, 140 + shift, setup, 140, 20); // exposure times, slots 0 to 4
    for (int field : { 180, 182, 186, 188, 190, 192, 310 })
        copyBytes(record, field + shift, setup, field, 2);
    qint16 const automatic = 0;
    // Must follow the copy of the exposure times, which would put the zero back. Only slot 0 gets
    // the 100000 microseconds.
    if (i16(setup, 180) == automatic && u32(setup, 140) == 0)
        setU32(record, 140 + shift, 100000);
    copyBytes(record, 134 + shift, setup, 134, 2); // add-on accessories in use
    // An exception to the shift: the integer at 276 becomes a float at 696.
    setF32(record, 696, float(u32(setup, 276)));
    // Offset, entry size, room and count field repeat ApertureTable of kvimages.cpp, as the calls
    // below repeat AccessoryTable and RangeTable; a change there has to be made here too. Names
    // have at most 17 characters, so an 18-byte field ends in a zero.
    setText(record, 18 + shift, elementName(configuration, 100, 116, 8, 8304, i16(setup, 16)), 18);
    setText(record, 38 + shift, elementName(configuration, 1028, 116, 20, 8300, i16(setup, 36)),
            18);
    for (int slot = 0; slot < 3; ++slot) {
        // setup() marks a free add-on slot with 0xFFFF, read here as -1; its name field is cleared
        // instead of looked up.
        qint16 const id = i16(setup, 56 + 2 * slot);
        setText(record, 62 + shift + 17 * slot,
                id < 0 ? QByteArray() : elementName(configuration, 1028, 116, 20, 8300, id), 17);
    }
    setText(record, 116 + shift, elementName(configuration, 6048, 52, 8, 7296, i16(setup, 114)),
            18);
}

} // namespace KVImages
