/*
 * Gives access to the factors and limits that apply to a whole measuring head, and to the meter
 * emulation entries stored with them. Optional factors come with a query that tells whether they
 * are available, and tables come with a count or maximum that bounds their index. The editor adds
 * setters for the factors, offsets and zones. It has none for emulations, because those are
 * reached through the entry that the read interface hands out.
 */
#pragma once

#include <colorimeter/colorimeterenums.h>
#include <colorimeter/spectranetypes.h>
#include <meter/imetercorrection.h>

#include <QDateTime>
#include <QString>

namespace Colorimeter {

// A forward declaration is enough for returning a pointer; code that uses the entry must include
// its header.
class IMeterEmulationCorrection;

// The system (head) correction image: overall, photometric, chromaticity and
// range factors, dark offset limits, linearity zones and meter emulations.
class ISystemCorrection : public virtual Meter::IMeterCorrection
{
public:
    virtual int modelNumber() const = 0;
    virtual int subModelNumber() const = 0;
    virtual QDateTime timeStamp() const = 0;
    virtual bool isOverallFactorAvailable() const = 0;
    // Factors are float here, so a double such as 0.1 is rounded when stored and should not be
    // compared for equality afterwards.
    virtual float overallFactor() const = 0;
    virtual bool isPhotometricFactorAvailable() const = 0;
    virtual float photometricFactor() const = 0;
    virtual bool isChromaticityFactorAvailable() const = 0;
    virtual float chromaticityFactor(FilterType filter) const = 0;
    virtual Spectrane::XYZ chromaticityFactor() const = 0;
    virtual short maximumRanges() const = 0;
    virtual short rangeChannelCount() const = 0;
    virtual float rangeFactor(short range, FilterType filter, short channel) const = 0;
    virtual short offsetCount() const = 0;
    // Lower end of the dark offset window for a range and filter. Limits are unsigned short, so
    // they span 0 to 65535 and a negative value would wrap.
    virtual unsigned short minimumOffset(short range, FilterType filter) const = 0;
    virtual unsigned short maximumOffset(short range, FilterType filter) const = 0;
    virtual int meterEmulationCount() const = 0;
    virtual int maximumMeterEmulationCount() const = 0;
    // Looked up by the emulation enumerator, whereas meterEmulation() takes a plain index; the
    // enumerator may convert to int silently, so keep the two apart.
    virtual QString meterEmulationDescription(MeterEmulation emulation) const = 0;
    // The view of one emulation entry; it belongs to the image.
    virtual IMeterEmulationCorrection *meterEmulation(int index) = 0;
    virtual int maximumLinearityZones(LinearityType type) const = 0;
    // Yields only the zone value; the factor that belongs to a zone is not offered by this
    // interface.
    virtual double linearityZone(LinearityType type, int zone) const = 0;
    virtual short maximumSensors() const = 0;
};

class ISystemCorrectionEditor : public virtual Meter::IMeterCorrectionEditor,
                                public virtual ISystemCorrection
{
public:
    virtual void setModelNumber(int modelNumber) = 0;
    virtual void setSubModelNumber(int subModelNumber) = 0;
    virtual void setTimeStamp(QDateTime const &timeStamp) = 0;
    virtual void setOverallFactor(float factor) = 0;
    virtual void setPhotometricFactor(float factor) = 0;
    virtual void setChromaticityFactor(FilterType filter, float factor) = 0;
    virtual void setChromaticityFactor(Spectrane::XYZ const &factors) = 0;
    virtual void setRangeFactor(short range, FilterType filter, short channel, float factor) = 0;
    // The two limits are set by separate calls, so set both when moving the window.
    virtual void setMinimumOffset(short range, FilterType filter, unsigned short offset) = 0;
    virtual void setMaximumOffset(short range, FilterType filter, unsigned short offset) = 0;
    virtual void setLinearityZone(LinearityType type, int zone, double value) = 0;
};

} // namespace Colorimeter
