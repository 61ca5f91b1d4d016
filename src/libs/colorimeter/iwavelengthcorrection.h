/*
 * Splits access to a wavelength correction into a reading interface and an editing interface built
 * on top of it. Both are purely abstract, so storage, checks and the calculation belong to the
 * implementing class. Code that only applies a correction can take the first and has no setter
 * within reach.
 */
#pragma once

#include <meter/imetercorrection.h>

#include <QDateTime>
#include <QSharedPointer>
#include <QVector>

namespace Colorimeter {

// A forward declaration is enough here because the band is only handed out through a shared
// pointer; code that uses the band needs its full definition.
class WavelengthCorrectionBand;

// The pixel-to-wavelength correction of a spectrometer for one bandwidth.
class IWavelengthCorrection : public virtual Meter::IMeterCorrection
{
public:
    virtual QDateTime timeStamp() const = 0;
    virtual double nominalStartWavelength() const = 0;
    virtual double nominalEndWavelength() const = 0;
    virtual double nominalWavelengthDelta() const = 0;
    virtual int pixelCount() const = 0;
    virtual int firstUsablePixel() const = 0;
    virtual int lastUsablePixel() const = 0;
    virtual int sensorElements() const = 0;
    virtual int calibrationID() const = 0;
    virtual int accessoryID() const = 0;
    virtual int lampID() const = 0;
    virtual float centerWavelength() const = 0;
    virtual int badPixelCount() const = 0;
    virtual QVector<short> startPixelMap() const = 0;
    virtual QVector<short> badPixelMap() const = 0;
    virtual QVector<float> centerWavelengthMap() const = 0;
    virtual QVector<float> virtualPixelMapCoefficients() const = 0;
    // Gives two results: the band as return value and a pixel number through the reference, so the
    // caller must pass a short variable of its own.
    virtual QSharedPointer<WavelengthCorrectionBand> primaryWavelengthBand(int index,
                                                                           short &pixel) const = 0;
};

// Pairs each getter of the reading interface with a setter, except primaryWavelengthBand(), which
// can only be asked for.
class IWavelengthCorrectionEditor : public virtual Meter::IMeterCorrectionEditor,
                                    public virtual IWavelengthCorrection
{
public:
    virtual void setTimeStamp(QDateTime timeStamp) = 0;
    virtual void setNominalStartWavelength(double wavelength) = 0;
    virtual void setNominalEndWavelength(double wavelength) = 0;
    virtual void setNominalWavelengthDelta(double delta) = 0;
    virtual void setPixelCount(int count) = 0;
    virtual void setFirstUsablePixel(int pixel) = 0;
    virtual void setLastUsablePixel(int pixel) = 0;
    virtual void setSensorElements(int elements) = 0;
    virtual void setCalibrationID(int id) = 0;
    virtual void setAccessoryID(int id) = 0;
    virtual void setLampID(int id) = 0;
    virtual void setCenterWavelength(float wavelength) = 0;
    virtual void setBadPixelCount(int count) = 0;
    virtual void setStartPixelMap(QVector<short> const &map) = 0;
    virtual void setBadPixelMap(QVector<short> const &map) = 0;
    virtual void setCenterWavelengthMap(QVector<float> const &map) = 0;
    virtual void setVirtualPixelMapCoefficients(QVector<float> const &coefficients) = 0;
    // Reports its outcome as a bool, unlike the setters, which return nothing.
    virtual bool calculate() = 0;
};

} // namespace Colorimeter
