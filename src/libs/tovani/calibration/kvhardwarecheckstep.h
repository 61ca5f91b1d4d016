#pragma once

#include "hardwareperformance.h"

#include <colorimeter/calibrationsteps.h>

#include <QDateTime>

namespace Colorimeter {
class IColorimeterReading;
}

namespace Tovani {

class KVMeterParts;

// The one step of an offset, responsivity or stray-light check: the meter's
// setup made for the check's exposure, and the check's values taken from
// the first reading as it comes in.
template<typename StepInterface> class KVHardwareCheckStep : public StepInterface
{
public:
    KVHardwareCheckStep(Colorimeter::ICalibrationProcess *process, KVMeterParts *layer,
                        Spectrane::RadiometricType type, ExposureSetting exposure);
    ~KVHardwareCheckStep() override;

    bool initialize() override;
    QString title(int index) const override;
    bool supportsReadings() const override { return true; }
    bool supportsReference() const override { return false; }
    QDateTime timeStamp() const override;
    void setTimeStamp(QDateTime const &timeStamp) override;
    // Nothing of these checks is written into the meter.
    bool correct();

protected:
    void onReadingChanging(int index) override;
    void onReadingChanged(int index) override;
    // The check's values worked out again from the reading's counts; null
    // (a reading of another kind, or none) leaves them cleared.
    virtual void takeCounts(Colorimeter::IColorimeterReading *counts) = 0;

private:
    KVMeterParts *m_layer;
    ExposureSetting m_exposure;
    QDateTime m_timeStamp;
};

} // namespace Tovani
