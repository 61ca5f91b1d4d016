/*
 * Moves a meter's images between the attached meter, records held in memory, and files: one
 * password-protected zip or a folder of single images. download() and the open calls fill the held
 * records and an item list, then build the correction-factor sets over them. save() writes the
 * held records, while upload() of a list sends the items' own bytes. The state sits in
 * KVArchivePrivate, whose error text is cleared when a download, open, save or upload starts.
 * Permission to write into another meter must be given after opening or downloading, because both
 * withdraw it.
 */
#include "kvarchive.h"

#include "internal/kvarchiveprivate.h"
#include "kvarchiveitems.h"
#include "kvchromaticitycorrectionfactors.h"
#include "kvdarkcorrectionfactors.h"
#include "kvexposurelinearitycorrectionfactors.h"
#include "kvphotometriccorrectionfactors.h"
#include "kvrangecorrectionfactors.h"
#include "kvtemperaturelinearitycorrectionfactors.h"
#include <tovani/commands/kvcommandlayer.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvlookupdata.h>
#include <tovani/records/kvsetup.h>

#include <core/atomicfile.h>
#include <core/boundeddevice.h>
#include <core/userfile.h>
#include <meter/busyhelper.h>
#include <meter/imetercorrectionfactors.h>
#include <meter/safefilename.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <core/atomicfile.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <memory>
#include <vector>

namespace Tovani {

namespace Internal {

namespace {

char const *const DefaultPassword = "qotwbyaPLXmfsHK3";

// No instrument image is larger than this; anything bigger is not read into
// memory (a hostile zip entry may inflate to any size).
constexpr qint64 MaxImageSize = 64 * 1024;
// A packed archive holds a few dozen images; a file far larger is not one.
constexpr qint64 MaxArchiveFileSize = qint64(64) * 1024 * 1024;

// The suffixes carry no dot, as QFileInfo::suffix() returns them; the search filters and the file
// names add it.
QString const ArchiveSuffix = QStringLiteral("archive");
QString const NewConfigSuffix = QStringLiteral("kvconfig");
QString const OldConfigSuffix = QStringLiteral("cfg");

// The fixed context lets the free functions and both classes share one group of translations.
QString tr(char const *text)
{
    return QCoreApplication::translate("Tovani::KVArchive", text);
}

// Both numbers index the table directly, so they have to be the set and kind constants that belong
// to it.
QString extension(int set, int kind)
{
    return QLatin1String(archiveExtensions[set][kind]);
}

// Serial numbers are text up to the first zero byte.
QString serialText(QByteArray const &serial)
{
    // The bytes A, 1, 0, 0 give end = 2 and the text A1. A field without a zero byte is taken
    // whole, and one that begins with zero gives an empty text.
    int const end = serial.indexOf('\0');
    return QString::fromUtf8(end < 0 ? serial : serial.left(end));
}

// Names made of a model and serial number: the serial number comes from an
// image, from outside, and is cleaned by the suite's one rule.
QString meterName(int modelNumber, QByteArray const &serial)
{
    // Nothing separates the two parts: model 7 with a serial number that cleaning leaves as SN42
    // gives 7SN42. save() names a packed file this way and containsArchive() looks for the same
    // name, so a change of form here hides archives already saved.
    return QString::number(modelNumber) + Meter::safeFileNamePart(serialText(serial));
}

// The part of a file name before its suffix. A serial number may hold dots
// ("SN.42"): only the last dot starts the suffix.
QString stem(QFileInfo const &info)
{
    // For 7SN.42.kvconfig this gives 7SN.42, where baseName() would stop at the first dot and give
    // 7SN.
    return info.completeBaseName();
}

// Asks for one byte more than the limit, so that an oversized image shows without being read
// whole: with 65536 bytes allowed, 65537 returned bytes mean too large. The bytes are then dropped
// and a problem is set, which callers have to test before they use the bytes. The entry counts as
// present either way.
ArchiveEntry readLimited(QIODevice &device)
{
    ArchiveEntry entry;
    entry.present = true;
    entry.bytes = device.read(MaxImageSize + 1);
    if (entry.bytes.size() > MaxImageSize) {
        entry.bytes.clear();
        entry.problem = tr("it is larger than any instrument image");
    }
    return entry;
}

// Items start out selected, so a list handed straight to upload() is tried in full unless the
// caller deselects something first.
Meter::MeterArchiveItemPtr newItem(QString const &title, QString const &fileName, short index,
                                   QByteArray const &data)
{
    QSharedPointer<Meter::MeterArchiveItemEditor> item(new Meter::MeterArchiveItemEditor);
    item->title = title;
    item->fileName = fileName;
    item->index = index;
    item->data = data;
    item->selected = true;
    return item;
}

// The kinds an item or an upload names, in the order they are recognised.
enum UploadKind {
    UploadConfiguration,
    UploadSetup,
    UploadSystem,
    UploadChromaticity,
    UploadWavelength,
    UploadReference,
    UploadLookup,
    UploadAperture,
    UploadAccessory,
    UploadUnknown
};

// Accepts the extensions of the old and the new set alike. The single kinds must match exactly,
// letter case included, and are tested before the element kinds, so a suffix that equals a single
// kind's extension cannot be taken for an element.
UploadKind uploadKind(QString const &suffix)
{
    auto const is = [&suffix](int kind) {
        return suffix == extension(ArchiveOldSet, kind) || suffix == extension(ArchiveNewSet, kind);
    };
    if (is(ArchiveConfiguration))
        return UploadConfiguration;
    if (is(ArchiveSetup))
        return UploadSetup;
    if (is(ArchiveSystemCorrection))
        return UploadSystem;
    if (is(ArchiveChromaticityCorrection))
        return UploadChromaticity;
    if (is(ArchiveWavelengthCorrection))
        return UploadWavelength;
    if (is(ArchiveReferenceTables))
        return UploadReference;
    if (is(ArchiveLookupTables))
        return UploadLookup;
    // An element's name carries a position number after the extension, so an equality test would
    // miss it. Only the beginning is compared, and letter case is ignored.
    auto const begins = [&suffix](int kind) {
        return suffix.startsWith(extension(ArchiveOldSet, kind), Qt::CaseInsensitive)
            || suffix.startsWith(extension(ArchiveNewSet, kind), Qt::CaseInsensitive);
    };
    if (begins(ArchiveApertureCorrection))
        return UploadAperture;
    if (begins(ArchiveAccessoryCorrection))
        return UploadAccessory;
    return UploadUnknown;
}

// Apertures and accessories get no title here, because theirs is made by elementTitle() from the
// name in the record itself. An unknown kind gives an empty text too.
QString kindTitle(UploadKind kind)
{
    switch (kind) {
    case UploadConfiguration:
        return tr("Configuration");
    case UploadSetup:
        return tr("Setup");
    case UploadSystem:
        return tr("System Calibration");
    case UploadChromaticity:
        return tr("Chromaticity Calibration");
    case UploadWavelength:
        return tr("Spectral Calibration");
    case UploadReference:
        return tr("Reference Tables");
    case UploadLookup:
        return tr("Lookup Tables");
    default:
        return QString();
    }
}

QString uploadFailed(QString const &title)
{
    return tr("%1 - Upload Failed\n").arg(title);
}

QString elementTitle(QString const &name)
{
    return tr("%1 Calibration").arg(name);
}

// Why an item's bytes would not pass what a backup asks of what it reads;
// empty when they would. Each lookup table must be the one its place names
// and hold a function, by the proof a backup gives each table it reads: a
// table a backup took from another program's read (made before backups
// proved what they read), or one edited by hand, would otherwise be written
// into the meter, and every backup after it would fail on it.
QString contentRefusal(UploadKind kind, QByteArray const &bytes)
{
    // Only lookup tables are tested by content; for the other kinds the emptiness check in
    // uploadCopy() is what rejects bad bytes.
    if (kind != UploadLookup)
        return QString();
    auto const named = [](int place) {
        return tr("table %1 (%2)")
            .arg(place + 1)
            .arg(QString::fromLatin1(KVLookupData::blockName(CIEDataIds(place))));
    };
    // Each block is proved against its own place, and the loop goes on after a failure so that the
    // message can name them all. Blocks count from 0 and the text from 1: when place 2 holds block
    // 4, the line says that table 3 holds table 5 instead.
    KVLookupData const copy(bytes);
    QStringList others;
    QStringList empty;
    for (int id = 0; id < KVLookupData::BlockCount; ++id) {
        int held = 0;
        switch (KVLookupData::prove(CIEDataIds(id), copy.CIEData(CIEDataIds(id)), &held)) {
        case KVLookupData::BlockProof::AnotherBlock:
            others << tr("%1 of the archive holds table %2 instead").arg(named(id)).arg(held + 1);
            break;
        case KVLookupData::BlockProof::NoFunction:
            empty << named(id);
            break;
        case KVLookupData::BlockProof::ItsTable:
            break;
        }
    }
    // The blocks without a function share a single clause, placed after those that hold another
    // table; the clauses are then joined with semicolons into one line.
    if (!empty.isEmpty())
        others << tr("%1 of the archive holds no function, as no table a meter holds does")
                      .arg(empty.join(QStringLiteral(", ")));
    if (others.isEmpty())
        return QString();
    return tr("%1 not written: %2, so the archive is not a whole copy of them\n")
        .arg(kindTitle(kind), others.join(QStringLiteral("; ")));
}

// Each kind's upload of a copy made from an item's bytes. The copy goes to
// the meter; the command layer's record takes the bytes only after the
// meter verified them, and a record that refuses the bytes sends nothing.
bool uploadCopy(KVCommandLayer *layer, UploadKind kind, short index, QByteArray const &bytes)
{
    switch (kind) {
    case UploadConfiguration: {
        KVConfiguration copy(bytes);
        if (copy.isEmpty() || !layer->uploadConfig(&copy))
            return false;
        // The live record gets the bytes as the accepted copy holds them, and only on this path,
        // so a failed upload leaves it unchanged.
        layer->config()->setData(copy.data());
        return true;
    }
    case UploadSetup: {
        KVSetup *live = layer->setup();
        KVSetup copy(bytes);
        if (!live || copy.isEmpty())
            return false;
        // Equal bytes count as written without any transfer, so restoring a setup the meter
        // already has succeeds at once.
        if (copy.data() == live->data())
            return true;
        return layer->uploadSetup(&copy, true, true);
    }
    case UploadSystem: {
        // The shared pointer keeps the live record in existence across the upload, so that it can
        // still take the bytes afterwards.
        QSharedPointer<KVSystemCorrection> const live = layer->headCorrection();
        KVSystemCorrection copy(bytes);
        if (!live || copy.isEmpty() || !layer->uploadHeadCorrection(&copy))
            return false;
        live->setData(copy.data());
        return true;
    }
    case UploadChromaticity: {
        QSharedPointer<KVChromaticityCorrection> const live = layer->chromaticityCorrection();
        KVChromaticityCorrection copy(bytes);
        if (!live || copy.isEmpty() || !layer->uploadChromaticityCorrection(&copy))
            return false;
        live->setData(copy.data());
        return true;
    }
    case UploadReference: {
        KVReferenceData *live = layer->referenceData();
        KVReferenceData copy(bytes);
        if (!live || copy.isEmpty() || !layer->uploadReferenceData(&copy))
            return false;
        live->setData(copy.data());
        return true;
    }
    case UploadLookup: {
        KVLookupData *live = layer->lookupData();
        KVLookupData copy(bytes);
        if (!live || copy.isEmpty() || !layer->uploadLookupData(&copy))
            return false;
        live->setData(copy.data());
        return true;
    }
    case UploadWavelength: {
        // The configuration's bandwidths must list slot 0.
        if (!layer->wavelengthCorrections().contains(0))
            return false;
        KVWavelengthCorrection copy(bytes);
        if (copy.isEmpty() || !layer->uploadWavelengthCorrection(0, &copy))
            return false;
        layer->storeWavelengthCorrection(0, copy.data());
        return true;
    }
    case UploadAperture: {
        // A position the layer does not list is refused before anything is sent. This catches an
        // item from an archive whose meter had more apertures than the attached one; accessories
        // are guarded the same way below.
        if (!layer->apertureCorrections().contains(index))
            return false;
        KVApertureRadiometricCorrection copy(bytes);
        if (copy.isEmpty() || !layer->uploadApertureCorrection(index, &copy))
            return false;
        layer->storeApertureCorrection(index, copy.data());
        return true;
    }
    case UploadAccessory: {
        if (!layer->accessoryCorrections().contains(index))
            return false;
        KVAccessoryRadiometricCorrection copy(bytes);
        if (copy.isEmpty() || !layer->uploadAccessoryCorrection(index, &copy))
            return false;
        layer->storeAccessoryCorrection(index, copy.data());
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// No correction-factor sets are made yet: they need the owner's shared pointer and a
// configuration, neither of which is there during construction. rebuildCorrectionFactors() makes
// them after an open or a download.
KVArchivePrivate::KVArchivePrivate(KVArchive *owner, KVCommandLayer *commandLayer)
    : owner(owner)
    , commandLayer(commandLayer)
{ }

KVCommandLayer *KVArchivePrivate::layer() const
{
    return commandLayer.data();
}

KVArchivePrivate *KVArchivePrivate::of(KVArchive *archive)
{
    return archive ? archive->d : nullptr;
}

QString KVArchivePrivate::baseName(Colorimeter::IColorimeterConfiguration const &configuration)
{
    return meterName(configuration.modelNumber(), configuration.serialNumber());
}

void KVArchivePrivate::addError(QString const &line)
{
    // Lines are joined as they arrive, so each one has to bring its own line break.
    errorText += line;
}

void KVArchivePrivate::resetImages()
{
    // The item lists and the correction-factor sets are not touched here. The sets follow only
    // when rebuildCorrectionFactors() runs, so a caller that stores new images has to call it
    // afterwards.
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

// Sets are made over the archive's own shared pointer; an archive that no
// shared pointer owns yet gets none rather than an owner of its own making.
void KVArchivePrivate::rebuildCorrectionFactors()
{
    // Cleared before the checks, so an archive without a configuration ends up with no sets
    // instead of the ones made for earlier content.
    correctionFactors.clear();
    QSharedPointer<KVArchive> const self = owner->currentSelf().dynamicCast<KVArchive>();
    if (!self || !configuration)
        return;
    // Takes ownership of the new set and files it under the type it reports. Two sets that report
    // the same type would share a key, and the later one would replace the earlier.
    auto const put = [this](Meter::IMeterCorrectionFactors *set) {
        correctionFactors.insert(set->type(), QSharedPointer<Meter::IMeterCorrectionFactors>(set));
    };
    put(new KVPhotometricCorrectionFactors(self));
    // Type 102 ends up with three sets, the photometric one and the two for linearity; any other
    // type gets four, the photometric one with chromaticity, range and dark.
    if (configuration->meterType() == 102) {
        put(new KVExposureLinearityCorrectionFactors(self));
        put(new KVTemperatureLinearityCorrectionFactors(self));
    } else {
        put(new KVChromaticityCorrectionFactors(self));
        put(new KVRangeCorrectionFactors(self));
        put(new KVDarkCorrectionFactors(self));
    }
}

bool KVArchivePrivate::acceptsNamedPath(QString const &path)
{
    // A folder is searched; anything else the user named must be a file
    // that can be read at once, or it is named in the error text.
    if (QFileInfo(path).isDir())
        return true;
    // Being able to open the file within the size limit is the whole test. The probe closes it
    // again on leaving, and the later read opens it anew.
    QFile probe;
    QString reason;
    if (Core::UserFile::open(probe, path, MaxArchiveFileSize, &reason))
        return true;
    addError(tr("%1 was not read: %2\n").arg(QFileInfo(path).fileName(), reason));
    return false;
}

void KVArchivePrivate::collectArchiveFiles(QString const &path, QStringList &candidates) const
{
    QFileInfo const info(path);
    if (info.isDir()) {
        QStringList const filters { QStringLiteral("*.%1").arg(ArchiveSuffix),
                                    QStringLiteral("*.%1").arg(NewConfigSuffix),
                                    QStringLiteral("*.%1").arg(OldConfigSuffix) };
        QDir const folder(path);
        // Sorting by name fixes which file comes first. That matters because openCandidates()
        // opens a single candidate and ignores the rest.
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
        // The suffix need only begin with one of the three, so a file named directly as a.archive2
        // is taken as well. A path that is neither a folder nor a file adds nothing and raises no
        // error here.
        QString const suffix = info.suffix();
        if (suffix.startsWith(ArchiveSuffix) || suffix.startsWith(NewConfigSuffix)
            || suffix.startsWith(OldConfigSuffix))
            candidates.append(info.filePath());
    }
}

bool KVArchivePrivate::openCandidates(QStringList const &candidates)
{
    // Packed archives take precedence over the order of the list: with a.kvconfig before
    // b.archive, b.archive is opened. If that fails, the search ends there and no other candidate
    // is tried in its place.
    for (QString const &candidate : candidates) {
        if (QFileInfo(candidate).suffix().startsWith(ArchiveSuffix)) {
            packed = openPackedArchive(candidate);
            return packed;
        }
    }
    // Reached only without a packed archive. The first configuration file is opened, and its
    // suffix decides whether its companions are looked up with the old or the new extensions.
    for (QString const &candidate : candidates) {
        QString const suffix = QFileInfo(candidate).suffix();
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
    addError(tr("No archive or configuration file was found.\n"));
    return false;
}

void KVArchivePrivate::takeConfiguration(
    QSharedPointer<Colorimeter::IColorimeterConfiguration> const &record)
{
    // The list form keeps earlier images only while they are of this meter:
    // an archive must never mix two meters.
    if (configuration
        && (configuration->modelNumber() != record->modelNumber()
            || serialText(configuration->serialNumber()) != serialText(record->serialNumber())))
        resetImages();
    owner->setConfiguration(record);
}

// A companion that is there but cannot be read, or that its record refuses,
// is named in the error text; the archive opens with what it could read, so
// the item list and the error text together tell what a restore will write.
void KVArchivePrivate::readCompanions(int set, QString const &base, ImageReader const &read,
                                      bool &listed)
{
    // An absent image, one with a problem and one without bytes all come back empty, and the
    // callers below skip them alike. Absence adds no error, because an archive need not hold every
    // kind; a problem has been named in the error text by the time this returns.
    auto const fetch = [&](QString const &name) -> QByteArray {
        ArchiveEntry const entry = read(name);
        if (!entry.present)
            return QByteArray();
        if (!entry.problem.isEmpty()) {
            addError(tr("%1 was not read: %2.\n").arg(name, entry.problem));
            return QByteArray();
        }
        return entry.bytes;
    };
    auto const refused = [&](QString const &name) {
        addError(tr("%1 was not read: it is not a valid image of its kind.\n").arg(name));
    };
    // The record is stored before the item is made, so the list names an image only after its
    // record took the bytes. `listed` is raised here and never lowered, and the open calls return
    // it as their result.
    auto const single = [&](int kind, auto store) {
        QString const ext = extension(set, kind);
        QString const name = archiveItemName(base, ext);
        QByteArray const bytes = fetch(name);
        if (bytes.isEmpty())
            return;
        if (!store(bytes)) {
            refused(name);
            return;
        }
        if (makeArchiveItem(set, ext, name, bytes, openedItems))
            listed = true;
    };
    // The slot changes only for a record that accepted the bytes. After a refusal it keeps what it
    // had, which can be the image of an archive of the same meter opened earlier through the list
    // form of open().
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
        // A gap does not end the search: with three accessories and no image for the second,
        // positions 0 and 2 are still stored. Going by the configuration's count also means that a
        // file for a fourth one is never looked for.
        for (int position = 0; position < count; ++position) {
            QString const name = archiveItemName(base, ext, position);
            QByteArray const bytes = fetch(name);
            if (bytes.isEmpty())
                continue;
            auto record = make(bytes);
            if (record->isEmpty()) {
                refused(name);
                continue;
            }
            map.insert(short(position), record);
            if (Meter::MeterArchiveItemPtr item
                = makeArchiveItem(set, ext, name, bytes, openedItems)) {
                // upload() takes an element's position from this index and not from the file name,
                // so an item left without it could be written to the wrong place.
                item->index = short(position);
                listed = true;
            }
        }
    };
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

bool KVArchivePrivate::openPackedArchive(QString const &path)
{
    QFile file;
    QString reason;
    if (!Core::UserFile::open(file, path, MaxArchiveFileSize, &reason)) {
        addError(tr("%1 cannot be opened: %2\n").arg(QFileInfo(path).fileName(), reason));
        return false;
    }
    return openPackedDevice(&file, QFileInfo(path).fileName());
}

bool KVArchivePrivate::openPackedDevice(QIODevice *device, QString const &fileName)
{
    Core::BoundedReadDevice bounded(device);
    // The caller has to hand over a device that is already open. One that can seek is wound back
    // to its start, so it does not matter how far the caller has read; a sequential one is used
    // from where it stands.
    if (!device || !device->isOpen() || !bounded.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
        || (!device->isSequential() && !device->seek(0))) {
        addError(tr("%1 is not a readable zip archive: its directory is missing or damaged.\n")
                     .arg(fileName));
        return false;
    }
    QuaZip zip(&bounded);
    if (!zip.open(QuaZip::mdUnzip)) {
        addError(tr("%1 is not a readable zip archive: its directory is missing or damaged.\n")
                     .arg(fileName));
        return false;
    }
    QByteArray const secret = KVArchive::password();

    // Looks an entry up by its exact name and reads it. The function refers to the zip and the
    // password of this call and moves the zip's current entry, so it must not be kept beyond the
    // call.
    ImageReader const readEntry = [&zip, &secret](QString const &name) -> ArchiveEntry {
        ArchiveEntry result;
        if (!zip.setCurrentFile(name, QuaZip::csSensitive)) {
            // Not found is no error; a directory that cannot be walked is.
            int const error = zip.getZipError();
            if (error != UNZ_OK && error != UNZ_END_OF_LIST_OF_FILE) {
                result.present = true;
                result.problem = tr("the archive's directory is damaged");
            }
            return result;
        }
        // From here on the entry is known to exist, so every failure sets a problem and gets
        // reported instead of passing for an absent image.
        result.present = true;
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            result.problem = tr("its directory entry is damaged");
            return result;
        }
        // Every entry of a backup is protected by the archive password.
        if (!info.isEncrypted()) {
            result.problem = tr("it is not protected by the archive password");
            return result;
        }
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly, secret.constData())) {
            result.problem = tr("it cannot be opened (wrong password or damaged entry)");
            return result;
        }
        result = readLimited(entry);
        // The state of the read is taken before close(), which reports its own outcome through the
        // same call. When readLimited() has already found the entry too large, the checks below
        // are skipped, so that its reason is kept.
        bool const readFailed = entry.getZipError() != UNZ_OK;
        entry.close();
        // A wrong password or damaged data shows as a failed read, a failed
        // check on close, or fewer bytes than the directory announces (the
        // check on close runs only when every byte was read).
        if (result.problem.isEmpty()
            && (readFailed || entry.getZipError() != UNZ_OK
                || quint64(result.bytes.size()) != info.uncompressedSize)) {
            result.bytes.clear();
            result.problem = tr("its data fail their check (wrong password, wrong size or "
                                "damaged entry)");
        }
        return result;
    };

    // The configuration entry is named after the archive file: 7SN.42.archive has to hold
    // 7SN.42.kvconfig, and a renamed file no longer leads to its configuration. The companions are
    // looked up differently, by the model and serial number inside the configuration.
    QString const configName = archiveItemName(stem(QFileInfo(fileName)), NewConfigSuffix);
    ArchiveEntry const configEntry = readEntry(configName);
    if (!configEntry.present) {
        addError(tr("%1 holds no configuration %2.\n").arg(fileName, configName));
        return false;
    }
    if (!configEntry.problem.isEmpty()) {
        addError(tr("%1 was not read: %2.\n").arg(configName, configEntry.problem));
        return false;
    }
    auto const record = QSharedPointer<KVConfiguration>::create(configEntry.bytes);
    if (record->isEmpty()) {
        addError(tr("%1 is not a configuration image.\n").arg(configName));
        return false;
    }

    // This has to come before readCompanions(): it may drop the images of another meter, which
    // would wipe out companions already read, and it stores the configuration from which the
    // number of accessories and apertures is taken.
    takeConfiguration(record);
    bool listed = bool(
        makeArchiveItem(ArchiveNewSet, NewConfigSuffix, configName, record->data(), openedItems));
    readCompanions(ArchiveNewSet, baseName(*record), readEntry, listed);
    rebuildCorrectionFactors();
    // The result tells whether at least one item was listed. Companions that failed do not make it
    // false; they show in the error text.
    return listed;
}

bool KVArchivePrivate::openUnpackedArchive(int set, QString const &path)
{
    QFileInfo const info(path);
    QDir const folder = info.absoluteDir();
    // Companions are looked up by the stem of the configuration file's name and not by the serial
    // number inside it, so the files of one set have to share a stem.
    QString const base = stem(info);

    ImageReader const readFile = [&folder](QString const &name) -> ArchiveEntry {
        QString const target = folder.filePath(name);
        // A missing file is an absent image and no problem, so the default entry is returned and
        // no error line follows.
        if (!QFileInfo::exists(target))
            return ArchiveEntry();
        QFile file;
        QString reason;
        // An image larger than any is refused by readLimited() below, in
        // the words of the archive.
        if (!Core::UserFile::open(file, target, MaxArchiveFileSize, &reason)) {
            ArchiveEntry entry;
            entry.present = true;
            // The line that reports the problem ends with a full stop of its own, so one at the
            // end of the reason is cut off.
            entry.problem = reason.endsWith(QLatin1Char('.')) ? reason.chopped(1) : reason;
            return entry;
        }
        return readLimited(file);
    };

    ArchiveEntry const configEntry = readFile(info.fileName());
    if (!configEntry.present || !configEntry.problem.isEmpty()) {
        addError(tr("%1 cannot be read.\n").arg(info.fileName()));
        return false;
    }
    auto const record = QSharedPointer<KVConfiguration>::create(configEntry.bytes);
    if (record->isEmpty()) {
        addError(tr("%1 is not a configuration image.\n").arg(info.fileName()));
        return false;
    }

    takeConfiguration(record);
    bool listed = bool(makeArchiveItem(set, extension(set, ArchiveConfiguration), info.fileName(),
                                       record->data(), openedItems));
    readCompanions(set, base, readFile, listed);
    rebuildCorrectionFactors();
    return listed;
}

void KVArchivePrivate::forEachImage(QString const &base, ImageWriter const &write) const
{
    // Passes on each record that exists and holds bytes. The names take the extensions of the new
    // set whichever set the archive was opened from, so an archive read from old files is saved
    // under new names. A position of -1 stands for a kind that has no numbered elements.
    auto const put = [&](auto const &record, int kind, int position = -1) {
        if (record && !record->isEmpty())
            write(archiveItemName(base, extension(ArchiveNewSet, kind), position), record->data());
    };
    put(systemCorrection, ArchiveSystemCorrection);
    put(chromaticityCorrection, ArchiveChromaticityCorrection);
    put(wavelengthCorrection, ArchiveWavelengthCorrection);
    for (auto it = accessories.cbegin(); it != accessories.cend(); ++it) {
        // A negative key would pass for "no position" when the name is made, so it is left out.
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

// The zip is made in memory and replaces the file whole or not at all: a
// save that fails (a full disk, a file-size limit, a folder that cannot be
// written) leaves the previous archive byte for byte as it was.
bool KVArchivePrivate::savePackedArchive(QString const &path)
{
    QFileInfo const info(path);
    if (!configuration) {
        addError(
            tr("%1 was not written: the archive holds no configuration.\n").arg(info.fileName()));
        return false;
    }
    QByteArray zipped;
    QBuffer buffer(&zipped);
    buffer.open(QIODevice::WriteOnly);
    if (!savePackedDevice(&buffer))
        return false;
    buffer.close();
    // Creates missing parent folders. Its result is not looked at, because the write that follows
    // fails with a reason if the folder is still not there.
    QDir().mkpath(info.absolutePath());
    QString reason;
    if (!Core::writeFileAtomically(path, zipped, &reason)) {
        addError(tr("%1 cannot be written: %2\n").arg(info.fileName(), reason));
        return false;
    }
    return true;
}

// Every entry that cannot be written is named; the save then fails, so that a
// backup that misses an image is not taken for a whole one.
bool KVArchivePrivate::savePackedDevice(QIODevice *device)
{
    if (!configuration)
        return false;
    // An empty configuration has no usable serial number, so the entries are then named by the
    // model number alone.
    QString const serial = configuration->isEmpty()
        ? QString()
        : Meter::safeFileNamePart(serialText(configuration->serialNumber()));
    QString const base = QString::number(configuration->modelNumber()) + serial;

    QuaZip zip(device);
    if (!zip.open(QuaZip::mdCreate)) {
        addError(tr("The archive cannot be created.\n"));
        return false;
    }
    QByteArray const secret = KVArchive::password();
    QuaZipFile entry(&zip);
    bool whole = true;
    // The password goes with every entry because openPackedDevice() refuses one that is not
    // encrypted. An entry counts as written when it opened, took all its bytes and closed without
    // a zip error. After a failure the next image is still tried, so one save can name several.
    auto const write = [&](QString const &name, QByteArray const &bytes) {
        bool written = entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name), secret.constData(), 0,
                                  8, -1, false, -15, 8, 0);
        if (written) {
            written = entry.write(bytes) == bytes.size();
            entry.close();
            written = written && entry.getZipError() == UNZ_OK;
        }
        if (!written) {
            addError(tr("%1 cannot be written.\n").arg(name));
            whole = false;
        }
    };
    if (!configuration->isEmpty())
        write(archiveItemName(base, NewConfigSuffix), configuration->data());
    forEachImage(base, write);
    // Closing writes the zip's directory, without which the entries could not be found again, so
    // the error state has to be checked after it, even when each entry went well.
    zip.close();
    if (zip.getZipError() != UNZ_OK) {
        addError(tr("The archive cannot be completed.\n"));
        return false;
    }
    return whole;
}

// Every item goes to a temporary file first; only when all of them were
// written whole do they replace the folder's files, so that a failed save
// leaves the previous items as they were.
bool KVArchivePrivate::saveUnpackedArchive(QString const &path)
{
    QFileInfo const info(path);
    // A path that is not a folder stands for the folder it lies in; its own file name is not used,
    // since each image gets a name from the configuration.
    QDir const folder = info.isDir() ? QDir(info.absoluteFilePath()) : info.absoluteDir();
    if (!configuration) {
        addError(tr("Nothing was written: the archive holds no configuration.\n"));
        return false;
    }
    QString const base = configuration->isEmpty() ? QString() : baseName(*configuration);
    // Keeps the written temporary files open until the last image is done. `names` runs parallel
    // to it, so both must grow together for the messages of the commit loop to name the right
    // file.
    std::vector<std::unique_ptr<Core::AtomicFile>> files;
    QStringList names;
    bool whole = true;
    auto const write = [&](QString const &name, QByteArray const &bytes) {
        // After the first failure nothing will be committed, so the remaining images are passed
        // over and a single error line is added.
        if (!whole)
            return;
        auto file = std::make_unique<Core::AtomicFile>(folder.filePath(name));
        // The flush shows a short final write before anything is renamed.
        auto *device = file->open() && file->write(bytes)
            ? qobject_cast<QFileDevice *>(file->device())
            : nullptr;
        if (!device || !device->flush() || device->error() != QFileDevice::NoError) {
            // Without a device it was the opening or the write that failed, and the file object
            // knows why. With one it was the flush, and the reason lies with the device.
            QString const reason = device ? device->errorString() : file->errorString();
            addError(tr("%1 cannot be written: %2\n").arg(name, reason));
            whole = false;
            return;
        }
        files.push_back(std::move(file));
        names.append(name);
    };
    if (!configuration->isEmpty())
        write(archiveItemName(base, NewConfigSuffix), configuration->data());
    forEachImage(base, write);
    if (!whole)
        return false; // the temporary files go with their objects
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A failed commit is named and makes the result false, and the loop goes on to the next
        // file.
        if (!files[i]->commit()) {
            addError(
                tr("%1 cannot be written: %2\n").arg(names.at(int(i)), files[i]->errorString()));
            whole = false;
        }
    }
    return whole;
}

bool KVArchivePrivate::mayWriteInto(
    KVCommandLayer *layer, QSharedPointer<Colorimeter::IColorimeterConfiguration> const &source)
{
    // A confirmation settles the matter before any comparison, and no line is added to the error
    // text.
    if (otherMeterConfirmed)
        return true;
    KVConfiguration const *meter = layer->config();
    // Both sides must be known before they can match, so an empty or missing configuration on
    // either side asks for a confirmation, even if both are empty. Serial numbers are compared up
    // to their first zero byte, so different padding after it does not count as another meter.
    bool const known = source && !source->isEmpty() && meter && !meter->isEmpty();
    if (known && source->modelNumber() == meter->modelNumber()
        && serialText(source->serialNumber()) == serialText(meter->serialNumber()))
        return true;
    QString const archiveMeter = source && !source->isEmpty()
        ? tr("%1 %2").arg(source->modelNumber()).arg(serialText(source->serialNumber()))
        : tr("an unknown meter");
    QString const attachedMeter = meter && !meter->isEmpty()
        ? tr("%1 %2").arg(meter->modelNumber()).arg(serialText(meter->serialNumber()))
        : tr("an unknown meter");
    addError(tr("The archive is of meter %1, the connected meter is %2: nothing was written "
                "without a confirmation.\n")
                 .arg(archiveMeter, attachedMeter));
    return false;
}

} // namespace Internal

// Makes a detached archive. Without a layer isConnected() is false, download() finds nothing and
// the uploads fail, while opening and saving files still work.
KVArchive::KVArchive()
    : d(new Internal::KVArchivePrivate(this, nullptr))
{ }

KVArchive::KVArchive(KVCommandLayer *commandLayer)
    : d(new Internal::KVArchivePrivate(this, commandLayer))
{ }

KVArchive::~KVArchive()
{
    // The sets may still look at the records while they go.
    d->correctionFactors.clear();
    delete d;
}

QByteArray KVArchive::password()
{
    // The setting is read anew on each call, and an absent or empty one gives the built-in
    // password. Saving and opening both ask here, so the entries of an archive saved under another
    // setting fail to open until that setting is back.
    QSettings settings;
    QByteArray const value = settings.value(QStringLiteral("Archive/Password")).toString().toUtf8();
    return value.isEmpty() ? QByteArray(Internal::DefaultPassword) : value;
}

bool KVArchive::isConnected() const
{
    // A layer whose link is closed counts as not connected. The correction-factor sets rely on
    // this through Internal::reachesMeter(): their edits then stay in memory.
    KVCommandLayer *layer = d->layer();
    return layer && layer->isOpen();
}

bool KVArchive::download()
{
    // What an earlier download or open left is dropped first, so a download that fails does not
    // leave another meter's images behind. The confirmation goes with it, since it was given for
    // the earlier content.
    d->errorText.clear();
    d->downloadProblems.clear();
    d->savedItems.clear();
    d->resetImages();
    d->otherMeterConfirmed = false;
    KVCommandLayer *layer = d->layer();
    if (layer && layer->isOpen()) {
        // Kept for the whole backup, so that no other operation's exchanges
        // come between its reads.
        Meter::BusyHelper guard(layer->meter());
        QString base;
        bool typed = false;
        short meterType = -1;
        if (KVConfiguration const *record = layer->config()) {
            // Tells that the layer has a configuration record at all, even an empty one. The
            // spectral image and the lookup tables are taken only when such a record gives type
            // 102.
            typed = true;
            meterType = record->meterType();
            if (!record->isEmpty()) {
                // The archive gets its own copy of the configuration. The head, chromaticity,
                // spectral and element records further down are shared with the layer instead, so
                // a change to one of them is seen from both sides; the reference and lookup tables
                // are copied like the configuration.
                d->configuration = QSharedPointer<KVConfiguration>::create(record->data());
                base = Meter::safeFileNamePart(Internal::serialText(record->serialNumber()));
                d->savedItems.append(Internal::newItem(
                    Internal::tr("Configuration"), archiveItemName(base, Internal::NewConfigSuffix),
                    0, record->data()));
            }
        }
        setConfiguration(d->configuration);
        // A missing or empty record is passed over: its slot stays null, as resetImages() left it,
        // and no item is listed for it. The title comes in untranslated and is translated here.
        auto const single = [&](auto const &record, auto &slot, char const *title, int kind) {
            if (!record || record->isEmpty())
                return;
            slot = record;
            d->savedItems.append(
                Internal::newItem(Internal::tr(title),
                                  archiveItemName(base, Internal::extension(ArchiveNewSet, kind)),
                                  0, record->data()));
        };
        single(layer->headCorrection(), d->systemCorrection, "System Calibration",
               ArchiveSystemCorrection);
        single(layer->chromaticityCorrection(), d->chromaticityCorrection,
               "Chromaticity Calibration", ArchiveChromaticityCorrection);
        if (typed && meterType == 102)
            single(layer->wavelengthCorrection(0), d->wavelengthCorrection, "Spectral Calibration",
                   ArchiveWavelengthCorrection);
        // The whole map is taken over, empty records included, but only records that hold bytes
        // become items. The key is stored as the item's index because upload() needs it to find
        // the element again.
        auto const family = [&](auto const &map, auto &slot, int kind) {
            slot = map;
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                if (!it.value() || it.value()->isEmpty())
                    continue;
                d->savedItems.append(Internal::newItem(
                    Internal::elementTitle(it.value()->name()),
                    archiveItemName(base, Internal::extension(ArchiveNewSet, kind), it.key()),
                    it.key(), it.value()->data()));
            }
        };
        family(layer->accessoryCorrections(), d->accessories, ArchiveAccessoryCorrection);
        family(layer->apertureCorrections(), d->apertures, ArchiveApertureCorrection);
        if (KVReferenceData const *record = layer->referenceData()) {
            if (!record->isEmpty())
                single(QSharedPointer<KVReferenceData>::create(record->data()), d->referenceData,
                       "Reference Tables", ArchiveReferenceTables);
        }
        if (typed && meterType == 102) {
            // Read now, each table proved, not as read when first used
            // (another program's reads may have come between then): blocks
            // that fail keep the tables out, and a save names them.
            if (KVLookupData const *record = layer->lookupDataReadNow()) {
                // Once a problem is noted, each save() is refused until the next download or open
                // clears the list.
                QStringList const problems = layer->lookupDataProblems();
                if (!problems.isEmpty())
                    d->downloadProblems << Internal::tr("the Lookup Tables could not be read "
                                                        "whole from the meter: %1.")
                                               .arg(problems.join(QStringLiteral("; ")));
                else if (!record->isEmpty())
                    single(QSharedPointer<KVLookupData>::create(record->data()), d->lookupData,
                           "Lookup Tables", ArchiveLookupTables);
            }
        }
    }
    d->rebuildCorrectionFactors();
    // One listed item is enough for success. Lookup tables that could not be read do not turn it
    // into a failure, as save() reports them. A closed or missing layer gives false without a line
    // in the error text.
    return !d->savedItems.isEmpty();
}

bool KVArchive::upload(QList<Meter::MeterArchiveItemPtr> items)
{
    // The reports of the previous list upload are cleared before the first early return, so a call
    // that is refused cannot show old results.
    d->errorText.clear();
    d->uploadReachedMeter = false;
    d->uploadWritten.clear();
    d->uploadNotWritten.clear();
    d->uploadLostMeter = false;
    KVCommandLayer *layer = d->layer();
    if (!layer)
        return false;
    // A restore runs on a pool thread: it holds the meter for its whole run,
    // and a meter that is busy with something else is left alone.
    Colorimeter::IColorimeter *meter = layer->meter();
    Meter::BusyHelper guard(meter);
    // The guard is taken first and then asked whether the meter was busy before it. If so, the
    // call ends before any item is looked at, and the reports stay empty.
    if (meter && guard.isPreviouslyBusy()) {
        d->addError(Internal::tr("Meter is busy\n"));
        return false;
    }

    // The images must be of the attached meter: the archive's configuration
    // tells, or the configuration among the items.
    QSharedPointer<Colorimeter::IColorimeterConfiguration> source = d->configuration;
    if (!source) {
        // Used when the archive itself holds no configuration. The loop does not stop at a hit, so
        // among several configuration items the last one decides. Deselected items count too,
        // since the item serves here only to tell which meter the images belong to.
        for (auto const &item : items) {
            if (item
                && Internal::uploadKind(QFileInfo(item->fileName).suffix())
                    == Internal::UploadConfiguration)
                source = QSharedPointer<KVConfiguration>::create(item->data);
        }
    }
    // With nothing selected nothing can be written, so the meters are not compared and no
    // confirmation is asked for.
    bool const anySelected = std::any_of(items.cbegin(), items.cend(),
                                         [](auto const &item) { return item && item->selected; });
    if (anySelected && !d->mayWriteInto(layer, source))
        return false;

    // Counts the items that are not null, selected or not. A list of three deselected items
    // therefore returns true with nothing written, while an empty list returns false.
    int looked = 0;
    bool allWritten = true;
    for (auto const &item : items) {
        if (!item)
            continue;
        ++looked;
        if (!item->selected)
            continue;
        // Once the meter is gone, nothing more is tried: each item would
        // wait out every attempt of its first command.
        if (d->uploadLostMeter) {
            d->uploadNotWritten << item->title;
            allWritten = false;
            continue;
        }
        // The suffix is what follows the last dot; a name without one has none.
        int const dot = item->fileName.lastIndexOf(QLatin1Char('.'));
        // In 7SN.42.kvchroma the last dot is at 6, so the suffix starts at 7 and the dot inside
        // the serial number does no harm.
        QString const suffix = dot < 0 ? QString() : item->fileName.mid(dot + 1);
        Internal::UploadKind const kind = Internal::uploadKind(suffix);
        if (kind == Internal::UploadUnknown) {
            d->addError(Internal::tr("%1 is not a recognized item\n").arg(item->title));
            d->uploadNotWritten << item->title;
            allWritten = false;
            continue;
        }
        // A single kind goes to position 0 whatever index its item carries; only the element kinds
        // use the index.
        short const index = kind == Internal::UploadAccessory || kind == Internal::UploadAperture
            ? item->index
            : short(0);
        // Asked before anything is sent. A refusal says nothing about the link, so the loop moves
        // on without testing whether the meter still answers.
        QString const refused = Internal::contentRefusal(kind, item->data);
        if (!refused.isEmpty()) {
            d->addError(refused);
            d->uploadNotWritten << item->title;
            allWritten = false;
            continue;
        }
        // Raised before the attempt and not after it, so an item whose upload fails counts as
        // well. Items that were unknown or refused by content do not get this far.
        d->uploadReachedMeter = true;
        if (Internal::uploadCopy(layer, kind, index, item->data)) {
            d->uploadWritten << item->title;
            continue;
        }
        d->addError(Internal::uploadFailed(item->title));
        d->uploadNotWritten << item->title;
        allWritten = false;
        // A meter that refused the item still answers; one that does not
        // is gone, and is shown closed.
        if (!layer->isOpen() || !layer->answersNow()) {
            layer->loseLink();
            d->uploadLostMeter = true;
        }
    }
    return looked > 0 && allWritten;
}

// Sends what the layer itself holds for one kind: no image of the archive is passed along, and
// mayWriteInto() is not asked. The records of the archive come into play in uploadHeldImage()
// instead.
bool KVArchive::upload(QString const &extension, short index)
{
    d->errorText.clear();
    KVCommandLayer *layer = d->layer();
    if (!layer)
        return false;
    Internal::UploadKind const kind = Internal::uploadKind(extension);
    bool done = false;
    QString title = Internal::kindTitle(kind);
    switch (kind) {
    case Internal::UploadConfiguration:
        done = layer->uploadConfig(nullptr);
        break;
    case Internal::UploadSetup:
        done = layer->uploadSetup(nullptr, true, false);
        break;
    case Internal::UploadSystem:
        done = layer->uploadHeadCorrection(nullptr);
        break;
    case Internal::UploadChromaticity:
        done = layer->uploadChromaticityCorrection();
        break;
    case Internal::UploadReference:
        done = layer->uploadReferenceData();
        break;
    case Internal::UploadLookup:
        done = layer->uploadLookupData();
        break;
    case Internal::UploadWavelength:
        if (!layer->wavelengthCorrections().contains(0))
            return false;
        if (!dynamic_cast<KVWavelengthCorrection *>(layer->wavelengthCorrections().value(0).data()))
            layer->storeWavelengthCorrection(0, QByteArray());
        done = layer->uploadWavelengthCorrection(0);
        break;
    case Internal::UploadAperture: {
        auto const record = layer->apertureCorrections().value(index);
        // A position the layer does not list gives null, and the cast also turns away a record of
        // another class. Both end the call without an error line, as they do for accessories
        // below.
        if (!dynamic_cast<KVApertureRadiometricCorrection *>(record.data()))
            return false;
        title = Internal::elementTitle(record->name());
        done = layer->uploadApertureCorrection(index);
        break;
    }
    case Internal::UploadAccessory: {
        auto const record = layer->accessoryCorrections().value(index);
        if (!dynamic_cast<KVAccessoryRadiometricCorrection *>(record.data()))
            return false;
        title = Internal::elementTitle(record->name());
        done = layer->uploadAccessoryCorrection(index);
        break;
    }
    default:
        d->addError(Internal::tr("%1 is not a recognized item\n").arg(extension));
        return false;
    }
    if (!done)
        d->addError(Internal::uploadFailed(title));
    return done;
}

KVCommandLayer *KVArchive::commandLayer() const
{
    return d->layer();
}

// Sends the archive's own record, so an edit has to be in that record before the call;
// FactorImages sets it first for this reason. As with a list upload, the archive's configuration
// must name the attached meter unless another one was confirmed.
bool KVArchive::uploadHeldImage(QString const &extension, short index)
{
    d->errorText.clear();
    KVCommandLayer *layer = d->layer();
    if (!layer || !d->mayWriteInto(layer, d->configuration))
        return false;
    Internal::UploadKind const kind = Internal::uploadKind(extension);
    QString title = Internal::kindTitle(kind);
    bool done = false;
    // The four kinds handled here are the ones ArchiveHold::record() can return. The others fall
    // through to the default and are refused as not recognized.
    switch (kind) {
    case Internal::UploadSystem: {
        auto const record = d->systemCorrection.dynamicCast<KVSystemCorrection>();
        if (!record || record->isEmpty())
            return false;
        done = layer->uploadHeadCorrection(record.data());
        // After a download both pointers name the same record and nothing is left to do. An
        // archive opened from files has a record of its own, so the layer's is brought into line,
        // but only once the upload has succeeded.
        if (done) {
            QSharedPointer<KVSystemCorrection> const live = layer->headCorrection();
            if (live && live != record)
                live->setData(record->data());
        }
        break;
    }
    case Internal::UploadChromaticity: {
        auto const record = d->chromaticityCorrection.dynamicCast<KVChromaticityCorrection>();
        if (!record || record->isEmpty())
            return false;
        done = layer->uploadChromaticityCorrection(record.data());
        if (done) {
            QSharedPointer<KVChromaticityCorrection> const live = layer->chromaticityCorrection();
            if (live && live != record)
                live->setData(record->data());
        }
        break;
    }
    case Internal::UploadAccessory: {
        auto const record = d->accessories.value(index);
        auto const *image = dynamic_cast<KVAccessoryRadiometricCorrection const *>(record.data());
        // Besides holding bytes, the image needs a position that the layer lists; otherwise
        // nothing is sent. The aperture case applies the same rule.
        if (!image || image->isEmpty() || !layer->accessoryCorrections().contains(index))
            return false;
        title = Internal::elementTitle(image->name());
        done = layer->uploadAccessoryCorrection(index, image);
        // Compares the pointers and not the bytes: the layer stores the image only when its record
        // is another object than the archive's.
        if (done && layer->accessoryCorrections().value(index) != record)
            layer->storeAccessoryCorrection(index, image->data());
        break;
    }
    case Internal::UploadAperture: {
        auto const record = d->apertures.value(index);
        auto const *image = dynamic_cast<KVApertureRadiometricCorrection const *>(record.data());
        if (!image || image->isEmpty() || !layer->apertureCorrections().contains(index))
            return false;
        title = Internal::elementTitle(image->name());
        done = layer->uploadApertureCorrection(index, image);
        if (done && layer->apertureCorrections().value(index) != record)
            layer->storeApertureCorrection(index, image->data());
        break;
    }
    default:
        d->addError(Internal::tr("%1 is not a recognized item\n").arg(extension));
        return false;
    }
    if (!done)
        d->addError(Internal::uploadFailed(title));
    return done;
}

// Unlike the form for a single path, this one keeps the images already held. They survive when the
// new configuration is of the same meter, and takeConfiguration() drops them when it is not. A
// path that is not accepted is named in the error text, and the others are still searched.
bool KVArchive::open(QStringList const &paths)
{
    d->errorText.clear();
    d->downloadProblems.clear();
    d->openedItems.clear();
    d->otherMeterConfirmed = false;
    QStringList candidates;
    for (QString const &path : paths) {
        if (d->acceptsNamedPath(path))
            d->collectArchiveFiles(path, candidates);
    }
    return d->openCandidates(candidates);
}

bool KVArchive::open(QString const &path)
{
    d->errorText.clear();
    d->downloadProblems.clear();
    d->openedItems.clear();
    d->otherMeterConfirmed = false;
    // Starts from nothing, so a failed open does not leave the images of an earlier archive to be
    // saved or uploaded by mistake.
    d->resetImages();
    QStringList candidates;
    if (d->acceptsNamedPath(path))
        d->collectArchiveFiles(path, candidates);
    return d->openCandidates(candidates);
}

bool KVArchive::openPacked(QIODevice *device, QString const &fileName)
{
    d->errorText.clear();
    d->downloadProblems.clear();
    d->openedItems.clear();
    d->otherMeterConfirmed = false;
    d->resetImages();
    // A null device gives false without a line in the error text. The flag doubles as the result
    // here, so isPacked() is true only if this open succeeded.
    d->packed = device && d->openPackedDevice(device, fileName);
    return d->packed;
}

bool KVArchive::save(QString const &path, bool packed)
{
    d->errorText.clear();
    // A backup without the images the meter could not give whole would be
    // taken for a whole one.
    if (!d->downloadProblems.isEmpty()) {
        d->addError(Internal::tr("Nothing was written: %1\n")
                        .arg(d->downloadProblems.join(QLatin1Char('\n'))));
        return false;
    }
    // What the path is decides the form. An existing folder takes either one, as `packed` says. A
    // path with the archive suffix gives a packed file whatever `packed` says. Any other path is
    // accepted only for an unpacked save, which goes into the folder around it.
    QFileInfo const info(path);
    if (info.isDir()) {
        if (!packed)
            return d->saveUnpackedArchive(path);
        // The file is named after the meter when there is one, else after the
        // archive's own configuration.
        int modelNumber = 0;
        QByteArray serial;
        KVCommandLayer *layer = d->layer();
        KVConfiguration const *meterConfig = layer ? layer->config() : nullptr;
        if (meterConfig && !meterConfig->isEmpty()) {
            modelNumber = meterConfig->modelNumber();
            serial = meterConfig->serialNumber();
        } else if (d->configuration) {
            modelNumber = d->configuration->modelNumber();
            serial = d->configuration->serialNumber();
        } else {
            d->addError(Internal::tr("Nothing was written: the archive holds no configuration.\n"));
            return false;
        }
        // This has to stay the name that containsArchive() builds, or an archive saved into a
        // folder would not be found there.
        QString const name
            = Internal::meterName(modelNumber, serial) + QLatin1Char('.') + Internal::ArchiveSuffix;
        return d->savePackedArchive(QDir(path).filePath(name));
    }
    if (info.suffix().startsWith(Internal::ArchiveSuffix))
        return d->savePackedArchive(path);
    // A packed backup asked for a folder that is not there (removed since it
    // was chosen, say): the images are not strewn, unpacked and readable by
    // anybody, into whatever folder holds that path.
    if (packed) {
        d->addError(info.exists()
                        ? Internal::tr("Nothing was written: %1 is not a folder.\n")
                              .arg(QDir::toNativeSeparators(path))
                        : Internal::tr("Nothing was written: the folder %1 does not exist.\n")
                              .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return d->saveUnpackedArchive(path);
}

bool KVArchive::containsArchive(QString const &folder) const
{
    KVCommandLayer *layer = d->layer();
    if (!layer)
        return false;
    // The name comes from the attached meter and not from the archive's content, so without a
    // layer the answer is false. Either a packed archive or a configuration file of the new set is
    // enough; a folder that happens to have the name does not count.
    QString const base = Internal::meterName(layer->modelNumber(), layer->serialNumber());
    for (QString const &suffix : { Internal::NewConfigSuffix, Internal::ArchiveSuffix }) {
        QFileInfo const info(
            QDir::cleanPath(folder + QDir::separator() + base + QLatin1Char('.') + suffix));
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
    // Tells how the last open went: false after a configuration file was opened, and also after a
    // packed archive failed to open. download() does not change it.
    return d->packed;
}

QString KVArchive::filter() const
{
    // Before translation this gives "Configuration (*.archive *.kvconfig *.cfg)", the form Qt's
    // file dialogs take as a name filter.
    return QCoreApplication::translate("QObject", "Configuration (*.%1 *.%2 *.%3)")
        .arg(Internal::ArchiveSuffix, Internal::NewConfigSuffix, Internal::OldConfigSuffix);
}

QString KVArchive::errorString() const
{
    return d->errorText;
}

QList<Meter::MeterArchiveItemPtr> KVArchive::savedItems() const
{
    // Filled by download() alone. save() writes from the held records, so changing these items has
    // no effect on what it writes.
    return d->savedItems;
}

QList<Meter::MeterArchiveItemPtr> KVArchive::openedItems() const
{
    // Filled by the open calls, with one item for each image that was read and listed; download()
    // leaves the list as it is.
    return d->openedItems;
}

short KVArchive::correctionFactorsCount() const
{
    return short(d->correctionFactors.size());
}

QList<QSharedPointer<Meter::IMeterCorrectionFactors>> KVArchive::correctionFactorsList() const
{
    // The sets come in ascending order of their type, which is the key of the map.
    return d->correctionFactors.values();
}

// Lookups of absent keys answer null and add nothing.
QSharedPointer<Meter::IMeterCorrectionFactors> KVArchive::correctionFactors(int type) const
{
    return d->correctionFactors.value(type);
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

QSharedPointer<Colorimeter::IWavelengthCorrection> KVArchive::wavelengthCorrection(short) const
{
    // The archive keeps a single spectral image, so the position is ignored.
    return d->wavelengthCorrection;
}

QSharedPointer<Colorimeter::IApertureRadiometricCorrection>
KVArchive::apertureRadiometricCorrection(short position) const
{
    // Null for a position without an image; the lookup adds no entry to the map.
    return d->apertures.value(position);
}

QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>
KVArchive::accessoryRadiometricCorrection(short position) const
{
    return d->accessories.value(position);
}

QSharedPointer<Colorimeter::IColorimeterReferenceData> KVArchive::referenceData() const
{
    return d->referenceData;
}

QSharedPointer<Colorimeter::IColorimeterLookupData> KVArchive::lookupData() const
{
    return d->lookupData;
}

void KVArchive::setConfiguration(
    QSharedPointer<Colorimeter::IColorimeterConfiguration> configuration) const
{
    // Replaces the configuration alone and leaves the other images and the sets as they are.
    // Reading an archive goes through takeConfiguration() instead, which first drops the images of
    // another meter. The method can be const because it changes what `d` points to and not `d`
    // itself.
    d->configuration = configuration;
}

QMap<int, QSharedPointer<Meter::IMeterCorrectionFactors>> &KVArchive::correctionFactorsMap()
{
    // Hands out the map itself and not a copy, so a caller's changes take effect in the archive
    // and last until rebuildCorrectionFactors() next clears it.
    return d->correctionFactors;
}

void KVArchive::confirmOtherMeter(bool confirmed)
{
    // Holds until the next open or download, both of which withdraw it, so it has to be given
    // after those and before the upload it is meant for. It does not expire after one upload.
    d->otherMeterConfirmed = confirmed;
}

bool KVArchive::isOtherMeterConfirmed() const
{
    return d->otherMeterConfirmed;
}

bool KVArchive::uploadReachedMeter() const
{
    // Describes the last upload of a list, like the three reports below. Uploads of a single kind
    // neither clear nor change them, so they may be older than the error text.
    return d->uploadReachedMeter;
}

QStringList KVArchive::uploadWritten() const
{
    return d->uploadWritten;
}

QStringList KVArchive::uploadNotWritten() const
{
    return d->uploadNotWritten;
}

bool KVArchive::uploadLostMeter() const
{
    return d->uploadLostMeter;
}

} // namespace Tovani
