#pragma once

#include <corvane/devices/containsmeter.h>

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

namespace Sondrel {

class Ui_MaintenancePane;

// The meter utility's page for the upkeep of one instrument: Backup reads
// the instrument images into the meter's archive and saves it packed into
// a folder; Recover opens archive files (picked or dropped), lists their
// items with check boxes and writes the checked ones back, then restarts
// the meter; Upgrade opens one firmware package, shows what it is and
// writes it. Every transfer with the meter (backup, restore, restart,
// upgrade) runs on the thread pool behind a modal progress dialog; its
// outcome is shown on the GUI thread once it has ended. While a transfer
// runs, the pane leaves the meter alone: its opened and closed signals only
// mark the pane stale, and it reads the meter again after the transfer.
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
    void restartMeter();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Runs `task` on the global thread pool behind the modal busy dialog
    // and returns its result; the event loop keeps running meanwhile.
    bool runBehindProgress(QString const &title, std::function<bool()> task);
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
};

} // namespace Sondrel
