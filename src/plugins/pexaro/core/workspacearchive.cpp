// The workspace archive (".pexa"): saving and opening, importing readings
// archives and spectral files, handing exports to the shown view, and
// checking signed exports.

#include "../colorimeterworkspace.h"

#include "../workspaceviews.h"
#include "colorimeterworkspaceprivate.h"
#include "workspacedialogs.h"
#include "zipdataserializer.h"

#include <corvane/iview.h>
#include <corvane/measurementproject.h>
#include <corvane/serializationcontext.h>

#include <colorimeter/readings.h>
#include <crypt/keyfiles.h>
#include <crypt/security.h>
#include <spectrane/spectrum.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStackedLayout>
#include <QStandardPaths>

namespace Pexaro {

namespace {

// Both literals lie above 0x7FFFFFFF, so they are unsigned and the cast turns them into negative
// ints. save() writes with these marks and the reading code asks for the same ones, so a changed
// value parts the program from the archives already on disk.
int const measurementsMagic = int(0xE71A7C5A);
int const viewsMagic = int(0xC4C85597);
// Names of the two entries inside the archive. Writing and reading share these constants, and a
// renamed entry would be reported as missing in an older archive.
QString const measurementsEntry = QStringLiteral("measurements.data");
QString const viewsEntry = QStringLiteral("views.data");

// A signed export is text of at most this size.
qint64 const maximumExportSize = 64 * 1024 * 1024;

// Adds the reading to the context and gives back the reference that open() later hands to
// deserializeReading(). The cast goes from the reading interface across to QObject, which is what
// the context can serialize.
QVariant referenceOf(Application::SerializationContext &context, Meter::IReadingPtr const &reading)
{
    if (auto *object = dynamic_cast<QObject *>(reading.data()))
        return context.serialize(object);
    // A null reading ends here too, since a dynamic_cast of null gives null. save() stores this
    // invalid value under its key all the same, so open() finds the key and calls the setter.
    return QVariant();
}

// Text up to the first zero byte.
QString textOf(QByteArray const &bytes)
{
    // indexOf() gives -1 when there is no zero byte, and then the whole array is converted. The
    // bytes "abc", zero, "def" give "abc".
    int const end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

// What an archive's measurements entry gives: the project read back (object
// 0), and the context it came from, which owns what no one took.
struct ReadMeasurements
{
    // Tells an entry that was read from one that was passed over. While it is false, open() leaves
    // the measurements and references of the workspace alone.
    bool present = false;
    QVariantMap map;
    // Declared before the project on purpose of order: members are destroyed from last to first,
    // so the project's pointer is released while the context still exists.
    std::unique_ptr<Application::SerializationContext> context;
    // Stays null when the map holds no context or an empty one, so callers test it apart from the
    // function's result.
    QSharedPointer<Application::MeasurementProject> project;
};

// Reads the measurements entry. False, with the reason, for an archive that
// cannot be read or an entry that is damaged; an entry that is missing or of
// another kind or version gives true with `present` false.
bool readMeasurements(ZipDataSerializer &archive, ReadMeasurements &result, QString *error)
{
    // A failure here is sorted by its reason: three reasons mean there is nothing to take, the
    // others mean that the archive cannot be used.
    if (!archive.openForReading(measurementsEntry, measurementsMagic, 1, 1)) {
        switch (archive.failure()) {
        case ZipDataSerializer::Missing:
        case ZipDataSerializer::OtherKind:
        case ZipDataSerializer::OtherVersion:
            return true;
        // Takes in NoArchive and Damaged, and would also take a failure kind added later, so a new
        // kind counts as an error until it is listed above.
        default:
            *error = archive.errorString();
            return false;
        }
    }
    if (!archive.readVariantMap(result.map)) {
        *error = archive.errorString();
        return false;
    }
    result.present = true;
    // Held by the result rather than by this function, because open() still resolves the readings'
    // references through it after the return.
    result.context.reset(new Application::SerializationContext);
    if (result.map.contains(QStringLiteral("SerializationContext"))) {
        result.map.value(QStringLiteral("SerializationContext")) >> *result.context;
        // An empty context has no object 0 to ask for. The function then still succeeds, with the
        // project left null.
        if (result.context->count() > 0) {
            // Reference 0 is the first object put into the context. This rests on save()
            // serializing the project before the references.
            QSharedPointer<QObject> root = result.context->deserializeShared(QVariant(0));
            // The cast gives null both for a missing root and for an object of another type, and
            // either one is reported as damage.
            result.project = qSharedPointerDynamicCast<Application::MeasurementProject>(root);
            if (!result.project) {
                *error = QCoreApplication::translate(
                    "Pexaro::ColorimeterWorkspace", "The measurements of the archive are damaged.");
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Gathers both maps in memory first and only then touches the archive, so the file work is one
// chain of steps with a single place for failure. A failed save returns before the modified flag
// is cleared.
bool ColorimeterWorkspace::save(QString const &fileName, QString *errorString)
{
    // The caller may pass no error string; the lambda then drops the message and still answers
    // false.
    auto fail = [&](QString const &message) {
        if (errorString)
            *errorString = message;
        return false;
    };
    QVariantMap measurements;
    {
        // The project writes its list under its own lock; a capture that
        // arrives meanwhile goes into the next save.
        Application::SerializationContext context;
        // Must stay the first object serialized, since readMeasurements() takes object 0 for the
        // project. A reading serialized ahead of it would make the archive read as damaged.
        context.serialize(d->project.data());
        measurements.insert(QStringLiteral("DominantWavelengthReference"),
                            referenceOf(context, d->dominantWavelengthReference));
        measurements.insert(QStringLiteral("LabSample2"), referenceOf(context, d->labSample2));
        measurements.insert(QStringLiteral("LuvSample2"), referenceOf(context, d->luvSample2));
        // Without a profile the key is left out, and open() then keeps the profile the workspace
        // has. The reading references differ: their keys are written even when the reading is
        // null.
        if (d->rgbColorProfile) {
            QVariant profile;
            profile << *d->rgbColorProfile;
            measurements.insert(QStringLiteral("RGBColorProfile"), profile);
        }
        measurements.insert(QStringLiteral("CRIReference"), referenceOf(context, d->criReference));
        if (d->colorMatchingFunction) {
            QVariant function;
            function << *d->colorMatchingFunction;
            measurements.insert(QStringLiteral("ColorMatchingFunction"), function);
        }
        // Stored last because each referenceOf() call above may add an object to the context. A
        // copy stored earlier would lack the readings serialized after it.
        QVariant stored;
        stored << context;
        measurements.insert(QStringLiteral("SerializationContext"), stored);
    }
    QVariantMap states;
    // States are keyed by view name, so names must be distinct: with two views of one name, the
    // later state would replace the earlier.
    for (Application::IView *view : views(0))
        if (view)
            states.insert(view->name(), view->saveState());
    QVariantMap viewsMap;
    viewsMap.insert(QStringLiteral("Views"), states);

    ZipDataSerializer archive(fileName);
    // The steps run from left to right and stop at the first that fails, so the error text is
    // asked for right after the failing step. The commit comes last, once both entries are
    // written.
    if (!archive.openForWriting(measurementsEntry, measurementsMagic, 1)
        || !archive.writeVariantMap(measurements)
        || !archive.openForWriting(viewsEntry, viewsMagic, 1) || !archive.writeVariantMap(viewsMap)
        || !archive.commit())
        return fail(archive.errorString());
    setModified(false);
    return true;
}

// The flag `modified` is what the workspace ends up with after the load. The two entries are
// independent: an archive with only one of them changes only the part that entry describes.
bool ColorimeterWorkspace::open(QString const &fileName, QString *errorString, bool modified)
{
    auto fail = [&](QString const &message) {
        if (errorString)
            *errorString = message;
        return false;
    };
    // Everything is read and checked first; the workspace changes only
    // when the archive could be used.
    ZipDataSerializer archive(fileName);
    bool viewsPresent = false;
    QVariantMap states;
    if (archive.openForReading(viewsEntry, viewsMagic, 1, 1)) {
        QVariantMap map;
        if (!archive.readVariantMap(map))
            return fail(archive.errorString());
        viewsPresent = true;
        // A map without the "Views" key gives an empty map, and then no view has its state
        // restored.
        states = map.value(QStringLiteral("Views")).toMap();
    } else if (archive.failure() == ZipDataSerializer::NoArchive
               || archive.failure() == ZipDataSerializer::Damaged) {
        // Only an unusable archive ends the call here. A views entry that is merely missing, or of
        // another kind or version, leaves `viewsPresent` false and the measurements are still
        // read.
        return fail(archive.errorString());
    }
    ReadMeasurements read;
    QString error;
    if (!readMeasurements(archive, read, &error))
        return fail(error);

    // From here to setLoading(false) there is no return, so the two calls stay paired. A new early
    // exit in between would leave the workspace loading.
    setLoading(true);
    if (viewsPresent) {
        for (Application::IView *view : views(0)) {
            if (!view)
                continue;
            // A view the archive does not name keeps the state it has.
            auto const state = states.constFind(view->name());
            if (state != states.constEnd())
                view->restoreState(state.value().toByteArray());
        }
    }
    if (read.present) {
        QVariantMap const &map = read.map;
        Application::SerializationContext &context = *read.context;
        // Opening replaces the measurements, where fileImport() adds to them. The clearing waits
        // until the entry is known to be readable.
        d->project->clear();
        auto reading
            = [&](QString const &key) { return context.deserializeReading(map.value(key)); };
        if (map.contains(QStringLiteral("DominantWavelengthReference")))
            setDominantWavelengthReference(reading(QStringLiteral("DominantWavelengthReference")));
        if (map.contains(QStringLiteral("LabSample2")))
            setLabSample2(reading(QStringLiteral("LabSample2")));
        if (map.contains(QStringLiteral("LuvSample2")))
            setLuvSample2(reading(QStringLiteral("LuvSample2")));
        if (map.contains(QStringLiteral("RGBColorProfile"))) {
            Spectrane::ColorProfile profile;
            map.value(QStringLiteral("RGBColorProfile")) >> profile;
            // An empty profile becomes a null pointer, so the setter gets "no profile" rather than
            // a profile without content. The matching function below is treated the same way.
            setRGBColorProfile(profile.isEmpty() ? Spectrane::ColorProfilePtr()
                                                 : Spectrane::ColorProfilePtr::create(profile));
        }
        if (map.contains(QStringLiteral("CRIReference")))
            setCRIReference(reading(QStringLiteral("CRIReference")));
        if (map.contains(QStringLiteral("ColorMatchingFunction"))) {
            Spectrane::ColorMatchingFunction function;
            map.value(QStringLiteral("ColorMatchingFunction")) >> function;
            setColorMatchingFunction(function.isEmpty()
                                         ? Spectrane::ColorMatchingFunctionPtr()
                                         : Spectrane::ColorMatchingFunctionPtr::create(function));
        }
        if (read.project) {
            // The list is taken as a copy before the project read back is cleared, as the
            // measurements move from that project into the workspace's own.
            Application::IMeasurementList const measurements = read.project->measurements();
            bool shown = false;
            for (Application::IMeasurementPtr const &measurement : measurements)
                if (measurement && autoShowFields(measurement))
                    shown = true;
            read.project->clear();
            d->project->addMeasurements(measurements);
            updateTemporalCache();
            // The event is posted, not sent, so the Data view handles it once control is back in
            // the event loop, after loading has ended. Qt owns and deletes the posted event.
            if (shown)
                if (auto *data
                    = dynamic_cast<QObject *>(IWorkspace::view(QStringLiteral("Data"), 0)))
                    QCoreApplication::postEvent(data, new QEvent(ViewEvents::synchronize()));
        }
    }
    // Set after the steps above, so the caller's value is the last one set here.
    setModified(modified);
    setLoading(false);
    return true;
}

bool ColorimeterWorkspace::fileImport()
{
    QSettings settings;
    QString start = settings
                        .value(QStringLiteral("WorkspaceDefaultPath"),
                               QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                        .toString();
    // The setting names the archive last opened or saved: start in its folder.
    QFileInfo const startInfo(start);
    // A folder, or a path that no longer exists, is passed to the dialog as it stands.
    if (startInfo.isFile())
        start = startInfo.absolutePath();
    QString const readingsFilter = tr("Readings (*.pexa)");
    QString const spectralFilter = tr("Spectral Text Files (*.csv *.txt)");
    QString selected;
    QString const fileName = workspaceDialogs().getOpenFileName(
        this, tr("Import File"), start, readingsFilter + QStringLiteral(";; ") + spectralFilter,
        &selected);
    if (fileName.isEmpty())
        return false;
    setLoading(true);
    bool done = false;
    // The kind of file follows from the chosen filter, not from the file's extension. The
    // comparison works in every language because the dialog was given these same translated
    // strings.
    if (selected == readingsFilter) {
        ZipDataSerializer archive(fileName);
        ReadMeasurements read;
        QString error;
        // Both tests are needed: an archive without a usable measurements entry reads as true but
        // leaves the project null.
        if (readMeasurements(archive, read, &error) && read.project) {
            Application::IMeasurementList const measurements = read.project->measurements();
            bool shown = false;
            for (Application::IMeasurementPtr const &measurement : measurements)
                if (measurement && autoShowFields(measurement))
                    shown = true;
            read.project->clear();
            d->project->addMeasurements(measurements);
            updateTemporalCache();
            if (shown)
                if (auto *data
                    = dynamic_cast<QObject *>(IWorkspace::view(QStringLiteral("Data"), 0)))
                    QCoreApplication::postEvent(data, new QEvent(ViewEvents::synchronize()));
            done = true;
        }
    } else if (selected == spectralFilter) {
        done = loadSpectrumFromFile(fileName);
    }
    // A failed import leaves the modified flag as it was.
    if (done)
        setModified(true);
    setLoading(false);
    return false;
}

// Makes one reading from the file, stamped with the file's modification time and named after the
// file. baseName() stops at the first dot, so "lamp.2.csv" gives "lamp".
bool ColorimeterWorkspace::loadSpectrumFromFile(QString const &fileName)
{
    QString name;
    Spectrane::Spectrum const spectrum = Spectrane::Spectrum::fromFile(fileName, name);
    if (!spectrum.isValid())
        return false;
    QFileInfo const info(fileName);
    Meter::IReadingPtr reading(new Colorimeter::SpectralReading(
        QSharedPointer<Spectrane::Spectrum>::create(spectrum), info.lastModified()));
    addReading(reading, info.baseName());
    return true;
}

// Splits the file at commas and adds its X, Y and Z curves as three separate readings, in that
// order, with one common time stamp and an empty name.
bool ColorimeterWorkspace::loadCMFFromFile(QString const &fileName)
{
    bool ok = true;
    Spectrane::ColorMatchingFunction const function
        = Spectrane::ColorMatchingFunction::fromFile(fileName, QLatin1Char(','), &ok);
    if (!ok || !function.isValid())
        return false;
    QDateTime const stamp = QFileInfo(fileName).lastModified();
    QList<Meter::IReadingPtr> readings;
    for (Spectrane::Spectrum const &spectrum : { function.X(), function.Y(), function.Z() })
        readings << Meter::IReadingPtr(new Colorimeter::SpectralReading(
            QSharedPointer<Spectrane::Spectrum>::create(spectrum), stamp));
    for (Meter::IReadingPtr const &reading : qAsConst(readings))
        addReading(reading, QString());
    return true;
}

// Only the page now on top of the stacked layout is asked. True means that the view was handed the
// request, not that a file was written.
bool ColorimeterWorkspace::fileExport()
{
    auto *view = dynamic_cast<Application::IView *>(d->stackedLayout->currentWidget());
    if (!view)
        return false;
    view->exportData();
    return true;
}

// The public key comes from the key file of the setting
// "Signing/PublicKeyFile" (the development key beside the program without
// it); a key that cannot be read fails the check and says so.
void ColorimeterWorkspace::authenticateExportFile()
{
    QString const fileName = workspaceDialogs().getOpenFileName(
        this, tr("Export File"), QDir::currentPath(),
        tr("Comma Separated Values (*.csv);;Tab Seperated Text (*.txt)"), nullptr);
    QString const title = QStringLiteral("Authenticate");
    // Creating the QFile opens nothing, so an empty name from a cancelled dialog does no harm
    // before the test below. Text mode turns CR LF into LF while reading.
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QString const key = Crypt::KeyFiles::publicKey();
    // A key of nothing but white space counts as unreadable as well.
    if (key.trimmed().isEmpty()) {
        workspaceDialogs().showMessage(
            this, QMessageBox::Critical, title,
            QStringLiteral("Validation failed\n\nThe public key could not be read (setting "
                           "\"Signing/PublicKeyFile\": %1).")
                .arg(Crypt::KeyFiles::publicKeyPath()));
        return;
    }
    // Tested before readAll(), so an oversized file is not loaded into memory. The limit itself,
    // 67108864 bytes, still passes.
    if (file.size() > maximumExportSize) {
        workspaceDialogs().showMessage(this, QMessageBox::Critical, title,
                                       QStringLiteral("Validation failed"));
        return;
    }
    QString const text = textOf(file.readAll());
    bool const valid = Crypt::Security::authenticateMessage(
        key, text, QStringLiteral("-----BEGIN SIGNATURE-----"),
        QStringLiteral("-----END SIGNATURE-----"));
    workspaceDialogs().showMessage(this, QMessageBox::Critical, title,
                                   valid ? QStringLiteral("Validation succeeded")
                                         : QStringLiteral("Validation failed"));
}

} // namespace Pexaro
