// Every image family goes through one download, one upload and one flash
// path, driven by the family table.
#include "kvimagetransfers.h"

#include "internal/commandwords.h"
#include "internal/imagefamilies.h"
#include "kvcommandcodes.h"
#include "kvexchange.h"
#include "kvsession.h"

#include <tovani/records/kvsetup.h>

#include <colorimeter/icolorimeter.h>
#include <meter/busyhelper.h>

namespace Tovani {

namespace Families = Internal::ImageFamilies;
using Internal::FlashRule;
using Internal::ImageFamily;

KVImageTransfers::KVImageTransfers(KVExchange &exchange, KVSession &session)
    : m_exchange(exchange)
    , m_session(session)
{ }

KVImageTransfers::~KVImageTransfers() = default;

// A negative minimum means that the family or rule has no firmware requirement, and the version is
// then not asked for at all. A minimum of 40 asks for version 1.40.
bool KVImageTransfers::firmwareAllows(int minimumMinor)
{
    return minimumMinor < 0 || m_session.checkVersion(1, minimumMinor);
}

// The meter may count a family's elements from another start than the driver: the family's offset
// is added to the index before it goes out. With an offset of 1, index 3 would be sent as 4.
bool KVImageTransfers::selectIndex(ImageFamily const &family, short index)
{
    if (!firmwareAllows(family.minimumMinor))
        return false;
    return m_exchange.command(family.select,
                              Internal::commandWord(short(index + family.selectOffset)), 0,
                              Families::SelectWait, nullptr);
}

// Sends one flash command and works in one of two ways. With `status` the caller gets the raw
// word, and true says only that the exchange ran; no rule is applied and nothing is reported about
// the word. Without it the rule judges the word. When the exchange itself fails, `*status` is not
// written.
bool KVImageTransfers::flash(FlashRule const &rule, short *status, bool reportFailure)
{
    if (!firmwareAllows(rule.minimumMinor))
        return false;
    short word = 0;
    if (!m_exchange.statusWordCommand(rule.code, Families::ImageWait, &word))
        return false;
    if (status) {
        *status = word;
        return true;
    }
    bool done = true;
    // The same word can mean success under one rule and failure under another: 0 is done for
    // WordIsZero but not for WordIsOne. Under ColourTable -1 fails at once, without the rule's
    // report and whatever failsWhenNotDone says, 0 is not done, and any other word is done.
    // Unjudged accepts every word.
    switch (rule.done) {
    case FlashRule::WordIsOne:
        done = word == 1;
        break;
    case FlashRule::WordIsZero:
        done = word == 0;
        break;
    case FlashRule::ColourTable:
        if (word == -1)
            return false;
        done = word != 0;
        break;
    case FlashRule::Unjudged:
        break;
    }
    if (done)
        return true;
    if (rule.failureCode && reportFailure)
        m_exchange.report(Meter::MeterStatus::Error, rule.failureCode,
                          QString::fromLatin1(rule.failureText));
    // A rule may let a command that was not done pass: the report above still goes out, but the
    // caller's sequence continues.
    return !rule.failsWhenNotDone;
}

// Download: select, reload from flash, read; `accept` takes the image and
// gives the result. A reload that does not `decide` is sent and its answer
// only reported.
bool KVImageTransfers::downloadImage(ImageFamily const &family, short index, bool decide,
                                     bool reportFailure, ImageSink const &accept)
{
    return onFamily(family, index, [&] {
        // flash() has to stand before `decide`: the other way round, && would skip the reload
        // whenever its answer does not decide, and the read could return an image that was never
        // reloaded.
        if (!flash(family.reload, nullptr, reportFailure) && decide)
            return false;
        QByteArray image;
        if (!m_exchange.command(family.read, QByteArray(), family.size, Families::ImageWait,
                                &image))
            return false;
        return accept(image);
    });
}

// Upload: select, write, store in flash, reload, read back and compare. A
// null image is nothing to upload, found after the select.
bool KVImageTransfers::uploadImage(ImageFamily const &family, short index, QByteArray const *image,
                                   bool reportFailure)
{
    return onFamily(family, index, [&] {
        if (!image) {
            if (!family.missingText)
                return false;
            return m_exchange.report(Meter::MeterStatus::Error, -104,
                                     QString::fromLatin1(family.missingText));
        }
        // The order matters. The reload after the store fetches the image from flash again, so the
        // read below checks what was stored and not merely what was written. The first step that
        // fails ends the chain, and the later commands are not sent.
        if (!m_exchange.command(family.write, *image, 0, Families::ImageWait, nullptr)
            || !flash(family.store, nullptr, reportFailure)
            || !flash(family.reload, nullptr, reportFailure))
            return false;
        QByteArray readBack;
        // Asks for as many bytes as were sent, not for the family's size, so that the comparison
        // below is between images of equal length; a shorter reply counts as a mismatch.
        if (!m_exchange.command(family.read, QByteArray(), image->size(), Families::ImageWait,
                                &readBack))
            return false;
        if (readBack != *image)
            return m_exchange.report(Meter::MeterStatus::Error, -105,
                                     Families::familyText(family.verifyText, index));
        return true;
    });
}

// The frame shared by downloads and uploads: version check, busy mark, turn on the channel, index,
// then `transfer`. Firmware that is too old is refused before anything is sent. The commands
// inside `transfer` take the turn again, which works because holds are counted for the thread that
// has them. `transfer` runs before this returns, so the lambdas may capture their caller's locals
// by reference.
bool KVImageTransfers::onFamily(ImageFamily const &family, short index,
                                std::function<bool()> const &transfer)
{
    if (!firmwareAllows(family.minimumMinor))
        return false;
    Meter::BusyHelper guard(m_exchange.meter());
    // The index selected is this transfer's until its image is read (back).
    KVExchange::Hold const hold(m_exchange);
    // A family without a select command has no index, and its transfer starts straight away.
    if (family.select && !selectIndex(family, index))
        return false;
    return transfer();
}

// This and the other ...FromFlash and ...ToFlash methods send the flash command alone. Pass
// `status` to judge the word yourself, or null to have the family's rule judge it.
bool KVImageTransfers::readConfigFromFlash(short *status)
{
    return flash(Families::Configuration.reload, status);
}

bool KVImageTransfers::writeConfigToFlash(short *status)
{
    return flash(Families::Configuration.store, status);
}

bool KVImageTransfers::downloadConfig(KVConfiguration *target)
{
    KVConfiguration *record = target ? target : m_session.config();
    // A refused image must fail here: an empty record would otherwise be
    // uploaded later as an all-zero configuration.
    return downloadImage(Families::Configuration, 0, true, true,
                         [record](QByteArray const &image) { return record->setData(image); });
}

bool KVImageTransfers::uploadConfig(KVConfiguration *source)
{
    Meter::BusyHelper guard(m_exchange.meter());
    KVConfiguration *record = source ? source : m_session.config();
    // An empty record is refused without a report and before any exchange, so it never reaches the
    // meter as a configuration.
    if (record->isEmpty())
        return false;
    QByteArray const image = record->data();
    return uploadImage(Families::Configuration, 0, &image);
}

bool KVImageTransfers::readSetupFromFlash(short *status)
{
    return flash(Families::Setup.reload, status);
}

bool KVImageTransfers::writeSetupToFlash(short *status)
{
    return flash(Families::Setup.store, status);
}

// The four index setters only select; the flash commands of their families carry no index and rely
// on the one selected last. A caller that pairs a setter with a flash command should keep a
// KVExchange::Hold around both, or another thread's selection may come between them.
bool KVImageTransfers::setBandwidthTransferIndex(short index)
{
    return selectIndex(Families::Wavelength, index);
}

bool KVImageTransfers::setAccessoryTransferIndex(short index)
{
    return selectIndex(Families::Accessory, index);
}

bool KVImageTransfers::setApertureTransferIndex(short index)
{
    return selectIndex(Families::Aperture, index);
}

bool KVImageTransfers::setCIEDataIndex(short index)
{
    return selectIndex(Families::ColourTables, index);
}

bool KVImageTransfers::readColorCorrectionFromFlash(short *status)
{
    return flash(Families::Chromaticity.reload, status);
}

bool KVImageTransfers::writeColorCorrectionToFlash(short *status)
{
    return flash(Families::Chromaticity.store, status);
}

bool KVImageTransfers::readHeadCorrectionFromFlash(short *status)
{
    return flash(Families::Head.reload, status);
}

bool KVImageTransfers::writeHeadCorrectionToFlash(short *status)
{
    return flash(Families::Head.store, status);
}

bool KVImageTransfers::readReferenceDataFromFlash(short *status)
{
    return flash(Families::Reference.reload, status);
}

bool KVImageTransfers::writeReferenceDataToFlash(short *status)
{
    return flash(Families::Reference.store, status);
}

bool KVImageTransfers::readWavelengthCorrectionFromFlash(short *status)
{
    return flash(Families::Wavelength.reload, status);
}

bool KVImageTransfers::writeWavelengthCorrectionToFlash(short *status)
{
    return flash(Families::Wavelength.store, status);
}

bool KVImageTransfers::readApertureCorrectionFromFlash(short *status)
{
    return flash(Families::Aperture.reload, status);
}

bool KVImageTransfers::writeApertureCorrectionToFlash(short *status)
{
    return flash(Families::Aperture.store, status);
}

// `reportFailure` matters only when `status` is null; with a status pointer flash() returns before
// it judges the word.
bool KVImageTransfers::readAccessoryCorrectionFromFlash(short *status, bool reportFailure)
{
    return flash(Families::Accessory.reload, status, reportFailure);
}

bool KVImageTransfers::writeAccessoryCorrectionToFlash(short *status, bool reportFailure)
{
    return flash(Families::Accessory.store, status, reportFailure);
}

bool KVImageTransfers::readCIEDataFromFlash(short *status)
{
    return flash(Families::ColourTables.reload, status);
}

bool KVImageTransfers::writeCIEDataToFlash(short *status)
{
    return flash(Families::ColourTables.store, status);
}

bool KVImageTransfers::readLevelCorrectionFromFlash(short *status)
{
    return flash(Families::Level.reload, status);
}

bool KVImageTransfers::writeLevelCorrectionToFlash(short *status)
{
    return flash(Families::Level.store, status);
}

bool KVImageTransfers::readBandwidthCorrectionFromFlash(short *status)
{
    return flash(Families::Bandwidth.reload, status);
}

bool KVImageTransfers::writeBandwidthCorrectionToFlash(short *status)
{
    return flash(Families::Bandwidth.store, status);
}

// The three EEPROM commands have rules of their own, apart from the head family's reload and
// store, so they do not stand in for the flash methods above.
bool KVImageTransfers::readHeadCorrectionFromEeprom(short *status)
{
    return flash(Families::EepromLoad, status);
}

bool KVImageTransfers::writeHeadCorrectionToEeprom(short *status)
{
    return flash(Families::EepromSave, status);
}

bool KVImageTransfers::initHeadCorrectionEeprom(short *status)
{
    return flash(Families::EepromInit, status);
}

bool KVImageTransfers::readHeldImage(HeldImage kind, short index, QByteArray &image)
{
    // Cleared first, so that a failed read leaves an empty image and not the caller's old bytes.
    image.clear();
    // The setup is read directly, with no reload from flash before it: the caller gets the setup
    // the meter holds now.
    if (kind == HeldImage::Setup)
        return m_exchange.command(KVCommandCode::ReadSetup, QByteArray(), KVSetup::ImageSize, 5000,
                                  &image);
    // The family of each kind, in the kinds' order.
    static ImageFamily const *const Held[]
        = { &Families::Head,      &Families::Chromaticity, &Families::Wavelength,
            &Families::Accessory, &Families::Aperture,     &Families::Reference,
            &Families::Accessory };
    // The kind's number is its position in the table, so a new kind needs its entry at the
    // matching place. The accessory family stands there twice because the spectral-match slots are
    // accessory images too.
    ImageFamily const *family = Held[int(kind)];
    // As the downloads into the records: an accessory image is read even
    // when its reload is refused; so is a spectral-match slot, whose
    // refusal marks an empty one.
    bool const spectral = kind == HeldImage::SpectralMatch;
    bool const decide = kind != HeldImage::Accessory && !spectral;
    // The slots count downwards from the base index: with the base at 19, slot 0 is read at 19,
    // slot 1 at 18 and slot 2 at 17.
    short const at = spectral ? short(Families::SpectralMatchBase - index) : index;
    // The sink takes whatever bytes arrive and does not check their content; that is left to the
    // caller.
    return downloadImage(*family, at, decide, !spectral, [&image](QByteArray const &read) {
        image = read;
        return true;
    });
}

bool KVImageTransfers::downloadLevelCorrection()
{
    return readWhole(Families::Level);
}

bool KVImageTransfers::downloadBandwidthCorrection()
{
    return readWhole(Families::Bandwidth);
}

// The level and bandwidth corrections have no record: a zero-filled image
// of the family's size goes out.
bool KVImageTransfers::uploadLevelCorrection()
{
    return writeZeroes(Families::Level);
}

bool KVImageTransfers::uploadBandwidthCorrection()
{
    return writeZeroes(Families::Bandwidth);
}

// Reads without a select or a reload and drops the image, so the result tells only whether the
// read command succeeded.
bool KVImageTransfers::readWhole(ImageFamily const &family)
{
    Meter::BusyHelper guard(m_exchange.meter());
    QByteArray image;
    return m_exchange.command(family.read, QByteArray(), family.size, Families::ImageWait, &image);
}

// Only the write command is sent, with no store and no read back; storing in flash is the separate
// step of writeLevelCorrectionToFlash() or writeBandwidthCorrectionToFlash().
bool KVImageTransfers::writeZeroes(ImageFamily const &family)
{
    Meter::BusyHelper guard(m_exchange.meter());
    return m_exchange.command(family.write, QByteArray(family.size, '\0'), 0, Families::ImageWait,
                              nullptr);
}

bool KVImageTransfers::setBandwidthToPosition(short *status)
{
    QByteArray reply;
    if (!m_exchange.command(KVCommandCode::SetBandwidthToPosition, Internal::commandWord(0), 2,
                            Families::ImageWait, &reply))
        return false;
    // `*status` is written only when a whole two-byte word came back. With a shorter reply it
    // keeps its old value while the method still answers true, so give it a known value before the
    // call.
    if (status && reply.size() >= 2)
        *status = Internal::replyWord(reply);
    return true;
}

} // namespace Tovani
