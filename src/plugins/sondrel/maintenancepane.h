#pragma once

#include <corvane/devices/containsmeter.h>

#include <meter/linkloss.h>
#include <meter/meterarchiveitem.h>

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QMimeData;
class QTreeWidgetItem;

namespace Application {
class IApplication;
}

namespace Meter {
class IMeterArchive;
class IMeterUpgrade;
} // namespace Meter

namespace Application {
class DeviceJobs;
}

namespace Sondrel {

namespace Internal {
class MeterWait;
}

class Ui_MaintenancePane;

// The meter utility's page for the upkeep of one instrument: Backup reads
// the instrument images into the meter's archive and saves it packed into
// a folder; Recover opens archive files (picked or dropped), lists their
// items with check boxes and writes the checked ones back, then restarts
// the meter; Upgrade opens one firmware package, shows what it is and
// writes it. The pane never waits for the meter on the window's thread:
// the images are listed off it (the pane says meanwhile which meter it
// waits for), and every transfer with the meter (backup, restore, restart,
// upgrade) runs off it behind a window-modal box that cannot be cancelled;
// its outcome is shown once it has ended. While a transfer runs, the pane
// leaves the meter alone: its opened and closed signals only mark the pane
// stale, and it reads the meter again after the transfer.
class MaintenancePane : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    explicit MaintenancePane(Application::IApplication *application, QWidget *parent = nullptr);
    ~MaintenancePane() override;

    void meterChanged(bool attached) override;
    void toggleDropZoneRecover(bool dropZone);
    void toggleDropZoneUpgrade(bool dropZone);
    bool canAcceptDrop(QMimeData const *data, bool &isFirmware) const;

    // True while a transfer of this pane runs on the pool.
    bool isTransferRunning() const { return transferRunning; }

signals:
    // Around each transfer: other views of the meter must leave it alone
    // from transferStarted() until transferFinished().
    void transferStarted();
    void transferFinished();

public slots:
    void meterModified();
    void updateMeter();
    void onSelectFilesRecoverClicked();
    void onSelectFilesUpgradeClicked();
    void onBackupClicked();
    void onRecoverClicked();
    void onUpgradeClicked();
    void startRecover(int result);
    void startBackup(QString folder);
    void startUpgrade(int result);
    void displayRecoverItems(QStringList fileOrDirectoryList);
    void displayUpgradeItems(QString fileOrDirectory);
    void archiveItemChanged(QTreeWidgetItem *row, int column);

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Runs `task` off the window's thread behind the box that cannot be
    // cancelled; `then` gets its result on the window's thread once it has
    // ended, while the pane lives.
    void runBehindProgress(QString const &title, std::function<bool()> task,
                           std::function<void(bool)> then);
    void listBackupItems(QList<Meter::MeterArchiveItemPtr> const &items);
    // The ends of the transfers; `loss` says why the meter was lost (none
    // while it answers).
    void backupEnded(QSharedPointer<Meter::IMeterArchive> const &running, QString const &label,
                     QString const &folder, QStringList const &listed, Meter::LinkLoss const &loss,
                     bool saved);
    void recoveryEnded(QSharedPointer<Meter::IMeterArchive> const &running, QString const &label,
                       Meter::LinkLoss const &loss, bool uploaded);
    void upgradeEnded(QSharedPointer<Meter::IMeterUpgrade> const &running, QString const &label,
                      bool answered, Meter::LinkLoss const &loss, bool upgraded);
    // Restarts the meter behind the box, then runs `then`.
    void restartMeter(std::function<void()> then);
    // Whether the images are being listed; a drop then waits.
    bool isReading() const;
    void forgetRecoveryItems();
    // The window that owns the pane's dialogs and message boxes.
    QWidget *dialogParent();
    bool recoveryItemsMatchMeter(QString *owner) const;

    Ui_MaintenancePane *form;
    Application::IApplication *application;
    QSharedPointer<Meter::IMeterArchive> archive;
    QSharedPointer<Meter::IMeterUpgrade> upgrade;
    QList<Meter::MeterArchiveItemPtr> recoveryItems;
    // The held meter's model and serial number as it said them while open.
    QString lastOpenMeter;
    bool meterDirty = true;
    bool transferRunning = false;
    // The listing of the meter's images, and the transfers.
    Internal::MeterWait *reading;
    Application::DeviceJobs *transfers;
    // Counts the listings: only the last one started is shown.
    int listings = 0;
};

} // namespace Sondrel
