/*
 * Describes linearity data at two levels: a zone table pairs zone values with factors, and a
 * sensor's correction hands out three such tables, for exposure, temperature and level. The level
 * correction image is a separate interface with its own time stamp and fit order. Reading and
 * editing are split, so code that only evaluates a correction can be given the read side.
 */
#pragma once

#include <colorimeter/colorimeterenums.h>
#include <meter/imetercorrection.h>

#include <QDateTime>
#include <QSharedPointer>

namespace Colorimeter {

// One table of linearity zones with their factors.
class ILinearityZoneCorrection
{
public:
    virtual ~ILinearityZoneCorrection() = default;

    virtual int type() const = 0;
    virtual QByteArray data() const = 0;
    // Lets a caller skip a table without entries before it asks for a zone or a factor by index.
    virtual bool isEmpty() const = 0;
    virtual short zoneCount() const = 0;
    virtual int maximumZones() const = 0;
    virtual double zone(int index) const = 0;
    virtual double factor(int index) const = 0;
};

// The exposure, temperature and level linearity tables of a sensor.
class ILinearityCorrection : public virtual Meter::IMeterCorrection
{
public:
    virtual SensorId sensor() const = 0;
    virtual int apertureUsed() const = 0;
    virtual int accessoryUsed() const = 0;
    // The table comes back as its read-only interface; changing zones takes a cast to
    // ILinearityZoneCorrectionEditor. The call is not const, so it cannot be made through a const
    // correction.
    virtual QSharedPointer<ILinearityZoneCorrection> exposureLinearity() = 0;
    virtual QSharedPointer<ILinearityZoneCorrection> temperatureLinearity() = 0;
    virtual QSharedPointer<ILinearityZoneCorrection> levelLinearity() = 0;
};

// The level correction image.
class ILevelCorrection : public virtual Meter::IMeterCorrection
{
public:
    virtual QDateTime timeStamp() const = 0;
    virtual int polynomialFitOrder() const = 0;
};

class ILinearityZoneCorrectionEditor : public virtual ILinearityZoneCorrection
{
public:
    // Replaces the table from raw bytes and reports the outcome; the setters below return nothing,
    // so a caller gets no result from them.
    virtual bool setData(QByteArray const &data) = 0;
    virtual void setZoneCount(short count) = 0;
    virtual void setZone(int index, double value) = 0;
    virtual void setFactor(int index, double value) = 0;
};

// Adds only the aperture and accessory setters. The virtual bases let one object serve as reader
// and editor with a single ILinearityCorrection part.
class ILinearityCorrectionEditor : public virtual Meter::IMeterCorrectionEditor,
                                   public virtual ILinearityCorrection
{
public:
    virtual void setApertureUsed(int aperture) = 0;
    virtual void setAccessoryUsed(int accessory) = 0;
};

class ILevelCorrectionEditor : public virtual Meter::IMeterCorrectionEditor,
                               public virtual ILevelCorrection
{
public:
    virtual void setPolynomialFitOrder(int order) = 0;
    virtual void setTimeStamp(QDateTime timeStamp) = 0;
};

} // namespace Colorimeter
