#pragma once

#include <corvane/devices/containsmeter.h>

#include <QWidget>

namespace Application {
class DeviceJobs;
}

namespace Calibrator {

class Ui_BackupArchiveStatus;

// The foot of the calibration status list that says the instrument has no
// backup in the storage folder and makes one: the meter's archive is
// downloaded and saved as <storage>/<model number><serial>/<same>.archive.
class BackupArchiveStatus : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    explicit BackupArchiveStatus(QWidget *parent = nullptr);
    ~BackupArchiveStatus() override;

    virtual QString storageLocation() const;
    virtual void setStorageLocation(QString const &path);

public slots:
    void backupFiles();

signals:
    void backupCompleted();

private:
    void backupFailed();

    Ui_BackupArchiveStatus *ui;
    QString m_storageLocation;
    Application::DeviceJobs *m_jobs;
};

} // namespace Calibrator
