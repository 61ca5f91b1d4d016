// Instrument image transfers of the command layer and the host-side records
// they fill.
#include "../kvchromaticitycorrection.h"
#include "../kvciedata.h"
#include "../kvconfiguration.h"
#include "../kvcorrection.h"
#include "../kvlookupdata.h"
#include "../kvradiometriccorrection.h"
#include "../kvreferencedata.h"
#include "../kvsystemconfiguration.h"
#include "../kvsystemcorrection.h"
#include "../kvwavelengthcorrection.h"
#include "kvcolorimeterprivate.h"

#include <meter/busyhelper.h>

#include <spectrane/colormatchingfunction.h>

namespace Tovani {
namespace Internal {

namespace {

// Encodes an index as two bytes, low byte first: 19 becomes 13 00 in hexadecimal. Going through
// quint16 keeps the shift well defined for negative values; -1 becomes FF FF.
QByteArray indexPayload(short index)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char(quint16(index) & 0xFF);
    bytes[1] = char(quint16(index) >> 8);
    return bytes;
}

// Waits handed to command: selecting an index gets the short one, flash work and image transfers
// the long one.
constexpr int SelectWait = 500;
constexpr int ImageWait = 5000;

// Command codes of the image families: write, read, reload, store, select.
struct Family
{
    // The tables below fill these by position, so the order must not change. A select of 0 marks a
    // family for which no index is selected here; size is the number of bytes a read asks for.
    short write, read, reload, store, select;
    int size;
};

constexpr Family Chromaticity { 21, 22, 23, 24, 0, KVChromaticityCorrection::ImageSize };
constexpr Family Head { 15, 16, 17, 18, 0, KVSystemCorrection::ImageSize };
constexpr Family Reference { 48, 49, 50, 51, 0, KVReferenceData::ImageSize };
constexpr Family Wavelength { 54, 55, 56, 57, 3, KVWavelengthCorrection::ImageSize };
constexpr Family Accessory { 44, 45, 46, 47, 43, KVRadiometricCorrection::ImageSize };
constexpr Family Aperture { 39, 40, 41, 42, 38, KVRadiometricCorrection::ImageSize };
constexpr Family CIEBlock { 0x2440, 0x2540, 0x2640, 0x2740, 0x2840, KVCIEData::ImageSize };
constexpr Family Level { 58, 59, 60, 61, 0, 18636 };
constexpr Family Bandwidth { 4, 5, 6, 7, 0, 2048 };
// Blocks 0 to 6 belong to the lookup data; the user functions follow directly, three blocks each.
constexpr int LookupBlocks = 7;
constexpr int UserFunctionBlock = 7; // first block of user function 0
// Spectral-match correction i lives at accessory index 19 - i.
constexpr short SpectralMatchBase = 19;
// The control unit's configuration has no store or reload code; it is written and read directly.
constexpr short ControlUnitWrite = 0x2040;
constexpr short ControlUnitRead = 0x2140;

} // namespace

// Index selection

bool KVColorimeterPrivate::setBandwidthTransferIndex(short index)
{
    // Wavelength corrections are indexed by bandwidth, hence the Wavelength family's code here.
    // The write, store, reload and read messages carry no index of their own, so the selection has
    // to come before them.
    return command(Wavelength.select, indexPayload(index), 0, SelectWait, nullptr);
}

bool KVColorimeterPrivate::setAccessoryTransferIndex(short index)
{
    return command(Accessory.select, indexPayload(index), 0, SelectWait, nullptr);
}

bool KVColorimeterPrivate::setApertureTransferIndex(short index)
{
    return command(Aperture.select, indexPayload(index), 0, SelectWait, nullptr);
}

// Flash reload and store

// A reload the meter did not confirm is reported and the image read as it
// stands; a store it did not confirm fails, so that an upload is never taken
// as kept in flash when it is not.
bool KVColorimeterPrivate::flashCommand(short code, short *status, qint64 failureCode,
                                        char const *failureText)
{
    // With a status pointer the caller gets the raw word and true, whatever the word says, and
    // must judge it alone. Without one, 1 means done.
    short word = 0;
    if (!statusWordCommand(code, ImageWait, &word))
        return false;
    if (status) {
        *status = word;
        return true;
    }
    if (word == 1)
        return true;
    // Example with a word of 0: a reload (-103) is reported and still returns true, so the
    // download goes on to read the image. A store (-104) hands back the result of report, which
    // ends the chain of an upload.
    bool const reported
        = report(Meter::MeterStatus::Error, failureCode, QString::fromLatin1(failureText));
    return failureCode == -103 || reported;
}

// Called without a status by downloads and uploads, which then go on after an unconfirmed reload;
// just a command that fails outright stops them.
bool KVColorimeterPrivate::readColorCorrectionFromFlash(short *status)
{
    return flashCommand(Chromaticity.reload, status, -103,
                        "Error reading chromaticity correction.");
}

bool KVColorimeterPrivate::writeColorCorrectionToFlash(short *status)
{
    return flashCommand(Chromaticity.store, status, -104, "Error writing chromaticity correction.");
}

bool KVColorimeterPrivate::readHeadCorrectionFromFlash(short *status)
{
    return flashCommand(Head.reload, status, -103, "Error reading system correction.");
}

bool KVColorimeterPrivate::writeHeadCorrectionToFlash(short *status)
{
    return flashCommand(Head.store, status, -104, "Error writing system correction.");
}

bool KVColorimeterPrivate::readReferenceDataFromFlash(short *status)
{
    return flashCommand(Reference.reload, status, -103, "Error reading reference data.");
}

bool KVColorimeterPrivate::writeReferenceDataToFlash(short *status)
{
    return flashCommand(Reference.store, status, -104, "Error writing reference data.");
}

bool KVColorimeterPrivate::readWavelengthCorrectionFromFlash(short *status)
{
    return flashCommand(Wavelength.reload, status, -103, "Error reading spectral correction.");
}

bool KVColorimeterPrivate::writeWavelengthCorrectionToFlash(short *status)
{
    return flashCommand(Wavelength.store, status, -104, "Error writing spectral correction.");
}

bool KVColorimeterPrivate::readApertureCorrectionFromFlash(short *status)
{
    return flashCommand(Aperture.reload, status, -103, "Error reading aperture correction.");
}

bool KVColorimeterPrivate::writeApertureCorrectionToFlash(short *status)
{
    return flashCommand(Aperture.store, status, -104, "Error writing aperture correction.");
}

// Stricter than flashCommand: without a status pointer, a reload the meter did not confirm returns
// false. Whether it is also reported is up to the caller; the spectral-match transfers pass false,
// so there a refusal stays quiet.
bool KVColorimeterPrivate::readAccessoryCorrectionFromFlash(short *status, bool reportFailure)
{
    short word = 0;
    if (!statusWordCommand(Accessory.reload, ImageWait, &word))
        return false;
    if (status) {
        *status = word;
        return true;
    }
    if (word != 1 && reportFailure)
        report(Meter::MeterStatus::Error, -103,
               QStringLiteral("Error reading accessory correction."));
    return word == 1;
}

// Follows the same rules as the accessory reload: a given status takes the word and yields true,
// otherwise only a word of 1 is success and reportFailure decides about the message.
bool KVColorimeterPrivate::writeAccessoryCorrectionToFlash(short *status, bool reportFailure)
{
    short word = 0;
    if (!statusWordCommand(Accessory.store, ImageWait, &word))
        return false;
    if (status) {
        *status = word;
        return true;
    }
    if (word != 1 && reportFailure)
        report(Meter::MeterStatus::Error, -104,
               QStringLiteral("Error writing accessory correction."));
    return word == 1;
}

// Downloads: select, reload from flash, read.

bool KVColorimeterPrivate::downloadChromaticityCorrection()
{
    // The guard covers the whole transfer. Guards nest: the getters further down hold one while
    // the download they call takes another.
    Meter::BusyHelper guard(m_owner);
    QByteArray image;
    if (!readColorCorrectionFromFlash()
        || !command(Chromaticity.read, QByteArray(), Chromaticity.size, ImageWait, &image))
        return false;
    // An existing record is refilled, not replaced, so shared pointers handed out earlier see the
    // new data. It is touched only after the whole image has arrived.
    if (!cachedChromaticityCorrection)
        cachedChromaticityCorrection.reset(new KVChromaticityCorrection(QByteArray()));
    cachedChromaticityCorrection->setData(image);
    return true;
}

// A given target receives the image and the cached record stays as it is. Without a target the
// cached record is refilled, or created if there is none.
bool KVColorimeterPrivate::downloadHeadCorrection(KVSystemCorrection *target)
{
    Meter::BusyHelper guard(m_owner);
    QByteArray image;
    if (!readHeadCorrectionFromFlash()
        || !command(Head.read, QByteArray(), Head.size, ImageWait, &image))
        return false;
    if (target)
        target->setData(image);
    else if (cachedHeadCorrection)
        cachedHeadCorrection->setData(image);
    else
        cachedHeadCorrection.reset(new KVSystemCorrection(image));
    return true;
}

bool KVColorimeterPrivate::downloadReferenceData()
{
    Meter::BusyHelper guard(m_owner);
    QByteArray image;
    if (!readReferenceDataFromFlash()
        || !command(Reference.read, QByteArray(), Reference.size, ImageWait, &image))
        return false;
    // Refilling the same object keeps the raw pointer valid that referenceData has given out.
    if (!cachedReferenceData)
        cachedReferenceData.reset(new KVReferenceData(QByteArray()));
    cachedReferenceData->setData(image);
    return true;
}

bool KVColorimeterPrivate::downloadWavelengthCorrection(short index)
{
    Meter::BusyHelper guard(m_owner);
    QSharedPointer<Colorimeter::IWavelengthCorrection> record
        = wavelengthCorrectionCache.value(index);
    // A missing record and one without the editor interface both give null here, and in both cases
    // a new empty record is made.
    auto *editor
        = dynamic_cast<Colorimeter::Internal::IWavelengthCorrectionEditor *>(record.data());
    if (!editor) {
        editor = new KVWavelengthCorrection(QByteArray());
        // The shared pointer takes ownership of the new record; the editor pointer stays usable
        // through it.
        record.reset(editor);
    }
    QByteArray image;
    bool const done = setBandwidthTransferIndex(index) && readWavelengthCorrectionFromFlash()
        && command(Wavelength.read, QByteArray(), Wavelength.size, ImageWait, &image);
    if (done)
        editor->setData(image);
    // The record is entered whether or not the transfer worked. Bytes are set only after success,
    // so a failed refresh leaves the data of an earlier record alone.
    wavelengthCorrectionCache.insert(index, record);
    return done;
}

bool KVColorimeterPrivate::downloadAccessoryCorrection(short index)
{
    Meter::BusyHelper guard(m_owner);
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> record
        = accessoryCorrectionCache.value(index);
    auto *editor = dynamic_cast<Colorimeter::Internal::IAccessoryRadiometricCorrectionEditor *>(
        record.data());
    if (!editor) {
        editor = new KVAccessoryRadiometricCorrection(QByteArray());
        record.reset(editor);
    }
    QByteArray image;
    // Only a failed selection prevents the read; without it the meter would answer with the image
    // of whichever index was selected before.
    bool done = setAccessoryTransferIndex(index);
    if (done) {
        // The reload is reported when refused; the image is read in any case.
        readAccessoryCorrectionFromFlash(nullptr, true);
        done = command(Accessory.read, QByteArray(), Accessory.size, ImageWait, &image);
    }
    if (done)
        editor->setData(image);
    accessoryCorrectionCache.insert(index, record);
    return done;
}

bool KVColorimeterPrivate::downloadApertureCorrection(short index)
{
    Meter::BusyHelper guard(m_owner);
    QSharedPointer<Colorimeter::IApertureRadiometricCorrection> record
        = apertureCorrectionCache.value(index);
    auto *editor = dynamic_cast<Colorimeter::Internal::IApertureRadiometricCorrectionEditor *>(
        record.data());
    if (!editor) {
        editor = new KVApertureRadiometricCorrection(QByteArray());
        record.reset(editor);
    }
    QByteArray image;
    // The chain stops at the first failed command. A reload that is merely unconfirmed passes
    // flashCommand with a report, so the read still takes place.
    bool const done = setApertureTransferIndex(index) && readApertureCorrectionFromFlash()
        && command(Aperture.read, QByteArray(), Aperture.size, ImageWait, &image);
    if (done)
        editor->setData(image);
    apertureCorrectionCache.insert(index, record);
    return done;
}

// Fills the target or, without one, the cached record. It does not create a record: with neither,
// it fails before any command is sent.
bool KVColorimeterPrivate::downloadControlUnitConfig(KVSystemConfiguration *target)
{
    Meter::BusyHelper guard(m_owner);
    KVSystemConfiguration *record = target ? target : cachedSystemConfiguration.data();
    if (!record)
        return false;
    QByteArray image;
    if (!command(ControlUnitRead, QByteArray(), KVSystemConfiguration::ImageSize, ImageWait,
                 &image))
        return false;
    record->setData(image);
    // Loading the record may signal a change; what was read is what the meter holds.
    m_systemConfigurationChanged = false;
    return true;
}

// Uploads: write, store in flash, reload, read back and compare.

bool KVColorimeterPrivate::uploadImage(short writeCode, short readCode, QByteArray const &image,
                                       std::function<bool()> const &storeAndReload,
                                       QString const &verifyText)
{
    // For a family with an index, the caller must have selected it already. The callback supplies
    // the family's own store and reload commands.
    if (!command(writeCode, image, 0, ImageWait, nullptr) || !storeAndReload())
        return false;
    // The image is read after the reload from flash, so the comparison covers what the flash kept
    // and not just what the write delivered. The expected length is that of the image sent.
    QByteArray readBack;
    if (!command(readCode, QByteArray(), image.size(), ImageWait, &readBack))
        return false;
    // One differing byte is enough for error -105, reported with the text of the family.
    if (readBack != image)
        return report(Meter::MeterStatus::Error, -105, verifyText);
    return true;
}

bool KVColorimeterPrivate::uploadChromaticityCorrection()
{
    Meter::BusyHelper guard(m_owner);
    // With nothing cached there is nothing to send; this fails without a report and without a
    // command.
    if (!cachedChromaticityCorrection)
        return false;
    return uploadImage(
        Chromaticity.write, Chromaticity.read, cachedChromaticityCorrection->data(),
        [this] { return writeColorCorrectionToFlash() && readColorCorrectionFromFlash(); },
        QStringLiteral("Error verifying chromaticity correction."));
}

bool KVColorimeterPrivate::uploadHeadCorrection(KVSystemCorrection *record)
{
    Meter::BusyHelper guard(m_owner);
    // A record passed in goes ahead of the cached one, which makes it possible to upload a
    // correction that is not in the cache.
    KVSystemCorrection *source = record ? record : cachedHeadCorrection.data();
    if (!source)
        return false;
    return uploadImage(
        Head.write, Head.read, source->data(),
        [this] { return writeHeadCorrectionToFlash() && readHeadCorrectionFromFlash(); },
        QStringLiteral("Error verifying system correction."));
}

bool KVColorimeterPrivate::uploadReferenceData()
{
    Meter::BusyHelper guard(m_owner);
    if (!cachedReferenceData)
        return false;
    // An unconfirmed store ends the upload before the read-back. An unconfirmed reload is reported
    // and leaves the verdict to the comparison.
    return uploadImage(
        Reference.write, Reference.read, cachedReferenceData->data(),
        [this] { return writeReferenceDataToFlash() && readReferenceDataFromFlash(); },
        QStringLiteral("Error verifying reference data."));
}

bool KVColorimeterPrivate::uploadWavelengthCorrection(short index)
{
    Meter::BusyHelper guard(m_owner);
    // The index is selected before the cache is consulted, so a missing record is reported only
    // once the meter has accepted the selection.
    if (!setBandwidthTransferIndex(index))
        return false;
    QSharedPointer<Colorimeter::IWavelengthCorrection> const record
        = wavelengthCorrectionCache.value(index);
    if (!record)
        return report(Meter::MeterStatus::Error, -104,
                      QStringLiteral("No wavelength correction available for upload."));
    return uploadImage(
        Wavelength.write, Wavelength.read, record->data(),
        [this] {
            return writeWavelengthCorrectionToFlash() && readWavelengthCorrectionFromFlash();
        },
        QStringLiteral("Error verifying wavelength correction."));
}

bool KVColorimeterPrivate::uploadAccessoryCorrection(short index)
{
    Meter::BusyHelper guard(m_owner);
    // Must come before uploadImage, whose messages name no index; otherwise the image would go to
    // whichever accessory was selected last.
    if (!setAccessoryTransferIndex(index))
        return false;
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> const record
        = accessoryCorrectionCache.value(index);
    if (!record)
        return report(Meter::MeterStatus::Error, -104,
                      QStringLiteral("No accessory calibration available for upload."));
    // A store the meter refused is reported; going on to the reload and the
    // comparison would otherwise hide it behind a successful upload.
    return uploadImage(
        Accessory.write, Accessory.read, record->data(),
        [this] {
            return writeAccessoryCorrectionToFlash(nullptr, true)
                && readAccessoryCorrectionFromFlash(nullptr, true);
        },
        QStringLiteral("Error verifying accessorry correction."));
}

bool KVColorimeterPrivate::uploadApertureCorrection(short index)
{
    Meter::BusyHelper guard(m_owner);
    if (!setApertureTransferIndex(index))
        return false;
    // Only the cache is consulted. An upload never fetches a missing record from the meter, since
    // that would send back the meter's own data.
    QSharedPointer<Colorimeter::IApertureRadiometricCorrection> const record
        = apertureCorrectionCache.value(index);
    if (!record)
        return report(Meter::MeterStatus::Error, -104,
                      QStringLiteral("No aperture correction available for upload."));
    return uploadImage(
        Aperture.write, Aperture.read, record->data(),
        [this] { return writeApertureCorrectionToFlash() && readApertureCorrectionFromFlash(); },
        QStringLiteral("Error verifying aperture correction."));
}

bool KVColorimeterPrivate::uploadControlUnitConfig(short *status)
{
    Meter::BusyHelper guard(m_owner);
    if (!cachedSystemConfiguration)
        return false;
    // Nothing changed since the last transfer counts as success without any message; the status is
    // then left untouched.
    if (!m_systemConfigurationChanged)
        return true;
    if (!command(ControlUnitWrite, cachedSystemConfiguration->data(), 0, ImageWait, nullptr))
        return false;
    if (status)
        *status = 0;
    // Cleared only after the write has gone through, so a failed upload leaves the change pending
    // for the next call.
    m_systemConfigurationChanged = false;
    return true;
}

// Cached records

QSharedPointer<Colorimeter::IWavelengthCorrection>
KVColorimeterPrivate::wavelengthCorrection(short index)
{
    // Looks for the key and not for a non-null value: an entry that exists is returned as it is,
    // without contact with the meter.
    auto const cached = wavelengthCorrectionCache.constFind(index);
    if (cached != wavelengthCorrectionCache.constEnd())
        return *cached;
    Meter::BusyHelper guard(m_owner);
    // The download enters the record in the cache, from where it is fetched here. After a failed
    // download the caller gets a null pointer.
    if (downloadWavelengthCorrection(index))
        return wavelengthCorrectionCache.value(index);
    return {};
}

QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>
KVColorimeterPrivate::accessoryCorrection(short index)
{
    auto const cached = accessoryCorrectionCache.constFind(index);
    if (cached != accessoryCorrectionCache.constEnd())
        return *cached;
    Meter::BusyHelper guard(m_owner);
    // A refused reload does not count as a failure in this download, so the image read after it
    // can still be returned.
    if (downloadAccessoryCorrection(index))
        return accessoryCorrectionCache.value(index);
    return {};
}

QSharedPointer<Colorimeter::IApertureRadiometricCorrection>
KVColorimeterPrivate::apertureCorrection(short index)
{
    // The cache answers without a command, so it keeps giving the first result until a new
    // download or clearImageCaches changes it.
    auto const cached = apertureCorrectionCache.constFind(index);
    if (cached != apertureCorrectionCache.constEnd())
        return *cached;
    Meter::BusyHelper guard(m_owner);
    if (downloadApertureCorrection(index))
        return apertureCorrectionCache.value(index);
    return {};
}

// Returns a raw pointer into the cached record, downloading it first if need be. It remains valid
// while the cache or another shared pointer holds the record. Null means that there is no record
// or that it cannot be edited.
Colorimeter::Internal::IWavelengthCorrectionEditor *
KVColorimeterPrivate::wavelengthCorrectionEditor(short index)
{
    return dynamic_cast<Colorimeter::Internal::IWavelengthCorrectionEditor *>(
        wavelengthCorrection(index).data());
}

// Ownership stays with the cache, so the caller must not delete the result.
Colorimeter::Internal::IAccessoryRadiometricCorrectionEditor *
KVColorimeterPrivate::accessoryCorrectionEditor(short index)
{
    return dynamic_cast<Colorimeter::Internal::IAccessoryRadiometricCorrectionEditor *>(
        accessoryCorrection(index).data());
}

// Changes made through this pointer are made to the cached record itself, the one
// uploadApertureCorrection sends for the same index.
Colorimeter::Internal::IApertureRadiometricCorrectionEditor *
KVColorimeterPrivate::apertureCorrectionEditor(short index)
{
    return dynamic_cast<Colorimeter::Internal::IApertureRadiometricCorrectionEditor *>(
        apertureCorrection(index).data());
}

// Makes sure each bandwidth of the configuration has been asked for, then returns the cache
// itself, not a copy: with three bandwidths, indexes 0, 1 and 2. A failed download does not stop
// the loop. The configuration must be present.
KVColorimeterPrivate::WavelengthCorrections const &KVColorimeterPrivate::wavelengthCorrections()
{
    Meter::BusyHelper guard(m_owner);
    for (short i = 0; i < m_configuration->bandwidths().size(); ++i)
        wavelengthCorrection(i);
    return wavelengthCorrectionCache;
}

KVColorimeterPrivate::AccessoryCorrections const &KVColorimeterPrivate::accessoryCorrections()
{
    Meter::BusyHelper guard(m_owner);
    for (short i = 0; i < m_configuration->accessories().size(); ++i)
        accessoryCorrection(i);
    // The reference follows later changes of the cache and is emptied by clearImageCaches; a
    // caller who needs a fixed state has to copy it.
    return accessoryCorrectionCache;
}

KVColorimeterPrivate::ApertureCorrections const &KVColorimeterPrivate::apertureCorrections()
{
    Meter::BusyHelper guard(m_owner);
    for (short i = 0; i < m_configuration->apertures().size(); ++i)
        apertureCorrection(i);
    return apertureCorrectionCache;
}

QSharedPointer<KVSystemCorrection> KVColorimeterPrivate::headCorrection()
{
    // A failed download leaves the cache empty, so the next call tries again. With a closed meter
    // the result is whatever is cached, possibly null.
    if (!cachedHeadCorrection && m_open) {
        Meter::BusyHelper guard(m_owner);
        downloadHeadCorrection(nullptr);
    }
    return cachedHeadCorrection;
}

QSharedPointer<KVChromaticityCorrection> KVColorimeterPrivate::chromaticityCorrection()
{
    if (!cachedChromaticityCorrection && m_open) {
        Meter::BusyHelper guard(m_owner);
        downloadChromaticityCorrection();
    }
    return cachedChromaticityCorrection;
}

// The pointer belongs to the cache and may be null, either because the meter is closed or because
// the download failed.
KVReferenceData *KVColorimeterPrivate::referenceData()
{
    if (cachedReferenceData || !m_open)
        return cachedReferenceData.data();
    Meter::BusyHelper guard(m_owner);
    downloadReferenceData();
    return cachedReferenceData.data();
}

KVSystemConfiguration *KVColorimeterPrivate::systemConfiguration()
{
    if (cachedSystemConfiguration || !m_open)
        return cachedSystemConfiguration.data();
    // Loaded into a separate record first; only a complete one enters the cache, and a failed load
    // deletes it again.
    QScopedPointer<KVSystemConfiguration> record(new KVSystemConfiguration(QByteArray()));
    {
        Meter::BusyHelper guard(m_owner);
        if (!downloadControlUnitConfig(record.data()))
            return nullptr;
    }
    cachedSystemConfiguration.reset(record.take());
    // Connected after the load, so that filling the record does not count as a change by the user.
    // From now on the signal reports changes to systemConfigurationChanged.
    connect(cachedSystemConfiguration.data(), &KVSystemConfiguration::changed, this,
            &KVColorimeterPrivate::systemConfigurationChanged);
    return cachedSystemConfiguration.data();
}

// Made empty on first use; no image is read from the meter for it.
KVCorrection *KVColorimeterPrivate::correction()
{
    if (!cachedCorrection)
        cachedCorrection.reset(new KVCorrection);
    return cachedCorrection.data();
}

// Drops the cached records, after which the getters fetch them again. Raw pointers handed out
// before, such as those from referenceData or lookupData, must not be used any more. A
// configuration change not yet uploaded is lost, and its flag is reset with the record.
void KVColorimeterPrivate::clearImageCaches()
{
    cachedLookupData.reset();
    spectralMatchCache.clear();
    userCmfCache.clear();
    cachedSystemConfiguration.reset();
    cachedCorrection.reset();
    cachedHeadCorrection.reset();
    cachedChromaticityCorrection.reset();
    cachedReferenceData.reset();
    wavelengthCorrectionCache.clear();
    accessoryCorrectionCache.clear();
    apertureCorrectionCache.clear();
    m_systemConfigurationChanged = false;
}

// CIE data blocks: the messages number them from 1.

bool KVColorimeterPrivate::setCIEDataIndex(short index)
{
    if (!checkVersion(1, 11))
        return false;
    // Blocks are counted from 0 here and from 1 in the message: id 0 is sent as 1, and the first
    // user-function block, 7, as 8.
    return command(CIEBlock.select, indexPayload(short(index + 1)), 0, SelectWait, nullptr);
}

bool KVColorimeterPrivate::readCIEDataFromFlash(short *status)
{
    if (!checkVersion(1, 11))
        return false;
    short word = 0;
    if (!statusWordCommand(CIEBlock.reload, ImageWait, &word))
        return false;
    if (status) {
        *status = word;
        return true;
    }
    // Differs from flashCommand: -1 fails without a report, 0 is reported as an error, and the
    // other values count as done.
    if (word == -1)
        return false;
    if (word == 0)
        return report(Meter::MeterStatus::Error, -103,
                      QStringLiteral("Error reading color tables."));
    return true;
}

bool KVColorimeterPrivate::writeCIEDataToFlash(short *status)
{
    if (!checkVersion(1, 11))
        return false;
    // The store does follow flashCommand, so here only a word of 1 is accepted.
    return flashCommand(CIEBlock.store, status, -104, "Error writing reference tables.");
}

bool KVColorimeterPrivate::readCIEBlock(short id, KVCIEData &block)
{
    QByteArray image;
    if (!setCIEDataIndex(id) || !readCIEDataFromFlash()
        || !command(CIEBlock.read, QByteArray(), CIEBlock.size, ImageWait, &image))
        return false;
    // True tells that the bytes arrived. Bytes the block does not accept are reported under the
    // block's number counted from 1.
    if (!block.setData(image))
        report(Meter::MeterStatus::Error, -103,
               QStringLiteral("Error reading reference table %1.").arg(id + 1));
    return true;
}

// Fills the caller's block and leaves the cache alone. The id is not limited to the lookup blocks,
// as the user functions read their blocks 7 and up through this form.
bool KVColorimeterPrivate::downloadCIEData(short id, KVCIEData &block)
{
    if (!checkVersion(1, 11))
        return false;
    Meter::BusyHelper guard(m_owner);
    return readCIEBlock(id, block);
}

bool KVColorimeterPrivate::downloadCIEData(short id)
{
    // This form works on the cached lookup data, which must exist already, and accepts only ids 0
    // to 6.
    if (!checkVersion(1, 11) || !cachedLookupData || id < 0 || id >= LookupBlocks)
        return false;
    Meter::BusyHelper guard(m_owner);
    KVCIEData block { QByteArray() };
    bool const done = readCIEBlock(id, block);
    if (done)
        cachedLookupData->setCIEData(CIEDataIds(id), block);
    return done;
}

bool KVColorimeterPrivate::downloadLookupData()
{
    Meter::BusyHelper guard(m_owner);
    bool any = false;
    // The download stands before the "or" on purpose: the other way round, the first success would
    // skip the blocks that follow. The result is true if at least one block arrived.
    for (short id = 0; id < LookupBlocks; ++id)
        any = downloadCIEData(id) || any;
    return any;
}

bool KVColorimeterPrivate::uploadCIEData(short id, KVCIEData &block)
{
    if (!checkVersion(1, 11))
        return false;
    Meter::BusyHelper guard(m_owner);
    // An empty block is refused before anything is selected, so the block in the meter is not
    // touched.
    if (block.isEmpty())
        return report(Meter::MeterStatus::Error, -104,
                      QStringLiteral("Invalid reference table %1.").arg(id + 1));
    return setCIEDataIndex(id)
        && uploadImage(
               CIEBlock.write, CIEBlock.read, block.data(),
               [this] { return writeCIEDataToFlash() && readCIEDataFromFlash(); },
               QStringLiteral("Error verifying reference table %1.").arg(id + 1));
}

bool KVColorimeterPrivate::uploadCIEData(short id)
{
    if (!cachedLookupData || id < 0 || id >= LookupBlocks)
        return false;
    // Works on a local block taken from the lookup data, then goes through the checked upload
    // above.
    KVCIEData block = cachedLookupData->CIEData(CIEDataIds(id));
    return uploadCIEData(id, block);
}

bool KVColorimeterPrivate::uploadLookupData()
{
    Meter::BusyHelper guard(m_owner);
    bool any = false;
    // As in the download, each block is tried even after a failure or a success, and one success
    // is enough for true.
    for (short id = 0; id < LookupBlocks; ++id)
        any = uploadCIEData(id) || any;
    return any;
}

KVLookupData *KVColorimeterPrivate::lookupData()
{
    if (cachedLookupData || !m_open)
        return cachedLookupData.data();
    Meter::BusyHelper guard(m_owner);
    if (!checkVersion(1, 11))
        return nullptr;
    // The record has to be in the cache before the download starts, because downloadCIEData
    // refuses to run without it. It is returned even if no block could be read.
    cachedLookupData.reset(new KVLookupData(QByteArray()));
    cachedLookupData->setSerialNumber(m_configuration->serialNumber());
    cachedLookupData->setModel(m_configuration->model());
    downloadLookupData();
    return cachedLookupData.data();
}

QSharedPointer<Spectrane::ColorMatchingFunction>
KVColorimeterPrivate::userColorMatchingFunction(short index)
{
    // The unsigned comparison rejects negative indexes in the same test: -1 becomes 65535.
    if (quint16(index) >= quint16(maxUserColorMatchingFunctions()))
        return {};
    auto const cached = userCmfCache.constFind(index);
    if (cached != userCmfCache.constEnd())
        return *cached;
    KVCIEData x { QByteArray() };
    KVCIEData y { QByteArray() };
    KVCIEData z { QByteArray() };
    // Three consecutive blocks hold x, y and z. Index 0 uses 7, 8 and 9; index 2 uses 13, 14 and
    // 15.
    short const first = short(3 * index + UserFunctionBlock);
    // If one block is missing, nothing is cached and the next call reads all three again.
    if (!downloadCIEData(first, x) || !downloadCIEData(short(first + 1), y)
        || !downloadCIEData(short(first + 2), z))
        return {};
    // The function takes its name from the y block, cut at the first zero byte; without a zero
    // byte the whole field is used.
    QByteArray name = y.spectrumName();
    int const end = name.indexOf('\0');
    if (end >= 0)
        name.truncate(end);
    QSharedPointer<Spectrane::ColorMatchingFunction> function(new Spectrane::ColorMatchingFunction(
        QString::fromLatin1(name), x.spectrum(), y.spectrum(), z.spectrum()));
    userCmfCache.insert(index, function);
    return function;
}

// Spectral-match corrections

bool KVColorimeterPrivate::downloadSpectralMatchCorrection(
    short index, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> &correction)
{
    Meter::BusyHelper guard(m_owner);
    // The index is already the accessory index. A record passed in that can be edited is refilled
    // in place; otherwise a new one is made.
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> record = correction;
    auto *editor = dynamic_cast<Colorimeter::Internal::IAccessoryRadiometricCorrectionEditor *>(
        record.data());
    if (!editor) {
        editor = new KVAccessoryRadiometricCorrection(QByteArray());
        record.reset(editor);
    }
    QByteArray image;
    // Unlike downloadAccessoryCorrection, an unconfirmed reload ends the transfer here, and
    // without a report.
    if (!setAccessoryTransferIndex(index) || !readAccessoryCorrectionFromFlash(nullptr, false)
        || !command(Accessory.read, QByteArray(), Accessory.size, ImageWait, &image))
        return false;
    editor->setData(image);
    // Handed over only after success, so a failure leaves the caller's pointer as it was.
    correction = record;
    return true;
}

bool KVColorimeterPrivate::uploadSpectralMatchCorrection(
    short index, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> correction)
{
    Meter::BusyHelper guard(m_owner);
    if (!setAccessoryTransferIndex(index))
        return false;
    if (!correction)
        return report(Meter::MeterStatus::Error, -104,
                      QStringLiteral("No accessory calibration available for upload."));
    // Same sequence as an accessory upload, except that an unconfirmed store or reload fails
    // without a message of its own.
    return uploadImage(
        Accessory.write, Accessory.read, correction->data(),
        [this] {
            return writeAccessoryCorrectionToFlash(nullptr, false)
                && readAccessoryCorrectionFromFlash(nullptr, false);
        },
        QStringLiteral("Error verifying accessorry correction."));
}

QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>
KVColorimeterPrivate::matchCorrection(short index)
{
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> &entry = spectralMatchCache[index];
    // The lookup above creates a null entry for a new index. Null does not count as cached, so a
    // correction that could not be read is tried again on the next call.
    if (entry)
        return entry;
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> result;
    // Maps the correction number to its accessory index: 0 is at 19, 1 at 18 and 2 at 17.
    downloadSpectralMatchCorrection(short(SpectralMatchBase - index), result);
    spectralMatchCache.insert(index, result);
    return result;
}

KVColorimeterPrivate::AccessoryCorrections const &KVColorimeterPrivate::matchCorrections()
{
    Meter::BusyHelper guard(m_owner);
    if (checkVersion(1, 40)) {
        // Afterwards the entries 0 to 2 exist, but those that could not be read hold null, which
        // callers have to check. If the version check fails, the cache is returned unchanged.
        for (short i = 0; i < 3; ++i)
            matchCorrection(i);
    }
    return spectralMatchCache;
}

void KVColorimeterPrivate::setMatchCorrection(
    short index, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> const &correction)
{
    // Uses the same mapping as matchCorrection, so correction 1 goes to accessory index 18.
    uploadSpectralMatchCorrection(short(SpectralMatchBase - index), correction);
    spectralMatchCache.insert(index, correction);
}

// Head-correction EEPROM, bandwidth positioning and the images no record holds

bool KVColorimeterPrivate::readHeadCorrectionFromEeprom(short *status)
{
    short word = 0;
    if (!statusWordCommand(0x1240, ImageWait, &word))
        return false;
    // The word is only passed on, not judged. True tells that the command went through, so a
    // caller who wants the outcome must pass a status.
    if (status)
        *status = word;
    return true;
}

bool KVColorimeterPrivate::writeHeadCorrectionToEeprom(short *status)
{
    short word = 0;
    if (!statusWordCommand(0x1340, ImageWait, &word))
        return false;
    if (status)
        *status = word;
    return true;
}

// For commands whose word is 0 when done, the opposite of flashCommand with its 1. A failure is
// not reported; with a status pointer the caller judges the word.
bool KVColorimeterPrivate::zeroDoneCommand(short code, short *status)
{
    short word = 0;
    if (!statusWordCommand(code, ImageWait, &word))
        return false;
    if (status) {
        *status = word;
        return true;
    }
    return word == 0;
}

bool KVColorimeterPrivate::initHeadCorrectionEeprom(short *status)
{
    return zeroDoneCommand(0x1440, status);
}

bool KVColorimeterPrivate::setBandwidthToPosition(short *status)
{
    QByteArray reply;
    if (!command(2, indexPayload(0), 2, ImageWait, &reply))
        return false;
    // The reply comes low byte first: F0 FF gives -16. The casts to quint8 keep a byte above 7F
    // from being widened as a negative number and spoiling the high byte. A reply that is too
    // short leaves the status as it was.
    if (status && reply.size() >= 2)
        *status = qint16(quint16(quint8(reply.at(0))) | quint16(quint8(reply.at(1))) << 8);
    return true;
}

bool KVColorimeterPrivate::readLevelCorrectionFromFlash(short *status)
{
    short word = 0;
    if (!statusWordCommand(Level.reload, ImageWait, &word))
        return false;
    if (status)
        *status = word;
    else if (word != 0)
        report(Meter::MeterStatus::Error, -103, QStringLiteral("Error reading level correction."));
    return true;
}

bool KVColorimeterPrivate::writeLevelCorrectionToFlash(short *status)
{
    return flashCommand(Level.store, status, -104, "Error writing level correction.");
}

bool KVColorimeterPrivate::readBandwidthCorrectionFromFlash(short *status)
{
    // Judged by zeroDoneCommand: without a status, a word other than 0 gives false and no message.
    return zeroDoneCommand(Bandwidth.reload, status);
}

bool KVColorimeterPrivate::writeBandwidthCorrectionToFlash(short *status)
{
    return zeroDoneCommand(Bandwidth.store, status);
}

bool KVColorimeterPrivate::downloadLevelCorrection()
{
    Meter::BusyHelper guard(m_owner);
    QByteArray image;
    // No record keeps this image, so the bytes are dropped; the result tells only whether the
    // transfer worked.
    return command(Level.read, QByteArray(), Level.size, ImageWait, &image);
}

bool KVColorimeterPrivate::uploadLevelCorrection()
{
    Meter::BusyHelper guard(m_owner);
    // The block sent consists of 18636 zero bytes, as no record supplies an image. It is only
    // written; storing it in flash is the separate command above.
    return command(Level.write, QByteArray(Level.size, '\0'), 0, ImageWait, nullptr);
}

bool KVColorimeterPrivate::downloadBandwidthCorrection()
{
    Meter::BusyHelper guard(m_owner);
    QByteArray image;
    return command(Bandwidth.read, QByteArray(), Bandwidth.size, ImageWait, &image);
}

bool KVColorimeterPrivate::uploadBandwidthCorrection()
{
    Meter::BusyHelper guard(m_owner);
    // Likewise a plain write, here of 2048 zero bytes, with neither store nor read-back.
    return command(Bandwidth.write, QByteArray(Bandwidth.size, '\0'), 0, ImageWait, nullptr);
}

} // namespace Internal
} // namespace Tovani
