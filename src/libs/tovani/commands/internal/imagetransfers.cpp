// Instrument image transfers of the command layer and the host-side records
// they fill. Every family goes through one download, one upload and one
// flash path, driven by the tables below.
#include "../kvcommandlayer.h"
#include "kvcommandcodes.h"
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvcorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/records/kvciedata.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvlookupdata.h>
#include <tovani/records/kvsetup.h>
#include <tovani/records/kvsystemconfiguration.h>

#include <meter/busyhelper.h>

#include <spectrane/colorimetry/colormatchingfunction.h>

#include <QRandomGenerator>
#include <QThread>

namespace Tovani {

namespace KVCommandCode = Internal::KVCommandCode;

// How the status word of a reload or store command is judged when the
// caller does not take the word itself.
struct FlashRule
{
    enum Done : quint8 {
        WordIsOne, // 1 means done
        WordIsZero, // 0 means done
        ColourTable, // any word but 0 and 0xFFFF; 0xFFFF (no table) fails unreported
        Unjudged // the word is the caller's business; the result is the exchange's
    };

    short code;
    Done done;
    qint64 failureCode; // reported when not done; 0: never reported
    char const *failureText;
    // A reload the meter did not confirm is reported and the image read as
    // it stands; a store it did not confirm fails, so that an upload is never
    // taken as kept in flash when it is not.
    bool failsWhenNotDone;
    int minimumMinor; // firmware 1.x with x at least this; -1: any firmware
};

// One image family: its commands, its size and its texts.
struct ImageFamily
{
    short write, read;
    short select; // the index-select command, 0: none
    short selectOffset; // what the messages add to an index
    FlashRule reload, store;
    int size;
    int minimumMinor; // firmware needed for every transfer; -1: any
    char const *verifyText; // -105 when the read-back differs; %1 the index + 1
    char const *missingText; // -104 when there is nothing to upload; null: silent
};

namespace {

// Gives the index as two bytes, low byte first: 19 becomes 13 00 in hex, 256 becomes 00 01. Going
// through quint16 makes a negative index its two's complement, so -1 becomes FF FF.
QByteArray indexPayload(short index)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char(quint16(index) & 0xFF);
    bytes[1] = char(quint16(index) >> 8);
    return bytes;
}

constexpr int SelectWait = 500;
constexpr int ImageWait = 5000;
// firmwareAllows() lets any negative minimum pass, so this value skips the version check.
constexpr int AnyFirmware = -1;
// The colour tables carry this minimum in the family and again in both flash rules, because
// flash() looks only at its rule when it is called directly, as readCIEDataFromFlash() does.
constexpr int ColourTableFirmware = 11;

// A reload under this rule never stops a transfer by its status word: a word other than 1 is
// reported with -103, and flash() still gives true so that the read follows.
constexpr FlashRule reloadRule(short code, char const *text)
{
    return { code, FlashRule::WordIsOne, -103, text, false, AnyFirmware };
}

// A store under this rule fails on any word but 1, with a -104 report. The optional minimum blocks
// the store command alone: the setup can be read by any firmware but stored only from 1.8 on.
constexpr FlashRule storeRule(short code, char const *text, int minimumMinor = AnyFirmware)
{
    return { code, FlashRule::WordIsOne, -104, text, true, minimumMinor };
}

// With failure code 0 a refusal is silent, yet it still fails. The null text is never used, since
// flash() tests the code before it builds a message.
constexpr FlashRule zeroDoneRule(short code)
{
    return { code, FlashRule::WordIsZero, 0, nullptr, true, AnyFirmware };
}

// Fills the flash fields of a family that has no flash commands. flash() does not test for it and
// would send command 0, so the control unit's transfers call command() directly instead of using
// the shared paths.
constexpr FlashRule NoFlash { 0, FlashRule::Unjudged, 0, nullptr, false, AnyFirmware };

constexpr ImageFamily Configuration { 25,
                                      26,
                                      0,
                                      0,
                                      reloadRule(27, "Error reading configuration."),
                                      storeRule(28, "Error writing configuration."),
                                      KVConfiguration::ImageSize,
                                      AnyFirmware,
                                      "Error verifying configuration.",
                                      nullptr };
// The reload is written out instead of using reloadRule() because a setup reload that is not
// confirmed fails, where that helper's rule would let it pass.
constexpr ImageFamily Setup { 52,
                              53,
                              0,
                              0,
                              { 0x2240, FlashRule::WordIsOne, -103, "Error reading setup.", true,
                                AnyFirmware },
                              storeRule(0x2340, "Error writing setup.", 8),
                              KVSetup::ImageSize,
                              AnyFirmware,
                              nullptr,
                              nullptr };
constexpr ImageFamily Chromaticity { 21,
                                     22,
                                     0,
                                     0,
                                     reloadRule(23, "Error reading chromaticity correction."),
                                     storeRule(24, "Error writing chromaticity correction."),
                                     KVChromaticityCorrection::ImageSize,
                                     AnyFirmware,
                                     "Error verifying chromaticity correction.",
                                     "No chromaticity correction available for upload." };
constexpr ImageFamily Head { 15,
                             16,
                             0,
                             0,
                             reloadRule(17, "Error reading system correction."),
                             storeRule(18, "Error writing system correction."),
                             KVSystemCorrection::ImageSize,
                             AnyFirmware,
                             "Error verifying system correction.",
                             "No system correction available for upload." };
constexpr ImageFamily Reference { 48,
                                  49,
                                  0,
                                  0,
                                  reloadRule(50, "Error reading reference data."),
                                  storeRule(51, "Error writing reference data."),
                                  KVReferenceData::ImageSize,
                                  AnyFirmware,
                                  "Error verifying reference data.",
                                  "No reference data available for upload." };
// Has a select command, so each transfer first chooses which correction the following commands
// work on.
constexpr ImageFamily Wavelength { 54,
                                   55,
                                   3,
                                   0,
                                   reloadRule(56, "Error reading spectral correction."),
                                   storeRule(57, "Error writing spectral correction."),
                                   KVWavelengthCorrection::ImageSize,
                                   AnyFirmware,
                                   "Error verifying wavelength correction.",
                                   "No wavelength correction available for upload." };
// Two users share this row. The accessory corrections ignore a refused reload and read anyway,
// while a spectral-match download relies on the refusal failing, which is why the reload is not
// made with reloadRule().
constexpr ImageFamily Accessory { 44,
                                  45,
                                  43,
                                  0,
                                  { 46, FlashRule::WordIsOne, -103,
                                    "Error reading accessory correction.", true, AnyFirmware },
                                  storeRule(47, "Error writing accessory correction."),
                                  KVRadiometricCorrection::ImageSize,
                                  AnyFirmware,
                                  "Error verifying accessorry correction.",
                                  "No accessory calibration available for upload." };
constexpr ImageFamily Aperture { 39,
                                 40,
                                 38,
                                 0,
                                 reloadRule(41, "Error reading aperture correction."),
                                 storeRule(42, "Error writing aperture correction."),
                                 KVRadiometricCorrection::ImageSize,
                                 AnyFirmware,
                                 "Error verifying aperture correction.",
                                 "No aperture correction available for upload." };
// The messages number the colour tables from 1.
constexpr ImageFamily ColourTables { 0x2440,
                                     0x2540,
                                     0x2840,
                                     1,
                                     { 0x2640, FlashRule::ColourTable, -103,
                                       "Error reading color tables.", true, ColourTableFirmware },
                                     storeRule(0x2740, "Error writing reference tables.",
                                               ColourTableFirmware),
                                     KVCIEData::ImageSize,
                                     ColourTableFirmware,
                                     "Error verifying reference table %1.",
                                     nullptr };
// The two status words are judged in opposite ways: 0 confirms the reload, 1 confirms the store. A
// reload that is not confirmed is reported but does not fail.
constexpr ImageFamily Level { 58,
                              59,
                              0,
                              0,
                              { 60, FlashRule::WordIsZero, -103, "Error reading level correction.",
                                false, AnyFirmware },
                              storeRule(61, "Error writing level correction."),
                              18636,
                              AnyFirmware,
                              nullptr,
                              nullptr };
// Both flash words mean done when they are 0, and a refusal fails without a report. The bandwidth
// transfers use only the read and write codes and the size, and send no flash command themselves.
constexpr ImageFamily Bandwidth {
    4, 5, 0, 0, zeroDoneRule(6), zeroDoneRule(7), 2048, AnyFirmware, nullptr, nullptr
};
constexpr ImageFamily ControlUnitImages {
    0x2040,      0x2140,  0,      0, NoFlash, NoFlash, KVSystemConfiguration::ImageSize,
    AnyFirmware, nullptr, nullptr
};

// Being unjudged, a load or save gives true for any word the meter answers. A caller that wants to
// know the outcome has to pass a status pointer.
constexpr FlashRule EepromLoad { 0x1240, FlashRule::Unjudged, 0, nullptr, false, AnyFirmware };
constexpr FlashRule EepromSave { 0x1340, FlashRule::Unjudged, 0, nullptr, false, AnyFirmware };
constexpr FlashRule EepromInit = zeroDoneRule(0x1440);

constexpr int LookupBlocks = 7;
constexpr int ImageTransferUserFunctionBlock = 7; // first block of user function 0
// Spectral-match correction i lives at accessory index 19 - i.
constexpr short SpectralMatchBase = 19;

// Messages count from 1, so index 2 is shown as 3. The placeholder is looked for first because
// QString::arg() prints a warning when there is none to replace. A null text gives an empty
// string.
QString familyText(char const *text, short index)
{
    QString const result = QString::fromLatin1(text);
    return result.contains(QLatin1String("%1")) ? result.arg(index + 1) : result;
}

// A record of a per-index cache, reused when it can be edited, else a new
// one with the empty image; the download fills it and the cache keeps it
// whatever the outcome.
template<typename Record, typename Editor, typename Interface, typename Download>
bool downloadIntoCache(QMap<short, QSharedPointer<Interface>> &cache, short index,
                       Download const &download)
{
    // value() gives a null pointer for an index without an entry, and the cast of a null pointer
    // is null too, so a missing record and one that cannot be edited both lead to a fresh one
    // below.
    QSharedPointer<Interface> record = cache.value(index);
    auto *editor = dynamic_cast<Editor *>(record.data());
    // An editable record is refilled in place, so those who already share it see the new image.
    // When it is replaced instead, they keep the old one.
    if (!editor) {
        auto *fresh = new Record(QByteArray());
        editor = fresh;
        record.reset(fresh);
    }
    // An image the record refuses (not framed as the family's images are)
    // is no image downloaded: the record keeps what it held.
    bool const done
        = download([editor](QByteArray const &image) { return editor->setData(image); });
    // The insert does not depend on the result, so after a failed first download the cache holds
    // an empty record. holdsImage() keeps the uploads from sending such a record.
    cache.insert(index, record);
    return done;
}

} // namespace

// The three paths

bool KVCommandLayer::firmwareAllows(int minimumMinor)
{
    // The major version is fixed at 1: a minimum of 8 asks for firmware 1.8. A negative minimum
    // passes without asking for the version.
    return minimumMinor < 0 || checkVersion(1, minimumMinor);
}

// Adds the family's offset to the index: colour table 0 is selected as 1, wavelength correction 0
// as 0. The firmware is checked here too, because the public index setters call this directly and
// not through a transfer.
bool KVCommandLayer::selectIndex(ImageFamily const &family, short index)
{
    if (!firmwareAllows(family.minimumMinor))
        return false;
    return command(family.select, indexPayload(short(index + family.selectOffset)), 0, SelectWait,
                   nullptr);
}

// Sends one reload or store command and reads its status word. With a status pointer the word is
// handed over unjudged; with null the rule decides whether it means done, whether a refusal is
// reported and whether it fails.
bool KVCommandLayer::flash(FlashRule const &rule, short *status, bool reportFailure)
{
    if (!firmwareAllows(rule.minimumMinor))
        return false;
    short word = 0;
    // A failed exchange gives false whatever the rule says; the rule judges only a word that has
    // arrived.
    if (!statusWordCommand(rule.code, ImageWait, &word))
        return false;
    // True here means only that a word was read, even one that the rule would refuse.
    // downloadLookupBlock() needs this to tell a missing colour table from one that failed to
    // load.
    if (status) {
        *status = word;
        return true;
    }
    bool done = true;
    switch (rule.done) {
    case FlashRule::WordIsOne:
        done = word == 1;
        break;
    case FlashRule::WordIsZero:
        done = word == 0;
        break;
    case FlashRule::ColourTable:
        // The word is a signed short, so 0xFFFF arrives as -1. Returning here skips the report
        // below: a table the meter does not hold is no error to show.
        if (word == -1)
            return false;
        done = word != 0;
        break;
    case FlashRule::Unjudged:
        break;
    }
    if (done)
        return true;
    // Either condition alone silences the report: a rule with code 0 never reports, and a caller
    // that expects refusals, such as the spectral-match transfers, turns it off.
    if (rule.failureCode && reportFailure)
        report(Meter::MeterStatus::Error, rule.failureCode, QString::fromLatin1(rule.failureText));
    // When a configuration reload answers 0, it is reported with -103 and the result is true. When
    // a configuration store answers 0, it is reported with -104 and the result is false.
    return !rule.failsWhenNotDone;
}

// Download: select, reload from flash, read; `accept` takes the image and
// gives the result. A reload that does not `decide` is sent and its answer
// only reported.
bool KVCommandLayer::downloadImage(ImageFamily const &family, short index, bool decide,
                                   bool reportFailure, ImageSink const &accept)
{
    if (!firmwareAllows(family.minimumMinor))
        return false;
    Meter::BusyHelper guard(m_owner);
    // The index selected is this transfer's until the image is read.
    ExchangeHold const hold(*this);
    if (family.select && !selectIndex(family, index))
        return false;
    // The flash() call must stand first: with the operands swapped, a caller that passes decide as
    // false would skip the reload instead of only ignoring its result.
    if (!flash(family.reload, nullptr, reportFailure) && decide)
        return false;
    QByteArray image;
    if (!command(family.read, QByteArray(), family.size, ImageWait, &image))
        return false;
    // The sink runs while the hold is still in force, and its answer becomes the result of the
    // download, so a record can turn an image that was read into a failure.
    return accept(image);
}

// Upload: select, write, store in flash, reload, read back and compare. A
// null image is nothing to upload, found after the select.
bool KVCommandLayer::uploadImage(ImageFamily const &family, short index, QByteArray const *image,
                                 bool reportFailure)
{
    if (!firmwareAllows(family.minimumMinor))
        return false;
    Meter::BusyHelper guard(m_owner);
    // The index selected is this transfer's until the image is read back.
    ExchangeHold const hold(*this);
    // Families without a select command hold a single image. For them the index is not sent.
    if (family.select && !selectIndex(family, index))
        return false;
    if (!image) {
        // Families without this text, such as the configuration, fail silently when there is
        // nothing to upload.
        if (!family.missingText)
            return false;
        return report(Meter::MeterStatus::Error, -104, QString::fromLatin1(family.missingText));
    }
    // Each step runs only when the one before gave true. The reload stands between the store and
    // the read so that the comparison sees what came back from flash, not just what the write left
    // in the meter. A reload that is not confirmed may still pass here; the comparison then
    // decides.
    if (!command(family.write, *image, 0, ImageWait, nullptr)
        || !flash(family.store, nullptr, reportFailure)
        || !flash(family.reload, nullptr, reportFailure))
        return false;
    QByteArray readBack;
    // The length asked for is that of the image sent, not the family's size, so that the two can
    // be compared byte for byte.
    if (!command(family.read, QByteArray(), image->size(), ImageWait, &readBack))
        return false;
    if (readBack != *image)
        return report(Meter::MeterStatus::Error, -105, familyText(family.verifyText, index));
    return true;
}

// Configuration and setup

bool KVCommandLayer::readConfigFromFlash(short *status)
{
    // With a status pointer the caller gets the raw word and must judge it; with null the family's
    // rule judges it. The other methods here that take a status for a flash command follow the
    // same pattern.
    return flash(Configuration.reload, status);
}

bool KVCommandLayer::writeConfigToFlash(short *status)
{
    return flash(Configuration.store, status);
}

bool KVCommandLayer::downloadConfig(KVConfiguration *target)
{
    // Without a target the layer's own configuration is filled.
    KVConfiguration *record = target ? target : m_configuration.data();
    // A refused image must fail here: an empty record would otherwise be
    // uploaded later as an all-zero configuration.
    return downloadImage(Configuration, 0, true, true,
                         [record](QByteArray const &image) { return record->setData(image); });
}

bool KVCommandLayer::uploadConfig(KVConfiguration *source)
{
    Meter::BusyHelper guard(m_owner);
    KVConfiguration *record = source ? source : m_configuration.data();
    // Fails without a report and before anything is sent, so an empty configuration cannot
    // overwrite the one in the meter.
    if (record->isEmpty())
        return false;
    // The local copy keeps the bytes that are sent, so the read-back is compared with exactly
    // those.
    QByteArray const image = record->data();
    return uploadImage(Configuration, 0, &image);
}

bool KVCommandLayer::readSetupFromFlash(short *status)
{
    return flash(Setup.reload, status);
}

bool KVCommandLayer::writeSetupToFlash(short *status)
{
    // On firmware below 1.8 nothing is sent, the result is false and the caller's status keeps its
    // old value.
    return flash(Setup.store, status);
}

// Index selection

bool KVCommandLayer::setBandwidthTransferIndex(short index)
{
    // The bandwidth index chooses a wavelength correction: the Wavelength family has the select
    // command, the Bandwidth family has none.
    return selectIndex(Wavelength, index);
}

bool KVCommandLayer::setAccessoryTransferIndex(short index)
{
    return selectIndex(Accessory, index);
}

bool KVCommandLayer::setApertureTransferIndex(short index)
{
    return selectIndex(Aperture, index);
}

bool KVCommandLayer::setCIEDataIndex(short index)
{
    // Takes the index counted from 0; selectIndex() adds the 1 that the meter's numbering needs.
    return selectIndex(ColourTables, index);
}

// Flash reload and store

bool KVCommandLayer::readColorCorrectionFromFlash(short *status)
{
    return flash(Chromaticity.reload, status);
}

bool KVCommandLayer::writeColorCorrectionToFlash(short *status)
{
    return flash(Chromaticity.store, status);
}

bool KVCommandLayer::readHeadCorrectionFromFlash(short *status)
{
    return flash(Head.reload, status);
}

bool KVCommandLayer::writeHeadCorrectionToFlash(short *status)
{
    return flash(Head.store, status);
}

bool KVCommandLayer::readReferenceDataFromFlash(short *status)
{
    return flash(Reference.reload, status);
}

bool KVCommandLayer::writeReferenceDataToFlash(short *status)
{
    return flash(Reference.store, status);
}

bool KVCommandLayer::readWavelengthCorrectionFromFlash(short *status)
{
    return flash(Wavelength.reload, status);
}

bool KVCommandLayer::writeWavelengthCorrectionToFlash(short *status)
{
    return flash(Wavelength.store, status);
}

bool KVCommandLayer::readApertureCorrectionFromFlash(short *status)
{
    return flash(Aperture.reload, status);
}

bool KVCommandLayer::writeApertureCorrectionToFlash(short *status)
{
    return flash(Aperture.store, status);
}

bool KVCommandLayer::readAccessoryCorrectionFromFlash(short *status, bool reportFailure)
{
    // Turning the report off matters only with a null status, since a word handed to the caller is
    // never reported.
    return flash(Accessory.reload, status, reportFailure);
}

bool KVCommandLayer::writeAccessoryCorrectionToFlash(short *status, bool reportFailure)
{
    return flash(Accessory.store, status, reportFailure);
}

bool KVCommandLayer::readCIEDataFromFlash(short *status)
{
    // With a status pointer, a missing table (-1) and a failed load (0) both give true, so the
    // caller has to look at the word. Firmware below 1.11 gives false with nothing sent.
    return flash(ColourTables.reload, status);
}

bool KVCommandLayer::writeCIEDataToFlash(short *status)
{
    return flash(ColourTables.store, status);
}

bool KVCommandLayer::readLevelCorrectionFromFlash(short *status)
{
    return flash(Level.reload, status);
}

bool KVCommandLayer::writeLevelCorrectionToFlash(short *status)
{
    return flash(Level.store, status);
}

bool KVCommandLayer::readBandwidthCorrectionFromFlash(short *status)
{
    // With a null status, a word other than 0 gives false without any report.
    return flash(Bandwidth.reload, status);
}

bool KVCommandLayer::writeBandwidthCorrectionToFlash(short *status)
{
    return flash(Bandwidth.store, status);
}

bool KVCommandLayer::readHeadCorrectionFromEeprom(short *status)
{
    return flash(EepromLoad, status);
}

bool KVCommandLayer::writeHeadCorrectionToEeprom(short *status)
{
    return flash(EepromSave, status);
}

bool KVCommandLayer::initHeadCorrectionEeprom(short *status)
{
    // Unlike the EEPROM load and save, this one is judged when the status is null: 0 means done,
    // and another word fails silently.
    return flash(EepromInit, status);
}

// Downloads

bool KVCommandLayer::downloadChromaticityCorrection()
{
    // The image goes through takeHeldImage(), so the cached record and the note of what was last
    // exchanged are updated together, as for an image read by readHeldImage().
    return downloadImage(Chromaticity, 0, true, true, [this](QByteArray const &image) {
        takeHeldImage(HeldImage::Chromaticity, 0, image);
        return true;
    });
}

bool KVCommandLayer::downloadHeadCorrection(KVSystemCorrection *target)
{
    // With a target, only the caller's record is filled; the cached correction and its edit state
    // stay as they are.
    return downloadImage(Head, 0, true, true, [this, target](QByteArray const &image) {
        if (target) {
            target->setData(image);
            return true;
        }
        // Taken inside the sink, once the image has arrived, so the lock is not held during the
        // exchange.
        std::lock_guard<std::mutex> locker(m_headCorrectionLock);
        if (cachedHeadCorrection) {
            // The cached object is refilled, not replaced, so those who hold the pointer from
            // headCorrection() see the new image. headCorrectionBeforeEdit goes whenever the
            // cached correction is refilled or dropped.
            cachedHeadCorrection->setData(image);
            headCorrectionBeforeEdit.clear();
        } else {
            cachedHeadCorrection.reset(new KVSystemCorrection(image));
        }
        return true;
    });
}

bool KVCommandLayer::downloadReferenceData()
{
    return downloadImage(Reference, 0, true, true, [this](QByteArray const &image) {
        // The record is created once and refilled by later downloads, so the raw pointer that
        // referenceData() hands out stays valid across them.
        if (!cachedReferenceData)
            cachedReferenceData.reset(new KVReferenceData(QByteArray()));
        cachedReferenceData->setData(image);
        return true;
    });
}

bool KVCommandLayer::downloadWavelengthCorrection(short index)
{
    Meter::BusyHelper guard(m_owner);
    // The work is split in two: downloadIntoCache() chooses the record and supplies the sink that
    // fills it, and the lambda passes that sink to downloadImage(). The result is false when the
    // exchange fails and also when the record refuses the image.
    return downloadIntoCache<KVWavelengthCorrection,
                             Colorimeter::Internal::IWavelengthCorrectionEditor>(
        wavelengthCorrectionCache, index, [this, index](ImageSink const &accept) {
            return downloadImage(Wavelength, index, true, true, accept);
        });
}

bool KVCommandLayer::downloadAccessoryCorrection(short index)
{
    Meter::BusyHelper guard(m_owner);
    // The reload is reported when refused; the image is read in any case.
    return downloadIntoCache<KVAccessoryRadiometricCorrection,
                             Colorimeter::Internal::IAccessoryRadiometricCorrectionEditor>(
        accessoryCorrectionCache, index, [this, index](ImageSink const &accept) {
            return downloadImage(Accessory, index, false, true, accept);
        });
}

bool KVCommandLayer::downloadApertureCorrection(short index)
{
    Meter::BusyHelper guard(m_owner);
    return downloadIntoCache<KVApertureRadiometricCorrection,
                             Colorimeter::Internal::IApertureRadiometricCorrectionEditor>(
        apertureCorrectionCache, index, [this, index](ImageSink const &accept) {
            return downloadImage(Aperture, index, true, true, accept);
        });
}

// Reads an image from the meter without touching any cached record; takeHeldImage() is the
// counterpart that puts it into one. The index is the caller's own, so a spectral-match correction
// is named by its number and not by its accessory slot.
bool KVCommandLayer::readHeldImage(HeldImage kind, short index, QByteArray &image)
{
    ImageFamily const *family = &Head;
    switch (kind) {
    case HeldImage::Head:
        family = &Head;
        break;
    case HeldImage::Chromaticity:
        family = &Chromaticity;
        break;
    case HeldImage::Wavelength:
        family = &Wavelength;
        break;
    case HeldImage::Accessory:
        family = &Accessory;
        break;
    case HeldImage::Aperture:
        family = &Aperture;
        break;
    case HeldImage::Reference:
        family = &Reference;
        break;
    case HeldImage::SpectralMatch:
        family = &Accessory;
        break;
    // The setup is read as the meter has it at the moment: no reload from flash is sent, unlike
    // for the other kinds, which go through downloadImage().
    case HeldImage::Setup:
        image.clear();
        return command(KVCommandCode::ReadSetup, QByteArray(), KVSetup::ImageSize, 5000, &image);
    }
    image.clear();
    // As the downloads into the records: an accessory image is read even
    // when its reload is refused; so is a spectral-match slot, whose
    // refusal marks an empty one.
    bool const spectral = kind == HeldImage::SpectralMatch;
    bool const decide = kind != HeldImage::Accessory && !spectral;
    // Spectral-match corrections 0, 1 and 2 are read from accessory indexes 19, 18 and 17; other
    // kinds use the index as it is.
    short const at = spectral ? short(SpectralMatchBase - index) : index;
    // Reports are turned off for a spectral-match slot, because a refused reload is the normal
    // answer of an empty one.
    return downloadImage(*family, at, decide, !spectral, [&image](QByteArray const &read) {
        image = read;
        return true;
    });
}

// Puts an image already read into the cached record of its kind, creating the record if needed. It
// sends nothing to the meter and gives no result, so a caller cannot tell from it whether a record
// refused the image.
void KVCommandLayer::takeHeldImage(HeldImage kind, short index, QByteArray const &image)
{
    switch (kind) {
    case HeldImage::Head: {
        // The lock covers the pointer, the refill and the edit state as one step, since
        // headCorrection() and clearImageCaches() use the pointer under the same lock.
        std::lock_guard<std::mutex> locker(m_headCorrectionLock);
        if (cachedHeadCorrection) {
            cachedHeadCorrection->setData(image);
            headCorrectionBeforeEdit.clear();
        } else {
            cachedHeadCorrection.reset(new KVSystemCorrection(image));
        }
        break;
    }
    case HeldImage::Chromaticity: {
        if (!cachedChromaticityCorrection)
            cachedChromaticityCorrection.reset(new KVChromaticityCorrection(QByteArray()));
        cachedChromaticityCorrection->setData(image);
        std::lock_guard<std::mutex> locker(m_headCorrectionLock);
        // Taken back from the record instead of from the image, so the note matches what the
        // record really holds even if it did not take the image as it came.
        m_chromaticityAsExchanged = cachedChromaticityCorrection->data();
        break;
    }
    case HeldImage::Wavelength:
        storeWavelengthCorrection(index, image);
        break;
    case HeldImage::Accessory:
        storeAccessoryCorrection(index, image);
        break;
    case HeldImage::Aperture:
        storeApertureCorrection(index, image);
        break;
    case HeldImage::Reference:
        if (!cachedReferenceData)
            cachedReferenceData.reset(new KVReferenceData(QByteArray()));
        cachedReferenceData->setData(image);
        break;
    case HeldImage::Setup: {
        // The setup is merged byte by byte from three versions: the one last exchanged, the one
        // held on the host and the one just read. A host byte that differs from the last exchange
        // is an edit not yet sent and wins. With 5 exchanged, 7 held and 6 read, the result is 7;
        // with 5 exchanged, 5 held and 6 read, it is 6.
        QByteArray merged = image;
        QByteArray const held = m_setup->data();
        QByteArray exchanged;
        {
            // Only the copy is made under the lock; the comparison below works on local data.
            std::lock_guard<std::mutex> locker(m_headCorrectionLock);
            exchanged = m_setupAsExchanged;
        }
        bool pending = false;
        // Without an earlier exchange of the same size there is nothing to tell edits by, so the
        // image read is taken whole and nothing counts as pending.
        if (held.size() == image.size() && exchanged.size() == image.size()) {
            for (int i = 0; i < image.size(); ++i) {
                if (held.at(i) != exchanged.at(i)) {
                    merged[i] = held.at(i);
                    pending = true;
                }
            }
        }
        m_setup->setData(merged);
        // The change mask is cleared only when no host edit was carried over; otherwise those
        // changes still have to reach the meter.
        if (!pending)
            m_setupChangeMask = 0;
        std::lock_guard<std::mutex> locker(m_headCorrectionLock);
        // The meter's image is noted, not the merged one. Noting the merged one would make the
        // carried-over edits look as if they had been exchanged, and the next merge would lose
        // them.
        m_setupAsExchanged = image;
        break;
    }
    case HeldImage::SpectralMatch: {
        // The record a write put into the slot stays, as it is what the
        // meter holds.
        auto const cached = spectralMatchCache.constFind(index);
        // The entry itself may be null, because matchCorrection() caches a null pointer for a slot
        // that was not handed out, so it is tested before its data is compared.
        if (cached != spectralMatchCache.constEnd() && *cached && (*cached)->data() == image)
            break;
        // A trial record decides whether the image is a correction. If not, an empty record is
        // cached, which tells matchCorrection() that the slot was read and need not be asked for
        // again.
        bool const holdsOne = !KVAccessoryRadiometricCorrection(image).isEmpty();
        // The record is replaced, not edited, so a caller that still shares the old one keeps its
        // contents.
        spectralMatchCache.insert(
            index,
            QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>(
                new KVAccessoryRadiometricCorrection(holdsOne ? image : QByteArray())));
        break;
    }
    }
}

// Reads one kind from the meter and updates its cached record even if there is one already, unlike
// the accessors, which stop at a cached record. Spectral-match and setup images take the two-step
// way, read and then take, so a failed read leaves their records untouched.
bool KVCommandLayer::takeHeldImageAfresh(HeldImage kind, short index)
{
    Meter::BusyHelper guard(m_owner);
    switch (kind) {
    case HeldImage::Head:
        // A null target makes the download fill the cached correction.
        return downloadHeadCorrection(nullptr);
    case HeldImage::Chromaticity:
        return downloadChromaticityCorrection();
    case HeldImage::Wavelength:
        return downloadWavelengthCorrection(index);
    case HeldImage::Accessory:
        return downloadAccessoryCorrection(index);
    case HeldImage::Aperture:
        return downloadApertureCorrection(index);
    case HeldImage::Reference:
        return downloadReferenceData();
    case HeldImage::SpectralMatch:
    case HeldImage::Setup: {
        QByteArray image;
        if (!readHeldImage(kind, index, image))
            return false;
        takeHeldImage(kind, index, image);
        return true;
    }
    }
    return false;
}

// Gives the bytes of the cached record, or an empty array when there is none or it is empty. Apart
// from the setup, the records come from the accessors, which may first read a missing one from the
// meter, so this call can take as long as an exchange.
QByteArray KVCommandLayer::heldRecordImage(HeldImage kind, short index)
{
    // Generic because the accessors return shared pointers in some cases and a raw pointer in
    // others; the null test covers both.
    auto const bytesOf = [](auto const &record) {
        return record && !record->isEmpty() ? record->data() : QByteArray();
    };
    switch (kind) {
    case HeldImage::Head:
        return bytesOf(headCorrection());
    case HeldImage::Chromaticity:
        return bytesOf(chromaticityCorrection());
    case HeldImage::Wavelength:
        return bytesOf(wavelengthCorrection(index));
    case HeldImage::Accessory:
        return bytesOf(accessoryCorrection(index));
    case HeldImage::Aperture:
        return bytesOf(apertureCorrection(index));
    case HeldImage::Reference:
        return bytesOf(referenceData());
    case HeldImage::SpectralMatch:
        return bytesOf(matchCorrection(index));
    case HeldImage::Setup:
        return m_setup->data();
    }
    return QByteArray();
}

// A refused reload fails the download silently; the record is set only
// when an image was read that it takes (one a record refuses would empty
// the caller's record).
bool KVCommandLayer::downloadSpectralMatchCorrection(
    short index, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> &correction,
    bool *handedOut)
{
    // Cleared first, so that every early failure leaves it false. It tells an exchange that failed
    // (false) from an image that arrived but was refused (true).
    if (handedOut)
        *handedOut = false;
    // Work goes on through a second pointer, so a fresh record made below reaches the caller only
    // after success.
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> record = correction;
    auto *editor = dynamic_cast<Colorimeter::Internal::IAccessoryRadiometricCorrectionEditor *>(
        record.data());
    if (!editor) {
        auto *fresh = new KVAccessoryRadiometricCorrection(QByteArray());
        editor = fresh;
        record.reset(fresh);
    }
    // Decide is true and reporting is off: an empty slot ends at the refused reload without a
    // message. In the sink, the flag is set before the image is judged, and a trial record tests
    // the image before the editor sees it.
    if (!downloadImage(Accessory, index, true, false, [editor, handedOut](QByteArray const &image) {
            if (handedOut)
                *handedOut = true;
            return !KVAccessoryRadiometricCorrection(image).isEmpty() && editor->setData(image);
        }))
        return false;
    correction = record;
    return true;
}

// A block the record refuses is reported; the result is still the exchange's.
bool KVCommandLayer::downloadCIEData(short id, KVCIEData &block)
{
    return downloadImage(ColourTables, id, true, true, [this, id, &block](QByteArray const &image) {
        if (!block.setData(image))
            report(Meter::MeterStatus::Error, -103,
                   QStringLiteral("Error reading reference table %1.").arg(id + 1));
        return true;
    });
}

bool KVCommandLayer::downloadCIEData(short id)
{
    // Only tables 0 to 6 have a place in the lookup data. The blocks of the user functions start
    // at 7 and are read with the overload that takes a block.
    if (!firmwareAllows(ColourTables.minimumMinor) || !cachedLookupData || id < 0
        || id >= LookupBlocks)
        return false;
    // The table is read into a block of its own, so a failed exchange leaves the cached table as
    // it was.
    KVCIEData block { QByteArray() };
    if (!downloadCIEData(id, block))
        return false;
    cachedLookupData->setCIEData(CIEDataIds(id), block);
    return true;
}

// What the meter said of an exchange that failed, for a problem line.
QString KVCommandLayer::lastExchangeFailure() const
{
    // A missing owner and an empty status text both end in the general wording below.
    QString const said = m_owner ? m_owner->lastStatus().toString() : QString();
    return said.isEmpty() ? QStringLiteral("the meter did not answer") : said;
}

// Reads one colour table once and tells the outcomes apart, which downloadImage() would fold into
// a single bool. The problem text is set for each outcome except a whole read.
KVCommandLayer::BlockRead KVCommandLayer::downloadLookupBlock(short id, KVCIEData &block,
                                                              QString *problem)
{
    // The index selected is this read's until the table is read: another
    // thread of this program waits (another program's requests cannot be
    // held off, and are found in the reply).
    ExchangeHold const hold(*this);
    if (!selectIndex(ColourTables, id)) {
        *problem = QStringLiteral("it could not be selected (%1)").arg(lastExchangeFailure());
        return BlockRead::Failed;
    }
    short word = 0;
    // Passing a status makes flash() hand over the word unjudged, so that -1 (no such table) and 0
    // (not loaded) can be treated differently below.
    if (!flash(ColourTables.reload, &word)) {
        *problem = QStringLiteral("it could not be loaded (%1)").arg(lastExchangeFailure());
        return BlockRead::Failed;
    }
    if (word == -1) {
        *problem = QStringLiteral("the meter holds no such table");
        return BlockRead::Absent;
    }
    if (word == 0) {
        // flash() reports nothing when it hands the word over, so the family's failure is reported
        // here.
        report(Meter::MeterStatus::Error, ColourTables.reload.failureCode,
               QString::fromLatin1(ColourTables.reload.failureText));
        *problem = QStringLiteral("the meter could not load it from its memory");
        return BlockRead::Failed;
    }
    QByteArray image;
    if (!command(ColourTables.read, QByteArray(), ColourTables.size, ImageWait, &image)) {
        *problem = QStringLiteral("the reply did not come whole (%1)").arg(lastExchangeFailure());
        return BlockRead::Failed;
    }
    // A reply that is not a table counts as failed, and the proving loop does not read again after
    // that.
    if (!block.setData(image)) {
        report(Meter::MeterStatus::Error, -103,
               QStringLiteral("Error reading reference table %1.").arg(id + 1));
        *problem = QStringLiteral(
            "the reply is not a table (its length, size word or end marker is wrong)");
        return BlockRead::Failed;
    }
    // A reply with another block, or an empty one (a user function's slot
    // that holds none), answered another request: another program's on the
    // same meter chose its block in between.
    int held = 0;
    // Checks that the block read is the table asked for. Both mismatches give AnotherBlock, the
    // one outcome that makes downloadProvedLookupBlock() read again without using up one of its
    // whole reads.
    switch (KVLookupData::prove(CIEDataIds(id), block, &held)) {
    case KVLookupData::BlockProof::AnotherBlock:
        *problem = QStringLiteral("the reply holds table %1 instead").arg(held + 1);
        return BlockRead::AnotherBlock;
    case KVLookupData::BlockProof::NoFunction:
        *problem = QStringLiteral("the reply holds no function (an empty table)");
        return BlockRead::AnotherBlock;
    case KVLookupData::BlockProof::ItsTable:
        break;
    }
    return BlockRead::Whole;
}

KVCommandLayer::BlockRead KVCommandLayer::downloadProvedLookupBlock(short id, KVCIEData &block,
                                                                    QString *problem)
{
    // Two whole reads in a row that agree prove the table; four whole reads
    // of which no two in a row agree (a table that changes as it is read)
    // do not. A reply that answered another program's request (another
    // block, an empty one) is no read of this table: while a second program
    // reads the same meter's table, most replies can be its, so the table
    // is read again, up to a bound that leaves such a program many turns,
    // before the backup gives up on it. Each read again waits a while of
    // its own first: two programs that read in step (each choosing its
    // table just after the other) would otherwise spoil each other's reads
    // in the same way every time.
    constexpr int WholeReads = 4;
    constexpr int SpoiledReads = 60;
    QByteArray previous;
    int whole = 0;
    int spoiled = 0;
    // Two separate budgets, so that spoiled replies do not use up the whole reads. Whole reads of
    // A, B, B succeed at the third; A, B, A, B give up after the fourth.
    while (whole < WholeReads && spoiled < SpoiledReads) {
        KVCIEData candidate { QByteArray() };
        BlockRead const got = downloadLookupBlock(id, candidate, problem);
        // A missing table or a failed read ends the attempts at once; the problem text is already
        // set.
        if (got == BlockRead::Absent || got == BlockRead::Failed)
            return got;
        if (got != BlockRead::Whole) {
            ++spoiled;
            // The upper bound is exclusive, so a wait lasts 5 to 39 ms, and 60 spoiled reads add
            // at most 2.34 s to the exchanges. The hold of the read has already been released, so
            // other threads can use the meter meanwhile.
            QThread::msleep(QRandomGenerator::global()->bounded(5u, 40u));
            continue;
        }
        ++whole;
        // The first whole read has nothing to be compared with. A spoiled read in between does not
        // clear the previous bytes, so "in a row" counts whole reads only.
        if (!previous.isEmpty() && candidate.data() == previous) {
            block = candidate;
            return BlockRead::Whole;
        }
        previous = candidate.data();
        *problem = QStringLiteral("%1 reads of it did not agree twice in a row, so what it holds "
                                  "could not be proved")
                       .arg(WholeReads);
    }
    // Both budgets end here. The problem text is that of the last read, so it tells whether the
    // reads disagreed or the reply belonged to another request.
    return BlockRead::AnotherBlock;
}

// Reads the seven tables into the cached lookup data and notes a line for each one that could not
// be proved. True means that all seven were stored.
bool KVCommandLayer::downloadLookupData()
{
    Meter::BusyHelper guard(m_owner);
    // Cleared before the checks, so that an early return does not leave the problems of an earlier
    // run.
    m_lookupDataProblems.clear();
    if (!firmwareAllows(ColourTables.minimumMinor) || !cachedLookupData)
        return false;
    int absent = 0;
    // A table that fails does not end the loop: the others are still read, and the list names all
    // that are missing.
    for (short id = 0; id < LookupBlocks; ++id) {
        KVCIEData block { QByteArray() };
        QString problem;
        BlockRead const read = downloadProvedLookupBlock(id, block, &problem);
        if (read == BlockRead::Whole) {
            // Only a proved block is stored; for the others the record keeps what it had.
            cachedLookupData->setCIEData(CIEDataIds(id), block);
            continue;
        }
        absent += read == BlockRead::Absent ? 1 : 0;
        m_lookupDataProblems << QStringLiteral("table %1 (%2): %3")
                                    .arg(id + 1)
                                    .arg(QString::fromLatin1(
                                        KVLookupData::blockName(CIEDataIds(id))))
                                    .arg(problem);
    }
    // A meter that holds none of the tables has no lookup data to miss.
    if (absent == LookupBlocks)
        m_lookupDataProblems.clear();
    // With six tables read and one absent there is one problem line and the result is false. With
    // all seven absent the list is empty, and the second condition is what makes the result false.
    return m_lookupDataProblems.isEmpty() && absent < LookupBlocks;
}

bool KVCommandLayer::downloadControlUnitConfig(KVSystemConfiguration *target)
{
    Meter::BusyHelper guard(m_owner);
    // Without a target and without a cached record there is nowhere to put the image, so nothing
    // is sent.
    KVSystemConfiguration *record = target ? target : cachedSystemConfiguration.data();
    if (!record)
        return false;
    QByteArray image;
    if (!command(ControlUnitImages.read, QByteArray(), ControlUnitImages.size, ImageWait, &image))
        return false;
    record->setData(image);
    // Loading the record may signal a change; what was read is what the meter holds.
    m_systemConfigurationChanged = false;
    return true;
}

bool KVCommandLayer::downloadLevelCorrection()
{
    Meter::BusyHelper guard(m_owner);
    QByteArray image;
    // The image is read and dropped; the result tells only whether the exchange succeeded.
    return command(Level.read, QByteArray(), Level.size, ImageWait, &image);
}

bool KVCommandLayer::downloadBandwidthCorrection()
{
    Meter::BusyHelper guard(m_owner);
    QByteArray image;
    return command(Bandwidth.read, QByteArray(), Bandwidth.size, ImageWait, &image);
}

// Uploads

// A record that is missing or holds the empty image (a refused or failed
// download leaves one cached) is nothing to upload: sending it would write
// the empty default over what the meter holds. It is reported with -104.
namespace {

template<typename Record> bool holdsImage(Record const *record)
{
    return record && !record->isEmpty();
}

} // namespace

bool KVCommandLayer::uploadChromaticityCorrection()
{
    return uploadChromaticityCorrection(cachedChromaticityCorrection.data());
}

bool KVCommandLayer::uploadChromaticityCorrection(KVChromaticityCorrection const *record)
{
    // The null pointer passed on below is how uploadImage() learns that there is nothing to send;
    // it then reports the family's text.
    QByteArray const image = holdsImage(record) ? record->data() : QByteArray();
    if (!uploadImage(Chromaticity, 0, holdsImage(record) ? &image : nullptr))
        return false;
    std::lock_guard<std::mutex> locker(m_headCorrectionLock);
    // Noted only after the read-back matched, so it stands for what the meter holds. The lock is
    // the one takeHeldImage() uses for the same field.
    m_chromaticityAsExchanged = image;
    return true;
}

bool KVCommandLayer::uploadHeadCorrection(KVSystemCorrection *record)
{
    QSharedPointer<KVSystemCorrection> cached;
    if (!record) {
        // Only the pointer is copied under the lock. The copy keeps the record alive during the
        // long upload, even if clearImageCaches() drops it from the cache in the meantime.
        std::lock_guard<std::mutex> locker(m_headCorrectionLock);
        cached = cachedHeadCorrection;
    }
    KVSystemCorrection const *source = record ? record : cached.data();
    QByteArray const image = holdsImage(source) ? source->data() : QByteArray();
    return uploadImage(Head, 0, holdsImage(source) ? &image : nullptr);
}

bool KVCommandLayer::uploadReferenceData()
{
    return uploadReferenceData(cachedReferenceData.data());
}

bool KVCommandLayer::uploadReferenceData(KVReferenceData const *record)
{
    QByteArray const image = holdsImage(record) ? record->data() : QByteArray();
    return uploadImage(Reference, 0, holdsImage(record) ? &image : nullptr);
}

bool KVCommandLayer::uploadWavelengthCorrection(short index)
{
    // value() returns a temporary shared pointer that lives until the call is over, so the raw
    // pointer stays valid during the upload. An index without an entry gives null, which is
    // reported as nothing to upload.
    return uploadWavelengthCorrection(index, wavelengthCorrectionCache.value(index).data());
}

bool KVCommandLayer::uploadWavelengthCorrection(short index, Meter::IMeterCorrection const *record)
{
    QByteArray const image = holdsImage(record) ? record->data() : QByteArray();
    return uploadImage(Wavelength, index, holdsImage(record) ? &image : nullptr);
}

// A store the meter refused is reported; going on to the reload and the
// comparison would otherwise hide it behind a successful upload.
bool KVCommandLayer::uploadAccessoryCorrection(short index)
{
    return uploadAccessoryCorrection(index, accessoryCorrectionCache.value(index).data());
}

bool KVCommandLayer::uploadAccessoryCorrection(short index, Meter::IMeterCorrection const *record)
{
    QByteArray const image = holdsImage(record) ? record->data() : QByteArray();
    return uploadImage(Accessory, index, holdsImage(record) ? &image : nullptr);
}

bool KVCommandLayer::uploadApertureCorrection(short index)
{
    return uploadApertureCorrection(index, apertureCorrectionCache.value(index).data());
}

bool KVCommandLayer::uploadApertureCorrection(short index, Meter::IMeterCorrection const *record)
{
    QByteArray const image = holdsImage(record) ? record->data() : QByteArray();
    return uploadImage(Aperture, index, holdsImage(record) ? &image : nullptr);
}

bool KVCommandLayer::uploadSpectralMatchCorrection(
    short index, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> correction)
{
    QByteArray const image = correction ? correction->data() : QByteArray();
    // Here only a null pointer counts as nothing to upload: an empty record's bytes are sent,
    // unlike in the uploads that ask holdsImage(). The index is already the accessory index. The
    // last argument silences refused flash commands, but not a read-back that differs.
    return uploadImage(Accessory, index, correction ? &image : nullptr, false);
}

namespace {

template<typename Record, typename Editor, typename Interface>
void storeIntoCache(QMap<short, QSharedPointer<Interface>> &cache, short index,
                    QByteArray const &image)
{
    // As in the downloads, an editable record is refilled in place and those who share it see the
    // change; otherwise a new record takes its place in the cache.
    if (auto *editor = dynamic_cast<Editor *>(cache.value(index).data())) {
        editor->setData(image);
        return;
    }
    cache.insert(index, QSharedPointer<Interface>(new Record(image)));
}

} // namespace

void KVCommandLayer::storeWavelengthCorrection(short index, QByteArray const &image)
{
    storeIntoCache<KVWavelengthCorrection, Colorimeter::Internal::IWavelengthCorrectionEditor>(
        wavelengthCorrectionCache, index, image);
}

void KVCommandLayer::storeAccessoryCorrection(short index, QByteArray const &image)
{
    storeIntoCache<KVAccessoryRadiometricCorrection,
                   Colorimeter::Internal::IAccessoryRadiometricCorrectionEditor>(
        accessoryCorrectionCache, index, image);
}

void KVCommandLayer::storeApertureCorrection(short index, QByteArray const &image)
{
    storeIntoCache<KVApertureRadiometricCorrection,
                   Colorimeter::Internal::IApertureRadiometricCorrectionEditor>(
        apertureCorrectionCache, index, image);
}

// An empty block is refused before anything is sent.
bool KVCommandLayer::uploadCIEData(short id, KVCIEData &block)
{
    // Checked before the block is looked at, so that older firmware fails silently even with an
    // empty block.
    if (!firmwareAllows(ColourTables.minimumMinor))
        return false;
    Meter::BusyHelper guard(m_owner);
    if (block.isEmpty())
        return report(Meter::MeterStatus::Error, -104,
                      QStringLiteral("Invalid reference table %1.").arg(id + 1));
    QByteArray const image = block.data();
    return uploadImage(ColourTables, id, &image);
}

bool KVCommandLayer::uploadCIEData(short id)
{
    // Covers only tables 0 to 6, the ones the lookup data keeps.
    if (!cachedLookupData || id < 0 || id >= LookupBlocks)
        return false;
    KVCIEData block = cachedLookupData->CIEData(CIEDataIds(id));
    return uploadCIEData(id, block);
}

bool KVCommandLayer::uploadLookupData()
{
    return uploadLookupData(cachedLookupData.data());
}

bool KVCommandLayer::uploadLookupData(KVLookupData *record)
{
    if (!record || !firmwareAllows(ColourTables.minimumMinor))
        return false;
    Meter::BusyHelper guard(m_owner);
    bool any = false;
    for (short id = 0; id < LookupBlocks; ++id) {
        KVCIEData block = record->CIEData(CIEDataIds(id));
        // The upload must stand before the "or": with the operands swapped, the first success
        // would keep the remaining tables from being sent. The result is true as soon as one table
        // went up.
        any = uploadCIEData(id, block) || any;
    }
    return any;
}

bool KVCommandLayer::uploadControlUnitConfig(short *status)
{
    Meter::BusyHelper guard(m_owner);
    if (!cachedSystemConfiguration)
        return false;
    // With nothing changed there is nothing to send; this counts as success and leaves the status
    // untouched.
    if (!m_systemConfigurationChanged)
        return true;
    if (!command(ControlUnitImages.write, cachedSystemConfiguration->data(), 0, ImageWait, nullptr))
        return false;
    // No reply is asked for, so there is no word from the meter to pass on; 0 is filled in after a
    // successful write.
    if (status)
        *status = 0;
    // Cleared only after the write succeeded, so that the next call sends the record again after a
    // failure.
    m_systemConfigurationChanged = false;
    return true;
}

// The level and bandwidth corrections have no record: a zero-filled image
// of the family's size goes out.
bool KVCommandLayer::uploadLevelCorrection()
{
    Meter::BusyHelper guard(m_owner);
    // A plain write: no store, reload or read-back follows, so true means only that the write was
    // exchanged.
    return command(Level.write, QByteArray(Level.size, '\0'), 0, ImageWait, nullptr);
}

bool KVCommandLayer::uploadBandwidthCorrection()
{
    Meter::BusyHelper guard(m_owner);
    return command(Bandwidth.write, QByteArray(Bandwidth.size, '\0'), 0, ImageWait, nullptr);
}

bool KVCommandLayer::setBandwidthToPosition(short *status)
{
    QByteArray reply;
    if (!command(KVCommandCode::SetBandwidthToPosition, indexPayload(0), 2, ImageWait, &reply))
        return false;
    // The word comes low byte first: 01 00 gives 1, FF FF gives -1. The casts to quint8 keep a
    // byte of 0x80 or more from spreading its sign into the high byte. A shorter reply leaves the
    // status unchanged, and the result is still true.
    if (status && reply.size() >= 2)
        *status = qint16(quint16(quint8(reply.at(0))) | quint16(quint8(reply.at(1))) << 8);
    return true;
}

// Cached records

QSharedPointer<Colorimeter::IWavelengthCorrection> KVCommandLayer::wavelengthCorrection(short index)
{
    // An entry is returned as it stands, even an empty record left by a failed download, so the
    // meter is not asked again for that index until the correction is downloaded explicitly or the
    // caches are cleared.
    auto const cached = wavelengthCorrectionCache.constFind(index);
    if (cached != wavelengthCorrectionCache.constEnd())
        return *cached;
    Meter::BusyHelper guard(m_owner);
    if (downloadWavelengthCorrection(index))
        return wavelengthCorrectionCache.value(index);
    return {};
}

QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>
KVCommandLayer::accessoryCorrection(short index)
{
    auto const cached = accessoryCorrectionCache.constFind(index);
    if (cached != accessoryCorrectionCache.constEnd())
        return *cached;
    Meter::BusyHelper guard(m_owner);
    if (downloadAccessoryCorrection(index))
        return accessoryCorrectionCache.value(index);
    return {};
}

QSharedPointer<Colorimeter::IApertureRadiometricCorrection>
KVCommandLayer::apertureCorrection(short index)
{
    auto const cached = apertureCorrectionCache.constFind(index);
    if (cached != apertureCorrectionCache.constEnd())
        return *cached;
    Meter::BusyHelper guard(m_owner);
    if (downloadApertureCorrection(index))
        return apertureCorrectionCache.value(index);
    return {};
}

Colorimeter::Internal::IWavelengthCorrectionEditor *
KVCommandLayer::wavelengthCorrectionEditor(short index)
{
    // The raw pointer outlives the temporary shared pointer because the cache holds the record
    // too; it must not be used once the entry is replaced or cleared. It is null when there is no
    // record or it cannot be edited.
    return dynamic_cast<Colorimeter::Internal::IWavelengthCorrectionEditor *>(
        wavelengthCorrection(index).data());
}

Colorimeter::Internal::IAccessoryRadiometricCorrectionEditor *
KVCommandLayer::accessoryCorrectionEditor(short index)
{
    return dynamic_cast<Colorimeter::Internal::IAccessoryRadiometricCorrectionEditor *>(
        accessoryCorrection(index).data());
}

Colorimeter::Internal::IApertureRadiometricCorrectionEditor *
KVCommandLayer::apertureCorrectionEditor(short index)
{
    return dynamic_cast<Colorimeter::Internal::IApertureRadiometricCorrectionEditor *>(
        apertureCorrection(index).data());
}

// Asks for one correction per bandwidth in the configuration and returns the cache itself, not a
// copy. Failures do not stop the loop, so the map can hold empty records.
KVCommandLayer::WavelengthCorrections const &KVCommandLayer::wavelengthCorrections()
{
    Meter::BusyHelper guard(m_owner);
    for (short i = 0; i < m_configuration->bandwidths().size(); ++i)
        wavelengthCorrection(i);
    return wavelengthCorrectionCache;
}

KVCommandLayer::AccessoryCorrections const &KVCommandLayer::accessoryCorrections()
{
    Meter::BusyHelper guard(m_owner);
    for (short i = 0; i < m_configuration->accessories().size(); ++i)
        accessoryCorrection(i);
    return accessoryCorrectionCache;
}

KVCommandLayer::ApertureCorrections const &KVCommandLayer::apertureCorrections()
{
    Meter::BusyHelper guard(m_owner);
    for (short i = 0; i < m_configuration->apertures().size(); ++i)
        apertureCorrection(i);
    return apertureCorrectionCache;
}

QSharedPointer<KVSystemCorrection> KVCommandLayer::headCorrection()
{
    {
        std::lock_guard<std::mutex> locker(m_headCorrectionLock);
        // While the connection is not open, a missing correction is returned as null instead of
        // starting an exchange.
        if (cachedHeadCorrection || !m_open)
            return cachedHeadCorrection;
    }
    // Fetched without the lock held: the exchange may take long.
    {
        Meter::BusyHelper guard(m_owner);
        // The download takes the same mutex in its sink, and std::mutex is not recursive, so
        // calling it with the lock held would deadlock.
        downloadHeadCorrection(nullptr);
    }
    std::lock_guard<std::mutex> locker(m_headCorrectionLock);
    return cachedHeadCorrection;
}

QSharedPointer<KVChromaticityCorrection> KVCommandLayer::chromaticityCorrection()
{
    if (!cachedChromaticityCorrection && m_open) {
        Meter::BusyHelper guard(m_owner);
        downloadChromaticityCorrection();
    }
    return cachedChromaticityCorrection;
}

KVReferenceData *KVCommandLayer::referenceData()
{
    if (cachedReferenceData || !m_open)
        return cachedReferenceData.data();
    Meter::BusyHelper guard(m_owner);
    downloadReferenceData();
    return cachedReferenceData.data();
}

KVSystemConfiguration *KVCommandLayer::systemConfiguration()
{
    if (cachedSystemConfiguration || !m_open)
        return cachedSystemConfiguration.data();
    // The record is filled before it becomes the cached one, so a failed read leaves the cache
    // empty and the next call tries again.
    QScopedPointer<KVSystemConfiguration> record(new KVSystemConfiguration(QByteArray()));
    {
        Meter::BusyHelper guard(m_owner);
        if (!downloadControlUnitConfig(record.data()))
            return nullptr;
    }
    // The signal is connected only after the record was loaded, so a change signalled by loading
    // does not reach the slot and is not taken for an edit.
    cachedSystemConfiguration.reset(record.take());
    // At once, on the thread that edits the record: it is read and edited
    // off the window's thread, and the upload that follows the edit must
    // know of it.
    connect(cachedSystemConfiguration.data(), &KVSystemConfiguration::changed, this,
            &KVCommandLayer::systemConfigurationChanged, Qt::DirectConnection);
    return cachedSystemConfiguration.data();
}

KVCorrection *KVCommandLayer::correction()
{
    // Created on first use without reading anything from the meter.
    if (!cachedCorrection)
        cachedCorrection.reset(new KVCorrection);
    return cachedCorrection.data();
}

// Drops the cached records so that the next access reads them again; the configuration and the
// setup are not among them. Raw pointers handed out earlier, such as those of lookupData(),
// referenceData() or the editors, must not be used afterwards.
void KVCommandLayer::clearImageCaches()
{
    cachedLookupData.reset();
    m_lookupDataProblems.clear();
    spectralMatchCache.clear();
    userCmfCache.clear();
    cachedSystemConfiguration.reset();
    cachedCorrection.reset();
    // The head correction is swapped into this local under the lock and released at the end of the
    // function, so its destructor does not run while the lock is held.
    QSharedPointer<KVSystemCorrection> dropped;
    {
        std::lock_guard<std::mutex> locker(m_headCorrectionLock);
        dropped.swap(cachedHeadCorrection);
        headCorrectionBeforeEdit.clear();
    }
    cachedChromaticityCorrection.reset();
    cachedReferenceData.reset();
    wavelengthCorrectionCache.clear();
    accessoryCorrectionCache.clear();
    apertureCorrectionCache.clear();
    // The flag belongs to the record dropped above; left set, it would make the next record look
    // edited.
    m_systemConfigurationChanged = false;
}

// Colour tables and user colour-matching functions

KVLookupData *KVCommandLayer::lookupData()
{
    if (cachedLookupData || !m_open)
        return cachedLookupData.data();
    Meter::BusyHelper guard(m_owner);
    if (!checkVersion(1, 11))
        return nullptr;
    // The record has to exist before downloadLookupData(), which fails without one.
    cachedLookupData.reset(new KVLookupData(QByteArray()));
    cachedLookupData->setSerialNumber(m_configuration->serialNumber());
    cachedLookupData->setModel(m_configuration->model());
    // The result is not looked at: a record that lacks some tables is still cached and returned,
    // and m_lookupDataProblems tells which ones. Later calls return it without reading again.
    downloadLookupData();
    return cachedLookupData.data();
}

KVLookupData *KVCommandLayer::lookupDataReadNow()
{
    // Noted before lookupData(), which may create and fill the record; otherwise a first use would
    // read all tables twice.
    bool const cached = bool(cachedLookupData);
    KVLookupData *record = lookupData();
    // Read at its first use just now, or read again.
    if (record && cached)
        downloadLookupData();
    return record;
}

QSharedPointer<Spectrane::ColorMatchingFunction>
KVCommandLayer::userColorMatchingFunction(short index)
{
    // The unsigned comparison refuses negative indexes as well: -1 becomes 65535.
    if (quint16(index) >= quint16(maxUserColorMatchingFunctions()))
        return {};
    auto const cached = userCmfCache.constFind(index);
    if (cached != userCmfCache.constEnd())
        return *cached;
    KVCIEData x { QByteArray() };
    KVCIEData y { QByteArray() };
    KVCIEData z { QByteArray() };
    // Each function takes three blocks in the order x, y, z: function 0 uses blocks 7 to 9,
    // function 1 blocks 10 to 12.
    short const first = short(3 * index + ImageTransferUserFunctionBlock);
    if (!downloadCIEData(first, x) || !downloadCIEData(short(first + 1), y)
        || !downloadCIEData(short(first + 2), z))
        return {};
    // The name is taken from the y block and cut at its first zero byte, so that what follows does
    // not get into the string.
    QByteArray name = y.spectrumName();
    int const end = name.indexOf('\0');
    if (end >= 0)
        name.truncate(end);
    QSharedPointer<Spectrane::ColorMatchingFunction> function(new Spectrane::ColorMatchingFunction(
        QString::fromLatin1(name), x.spectrum(), y.spectrum(), z.spectrum()));
    // Only a complete function is cached; after a failed block the next call reads all three
    // again.
    userCmfCache.insert(index, function);
    return function;
}

// Spectral-match corrections

QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>
KVCommandLayer::matchCorrection(short index)
{
    // operator[] creates a null entry for an unknown index, and a null entry counts as not yet
    // read.
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> &entry = spectralMatchCache[index];
    if (entry)
        return entry;
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> result;
    bool handedOut = false;
    // A slot whose image the record refuses (an empty slot) holds no
    // correction: kept as an empty record, not asked for again at every look
    // at the list. A slot the meter did not hand out is asked for again.
    if (!downloadSpectralMatchCorrection(short(SpectralMatchBase - index), result, &handedOut)
        && handedOut)
        result.reset(new KVAccessoryRadiometricCorrection(QByteArray()));
    // Three outcomes are stored: the correction read, an empty record for a slot that was handed
    // out but holds none, or null when the exchange or the reload failed. Only null makes the next
    // call ask the meter again.
    spectralMatchCache.insert(index, result);
    return result;
}

KVCommandLayer::AccessoryCorrections const &KVCommandLayer::matchCorrections()
{
    Meter::BusyHelper guard(m_owner);
    // On firmware below 1.40 nothing is read and the cache is returned as it stands.
    if (checkVersion(1, 40)) {
        for (short i = 0; i < 3; ++i)
            matchCorrection(i);
    }
    return spectralMatchCache;
}

// The cache takes the record only once the meter holds it: after a refused
// upload it keeps what the meter still has.
bool KVCommandLayer::setMatchCorrection(
    short index, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> const &correction)
{
    // The meter is addressed by accessory index, the cache by correction number: correction 2 is
    // written to index 17 and cached under 2.
    if (!uploadSpectralMatchCorrection(short(SpectralMatchBase - index), correction))
        return false;
    spectralMatchCache.insert(index, correction);
    return true;
}

void KVCommandLayer::dropUserColorMatchingFunction(short index)
{
    // Affects the host's copy only: the next userColorMatchingFunction() call for this index reads
    // the blocks from the meter again.
    userCmfCache.remove(index);
}

} // namespace Tovani
