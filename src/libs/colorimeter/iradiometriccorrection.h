/*
 * Describes the radiometric correction data of accessories, apertures and bandwidths, together
 * with the interfaces that edit it. The shared part is a curve over a wavelength grid, given by
 * start, end and step, plus the identity of the element it belongs to. Accessories and apertures
 * add intensity and chromaticity factors, accessories also matrices, while bandwidths need only
 * the curve. An editor combines the general curve editor with the read interface of its kind, and
 * virtual inheritance keeps one copy of the shared base.
 */
#pragma once

#include <colorimeter/colorimeterenums.h>
#include <colorimeter/spectranetypes.h>
#include <meter/imetercorrection.h>

#include <QDateTime>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVector>

namespace Colorimeter {

// Spectral correction curve of one accessory, aperture or bandwidth.
class IRadiometricCorrection : public virtual Meter::IMeterCorrection
{
public:
    // Takes an index because one correction can carry more than one time stamp.
    virtual QDateTime timeStamp(int index) const = 0;
    virtual QByteArray identifier() const = 0;
    virtual QString name() const = 0;
    virtual AccessoryType type() const = 0;
    virtual Spectrane::RadiometricType radiometricType() const = 0;
    virtual double startWavelength() const = 0;
    virtual double endWavelength() const = 0;
    virtual double wavelengthDelta() const = 0;
    virtual Spectrane::Spectrum spectrum() const = 0;
};

// Beyond the curve, an accessory has matrices and optional factors, with queries that tell whether
// those factors are present.
class IAccessoryRadiometricCorrection : public virtual IRadiometricCorrection
{
public:
    virtual int maximumMatrixCount() const = 0;
    // The list is returned by value, but its entries are shared pointers: changing a matrix
    // through one of them is seen by whoever else holds that pointer.
    virtual QList<QSharedPointer<Spectrane::RMatrix>> matrices() const = 0;
    // The matrix setters are part of this read interface, so matrices can be replaced without a
    // cast to the editor.
    virtual void setMatrices(QList<QSharedPointer<Spectrane::RMatrix>> const &matrices) = 0;
    virtual void setMatrix(short index, Spectrane::RMatrix const &matrix) = 0;
    // Ask this before reading the intensity factor; the aperture interface has no such query.
    virtual bool isAbsolutePhotometricIntensityFactorAvailable() const = 0;
    virtual double absolutePhotometricIntensityFactor(ColorimeterFactorMode mode) const = 0;
    virtual double absolutePhotometricIntensityLevel(ColorimeterFactorMode mode) const = 0;
    virtual int maximumFilters() const = 0;
    virtual bool isChromaticityFactorAvailable() const = 0;
    // One filter's factor; the overload without arguments gives the XYZ triple. A class that
    // overrides just one of the two hides the other from callers that use the class type directly.
    virtual double chromaticityFactor(FilterType filter) const = 0;
    virtual Spectrane::XYZ chromaticityFactor() const = 0;
};

class IApertureRadiometricCorrection : public virtual IRadiometricCorrection
{
public:
    virtual double absolutePhotometricIntensityFactor(ColorimeterFactorMode mode) const = 0;
    virtual double absolutePhotometricIntensityLevel(ColorimeterFactorMode mode) const = 0;
    virtual int maximumFilters() const = 0;
    virtual double chromaticityFactor(FilterType filter) const = 0;
    virtual Spectrane::XYZ chromaticityFactor() const = 0;
};

class IBandwidthRadiometricCorrection : public virtual IRadiometricCorrection
{
};

// Besides the setters, this holds the getters for pixel count and spectral factors, so even
// reading those needs the editor interface.
class IRadiometricCorrectionEditor : public virtual Meter::IMeterCorrectionEditor,
                                     public virtual IRadiometricCorrection
{
public:
    virtual void setTimeStamp(QDateTime const &timeStamp, int index) = 0;
    virtual void setIdentifier(QByteArray const &identifier) = 0;
    virtual void setName(QString const &name) = 0;
    virtual void setType(AccessoryType type) = 0;
    virtual void setRadiometricType(Spectrane::RadiometricType type) = 0;
    // Start, end and step are set by separate calls, so the grid is consistent only once the last
    // of them has been made.
    virtual void setStartWavelength(double wavelength) = 0;
    virtual void setEndWavelength(double wavelength) = 0;
    virtual void setWavelengthDelta(double delta) = 0;
    virtual void setSpectrum(Spectrane::Spectrum const &spectrum) = 0;
    virtual short pixelCount() const = 0;
    virtual void setPixelCount(short count) = 0;
    virtual QVector<double> spectralFactors() const = 0;
    virtual void setSectralFactors(QVector<double> const &factors) const = 0;
};

class IAccessoryRadiometricCorrectionEditor : public virtual IRadiometricCorrectionEditor,
                                              public virtual IAccessoryRadiometricCorrection
{
public:
    virtual void setAbsolutePhotometricIntensityFactor(ColorimeterFactorMode mode, double factor)
        = 0;
    virtual void setAbsolutePhotometricIntensityLevel(ColorimeterFactorMode mode, double level) = 0;
    virtual void setChromaticityFactor(FilterType filter, double factor) = 0;
    virtual void setChromaticityFactor(Spectrane::XYZ const &factors) = 0;
};

// Repeats the factor setters of the accessory editor. The two share no base that declares them, so
// code that serves both kinds has to handle them separately.
class IApertureRadiometricCorrectionEditor : public virtual IRadiometricCorrectionEditor,
                                             public virtual IApertureRadiometricCorrection
{
public:
    virtual void setAbsolutePhotometricIntensityFactor(ColorimeterFactorMode mode, double factor)
        = 0;
    virtual void setAbsolutePhotometricIntensityLevel(ColorimeterFactorMode mode, double level) = 0;
    virtual void setChromaticityFactor(FilterType filter, double factor) = 0;
    virtual void setChromaticityFactor(Spectrane::XYZ const &factors) = 0;
};

class IBandwidthRadiometricCorrectionEditor : public virtual IRadiometricCorrectionEditor,
                                              public virtual IBandwidthRadiometricCorrection
{
};

} // namespace Colorimeter
