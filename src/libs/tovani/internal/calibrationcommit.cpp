/*
 * Carries out a calibration as one transaction across host records, a folder of files and the
 * meter. The steps are first worked out by the stager, the report is made from the changed host
 * records, and those records are put back. The files are then planned, the folder is tested, and
 * the files are written before the first image goes to the meter. An upload that fails ends the
 * run; the copies of meter images are then matched to what the meter took, and the report gets a
 * closing note. The order matters: storage trouble has to surface while no staged image has been
 * uploaded yet.
 */
#include "calibrationcommit.h"

#include "../kvcolorimeter.h"
#include "calibrationsupport.h"
#include "kvcolorimeterprivate.h"

#include <colorimeter/icalibrationprocess.h>
#include <core/atomicfile.h>
#include <meter/imeterconfiguration.h>
#include <meter/safefilename.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QMap>
#include <QStorageInfo>

#include <algorithm>
#include <memory>
#include <vector>

namespace Tovani {
namespace Internal {

namespace {

// Room kept free beyond the files themselves: the file system's own
// bookkeeping and the temporary files of the atomic writes.
constexpr qint64 spareBytes = 64 * 1024;

// Name of the trial file that finish writes into the folder and removes again to learn whether the
// folder takes files.
char const *const probeName = ".calibration-probe";

// A file of the instrument folder that the finish writes.
struct PlannedFile
{
    // The name identifies the entry: planning a second file of the same name changes the first
    // entry. The path is the folder joined with this name.
    QString name;
    QString path;
    QByteArray bytes;
    // Whether the file was there before, and its old contents. The contents are read for the
    // report, which is extended, and for copies of meter images, which may have to go back.
    bool existed = false;
    QByteArray original;
    bool report = false;
    // A copy of an image this finish writes into the meter (not the
    // configuration or an image the meter holds already).
    bool meterImage = false;
    // Set once the new file has taken its place; the clean-up passes touch only files with this
    // mark.
    bool written = false;
};

// The time stamp is part of the comparison, so the same error reported again at a later time
// counts as a new status.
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
    // Relies on the order of the status types: whatever sorts below Warning is no reason for a
    // failure.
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
    // When the wanted contents equal what the finish wrote, the file already holds them and no
    // write is needed. A file that should not be present is removed, and one already gone counts
    // as success.
    if (present)
        return bytes == file.bytes || Core::writeFileAtomically(file.path, bytes);
    return !QFileInfo::exists(file.path) || QFile::remove(file.path);
}

} // namespace

// The stager is called once for each step to calibrate. It fills a CalibrationStage with the
// images to write and the files to copy, and returns whether that worked. The layer is kept as a
// pointer and used throughout finish, so it must outlive this object.
CalibrationCommit::CalibrationCommit(Colorimeter::ICalibrationProcess &process,
                                     KVColorimeterPrivate *layer, Stager stager)
    : m_process(process)
    , m_layer(layer)
    , m_stager(std::move(stager))
{ }

// Runs the full sequence for a single step without a report, as NoCalibrationMode switches the
// report off. Just the outcome is returned; the cause stays in the discarded result.
bool CalibrationCommit::calibrate(Meter::CalibrationStepPtr const &step, QString const &folder)
{
    return finish({ step }, folder, true, Colorimeter::NoCalibrationMode).succeeded;
}

Colorimeter::CalibrationFinish
CalibrationCommit::finish(QList<Meter::CalibrationStepPtr> const &steps, QString const &folder,
                          bool calibrate, Colorimeter::CalibrationMode reportMode)
{
    // With calibrate false, no stage is made and the given steps serve the report alone.
    Colorimeter::CalibrationFinish out;
    KVColorimeter *meter = meterOf(m_layer);
    if (!meter || !meter->isOpen()) {
        // A meter that exists but is closed counts as lost; having no meter object at all does
        // not.
        out.meterLost = meter != nullptr;
        out.cause = tr("The meter is not connected.");
        reportError(m_layer, -300, tr("Meter is unavailable for calibration"));
        return out;
    }
    if (calibrate && steps.isEmpty()) {
        out.cause = tr("No step is selected.");
        return out;
    }

    // 1. Every step worked out and checked; the host's records are put back
    // once the report has been made from them.
    Meter::MeterStatus const before = meter->lastStatus();
    QList<CalibrationStage> stages;
    auto undoStages = [&stages] {
        // Undone last to first. A later step is worked out on records the earlier ones have
        // already changed, so the first stage must restore its state last.
        for (int i = stages.size() - 1; i >= 0; --i)
            stages[i].undo();
    };
    if (calibrate) {
        for (int i = 0; i < steps.size(); ++i) {
            CalibrationStage stage(m_layer);
            bool const staged = m_stager(steps.at(i), stage);
            if (stage.title.isEmpty())
                stage.title = Colorimeter::ICalibrationProcess::stepTitle(steps.at(i), i);
            if (!staged) {
                // The failed stage is not in the list yet, so it is undone separately, ahead of
                // the others, which keeps the last-to-first order.
                stage.undo();
                undoStages();
                QString const reason = reasonSince(meter, before);
                out.meterLost = !isMeterOpen(m_layer);
                if (out.meterLost)
                    out.cause = tr("The connection to the meter was lost while %1 was worked "
                                   "out.")
                                    .arg(stage.title);
                else
                    out.cause
                        = tr("%1 cannot be calibrated: %2")
                              .arg(stage.title,
                                   reason.isEmpty() ? tr("its new data could not be worked out.")
                                                    : reason);
                return out;
            }
            stages.append(stage);
        }
    }
    QByteArray report;
    QString reportName;
    if (reportMode != Colorimeter::NoCalibrationMode) {
        QBuffer buffer(&report);
        // Three things must hold: the buffer opens, the process writes its log, and the log is not
        // empty. The stages are still in force here, so the log sees the new data.
        bool const made = buffer.open(QIODevice::WriteOnly)
            && m_process.log(buffer, steps, reportMode) && !report.isEmpty();
        reportName = m_process.logFileName();
        // The name becomes part of a path, so one that cleaning would alter is refused instead of
        // being changed silently.
        if (!made || reportName.isEmpty() || reportName != Meter::safeFileNamePart(reportName)) {
            undoStages();
            out.cause = tr("The report could not be made.");
            return out;
        }
    }
    // From here on the new data are taken from the images inside the stages, not from the host
    // records.
    undoStages();

    // The files, each with what it held before.
    QList<PlannedFile> files;
    QString const base = QDir::cleanPath(folder);
    auto plan = [&files, &base](QString const &name, QByteArray const &bytes, bool meterImage) {
        // A name planned twice keeps one entry with the latest bytes. If two steps write the same
        // image, the file gets the second step's version. The meterImage mark, once set, stays.
        for (PlannedFile &file : files) {
            if (file.name == name) {
                file.bytes = bytes;
                file.meterImage = file.meterImage || meterImage;
                return;
            }
        }
        PlannedFile file;
        file.name = name;
        file.path = base + QLatin1Char('/') + name;
        file.bytes = bytes;
        file.meterImage = meterImage;
        files.append(file);
    };
    if (!reportName.isEmpty()) {
        plan(reportName, report, false);
        // The report is planned first, into an empty list, so the last entry is the report.
        files.last().report = true;
    }
    bool const keepsConfiguration
        = std::any_of(stages.cbegin(), stages.cend(),
                      [](CalibrationStage const &stage) { return stage.keepsConfiguration; });
    if (keepsConfiguration) {
        QString const name = imageFileName(m_layer, QStringLiteral("kvconfig"));
        Meter::IMeterConfiguration const *configuration = meter->configuration();
        // Without a configuration object the image is empty and no copy is planned.
        QByteArray const image = configuration ? configuration->data() : QByteArray();
        // The first copy of the configuration stays.
        if (!image.isEmpty() && !QFileInfo::exists(base + QLatin1Char('/') + name))
            plan(name, image, false);
    }
    for (CalibrationStage const &stage : qAsConst(stages)) {
        for (CalibrationStage::Write const &write : stage.writes) {
            // A write without a copy name goes to the meter alone and leaves no file.
            if (!write.copyName.isEmpty())
                plan(write.copyName, write.image, true);
        }
        for (auto const &copy : stage.copies)
            plan(copy.first, copy.second, false);
    }
    // Neither a file nor a stage means there is nothing to do, which is a success. Stages without
    // files still go on to the meter.
    if (files.isEmpty() && stages.isEmpty()) {
        out.succeeded = true;
        return out;
    }

    // 2. The storage proved to take the files.
    auto storageFault = [this, &out](QString const &cause) {
        out.cause = cause;
        reportError(m_layer, -308, cause);
        return out;
    };
    if (!files.isEmpty()) {
        if (!checkStorageFolder(m_layer, folder, "Tovani::CalibrationCommit")) {
            out.cause = tr("\"%1\" is no folder to keep calibration files in.").arg(folder);
            return out;
        }
        // Creates missing parent folders as well; the trial file below needs the folder to exist.
        if (!QDir().mkpath(base))
            return storageFault(tr("The folder %1 cannot be made.").arg(base));
        qint64 largest = 0;
        qint64 total = 0;
        for (PlannedFile &file : files) {
            // The old contents are needed here: the report is appended to them, and a copy of a
            // meter image may have to return to them. If they cannot be read, the run stops before
            // anything is replaced.
            if (file.report || file.meterImage) {
                QFile old(file.path);
                file.existed = old.exists();
                if (file.existed && !old.open(QIODevice::ReadOnly))
                    return storageFault(tr("%1 cannot be read: %2")
                                            .arg(file.path, systemReason(old.errorString())));
                if (file.existed)
                    file.original = old.readAll();
            } else {
                file.existed = QFileInfo::exists(file.path);
            }
            // The report file grows: 2000 old bytes and a new report of 500 make 2500 bytes to
            // write. The sums below count the whole new file, since it is written out in full.
            if (file.report)
                file.bytes = file.original + file.bytes;
            largest = qMax(largest, qint64(file.bytes.size()));
            total += file.bytes.size();
        }
        QString const probe = base + QLatin1Char('/') + QLatin1String(probeName);
        QString error;
        // The trial file is as large as the largest planned file, so a folder that refuses files
        // of that size is found out now.
        if (!Core::writeFileAtomically(probe, QByteArray(int(largest), '\0'), &error))
            return storageFault(
                tr("The folder %1 does not take files: %2").arg(base, systemReason(error)));
        QFile probeFile(probe);
        if (!probeFile.remove())
            return storageFault(tr("The folder %1 does not let a file be removed: %2")
                                    .arg(base, systemReason(probeFile.errorString())));
        // Free space is asked for after the trial file is gone, so its bytes are not counted as
        // used. A storage that gives no valid figure is not held against the folder. Example:
        // files of 100000 bytes need 165536 free.
        QStorageInfo storage(base);
        if (storage.isValid() && storage.bytesAvailable() >= 0
            && storage.bytesAvailable() < total + spareBytes)
            return storageFault(tr("The disk of %1 has %2 bytes free; the files need %3.")
                                    .arg(base, QString::number(storage.bytesAvailable()),
                                         QString::number(total + spareBytes)));

        // 3. The report and the copies, every one written out before the
        // first takes the place of the old file.
        std::vector<std::unique_ptr<Core::AtomicFile>> pending;
        for (PlannedFile const &file : qAsConst(files)) {
            pending.emplace_back(new Core::AtomicFile(file.path));
            Core::AtomicFile &writer = *pending.back();
            bool written = writer.open() && writer.write(file.bytes);
            auto *device = qobject_cast<QFileDevice *>(writer.device());
            // Flushing hands buffered bytes to the system now, so that a full disk shows up here
            // and not during the commits. The writer is told of the failure too.
            if (written && device && !device->flush()) {
                writer.setWriteFailed();
                written = false;
            }
            if (!written)
                return storageFault(tr("%1 could not be written: %2")
                                        .arg(file.path, systemReason(writer.errorString())));
        }
        // Entry i of pending belongs to file i, as both were filled in the same order. Files are
        // marked one at a time, so after a failure the mark tells which ones had already been
        // replaced.
        for (int i = 0; i < files.size(); ++i) {
            if (pending[size_t(i)]->commit()) {
                files[i].written = true;
                continue;
            }
            QString const reason = pending[size_t(i)]->errorString();
            for (PlannedFile const &file : qAsConst(files)) {
                if (file.written)
                    restoreFile(file, file.existed, file.original);
            }
            return storageFault(
                tr("%1 could not be written: %2").arg(files[i].path, systemReason(reason)));
        }
        // The path is given out once all files are in place, so the caller also has it when an
        // upload fails later.
        for (PlannedFile const &file : qAsConst(files)) {
            if (file.report)
                out.reportPath = file.path;
        }
    }

    // 4. The meter, step by step.
    QMap<QString, QByteArray> held;
    // True as soon as the meter has taken one image of any step.
    bool anyWritten = false;
    for (int s = 0; s < stages.size(); ++s) {
        CalibrationStage const &stage = stages.at(s);
        QStringList done;
        for (CalibrationStage::Write const &write : stage.writes) {
            // Taken anew before each upload, so that the reason given for a failure comes from
            // this upload and not from an earlier one.
            Meter::MeterStatus const ahead = meter->lastStatus();
            if (write.upload(write.image)) {
                if (write.keep)
                    write.keep(write.image);
                done << write.name;
                anyWritten = true;
                // Remembers the last image the meter took under each copy name; a later write of
                // the same name replaces the entry.
                if (!write.copyName.isEmpty())
                    held.insert(write.copyName, write.image);
                continue;
            }
            // A lost connection is told apart first, because it then explains the refusal better
            // than the last status does.
            out.meterLost = !isMeterOpen(m_layer);
            QString const reason = reasonSince(meter, ahead);
            if (out.meterLost)
                out.cause = tr("The connection to the meter was lost while the %1 of %2 was "
                               "written.")
                                .arg(write.name, stage.title);
            else
                out.cause = tr("The meter did not take the %1 of %2: %3")
                                .arg(write.name, stage.title,
                                     reason.isEmpty() ? tr("it gave no reason.") : reason);
            // A step that stopped halfway still changed the meter, so it is listed with the images
            // that got through.
            if (!done.isEmpty())
                out.changedSteps << tr("%1 (only the %2)").arg(stage.title, done.join(", "));
            QStringList unchanged;
            // If the failing step wrote nothing it is itself unchanged; otherwise the list starts
            // after it. With three steps and a failure in the second, the second and third are
            // listed in the first case, only the third in the other.
            for (int rest = done.isEmpty() ? s : s + 1; rest < stages.size(); ++rest)
                unchanged << stages.at(rest).title;

            // The copies say what the meter holds; the report says what
            // happened.
            for (PlannedFile const &file : qAsConst(files)) {
                if (file.report || !file.written)
                    continue;
                // Example: steps 1 and 2 both write the same image, so the file holds step 2's
                // version. If step 2 fails, the file is given step 1's image, which the meter has.
                // A meter-image copy that was not taken at all goes back to its old state. Other
                // copies stay as written once the meter has taken any image.
                if (held.contains(file.name))
                    restoreFile(file, true, held.value(file.name));
                else if (file.meterImage || !anyWritten)
                    restoreFile(file, file.existed, file.original);
            }
            for (PlannedFile const &file : qAsConst(files)) {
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
                // The bytes of a report entry already include the older reports of the file, so
                // they survive this rewrite. If the note cannot be added, the returned cause says
                // so.
                if (!Core::writeFileAtomically(file.path, file.bytes + note.toUtf8(), &error))
                    out.cause += QLatin1Char(' ')
                        + tr("The report %1 could not say so: %2")
                              .arg(file.path, systemReason(error));
            }
            return out;
        }
        // A step that writes nothing into the meter (a report alone) did
        // not change it.
        if (!stage.writes.isEmpty())
            out.changedSteps << stage.title;
    }
    // Reached only when no upload failed; a run that only made files or a report ends here as
    // well.
    out.succeeded = true;
    return out;
}

} // namespace Internal
} // namespace Tovani
