/*
 * Gives user code a uniform way to list, read and change the correction factors of a meter, with
 * one interface for each kind of factor. A caller that holds the common base asks type() which
 * kind it has, then casts to the matching interface. From there the count methods say how far to
 * iterate, the name methods label an entry, and the factor getter and setter work on the same
 * index arguments. The interfaces hold no data, so storage and index checks are up to the
 * implementing class.
 */
#pragma once

#include <colorimeter/colorimeterenums.h>
#include <colorimeter/spectranetypes.h>
#include <meter/imetercorrectionfactors.h>

#include <QString>

namespace Colorimeter {

class IPhotometricCorrectionFactors : public Meter::IMeterCorrectionFactors
{
public:
    // Fixed here so that implementers inherit the right tag; a tag that does not match the
    // interface would send callers to a wrong cast.
    int type() const override { return PhotometricCorrectionFactors; }
    virtual short factorCount() const = 0;
    virtual QString factorName(short index) const = 0;
    virtual double photometricFactor(short index) const = 0;
    virtual void setPhotometricFactor(short index, double factor) = 0;
};

class IChromaticityCorrectionFactors : public Meter::IMeterCorrectionFactors
{
public:
    int type() const override { return ChromaticityCorrectionFactors; }
    virtual short factorCount() const = 0;
    virtual QString factorName(short index) const = 0;
    // One entry is a whole XYZ triple, so to change a single component read the triple, alter it
    // and write it back.
    virtual Spectrane::XYZ chromaticityFactor(short index) const = 0;
    virtual void setChromaticityFactor(short index, Spectrane::XYZ const &factor) = 0;
};

class IRangeCorrectionFactors : public Meter::IMeterCorrectionFactors
{
public:
    int type() const override { return RangeCorrectionFactors; }
    virtual short rangeCount() const = 0;
    virtual QString rangeName(short range) const = 0;
    virtual short channelCount() const = 0;
    virtual QString channelName(short channel) const = 0;
    virtual short filterCount() const = 0;
    // Turns a running index into the filter value that the name and factor calls take; an index
    // passed in place of a FilterType does not compile.
    virtual FilterType filterType(short index) const = 0;
    virtual QString filterName(FilterType filter) const = 0;
    virtual double rangeFactor(short range, FilterType filter, short channel) const = 0;
    virtual void setRangeFactor(short range, FilterType filter, short channel, double factor) = 0;
};

class IDarkCorrectionFactors : public Meter::IMeterCorrectionFactors
{
public:
    int type() const override { return DarkCorrectionFactors; }
    virtual short rangeCount() const = 0;
    virtual QString rangeName(short range) const = 0;
    virtual short filterCount() const = 0;
    virtual FilterType filterType(short index) const = 0;
    virtual QString filterName(FilterType filter) const = 0;
    virtual short offsetCount() const = 0;
    virtual QString offsetLabel(short offset) const = 0;
    // Dark factors are whole numbers, unlike the double factors of the other interfaces, so a
    // fraction is lost on the way in.
    virtual int darkFactor(short range, FilterType filter, short offset) const = 0;
    virtual void setDarkFactor(short range, FilterType filter, short offset, int factor) = 0;
};

class IExposureLinearityCorrectionFactors : public Meter::IMeterCorrectionFactors
{
public:
    int type() const override { return ExposureLinearityCorrectionFactors; }
    virtual int zoneCount() const = 0;
    virtual double exposure(int zone) const = 0;
    virtual double exposureLinearityFactor(int zone) const = 0;
    virtual void setExposureLinearityFactor(int zone, double factor) = 0;
    // The overall factor the exposure-linearity calibration writes beside
    // the zones (a set without one has none), so that a meter holding a
    // wrong one can be set right by hand.
    virtual bool hasOverallFactor() const { return false; }
    // 1.0 is neutral for a multiplier. A class that answers true above must override this getter
    // and the setter too: with these defaults, setting 1.2 is dropped and the getter still gives
    // 1.0.
    virtual double overallFactor() const { return 1.0; }
    virtual void setOverallFactor(double factor) { Q_UNUSED(factor) }
};

class ITemperatureLinearityCorrectionFactors : public Meter::IMeterCorrectionFactors
{
public:
    int type() const override { return TemperatureLinearityCorrectionFactors; }
    virtual int zoneCount() const = 0;
    virtual double temperature(int zone) const = 0;
    virtual double temperatureLinearityFactor(int zone) const = 0;
    virtual void setTemperatureLinearityFactor(int zone, double factor) = 0;
};

} // namespace Colorimeter
