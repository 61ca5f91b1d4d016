/*
 * Splits a chromaticity correction into a reading interface and an editor that adds the setters.
 * Both act on one object, so a reader holding the base pointer sees what the editor stores and can
 * follow edits through changed(). The getters and setters are pure virtual, which leaves it to the
 * implementing class to call setChanged() after an edit.
 */
#pragma once

#include <colorimeter/colorimeterenums.h>
#include <colorimeter/spectranetypes.h>
#include <meter/imetercorrection.h>

#include <QDateTime>
#include <QObject>

namespace Colorimeter {

// Overall, ND-filter and internal-accessory factors and the linearity zones.
// changed(section) announces edits; changed() stands for section 0.
class IChromaticityCorrection : public QObject, public virtual Meter::IMeterCorrection
{
    Q_OBJECT
    Q_INTERFACES(Meter::IMeterCorrection)

public:
    IChromaticityCorrection();
    ~IChromaticityCorrection() override;

    virtual QDateTime timeStamp() const = 0;
    virtual bool isOverallFactorAvailable() const = 0;
    // A default argument comes from the static type of the call, so an override has to repeat
    // PrimarySensor to behave the same through either type.
    virtual float overallFactor(SensorId sensor = PrimarySensor) const = 0;
    virtual bool isNDFilterFactorAvailable() const = 0;
    // Overloaded with a version that returns the factors together. A class that overrides just one
    // of the two hides the other from calls made through that class.
    virtual float NDFilterFactor(FilterType filter) const = 0;
    virtual Spectrane::Tristimulus NDFilterFactor() const = 0;
    virtual short maximumNDFilters() const = 0;
    virtual bool isInternalAccessoryPhotometricFactorAvailable() const = 0;
    // A double, unlike the float chromaticity factors, so passing it through a float would lose
    // digits.
    virtual double internalAccessoryPhotometricFactor(short accessory) const = 0;
    virtual bool isInternalAccessoryChromaticityFactorAvailable() const = 0;
    virtual float internalAccessoryChromaticityFactor(short accessory, FilterType filter) const = 0;
    virtual Spectrane::Tristimulus internalAccessoryChromaticityFactor(short accessory) const = 0;
    virtual short maximumInternalAccessories() const = 0;
    virtual int apertureUsedForLinearity(SensorId sensor = PrimarySensor) const = 0;
    virtual int accessoryUsedForLinearity(SensorId sensor = PrimarySensor) const = 0;
    // The editor can set the zone count but has no setter for this maximum.
    virtual short maximumLinearityZones(LinearityType type,
                                        SensorId sensor = PrimarySensor) const = 0;
    virtual short linearityZoneCount(LinearityType type, SensorId sensor = PrimarySensor) const = 0;
    virtual double linearityZone(LinearityType type, int zone,
                                 SensorId sensor = PrimarySensor) const = 0;
    virtual double linearityFactor(LinearityType type, int zone,
                                   SensorId sensor = PrimarySensor) const = 0;

    // Takes no default, so the caller names the section; 0 gives listeners the same value as a
    // bare changed().
    void setChanged(int section);

signals:
    void changed(int section = 0);
};

// The QObject base comes first, as Qt's meta-object code requires.
class IChromaticityCorrectionEditor : public IChromaticityCorrection,
                                      public Meter::IMeterCorrectionEditor
{
    Q_OBJECT

public:
    // Meter::IMeterCorrection is a virtual base, so the constructor of the concrete class
    // initialises it, not this one.
    IChromaticityCorrectionEditor();
    ~IChromaticityCorrectionEditor() override;

    virtual void setTimeStamp(QDateTime timeStamp) = 0;
    virtual void setOverallFactor(float factor, SensorId sensor = PrimarySensor) = 0;
    virtual void setNDFilterFactor(FilterType filter, float factor) = 0;
    virtual void setNDFilterFactor(Spectrane::Tristimulus const &factors) = 0;
    virtual void setInternalAccessoryPhotometricFactor(short accessory, double factor) = 0;
    virtual void setInternalAccessoryChromaticityFactor(short accessory, FilterType filter,
                                                        float factor)
        = 0;
    virtual void setInternalAccessoryChromaticityFactor(short accessory,
                                                        Spectrane::Tristimulus const &factors)
        = 0;
    virtual void setApertureUsedForLinearity(int aperture, SensorId sensor = PrimarySensor) = 0;
    virtual void setAccessoryUsedForLinearity(int accessory, SensorId sensor = PrimarySensor) = 0;
    // Zones and factors are set one by one with separate calls, so listeners told in between can
    // see a half-edited table.
    virtual void setLinearityZoneCount(LinearityType type, short count,
                                       SensorId sensor = PrimarySensor)
        = 0;
    virtual void setLinearityZone(LinearityType type, int zone, double value,
                                  SensorId sensor = PrimarySensor)
        = 0;
    virtual void setLinearityFactor(LinearityType type, int zone, double factor,
                                    SensorId sensor = PrimarySensor)
        = 0;
};

} // namespace Colorimeter
