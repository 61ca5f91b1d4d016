/*
 * Caches the correction images that exist once per bandwidth, accessory or aperture, and those of
 * the spectral match slots, in maps keyed by index. A look-up returns the cached record or
 * downloads it through the image transfers, whose sink writes the bytes into an editable record.
 * Uploads send a record's image and leave the three element caches as they are; the store methods
 * bring those up to date. Spectral match corrections travel as accessory images at indices counted
 * down from a base, but have a cache of their own, with separate rules for empty slots and for
 * slots the meter did not hand out.
 */
#include "kvelementcorrections.h"

#include "internal/imagefamilies.h"
#include "kvexchange.h"
#include "kvimagetransfers.h"
#include "kvsession.h"

#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/icolorimeter.h>
#include <meter/busyhelper.h>
#include <meter/imetercorrection.h>

namespace Tovani {

namespace Families = Internal::ImageFamilies;

namespace {

// A record of a per-index cache, reused when it can be edited, else a new
// one with the empty image; the download fills it and the cache keeps it
// whatever the outcome.
template<typename Record, typename Editor, typename Interface, typename Download>
bool downloadIntoCache(QMap<short, QSharedPointer<Interface>> &cache, short index,
                       Download const &download)
{
    // value() gives a null pointer for an unknown index and dynamic_cast passes null through, so a
    // missing record and one that cannot be edited both lead to a new one.
    QSharedPointer<Interface> record = cache.value(index);
    auto *editor = dynamic_cast<Editor *>(record.data());
    if (!editor) {
        auto *fresh = new Record(QByteArray());
        editor = fresh;
        // The shared pointer takes ownership here; `editor` is a second view of the same object
        // and remains valid while `record` lives.
        record.reset(fresh);
    }
    // An image the record refuses (not framed as the family's images are)
    // is no image downloaded: the record keeps what it held.
    bool const done
        = download([editor](QByteArray const &image) { return editor->setData(image); });
    // Inserted after a failure too. A later look-up then finds this entry and does not ask the
    // meter again; only an explicit download does.
    cache.insert(index, record);
    return done;
}

template<typename Record, typename Editor, typename Interface>
void storeIntoCache(QMap<short, QSharedPointer<Interface>> &cache, short index,
                    QByteArray const &image)
{
    // An editable record is refilled in place, so whoever shares it sees the stored image.
    // Otherwise a new record takes over the entry, and earlier holders keep the old one.
    if (auto *editor = dynamic_cast<Editor *>(cache.value(index).data())) {
        editor->setData(image);
        return;
    }
    cache.insert(index, QSharedPointer<Interface>(new Record(image)));
}

// The cached record of an element, else downloaded now; none when the
// download fails.
template<typename Interface, typename Download>
QSharedPointer<Interface> cachedOrDownloaded(QMap<short, QSharedPointer<Interface>> const &cache,
                                             short index, Meter::IMeter *meter,
                                             Download const &download)
{
    auto const cached = cache.constFind(index);
    if (cached != cache.constEnd())
        return *cached;
    // Only a real download marks the meter busy; a cached answer returns above without touching
    // it.
    Meter::BusyHelper guard(meter);
    // `cache` refers to the same map that download() fills, so the record is looked up again
    // afterwards and not returned by the callback.
    if (download())
        return cache.value(index);
    return {};
}

// The records of the first `count` elements, each downloaded first where it
// was not.
template<typename Records, typename Fetch>
Records const &everyElement(Records const &cache, int count, Meter::IMeter *meter,
                            Fetch const &fetch)
{
    // One guard spans the whole run, around those the single downloads take for themselves.
    Meter::BusyHelper guard(meter);
    for (short i = 0; i < count; ++i)
        fetch(i);
    // This is the live map and not a snapshot: later downloads change it, clear() empties it, and
    // it may also hold indices beyond `count` that were asked for singly.
    return cache;
}

} // namespace

// The exchange, session and transfers are referenced, not owned, and must outlive this object.
KVElementCorrections::KVElementCorrections(KVExchange &exchange, KVSession &session,
                                           KVImageTransfers &transfers)
    : m_exchange(exchange)
    , m_session(session)
    , m_transfers(transfers)
{ }

KVElementCorrections::~KVElementCorrections() = default;

bool KVElementCorrections::downloadWavelengthCorrection(short index)
{
    // Taken here as well as in the look-up, because this method can also be called directly to
    // refresh a cached element.
    Meter::BusyHelper guard(m_exchange.meter());
    return downloadIntoCache<KVWavelengthCorrection, Colorimeter::IWavelengthCorrectionEditor>(
        wavelengthCorrectionCache, index, [this, index](KVImageTransfers::ImageSink const &accept) {
            return m_transfers.downloadImage(Families::Wavelength, index, true, true, accept);
        });
}

bool KVElementCorrections::downloadAccessoryCorrection(short index)
{
    Meter::BusyHelper guard(m_exchange.meter());
    // The reload is reported when refused; the image is read in any case.
    return downloadIntoCache<KVAccessoryRadiometricCorrection,
                             Colorimeter::IAccessoryRadiometricCorrectionEditor>(
        accessoryCorrectionCache, index, [this, index](KVImageTransfers::ImageSink const &accept) {
            return m_transfers.downloadImage(Families::Accessory, index, false, true, accept);
        });
}

bool KVElementCorrections::downloadApertureCorrection(short index)
{
    Meter::BusyHelper guard(m_exchange.meter());
    return downloadIntoCache<KVApertureRadiometricCorrection,
                             Colorimeter::IApertureRadiometricCorrectionEditor>(
        apertureCorrectionCache, index, [this, index](KVImageTransfers::ImageSink const &accept) {
            return m_transfers.downloadImage(Families::Aperture, index, true, true, accept);
        });
}

// A refused reload fails the download silently; the record is set only
// when an image was read that it takes (one a record refuses would empty
// the caller's record).
bool KVElementCorrections::downloadSpectralMatchCorrection(
    short index, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> &correction,
    bool *handedOut)
{
    // Reset first, so that every failure before an image arrives leaves it false.
    if (handedOut)
        *handedOut = false;
    // An editable record of the caller is filled in place, so others sharing it see the new image;
    // a null or read-only one is replaced by a new record.
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> record = correction;
    auto *editor
        = dynamic_cast<Colorimeter::IAccessoryRadiometricCorrectionEditor *>(record.data());
    if (!editor) {
        auto *fresh = new KVAccessoryRadiometricCorrection(QByteArray());
        editor = fresh;
        record.reset(fresh);
    }
    if (!m_transfers.downloadImage(
            Families::Accessory, index, true, false, [editor, handedOut](QByteArray const &image) {
                // Set before the image is judged: true together with a failed result means that
                // the meter answered, but with an image that holds no correction.
                // matchCorrection() relies on this difference.
                if (handedOut)
                    *handedOut = true;
                // A throwaway record tries the image first, and the short circuit keeps setData()
                // away from the caller's record when that trial comes out empty.
                return !KVAccessoryRadiometricCorrection(image).isEmpty() && editor->setData(image);
            }))
        return false;
    // Changes the caller's pointer only if a new record was made above; otherwise both already
    // name the same object.
    correction = record;
    return true;
}

bool KVElementCorrections::uploadWavelengthCorrection(short index)
{
    // An index that is not cached yields a null record; nothing is downloaded in order to upload
    // it. The temporary shared pointer lives until the call returns, so the raw pointer stays
    // valid throughout.
    return uploadWavelengthCorrection(index, wavelengthCorrectionCache.value(index).data());
}

bool KVElementCorrections::uploadWavelengthCorrection(short index,
                                                      Meter::IMeterCorrection const *record)
{
    // The record may be a copy other than the cached one, and the cache is not changed here. After
    // such an upload, storeWavelengthCorrection() brings the cached record in line.
    return m_transfers.uploadRecord(Families::Wavelength, index, record);
}

// A store the meter refused is reported; going on to the reload and the
// comparison would otherwise hide it behind a successful upload.
bool KVElementCorrections::uploadAccessoryCorrection(short index)
{
    return uploadAccessoryCorrection(index, accessoryCorrectionCache.value(index).data());
}

bool KVElementCorrections::uploadAccessoryCorrection(short index,
                                                     Meter::IMeterCorrection const *record)
{
    return m_transfers.uploadRecord(Families::Accessory, index, record);
}

bool KVElementCorrections::uploadApertureCorrection(short index)
{
    return uploadApertureCorrection(index, apertureCorrectionCache.value(index).data());
}

bool KVElementCorrections::uploadApertureCorrection(short index,
                                                    Meter::IMeterCorrection const *record)
{
    return m_transfers.uploadRecord(Families::Aperture, index, record);
}

bool KVElementCorrections::uploadSpectralMatchCorrection(
    short index, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> correction)
{
    // A missing correction is passed on as a null image pointer, which keeps it apart from a
    // record whose image is empty.
    QByteArray const image = correction ? correction->data() : QByteArray();
    return m_transfers.uploadImage(Families::Accessory, index, correction ? &image : nullptr,
                                   false);
}

void KVElementCorrections::storeWavelengthCorrection(short index, QByteArray const &image)
{
    storeIntoCache<KVWavelengthCorrection, Colorimeter::IWavelengthCorrectionEditor>(
        wavelengthCorrectionCache, index, image);
}

void KVElementCorrections::storeAccessoryCorrection(short index, QByteArray const &image)
{
    storeIntoCache<KVAccessoryRadiometricCorrection,
                   Colorimeter::IAccessoryRadiometricCorrectionEditor>(accessoryCorrectionCache,
                                                                       index, image);
}

void KVElementCorrections::storeApertureCorrection(short index, QByteArray const &image)
{
    storeIntoCache<KVApertureRadiometricCorrection,
                   Colorimeter::IApertureRadiometricCorrectionEditor>(apertureCorrectionCache,
                                                                      index, image);
}

QSharedPointer<Colorimeter::IWavelengthCorrection>
KVElementCorrections::wavelengthCorrection(short index)
{
    return cachedOrDownloaded(wavelengthCorrectionCache, index, m_exchange.meter(),
                              [this, index] { return downloadWavelengthCorrection(index); });
}

QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>
KVElementCorrections::accessoryCorrection(short index)
{
    return cachedOrDownloaded(accessoryCorrectionCache, index, m_exchange.meter(),
                              [this, index] { return downloadAccessoryCorrection(index); });
}

QSharedPointer<Colorimeter::IApertureRadiometricCorrection>
KVElementCorrections::apertureCorrection(short index)
{
    return cachedOrDownloaded(apertureCorrectionCache, index, m_exchange.meter(),
                              [this, index] { return downloadApertureCorrection(index); });
}

Colorimeter::IWavelengthCorrectionEditor *
KVElementCorrections::wavelengthCorrectionEditor(short index)
{
    // The shared pointer returned by the look-up ends with this statement, so the result relies on
    // the cache to keep the record alive: do not hold it beyond clear() or a replacement of the
    // entry. It is null if the look-up found nothing.
    return dynamic_cast<Colorimeter::IWavelengthCorrectionEditor *>(
        wavelengthCorrection(index).data());
}

Colorimeter::IAccessoryRadiometricCorrectionEditor *
KVElementCorrections::accessoryCorrectionEditor(short index)
{
    return dynamic_cast<Colorimeter::IAccessoryRadiometricCorrectionEditor *>(
        accessoryCorrection(index).data());
}

Colorimeter::IApertureRadiometricCorrectionEditor *
KVElementCorrections::apertureCorrectionEditor(short index)
{
    return dynamic_cast<Colorimeter::IApertureRadiometricCorrectionEditor *>(
        apertureCorrection(index).data());
}

KVElementCorrections::WavelengthCorrections const &KVElementCorrections::wavelengthCorrections()
{
    // The configuration is dereferenced unchecked, so it must be loaded before this call. It sets
    // the range: three bandwidths mean indices 0, 1 and 2.
    return everyElement(wavelengthCorrectionCache, m_session.config()->bandwidths().size(),
                        m_exchange.meter(), [this](short i) { wavelengthCorrection(i); });
}

KVElementCorrections::AccessoryCorrections const &KVElementCorrections::accessoryCorrections()
{
    return everyElement(accessoryCorrectionCache, m_session.config()->accessories().size(),
                        m_exchange.meter(), [this](short i) { accessoryCorrection(i); });
}

KVElementCorrections::ApertureCorrections const &KVElementCorrections::apertureCorrections()
{
    return everyElement(apertureCorrectionCache, m_session.config()->apertures().size(),
                        m_exchange.meter(), [this](short i) { apertureCorrection(i); });
}

QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>
KVElementCorrections::matchCorrection(short index)
{
    // operator[] creates a null entry for an unknown index. Null stands for "not known yet", so
    // such a slot falls through to the download.
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> &entry = spectralMatchCache[index];
    if (entry)
        return entry;
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> result;
    bool handedOut = false;
    // A slot whose image the record refuses (an empty slot) holds no
    // correction: kept as an empty record, not asked for again at every look
    // at the list. A slot the meter did not hand out is asked for again.
    if (!downloadSpectralMatchCorrection(short(Families::SpectralMatchBase - index), result,
                                         &handedOut)
        && handedOut)
        result.reset(new KVAccessoryRadiometricCorrection(QByteArray()));
    // Three outcomes end up here: a filled record, an empty record for an answered but empty slot,
    // or null for a slot that gave no answer. Only the null one is asked for again.
    spectralMatchCache.insert(index, result);
    return result;
}

void KVElementCorrections::takeMatchImage(short index, QByteArray const &image)
{
    // The record a write put into the slot stays, as it is what the meter
    // holds.
    auto const cached = spectralMatchCache.constFind(index);
    // The entry itself is tested as well, since matchCorrection() can leave a null pointer in the
    // map.
    if (cached != spectralMatchCache.constEnd() && *cached && (*cached)->data() == image)
        return;
    // An image that holds no correction is stored as an empty record, the same form
    // matchCorrection() gives an empty slot, so the slot is not asked for again.
    bool const holdsOne = !KVAccessoryRadiometricCorrection(image).isEmpty();
    // A new record replaces the entry and the old one is not edited, so anyone still sharing the
    // old one keeps its image.
    spectralMatchCache.insert(
        index,
        QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>(
            new KVAccessoryRadiometricCorrection(holdsOne ? image : QByteArray())));
}

KVElementCorrections::AccessoryCorrections const &KVElementCorrections::matchCorrections()
{
    Meter::BusyHelper guard(m_exchange.meter());
    // If the version check fails, no slot is asked for and the map is returned as it stands.
    if (m_session.checkVersion(1, 40)) {
        // Slots that gave no answer appear in the returned map as null pointers, so callers have
        // to test each entry.
        for (short i = 0; i < 3; ++i)
            matchCorrection(i);
    }
    return spectralMatchCache;
}

// The cache takes the record only once the meter holds it: after a refused
// upload it keeps what the meter still has.
bool KVElementCorrections::setMatchCorrection(
    short index, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> const &correction)
{
    if (!uploadSpectralMatchCorrection(short(Families::SpectralMatchBase - index), correction))
        return false;
    // The caller's own object is cached and not a copy, so a later edit through the caller's
    // pointer shows up in the cache without having been uploaded.
    spectralMatchCache.insert(index, correction);
    return true;
}

void KVElementCorrections::clear()
{
    // Records still shared elsewhere survive this, while editor pointers to records held only by
    // the caches become invalid.
    spectralMatchCache.clear();
    wavelengthCorrectionCache.clear();
    accessoryCorrectionCache.clear();
    apertureCorrectionCache.clear();
}

} // namespace Tovani
