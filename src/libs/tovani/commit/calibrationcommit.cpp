#include "calibrationcommit.h"

#include "calibrationsupport.h"
#include <tovani/commands/kvcommandlayer.h>
#include <tovani/kvcolorimeter.h>

#include <colorimeter/icalibrationprocess.h>
#include <core/atomicfile.h>
#include <meter/imeterconfiguration.h>
#include <meter/safefilename.h>
#include <meter/storageproof.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QMap>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <vector>

namespace Tovani {

namespace {

// A file of the instrument folder that the finish writes.
struct PlannedFile
{
    QString name;
    QString path;
    QByteArray bytes;
    bool existed = false;
    QByteArray original;
    bool report = false;
    // A copy of an image this finish writes into the meter (not the
    // configuration or an image the meter holds already).
    bool meterImage = false;
    bool written = false;
};

bool sameStatus(Meter::MeterStatus const &a, Meter::MeterStatus const &b)
{
    return a.type() == b.type() && a.code() == b.code() && a.toString() == b.toString()
        && a.timeStamp() == b.timeStamp();
}

// The text of an error or warning the meter reported since `before`; empty
// when it reported none.
QString reasonSince(KVColorimeter *meter, Meter::MeterStatus const &before)
{
    if (!meter)
        return QString();
    Meter::MeterStatus const now = meter->lastStatus();
    if (sameStatus(now, before) || now.type() < Meter::MeterStatus::Warning)
        return QString();
    return now.toString();
}

// The system's reason for a failed file operation; never empty, so that no
// message ends in a bare colon.
QString systemReason(QString const &reason)
{
    return reason.trimmed().isEmpty()
        ? QCoreApplication::translate("Tovani::CalibrationCommit", "the system gave no reason.")
        : reason;
}

// Puts a file back as it was before the finish wrote it.
bool restoreFile(PlannedFile const &file, bool present, QByteArray const &bytes)
{
    if (present)
        return bytes == file.bytes || Core::writeFileAtomically(file.path, bytes);
    return !QFileInfo::exists(file.path) || QFile::remove(file.path);
}

// The property that marks a step worked out from images the meter no longer
// holds, with the refusal to give for it.
char const *const meterChangedProperty = "meterChangedSinceStart";

} // namespace

struct CalibrationCommit::Run
{
    KVCommandLayer *layer = nullptr;
    KVColorimeter *meter = nullptr;
    QString folder;
    QString base;
    // The meter's status before the finish: a later one is a reason to give.
    Meter::MeterStatus before;
    QList<CalibrationStage> stages;
    // The steps of the finish, marked when the meter changed under them.
    QList<Meter::CalibrationStepPtr> steps;
    QByteArray report;
    QString reportName;
    QList<PlannedFile> files;
    Colorimeter::CalibrationFinish out;
    // What the meter holds of each image read before writing, by its name,
    // and where the process keeps what it wrote over them.
    QMap<QString, QByteArray> meterHolds;
    WrittenImages *written = nullptr;
    // The stages are an editor's edits, not a calibration's steps.
    bool edit = false;

    void undoStages()
    {
        for (int i = stages.size() - 1; i >= 0; --i)
            stages[i].undo();
    }
    // Records a failure of the storage with the meter's status; false.
    bool storageFault(QString const &cause)
    {
        out.cause = cause;
        reportError(layer, -308, cause);
        return false;
    }
};

CalibrationCommit::CalibrationCommit(Colorimeter::ICalibrationProcess &process,
                                     KVCommandLayer *layer, Stager stager, QString workedOn,
                                     WrittenImages *written)
    : m_process(process)
    , m_layer(layer)
    , m_stager(std::move(stager))
    , m_workedOn(std::move(workedOn))
    , m_written(written)
{ }

QString CalibrationCommit::otherMeterRefusal() const
{
    QString const now = instrumentName(m_layer);
    if (m_workedOn.isEmpty() || now == m_workedOn)
        return QString();
    return tr("The meter on this connection is now %1, not %2, the meter this calibration was "
              "captured with: %1 gets nothing. Connect %2 again and press Finish, or cancel the "
              "calibration.")
        .arg(now, m_workedOn);
}

bool CalibrationCommit::calibrate(Meter::CalibrationStepPtr const &step, QString const &folder)
{
    return finish({ step }, folder, true, Colorimeter::NoCalibrationMode).succeeded;
}

// The run of a finish on an open meter; a run whose outcome is set already
// (the meter is not connected) when there is none.
std::unique_ptr<CalibrationCommit::Run> CalibrationCommit::begin(KVCommandLayer *layer,
                                                                 QString const &folder, bool edit)
{
    std::unique_ptr<Run> run(new Run);
    run->layer = layer;
    run->edit = edit;
    run->meter = meterOf(layer);
    run->folder = folder;
    run->base = QDir::cleanPath(folder);
    if (!run->meter || !run->meter->isOpen()) {
        run->out.meterLost = run->meter != nullptr;
        run->out.cause = tr("The meter is not connected.");
        reportError(layer, -300, tr("Meter is unavailable for calibration"));
        run->meter = nullptr;
        return run;
    }
    run->before = run->meter->lastStatus();
    return run;
}

Colorimeter::CalibrationFinish
CalibrationCommit::finish(QList<Meter::CalibrationStepPtr> const &steps, QString const &folder,
                          bool calibrate, Colorimeter::CalibrationMode reportMode)
{
    std::unique_ptr<Run> const run = begin(m_layer, folder);
    if (!run->meter)
        return run->out;
    QString const otherMeter = otherMeterRefusal();
    if (!otherMeter.isEmpty()) {
        run->out.cause = otherMeter;
        reportError(m_layer, -303, otherMeter);
        return run->out;
    }
    if (calibrate && steps.isEmpty()) {
        run->out.cause = tr("No step is selected.");
        return run->out;
    }
    run->steps = steps;
    run->written = m_written;
    if (calibrate && !stageSteps(*run, steps))
        return run->out;
    // The host's records are put back once the report has been made from
    // them; the meter's verified images go into them one by one.
    bool const reported = makeReport(*run, steps, reportMode);
    run->undoStages();
    if (!reported)
        return run->out;
    planFiles(*run);
    if (run->files.isEmpty() && run->stages.isEmpty()) {
        run->out.succeeded = true;
        return run->out;
    }
    return commitPlanned(*run);
}

Colorimeter::CalibrationFinish
CalibrationCommit::commitStages(KVCommandLayer *layer, QList<CalibrationStage> const &stages,
                                QString const &folder)
{
    std::unique_ptr<Run> const run = begin(layer, folder, true);
    if (!run->meter)
        return run->out;
    run->stages = stages;
    planFiles(*run);
    return commitPlanned(*run);
}

Colorimeter::CalibrationFinish CalibrationCommit::commitPlanned(Run &run)
{
    if (!heldAsStarted(run) || !proveStorage(run) || !writeFiles(run) || !writeMeter(run))
        return run.out;
    run.out.succeeded = true;
    return run.out;
}

// 1. Every step worked out and checked.
bool CalibrationCommit::stageSteps(Run &run, QList<Meter::CalibrationStepPtr> const &steps) const
{
    for (int i = 0; i < steps.size(); ++i) {
        // Worked out from images the meter no longer holds: only a new
        // calibration, with new steps, starts from what it holds now.
        QString const changed
            = steps.at(i) ? steps.at(i)->property(meterChangedProperty).toString() : QString();
        if (!changed.isEmpty()) {
            run.undoStages();
            run.out.cause = changed;
            reportError(m_layer, -303, changed);
            return false;
        }
        CalibrationStage stage(m_layer);
        bool const staged = m_stager(steps.at(i), stage);
        if (stage.title.isEmpty())
            stage.title = Colorimeter::ICalibrationProcess::stepTitle(steps.at(i), i);
        if (staged) {
            run.stages.append(stage);
            continue;
        }
        stage.undo();
        run.undoStages();
        QString const reason = reasonSince(run.meter, run.before);
        run.out.meterLost = !isMeterOpen(m_layer);
        if (run.out.meterLost)
            run.out.cause = tr("The connection to the meter was lost while %1 was worked out.")
                                .arg(stage.title);
        else
            run.out.cause
                = tr("%1 cannot be calibrated: %2")
                      .arg(stage.title,
                           reason.isEmpty() ? tr("its new data could not be worked out.") : reason);
        return false;
    }
    return true;
}

// The report, made from the worked-out steps; none for NoCalibrationMode.
bool CalibrationCommit::makeReport(Run &run, QList<Meter::CalibrationStepPtr> const &steps,
                                   Colorimeter::CalibrationMode reportMode) const
{
    if (reportMode == Colorimeter::NoCalibrationMode)
        return true;
    QBuffer buffer(&run.report);
    bool const made = buffer.open(QIODevice::WriteOnly) && m_process.log(buffer, steps, reportMode)
        && !run.report.isEmpty();
    run.reportName = m_process.logFileName();
    if (made && !run.reportName.isEmpty()
        && run.reportName == Meter::safeFileNamePart(run.reportName))
        return true;
    run.out.cause = tr("The report could not be made.");
    return false;
}

// The files of the instrument folder: the report, the configuration once,
// a copy of every image for the meter and the copies the stages keep.
void CalibrationCommit::planFiles(Run &run)
{
    auto plan = [&run](QString const &name, QByteArray const &bytes, bool meterImage) {
        for (PlannedFile &file : run.files) {
            if (file.name == name) {
                file.bytes = bytes;
                file.meterImage = file.meterImage || meterImage;
                return;
            }
        }
        PlannedFile file;
        file.name = name;
        file.path = run.base + QLatin1Char('/') + name;
        file.bytes = bytes;
        file.meterImage = meterImage;
        run.files.append(file);
    };
    if (!run.reportName.isEmpty()) {
        plan(run.reportName, run.report, false);
        run.files.last().report = true;
    }
    bool const keepsConfiguration
        = std::any_of(run.stages.cbegin(), run.stages.cend(),
                      [](CalibrationStage const &stage) { return stage.keepsConfiguration; });
    if (keepsConfiguration) {
        QString const name = imageFileName(run.layer, QStringLiteral("kvconfig"));
        Meter::IMeterConfiguration const *configuration = run.meter->configuration();
        QByteArray const image = configuration ? configuration->data() : QByteArray();
        // The first copy of the configuration stays.
        if (!image.isEmpty() && !QFileInfo::exists(run.base + QLatin1Char('/') + name))
            plan(name, image, false);
    }
    for (CalibrationStage const &stage : qAsConst(run.stages)) {
        for (CalibrationStage::Write const &write : stage.writes) {
            if (!write.copyName.isEmpty())
                plan(write.copyName, write.image, true);
        }
        for (auto const &copy : stage.copies)
            plan(copy.first, copy.second, false);
    }
}

bool CalibrationCommit::heldAsStarted(Run &run)
{
    // One image the meter must hold as it is here, by its name in messages.
    struct Expected
    {
        QString name;
        QByteArray image;
        std::function<bool(QByteArray &)> read;
        std::function<void(QByteArray const &)> keep;
        std::function<QByteArray(QByteArray const &)> asRecord;
    };
    QList<Expected> expected;
    QStringList first;
    QMap<QString, std::function<void(QByteArray const &)>> keeps;
    QMap<QString, std::function<QByteArray(QByteArray const &)>> asRecords;
    for (CalibrationStage const &stage : qAsConst(run.stages)) {
        for (CalibrationStage::Write const &write : stage.writes) {
            if (write.keep && !keeps.contains(write.name))
                keeps.insert(write.name, write.keep);
            if (write.asRecord && !asRecords.contains(write.name))
                asRecords.insert(write.name, write.asRecord);
            // A later step's copy of an image holds the earlier steps'
            // changes: the first one tells what the calibration started from.
            if (write.startedFrom.isEmpty() || !write.readHeld || first.contains(write.name))
                continue;
            first << write.name;
            expected.append(
                { write.name, write.startedFrom, write.readHeld, write.keep, write.asRecord });
        }
    }
    KVCommandLayer *layer = run.layer;
    for (CalibrationStage const &stage : qAsConst(run.stages)) {
        for (WorkedFrom::Image const &worked : stage.workedFrom) {
            QString const name = CalibrationStage::imageName(worked.kind, worked.index);
            WorkedFrom::HeldImage const kind = worked.kind;
            short const index = worked.index;
            expected.append({ name, worked.bytes,
                              [layer, kind, index](QByteArray &image) {
                                  return layer->readHeldImage(kind, index, image);
                              },
                              keeps.value(name), asRecords.value(name) });
        }
    }
    // What the meter holds, read once for each image.
    QMap<QString, QByteArray> held;
    QString changed;
    for (Expected const &image : qAsConst(expected)) {
        if (!held.contains(image.name)) {
            Meter::MeterStatus const ahead = run.meter->lastStatus();
            QByteArray read;
            if (!image.read(read)) {
                run.out.meterLost = !isMeterOpen(run.layer);
                QString const reason = reasonSince(run.meter, ahead);
                run.out.cause = run.out.meterLost
                    ? tr("The connection to the meter was lost while its %1 was read to check it "
                         "before writing.")
                          .arg(image.name)
                    : tr("The %1 could not be read from the meter to check it before writing: %2")
                          .arg(image.name, reason.isEmpty() ? tr("it gave no reason.") : reason);
                return false;
            }
            held.insert(image.name, read);
        }
        QByteArray const now = held.value(image.name);
        // Words the host's record sets itself on any image it takes (a
        // meter may hold others from the start) are no change: compared so,
        // such a meter would refuse every calibration.
        bool const asStarted
            = now == image.image || (image.asRecord && image.asRecord(now) == image.image);
        if (asStarted || (run.written && run.written->leadsTo(image.name, image.image, now)))
            continue;
        // The host's record takes what the meter holds, so that a new
        // calibration starts from it.
        if (image.keep)
            image.keep(now);
        if (changed.isEmpty())
            changed = image.name;
    }
    run.meterHolds = held;
    if (changed.isEmpty())
        return true;
    run.out.changedImage = changed;
    run.out.cause = run.edit
        ? changedSinceRead(changed)
        : tr("The %1 in the meter changed since this calibration started (the meter was "
             "restarted, or another program wrote to it), and the new values were worked "
             "out from what it held before. Start the calibration again.")
              .arg(changed);
    for (Meter::CalibrationStepPtr const &step : qAsConst(run.steps))
        if (step)
            step->setProperty(meterChangedProperty, run.out.cause);
    reportError(run.layer, -303, run.out.cause);
    return false;
}

QString CalibrationCommit::changedSinceRead(QString const &image)
{
    return tr("The %1 in the meter changed since it was read for this change (a calibration, or "
              "another program, wrote to it since): nothing was written. Read the meter afresh "
              "and make the change again.")
        .arg(image);
}

// 2. The storage proved to take the files; what each held before is kept.
bool CalibrationCommit::proveStorage(Run &run)
{
    if (run.files.isEmpty())
        return true;
    if (!checkStorageFolder(run.layer, run.folder, "Tovani::CalibrationCommit")) {
        run.out.cause = Meter::StorageProof::folderRefusal(run.folder);
        return false;
    }
    // The old files are read before the proof makes the folder: where it
    // does not exist yet, none of them does.
    QList<qint64> sizes;
    for (PlannedFile &file : run.files) {
        if (file.report || file.meterImage) {
            QFile old(file.path);
            file.existed = old.exists();
            if (file.existed && !old.open(QIODevice::ReadOnly))
                return run.storageFault(
                    tr("%1 cannot be read: %2").arg(file.path, systemReason(old.errorString())));
            if (file.existed)
                file.original = old.readAll();
        } else {
            file.existed = QFileInfo::exists(file.path);
        }
        if (file.report)
            file.bytes = file.original + file.bytes;
        sizes << file.bytes.size();
    }
    Meter::StorageProof const proof = Meter::StorageProof::check(run.base, sizes);
    return proof.holds() || run.storageFault(proof.failure());
}

// 3. The report and the copies, every one written out before the first
// takes the place of the old file.
bool CalibrationCommit::writeFiles(Run &run)
{
    std::vector<std::unique_ptr<Core::AtomicFile>> pending;
    for (PlannedFile const &file : qAsConst(run.files)) {
        pending.emplace_back(new Core::AtomicFile(file.path));
        Core::AtomicFile &writer = *pending.back();
        bool written = writer.open() && writer.write(file.bytes);
        auto *device = qobject_cast<QFileDevice *>(writer.device());
        if (written && device && !device->flush()) {
            writer.setWriteFailed();
            written = false;
        }
        if (!written)
            return run.storageFault(tr("%1 could not be written: %2")
                                        .arg(file.path, systemReason(writer.errorString())));
    }
    for (int i = 0; i < run.files.size(); ++i) {
        if (pending[size_t(i)]->commit()) {
            run.files[i].written = true;
            continue;
        }
        QString const reason = pending[size_t(i)]->errorString();
        for (PlannedFile const &file : qAsConst(run.files)) {
            if (file.written)
                restoreFile(file, file.existed, file.original);
        }
        return run.storageFault(
            tr("%1 could not be written: %2").arg(run.files[i].path, systemReason(reason)));
    }
    for (PlannedFile const &file : qAsConst(run.files)) {
        if (file.report)
            run.out.reportPath = file.path;
    }
    return true;
}

// 4. The meter, step by step, each image read back.
bool CalibrationCommit::writeMeter(Run &run)
{
    QMap<QString, QByteArray> held;
    for (int s = 0; s < run.stages.size(); ++s) {
        CalibrationStage const &stage = run.stages.at(s);
        QStringList done;
        for (CalibrationStage::Write const &write : stage.writes) {
            Meter::MeterStatus const ahead = run.meter->lastStatus();
            if (write.upload(write.image)) {
                if (write.keep)
                    write.keep(write.image);
                if (run.written && run.meterHolds.contains(write.name)) {
                    run.written->written(write.name, run.meterHolds.value(write.name), write.image);
                    run.meterHolds.insert(write.name, write.image);
                }
                done << write.name;
                if (!write.copyName.isEmpty())
                    held.insert(write.copyName, write.image);
                continue;
            }
            run.out.meterLost = !isMeterOpen(run.layer);
            QString const reason = reasonSince(run.meter, ahead);
            if (run.out.meterLost)
                run.out.cause
                    = tr("The connection to the meter was lost while the %1 of %2 was written.")
                          .arg(write.name, stage.title);
            else
                run.out.cause = tr("The meter did not take the %1 of %2: %3")
                                    .arg(write.name, stage.title,
                                         reason.isEmpty() ? tr("it gave no reason.") : reason);
            if (!done.isEmpty())
                run.out.changedSteps << tr("%1 (only the %2)").arg(stage.title, done.join(", "));
            QStringList unchanged;
            for (int rest = done.isEmpty() ? s : s + 1; rest < run.stages.size(); ++rest)
                unchanged << run.stages.at(rest).title;
            // The copies say what the meter holds.
            bool const anyWritten = !held.isEmpty() || !run.out.changedSteps.isEmpty();
            for (PlannedFile const &file : qAsConst(run.files)) {
                if (file.report || !file.written)
                    continue;
                if (held.contains(file.name))
                    restoreFile(file, true, held.value(file.name));
                else if (file.meterImage || !anyWritten)
                    restoreFile(file, file.existed, file.original);
            }
            tellFailedWrite(run, unchanged);
            return false;
        }
        // A step that writes nothing into the meter (a report alone) did
        // not change it.
        if (!stage.writes.isEmpty())
            run.out.changedSteps << stage.title;
    }
    return true;
}

// The report says what happened to the meter.
void CalibrationCommit::tellFailedWrite(Run &run, QStringList const &unchanged)
{
    Colorimeter::CalibrationFinish &out = run.out;
    for (PlannedFile const &file : qAsConst(run.files)) {
        if (!file.report || !file.written)
            continue;
        QString note;
        if (out.changedSteps.isEmpty())
            note = QStringLiteral("\n*** The meter was not changed: %1\n").arg(out.cause);
        else if (unchanged.isEmpty())
            note = QStringLiteral("\n*** Only %1 changed the meter. %2\n")
                       .arg(out.changedSteps.join(QStringLiteral(", ")), out.cause);
        else
            note = QStringLiteral("\n*** Only %1 changed the meter; not changed: %2. %3\n")
                       .arg(out.changedSteps.join(QStringLiteral(", ")),
                            unchanged.join(QStringLiteral(", ")), out.cause);
        QString error;
        if (!Core::writeFileAtomically(file.path, file.bytes + note.toUtf8(), &error))
            out.cause += QLatin1Char(' ')
                + tr("The report %1 could not say so: %2").arg(file.path, systemReason(error));
    }
}

} // namespace Tovani
