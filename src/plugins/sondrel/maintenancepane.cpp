#include "maintenancepane.h"

#include "internal/meterwait.h"
#include "internal/transferprogress.h"
#include "ui_maintenancepane.h"

#include <corvane/activities/devicejobs.h>
#include <corvane/shell/iapplication.h>
#include <tovani/archive/kvarchive.h>
#include <tovani/firmware/kvupgrade.h>
#include <tovani/records/kvconfiguration.h>
#include <utils/dialogs/dialogseam.h>

#include <meter/imeter.h>
#include <meter/imeterarchive.h>
#include <meter/imeterfirmwarepackage.h>
#include <meter/imeterupgrade.h>
#include <utils/dialogs/filedialoghelpers.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <memory>

namespace Sondrel {

namespace {

QString asciiText(QByteArray const &bytes)
{
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

QString displayName(Meter::MeterArchiveItemPtr const &item)
{
    return item->title.isEmpty() ? item->name : item->title;
}

// The folder remembered under `key`, or the nearest one left of it.
QString startFolder(QString const &key)
{
    return Utils::FileDialogHelpers::existingStart(
        QSettings()
            .value(key, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .toString());
}

// A chooser opened beside the window; what the user chose reaches the
// pane's `take` while the pane is there.
template<typename Take>
void openChooser(MaintenancePane *pane, QWidget *parent, Utils::FileChooserRequest::Kind kind,
                 QString const &filter, QString const &folder, Take take)
{
    Utils::FileChooserRequest files;
    files.kind = kind;
    files.flags = parent ? Qt::Sheet : Qt::Dialog;
    files.options = QFileDialog::DontUseNativeDialog;
    if (kind == Utils::FileChooserRequest::ExistingFolder)
        files.options |= QFileDialog::ShowDirsOnly;
    files.filter = filter;
    files.folder = folder;
    QPointer<MaintenancePane> held(pane);
    Utils::dialogSeam().openFileChooser(parent, files, [held, take](QStringList const &chosen) {
        if (held && !chosen.isEmpty())
            take(held.data(), chosen);
    });
}

// How the user knows the meter: its model and serial number.
QString meterLabel(Meter::IMeter const &meter)
{
    QString const serial = asciiText(meter.serialNumber());
    QString const model = asciiText(meter.model());
    return serial.isEmpty() ? model : QStringLiteral("%1 %2").arg(model, serial);
}

QString digitsOf(QByteArray const &text)
{
    QString digits;
    for (char const c : text) {
        if (c >= '0' && c <= '9')
            digits.append(QLatin1Char(c));
    }
    return digits;
}

// Why the meter's channel lost it, as the channel knows it.
Meter::LinkLoss lossOf(Meter::MeterPtr const &meter)
{
    Meter::IChannel::ChannelPtr const channel = meter ? meter->channel() : nullptr;
    return channel ? channel->linkLoss() : Meter::LinkLoss();
}

// How long a transfer waits for its turn to ask the meter whether it still
// answers: another exchange or the window's own link check may hold it.
constexpr int AnswerTurnWait = 15000;

// Whether the open meter answers now, asked on a thread of the pool. A
// check that could not be asked (the window's link check or another
// exchange under way) leaves the meter open and is asked again once that
// is over; a meter that does not answer closes, and that ends the wait.
bool stillAnswers(Meter::MeterPtr const &meter)
{
    QDeadlineTimer const turn(AnswerTurnWait);
    while (meter && meter->isOpen()) {
        if (meter->checkLink())
            return true;
        if (turn.hasExpired())
            break;
        QThread::msleep(10);
    }
    return false;
}

// What a failed upgrade left in the meter and what to do, added to the
// upgrade's own error text; empty when nothing was sent and the meter still
// answers. A meter that no longer answers is told lost for the reason its
// channel knows, and the advice never leads to another meter that answers
// in its place. The pane may have let go of the upgrade meanwhile (a meter
// found gone closes): the run is asked.
QString upgradeStoppedText(Meter::IMeterUpgrade const *run, QString const &label, bool answered,
                           Meter::LinkLoss const &loss)
{
    auto const *kv = qobject_cast<Tovani::KVUpgrade const *>(run);
    Tovani::KVUpgrade::Written const written
        = kv ? kv->written() : Tovani::KVUpgrade::Written::Nothing;
    if (written == Tovani::KVUpgrade::Written::Nothing && answered)
        return QString();
    QString text = answered ? QString() : loss.sentence(label) + QLatin1Char(' ');
    QString const again
        = answered ? Meter::LinkLoss().connectAgain(label) : loss.connectAgain(label);
    switch (written) {
    case Tovani::KVUpgrade::Written::Nothing:
        text += MaintenancePane::tr("Nothing of the new firmware had been sent: %1 still holds and "
                                    "runs its previous firmware. %2 and repeat the upgrade.")
                    .arg(label, again);
        break;
    case Tovani::KVUpgrade::Written::UploadArea:
        text += MaintenancePane::tr(
                    "The upload stopped part way, before the new firmware was saved: %1 still "
                    "runs its previous firmware, and its upload area may hold part of the new "
                    "one, which it does not use. %2 and repeat the upgrade with the same file.")
                    .arg(label, again);
        break;
    case Tovani::KVUpgrade::Written::SavedFirmware:
        text += MaintenancePane::tr(
                    "The upload stopped part way, while the new firmware was being saved: the "
                    "firmware %1 holds may be incomplete, and it may not start. Do not switch it "
                    "off. %2 and repeat the upgrade with the same file; if it no longer answers, "
                    "have it serviced.")
                    .arg(label, again);
        break;
    }
    return text;
}

// What a recovery cut by a lost meter left in it: why it was lost, the
// items written into it and those not written, and what to do (never to
// recover them into a meter that answers in its place).
QString recoveryStoppedText(Tovani::KVArchive const &archive, QString const &label,
                            Meter::LinkLoss const &loss)
{
    QString text = loss.sentence(label) + QLatin1Char(' ');
    QStringList const written = archive.uploadWritten();
    text += written.isEmpty()
        ? MaintenancePane::tr("Nothing was written into it.")
        : MaintenancePane::tr("Written into it: %1.").arg(written.join(QStringLiteral(", ")));
    QStringList const notWritten = archive.uploadNotWritten();
    if (!notWritten.isEmpty())
        text += QLatin1Char(' ')
            + MaintenancePane::tr("Not written: %1.").arg(notWritten.join(QStringLiteral(", ")));
    text += QLatin1Char(' ')
        + MaintenancePane::tr("%1 and recover the items not written.")
              .arg(loss.connectAgain(label));
    return text;
}

// The question before a recovery or an upgrade, opened beside the window;
// OK (or Cancel) reaches the pane's `start` while the pane is there.
void askBeforeStarting(MaintenancePane *pane, QWidget *parent, QString const &title,
                       QString const &text, void (MaintenancePane::*start)(int))
{
    QPointer<MaintenancePane> held(pane);
    Utils::showBox(parent,
                   Utils::okCancelQuestion(QMessageBox::Question, title, text)
                       .withFlags(parent ? Qt::Sheet : Qt::Dialog)
                       .withModality(Qt::WindowModal),
                   [held, start](QMessageBox::StandardButton answer) {
                       if (held)
                           (held.data()->*start)(answer);
                   });
}

} // namespace

MaintenancePane::MaintenancePane(Application::IApplication *application, QWidget *parent)
    : QWidget(parent)
    , form(new Ui_MaintenancePane)
    , application(application)
{
    form->setupUi(this);
    reading = new Internal::MeterWait(this);
    transfers = new Application::DeviceJobs(this);
    setEnabled(false);
    form->pushButtonAbort->hide();
    setAcceptDrops(true);
    form->tabWidget->setCurrentWidget(form->tabBackup);
    form->tabBackup->setEnabled(false);
    form->tabRecover->setEnabled(false);
    form->tabUpgrade->setEnabled(false);
    for (QProgressBar *bar :
         { form->progressBarBackup, form->progressBarRecover, form->progressBarUpgrade }) {
        bar->hide();
        bar->setRange(0, 0);
        bar->setValue(0);
    }
    for (QTreeWidget *tree :
         { form->treeWidgetBackup, form->treeWidgetRecover, form->treeWidgetUpgrade })
        tree->setAttribute(Qt::WA_MacShowFocusRect, false);
    form->treeWidgetBackup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    toggleDropZoneRecover(true);
    toggleDropZoneUpgrade(true);

    connect(form->pushButtonBackup, &QPushButton::clicked, this, &MaintenancePane::onBackupClicked);
    connect(form->pushButtonRecover, &QPushButton::clicked, this,
            &MaintenancePane::onRecoverClicked);
    connect(form->pushButtonUpgrade, &QPushButton::clicked, this,
            &MaintenancePane::onUpgradeClicked);
    connect(form->treeWidgetBackup, &QTreeWidget::itemChanged, this,
            &MaintenancePane::archiveItemChanged);
    connect(form->treeWidgetRecover, &QTreeWidget::itemChanged, this,
            &MaintenancePane::archiveItemChanged);
    connect(form->pushButtonSelectFilesRecover, &QPushButton::clicked, this,
            &MaintenancePane::onSelectFilesRecoverClicked);
    connect(form->pushButtonSelectFilesDropZoneRecover, &QPushButton::clicked, this,
            &MaintenancePane::onSelectFilesRecoverClicked);
    connect(form->pushButtonSelectFilesUpgrade, &QPushButton::clicked, this,
            &MaintenancePane::onSelectFilesUpgradeClicked);
    connect(form->pushButtonSelectFilesDropZoneUpgrade, &QPushButton::clicked, this,
            &MaintenancePane::onSelectFilesUpgradeClicked);
}

MaintenancePane::~MaintenancePane()
{
    delete form;
}

// Dialogs and message boxes belong to the window, never to the pane: the
// pane is disabled whenever its meter closes, and a modal box inside a
// disabled widget can be neither answered nor closed, which would leave the
// whole window locked behind it. A pane that is a window of its own has
// them as windows of their own.
QWidget *MaintenancePane::dialogParent()
{
    QWidget *const top = window();
    return top == this ? nullptr : top;
}

void MaintenancePane::toggleDropZoneRecover(bool dropZone)
{
    form->stackedWidgetRecover->setCurrentWidget(dropZone ? form->pageDropZoneRecover
                                                          : form->pageRecover);
}

void MaintenancePane::toggleDropZoneUpgrade(bool dropZone)
{
    form->stackedWidgetUpgrade->setCurrentWidget(dropZone ? form->pageDropZoneUpgrade
                                                          : form->pageUpgrade);
}

void MaintenancePane::forgetRecoveryItems()
{
    recoveryItems.clear();
    form->treeWidgetRecover->clear();
    toggleDropZoneRecover(true);
}

void MaintenancePane::meterChanged(bool attached)
{
    Meter::MeterPtr const held = meter();
    if (held) {
        if (attached) {
            connect(held.data(), &Meter::IMeter::opened, this, &MaintenancePane::meterModified);
            connect(held.data(), &Meter::IMeter::closed, this, &MaintenancePane::meterModified);
        } else {
            disconnect(held.data(), nullptr, this, nullptr);
        }
    }
    // Items opened for one meter must never reach another.
    forgetRecoveryItems();
    lastOpenMeter.clear();
    if (!attached) {
        archive.clear();
        upgrade.clear();
        setEnabled(false);
    }
    meterDirty = true;
    if (isVisible() && !transferRunning)
        updateMeter();
}

// A transfer on the pool may be opening or writing the meter: the pane
// reads it again once the transfer has ended.
void MaintenancePane::meterModified()
{
    meterDirty = true;
    if (isVisible() && !transferRunning)
        updateMeter();
}

void MaintenancePane::showEvent(QShowEvent *event)
{
    if (meterDirty && !transferRunning)
        updateMeter();
    QWidget::showEvent(event);
}

void MaintenancePane::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
}

void MaintenancePane::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
}

void MaintenancePane::updateMeter()
{
    Meter::MeterPtr const held = meter();
    if (!held)
        return;
    meterDirty = false;
    ++listings;
    bool const open = held->isOpen();
    setEnabled(open);
    form->labelModel->setText(asciiText(held->model()));
    form->labelId->setText(asciiText(held->serialNumber()));
    for (QWidget *tab : { form->tabRecover, form->tabBackup, form->tabUpgrade,
                          static_cast<QWidget *>(form->treeWidgetBackup) })
        tab->setEnabled(open);
    form->treeWidgetBackup->clear();
    form->treeWidgetRecover->clear();
    form->treeWidgetUpgrade->clear();
    if (!open) {
        archive.clear();
        upgrade.clear();
        return;
    }
    lastOpenMeter = meterLabel(*held);
    archive = held->archive();
    upgrade = held->upgrade();
    if (!archive) {
        form->tabRecover->setEnabled(false);
        form->tabBackup->setEnabled(false);
        form->tabUpgrade->setEnabled(false);
    } else {
        // The images are read off the window's thread: a large meter takes
        // seconds, one that does not answer many more, and the window
        // answers meanwhile.
        form->pushButtonBackup->setEnabled(false);
        QSharedPointer<Meter::IMeterArchive> const listed = archive;
        int const listing = listings;
        reading->run(
            held,
            [listed] {
                listed->download();
                return listed->savedItems();
            },
            [this, listed, listing](QList<Meter::MeterArchiveItemPtr> const &items) {
                // A later listing, or another meter, has taken its place.
                if (listing == listings && listed == archive)
                    listBackupItems(items);
            });
    }
    form->stackedWidgetBackup->setCurrentWidget(form->pageBackup);
    // The recovery list was emptied above: its items go with it.
    recoveryItems.clear();
    if (form->stackedWidgetRecover->currentWidget() == form->pageRecover)
        toggleDropZoneRecover(true);
}

void MaintenancePane::listBackupItems(QList<Meter::MeterArchiveItemPtr> const &items)
{
    int n = 0;
    {
        QSignalBlocker blocker(form->treeWidgetBackup);
        form->treeWidgetBackup->clear();
        for (Meter::MeterArchiveItemPtr const &item : items) {
            auto *row = new QTreeWidgetItem(form->treeWidgetBackup);
            row->setText(0, QStringLiteral("%1. %2").arg(++n).arg(displayName(item)));
            row->setFlags(Qt::ItemIsEnabled);
            row->setData(0, Qt::UserRole, QVariant::fromValue(item));
        }
    }
    form->pushButtonBackup->setEnabled(n > 0);
}

bool MaintenancePane::isReading() const
{
    return reading->isRunning();
}

void MaintenancePane::onBackupClicked()
{
    // Answered once the folder chooser is gone, before the backup and its
    // message.
    openChooser(this, dialogParent(), Utils::FileChooserRequest::ExistingFolder, QString(),
                startFolder(QStringLiteral("BackupDefaultPath")),
                [](MaintenancePane *pane, QStringList const &chosen) {
                    pane->startBackup(chosen.first());
                });
}

void MaintenancePane::startBackup(QString folder)
{
    if (folder.isEmpty())
        return;
    // The next backup starts where this one was asked to go.
    QSettings().setValue(QStringLiteral("BackupDefaultPath"), QFileInfo(folder).absoluteFilePath());
    Meter::MeterPtr const held = meter();
    // A closed meter no longer says its serial number: the one it said
    // while open names it.
    QString const label = !lastOpenMeter.isEmpty() ? lastOpenMeter
        : held                                     ? meterLabel(*held)
                                                   : tr("The meter");
    if (!held || !held->isOpen() || !archive) {
        Utils::tell(dialogParent(), QMessageBox::Critical, tr("Backup"),
                    tr("%1 is not connected: nothing was backed up to %2.")
                        .arg(label, QDir::toNativeSeparators(folder)));
        return;
    }
    QStringList listed;
    for (Meter::MeterArchiveItemPtr const &item : archive->savedItems())
        listed << displayName(item);
    form->pushButtonBackup->hide();
    // The images were read from the meter when it was listed; it must still
    // answer now, or the archive would pass off what was held as a backup
    // of a meter that is gone. The zip is made and written off the window's
    // thread too.
    QSharedPointer<Meter::IMeterArchive> const running = archive;
    auto answered = std::make_shared<bool>(false);
    auto loss = std::make_shared<Meter::LinkLoss>();
    runBehindProgress(
        tr("Backup in progress..."),
        [held, running, folder, answered, loss]() {
            *answered = stillAnswers(held);
            // A meter that did not answer is lost, for the reason its
            // channel knows (or none it knows).
            if (!*answered)
                *loss = lossOf(held).isLost() ? lossOf(held)
                                              : Meter::LinkLoss(Meter::LinkLoss::Closed);
            // Read again now: images the listing could not read whole
            // (another program's exchanges in between) are tried once
            // more, and a backup never holds what was not read whole.
            return *answered && running->download() && running->save(folder, true);
        },
        [this, running, label, folder, listed, answered, loss](bool saved) {
            backupEnded(running, label, folder, listed, *loss, saved);
        });
}

void MaintenancePane::backupEnded(QSharedPointer<Meter::IMeterArchive> const &running,
                                  QString const &label, QString const &folder,
                                  QStringList const &listed, Meter::LinkLoss const &loss,
                                  bool saved)
{
    if (saved) {
        Utils::tell(dialogParent(), QMessageBox::Information, tr("Backup"),
                    tr("All selected items were backed up successfully."));
    } else if (loss.isLost()) {
        Utils::tell(
            dialogParent(), QMessageBox::Critical, tr("Backup"),
            tr("%1 Nothing was written to %2. Not backed up: %3.")
                .arg(loss.sentence(label), QDir::toNativeSeparators(folder),
                     listed.isEmpty() ? tr("every item") : listed.join(QStringLiteral(", "))));
    } else {
        Utils::tell(dialogParent(), QMessageBox::Critical, tr("Backup"),
                    tr("There was an error backing up!\n%1").arg(running->errorString()).trimmed());
    }
    form->pushButtonBackup->show();
}

void MaintenancePane::onSelectFilesRecoverClicked()
{
    if (!archive)
        return;
    // Answered once the file chooser is gone, before a refusal is shown.
    openChooser(this, dialogParent(), Utils::FileChooserRequest::OpenFiles, archive->filter(),
                startFolder(QStringLiteral("RecoverDefaultPath")),
                [](MaintenancePane *pane, QStringList const &chosen) {
                    pane->displayRecoverItems(chosen);
                });
}

void MaintenancePane::displayRecoverItems(QStringList files)
{
    recoveryItems.clear();
    form->treeWidgetRecover->clear();
    if (!archive) {
        toggleDropZoneRecover(true);
        return;
    }
    if (!files.isEmpty())
        QSettings().setValue(QStringLiteral("RecoverDefaultPath"),
                             QFileInfo(files.first()).absoluteDir().absolutePath());
    // An unreadable file is reported rather than passed over in silence.
    QStringList unreadable;
    for (QString const &file : files) {
        if (file.isEmpty() || !QFileInfo::exists(file) || !QFileInfo(file).isReadable())
            unreadable << (file.isEmpty() ? tr("(not a local file)") : file);
    }
    bool const opened = archive->open(files);
    recoveryItems = archive->openedItems();
    {
        QSignalBlocker blocker(form->treeWidgetRecover);
        for (Meter::MeterArchiveItemPtr const &item : recoveryItems) {
            auto *row = new QTreeWidgetItem(form->treeWidgetRecover);
            row->setText(0, displayName(item));
            row->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            if (item->selected)
                row->setCheckState(0, Qt::Checked);
            row->setData(0, Qt::UserRole, QVariant::fromValue(item));
        }
    }
    toggleDropZoneRecover(recoveryItems.isEmpty());
    if (!unreadable.isEmpty() || (!opened && recoveryItems.isEmpty())) {
        QString text = tr("These files could not be read:\n%1")
                           .arg(unreadable.isEmpty() ? files.join(QLatin1Char('\n'))
                                                     : unreadable.join(QLatin1Char('\n')));
        if (!archive->errorString().isEmpty())
            text += QLatin1Char('\n') + archive->errorString();
        Utils::tell(dialogParent(), QMessageBox::Critical, tr("Recover"), text);
    }
}

void MaintenancePane::archiveItemChanged(QTreeWidgetItem *row, int)
{
    if (!row)
        return;
    auto const item = row->data(0, Qt::UserRole).value<Meter::MeterArchiveItemPtr>();
    if (item)
        item->selected = row->checkState(0) == Qt::Checked;
}

void MaintenancePane::onRecoverClicked()
{
    askBeforeStarting(this, dialogParent(), tr("Recover instrument"),
                      tr("Are you sure you want to start the recovery process?"),
                      &MaintenancePane::startRecover);
}

bool MaintenancePane::recoveryItemsMatchMeter(QString *owner) const
{
    Meter::MeterPtr const held = meter();
    if (!held)
        return false;
    QString const serial = asciiText(held->serialNumber());
    QString const model = digitsOf(held->model());
    for (Meter::MeterArchiveItemPtr const &item : recoveryItems) {
        Tovani::KVConfiguration const configuration(item->data);
        if (configuration.isEmpty())
            continue;
        QString const itemSerial = asciiText(configuration.serialNumber());
        QString const itemModel = QString::number(configuration.modelNumber());
        if (itemSerial != serial || (!model.isEmpty() && itemModel != model)) {
            *owner = QStringLiteral("%1 %2").arg(itemModel, itemSerial);
            return false;
        }
    }
    return true;
}

void MaintenancePane::startRecover(int result)
{
    if (result != QMessageBox::Ok || recoveryItems.isEmpty() || !archive || !meter())
        return;
    QSharedPointer<Meter::IMeterArchive> const running = archive;
    auto *const kvArchive = dynamic_cast<Tovani::KVArchive *>(running.data());
    // Images of another instrument are written only when the user says so;
    // the answer holds for this recovery alone.
    QString owner;
    if (!recoveryItemsMatchMeter(&owner)) {
        if (Utils::ask(dialogParent(),
                       Utils::yesNoQuestion(QMessageBox::Warning, tr("Recover"),
                                            tr("The files belong to another instrument (%1). Do "
                                               "you want to write them into "
                                               "this one all the same?")
                                                .arg(owner)))
            != QMessageBox::Yes)
            return;
        if (kvArchive)
            kvArchive->confirmOtherMeter(true);
    }
    form->pushButtonRecover->hide();
    form->pushButtonSelectFilesRecover->hide();
    // A closed meter no longer says its serial number: the one it said
    // while open names it.
    QString const label = !lastOpenMeter.isEmpty() ? lastOpenMeter : meterLabel(*meter());
    QList<Meter::MeterArchiveItemPtr> const items = recoveryItems;
    Meter::MeterPtr const held = meter();
    auto loss = std::make_shared<Meter::LinkLoss>();
    runBehindProgress(
        tr("Recovery in progress..."),
        [running, items, held, loss]() {
            bool const uploaded = running->upload(items);
            if (!uploaded)
                *loss = lossOf(held);
            return uploaded;
        },
        [this, running, label, loss](bool uploaded) {
            recoveryEnded(running, label, *loss, uploaded);
        });
}

void MaintenancePane::recoveryEnded(QSharedPointer<Meter::IMeterArchive> const &running,
                                    QString const &label, Meter::LinkLoss const &loss,
                                    bool uploaded)
{
    auto *const kvArchive = dynamic_cast<Tovani::KVArchive *>(running.data());
    if (kvArchive)
        kvArchive->confirmOtherMeter(false);
    bool const lost = kvArchive && kvArchive->uploadLostMeter();
    if (uploaded) {
        Utils::tell(dialogParent(),
                    Utils::message(QMessageBox::Information, tr("Recover"),
                                   tr("All selected items were recovered successfully."))
                        .withModality(Qt::WindowModal));
    } else {
        QString text = tr("There was an error during recovery!\n%1").arg(running->errorString());
        if (lost)
            text = text.trimmed() + QStringLiteral("\n\n")
                + recoveryStoppedText(*kvArchive, label, loss);
        Utils::tell(dialogParent(),
                    Utils::message(QMessageBox::Critical, tr("Recover"), text)
                        .withModality(Qt::WindowModal));
    }
    toggleDropZoneRecover(true);
    auto buttonsBack = [this]() {
        form->pushButtonRecover->show();
        form->pushButtonSelectFilesRecover->show();
    };
    // The restart follows every recovery, whatever it wrote, of a meter
    // that is there; a meter that no longer answers is not told to restart.
    Meter::MeterPtr const held = meter();
    if (lost || !held || !held->isOpen()) {
        buttonsBack();
        return;
    }
    Utils::tell(
        dialogParent(),
        Utils::message(QMessageBox::Critical, tr("Recover"), tr("The instrument will now restart!"))
            .withModality(Qt::WindowModal));
    restartMeter(buttonsBack);
}

void MaintenancePane::restartMeter(std::function<void()> then)
{
    Meter::MeterPtr const held = meter();
    if (!held) {
        then();
        return;
    }
    runBehindProgress(
        tr("Restarting..."),
        [held]() {
            held->close();
            return held->open();
        },
        [then](bool) { then(); });
}

void MaintenancePane::runBehindProgress(QString const &title, std::function<bool()> task,
                                        std::function<void(bool)> then)
{
    // Window modal: the rest of the window waits with the transfer, and
    // says so; nothing the user does meanwhile is done later.
    QPointer<Internal::TransferProgress> const box(
        new Internal::TransferProgress(title, dialogParent()));
    // A pane that goes takes its box with it.
    connect(this, &QObject::destroyed, box, &QObject::deleteLater);
    transferRunning = true;
    application->setAllowClosing(false);
    emit transferStarted();
    Utils::dialogSeam().openDialog(box);
    Meter::MeterPtr const held = meter();
    transfers->run(
        held, [task = std::move(task)]() { return task(); },
        [this, box, then = std::move(then)](bool result) {
            if (box)
                box->finish();
            transferRunning = false;
            application->setAllowClosing(true);
            emit transferFinished();
            // Opened or closed while the transfer ran: read again now.
            if (meterDirty && isVisible())
                updateMeter();
            then(result);
        });
}

void MaintenancePane::onSelectFilesUpgradeClicked()
{
    if (!upgrade)
        return;
    // Answered once the file chooser is gone, before a refusal is shown.
    openChooser(this, dialogParent(), Utils::FileChooserRequest::OpenFile, upgrade->filter(),
                startFolder(QStringLiteral("UpgradeDefaultPath")),
                [](MaintenancePane *pane, QStringList const &chosen) {
                    pane->displayUpgradeItems(chosen.first());
                });
}

void MaintenancePane::displayUpgradeItems(QString file)
{
    form->treeWidgetUpgrade->clear();
    if (!upgrade) {
        toggleDropZoneUpgrade(true);
        return;
    }
    QSettings().setValue(QStringLiteral("UpgradeDefaultPath"),
                         QFileInfo(file).absoluteDir().absolutePath());
    upgrade->setPath(file);
    // A refused file is not listed: nothing of it could be upgraded, and
    // the reason is shown.
    if (upgrade->path().isEmpty()) {
        toggleDropZoneUpgrade(true);
        QString const problem = upgrade->errorString();
        Utils::tell(dialogParent(),
                    Utils::message(QMessageBox::Critical, tr("Upgrade"),
                                   problem.isEmpty() ? tr("%1 cannot be used for an upgrade.")
                                                           .arg(QDir::toNativeSeparators(file))
                                                     : problem)
                        .withModality(Qt::WindowModal));
        return;
    }
    auto addRow = [this](QString const &text) {
        new QTreeWidgetItem(form->treeWidgetUpgrade, QStringList(text));
    };
    addRow(QStringLiteral("File Name: %1").arg(file));
    if (QSharedPointer<Meter::IMeterFirmwarePackage> const package = upgrade->package()) {
        if (package->majorVersion() != 0 && package->minorVersion() != 0)
            addRow(QStringLiteral("Version: %1.%2%3")
                       .arg(package->majorVersion())
                       .arg(package->minorVersion(), 2, 10, QLatin1Char('0'))
                       .arg(asciiText(package->revision())));
        addRow(QStringLiteral("Encryption: %1")
                   .arg(package->isEncrypted() ? QStringLiteral("Yes") : QStringLiteral("No")));
        addRow(QStringLiteral("Description: %1").arg(package->description()));
    }
    toggleDropZoneUpgrade(false);
}

void MaintenancePane::onUpgradeClicked()
{
    askBeforeStarting(this, dialogParent(), tr("Upgrade instrument"),
                      tr("Are you sure you want to start the upgrade process?"),
                      &MaintenancePane::startUpgrade);
}

void MaintenancePane::startUpgrade(int result)
{
    if (result != QMessageBox::Ok || !upgrade || upgrade->path().isEmpty())
        return;
    QSharedPointer<Meter::IMeterFirmwarePackage> const package = upgrade->package();
    auto restoreButtons = [this]() {
        form->pushButtonUpgrade->show();
        form->pushButtonSelectFilesUpgrade->show();
    };
    // Nothing shows that a raw file is firmware for this meter: it is
    // written only after a warning the user confirms.
    if (package && package->isRaw()) {
        if (Utils::ask(
                dialogParent(),
                Utils::question(QMessageBox::Warning, tr("Upgrade"),
                                tr("This file is raw firmware without check words: nothing "
                                   "shows that it fits this instrument. Writing the wrong "
                                   "firmware can make the instrument unusable. Do you want to "
                                   "write it all the same?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No))
            != QMessageBox::Yes) {
            restoreButtons();
            return;
        }
        if (auto *kv = qobject_cast<Tovani::KVUpgrade *>(upgrade.data()))
            kv->confirmRawFirmware(true);
    }
    QString message;
    if (!upgrade->canUpgrade(&message)) {
        // Forcing is offered only for a complete package whose check words
        // are right.
        bool const forcible = package && !package->isRaw() && package->isValid();
        if (message.isEmpty() || !forcible) {
            Utils::tell(dialogParent(), QMessageBox::Critical, tr("Upgrade"),
                        QStringLiteral("%1").arg(message.isEmpty() ? QStringLiteral(
                                                     "This firmware format is not supported")
                                                                   : message));
            restoreButtons();
            return;
        }
        if (Utils::ask(
                dialogParent(),
                Utils::question(QMessageBox::Critical, tr("Upgrade"),
                                tr("%1 Do you want to force a firmware upgrade!").arg(message),
                                QMessageBox::Yes | QMessageBox::No))
            != QMessageBox::Yes) {
            restoreButtons();
            return;
        }
    }
    form->pushButtonUpgrade->hide();
    form->pushButtonSelectFilesUpgrade->hide();
    QSharedPointer<Meter::IMeterUpgrade> const running = upgrade;
    Meter::MeterPtr const held = meter();
    QString const label = !lastOpenMeter.isEmpty() ? lastOpenMeter
        : held                                     ? meterLabel(*held)
                                                   : tr("The meter");
    auto answered = std::make_shared<bool>(true);
    auto loss = std::make_shared<Meter::LinkLoss>();
    runBehindProgress(
        tr("Upgrade in progress..."),
        [running, held, answered, loss]() {
            if (running->upgrade())
                return true;
            // A meter that stopped answering part way closes here, and
            // the pane shows it closed.
            *answered = stillAnswers(held);
            if (!*answered)
                *loss = lossOf(held);
            return false;
        },
        [this, running, label, answered, loss](bool upgraded) {
            upgradeEnded(running, label, *answered, *loss, upgraded);
        });
}

void MaintenancePane::upgradeEnded(QSharedPointer<Meter::IMeterUpgrade> const &running,
                                   QString const &label, bool answered, Meter::LinkLoss const &loss,
                                   bool upgraded)
{
    auto restoreButtons = [this]() {
        form->pushButtonUpgrade->show();
        form->pushButtonSelectFilesUpgrade->show();
    };
    if (!upgraded) {
        QString text = tr("There was an error during upgrade!\n%1").arg(running->errorString());
        QString const stopped = upgradeStoppedText(running.data(), label, answered, loss);
        if (!stopped.isEmpty())
            text += QStringLiteral("\n\n") + stopped;
        Utils::tell(dialogParent(),
                    Utils::message(QMessageBox::Critical, tr("Upgrade"), text)
                        .withModality(Qt::WindowModal));
        restoreButtons();
        return;
    }
    Utils::tell(dialogParent(), QMessageBox::Information, tr("Upgrade"),
                tr("All selected items were upgraded successfully."));
    toggleDropZoneUpgrade(true);
    if (!running->supportsReset()) {
        Utils::tell(dialogParent(), QMessageBox::Critical, tr("Upgrade"),
                    tr("The instrument has to be reset manually to complete the "
                       "process. Please reset power to the instrument!"));
        restoreButtons();
        return;
    }
    Utils::tell(dialogParent(), QMessageBox::Critical, tr("Upgrade"),
                tr("The instrument will now restart!"));
    restartMeter(restoreButtons);
}

bool MaintenancePane::canAcceptDrop(QMimeData const *data, bool &isFirmware) const
{
    isFirmware = false;
    // While the meter's images are listed the pane's controls are off, and
    // a drop waits as they do.
    if (!data || !data->hasUrls() || isReading())
        return false;
    QStringList paths;
    for (QUrl const &url : data->urls())
        paths << url.toLocalFile();
    if (paths.size() == 1 && upgrade)
        isFirmware = QFileInfo(paths.first()).suffix().toLower() == upgrade->fileExtension();
    return true;
}

void MaintenancePane::dragEnterEvent(QDragEnterEvent *event)
{
    bool isFirmware = false;
    if (!canAcceptDrop(event->mimeData(), isFirmware))
        return;
    event->acceptProposedAction();
    if (isFirmware) {
        form->tabWidget->setCurrentWidget(form->tabUpgrade);
        toggleDropZoneUpgrade(true);
    } else {
        form->tabWidget->setCurrentWidget(form->tabRecover);
        toggleDropZoneRecover(true);
    }
}

void MaintenancePane::dragMoveEvent(QDragMoveEvent *event)
{
    bool isFirmware = false;
    if (event->answerRect().intersects(form->tabRecover->geometry())
        && canAcceptDrop(event->mimeData(), isFirmware))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MaintenancePane::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->ignore();
    QWidget *current = form->tabWidget->currentWidget();
    if (current == form->tabRecover && form->treeWidgetRecover->topLevelItemCount() > 0)
        toggleDropZoneRecover(false);
    else if (current == form->tabUpgrade && form->treeWidgetUpgrade->topLevelItemCount() > 0)
        toggleDropZoneUpgrade(false);
}

void MaintenancePane::dropEvent(QDropEvent *event)
{
    QMimeData const *data = event->mimeData();
    if (!data || !data->hasUrls() || isReading())
        return;
    QStringList paths;
    for (QUrl const &url : data->urls())
        paths << url.toLocalFile();
    QWidget *current = form->tabWidget->currentWidget();
    if (current == form->tabRecover && !paths.isEmpty())
        displayRecoverItems(paths);
    else if (current == form->tabUpgrade && paths.size() == 1)
        displayUpgradeItems(paths.first());
    event->acceptProposedAction();
}

} // namespace Sondrel
