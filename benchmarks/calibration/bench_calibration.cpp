// The grating-distance scan of a KV-610 wavelength calibration: for every
// distance from 47.5 to 50.5 mm by 0.01 mm the grating model is computed and
// rated by the worst of its seven bands, whose lines are found once in the
// reading they were measured with; beside the same 301 bare model
// computations (the least a scan of the grating model must do).
#include "../benchsupport.h"

#include <tovani/calibration/spectrallines.h>
#include <tovani/records/kvreading.h>

#include <colorimeter/ireadings.h>
#include <spectrane/spectra/grating.h>
#include <spectrane/spectra/spectrallines.h>

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

struct Band
{
    int lower, upper;
    double wavelength;
};

Band const Bands[]
    = { { 12, 42, 388.8649 },  { 82, 112, 447.1477 }, { 147, 177, 501.57 }, { 250, 280, 587.5622 },
        { 346, 376, 667.815 }, { 392, 419, 706.519 }, { 450, 510, 777.72 } };

void setU16(QByteArray &bytes, int offset, quint16 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

// A KV-610 model with the presets of the calibration.
Spectrane::Grating kv610()
{
    Spectrane::Grating grating;
    grating.setGratingConfiguration(Spectrane::Grating::Centered);
    grating.setNominalStartWavelength(380.0);
    grating.setNominalEndWavelength(780.0);
    grating.setNominalWavelengthDelta(1.0);
    grating.setGratingConstant(600.0);
    grating.setPixelWidth(0.025);
    grating.setSensorElements(512);
    grating.setPixelCount(401);
    grating.setAlignmentWavelength(587.56);
    grating.setAlignmentWavelengthCenterPixelIndex(266.0);
    grating.setLeftMargin(1);
    grating.setRightMargin(2);
    grating.setGratingDistance(49.25);
    return grating;
}

// A spectral record of 512 pixels with the lamp's lines where a grating at
// 49.25 mm puts them.
QSharedPointer<Tovani::KVReading> lineReading()
{
    Spectrane::Grating grating = kv610();
    QString warning;
    grating.gratt_600(warning);
    QVector<float> const map = grating.centerWavelengths();
    QByteArray record(Tovani::KVReading::RecordSize, '\0');
    setU16(record, 0, quint16(Tovani::KVReading::RecordSize));
    setU16(record, Tovani::KVReading::RecordSize - 4, 0xABCD);
    setU16(record, 66, 2);
    setU16(record, 808, 512);
    for (int i = 0; i < 512; ++i) {
        double value = 1000.0;
        for (Band const &band : Bands) {
            double const centre = Spectrane::positionOnMap(map, band.wavelength).centroid;
            value += 20000.0 * std::exp(-0.5 * std::pow((i - centre) / 1.2, 2.0));
        }
        setU16(record, 3056 + 2 * i, quint16(value));
        setU16(record, 4080 + 2 * i, 1000);
    }
    return QSharedPointer<Tovani::KVReading>::create(record);
}

} // namespace

int main()
{
    QSharedPointer<Tovani::KVReading> const reading = lineReading();
    Spectrane::Grating grating = kv610();
    QString warning;
    int distances = 0;
    for (double d = 47.5; d < 50.5; d = d + 0.01)
        ++distances;

    double best = 0.0;
    double const scanNs = Bench::nsPerCall([&] {
        // As the calibration step does it: each band's line is found once in
        // the reading it was measured with, then every distance's map is
        // rated by the worst of the seven.
        QVector<int> const pixels = Tovani::differencePixels(reading.data());
        QVector<double> centroids, wavelengths;
        for (Band const &band : Bands) {
            centroids.append(Spectrane::halfAreaCentroid(pixels, band.lower, band.upper, 5));
            wavelengths.append(band.wavelength);
        }
        float lowest = 100.0f;
        for (double d = 47.5; d < 50.5; d = d + 0.01) {
            grating.setGratingDistance(d);
            grating.gratt_600(warning);
            float const worst = Tovani::largestWavelengthError(grating.centerWavelengths(),
                                                               centroids, wavelengths);
            if (worst < lowest) {
                lowest = worst;
                best = d;
            }
        }
        Bench::keep(lowest);
    });
    double const bareNs = Bench::nsPerCall([&] {
        for (double d = 47.5; d < 50.5; d = d + 0.01) {
            grating.setGratingDistance(d);
            grating.gratt_600(warning);
            Bench::keep(grating.centerWavelengths().constData());
        }
    });
    std::printf("%d distances, chosen %.2f mm\n", distances, best);
    Bench::report("KV-610 wavelength scan (7 bands)", scanNs, "the same bare gratt_600 calls",
                  bareNs);
    std::printf("scan %s within twice the bare model computations\n",
                scanNs <= 2.0 * bareNs ? "is" : "is NOT");
    return 0;
}
