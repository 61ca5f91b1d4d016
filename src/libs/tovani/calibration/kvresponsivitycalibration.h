#pragma once

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>

#include <QScopedPointer>

namespace Tovani {

class KVCalibrationBundle;

class CalibrationStage;
class KVCommandLayer;

namespace Internal {
class KVResponsivityCalibrationPrivate;
class KVResponsivityCalibrationStepPrivate;
} // namespace Internal

// The responsivity test of a spectroradiometer: the strongest pixel signal of
// a one-second reading against a minimum of 3000 counts.
class KVResponsivityCalibration : public Colorimeter::IResponsivityCalibration
{
    Q_OBJECT

public:
    KVResponsivityCalibration(KVCalibrationBundle *bundle, KVCommandLayer *colorimeter);
    ~KVResponsivityCalibration() override;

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

    // The checks calibrate() runs: an open meter and one of this process's
    // own steps.
    bool runCalibrationChecks(Meter::CalibrationStepPtr const &step);

private:
    // What calibrate() changes for the step, worked out and checked; false
    // (with a status) when it cannot be calibrated.
    bool stageCalibration(Meter::CalibrationStepPtr const &step, CalibrationStage &stage);

    QScopedPointer<Internal::KVResponsivityCalibrationPrivate> d;
};

// The one step of the responsivity test.
class KVResponsivityCalibrationStep : public Colorimeter::ResponsivityCalibrationStep
{
    Q_OBJECT

public:
    KVResponsivityCalibrationStep(KVResponsivityCalibration *process, KVCommandLayer *colorimeter,
                                  Spectrane::RadiometricType type);
    ~KVResponsivityCalibrationStep() override;

    bool initialize() override;
    QString title(int index) const override;
    bool supportsReadings() const override { return true; }
    bool supportsReference() const override { return false; }
    int minimumResponsivity() const override;
    bool testResponsivity() const override;
    int responsivity() const override;
    short responsivityPixel() const override;
    QDateTime timeStamp() const override;
    void setTimeStamp(QDateTime const &timeStamp) override;
    // Nothing of this check is written into the meter.
    bool correct();

protected:
    void onReadingChanging(int index) override;
    void onReadingChanged(int index) override;

private:
    QScopedPointer<Internal::KVResponsivityCalibrationStepPrivate> d;
};

} // namespace Tovani
