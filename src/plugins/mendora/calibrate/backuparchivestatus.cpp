#include "backuparchivestatus.h"

#include <mendora/base/icalibrationeditor.h>

#include <corvane/activities/devicejobs.h>

#include <meter/imeter.h>
#include <meter/imeterarchive.h>

#include <utils/dialogs/dialogseam.h>

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Calibrator {

void Ui_BackupArchiveStatus::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("Calibrator__BackupArchiveStatus"));
    form->resize(574, 117);
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    line = new QFrame(form);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout->addWidget(line);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    labelStatus = new QLabel(form);
    labelStatus->setObjectName(QStringLiteral("labelStatus"));
    // The line wraps: unwrapped, its large font made the panel wider than
    // the program's default window beside the sidebar, which the splitter
    // then squeezed to its least width.
    labelStatus->setWordWrap(true);
    horizontalLayout->addWidget(labelStatus, 1, Qt::AlignTop);
    horizontalLayout->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    toolButton = new QToolButton(form);
    toolButton->setObjectName(QStringLiteral("toolButton"));
    toolButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont font = toolButton->font();
    font.setPointSize(13);
    font.setWeight(50);
    toolButton->setFont(font);
    toolButton->setIcon(QIcon(QStringLiteral(":/calibrator/images/backup-files-64x49.png")));
    toolButton->setIconSize(QSize(48, 48));
    toolButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    horizontalLayout->addWidget(toolButton, 0, Qt::AlignTop);
    verticalLayout->addLayout(horizontalLayout);
    retranslateUi(form);
}

void Ui_BackupArchiveStatus::retranslateUi(QWidget *form)
{
    char const *context = "Calibrator::BackupArchiveStatus";
    form->setWindowTitle(QCoreApplication::translate(context, "Form"));
    labelStatus->setText(QCoreApplication::translate(
        context, "This instrument has not been backed up to the current storage path"));
    toolButton->setText(QCoreApplication::translate(context, "Backup"));
}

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
    if (!archive || folder.isEmpty()) {
        backupFailed();
        return;
    }
    QString const path
        = QStringLiteral("%1%2%3.%4")
              .arg(folder, QDir::separator(), ICalibrationEditor::meterFileName(current),
                   QStringLiteral("archive"));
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
            emit backupCompleted();
        });
}

} // namespace Calibrator
