#pragma once

#include "hardwareperformance.h"
#include "kvcalibrationbase.h"

namespace Tovani {

// What the offset, responsivity and stray-light checks of a
// spectroradiometer share: one step of the check's own class, measured once
// with the meter prepared at the check's exposure, and a report appended to
// the meter's hardware-performance file; nothing is written into the meter.
template<typename Interface, typename Step>
class KVHardwareCheck : public KVCalibrationBase<Interface>
{
public:
    // `kind` names the check in its report ("Offset").
    KVHardwareCheck(KVCalibrationBundle *bundle, KVMeterParts *layer, ExposureSetting exposure,
                    QString const &kind);
    ~KVHardwareCheck() override;

    // True with or without a bundle.
    bool isCalibrationSupported() const override;
    bool initialize() override;
    bool initialize(Meter::CalibrationStepPtr const &step) override;
    bool measure(Meter::CalibrationStepPtr const &step, int index) override;
    bool verify(Meter::CalibrationStepPtr const &step, int index) override;
    bool log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
             Colorimeter::CalibrationMode mode) override;

    // The checks calibrate() runs: an open meter and one of this process's
    // own steps.
    bool runCalibrationChecks(Meter::CalibrationStepPtr const &step);

protected:
    // The one step, made when the process is initialised.
    virtual Step *makeStep(Spectrane::RadiometricType type) = 0;
    // The step's part of the report.
    virtual QString reportOf(Step &step) const = 0;
    // Nothing of these checks goes into the meter: a finish writes the
    // report.
    bool stageCalibration(Meter::CalibrationStepPtr const &step, CalibrationStage &stage) override;

private:
    ExposureSetting m_exposure;
    QString m_kind;
};

} // namespace Tovani
