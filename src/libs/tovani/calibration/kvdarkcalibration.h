#pragma once

#include "kvfilterchannelcalibration.h"

#include <colorimeter/calibrationsteps.h>

#include <QScopedPointer>

namespace Colorimeter {
class ISystemCorrection;
}

namespace Tovani {

class KVSystemCorrection;

namespace Internal {
class KVDarkCalibrationPrivate;
class KVDarkCalibrationStepPrivate;
} // namespace Internal

// The dark calibration of a filter colorimeter: what each filter channel
// counts in the dark, per range, at the shortest and the longest exposure,
// checked against upper limits and written into the head correction as the
// ranges' dark offsets.
class KVDarkCalibration : public KVFilterChannelCalibration<Colorimeter::IDarkCalibration>
{
    Q_OBJECT

public:
    KVDarkCalibration(KVCalibrationBundle *bundle, KVCommandLayer *meter);
    ~KVDarkCalibration() override;

    bool log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
             Colorimeter::CalibrationMode mode) override;

    short offsetCount() const override;
    double offsetExposure(short offset) const override;
    int offsetLoLimit(short offset) const override;
    int offsetHiLimit(short offset) const override;
    void setOffsetExposure(short offset, double exposure) const override;
    void setOffsetLoLimit(short offset, int limit) const override;
    void setOffsetHiLimit(short offset, int limit) const override;
    QString offsetLabel(short offset) const override;

    // True with or without a bundle.
    bool isCalibrationSupported() const override;
    // While a capture runs, the setup of the range and exposure it measures.
    QList<QPair<QString, QString>> setupParameters() const override;
    bool initialize() override;
    bool initialize(Meter::CalibrationStepPtr const &step) override;
    bool measure(Meter::CalibrationStepPtr const &step, int index) override;

    double minimumExposure() const;
    void setMinimumExposure(double exposure) const;
    double maximumExposure() const;
    void setMaximumExposure(double exposure) const;

    // The checks calibrate() runs first: an open meter and one of this
    // process's own dark steps.
    bool runCalibrationChecks(Meter::CalibrationStepPtr const &step);

protected:
    bool stageCalibration(Meter::CalibrationStepPtr const &step, CalibrationStage &stage) override;

private:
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
    // The saved offsets read from the correction, which the step works
    // from from now on; false without a usable correction.
    bool startFromCorrection();
    bool correct();

private:
    QScopedPointer<Internal::KVDarkCalibrationStepPrivate> d;
};

} // namespace Tovani
