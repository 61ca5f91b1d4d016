#include "kvcalibrationimages.h"

#include "kvsimulator.h"

#include <cmath>

namespace KVImages {

namespace {

constexpr int SensorBlock = 4512;

} // namespace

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
    for (short i = 0; i < 4; ++i)
        simulator.setImage(wavelengthRead, i, wavelengthCorrection());
    for (short i = 0; i < 8; ++i) {
        simulator.setImage(accessoryRead, i, radiometricCorrection());
        simulator.setImage(apertureRead, i, radiometricCorrection());
    }
}

QByteArray risingWavelengthCorrection(QByteArray const &model)
{
    QByteArray image = wavelengthCorrection();
    setText(image, 17, model, 9);
    for (int i = 0; i < 512; ++i)
        setF32(image, 104 + 4 * i, 380.f + 0.8f * float(i));
    return image;
}

QByteArray heliumRecord(Meter const &meter, double linePixel)
{
    QVector<quint16> const light = linePixels(512, { { linePixel, 20000.0, 0.2 } }, 1000);
    QByteArray record = pixelRecord(meter, light, QVector<quint16>(512, 1000), Conditions());
    for (int i = 0; i < 401; ++i) {
        double const x = (380.0 + i - 587.562) / 2.0;
        setF32(record, 1452 + 4 * i, float(10.0 + 1000.0 * std::exp(-0.5 * x * x)));
    }
    return record;
}

} // namespace KVImages
