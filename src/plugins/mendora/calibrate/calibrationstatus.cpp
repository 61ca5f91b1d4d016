/*
 * Shows what can be calibrated on the current meter and whether its archive is already backed up.
 * A meter change, or the meter opening or closing, runs updateMeter(), which deletes the rows,
 * builds new ones from the meter's process list and then calls updateBackup(). Row buttons pass
 * through two signal mappers and leave the panel as calibrate(int) or verify(int) with the process
 * type. updateBackup() also runs alone when the storage folder changes or a backup completes, and
 * then the rows stay as they are.
 */
#include "calibrationstatus.h"

#include "absolutecalibrationstatus.h"
#include "backuparchivestatus.h"
#include "darkcalibrationstatus.h"
#include "exposurelinearitycalibrationstatus.h"
#include "offsetcalibrationstatus.h"
#include "radiometriccalibrationstatus.h"
#include "rangecalibrationstatus.h"
#include "responsivitycalibrationstatus.h"
#include "straylightcalibrationstatus.h"
#include "wavelengthcalibrationstatus.h"

#include "ui_calibrationstatus.h"

#include <mendora/base/calibrationtitle.h>
#include <mendora/base/icalibrationeditor.h>

#include <colorimeter/icalibrationprocess.h>
#include <meter/icalibrationprocess.h>
#include <meter/imeter.h>
#include <meter/imeterarchive.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalMapper>
#include <QVBoxLayout>

namespace Calibrator {

namespace Internal {

// The title, message, scroll area and layout pointers are shortcuts to what the generated ui
// creates. The rows are made and deleted by updateMeter().
class CalibrationStatusPrivate
{
public:
    Ui_CalibrationStatus ui;
    QList<ICalibrationProcessStatus *> rows;
    CalibrationTitle *title = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *processContainer = nullptr;
    QLabel *message = nullptr;
    QVBoxLayout *processLayout = nullptr;
    QVBoxLayout *mainLayout = nullptr;
    QSignalMapper *calibrateMapper = nullptr;
    QSignalMapper *verifyMapper = nullptr;
    BackupArchiveStatus *backupStatus = nullptr;
    QString storageLocation;
};

namespace {

// Cuts the bytes at the first zero and reads the rest as Latin-1: "AB12" followed by two zero
// bytes gives "AB12". Bytes without a zero are used whole.
QString statusTextUpToZero(QByteArray const &bytes)
{
    int const zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

void styleStatusMessage(QLabel *label)
{
    QFont font = label->font();
    font.setPixelSize(22);
    font.setWeight(75);
    label->setFont(font);
    QPalette palette = label->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::WindowText, QColor(QStringLiteral("#797c7c")));
    label->setPalette(palette);
}

} // namespace

} // namespace Internal

CalibrationStatus::CalibrationStatus(QWidget *parent)
    : QWidget(parent)
    , d(new Internal::CalibrationStatusPrivate)
{
    // The rows' calibrate and verify signals have no argument. The mappers add the process type
    // that updateMeter() registers for each row, so the panel needs one signal per action instead
    // of one per row.
    d->calibrateMapper = new QSignalMapper(this);
    d->verifyMapper = new QSignalMapper(this);
    connect(d->calibrateMapper, &QSignalMapper::mappedInt, this, &CalibrationStatus::calibrate);
    connect(d->verifyMapper, &QSignalMapper::mappedInt, this, &CalibrationStatus::verify);

    // The foot is made first: its backup comes first in the tab order, as
    // it always has, though the foot is at the panel's end.
    d->backupStatus = new BackupArchiveStatus(this);
    d->ui.setupUi(this);
    d->ui.mainLayout->addWidget(d->backupStatus);
    // The panel has never had a name of its own; its layouts keep theirs.
    setObjectName(QString());
    d->ui.mainLayout->setObjectName(QStringLiteral("Calibration Status Main Layout"));
    d->ui.processLayout->setObjectName(QStringLiteral("Caliration Status Process Layout"));
    d->message = d->ui.calibrationStatusMessage;
    d->title = d->ui.title;
    d->scrollArea = d->ui.scrollArea;
    d->processContainer = d->ui.processContainer;
    d->processLayout = d->ui.processLayout;
    d->mainLayout = d->ui.mainLayout;
    Internal::styleStatusMessage(d->message);
    // Once a backup is saved the folder is looked at again, which hides the foot if the archive is
    // found there.
    connect(d->backupStatus, &BackupArchiveStatus::backupCompleted, this,
            &CalibrationStatus::updateBackup);

    d->title->action()->hide();
    QPushButton *backup = d->title->action2();
    backup->setVisible(true);
    // Only a starting state: updateMeter() at the end of the constructor reaches updateBackup(),
    // which sets both the visibility and the enabled state again.
    backup->setEnabled(false);
    QPalette palette = backup->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::Base, QColor(Qt::blue));
    backup->setPalette(palette);
    backup->setAutoFillBackground(false);
    connect(d->title->action(), &QPushButton::clicked, this,
            &CalibrationStatus::completeCalibration);
    // Uses the same slot as the foot's button, so a repeated backup takes the same path and gives
    // the same messages.
    connect(backup, &QPushButton::clicked, d->backupStatus, &BackupArchiveStatus::backupFiles);
    d->processLayout->setAlignment(Qt::AlignTop);
    // Builds the state without a meter, so the panel has its title and message before setMeter()
    // is first called.
    updateMeter();
}

CalibrationStatus::~CalibrationStatus() = default;

void CalibrationStatus::setMeter(QSharedPointer<Meter::IMeter> meter)
{
    ContainsMeter::setMeter(meter);
    d->backupStatus->setMeter(meter);
    // Without a meter the hook saw the old one still held: show the empty
    // state now rather than the old meter's rows.
    if (!meter)
        updateMeter();
}

QString CalibrationStatus::storageLocation() const
{
    return d->storageLocation;
}

void CalibrationStatus::setStorageLocation(QString const &path)
{
    // An unchanged path returns early and saves another search of the folder for an archive.
    if (path == d->storageLocation)
        return;
    d->storageLocation = path;
    // The foot gets the path before updateBackup() can show it, so its button does not work with
    // the old folder.
    d->backupStatus->setStorageLocation(path);
    updateBackup();
}

// Called with true once a new meter is in place, and with false while the old one is still held;
// that is why meter() can be used below to disconnect from it.
void CalibrationStatus::meterChanged(bool valid)
{
    QSharedPointer<Meter::IMeter> const current = meter();
    if (current) {
        if (valid) {
            connect(current.data(), &Meter::IMeter::opened, this, &CalibrationStatus::updateMeter);
            connect(current.data(), &Meter::IMeter::closed, this, &CalibrationStatus::updateMeter);
            // The busy flag goes straight into setDisabled(), so the whole panel is locked while
            // the meter works.
            connect(current.data(), &Meter::IMeter::busyChanged, this,
                    &CalibrationStatus::setDisabled);
        } else {
            disconnect(current.data(), nullptr, this, nullptr);
            // If the old meter was busy, the panel is disabled, and after the disconnect no signal
            // would enable it again.
            setDisabled(false);
        }
    }
    updateMeter();
}

// Makes the row for a process type from 1 to 9; a null process or another type gives null, which
// updateMeter() skips. The row has no parent yet, so the caller owns it until it is added to a
// layout.
ICalibrationProcessStatus *
CalibrationStatus::processStatus(QSharedPointer<Meter::ICalibrationProcess> process) const
{
    if (!process)
        return nullptr;
    switch (process->type()) {
    case 1:
        return new DarkCalibrationStatus(process);
    case 2:
        return new ResponsivityCalibrationStatus(process);
    case 3:
        return new OffsetCalibrationStatus(process);
    case 4:
        return new StraylightCalibrationStatus(process);
    case 5:
        return new WavelengthCalibrationStatus(process);
    case 6:
        return new RadiometricCalibrationStatus(process);
    case 7:
        return new ExposureLinearityCalibrationStatus(process);
    case 8:
        return new RangeCalibrationStatus(process);
    case 9:
        return new AbsoluteCalibrationStatus(process);
    default:
        return nullptr;
    }
}

// Type 10 has a title here but no row in processStatus(), and an unknown type gives an empty
// string. Rows do not take their titles from here; DarkCalibrationStatus, for one, passes its own.
QString CalibrationStatus::processTitle(int type) const
{
    switch (type) {
    case 1:
        return tr("Internal Calibration");
    case 2:
        return tr("Responsivity Calibration");
    case 3:
        return tr("Offset Calibration");
    case 4:
        return tr("Straylight Calibration");
    case 5:
        return tr("Wavelength Calibration");
    case 6:
        return tr("Radiometric Calibration");
    case 7:
        return tr("Exposure Linearity Calibration");
    case 8:
        return tr("Range Calibration");
    case 9:
        return tr("Absolute Calibration");
    case 10:
        return tr("Level Calibration");
    default:
        return QString();
    }
}

// The pointers hold only until the next updateMeter(), which deletes every row, so callers should
// not keep them.
QList<ICalibrationProcessStatus *> CalibrationStatus::rows() const
{
    return d->rows;
}

CalibrationTitle *CalibrationStatus::title() const
{
    return d->title;
}

BackupArchiveStatus *CalibrationStatus::backupStatus() const
{
    return d->backupStatus;
}

QString CalibrationStatus::message() const
{
    return d->message->text();
}

bool CalibrationStatus::isMessageShown() const
{
    // isHidden() looks at the label's own state. isVisible() would also be false while the panel
    // itself is not on screen.
    return !d->message->isHidden();
}

void CalibrationStatus::updateMeter()
{
    QSharedPointer<Meter::IMeter> const current = meter();
    // The cast gives null both without a meter and for a meter that has no calibration bundle;
    // either way the list is empty and the message is shown.
    auto *bundle = dynamic_cast<Colorimeter::IColorimeterCalibrationBundle *>(current.data());
    QList<QSharedPointer<Meter::ICalibrationProcess>> const processes = bundle
        ? bundle->calibrationProcessList()
        : QList<QSharedPointer<Meter::ICalibrationProcess>>();

    QString title = tr("Calibration Status");
    d->title->action()->hide();
    // Model and serial number are read only from an open meter. Model "M1" and serial number "007"
    // give "Calibration Status : M1 - 007"; with a closed meter the plain title stays.
    if (current && current->isOpen())
        title += QStringLiteral(" : %1 - %2")
                     .arg(Internal::statusTextUpToZero(current->model()),
                          Internal::statusTextUpToZero(current->serialNumber()));
    d->title->setTitle(title);
    d->title->setEnabled(!processes.isEmpty());

    if (processes.isEmpty()) {
        d->message->setText(tr("No calibrations available."));
        Internal::styleStatusMessage(d->message);
        d->message->show();
    } else {
        d->message->hide();
    }

    // The old rows are unhooked from the mappers and the layout before they are deleted. The list
    // is cleared right after, since qDeleteAll() leaves the dead pointers in it.
    for (ICalibrationProcessStatus *row : qAsConst(d->rows)) {
        disconnect(row, &ICalibrationProcessStatus::calibrate, d->calibrateMapper,
                   qOverload<>(&QSignalMapper::map));
        if (row->supportsVerification())
            disconnect(row, &ICalibrationProcessStatus::verify, d->verifyMapper,
                       qOverload<>(&QSignalMapper::map));
        d->calibrateMapper->removeMappings(row);
        d->verifyMapper->removeMappings(row);
        d->processLayout->removeWidget(row);
    }
    qDeleteAll(d->rows);
    d->rows.clear();

    for (QSharedPointer<Meter::ICalibrationProcess> const &process : processes) {
        ICalibrationProcessStatus *row = processStatus(process);
        if (!row)
            continue;
        connect(row, &ICalibrationProcessStatus::calibrate, d->calibrateMapper,
                qOverload<>(&QSignalMapper::map));
        if (row->supportsVerification())
            connect(row, &ICalibrationProcessStatus::verify, d->verifyMapper,
                    qOverload<>(&QSignalMapper::map));
        // The id is the process type, not the position in the list. A click on the row of a type 8
        // process leaves the panel as calibrate(8), and CalibrateMode turns the 8 back into a
        // calibration type. For a row without verification the second mapping has no effect, as
        // its verify signal is not connected.
        d->calibrateMapper->setMapping(row, process->type());
        d->verifyMapper->setMapping(row, process->type());
        d->rows.append(row);
        // Adding the row to the layout also gives it a parent widget, which it lacked until now.
        d->processLayout->addWidget(row);
    }
    updateBackup();
}

// Decides which of the two backup buttons is offered. An open meter with a bundle but no archive
// in the folder shows the foot and hides the title button; once the archive is there, the two
// swap. Without an open meter both are hidden.
void CalibrationStatus::updateBackup()
{
    bool archivePresent = false;
    bool backupPossible = false;
    QSharedPointer<Meter::IMeter> const current = meter();
    if (current && current->isOpen()) {
        backupPossible
            = dynamic_cast<Colorimeter::IColorimeterCalibrationBundle *>(current.data()) != nullptr;
        if (QSharedPointer<Meter::IMeterArchive> const archive = current->archive()) {
            QString const folder
                = ICalibrationEditor::meterStoragePath(current, d->storageLocation);
            // An empty folder path counts as no archive, so the foot is shown for a meter with a
            // bundle; pressing its button then ends in the error message of backupFiles().
            archivePresent = !folder.isEmpty() && archive->containsArchive(folder);
        }
    }
    d->backupStatus->setVisible(backupPossible && !archivePresent);
    d->title->action2()->setEnabled(backupPossible);
    // Visibility depends on the archive alone, so a meter with an archive but no bundle shows this
    // button disabled.
    d->title->action2()->setVisible(archivePresent);
}

} // namespace Calibrator
