/*
 * Declares the process that renews the spectral corrections and the step it uses for one optical
 * element. The process makes its steps in initialize(), sets the meter up for one of them in
 * initialize(step), and fills that step in measure(). Its step has no behaviour beyond what the
 * base class template gives it.
 */
#pragma once

#include "kvelementcalibration.h"
#include "kvelementcalibrationstep.h"

namespace Tovani {

// Named ahead of its definition because the process's base class takes it as a template argument.
class KVRadiometricCalibrationStep;
class KVRadiometricCorrection;

// The radiometric calibration: per aperture and accessory, a new spectral
// correction from a reference lamp of known spectrum measured through it.
class KVRadiometricCalibration : public KVElementCalibration<Colorimeter::IRadiometricCalibration,
                                                             KVRadiometricCalibrationStep>
{
    Q_OBJECT

public:
    KVRadiometricCalibration(KVCalibrationBundle *bundle, KVMeterParts *meter);
    ~KVRadiometricCalibration() override;

    bool log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
             Colorimeter::CalibrationMode mode) override;
    // Replaces the whole step list, so steps taken from it earlier no longer belong to the
    // process.
    bool initialize() override;
    bool initialize(Meter::CalibrationStepPtr const &step) override;
    bool measure(Meter::CalibrationStepPtr const &step, int index) override;
    bool verify(Meter::CalibrationStepPtr const &step, int index) override;

protected:
    // Needs a step of this process that already holds a valid spectral reading.
    bool stageCalibration(Meter::CalibrationStepPtr const &step, CalibrationStage &stage) override;
};

// One aperture or accessory of the radiometric calibration.
class KVRadiometricCalibrationStep
    : public KVElementCalibrationStep<Colorimeter::RadiometricCalibrationStep,
                                      KVRadiometricCorrection>
{
    Q_OBJECT

public:
    // The index is the element's place in the configuration's list; the element itself carries the
    // identifier of its correction image.
    KVRadiometricCalibrationStep(KVRadiometricCalibration *process, Spectrane::RadiometricType type,
                                 Colorimeter::CalibrationElementType elementType, int index,
                                 QSharedPointer<Colorimeter::IOpticalElement> element);
    ~KVRadiometricCalibrationStep() override;
};

} // namespace Tovani
