/*
 * Moves the images the meter holds once between the meter and host-side records, and keeps those
 * records cached until clear(). A getter answers from the cache or, with the session open,
 * downloads under a BusyHelper; the received bytes pass through a take method that fills or
 * creates the record. Uploads run the other way, from a record's data() into the image transfers.
 * The control unit configuration instead goes through plain exchange commands, with a changed flag
 * deciding whether a write is needed. One mutex covers the head record's pointer, its pre-edit
 * image and the last exchanged chromaticity bytes.
 */
#include "kvcorrectionrecords.h"

#include "internal/imagefamilies.h"
#include "kvexchange.h"
#include "kvimagetransfers.h"
#include "kvsession.h"

#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvcorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/records/kvsystemconfiguration.h>

#include <colorimeter/icolorimeter.h>
#include <meter/busyhelper.h>

namespace Tovani {

namespace Families = Internal::ImageFamilies;

// All three are held by reference and must outlive this object.
KVCorrectionRecords::KVCorrectionRecords(KVExchange &exchange, KVSession &session,
                                         KVImageTransfers &transfers)
    : m_exchange(exchange)
    , m_session(session)
    , m_transfers(transfers)
{ }

// Defined here, where the record types are complete, because QScopedPointer needs the full type to
// delete what it owns.
KVCorrectionRecords::~KVCorrectionRecords() = default;

void KVCorrectionRecords::keepHeadCorrectionBeforeEdit(QByteArray const &image)
{
    // An empty kept image means that no edit is pending, so only the first image since the last
    // take is stored.
    std::lock_guard<std::mutex> locker(m_headCorrectionLock);
    if (headCorrectionBeforeEdit.isEmpty())
        headCorrectionBeforeEdit = image;
}

QByteArray KVCorrectionRecords::takeHeadCorrectionBeforeEdit()
{
    // Copied and cleared under one lock, so two callers cannot both receive the same kept image.
    std::lock_guard<std::mutex> locker(m_headCorrectionLock);
    QByteArray const image = headCorrectionBeforeEdit;
    headCorrectionBeforeEdit.clear();
    return image;
}

bool KVCorrectionRecords::downloadChromaticityCorrection()
{
    return m_transfers.downloadImage(Families::Chromaticity, 0, true, true,
                                     [this](QByteArray const &image) {
                                         // The sink answers true for whatever arrives, so the
                                         // result speaks for the transfer and not for how usable
                                         // the image is.
                                         takeChromaticityImage(image);
                                         return true;
                                     });
}

bool KVCorrectionRecords::downloadHeadCorrection(KVSystemCorrection *target)
{
    // With a target, the cached record and its pending edit stay untouched. The pointer is only
    // borrowed and must stay valid until the call returns.
    return m_transfers.downloadImage(Families::Head, 0, true, true,
                                     [this, target](QByteArray const &image) {
                                         if (target)
                                             target->setData(image);
                                         else
                                             takeHeadImage(image);
                                         return true;
                                     });
}

QByteArray KVCorrectionRecords::chromaticityAsExchanged() const
{
    std::lock_guard<std::mutex> locker(m_headCorrectionLock);
    return m_chromaticityAsExchanged;
}

void KVCorrectionRecords::takeHeadImage(QByteArray const &image)
{
    std::lock_guard<std::mutex> locker(m_headCorrectionLock);
    if (cachedHeadCorrection) {
        // Refilled in place, so shared pointers handed out earlier see the new image too.
        cachedHeadCorrection->setData(image);
        headCorrectionBeforeEdit.clear();
    } else {
        cachedHeadCorrection.reset(new KVSystemCorrection(image));
    }
}

void KVCorrectionRecords::takeChromaticityImage(QByteArray const &image)
{
    if (!cachedChromaticityCorrection)
        cachedChromaticityCorrection.reset(new KVChromaticityCorrection(QByteArray()));
    cachedChromaticityCorrection->setData(image);
    std::lock_guard<std::mutex> locker(m_headCorrectionLock);
    // Taken from the record and not from `image`, so the two compare equal until the record is
    // edited.
    m_chromaticityAsExchanged = cachedChromaticityCorrection->data();
}

void KVCorrectionRecords::takeReferenceImage(QByteArray const &image)
{
    // Reusing the object keeps pointers handed out by referenceData() valid across a reload.
    if (!cachedReferenceData)
        cachedReferenceData.reset(new KVReferenceData(QByteArray()));
    cachedReferenceData->setData(image);
}

bool KVCorrectionRecords::downloadReferenceData()
{
    return m_transfers.downloadImage(Families::Reference, 0, true, true,
                                     [this](QByteArray const &image) {
                                         takeReferenceImage(image);
                                         return true;
                                     });
}

bool KVCorrectionRecords::downloadControlUnitConfig(KVSystemConfiguration *target)
{
    Meter::BusyHelper guard(m_exchange.meter());
    // With neither a target nor a cached record there is nowhere to put the image, and no command
    // is sent.
    KVSystemConfiguration *record = target ? target : cachedSystemConfiguration.data();
    if (!record)
        return false;
    QByteArray image;
    if (!m_exchange.command(Families::ControlUnitImages.read, QByteArray(),
                            Families::ControlUnitImages.size, Families::ImageWait, &image))
        return false;
    record->setData(image);
    // Loading the record may signal a change; what was read is what the meter holds.
    m_systemConfigurationChanged = false;
    return true;
}

bool KVCorrectionRecords::uploadChromaticityCorrection()
{
    return uploadChromaticityCorrection(cachedChromaticityCorrection.data());
}

bool KVCorrectionRecords::uploadChromaticityCorrection(KVChromaticityCorrection const *record)
{
    // Sent only when the record holds an image.
    if (!m_transfers.uploadRecord(Families::Chromaticity, 0, record))
        return false;
    // A successful upload implies a record, so it can be read here without a null check. After a
    // refusal the previously exchanged bytes stay.
    QByteArray const image = record->data();
    std::lock_guard<std::mutex> locker(m_headCorrectionLock);
    m_chromaticityAsExchanged = image;
    return true;
}

bool KVCorrectionRecords::uploadHeadCorrection(KVSystemCorrection *record)
{
    // The shared copy keeps the record alive during the upload, even if clear() drops it on
    // another thread, and the lock is not held while the meter is busy. The image kept before an
    // edit is not touched here; the caller ends the edit with takeHeadCorrectionBeforeEdit().
    QSharedPointer<KVSystemCorrection> cached;
    if (!record) {
        std::lock_guard<std::mutex> locker(m_headCorrectionLock);
        cached = cachedHeadCorrection;
    }
    KVSystemCorrection const *source = record ? record : cached.data();
    return m_transfers.uploadRecord(Families::Head, 0, source);
}

bool KVCorrectionRecords::uploadReferenceData()
{
    return uploadReferenceData(cachedReferenceData.data());
}

bool KVCorrectionRecords::uploadReferenceData(KVReferenceData const *record)
{
    return m_transfers.uploadRecord(Families::Reference, 0, record);
}

bool KVCorrectionRecords::uploadControlUnitConfig(short *status)
{
    Meter::BusyHelper guard(m_exchange.meter());
    if (!cachedSystemConfiguration)
        return false;
    // An unedited record counts as success without an exchange; `status` is written only after a
    // real write.
    if (!m_systemConfigurationChanged)
        return true;
    if (!m_exchange.command(Families::ControlUnitImages.write, cachedSystemConfiguration->data(), 0,
                            Families::ImageWait, nullptr))
        return false;
    if (status)
        *status = 0;
    // Cleared only after the meter took the image, so a refused write is sent again by the next
    // call.
    m_systemConfigurationChanged = false;
    return true;
}

QSharedPointer<KVSystemCorrection> KVCorrectionRecords::headCorrection()
{
    {
        std::lock_guard<std::mutex> locker(m_headCorrectionLock);
        if (cachedHeadCorrection || !m_session.isOpen())
            return cachedHeadCorrection;
    }
    // Fetched without the lock held: the exchange may take long.
    {
        Meter::BusyHelper guard(m_exchange.meter());
        // takeHeadImage() locks the same non-recursive mutex, so holding it here would deadlock.
        // If no image arrives the cache stays null and the next call asks again.
        downloadHeadCorrection(nullptr);
    }
    std::lock_guard<std::mutex> locker(m_headCorrectionLock);
    return cachedHeadCorrection;
}

QSharedPointer<KVChromaticityCorrection> KVCorrectionRecords::chromaticityCorrection()
{
    if (!cachedChromaticityCorrection && m_session.isOpen()) {
        Meter::BusyHelper guard(m_exchange.meter());
        downloadChromaticityCorrection();
    }
    return cachedChromaticityCorrection;
}

KVReferenceData *KVCorrectionRecords::referenceData()
{
    // The pointer returned stays owned by the cache and is valid until clear().
    if (cachedReferenceData || !m_session.isOpen())
        return cachedReferenceData.data();
    Meter::BusyHelper guard(m_exchange.meter());
    downloadReferenceData();
    return cachedReferenceData.data();
}

KVSystemConfiguration *KVCorrectionRecords::systemConfiguration()
{
    if (cachedSystemConfiguration || !m_session.isOpen())
        return cachedSystemConfiguration.data();
    // Filled aside and cached only when complete, so a failed download leaves no entry and is
    // tried again at the next call.
    QScopedPointer<KVSystemConfiguration> record(new KVSystemConfiguration(QByteArray()));
    {
        Meter::BusyHelper guard(m_exchange.meter());
        if (!downloadControlUnitConfig(record.data()))
            return nullptr;
    }
    // The change signal is connected after the load, so filling the new record does not mark it as
    // edited.
    cachedSystemConfiguration.reset(record.take());
    // At once, on the thread that edits the record: it is read and edited
    // off the window's thread, and the upload that follows the edit must
    // know of it.
    QObject::connect(cachedSystemConfiguration.data(), &KVSystemConfiguration::changed,
                     [this] { systemConfigurationChanged(); });
    return cachedSystemConfiguration.data();
}

KVCorrection *KVCorrectionRecords::correction()
{
    // Needs no download, so it is available with the session closed as well.
    if (!cachedCorrection)
        cachedCorrection.reset(new KVCorrection);
    return cachedCorrection.data();
}

// A record whose download failed or was refused stays cached with the empty
// image; it holds no factor and is not edited.
float KVCorrectionRecords::overallFactor()
{
    QSharedPointer<KVSystemCorrection> const record = headCorrection();
    return record && !record->isEmpty() ? record->overallFactor() : 1.0f;
}

void KVCorrectionRecords::setOverallFactor(float factor)
{
    QSharedPointer<KVSystemCorrection> const record = headCorrection();
    if (!record || record->isEmpty())
        return;
    // Whole images are compared, so setting the factor already held starts no edit. Going from 1.0
    // to 1.1 and then 1.2 keeps the image with 1.0: the second call offers the one with 1.1, which
    // is ignored because one is already kept.
    QByteArray const before = record->data();
    record->setOverallFactor(factor);
    // The first edit keeps what the meter holds, so that a refused upload
    // can give it back.
    if (record->data() != before)
        keepHeadCorrectionBeforeEdit(before);
}

void KVCorrectionRecords::clear()
{
    cachedSystemConfiguration.reset();
    cachedCorrection.reset();
    // Declared outside the locked block, so the record's destructor, if this was the last
    // reference, runs after the lock is released.
    QSharedPointer<KVSystemCorrection> dropped;
    {
        std::lock_guard<std::mutex> locker(m_headCorrectionLock);
        dropped.swap(cachedHeadCorrection);
        headCorrectionBeforeEdit.clear();
    }
    cachedChromaticityCorrection.reset();
    cachedReferenceData.reset();
    // Reset after the record and its connection are gone, so a signal from the old record cannot
    // set it again.
    m_systemConfigurationChanged = false;
}

} // namespace Tovani
