/*
 * Declares a copyable value for one correction band and an interface through which a configuration
 * offers several of them as shared pointers. The interface's default methods describe a
 * configuration without bands, so an implementation must supply initialize() and overrides the
 * rest as needed.
 */
#pragma once

#include <QList>
#include <QMetaType>
#include <QSharedPointer>

namespace Colorimeter {

namespace Internal {
class WavelengthCorrectionBandPrivate;
}

// A band of sensor pixels around a known emission line.
class WavelengthCorrectionBand
{
public:
    // Leaves both pixels and the wavelength at zero, so isEmpty() is true. The explicit keyword
    // keeps a bare bool from turning into a band.
    explicit WavelengthCorrectionBand(bool useForAverage = false);
    // Pixels are kept as 16-bit values.
    WavelengthCorrectionBand(int lowerPixel, int upperPixel, double peakWavelength,
                             bool useForAverage);
    WavelengthCorrectionBand(WavelengthCorrectionBand const &other);
    WavelengthCorrectionBand &operator=(WavelengthCorrectionBand const &other);
    virtual ~WavelengthCorrectionBand();

    virtual bool useForAverage() const;
    virtual bool isEmpty() const;
    virtual int lowerPixel() const;
    virtual int upperPixel() const;
    virtual double peakWavelength() const;

private:
    // Owned by this band, which is why the copy operations and destructor are written out.
    Internal::WavelengthCorrectionBandPrivate *d;
};

// The bands of a spectrometer's wavelength correction.
class IWavelengthConfiguration
{
public:
    virtual ~IWavelengthConfiguration() = default;

    virtual bool initialize() = 0;
    virtual QList<QSharedPointer<WavelengthCorrectionBand>> bands() const { return {}; }
    // The default returns null for every index, so callers must check the result.
    virtual QSharedPointer<WavelengthCorrectionBand> band(int) { return {}; }
    virtual QSharedPointer<WavelengthCorrectionBand> primaryBand() { return {}; }
    virtual int indexOfBand(QSharedPointer<WavelengthCorrectionBand> const &) const { return -1; }
    virtual int bandCount() const { return 0; }
    virtual int maximumBandCount() const { return 0; }
    // The default is 0 even though bandCount() is also 0, so check the count before using this
    // index.
    virtual int primaryBandIndex() const { return 0; }
    virtual short sensorElements() const { return 0; }
    virtual int pixelRange() const { return 1; }
    virtual double dispersion() const { return 1.0; }
    virtual double alignmentExposure() const { return 0.0; }
    virtual bool registerBand(short, short, double, bool) { return false; }
    virtual bool setBand(int, WavelengthCorrectionBand const &) { return false; }
    virtual void clearBands() { }
};

} // namespace Colorimeter
