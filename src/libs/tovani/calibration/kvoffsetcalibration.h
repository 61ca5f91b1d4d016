#pragma once

#include "kvhardwarecheck.h"
#include "kvhardwarecheckstep.h"

#include <QScopedPointer>

namespace Tovani {

class KVOffsetCalibrationStep;

namespace Internal {
class KVOffsetCalibrationStepPrivate;
} // namespace Internal

using KVOffsetCheck = KVHardwareCheck<Colorimeter::IOffsetCalibration, KVOffsetCalibrationStep>;

// The offset check of a spectroradiometer: the mean dark level of one
// reading and the sensor temperature, reported in the meter's
// hardware-performance file; nothing is written into the meter.
class KVOffsetCalibration : public KVOffsetCheck
{
    Q_OBJECT

public:
    KVOffsetCalibration(KVCalibrationBundle *bundle, KVMeterParts *colorimeter);
    ~KVOffsetCalibration() override;

    // A reading without a dark pixel to count is refused with the reason.
    bool measure(Meter::CalibrationStepPtr const &step, int index) override;

protected:
    KVOffsetCalibrationStep *makeStep(Spectrane::RadiometricType type) override;
    QString reportOf(KVOffsetCalibrationStep &step) const override;
};

// The one step of the offset check.
class KVOffsetCalibrationStep : public KVHardwareCheckStep<Colorimeter::OffsetCalibrationStep>
{
    Q_OBJECT

public:
    KVOffsetCalibrationStep(KVOffsetCalibration *process, KVMeterParts *colorimeter,
                            Spectrane::RadiometricType type);
    ~KVOffsetCalibrationStep() override;

    int darkOffset() const override;
    double temperature() const override;
    // A reading whose dark pixels give no offset (none counted) is no valid
    // reading: its offset is not measured, not 0.
    bool isReadingValid() const override;

protected:
    void takeCounts(Colorimeter::IColorimeterReading *counts) override;

private:
    QScopedPointer<Internal::KVOffsetCalibrationStepPrivate> d;
};

} // namespace Tovani
