#pragma once

#include <meter/ireading.h>

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QString>

namespace Meter {

class ICalibrationProcess;
class ICalibrationStep;
class IMeter;
class IMeterCorrectionFactors;

namespace Internal {
class ICalibrationStepPrivate;
}

} // namespace Meter

#define Meter_ICalibrationProcess_iid "tesmira.meter.ICalibrationProcess/1.0"
#define Meter_ICalibrationStep_iid "tesmira.meter.ICalibrationStep/1.0"
Q_DECLARE_INTERFACE(Meter::ICalibrationProcess, Meter_ICalibrationProcess_iid)
Q_DECLARE_INTERFACE(Meter::ICalibrationStep, Meter_ICalibrationStep_iid)

namespace Meter {

using CalibrationStepPtr = QSharedPointer<ICalibrationStep>;

// One calibration of an instrument, run step by step: the user places a
// reference, the process measures, then computes and stores new corrections.
class ICalibrationProcess : public QObject
{
    Q_OBJECT
    Q_INTERFACES(Meter::ICalibrationProcess)

public:
    ICalibrationProcess();
    ~ICalibrationProcess() override;

    virtual bool timeStampAvailable(CalibrationStepPtr const &step) const;
    virtual QDateTime timeStamp(CalibrationStepPtr const &step) const = 0;
    virtual bool isCalibrationSupported() const = 0;
    virtual bool isVerificationSupported() const = 0;
    virtual bool isCalibrationInterdependentBetweenSteps() const = 0;
    virtual int type() const = 0;
    virtual bool resetData() = 0;
    virtual bool initialize() = 0;
    virtual bool initialize(CalibrationStepPtr const &step) = 0;
    virtual bool measure(CalibrationStepPtr const &step, int index) = 0;
    // Asks a running measurement to stop; false when a request is pending
    // already or the process cannot be stopped.
    virtual bool abort(CalibrationStepPtr const &step) = 0;
    virtual bool canAbort(CalibrationStepPtr const &step) const = 0;
    virtual bool calibrate(CalibrationStepPtr const &step, QString const &folder) = 0;
    virtual bool verify(CalibrationStepPtr const &step, int index) = 0;
    virtual bool canSkipSteps() const = 0;
    virtual QList<CalibrationStepPtr> steps() const = 0;
    virtual QList<QPair<QString, QString>> setupParameters() const;
    // True when the step is one of this process's own steps.
    virtual bool isValidStep(CalibrationStepPtr const &step);
    // A log section's frame: a dashed line, the text with "| " before each
    // line, and a dashed line.
    virtual QString formatHeader(QString const &text) const;
    virtual QString formatFooter(QString const &text) const;

    // Keeps a copy of instrument data as folder/fileName; an existing file is
    // kept unless overwrite is set.
    bool saveData(QByteArray const &data, QString const &folder, QString const &fileName,
                  bool overwrite) const;
    // Keeps the meter's configuration image as "<model number><serial
    // number>.<extension>" in folder; the file written first stays.
    bool saveConfig(IMeter const *meter, QString const &folder, QString const &extension) const;

signals:
    void changed();
    void setupChanged();

protected slots:
    void processChanged();
};

// One step of a calibration with the readings taken for it, by index.
class ICalibrationStep : public QObject
{
    Q_OBJECT
    Q_INTERFACES(Meter::ICalibrationStep)

public:
    explicit ICalibrationStep(ICalibrationProcess *process);
    ~ICalibrationStep() override;

    virtual int type() const = 0;
    virtual bool initialize() = 0;
    virtual QString title(int index) const;
    virtual ICalibrationProcess *calibration();
    virtual bool supportsReadings() const = 0;
    virtual short readingCount() const;
    virtual QSharedPointer<IReading> reading() const;
    virtual QSharedPointer<IReading> reading(int index) const;
    virtual void clearReadings();
    virtual void setReading(QSharedPointer<IReading> const &reading);
    virtual void setReading(int index, QSharedPointer<IReading> const &reading);
    virtual bool isReadingValid() const;
    virtual bool isReadingValid(int index) const;

    // Why the last capture of the step failed, in words; empty when it
    // succeeded, when none was made, or after clearReadings(). Readings a
    // failed capture left behind are no set to calibrate from.
    QString captureFailure() const;
    // Set by whoever captures (empty when a capture starts or succeeds);
    // announced with captureFailureChanged() on a change.
    void setCaptureFailure(QString const &reason);
    // A valid reading from a capture that did not fail.
    bool isCaptureValid() const;

signals:
    void readingChanged(int index = 0);
    void captureFailureChanged();

protected:
    // Hooks around storing a new reading, for values derived from readings.
    virtual void onReadingChanging(int index);
    virtual void onReadingChanged(int index);

private:
    Internal::ICalibrationStepPrivate *d;
};

// How a meter offers its calibration processes and correction-factor sets.
class ICalibrationBundle
{
public:
    virtual ~ICalibrationBundle() = default;

    virtual QString user() const = 0;
    virtual void setUser(QString const &user) = 0;
    virtual int calibrationProcessCount() const = 0;
    virtual QList<QSharedPointer<ICalibrationProcess>> calibrationProcessList() const = 0;
    virtual QSharedPointer<ICalibrationProcess> calibrationProcess(int index) const = 0;
    virtual int correctionFactorsCount() const = 0;
    virtual QList<QSharedPointer<IMeterCorrectionFactors>> correctionFactorsList() const = 0;
    virtual QSharedPointer<IMeterCorrectionFactors> correctionFactors(int type) const = 0;
};

class ICalibrationInfo
{
};

class ICalibrationLogger
{
public:
    virtual ~ICalibrationLogger() = default;
};

} // namespace Meter
