/*
 * Reads and writes a meter's images as one set, either as entries of a zip protected by a password
 * or as separate files in a folder. Opening gathers candidate files, picks one, reads the
 * configuration image first and uses it to find the companion images, which become typed records
 * and archive items. Saving goes the other way, from held records to named images. Both storage
 * forms share the naming helpers, readCompanions() and forEachImage(), which reach the storage
 * only through a read or write callback. The pointer to the command layer may be null, as an
 * archive also works without a meter.
 */
#include "kvarchive.h"

#include "internal/kvcolorimeterprivate.h"
#include "kvarchiveitems.h"
#include "kvchromaticitycorrection.h"
#include "kvconfiguration.h"
#include "kvlookupdata.h"
#include "kvradiometriccorrection.h"
#include "kvreferencedata.h"
#include "kvsetup.h"
#include "kvsystemcorrection.h"
#include "kvwavelengthcorrection.h"

#include <meter/imetercorrectionfactors.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <functional>

namespace Tovani {

namespace Internal {

namespace {

char const *const DefaultPassword = "qotwbyaPLXmfsHK3";

// No instrument image is larger than this; anything bigger is not read into
// memory (a hostile zip entry may inflate to any size).
constexpr qint64 MaxImageSize = 64 * 1024;

QString const ArchiveSuffix = QStringLiteral("archive");
QString const NewConfigSuffix = QStringLiteral("kvconfig");
QString const OldConfigSuffix = QStringLiteral("cfg");

// Both arguments index archiveExtensions without a check here, so set must be ArchiveOldSet or
// ArchiveNewSet and kind one of the image kinds of that table.
QString extension(int set, int kind)
{
    return QLatin1String(archiveExtensions[set][kind]);
}

// Serial numbers are text up to the first zero byte.
QString serialText(QByteArray const &serial)
{
    // The field may be padded: "A12" followed by zero bytes gives "A12". Without a zero byte
    // indexOf() returns -1 and the whole array is the text.
    int const end = serial.indexOf('\0');
    return QString::fromUtf8(end < 0 ? serial : serial.left(end));
}

// Model number 410 and serial "A12" give "410A12". Nothing separates the two parts, so the name
// cannot be split back into them with certainty.
QString baseName(int modelNumber, QByteArray const &serial)
{
    return QString::number(modelNumber) + serialText(serial);
}

// Item names are formed from the serial number inside an image, which comes
// from outside. They must stay plain names within the target folder.
bool isPlainName(QString const &name)
{
    // A slash or backslash would lead into another folder, and a colon can name a drive or a
    // stream on Windows. One such character, or a control character, anywhere refuses the whole
    // name.
    for (QChar const c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    // The two dot names hold no forbidden character but mean the folder itself and its parent, so
    // they need a test of their own.
    return name != QLatin1String(".") && name != QLatin1String("..");
}

// A source of named images: a zip archive or a folder.
using ImageReader = std::function<QByteArray(QString const &name)>;

// Returns the content of the device, or an empty array when it exceeds MaxImageSize. Asking for
// one byte more than the limit tells the two cases apart without reading the rest: an image of
// 65536 bytes is accepted, while a longer one yields 65537 and is refused. The readers built on
// this use an empty array for "no such image" as well.
QByteArray readLimited(QIODevice &device)
{
    QByteArray const bytes = device.read(MaxImageSize + 1);
    return bytes.size() > MaxImageSize ? QByteArray() : bytes;
}

} // namespace

// Holds the state behind KVArchive together with the steps of opening and saving. The open
// functions fill the record members, and the configuration can also be set from outside. A null
// pointer, or a position absent from a map, means that no usable image was stored.
class KVArchivePrivate
{
public:
    KVArchivePrivate(KVArchive *owner, KVColorimeterPrivate *commandLayer)
        : owner(owner)
        , commandLayer(commandLayer)
    { }

    void resetImages();
    void rebuildCorrectionFactors();
    void collectArchiveFiles(QString const &path, QStringList &candidates) const;
    bool openCandidates(QStringList const &candidates);
    bool openPackedArchive(QString const &path);
    bool openUnpackedArchive(int set, QString const &path);
    void readCompanions(int set, QString const &base, ImageReader const &read, bool &listed);
    bool savePackedArchive(QString const &path) const;
    bool saveUnpackedArchive(QString const &path) const;
    // Writes each held, non-empty image under its name, in archive order.
    void forEachImage(QString const &base,
                      std::function<void(QString const &, QByteArray const &)> const &write) const;

    // Not owned; openUnpackedArchive() stores the configuration through it.
    KVArchive *owner;
    // Not owned, and null for an archive made without a meter, so it is tested before use.
    KVColorimeterPrivate *commandLayer;
    QList<Meter::MeterArchiveItemPtr> savedItems;
    QList<Meter::MeterArchiveItemPtr> openedItems;
    // Keyed by the type that correctionFactors() is asked for.
    QMap<int, QSharedPointer<Meter::IMeterCorrectionFactors>> correctionFactors;
    QString errorText;
    // Set by openCandidates(): true after a zip archive opened, false after a zip that failed or a
    // configuration file.
    bool packed = false;
    QSharedPointer<Colorimeter::IColorimeterConfiguration> configuration;
    QSharedPointer<Colorimeter::IColorimeterSetup> setup;
    QSharedPointer<Colorimeter::ISystemCorrection> systemCorrection;
    QSharedPointer<Colorimeter::IChromaticityCorrection> chromaticityCorrection;
    QSharedPointer<Colorimeter::IWavelengthCorrection> wavelengthCorrection;
    QSharedPointer<Colorimeter::IColorimeterReferenceData> referenceData;
    // Keyed by the position in the configuration's accessory list, as the apertures below are by
    // that in its aperture list.
    QMap<short, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>> accessories;
    QMap<short, QSharedPointer<Colorimeter::IApertureRadiometricCorrection>> apertures;
    QSharedPointer<Colorimeter::IColorimeterLookupData> lookupData;
};

// Drops the records of an earlier opening. Companions are stored only when found, so without this
// a set that lacks a lookup table would go on showing the one read before.
void KVArchivePrivate::resetImages()
{
    configuration.reset();
    setup.reset();
    systemCorrection.reset();
    chromaticityCorrection.reset();
    wavelengthCorrection.reset();
    referenceData.reset();
    accessories.clear();
    apertures.clear();
    lookupData.reset();
}

void KVArchivePrivate::rebuildCorrectionFactors()
{
    // The sets are made over the records just read; none are made here, so
    // sets of earlier records are dropped rather than left stale.
    correctionFactors.clear();
}

// Appends the files at or under path that look like archives or configurations, calling itself for
// what a folder holds. A path that does not exist is neither folder nor file and adds nothing.
void KVArchivePrivate::collectArchiveFiles(QString const &path, QStringList &candidates) const
{
    QFileInfo const info(path);
    if (info.isDir()) {
        QStringList const filters { QStringLiteral("*.%1").arg(ArchiveSuffix),
                                    QStringLiteral("*.%1").arg(NewConfigSuffix),
                                    QStringLiteral("*.%1").arg(OldConfigSuffix) };
        QDir const folder(path);
        // Without QDir::AllDirs the name filters apply to folders too, so only subfolders whose
        // own names match are entered. Sorting by name makes the order repeatable, and with it the
        // choice in openCandidates().
        QFileInfoList const entries
            = folder.entryInfoList(filters, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                   QDir::Name | QDir::IgnoreCase);
        for (QFileInfo const &entry : entries) {
            // Links are not followed into folders: a loop would never end.
            if (entry.isDir() && entry.isSymLink())
                continue;
            collectArchiveFiles(entry.filePath(), candidates);
        }
    } else if (info.isFile()) {
        // This is the text after the last dot, and it only has to begin with a known suffix. A
        // file given directly as x.cfg2 passes, though the filters above would not list it.
        QString const suffix = info.suffix();
        if (suffix.startsWith(ArchiveSuffix) || suffix.startsWith(NewConfigSuffix)
            || suffix.startsWith(OldConfigSuffix))
            candidates.append(info.filePath());
    }
}

// Opens one candidate only. A zip archive goes before a configuration file wherever it stands in
// the list: from a.cfg and b.archive, b.archive is opened. The first match is final; when it
// cannot be read, the others are not tried.
bool KVArchivePrivate::openCandidates(QStringList const &candidates)
{
    for (QString const &candidate : candidates) {
        if (QFileInfo(candidate).suffix().startsWith(ArchiveSuffix)) {
            packed = openPackedArchive(candidate);
            return packed;
        }
    }
    for (QString const &candidate : candidates) {
        QString const suffix = QFileInfo(candidate).suffix();
        // The suffix tells the two naming sets apart, and the set then selects the suffixes by
        // which readCompanions() looks for the other images.
        int set = -1;
        if (suffix.startsWith(NewConfigSuffix))
            set = ArchiveNewSet;
        else if (suffix.startsWith(OldConfigSuffix))
            set = ArchiveOldSet;
        if (set < 0)
            continue;
        bool const result = openUnpackedArchive(set, candidate);
        packed = false;
        return result;
    }
    return false;
}

// Reads the images that belong to a configuration, asking the reader for names formed from base.
// The configuration must be stored beforehand, because the sizes of its accessory and aperture
// lists tell how many positions to try. An image that is missing, or whose record reports itself
// empty, is skipped without failing the opening. The listed flag is only raised here, so a true
// value from the caller stays.
void KVArchivePrivate::readCompanions(int set, QString const &base, ImageReader const &read,
                                      bool &listed)
{
    // Handles a kind of image that occurs once: name, bytes, record, then item. The item comes
    // last, so none is made for an image whose record was refused.
    auto const single = [&](int kind, auto store) {
        QString const ext = extension(set, kind);
        QString const name = archiveItemName(base, ext);
        QByteArray const bytes = read(name);
        if (bytes.isEmpty())
            return;
        if (!store(bytes))
            return;
        if (makeArchiveItem(set, ext, name, bytes, openedItems))
            listed = true;
    };
    // Stores the record in its member only when it does not report itself empty; otherwise the
    // member keeps what it had.
    auto const accept = [](auto record, auto &slot) {
        if (record->isEmpty())
            return false;
        slot = record;
        return true;
    };

    single(ArchiveSetup,
           [&](QByteArray const &b) { return accept(QSharedPointer<KVSetup>::create(b), setup); });
    single(ArchiveSystemCorrection, [&](QByteArray const &b) {
        return accept(QSharedPointer<KVSystemCorrection>::create(b), systemCorrection);
    });
    single(ArchiveChromaticityCorrection, [&](QByteArray const &b) {
        return accept(QSharedPointer<KVChromaticityCorrection>::create(b), chromaticityCorrection);
    });
    single(ArchiveWavelengthCorrection, [&](QByteArray const &b) {
        return accept(QSharedPointer<KVWavelengthCorrection>::create(b), wavelengthCorrection);
    });

    // Positions come from the configuration's lists; names on disk are never
    // parsed for them.
    auto const positioned = [&](int kind, int count, auto &map, auto make) {
        QString const ext = extension(set, kind);
        // With three accessories in the configuration, positions 0, 1 and 2 are asked for. A gap
        // is passed over and not taken as the end, so the map may come to hold 0 and 2 only.
        for (int position = 0; position < count; ++position) {
            QString const name = archiveItemName(base, ext, position);
            QByteArray const bytes = read(name);
            if (bytes.isEmpty())
                continue;
            auto record = make(bytes);
            if (record->isEmpty())
                continue;
            map.insert(short(position), record);
            if (Meter::MeterArchiveItemPtr item
                = makeArchiveItem(set, ext, name, bytes, openedItems)) {
                // The position goes into the item as well, because the map key is not visible to a
                // user of openedItems().
                item->index = short(position);
                listed = true;
            }
        }
    };
    // The records are made as interface pointers, since that is the value type of the map they are
    // inserted into.
    positioned(ArchiveAccessoryCorrection, configuration->accessories().size(), accessories,
               [](QByteArray const &b) {
                   return QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>(
                       new KVAccessoryRadiometricCorrection(b));
               });
    positioned(ArchiveApertureCorrection, configuration->apertures().size(), apertures,
               [](QByteArray const &b) {
                   return QSharedPointer<Colorimeter::IApertureRadiometricCorrection>(
                       new KVApertureRadiometricCorrection(b));
               });

    single(ArchiveReferenceTables, [&](QByteArray const &b) {
        return accept(QSharedPointer<KVReferenceData>::create(b), referenceData);
    });
    single(ArchiveLookupTables, [&](QByteArray const &b) {
        return accept(QSharedPointer<KVLookupData>::create(b), lookupData);
    });
}

// Opens a zip archive. The configuration entry is looked up by the archive's file name up to the
// first dot, the companions by the model and serial number found inside that configuration. This
// function replaces no record until the configuration has been read and the name formed from it
// has proved plain.
bool KVArchivePrivate::openPackedArchive(QString const &path)
{
    QFileInfo const info(path);
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    // Kept in a variable because the reader below passes constData(), which points into this
    // array.
    QByteArray const secret = KVArchive::password();

    // Works on the zip's current-file mark and holds references to local variables, so it reads
    // one entry at a time and must not be kept beyond this function.
    ImageReader const readEntry = [&zip, &secret](QString const &name) -> QByteArray {
        if (!zip.setCurrentFile(name, QuaZip::csSensitive))
            return QByteArray();
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly, secret.constData()))
            return QByteArray();
        QByteArray const bytes = readLimited(entry);
        entry.close();
        // A wrong password or damaged data shows as a failed check on close.
        if (entry.getZipError() != UNZ_OK)
            return QByteArray();
        return bytes;
    };

    QString const configName = archiveItemName(info.baseName(), NewConfigSuffix);
    QByteArray const configBytes = readEntry(configName);
    auto const record = QSharedPointer<KVConfiguration>::create(configBytes);
    if (record->isEmpty())
        return false;
    QString const base = baseName(record->modelNumber(), record->serialNumber());
    if (!isPlainName(base))
        return false;

    // Stored before readCompanions(), which takes the list sizes from it.
    configuration = record;
    // The item pointer, turned into a bool, is the first part of the answer: the opening succeeds
    // when at least one image became an item.
    bool listed = bool(
        makeArchiveItem(ArchiveNewSet, NewConfigSuffix, configName, record->data(), openedItems));
    readCompanions(ArchiveNewSet, base, readEntry, listed);
    rebuildCorrectionFactors();
    return listed;
}

// Opens a configuration file with its companions beside it in the same folder. The base name is
// that of the file up to the first dot, 410A12.kvconfig giving 410A12, and not the serial number
// inside, so a set stays readable when its files are renamed together.
bool KVArchivePrivate::openUnpackedArchive(int set, QString const &path)
{
    QFileInfo const info(path);
    QDir const folder = info.absoluteDir();
    QString const base = info.fileName().section(QLatin1Char('.'), 0, 0);

    // Takes names relative to the configuration's folder. A file that cannot be opened counts as
    // absent.
    ImageReader const readFile = [&folder](QString const &name) -> QByteArray {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return readLimited(file);
    };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray const configBytes = readLimited(file);
    file.close();
    auto const record = QSharedPointer<KVConfiguration>::create(configBytes);
    if (record->isEmpty())
        return false;

    owner->setConfiguration(record);
    bool listed = bool(makeArchiveItem(set, extension(set, ArchiveConfiguration), info.fileName(),
                                       record->data(), openedItems));
    readCompanions(set, base, readFile, listed);
    rebuildCorrectionFactors();
    return listed;
}

// Serves both forms of saving; the callback decides where the bytes go. The configuration is not
// passed to it, as the callers write that image first themselves. Names use the suffixes of
// ArchiveNewSet, also for records that were opened from the old set.
void KVArchivePrivate::forEachImage(
    QString const &base,
    std::function<void(QString const &, QByteArray const &)> const &write) const
{
    // The position -1 stands for a kind that occurs once. Null and empty records are passed over.
    auto const put = [&](auto const &record, int kind, int position = -1) {
        if (record && !record->isEmpty())
            write(archiveItemName(base, extension(ArchiveNewSet, kind), position), record->data());
    };
    put(systemCorrection, ArchiveSystemCorrection);
    put(chromaticityCorrection, ArchiveChromaticityCorrection);
    put(wavelengthCorrection, ArchiveWavelengthCorrection);
    // QMap iterates in ascending key order, so the positions are written sorted. Negative keys are
    // left out, since -1 already means "no position" in put.
    for (auto it = accessories.cbegin(); it != accessories.cend(); ++it) {
        if (it.key() >= 0)
            put(it.value(), ArchiveAccessoryCorrection, it.key());
    }
    for (auto it = apertures.cbegin(); it != apertures.cend(); ++it) {
        if (it.key() >= 0)
            put(it.value(), ArchiveApertureCorrection, it.key());
    }
    put(referenceData, ArchiveReferenceTables);
    put(lookupData, ArchiveLookupTables);
}

// Writes a new zip at path and creates missing folders above it. The checks stand before the zip
// is opened because mdCreate replaces an existing file: a save refused for its configuration or
// its name leaves the earlier archive as it was.
bool KVArchivePrivate::savePackedArchive(QString const &path) const
{
    QFileInfo const info(path);
    QDir().mkpath(info.absolutePath());
    if (!configuration)
        return false;
    // An empty configuration gives no serial number, and the base is then the model number alone.
    QString const serial
        = configuration->isEmpty() ? QString() : serialText(configuration->serialNumber());
    QString const base = QString::number(configuration->modelNumber()) + serial;
    if (!isPlainName(base))
        return false;

    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    // Comes from the same source that openPackedArchive() asks, so the archive can be read again
    // as long as the setting is unchanged.
    QByteArray const secret = KVArchive::password();
    // Declared after the zip and therefore destroyed before it. The zip's destructor then closes
    // the archive and writes its directory, without which readers could not find the entries.
    QuaZipFile entry(&zip);
    auto const write = [&entry, &secret](QString const &name, QByteArray const &bytes) {
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name), secret.constData(), 0, 8, -1,
                        false, -15, 8, 0))
            return;
        entry.write(bytes);
        entry.close();
    };
    if (!configuration->isEmpty())
        write(archiveItemName(base, NewConfigSuffix), configuration->data());
    forEachImage(base, write);
    return true;
}

// Writes the images as separate files. When path names a file, only its folder is used; the names
// come from the model and serial number of the configuration.
bool KVArchivePrivate::saveUnpackedArchive(QString const &path) const
{
    QFileInfo const info(path);
    QDir const folder = info.isDir() ? QDir(info.absoluteFilePath()) : info.absoluteDir();
    if (!configuration)
        return false;
    QString base;
    if (!configuration->isEmpty()) {
        base = baseName(configuration->modelNumber(), configuration->serialNumber());
        if (!isPlainName(base))
            return false;
    }
    auto const write = [&folder](QString const &name, QByteArray const &bytes) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(bytes);
        file.close();
    };
    if (!configuration->isEmpty())
        write(archiveItemName(base, NewConfigSuffix), configuration->data());
    forEachImage(base, write);
    return true;
}

} // namespace Internal

KVArchive::KVArchive()
    : d(new Internal::KVArchivePrivate(this, nullptr))
{ }

KVArchive::KVArchive(Internal::KVColorimeterPrivate *commandLayer)
    : d(new Internal::KVArchivePrivate(this, commandLayer))
{ }

KVArchive::~KVArchive()
{
    // The sets may still look at the records while they go.
    d->correctionFactors.clear();
    delete d;
}

// Prefers the value in the settings and falls back to the built-in one when that is absent or
// empty. It is read afresh on each call, so a changed setting takes effect at the next opening or
// saving.
QByteArray KVArchive::password()
{
    QSettings settings;
    QByteArray const value = settings.value(QStringLiteral("Archive/Password")).toString().toUtf8();
    return value.isEmpty() ? QByteArray(Internal::DefaultPassword) : value;
}

bool KVArchive::isConnected() const
{
    return d->commandLayer && d->commandLayer->isOpen();
}

bool KVArchive::download()
{
    // Only an archive over an open meter can read its images.
    d->errorText.clear();
    return false;
}

bool KVArchive::upload(QList<Meter::MeterArchiveItemPtr>)
{
    d->errorText.clear();
    return false;
}

bool KVArchive::upload(QString const &, short)
{
    d->errorText.clear();
    return false;
}

// Gathers candidates in the order of the paths. Still one archive or configuration is opened from
// all of them together, not one for each path.
bool KVArchive::open(QStringList const &paths)
{
    d->errorText.clear();
    d->openedItems.clear();
    QStringList candidates;
    for (QString const &path : paths)
        d->collectArchiveFiles(path, candidates);
    return d->openCandidates(candidates);
}

bool KVArchive::open(QString const &path)
{
    d->errorText.clear();
    d->openedItems.clear();
    // Done before the search, so an opening that fails leaves no records of an earlier one behind.
    d->resetImages();
    QStringList candidates;
    d->collectArchiveFiles(path, candidates);
    return d->openCandidates(candidates);
}

// For a folder the packed argument chooses the form. For a file path the suffix decides and packed
// is not looked at: a suffix beginning with "archive" gives a zip, another one gives separate
// files in the folder of that path.
bool KVArchive::save(QString const &path, bool packed)
{
    d->errorText.clear();
    QFileInfo const info(path);
    if (info.isDir()) {
        if (!packed)
            return d->saveUnpackedArchive(path);
        // The file is named after the meter when there is one, else after the
        // archive's own configuration.
        int modelNumber = 0;
        QByteArray serial;
        KVConfiguration const *meterConfig = d->commandLayer ? d->commandLayer->config() : nullptr;
        if (meterConfig) {
            modelNumber = meterConfig->modelNumber();
            serial = meterConfig->serialNumber();
        } else if (d->configuration) {
            modelNumber = d->configuration->modelNumber();
            serial = d->configuration->serialNumber();
        } else {
            return false;
        }
        // This form of arg() replaces the three markers in one pass, so a serial number that
        // contains "%3" is not expanded again. Model number 410 with serial "A12" gives
        // 410A12.archive.
        QString const name = QStringLiteral("%1%2.%3").arg(
            QString::number(modelNumber), Internal::serialText(serial), Internal::ArchiveSuffix);
        // Tested before the name joins the path, since a slash in the serial number would lead out
        // of the chosen folder.
        if (!Internal::isPlainName(name))
            return false;
        return d->savePackedArchive(QDir(path).filePath(name));
    }
    if (info.suffix().startsWith(Internal::ArchiveSuffix))
        return d->savePackedArchive(path);
    return d->saveUnpackedArchive(path);
}

// Looks in the folder for a file named after the meter, first as a configuration, then as a zip.
// Only the name is compared; the file is not opened. Without a command layer there is no name to
// look for.
bool KVArchive::containsArchive(QString const &folder) const
{
    if (!d->commandLayer)
        return false;
    QString const model = QString::number(d->commandLayer->modelNumber());
    QString const serial = Internal::serialText(d->commandLayer->serialNumber());
    for (QString const &suffix : { Internal::NewConfigSuffix, Internal::ArchiveSuffix }) {
        QString const name
            = QCoreApplication::translate("QObject", "%1%2.%3").arg(model, serial, suffix);
        QFileInfo const info(QDir::cleanPath(folder + QDir::separator() + name));
        if (info.exists() && info.isFile())
            return true;
    }
    return false;
}

bool KVArchive::supportsPackage() const
{
    return true;
}

bool KVArchive::isPacked() const
{
    return d->packed;
}

// The untranslated result is "Configuration (*.archive *.kvconfig *.cfg)", the form that Qt file
// dialogs take.
QString KVArchive::filter() const
{
    return QCoreApplication::translate("QObject", "Configuration (*.%1 *.%2 *.%3)")
        .arg(Internal::ArchiveSuffix, Internal::NewConfigSuffix, Internal::OldConfigSuffix);
}

QString KVArchive::errorString() const
{
    return d->errorText;
}

QList<Meter::MeterArchiveItemPtr> KVArchive::savedItems() const
{
    return d->savedItems;
}

QList<Meter::MeterArchiveItemPtr> KVArchive::openedItems() const
{
    return d->openedItems;
}

short KVArchive::correctionFactorsCount() const
{
    return short(d->correctionFactors.size());
}

QList<QSharedPointer<Meter::IMeterCorrectionFactors>> KVArchive::correctionFactorsList() const
{
    return d->correctionFactors.values();
}

QSharedPointer<Meter::IMeterCorrectionFactors> KVArchive::correctionFactors(int type) const
{
    return d->correctionFactors[type];
}

QSharedPointer<Colorimeter::IColorimeterConfiguration> KVArchive::configuration() const
{
    return d->configuration;
}

QSharedPointer<Colorimeter::IColorimeterSetup> KVArchive::setup() const
{
    return d->setup;
}

QSharedPointer<Colorimeter::ISystemCorrection> KVArchive::systemCorrection() const
{
    return d->systemCorrection;
}

QSharedPointer<Colorimeter::IChromaticityCorrection> KVArchive::chromaticityCorrection() const
{
    return d->chromaticityCorrection;
}

// The index is not used, as the archive holds a single wavelength correction.
QSharedPointer<Colorimeter::IWavelengthCorrection> KVArchive::wavelengthCorrection(short) const
{
    return d->wavelengthCorrection;
}

QSharedPointer<Colorimeter::IApertureRadiometricCorrection>
KVArchive::apertureRadiometricCorrection(short position) const
{
    return d->apertures[position];
}

QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>
KVArchive::accessoryRadiometricCorrection(short position) const
{
    return d->accessories[position];
}

QSharedPointer<Colorimeter::IColorimeterReferenceData> KVArchive::referenceData() const
{
    return d->referenceData;
}

QSharedPointer<Colorimeter::IColorimeterLookupData> KVArchive::lookupData() const
{
    return d->lookupData;
}

// Can be const because the record lives behind d, and the constness of the archive does not extend
// to what d points to.
void KVArchive::setConfiguration(
    QSharedPointer<Colorimeter::IColorimeterConfiguration> configuration) const
{
    d->configuration = configuration;
}

// Gives direct access to the map: a change through the reference shows at once in the getters
// above. The reference is valid only as long as the archive.
QMap<int, QSharedPointer<Meter::IMeterCorrectionFactors>> &KVArchive::correctionFactorsMap()
{
    return d->correctionFactors;
}

} // namespace Tovani
