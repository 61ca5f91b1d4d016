/*
 * Models the parts in a colorimeter's light path as a small family of interfaces over one common
 * element record. The common base carries identity, name and enabled state, and the derived
 * interfaces add what is special to a kind of element. Editors mirror this tree: a concrete editor
 * joins the general element editor with the read interface of its kind. Both routes lead back to
 * the same base, which is why the inheritance is virtual throughout the family. The shared pointer
 * aliases at the end name read interfaces only, so editing through one of them needs a dynamic
 * cast to the editor.
 */
#pragma once

#include <colorimeter/colorimeterenums.h>
#include <colorimeter/spectranetypes.h>

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

namespace Colorimeter {

// One element a colorimeter can put into the light path, as decoded from its
// record in the configuration image.
class IOpticalElement
{
public:
    // Virtual so that an element can be deleted through any interface of the family.
    virtual ~IOpticalElement() = default;

    virtual QByteArray data() const = 0;
    virtual short dataVersion() const = 0;
    virtual short dataIdentifier() const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool isEnabled() const = 0;
    virtual QByteArray identifier() const = 0;
    virtual QString name() const = 0;
    virtual QString description() const = 0;
    virtual short identifierIndex() const = 0;
};

// Since IOpticalElement is a virtual base, going from it down to this type needs dynamic_cast or
// qSharedPointerDynamicCast; static_cast does not compile.
class IAccessory : public virtual IOpticalElement
{
public:
    virtual AccessoryType type() const = 0;
    virtual Spectrane::RadiometricType radiometricType() const = 0;
    virtual Spectrane::PhotometricType photometricType() const = 0;
    virtual bool supportsSync() const = 0;
    virtual CalibrationSourceType calibrationSourceType() const = 0;
};

class IAperture : public virtual IOpticalElement
{
public:
    virtual short position() const = 0;
    virtual Spectrane::RadiometricType radiometricType() const = 0;
    virtual Spectrane::PhotometricType photometricType() const = 0;
};

class IBandwidth : public virtual IOpticalElement
{
public:
    virtual short position() const = 0;
};

class IFilter : public virtual IOpticalElement
{
public:
    virtual FilterType filterType() const = 0;
};

// Adds no methods, but as a type of its own it can be told apart from other elements by a dynamic
// cast and has its own pointer alias.
class INDFilter : public virtual IOpticalElement
{
};

class IElectronicFilter : public virtual IOpticalElement
{
};

class IRange : public virtual IOpticalElement
{
};

class ISpeed : public virtual IOpticalElement
{
};

// A sensor of a multi-sensor instrument; nothing implements it yet.
class ISensor
{
public:
    virtual ~ISensor() = default;
};

// Setters for the fields that the element kinds share. Code that only renames or enables an
// element can work with this type and need not know the kind.
class IOpticalElementEditor : public virtual IOpticalElement
{
public:
    // Takes a whole record at once and reports the outcome as a bool, unlike the single-field
    // setters.
    virtual bool setData(QByteArray const &data) = 0;
    virtual void setDataIdentifier(short identifier) = 0;
    virtual void setDataVersion(short version) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setIdentifier(QByteArray const &identifier) = 0;
    virtual void setName(QString const &name) = 0;
    virtual void setDescription(QString const &description) = 0;
    virtual void setIdentifierIndex(short index) = 0;
};

// Reaches IOpticalElement through both bases. Without virtual inheritance there would be two
// copies of it, and a call such as name() would be ambiguous.
class IAccessoryEditor : public virtual IOpticalElementEditor, public virtual IAccessory
{
public:
    virtual void setType(AccessoryType type) = 0;
    virtual void setRadiometricType(Spectrane::RadiometricType type) = 0;
    virtual void setPhotometricType(Spectrane::PhotometricType type) = 0;
    virtual void setSupportsSync(bool supports) = 0;
    virtual void setCalibrationSourceType(CalibrationSourceType type) = 0;
};

class IApertureEditor : public virtual IOpticalElementEditor, public virtual IAperture
{
public:
    virtual void setPosition(short position) = 0;
    virtual void setRadiometricType(Spectrane::RadiometricType type) = 0;
    virtual void setPhotometricType(Spectrane::PhotometricType type) = 0;
};

class IBandwidthEditor : public virtual IOpticalElementEditor, public virtual IBandwidth
{
public:
    virtual void setPosition(short position) = 0;
};

class IFilterEditor : public virtual IOpticalElementEditor, public virtual IFilter
{
public:
    virtual void setFilterType(FilterType type) = 0;
};

// Has nothing of its own to set; it only ties the general setters to the ND filter type.
class INDFilterEditor : public virtual IOpticalElementEditor, public virtual INDFilter
{
};

class IElectronicFilterEditor : public virtual IOpticalElementEditor,
                                public virtual IElectronicFilter
{
};

class IRangeEditor : public virtual IOpticalElementEditor, public virtual IRange
{
};

class ISpeedEditor : public virtual IOpticalElementEditor, public virtual ISpeed
{
};

using OpticalElementPtr = QSharedPointer<IOpticalElement>;
using AccessoryPtr = QSharedPointer<IAccessory>;
using AperturePtr = QSharedPointer<IAperture>;
using BandwidthPtr = QSharedPointer<IBandwidth>;
using FilterPtr = QSharedPointer<IFilter>;
using NDFilterPtr = QSharedPointer<INDFilter>;
using ElectronicFilterPtr = QSharedPointer<IElectronicFilter>;
using RangePtr = QSharedPointer<IRange>;
using SpeedPtr = QSharedPointer<ISpeed>;

} // namespace Colorimeter
