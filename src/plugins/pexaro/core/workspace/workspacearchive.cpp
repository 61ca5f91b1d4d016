// The workspace archive (".pexa"): saving and opening, importing readings
// archives and spectral files, handing exports to the shown view, and
// checking signed exports.

#include "workspacearchive.h"

#include "../../workspaceviews.h"
#include "../archive/archivejob.h"
#include "../archive/archivereading.h"
#include "../archive/recoverycopystate.h"
#include "../archive/recoveryjournal.h"
#include "flickerrecalculation.h"
#include "workspacedialogs.h"
#include "workspacemeasurements.h"
#include "workspacepropertyhandler.h"
#include "workspaceviewslots.h"
#include "workspaceviewstack.h"

#include <corvane/activities/pooltasks.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/serializationcontext.h>
#include <corvane/shell/iapplication.h>
#include <corvane/shell/iview.h>

#include <colorimeter/readings.h>
#include <core/userfile.h>
#include <crypt/keyfiles.h>
#include <crypt/security.h>
#include <spectrane/spectra/spectrum.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/dialogs/filedialoghelpers.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QThread>
#include <QtConcurrent>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace Pexaro {
namespace Internal {

namespace {

// A signed export is text of at most this size.
qint64 const maximumExportSize = 64 * 1024 * 1024;

QVariant referenceOf(Application::SerializationContext &context, Meter::IReadingPtr const &reading)
{
    if (auto *object = dynamic_cast<QObject *>(reading.data()))
        return context.serialize(object);
    return QVariant();
}

// Text up to the first zero byte.
QString textOf(QByteArray const &bytes)
{
    int const end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

// What the readings leave is let go on the global thread pool through a
// group that hands it over under a standard lock, which a thread checker
// sees (Qt's pool synchronises in code it cannot see). The group waits for
// its tasks when the program ends.
Application::PoolTasks &archiveReadings()
{
    static Application::PoolTasks tasks;
    return tasks;
}

void startOnPool(std::function<void()> work)
{
    archiveReadings().start(std::move(work));
}

// A reading's result as its thread hands it to the one that takes it, under
// a standard lock for the same reason.
struct Decoding
{
    std::mutex lock;
    std::condition_variable over;
    DecodedArchive result;
    bool failed = false;
    bool done = false;
};

// Reads the archive (and the parts that continue a recovery copy) into
// `decoding`, on whatever thread; the measurements' objects are made for
// `objectThread` as it reads. What the reading leaves goes with `remains`,
// once the result has been handed over.
void decodeInto(Decoding &decoding, DecodingRemains &remains, QString const &fileName,
                bool withViews, bool recovery, std::atomic<bool> const *cancel,
                QThread *objectThread)
{
    {
        std::lock_guard<std::mutex> guard(decoding.lock);
        try {
            decoding.result = decodeArchive(fileName, withViews, cancel, remains, objectThread);
            if (recovery && decoding.result.outcome == DecodedArchive::Decoded)
                decodeRecoveryParts(fileName, decoding.result, cancel);
        } catch (...) {
            decoding.failed = true;
        }
        decoding.done = true;
    }
    decoding.over.notify_all();
}

// The reading's result, on the thread that takes it; throws as the reading
// did (as QtConcurrent::run() reports a failure it cannot name).
DecodedArchive takeDecoding(Decoding &decoding)
{
    std::lock_guard<std::mutex> guard(decoding.lock);
    if (decoding.failed)
        throw QUnhandledException();
    return std::move(decoding.result);
}

// Reads the archive for a caller that waits (a test, the start of the
// program before its window shows): on the pool, where what the reading
// leaves is let go afterwards, while this thread goes on with the result.
DecodedArchive decodeWaiting(QString const &fileName, bool withViews, bool recovery)
{
    auto decoding = std::make_shared<Decoding>();
    QThread *const thread = QThread::currentThread();
    startOnPool([decoding, fileName, withViews, recovery, thread] {
        DecodingRemains remains;
        decodeInto(*decoding, remains, fileName, withViews, recovery, nullptr, thread);
    });
    {
        std::unique_lock<std::mutex> lock(decoding->lock);
        decoding->over.wait(lock, [&decoding] { return decoding->done; });
    }
    return takeDecoding(*decoding);
}

// Reads the archive beside the window for `job`; `taken` gets the result on
// the window's thread.
QFuture<Application::IWorkspace::FileOutcome>
decodeBeside(ArchiveJob *job, QString const &fileName, bool withViews, bool recovery,
             std::function<Application::IWorkspace::FileOutcome(DecodedArchive &)> taken)
{
    auto decoding = std::make_shared<Decoding>();
    auto remains = std::make_shared<DecodingRemains>();
    QThread *const thread = QThread::currentThread();
    std::shared_ptr<std::atomic<bool>> const cancel = job->cancelFlag();
    return job->start(
        [decoding, remains, fileName, withViews, recovery, cancel, thread] {
            decodeInto(*decoding, *remains, fileName, withViews, recovery, cancel.get(), thread);
        },
        [decoding, taken = std::move(taken)](bool) {
            Application::IWorkspace::FileOutcome outcome;
            DecodedArchive decoded;
            try {
                decoded = takeDecoding(*decoding);
            } catch (...) {
                outcome.error = WorkspaceArchive::tr("The workspace could not be read.");
                return outcome;
            }
            return taken(decoded);
        });
}

// The objects of a decoded measurements entry: those made while it was
// read, or made now from its map. False with the reason when it holds no
// project.
bool takeMeasurements(QString const &fileName, DecodedArchive &decoded, ReadMeasurements &read,
                      QString *error)
{
    if (!decoded.read)
        return readMeasurements(fileName, decoded.measurements, read, error);
    if (!decoded.readError.isEmpty()) {
        *error = decoded.readError;
        return false;
    }
    read = std::move(*decoded.read);
    decoded.read.reset();
    return true;
}

// What a reading leaves once its measurements are taken (its table of the
// objects it made, an entry each, and the project read back, emptied) is
// let go on the pool: the window need not wait for that. The task holds the
// only reference: with a second one here, a task that ran before this
// function returned left the whole table to be let go on the window's
// thread.
void letGoOnPool(ReadMeasurements &read)
{
    auto remains = std::make_shared<ReadMeasurements>(std::move(read));
    startOnPool([remains = std::move(remains)]() mutable { remains.reset(); });
}

// Measurements read from a file keep their names: the next capture is
// numbered after the highest of them.
void continueNumberingAfter(Application::IApplication *application,
                            Application::IMeasurementList const &measurements)
{
    Application::MeasurementManager *manager
        = application ? application->measurementManager() : nullptr;
    if (!manager)
        return;
    QStringList names;
    for (Application::IMeasurementPtr const &measurement : measurements)
        if (measurement)
            names << measurement->name();
    manager->continueNumberingAfter(names);
}

} // namespace

namespace {

// Writes a complete archive of the two entries.
bool writeArchive(QString const &fileName, QVariantMap const &measurements,
                  QVariantMap const &views, QString *errorString)
{
    ZipDataSerializer archive(fileName);
    if (archive.openForWriting(measurementsEntryName(), measurementsMagic, 1)
        && archive.writeVariantMap(measurements)
        && archive.openForWriting(viewsEntryName(), viewsMagic, 1) && archive.writeVariantMap(views)
        && archive.commit())
        return true;
    if (errorString)
        *errorString = archive.errorString();
    return false;
}

} // namespace

WorkspaceArchive::WorkspaceArchive(Host &host, QWidget &window,
                                   Application::IApplication *application,
                                   WorkspaceMeasurements &measurements,
                                   WorkspacePropertyHandler &properties,
                                   WorkspaceViewSlots &viewSlots, WorkspaceViewStack const &views,
                                   RecoveryCopyState &recovery, FlickerRecalculation &flicker)
    : m_host(host)
    , m_window(window)
    , m_application(application)
    , m_measurements(measurements)
    , m_properties(properties)
    , m_viewSlots(viewSlots)
    , m_views(views)
    , m_recovery(recovery)
    , m_flicker(flicker)
{ }

QVariantMap WorkspaceArchive::measurementsEntry() const
{
    QVariantMap measurements;
    // The project writes its list under its own lock; a capture that
    // arrives meanwhile goes into the next save.
    Application::SerializationContext context;
    context.serialize(m_measurements.project.data());
    measurements.insert(QStringLiteral("DominantWavelengthReference"),
                        referenceOf(context, m_properties.values().dominantWavelengthReference));
    measurements.insert(QStringLiteral("LabSample2"),
                        referenceOf(context, m_properties.values().labSample2));
    measurements.insert(QStringLiteral("LuvSample2"),
                        referenceOf(context, m_properties.values().luvSample2));
    if (m_properties.values().rgbColorProfile) {
        QVariant profile;
        profile << *m_properties.values().rgbColorProfile;
        measurements.insert(QStringLiteral("RGBColorProfile"), profile);
    }
    measurements.insert(QStringLiteral("CRIReference"),
                        referenceOf(context, m_properties.values().criReference));
    if (m_properties.values().colorMatchingFunction) {
        QVariant function;
        function << *m_properties.values().colorMatchingFunction;
        measurements.insert(QStringLiteral("ColorMatchingFunction"), function);
    }
    QVariant stored;
    stored << context;
    measurements.insert(QStringLiteral("SerializationContext"), stored);
    return measurements;
}

QVariantMap WorkspaceArchive::viewsEntry() const
{
    QVariantMap viewsMap;
    viewsMap.insert(QStringLiteral("Views"), m_views.states());
    return viewsMap;
}

WorkspaceArchive::SaveTask WorkspaceArchive::prepareSave(QString const &fileName) const
{
    QVariantMap const measurements = measurementsEntry();
    QVariantMap const viewsMap = viewsEntry();
    // What is written is plain data from here on, so it may be written on
    // another thread.
    return [fileName, measurements, viewsMap](QString *errorString) {
        return writeArchive(fileName, measurements, viewsMap, errorString);
    };
}

WorkspaceArchive::SaveTask WorkspaceArchive::prepareRecoveryCopy(QString const &fileName)
{
    if (!m_recovery.journal)
        m_recovery.journal = new RecoveryJournal(&writeArchive, &m_window);
    // A change of anything besides the measurements that the archive holds
    // writes the copy whole again.
    Application::MeasurementProject::Edits edits;
    Application::IMeasurementList const measurements = m_measurements.project->measurements(&edits);
    return m_recovery.journal->prepare(fileName, *m_measurements.project, measurements, edits,
                                       m_recovery.settingsChanges(), viewsEntry(),
                                       [this] { return measurementsEntry(); });
}

QStringList WorkspaceArchive::recoveryCopyPaths(QString const &fileName)
{
    return { fileName, RecoveryJournal::partsFolder(fileName) };
}

bool WorkspaceArchive::save(QString const &fileName, QString *errorString)
{
    Application::MeasurementProject::Edits before;
    m_measurements.project->measurements(&before);
    SaveTask const write = prepareSave(fileName);
    QString error;
    bool const written = write(&error);
    if (!written && errorString)
        *errorString = error;
    if (written)
        savedWithout(before);
    return written;
}

// A capture that arrived while the archive was written is not in it: the
// workspace stays modified.
void WorkspaceArchive::savedWithout(Application::MeasurementProject::Edits const &before)
{
    Application::MeasurementProject::Edits after;
    m_measurements.project->measurements(&after);
    if (after.project == before.project && after.front == before.front && after.back == before.back
        && after.other == before.other)
        m_host.markModified(false);
}

bool WorkspaceArchive::isFileJobRunning() const
{
    return m_fileJob && !m_fileJob->isOver();
}

QString WorkspaceArchive::fileJobRefusal() const
{
    if (!isFileJobRunning())
        return QString();
    return m_fileJob->kind() == ArchiveJob::Reading
        ? tr("%1 is being read.").arg(m_fileJob->fileName())
        : tr("%1 is being written.").arg(m_fileJob->fileName());
}

QFuture<WorkspaceArchive::FileOutcome> WorkspaceArchive::startSave(QString const &fileName)
{
    if (isFileJobRunning())
        return Application::IWorkspace::finishedFileJob({ false, fileJobRefusal() });
    // The job, and the time that counts towards its progress dialog, start
    // before the measurements are gathered.
    auto *job = new ArchiveJob(&m_window, ArchiveJob::Writing, fileName);
    m_fileJob = job;
    Application::MeasurementProject::Edits before;
    m_measurements.project->measurements(&before);
    SaveTask const write = prepareSave(fileName);
    auto written = std::make_shared<FileOutcome>();
    auto lock = std::make_shared<std::mutex>();
    return job->start(
        [write, written, lock] {
            std::lock_guard<std::mutex> guard(*lock);
            written->done = write(&written->error);
        },
        [this, written, lock, before](bool failed) {
            std::lock_guard<std::mutex> guard(*lock);
            if (failed)
                return FileOutcome { false, tr("The workspace could not be written.") };
            if (written->done)
                savedWithout(before);
            return *written;
        });
}

void WorkspaceArchive::waitForArchiveReadings()
{
    archiveReadings().wait();
}

bool WorkspaceArchive::open(QString const &fileName, QString *errorString, bool modified)
{
    // A recovery copy may continue in parts beside it.
    DecodedArchive decoded = decodeWaiting(fileName, true, modified);
    return takeOpenedArchive(fileName, decoded, modified, errorString);
}

QFuture<WorkspaceArchive::FileOutcome> WorkspaceArchive::startOpen(QString const &fileName,
                                                                   bool modified)
{
    if (isFileJobRunning())
        return Application::IWorkspace::finishedFileJob({ false, fileJobRefusal() });
    auto *job = new ArchiveJob(&m_window, ArchiveJob::Reading, fileName);
    m_fileJob = job;
    return decodeBeside(
        job, fileName, true, modified, [this, fileName, modified](DecodedArchive &decoded) {
            FileOutcome outcome;
            outcome.done = takeOpenedArchive(fileName, decoded, modified, &outcome.error);
            return outcome;
        });
}

// Everything is read and checked first; the workspace changes only when the
// archive could be used.
bool WorkspaceArchive::takeOpenedArchive(QString const &fileName, DecodedArchive &decoded,
                                         bool modified, QString *errorString)
{
    auto fail = [&](QString const &message) {
        if (errorString)
            *errorString = message;
        return false;
    };
    if (decoded.outcome == DecodedArchive::Cancelled)
        return fail(QString());
    if (decoded.outcome != DecodedArchive::Decoded)
        return fail(decoded.error);
    ReadMeasurements read;
    QString error;
    if (!takeMeasurements(fileName, decoded, read, &error))
        return fail(error);
    Application::IMeasurementList measurements = read.project->measurements();
    std::vector<ReadMeasurements> parts;
    if (!readRecoverySteps(fileName, decoded, measurements, parts, &error))
        return fail(error);

    m_host.markLoading(true);
    if (decoded.viewsPresent)
        m_viewSlots.restoreViewStates(decoded.views);
    m_measurements.project->clear();
    takeProperties(read);
    addRead(read, measurements);
    m_host.markModified(modified);
    m_host.markLoading(false);
    return true;
}

// The workspace properties the archive holds.
void WorkspaceArchive::takeProperties(ReadMeasurements const &read)
{
    QVariantMap const &map = read.map;
    Application::SerializationContext &context = *read.context;
    auto reading = [&](QString const &key) { return context.deserializeReading(map.value(key)); };
    if (map.contains(QStringLiteral("DominantWavelengthReference")))
        m_properties.setReading(DominantWavelengthReferenceId,
                                reading(QStringLiteral("DominantWavelengthReference")));
    if (map.contains(QStringLiteral("LabSample2")))
        m_properties.setReading(LabSample2Id, reading(QStringLiteral("LabSample2")));
    if (map.contains(QStringLiteral("LuvSample2")))
        m_properties.setReading(LuvSample2Id, reading(QStringLiteral("LuvSample2")));
    if (map.contains(QStringLiteral("RGBColorProfile"))) {
        Spectrane::ColorProfile profile;
        map.value(QStringLiteral("RGBColorProfile")) >> profile;
        m_properties.setRGBColorProfile(profile.isEmpty()
                                            ? Spectrane::ColorProfilePtr()
                                            : Spectrane::ColorProfilePtr::create(profile));
    }
    if (map.contains(QStringLiteral("CRIReference")))
        m_properties.setReading(CRIReferenceId, reading(QStringLiteral("CRIReference")));
    if (map.contains(QStringLiteral("ColorMatchingFunction"))) {
        Spectrane::ColorMatchingFunction function;
        map.value(QStringLiteral("ColorMatchingFunction")) >> function;
        m_properties.setColorMatchingFunction(
            function.isEmpty() ? Spectrane::ColorMatchingFunctionPtr()
                               : Spectrane::ColorMatchingFunctionPtr::create(function));
    }
}

// The measurements of an archive added to the workspace's, read beside the
// window; a failure says why, in the window.
void WorkspaceArchive::importArchive(QString const &fileName)
{
    auto *job = new ArchiveJob(&m_window, ArchiveJob::Reading, fileName);
    m_fileJob = job;
    decodeBeside(job, fileName, false, false, [this, fileName](DecodedArchive &decoded) {
        FileOutcome outcome;
        outcome.done = takeImportedArchive(fileName, decoded, &outcome.error);
        if (outcome.done)
            m_host.markModified(true);
        else if (!outcome.error.isEmpty())
            Utils::tell(&m_window, QMessageBox::Warning, tr("Import File"), outcome.error);
        return outcome;
    });
}

bool WorkspaceArchive::takeImportedArchive(QString const &fileName, DecodedArchive &decoded,
                                           QString *error)
{
    ReadMeasurements read;
    if (decoded.outcome == DecodedArchive::Cancelled)
        return false;
    if (decoded.outcome != DecodedArchive::Decoded) {
        *error = decoded.error;
        return false;
    }
    if (!takeMeasurements(fileName, decoded, read, error))
        return false;
    m_host.markLoading(true);
    addRead(read, read.project->measurements());
    m_host.markLoading(false);
    return true;
}

void WorkspaceArchive::addRead(ReadMeasurements &read,
                               Application::IMeasurementList const &measurements)
{
    bool const shown = m_measurements.autoShowFields(measurements);
    read.project->clear();
    letGoOnPool(read);
    m_measurements.project->addMeasurements(measurements);
    continueNumberingAfter(m_application, measurements);
    m_flicker.invalidateAll(*m_measurements.project);
    if (shown)
        m_host.announceFieldsShown();
}

bool WorkspaceArchive::fileImport()
{
    // Not while an archive is read or written beside the window: refused in
    // words, never taken later.
    QString const refusal = fileJobRefusal();
    if (!refusal.isEmpty()) {
        Utils::tell(&m_window, QMessageBox::Warning, tr("Import File"),
                    tr("%1 Import again once it is done.").arg(refusal));
        return false;
    }
    QSettings settings;
    QString start = settings
                        .value(QStringLiteral("WorkspaceDefaultPath"),
                               QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                        .toString();
    // The setting names the archive last opened or saved: start in its
    // folder, or in the nearest one left of it.
    start = Utils::FileDialogHelpers::existingStart(start);
    QFileInfo const startInfo(start);
    if (startInfo.isFile())
        start = startInfo.absolutePath();
    QString const readingsFilter = tr("Readings (*.pexa)");
    QString const spectralFilter = tr("Spectral Text Files (*.csv *.txt)");
    QString selected;
    QString const fileName
        = Utils::openFileName(&m_window, tr("Import File"), start,
                              readingsFilter + QStringLiteral(";; ") + spectralFilter, &selected);
    if (fileName.isEmpty())
        return false;
    bool done = false;
    QString error;
    if (selected == readingsFilter) {
        importArchive(fileName);
        return false;
    } else if (selected == spectralFilter) {
        m_host.markLoading(true);
        QString reason;
        done = loadSpectrumFromFile(fileName, &reason);
        m_host.markLoading(false);
        if (!done && !reason.isEmpty())
            error = tr("%1 could not be read: %2").arg(QDir::toNativeSeparators(fileName), reason);
        else if (!done)
            error = tr("%1 is not a spectral file this program reads.")
                        .arg(QDir::toNativeSeparators(fileName));
    }
    // A failed import leaves the modified flag as it was, and says why.
    if (done)
        m_host.markModified(true);
    else if (!error.isEmpty())
        Utils::tell(&m_window, QMessageBox::Warning, tr("Import File"), error);
    return false;
}

bool WorkspaceArchive::loadSpectrumFromFile(QString const &fileName, QString *reason)
{
    QString name;
    Spectrane::Spectrum const spectrum = Spectrane::Spectrum::fromFile(fileName, name, reason);
    if (!spectrum.isValid())
        return false;
    QFileInfo const info(fileName);
    Meter::IReadingPtr reading(new Colorimeter::SpectralReading(
        QSharedPointer<Spectrane::Spectrum>::create(spectrum), info.lastModified()));
    m_host.takeReading(reading, info.baseName());
    return true;
}

bool WorkspaceArchive::loadCMFFromFile(QString const &fileName, QString *reason)
{
    bool ok = true;
    Spectrane::ColorMatchingFunction const function
        = Spectrane::ColorMatchingFunction::fromFile(fileName, QLatin1Char(','), &ok, reason);
    if (!ok || !function.isValid())
        return false;
    QDateTime const stamp = QFileInfo(fileName).lastModified();
    QList<Meter::IReadingPtr> readings;
    for (Spectrane::Spectrum const &spectrum : { function.X(), function.Y(), function.Z() })
        readings << Meter::IReadingPtr(new Colorimeter::SpectralReading(
            QSharedPointer<Spectrane::Spectrum>::create(spectrum), stamp));
    for (Meter::IReadingPtr const &reading : qAsConst(readings))
        m_host.takeReading(reading, QString());
    return true;
}

bool WorkspaceArchive::fileExport()
{
    auto *view = dynamic_cast<Application::IView *>(m_views.stackedLayout->currentWidget());
    if (!view)
        return false;
    view->exportData();
    return true;
}

bool WorkspaceArchive::isAuthenticExport(QByteArray contents, QString const &key)
{
    QString const begin = QStringLiteral("-----BEGIN SIGNATURE-----");
    QString const end = QStringLiteral("-----END SIGNATURE-----");
    int const zero = contents.indexOf('\0');
    int const size = zero < 0 ? contents.size() : zero;
    bool pairs = false;
    bool alone = false;
    for (int at = 0; at < size; ++at)
        if (contents.at(at) == '\n')
            (at > 0 && contents.at(at - 1) == '\r' ? pairs : alone) = true;
    // As written, the text is what was signed, a cell's own carriage
    // returns and line feeds among it (a name typed or pasted with a line
    // break): read as text only, a cell's pair became one line feed and the
    // export failed its own check. The program ends every line it writes,
    // its signature block's too, with a line feed alone: a file in which
    // every line feed follows a carriage return is not as written.
    if ((alone || !pairs)
        && Crypt::Security::authenticateMessage(key, textOf(contents), begin, end))
        return true;
    if (!pairs)
        return false;
    // Read as a file opened in text mode reads it, each carriage return and
    // line feed one line feed: what was signed, from the export saved with
    // CR LF line ends (every line feed written as the pair, a cell's pair
    // as a carriage return before one). A carriage return alone is the
    // text's own and stays.
    contents.replace("\r\n", "\n");
    return Crypt::Security::authenticateMessage(key, textOf(contents), begin, end);
}

// The public key comes from the key file of the setting
// "Signing/PublicKeyFile" (the development key beside the program without
// it); a key that cannot be read fails the check and says so.
void WorkspaceArchive::authenticateExportFile()
{
    QString const fileName = Utils::openFileName(
        &m_window, tr("Export File"), QDir::currentPath(),
        tr("Comma Separated Values (*.csv);;Tab Seperated Text (*.txt)"), nullptr);
    QString const title = QStringLiteral("Authenticate");
    if (fileName.isEmpty())
        return;
    QByteArray contents;
    QString reason;
    if (!Core::UserFile::read(fileName, maximumExportSize, &contents, &reason)) {
        Utils::tell(&m_window, QMessageBox::Critical, title,
                    QStringLiteral("Validation failed\n\n%1 could not be "
                                   "read: %2")
                        .arg(QDir::toNativeSeparators(fileName), reason));
        return;
    }
    QString const key = Crypt::KeyFiles::readKey(Crypt::KeyFiles::publicKeyPath(), &reason);
    if (key.trimmed().isEmpty()) {
        Utils::tell(&m_window, QMessageBox::Critical, title,
                    QStringLiteral("Validation failed\n\nThe public key could not be read (setting "
                                   "\"Signing/PublicKeyFile\": %1).%2")
                        .arg(Crypt::KeyFiles::publicKeyPath(),
                             reason.isEmpty() ? QString() : QLatin1Char(' ') + reason));
        return;
    }
    bool const valid = isAuthenticExport(contents, key);
    Utils::tell(&m_window, QMessageBox::Critical, title,
                valid ? QStringLiteral("Validation succeeded")
                      : QStringLiteral("Validation failed"));
}

} // namespace Internal
} // namespace Pexaro
