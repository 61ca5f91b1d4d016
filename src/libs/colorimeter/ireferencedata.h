/*
 * Describes the reference records an instrument can store: match corrections, correction matrices,
 * illuminants, phosphor sets and CIE spectra. The first four are pure read interfaces, each with
 * an editor that adds the setters and a way to load the whole record from bytes. The CIE block is
 * different: it is one class for reading and writing, with default bodies that a derived record
 * replaces. Colours travel as tristimulus values, and illuminants and phosphors also offer
 * chromaticity coordinates.
 */
#pragma once

#include <colorimeter/spectranetypes.h>

#include <QByteArray>
#include <QString>

namespace Colorimeter {

// A named set of tristimulus multipliers that matches an instrument to a
// source.
class IMatchCorrection
{
public:
    // Virtual, and inherited by the editor, so a record can be deleted through either interface.
    virtual ~IMatchCorrection() = default;

    virtual QByteArray data() const = 0;
    virtual short dataVersion() const = 0;
    virtual short dataIdentifier() const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool isEnabled() const = 0;
    // Separate from isEmpty() and isEnabled(), so the three states have to be checked one by one;
    // only this record type has the flag.
    virtual bool isInitialized() const = 0;
    virtual QByteArray identifier() const = 0;
    virtual short identifierIndex() const = 0;
    virtual QString name() const = 0;
    virtual Spectrane::Tristimulus tristimulus() const = 0;
};

// A named 3 x 3 correction matrix as the instrument stores it.
class IMatrixCorrection
{
public:
    virtual ~IMatrixCorrection() = default;

    virtual QByteArray data() const = 0;
    virtual short dataVersion() const = 0;
    virtual short dataIdentifier() const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool isEnabled() const = 0;
    // A version of the correction itself, kept apart from dataVersion(). Both are short, so the
    // compiler does not notice when they are mixed up.
    virtual short version() const = 0;
    virtual QString name() const = 0;
    virtual Spectrane::RMatrix matrix() const = 0;
};

// A reference illuminant: luminance and chromaticity.
class IReferenceIlluminant
{
public:
    virtual ~IReferenceIlluminant() = default;

    virtual QByteArray data() const = 0;
    virtual short dataVersion() const = 0;
    virtual short dataIdentifier() const = 0;
    virtual bool isEmpty() const = 0;
    virtual QByteArray identifier() const = 0;
    virtual short identifierIndex() const = 0;
    virtual QString name() const = 0;
    virtual QString description() const = 0;
    virtual Spectrane::Tristimulus tristimulus() const = 0;
    // Y with x and y is the other usual form of a tristimulus value: x = X / (X + Y + Z) and y = Y
    // / (X + Y + Z). For X 20, Y 30, Z 50 the sum is 100, so x is 0.2 and y is 0.3. A sum of zero
    // has no chromaticity.
    virtual double Y() const = 0;
    virtual double CIEx() const = 0;
    virtual double CIEy() const = 0;
};

// The chromaticities of a display's red, green and blue phosphors.
class IRGBPhosphor
{
public:
    virtual ~IRGBPhosphor() = default;

    virtual QByteArray data() const = 0;
    virtual short dataVersion() const = 0;
    virtual short dataIdentifier() const = 0;
    virtual bool isEmpty() const = 0;
    virtual QByteArray identifier() const = 0;
    virtual short identifierIndex() const = 0;
    virtual QString name() const = 0;
    virtual Spectrane::Tristimulus red() const = 0;
    virtual double redCIEx() const = 0;
    virtual double redCIEy() const = 0;
    // Blue is declared before green here, while the editor goes red, green, blue; an
    // implementation should go by name and not by position.
    virtual Spectrane::Tristimulus blue() const = 0;
    virtual double blueCIEx() const = 0;
    virtual double blueCIEy() const = 0;
    virtual Spectrane::Tristimulus green() const = 0;
    virtual double greenCIEx() const = 0;
    virtual double greenCIEy() const = 0;
};

// A block of reference CIE data: a named spectrum. Every answer is neutral
// until a driver record overrides it.
class ICIEData
{
public:
    ICIEData();
    virtual ~ICIEData();

    // The methods are virtual but not pure, so a derived record may override just the ones it
    // supports. The default says empty, which matches the other neutral answers.
    virtual bool isEmpty() const;
    // The default ignores the bytes and returns false, so a record that can be loaded must
    // override this together with data().
    virtual bool setData(QByteArray const &data);
    virtual QByteArray data() const;
    // The default is -1, and setIdentifier() does not change that unless both are overridden.
    virtual short identifier() const;
    virtual void setIdentifier(short identifier);
    virtual void setSpectrumName(QByteArray const &name);
    virtual QByteArray spectrumName() const;
    // The default discards the spectrum. Override it along with spectrum(), or what was set cannot
    // be read back.
    virtual void setSpectrum(Spectrane::Spectrum const &spectrum);
    virtual Spectrane::Spectrum spectrum() const;
};

// Inherits the read interface virtually, so a class can take its getters from an existing reader
// and add only the setters without ending up with two bases.
class IMatchCorrectionEditor : public virtual IMatchCorrection
{
public:
    virtual bool setData(QByteArray const &data) = 0;
    virtual void setDataIdentifier(short identifier) = 0;
    virtual void setDataVersion(short version) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setInitialized(bool initialized) = 0;
    virtual void setIdentifier(QByteArray const &identifier) = 0;
    virtual void setName(QString const &name) = 0;
    virtual void setIdentifierIndex(short index) = 0;
    virtual void setTristimulus(Spectrane::Tristimulus const &tristimulus) = 0;
};

class IMatrixCorrectionEditor : public virtual IMatrixCorrection
{
public:
    virtual bool setData(QByteArray const &data) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setDataIdentifier(short identifier) = 0;
    virtual void setDataVersion(short version) = 0;
    // Sets what version() returns, not dataVersion(); the setter for that one is setDataVersion().
    virtual void setVersion(short version) = 0;
    virtual void setName(QString const &name) = 0;
    virtual void setMatrix(Spectrane::RMatrix const &matrix) = 0;
};

class IReferenceIlluminantEditor : public virtual IReferenceIlluminant
{
public:
    virtual bool setData(QByteArray const &data) = 0;
    virtual void setDataIdentifier(short identifier) = 0;
    virtual void setDataVersion(short version) = 0;
    virtual void setIdentifier(QByteArray const &identifier) = 0;
    virtual void setName(QString const &name) = 0;
    virtual void setDescription(QString const &description) = 0;
    virtual void setIdentifierIndex(short index) = 0;
    // Takes the full tristimulus value; the overload with three doubles expects Y first and then x
    // and y, not X, Y, Z.
    virtual void setTristimulus(Spectrane::Tristimulus const &tristimulus) = 0;
    // Luminance Y and chromaticity x, y.
    virtual void setTristimulus(double Y, double x, double y) = 0;
};

class IRGBPhosphorEditor : public virtual IRGBPhosphor
{
public:
    virtual bool setData(QByteArray const &data) = 0;
    virtual void setDataIdentifier(short identifier) = 0;
    virtual void setDataVersion(short version) = 0;
    virtual void setIdentifier(QByteArray const &identifier) = 0;
    virtual void setName(QString const &name) = 0;
    virtual void setIdentifierIndex(short index) = 0;
    virtual void setRed(Spectrane::Tristimulus const &red) = 0;
    // Gives chromaticity only, so no luminance is passed in; use the tristimulus overload when the
    // luminance matters.
    virtual void setRed(double x, double y) = 0;
    virtual void setGreen(Spectrane::Tristimulus const &green) = 0;
    virtual void setGreen(double x, double y) = 0;
    virtual void setBlue(Spectrane::Tristimulus const &blue) = 0;
    virtual void setBlue(double x, double y) = 0;
};

} // namespace Colorimeter
