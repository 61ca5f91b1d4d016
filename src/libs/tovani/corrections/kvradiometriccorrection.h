/*
 * Holds radiometric correction records as byte images behind private classes and exposes them
 * through Colorimeter editor interfaces. Bytes come in through a constructor or setData() and go
 * out through data(), with typed getters and setters in between. KVRadiometricCorrection carries
 * the common field set; the accessory and aperture classes add the methods of their own interfaces
 * on top of it, and the bandwidth class brings a second image. The inheritance is virtual, so an
 * object has a single KVRadiometricCorrection part, and its most derived class has to construct
 * it.
 */
#pragma once

#include <colorimeter/iradiometriccorrection.h>

#include <QList>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QVector>

namespace Tovani {

namespace Internal {
// Forward declarations are enough for the scoped pointers below, so the private classes can change
// without recompiling the users of this header.
class KVRadiometricCorrectionPrivate;
class KVBandwidthRadiometricCorrectionPrivate;
} // namespace Internal

// The 2048-byte radiometric correction image of an accessory or aperture: a
// spectral correction on a wavelength grid of up to 401 points, or up to
// twenty named 3 x 3 matrices, plus photometric and chromaticity factors.
class KVRadiometricCorrection : public virtual Colorimeter::IRadiometricCorrectionEditor
{
public:
    explicit KVRadiometricCorrection(QByteArray const &data);
    // Declared here and defined out of line because QScopedPointer needs the complete private
    // class when it deletes it, and only the forward declaration is visible in this header.
    ~KVRadiometricCorrection() override;

    bool isEmpty() const override;
    QByteArray data() const override;
    QByteArray serialNumber() const override;
    QByteArray model() const override;
    bool setData(QByteArray const &bytes) override;
    void resetData() override;
    void setSerialNumber(QByteArray const &serialNumber) override;
    void setModel(QByteArray const &model) override;
    void setTimeStamp(QDateTime const &time, int index) override;
    void setIdentifier(QByteArray const &identifier) override;
    void setName(QString const &name) override;
    void setType(Colorimeter::AccessoryType type) override;
    void setRadiometricType(Spectrane::RadiometricType type) override;
    void setStartWavelength(double value) override;
    void setEndWavelength(double value) override;
    void setWavelengthDelta(double value) override;
    void setSpectrum(Spectrane::Spectrum const &spectrum) override;
    QDateTime timeStamp(int index) const override;
    QByteArray identifier() const override;
    QString name() const override;
    Colorimeter::AccessoryType type() const override;
    Spectrane::RadiometricType radiometricType() const override;
    short pixelCount() const override;
    void setPixelCount(short count) override;
    double startWavelength() const override;
    double endWavelength() const override;
    double wavelengthDelta() const override;
    QVector<double> spectralFactors() const override;
    // Const although it is a setter, and the override has to match that signature exactly. A const
    // method can still change what d points to, because QScopedPointer does not pass constness on
    // to its target.
    void setSectralFactors(QVector<double> const &values) const override;
    Spectrane::Spectrum spectrum() const override;

    // The members from here on carry no override, unlike those above. The accessory class below
    // declares overrides of the same names for its own interface.
    QList<QSharedPointer<Spectrane::RMatrix>> matrices() const;
    void setMatrices(QList<QSharedPointer<Spectrane::RMatrix>> const &matrices);
    void setMatrix(short index, Spectrane::RMatrix const &matrix);
    void resetMatrices();
    double absolutePhotometricIntensityFactor(Colorimeter::ColorimeterFactorMode mode) const;
    void setAbsolutePhotometricIntensityFactor(Colorimeter::ColorimeterFactorMode mode,
                                               double value);
    double absolutePhotometricIntensityLevel(Colorimeter::ColorimeterFactorMode mode) const;
    void setAsolutePhotometricIntensityLevel(Colorimeter::ColorimeterFactorMode mode, double value);
    int maximumFilters() const;
    double chromaticityFactor(Colorimeter::FilterType filter) const;
    void setChromaticityFactor(Colorimeter::FilterType filter, double value);
    Spectrane::XYZ chromaticityFactor() const;
    void setChromaticityFactor(Spectrane::XYZ const &value);

    static constexpr int ImageSize = 2048;
    static constexpr int MaximumMatrices = 20;
    // A full grid of 401 points spans 400 steps: starting at s with a delta of 1 it ends at s +
    // 400. As doubles the values would take 3208 bytes, more than ImageSize, so the image has to
    // store them in a narrower form than spectralFactors() returns.
    static constexpr int SpectralPoints = 401;

private:
    // Private, so the derived classes reach this image only through the methods of this class.
    QScopedPointer<Internal::KVRadiometricCorrectionPrivate> d;
};

// Joins the common record with the accessory interface. Unlike the aperture class, it also
// declares the matrix methods and the two availability queries.
class KVAccessoryRadiometricCorrection
    : public virtual KVRadiometricCorrection,
      public virtual Colorimeter::IAccessoryRadiometricCorrectionEditor
{
public:
    // KVRadiometricCorrection has no default constructor and is a virtual base, so this
    // constructor must initialise it explicitly, and so must that of any class derived further.
    explicit KVAccessoryRadiometricCorrection(QByteArray const &data);
    ~KVAccessoryRadiometricCorrection() override;

    int maximumMatrixCount() const override;
    // A function inherited from KVRadiometricCorrection does not override a virtual of the sibling
    // interface base, so the methods have to be declared again here to implement that interface.
    QList<QSharedPointer<Spectrane::RMatrix>> matrices() const override;
    void setMatrices(QList<QSharedPointer<Spectrane::RMatrix>> const &matrices) override;
    void setMatrix(short index, Spectrane::RMatrix const &matrix) override;
    bool isAbsolutePhotometricIntensityFactorAvailable() const override;
    double
    absolutePhotometricIntensityFactor(Colorimeter::ColorimeterFactorMode mode) const override;
    double
    absolutePhotometricIntensityLevel(Colorimeter::ColorimeterFactorMode mode) const override;
    int maximumFilters() const override;
    bool isChromaticityFactorAvailable() const override;
    // Both overloads are declared in this class because declaring just one would hide the other
    // one of the base.
    double chromaticityFactor(Colorimeter::FilterType filter) const override;
    Spectrane::XYZ chromaticityFactor() const override;
    void setAbsolutePhotometricIntensityFactor(Colorimeter::ColorimeterFactorMode mode,
                                               double value) override;
    void setAbsolutePhotometricIntensityLevel(Colorimeter::ColorimeterFactorMode mode,
                                              double value) override;
    void setChromaticityFactor(Colorimeter::FilterType filter, double value) override;
    void setChromaticityFactor(Spectrane::XYZ const &value) override;
};

// Joins the common record with the aperture interface. It declares no matrix methods, so
// matrices() called on this class is the one of KVRadiometricCorrection.
class KVApertureRadiometricCorrection
    : public virtual KVRadiometricCorrection,
      public virtual Colorimeter::IApertureRadiometricCorrectionEditor
{
public:
    explicit KVApertureRadiometricCorrection(QByteArray const &data);
    ~KVApertureRadiometricCorrection() override;

    double
    absolutePhotometricIntensityFactor(Colorimeter::ColorimeterFactorMode mode) const override;
    double
    absolutePhotometricIntensityLevel(Colorimeter::ColorimeterFactorMode mode) const override;
    int maximumFilters() const override;
    double chromaticityFactor(Colorimeter::FilterType filter) const override;
    Spectrane::XYZ chromaticityFactor() const override;
    void setAbsolutePhotometricIntensityFactor(Colorimeter::ColorimeterFactorMode mode,
                                               double value) override;
    void setAbsolutePhotometricIntensityLevel(Colorimeter::ColorimeterFactorMode mode,
                                              double value) override;
    void setChromaticityFactor(Colorimeter::FilterType filter, double value) override;
    void setChromaticityFactor(Spectrane::XYZ const &value) override;
};

// A correction per bandwidth: it keeps an image of its own, of which it reads
// and writes only the identifier and the name; everything else is the (empty)
// base record's.
class KVBandwidthRadiometricCorrection
    : public virtual KVRadiometricCorrection,
      public virtual Colorimeter::IBandwidthRadiometricCorrectionEditor
{
public:
    explicit KVBandwidthRadiometricCorrection(QByteArray const &data);
    // Out of line for the same reason as in the base class: this class owns a private object of
    // its own.
    ~KVBandwidthRadiometricCorrection() override;

    // While the base constructor runs, virtual calls do not reach these overrides, so the second
    // image can only be filled once this class's own construction has begun.
    bool isEmpty() const override;
    QByteArray data() const override;
    bool setData(QByteArray const &bytes) override;
    void resetData() override;
    void setIdentifier(QByteArray const &identifier) override;
    void setName(QString const &name) override;
    QByteArray identifier() const override;
    QString name() const override;

private:
    // Hides the base class's d, which is private there, so the two images stay separate objects
    // with separate lifetimes.
    QScopedPointer<Internal::KVBandwidthRadiometricCorrectionPrivate> d;
};

} // namespace Tovani
