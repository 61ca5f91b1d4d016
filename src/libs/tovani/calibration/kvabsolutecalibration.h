#pragma once

#include "kvelementcalibration.h"
#include "kvelementcalibrationstep.h"

#include <QScopedPointer>

namespace Colorimeter {
class IAccessoryRadiometricCorrection;
class IApertureRadiometricCorrection;
class IAccessoryRadiometricCorrectionEditor;
class IApertureRadiometricCorrectionEditor;
} // namespace Colorimeter

namespace Tovani {

class KVAbsoluteCalibrationStep;
class KVChromaticityCorrection;

class WorkedFrom;

namespace Internal {
class KVAbsoluteCalibrationPrivate;
class KVAbsoluteCalibrationStepPrivate;
} // namespace Internal

// The absolute calibration: per accessory, the photometric factor and the
// chromaticity factors of its radiometric correction, from a reference light
// source of known value and spectrum measured through the accessory.
class KVAbsoluteCalibration
    : public KVElementCalibration<Colorimeter::IAbsoluteCalibration, KVAbsoluteCalibrationStep>
{
    Q_OBJECT

public:
    KVAbsoluteCalibration(KVCalibrationBundle *bundle, KVMeterParts *meter);
    ~KVAbsoluteCalibration() override;

    bool log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
             Colorimeter::CalibrationMode mode) override;
    bool initialize() override;
    bool initialize(Meter::CalibrationStepPtr const &step) override;
    bool measure(Meter::CalibrationStepPtr const &step, int index) override;
    bool verify(Meter::CalibrationStepPtr const &step, int index) override;

    // An open meter, one of this process's steps and a valid tristimulus
    // reading in it.
    bool runCalibrationChecks(Meter::CalibrationStepPtr const &step);

protected:
    bool stageCalibration(Meter::CalibrationStepPtr const &step, CalibrationStage &stage) override;

private:
    QScopedPointer<Internal::KVAbsoluteCalibrationPrivate> d;
};

// One accessory of the absolute calibration with the factors its image held
// and the ones computed for it.
class KVAbsoluteCalibrationStep
    : public KVElementCalibrationStep<Colorimeter::AbsoluteCalibrationStep,
                                      KVChromaticityCorrection>
{
    Q_OBJECT

public:
    KVAbsoluteCalibrationStep(KVAbsoluteCalibration *process, Spectrane::RadiometricType type,
                              Colorimeter::CalibrationElementType elementType, int index,
                              QSharedPointer<Colorimeter::IOpticalElement> element);
    ~KVAbsoluteCalibrationStep() override;

    double savedCorrectionFactor() const override;
    double correctionFactor() const override;

    // The images the step's factors were worked out from.
    WorkedFrom &workedFrom() const;
    Spectrane::XYZ savedChromaticityFactors() const;
    Spectrane::XYZ chromaticityFactors() const;

    // Loads the factors an image holds for the mode; false without an image.
    using KVElementCalibrationStep::initialize;
    bool initialize(Colorimeter::IAccessoryRadiometricCorrection const *correction,
                    Colorimeter::ColorimeterFactorMode mode);
    bool initialize(Colorimeter::IApertureRadiometricCorrection const *correction,
                    Colorimeter::ColorimeterFactorMode mode);
    // Computes the new photometric and chromaticity factors from the
    // reference value (in the instrument's base unit) and the reference and
    // measured tristimulus values, and writes them into the image; false, and
    // nothing changed, for a reference value or a measurement that gives no
    // finite factor.
    bool correct(Colorimeter::IAccessoryRadiometricCorrectionEditor *editor,
                 Colorimeter::ColorimeterFactorMode mode, double referenceValue,
                 Spectrane::Tristimulus const &reference, Spectrane::Tristimulus const &measured);
    bool correct(Colorimeter::IApertureRadiometricCorrectionEditor *editor,
                 Colorimeter::ColorimeterFactorMode mode, double referenceValue,
                 Spectrane::Tristimulus const &reference, Spectrane::Tristimulus const &measured);

private:
    template<typename Correction>
    bool load(Correction const *correction, Colorimeter::ColorimeterFactorMode mode);
    template<typename Editor>
    bool compute(Editor *editor, Colorimeter::ColorimeterFactorMode mode, double referenceValue,
                 Spectrane::Tristimulus const &reference, Spectrane::Tristimulus const &measured);

    QScopedPointer<Internal::KVAbsoluteCalibrationStepPrivate> d;
};

} // namespace Tovani
