#pragma once

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>

#include <QScopedPointer>

namespace Colorimeter {
class ISystemCorrection;
}

namespace Tovani {

class KVCalibrationBundle;
class KVSystemCorrection;

class CalibrationStage;
class KVCommandLayer;

namespace Internal {
class KVDarkCalibrationPrivate;
class KVDarkCalibrationStepPrivate;
} // namespace Internal

// The dark calibration of a filter colorimeter: what each filter channel
// counts in the dark, per range, at the shortest and the longest exposure,
// checked against upper limits and written into the head correction as the
// ranges' dark offsets.
class KVDarkCalibration : public Colorimeter::IDarkCalibration
{
    Q_OBJECT

public:
    KVDarkCalibration(KVCalibrationBundle *bundle, KVCommandLayer *meter);
    ~KVDarkCalibration() override;

    QString logFileName() const override;
    bool log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
             Colorimeter::CalibrationMode mode) override;
    int errorCode() override;
    QString errorDescription() override;
    Colorimeter::CalibrationVerbosity verbosity() const override;

    short rangeCount() const override;
    QString rangeName(short range) const override;
    short filterCount() const override;
    Colorimeter::FilterType filterType(short index) const override;
    QString filterName(Colorimeter::FilterType filter) const override;
    short offsetCount() const override;
    double offsetExposure(short offset) const override;
    int offsetLoLimit(short offset) const override;
    int offsetHiLimit(short offset) const override;
    void setOffsetExposure(short offset, double exposure) const override;
    void setOffsetLoLimit(short offset, int limit) const override;
    void setOffsetHiLimit(short offset, int limit) const override;
    QString offsetLabel(short offset) const override;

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

    double minimumExposure() const;
    void setMinimumExposure(double exposure) const;
    double maximumExposure() const;
    void setMaximumExposure(double exposure) const;

    // The checks calibrate() runs first: an open meter and one of this
    // process's own dark steps.
    bool runCalibrationChecks(Meter::CalibrationStepPtr const &step);

private:
    // What calibrate() changes for the step, worked out and checked; false
    // (with a status) when it cannot be calibrated.
    bool stageCalibration(Meter::CalibrationStepPtr const &step, CalibrationStage &stage);

    QScopedPointer<Internal::KVDarkCalibrationPrivate> d;
};

// The one step of the dark calibration: the measured and the stored dark
// offsets by range, filter and offset slot.
class KVDarkCalibrationStep : public Colorimeter::DarkCalibrationStep
{
    Q_OBJECT

public:
    KVDarkCalibrationStep(KVDarkCalibration *process, KVCommandLayer *meter,
                          Spectrane::RadiometricType type);
    ~KVDarkCalibrationStep() override;

    bool initialize() override;
    QString title(int index) const override;
    bool supportsReadings() const override { return true; }
    bool supportsReference() const override { return false; }
    bool isReadingValid() const override;
    using Colorimeter::DarkCalibrationStep::isReadingValid;

    bool isDarkOffsetValuesValid() const override;
    bool isDarkOffsetValueValid(short range, Colorimeter::FilterType filter,
                                short offset) const override;
    int darkOffsetValue(short range, Colorimeter::FilterType filter, short offset) const override;
    void setDarkOffsetValue(short range, Colorimeter::FilterType filter, short offset,
                            int value) override;
    int savedDarkOffsetValue(short range, Colorimeter::FilterType filter,
                             short offset) const override;
    // The range and the offset slot of a reading index; 0 when the process
    // has no ranges.
    short rangeIndexFromReading(short reading) const override;
    short offsetIndexFromReading(short reading) const override;

    virtual QDateTime timeStamp() const;
    virtual void setTimeStamp(QDateTime const &timeStamp);
    virtual QSharedPointer<Colorimeter::ISystemCorrection> correction() const;
    virtual short rangeCount() const;
    virtual int minimumOffset(short range, Colorimeter::FilterType filter) const;
    virtual void setMinimumOffset(short range, Colorimeter::FilterType filter, int value);
    virtual int maximumOffset(short range, Colorimeter::FilterType filter) const;
    virtual void setMaximumOffset(short range, Colorimeter::FilterType filter, int value);
    virtual int savedMinimumOffset(short range, Colorimeter::FilterType filter) const;
    virtual int savedMaximumOffset(short range, Colorimeter::FilterType filter) const;

    QSharedPointer<KVSystemCorrection> correctionEditor() const;
    void setCorrection(QSharedPointer<KVSystemCorrection> correction);
    bool correct();

private:
    QScopedPointer<Internal::KVDarkCalibrationStepPrivate> d;
};

} // namespace Tovani
