/*
 * Backs up the archive of the meter it holds and tells the user how that went. backupFiles() works
 * out the target path first, hands download and save to the job runner, and gets the outcome in a
 * callback that updates the widget. Meter and storage location must both be set beforehand,
 * because the path is built from the two. CalibrationStatus starts the same slot from its title
 * button and listens for backupCompleted.
 */
#include "backuparchivestatus.h"

#include "ui_backuparchivestatus.h"

#include <mendora/base/icalibrationeditor.h>

#include <corvane/activities/devicejobs.h>

#include <meter/imeter.h>
#include <meter/imeterarchive.h>

#include <utils/dialogs/dialogseam.h>

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>

namespace Calibrator {

BackupArchiveStatus::BackupArchiveStatus(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_BackupArchiveStatus)
    , m_jobs(new Application::DeviceJobs(this))
{
    ui->setupUi(this);
    ui->labelStatus->setMargin(20);
    QFont font = ui->labelStatus->font();
    font.setPixelSize(18);
    font.setWeight(75);
    ui->labelStatus->setFont(font);
    QPalette palette = ui->labelStatus->palette();
    // The colour is set for the disabled group too, so the text looks the same while backupFiles()
    // has the widget disabled.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::WindowText, QColor(QStringLiteral("#797c7c")));
    ui->labelStatus->setPalette(palette);
    ui->labelStatus->show();
    connect(ui->toolButton, &QToolButton::clicked, this, &BackupArchiveStatus::backupFiles);
}

BackupArchiveStatus::~BackupArchiveStatus()
{
    delete ui;
}

QString BackupArchiveStatus::storageLocation() const
{
    return m_storageLocation;
}

void BackupArchiveStatus::setStorageLocation(QString const &path)
{
    if (path != m_storageLocation)
        m_storageLocation = path;
}

void BackupArchiveStatus::backupFailed()
{
    Utils::tell(this, QMessageBox::Critical, tr("Backup"), tr("There was an error backing up!"));
}

void BackupArchiveStatus::backupFiles()
{
    QSharedPointer<Meter::IMeter> const current = meter();
    QSharedPointer<Meter::IMeterArchive> const archive = current ? current->archive() : nullptr;
    QString const folder
        = archive ? ICalibrationEditor::meterStoragePath(current, m_storageLocation) : QString();
    // No meter, no archive or no folder ends here with the error message, before a job is queued
    // or the widget disabled.
    if (!archive || folder.isEmpty()) {
        backupFailed();
        return;
    }
    // The arguments go in with one arg() call, so a percent sign and digit inside the folder name
    // are not taken for a placeholder.
    QString const path
        = QStringLiteral("%1%2%3.%4")
              .arg(folder, QDir::separator(), ICalibrationEditor::meterFileName(current),
                   QStringLiteral("archive"));
    // Keeps the button from starting a second backup; the callback enables it again on success and
    // on failure.
    setEnabled(false);
    // The download is an exchange with the meter: off the window's thread,
    // once the meter is free. A failed download leaves the archive object
    // partly filled: saving it would pass for a backup of the instrument.
    m_jobs->run(
        current, [archive, path] { return archive->download() && archive->save(path, true); },
        [this, path](bool saved) {
            setEnabled(true);
            if (!saved) {
                backupFailed();
                return;
            }
            if (Utils::ask(
                    this,
                    Utils::question(QMessageBox::Information, tr("Backup"),
                                    tr("The instrument was backed up successfully. Do you want "
                                       "to open the location?"),
                                    QMessageBox::Ok | QMessageBox::Cancel))
                == QMessageBox::Ok)
                ICalibrationEditor::openLocation(this, tr("Backup"), path, true);
            // Sent after the question is closed, whatever the answer, and only for a saved
            // archive.
            emit backupCompleted();
        });
}

} // namespace Calibrator
