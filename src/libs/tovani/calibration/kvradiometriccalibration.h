#pragma once

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>

#include <QScopedPointer>

namespace Tovani {

class KVCalibrationBundle;
class KVRadiometricCorrection;

class CalibrationStage;
class KVCommandLayer;

namespace Internal {
class KVRadiometricCalibrationPrivate;
class KVRadiometricCalibrationStepPrivate;
} // namespace Internal

// The radiometric calibration: per aperture and accessory, a new spectral
// correction from a reference lamp of known spectrum measured through it.
class KVRadiometricCalibration : public Colorimeter::IRadiometricCalibration
{
    Q_OBJECT

public:
    KVRadiometricCalibration(KVCalibrationBundle *bundle, KVCommandLayer *meter);
    ~KVRadiometricCalibration() override;

    QString logFileName() const override;
    bool log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
             Colorimeter::CalibrationMode mode) override;
    int errorCode() override;
    QString errorDescription() override;
    Colorimeter::CalibrationVerbosity verbosity() const override;

    bool isCalibrationSupported() const override;
    bool isVerificationSupported() const override;
    bool isCalibrationInterdependentBetweenSteps() const override;
    bool timeStampAvailable(Meter::CalibrationStepPtr const &step) const override;
    QDateTime timeStamp(Meter::CalibrationStepPtr const &step) const override;
    QList<Meter::CalibrationStepPtr> steps() const override;
    QList<QPair<QString, QString>> setupParameters() const override;
    short average() const;
    void setAverage(short average);
    bool initialize() override;
    bool initialize(Meter::CalibrationStepPtr const &step) override;
    bool resetData() override;
    bool measure(Meter::CalibrationStepPtr const &step, int index) override;
    bool abort(Meter::CalibrationStepPtr const &step) override;
    bool canAbort(Meter::CalibrationStepPtr const &step) const override;
    bool calibrate(Meter::CalibrationStepPtr const &step, QString const &folder) override;
    // Works out every step first, then writes the report and the copies,
    // then the meter (the order of the driver's one commit).
    Colorimeter::CalibrationFinish
    finishCalibration(QList<Meter::CalibrationStepPtr> const &steps, QString const &folder,
                      bool calibrate, Colorimeter::CalibrationMode reportMode) override;
    bool verify(Meter::CalibrationStepPtr const &step, int index) override;

private:
    // What calibrate() changes for the step, worked out and checked; false
    // (with a status) when it cannot be calibrated.
    bool stageCalibration(Meter::CalibrationStepPtr const &step, CalibrationStage &stage);

    QScopedPointer<Internal::KVRadiometricCalibrationPrivate> d;
};

// One aperture or accessory of the radiometric calibration.
class KVRadiometricCalibrationStep : public Colorimeter::RadiometricCalibrationStep
{
    Q_OBJECT

public:
    KVRadiometricCalibrationStep(KVRadiometricCalibration *process, Spectrane::RadiometricType type,
                                 Colorimeter::CalibrationElementType elementType, int index,
                                 QSharedPointer<Colorimeter::IOpticalElement> element);
    ~KVRadiometricCalibrationStep() override;

    bool initialize() override;
    bool supportsReadings() const override { return true; }
    bool supportsReference() const override { return true; }
    Colorimeter::CorrectionPtr correction() override;
    Colorimeter::CorrectionEditorPtr correctionEditor() override;

    void setCorrection(QSharedPointer<KVRadiometricCorrection> correction);

private:
    QScopedPointer<Internal::KVRadiometricCalibrationStepPrivate> d;
};

} // namespace Tovani
