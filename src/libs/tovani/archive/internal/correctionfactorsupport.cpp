/*
 * Lets a correction-factor set edit an archive's images and, with an open meter, write them to it.
 * holdArchive() gathers the archive and its records; SetStart remembers the bytes a set was loaded
 * from and turns them into working copies. The set edits a copy and hands it to FactorImages,
 * which queues one write for each added image and runs the queue in commit(). Load must come
 * before save, since the remembered bytes are what the meter is compared with. Without an open
 * meter the edits land in the live records and nothing is queued.
 */
#include "correctionfactorsupport.h"

#include "../kvarchive.h"
#include "../kvarchiveitems.h"
#include "kvarchiveprivate.h"
#include <tovani/commands/kvmeterparts.h>
#include <tovani/commit/calibrationcommit.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/records/kvconfiguration.h>

#include <cmath>

namespace Tovani {
namespace Internal {

namespace {

// The kind of image the meter holds for an archive kind.
KVImageTransfers::HeldImage heldKindOf(QString const &extension)
{
    if (extension == QLatin1String("kvsystem"))
        return KVImageTransfers::HeldImage::Head;
    if (extension == QLatin1String("kvchroma"))
        return KVImageTransfers::HeldImage::Chromaticity;
    if (extension == QLatin1String("kvape"))
        return KVImageTransfers::HeldImage::Aperture;
    // "kvacc" ends up here, and so does any extension not named above.
    return KVImageTransfers::HeldImage::Accessory;
}

// Makes an independent record, so that edits to it leave the live one alone. Without taken bytes
// it copies what the live record holds now; without a live record it returns null.
template<typename Record> QSharedPointer<Record> copyOf(Record const *live, QByteArray const &taken)
{
    if (!live)
        return {};
    return QSharedPointer<Record>::create(taken.isEmpty() ? live->data() : taken);
}

} // namespace

ArchiveHold holdArchive(QWeakPointer<KVArchive> const &archive)
{
    ArchiveHold hold;
    hold.archive = archive.toStrongRef();
    if (!hold.archive)
        return hold;
    hold.configuration = dynamic_cast<KVConfiguration *>(hold.archive->configuration().data());
    hold.chromaticity
        = dynamic_cast<KVChromaticityCorrection *>(hold.archive->chromaticityCorrection().data());
    hold.system = dynamic_cast<KVSystemCorrection *>(hold.archive->systemCorrection().data());
    if (!hold.configuration)
        return hold;
    // The element positions come from the configuration's lists, which is why a hold without a
    // configuration returns earlier with both maps empty.
    for (short i = 0; i < hold.configuration->accessories().size(); ++i) {
        if (auto const image = hold.archive->accessoryRadiometricCorrection(i)
                                   .dynamicCast<KVAccessoryRadiometricCorrection>())
            hold.accessories.insert(i, image);
    }
    for (short i = 0; i < hold.configuration->apertures().size(); ++i) {
        if (auto const image = hold.archive->apertureRadiometricCorrection(i)
                                   .dynamicCast<KVApertureRadiometricCorrection>())
            hold.apertures.insert(i, image);
    }
    return hold;
}

KVAccessoryRadiometricCorrection *ArchiveHold::accessory(short index) const
{
    return accessories.value(index).data();
}

KVApertureRadiometricCorrection *ArchiveHold::aperture(short index) const
{
    return apertures.value(index).data();
}

Meter::IMeterCorrectionEditor *ArchiveHold::record(QString const &extension, short index) const
{
    switch (heldKindOf(extension)) {
    case KVImageTransfers::HeldImage::Head:
        return system;
    case KVImageTransfers::HeldImage::Chromaticity:
        return chromaticity;
    case KVImageTransfers::HeldImage::Aperture:
        return aperture(index);
    default:
        return accessory(index);
    }
}

void SetStart::took(QString const &extension, short index, QByteArray const &image)
{
    m_images.insert(qMakePair(extension, index), image);
}

QByteArray SetStart::image(QString const &extension, short index) const
{
    // Empty for an image that was never taken, which copyOf() answers by copying the live bytes.
    return m_images.value(qMakePair(extension, index));
}

ArchiveHold SetStart::copies(ArchiveHold const &live) const
{
    if (!reachesMeter(live))
        return live;
    // The hold starts with pointers to the live records, so each one has to be redirected to its
    // copy; one left out would let a save edit the live record directly.
    ArchiveHold hold = live;
    hold.chromaticityCopy = copyOf(live.chromaticity, image(QStringLiteral("kvchroma"), 0));
    hold.chromaticity = hold.chromaticityCopy.data();
    hold.systemCopy = copyOf(live.system, image(QStringLiteral("kvsystem"), 0));
    hold.system = hold.systemCopy.data();
    for (auto it = live.accessories.cbegin(); it != live.accessories.cend(); ++it)
        hold.accessories.insert(
            it.key(), copyOf(it.value().data(), image(QStringLiteral("kvacc"), it.key())));
    for (auto it = live.apertures.cbegin(); it != live.apertures.cend(); ++it)
        hold.apertures.insert(it.key(),
                              copyOf(it.value().data(), image(QStringLiteral("kvape"), it.key())));
    return hold;
}

bool SetStart::readAfresh(ArchiveHold const &live) const
{
    if (!reachesMeter(live))
        return true;
    KVMeterParts *layer = live.archive->parts();
    bool read = true;
    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it) {
        KVImageTransfers::HeldImage const kind = heldKindOf(it.key().first);
        short const index = it.key().second;
        // An image that cannot be read makes the result false, but the remaining ones are still
        // refreshed.
        if (!layer->takeHeldImageAfresh(kind, index)) {
            read = false;
            continue;
        }
        // An archive opened from files keeps records of its own.
        QByteArray const held = layer->heldRecordImage(kind, index);
        Meter::IMeterCorrectionEditor *record = live.record(it.key().first, index);
        if (record && !held.isEmpty() && record->data() != held)
            record->setData(held);
    }
    return read;
}

QString correctionFileName(KVConfiguration const &configuration, QString const &extension,
                           int position)
{
    return archiveItemName(KVArchivePrivate::baseName(configuration), extension, position);
}

bool reachesMeter(ArchiveHold const &hold)
{
    return hold.archive && hold.archive->isConnected();
}

bool uploadHeldImage(ArchiveHold const &hold, QString const &extension, short index)
{
    return hold.archive && hold.archive->uploadHeldImage(extension, index);
}

FactorImages::FactorImages(ArchiveHold const &hold, QString const &title, SetStart *start)
    : m_hold(hold)
    , m_start(start)
    , m_stage(hold.archive ? hold.archive->parts() : nullptr)
{
    m_stage.title = title;
}

// Queues one write as a bundle of functions that commitStages() receives with the stage. A kind or
// position without a live record queues nothing.
void FactorImages::addWrite(QByteArray const &changed, QByteArray const &before,
                            QString const &extension, short index, int filePosition)
{
    Meter::IMeterCorrectionEditor *record = m_hold.record(extension, index);
    if (!record)
        return;
    // The functions below capture these locals rather than this object; the copied hold keeps the
    // archive alive for as long as they exist.
    ArchiveHold const hold = m_hold;
    SetStart *start = m_start;
    KVMeterParts *layer = m_hold.archive->parts();
    KVImageTransfers::HeldImage const kind = heldKindOf(extension);
    // These are the live record's bytes, kept for undoing a failed upload. They may differ from
    // `before`, which is what the set was read from.
    QByteArray const held = record->data();
    CalibrationStage::Write write;
    write.name = CalibrationStage::imageName(extension, index);
    write.image = changed;
    write.copyName = correctionFileName(*m_hold.configuration, extension, filePosition);
    write.upload = [hold, record, held, extension, index, start](QByteArray const &bytes) {
        // The record must take the bytes first, because uploadHeldImage() sends what the archive's
        // record holds. On success the set's start moves on to the stored bytes, so a second save
        // compares with them.
        record->setData(bytes);
        if (uploadHeldImage(hold, extension, index)) {
            if (start)
                start->took(extension, index, record->data());
            return true;
        }
        record->setData(held);
        return false;
    };
    write.keep = [record](QByteArray const &bytes) {
        if (record->data() != bytes)
            record->setData(bytes);
    };
    // Only a meter that still holds what the set was read from takes the
    // edits: another program or a calibration may have written it since.
    write.startedFrom = before;
    write.readHeld = [layer, kind, index](QByteArray &image) {
        return layer->transfers().readHeldImage(kind, index, image);
    };
    // Gives head image bytes in the form a record holds them after setData(), or nothing when the
    // record refuses them.
    if (kind == KVImageTransfers::HeldImage::Head)
        write.asRecord = [](QByteArray const &bytes) {
            KVSystemCorrection copy { QByteArray() };
            return copy.setData(bytes) ? copy.data() : QByteArray();
        };
    m_stage.writes.append(write);
}

Meter::CorrectionSaveOutcome FactorImages::commit(QDir const &folder)
{
    Meter::CorrectionSaveOutcome const done = m_changes > 0
        ? Meter::CorrectionSaveOutcome::saved()
        : Meter::CorrectionSaveOutcome::unchanged();
    // Without an open meter add() queues no write, so the count of changed images alone decides
    // the answer here.
    if (m_stage.writes.isEmpty())
        return done;
    Colorimeter::CalibrationFinish const finish
        = CalibrationCommit::commitStages(m_hold.archive->parts(), { m_stage }, folder.path());
    if (finish.succeeded)
        return done;
    // A named image means the meter no longer held what the set was read from; other failures
    // carry the steps already changed.
    if (!finish.changedImage.isEmpty())
        return Meter::CorrectionSaveOutcome::changedSinceRead(finish.cause, finish.changedImage);
    return Meter::CorrectionSaveOutcome::failed(finish.cause, finish.changedSteps);
}

bool fuzzyEqual(double a, double b)
{
    // Adding 1 keeps the relative test usable near zero. For 1 and 1 + 1e-12 the scaled difference
    // is about 1 against a limit of 2, so they are equal; for 1 and 1 + 3e-12 it is about 3, so
    // they differ. NaN equals nothing.
    double const x = 1.0 + a;
    double const y = 1.0 + b;
    return std::fabs(x - y) * 1e12 <= std::min(std::fabs(x), std::fabs(y));
}

bool fuzzyEqualFloat(float a, float b)
{
    // Here 1 and 1.00001 give about 1 against 2 and are equal, while 1 and 1.00003 give about 3
    // and differ.
    float const x = 1.0f + a;
    float const y = 1.0f + b;
    return std::fabs(x - y) * 100000.0f <= std::min(std::fabs(x), std::fabs(y));
}

} // namespace Internal
} // namespace Tovani
