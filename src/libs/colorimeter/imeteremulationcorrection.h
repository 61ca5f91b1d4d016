#pragma once

#include <colorimeter/spectranetypes.h>

namespace Colorimeter {

// The matrix and overall factor with which an instrument emulates another
// one: a 64-byte entry inside the system correction image.
class IMeterEmulationCorrection
{
public:
    virtual ~IMeterEmulationCorrection() = default;

    virtual char const *data() const = 0;
    virtual unsigned short ID() const = 0;
    virtual unsigned short version() const = 0;
    virtual bool isCalibrated() const = 0;
    virtual bool isEnabled() const = 0;
    virtual Spectrane::RMatrix matrix() const = 0;
    virtual double overall() const = 0;
};

class IMeterEmulationCorrectionEditor : public IMeterEmulationCorrection
{
public:
    virtual bool setData(char const *block) = 0;
    virtual void setID(unsigned short id) = 0;
    virtual void setVersion(unsigned short version) = 0;
    virtual void setCalibrated(bool calibrated) = 0;
    virtual void setRMatrix(Spectrane::RMatrix const &matrix) = 0;
    virtual void setOverall(double overall) = 0;
};

} // namespace Colorimeter
