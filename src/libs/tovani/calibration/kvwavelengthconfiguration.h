#pragma once

#include <colorimeter/wavelengthcorrectionband.h>

#include <QScopedPointer>

namespace Tovani {

class KVMeterParts;

namespace Internal {
class KVWavelengthConfigurationPrivate;
class KVWavelengthBandPrivate;
} // namespace Internal

// The spectral lines a spectroradiometer's wavelength scale is checked and
// aligned on: bands of sensor elements around known line wavelengths, the
// primary band, the pixel range, the nominal dispersion and the alignment
// exposure, filled from the meter's configuration by model.
class KVWavelengthConfiguration : public Colorimeter::IWavelengthConfiguration
{
public:
    explicit KVWavelengthConfiguration(KVMeterParts *meter);
    ~KVWavelengthConfiguration() override;

    bool initialize() override;
    QList<QSharedPointer<Colorimeter::WavelengthCorrectionBand>> bands() const override;
    QSharedPointer<Colorimeter::WavelengthCorrectionBand> band(int index) override;
    QSharedPointer<Colorimeter::WavelengthCorrectionBand> primaryBand() override;
    int
    indexOfBand(QSharedPointer<Colorimeter::WavelengthCorrectionBand> const &band) const override;
    int bandCount() const override;
    int maximumBandCount() const override;
    int primaryBandIndex() const override;
    short sensorElements() const override;
    int pixelRange() const override;
    double dispersion() const override;
    double alignmentExposure() const override;
    bool registerBand(short lowerPixel, short upperPixel, double peakWavelength,
                      bool useForAverage) override;
    bool setBand(int index, Colorimeter::WavelengthCorrectionBand const &band) override;
    void clearBands() override;

    // A window of usable sensor elements: from element 2 to three before the
    // end, the upper pixel above the lower one.
    bool verifyBand(short lowerPixel, short upperPixel) const;
    void setSensorElements(short elements);

private:
    KVWavelengthConfiguration(KVWavelengthConfiguration const &) = delete;
    KVWavelengthConfiguration &operator=(KVWavelengthConfiguration const &) = delete;

    QScopedPointer<Internal::KVWavelengthConfigurationPrivate> d;
};

// A band with a record of its own; always used for the average.
class KVWavelengthBand : public Colorimeter::WavelengthCorrectionBand
{
public:
    KVWavelengthBand(short lowerPixel, short upperPixel, double peakWavelength);
    KVWavelengthBand(KVWavelengthBand const &other);
    KVWavelengthBand &operator=(KVWavelengthBand const &other);
    ~KVWavelengthBand() override;

    bool isEmpty() const override;
    int lowerPixel() const override;
    int upperPixel() const override;
    double peakWavelength() const override;

private:
    QScopedPointer<Internal::KVWavelengthBandPrivate> d;
};

} // namespace Tovani
