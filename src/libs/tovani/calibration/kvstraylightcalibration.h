#pragma once

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>

#include <QScopedPointer>

namespace Tovani {

class KVCalibrationBundle;

class CalibrationStage;
class KVCommandLayer;

namespace Internal {
class KVStraylightCalibrationPrivate;
class KVStraylightCalibrationStepPrivate;
} // namespace Internal

// The stray-light check of a spectroradiometer: for a few pixels per model,
// the signal around the pixel as a share of the strongest pixel of a reading
// taken through a stray-light filter.
class KVStraylightCalibration : public Colorimeter::IStraylightCalibration
{
    Q_OBJECT

public:
    KVStraylightCalibration(KVCalibrationBundle *bundle, KVCommandLayer *colorimeter);
    ~KVStraylightCalibration() override;

    QString logFileName() const override;
    bool log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
             Colorimeter::CalibrationMode mode) override;
    int errorCode() override;
    QString errorDescription() override;
    Colorimeter::CalibrationVerbosity verbosity() const override;

    short pixelsToAverage() const override;
    void setPixelsToAverage(short pixels) override;
    int straylightPixelsCount() const override;
    short straylightPixelIndex(short index) const override;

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

    QScopedPointer<Internal::KVStraylightCalibrationPrivate> d;
};

// The one step of the stray-light check.
class KVStraylightCalibrationStep : public Colorimeter::StraylightCalibrationStep
{
    Q_OBJECT

public:
    KVStraylightCalibrationStep(KVStraylightCalibration *process, KVCommandLayer *colorimeter,
                                Spectrane::RadiometricType type);
    ~KVStraylightCalibrationStep() override;

    bool initialize() override;
    QString title(int index) const override;
    bool supportsReadings() const override { return true; }
    bool supportsReference() const override { return false; }
    int maximumPixelData() const override;
    int straylightPixelsCount() const override;
    short straylightPixelIndex(short index) const override;
    // 0 for an index the data of the last reading do not hold.
    int straylightPixelData(short index) const override;
    double straylight(short index) const override;
    QDateTime timeStamp() const override;
    void setTimeStamp(QDateTime const &timeStamp) override;
    // Nothing of this check is written into the meter.
    bool correct();

protected:
    void onReadingChanging(int index) override;
    void onReadingChanged(int index) override;

private:
    QScopedPointer<Internal::KVStraylightCalibrationStepPrivate> d;
};

} // namespace Tovani
