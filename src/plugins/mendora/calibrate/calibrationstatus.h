#pragma once

#include <corvane/devices/containsmeter.h>

#include <QSharedPointer>
#include <QWidget>

#include <memory>

namespace Meter {
class ICalibrationProcess;
}

namespace Calibrator {

class BackupArchiveStatus;
class CalibrationTitle;
class ICalibrationProcessStatus;

namespace Internal {
class CalibrationStatusPrivate;
}

// The panel of the Calibrate mode while no editor is open: one row per
// calibration process of the meter's bundle, a title naming the meter and a
// foot that offers a backup when the storage folder has none.
class CalibrationStatus : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    explicit CalibrationStatus(QWidget *parent = nullptr);
    ~CalibrationStatus() override;

    void setMeter(QSharedPointer<Meter::IMeter> meter) override;
    virtual QString storageLocation() const;
    virtual void setStorageLocation(QString const &path);
    void meterChanged(bool valid) override;

    ICalibrationProcessStatus *
    processStatus(QSharedPointer<Meter::ICalibrationProcess> process) const;
    QString processTitle(int type) const;

    QList<ICalibrationProcessStatus *> rows() const;
    CalibrationTitle *title() const;
    BackupArchiveStatus *backupStatus() const;
    QString message() const;
    bool isMessageShown() const;

signals:
    void completeCalibration();
    void calibrate(int id);
    void verify(int id);

private slots:
    void updateMeter();
    void updateBackup();

private:
    std::unique_ptr<Internal::CalibrationStatusPrivate> d;
};

} // namespace Calibrator
