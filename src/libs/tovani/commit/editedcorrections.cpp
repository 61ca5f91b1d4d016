/*
 * Reads and edits the corrections held in the driver's records, and passes an edit on as a pair of
 * images, before and after, to the write function given at construction. Matrix and match
 * corrections are edited in the record itself, which gets its old image back before the write
 * starts; spectral-match slots are edited in a separate record that replaces the cached one on
 * upload. Each setter first clears the change noted in EditedImages, then checks that its record
 * or firmware allows the edit, and writes only where something differs. Getters answer with an
 * empty list, null or 0 when there is nothing usable to read.
 */
#include "editedcorrections.h"

#include <tovani/commands/kvmeterparts.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvsetup.h>

#include <colorimeter/iradiometriccorrection.h>

#include <spectrane/corrections/matchcorrection.h>
#include <spectrane/corrections/rmatrix.h>
#include <spectrane/corrections/spectralmatchcorrection.h>

namespace Tovani {

namespace {

// Slots are numbered 0 to 2 here; this bound limits reading, writing and the index check alike.
constexpr int SpectralMatchSlots = 3;

using AccessoryCorrection = QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>;
using AccessoryEditor = Colorimeter::IAccessoryRadiometricCorrectionEditor;

// Takes raw and shared pointers alike. The null test must come first, since the record is asked
// whether it is empty through that pointer.
template<typename Record> bool colorimeterCorrectionsUsable(Record const &record)
{
    return record && !record->isEmpty();
}

// The editors are handed copies, never the records' own corrections.
template<typename Correction>
QList<QSharedPointer<Correction>> clonesOf(QList<QSharedPointer<Correction>> const &list)
{
    QList<QSharedPointer<Correction>> clones;
    for (auto const &correction : list) {
        // Null entries are dropped, so the result can be shorter than the list and later entries
        // move up.
        if (correction)
            clones.append(QSharedPointer<Correction>(correction->clone()));
    }
    return clones;
}

// Spectral-match correction n is usable when its record holds a valid
// spectrum and a name.
QSharedPointer<Spectrane::SpectralMatchCorrection> spectralMatchFrom(AccessoryCorrection record)
{
    if (!colorimeterCorrectionsUsable(record))
        return {};
    Spectrane::Spectrum const spectrum = record->spectrum();
    if (!spectrum.isValid())
        return {};
    QString const name = record->name();
    if (name.isEmpty())
        return {};
    // A new object is filled from the record, so a caller can change the result without touching
    // the cached slot.
    QSharedPointer<Spectrane::SpectralMatchCorrection> correction(
        new Spectrane::SpectralMatchCorrection);
    correction->setName(name);
    correction->setSpectrum(spectrum);
    return correction;
}

} // namespace

// The parts and the edits are kept as references and must outlive this object.
EditedCorrections::EditedCorrections(KVMeterParts &parts, EditedImages &edits, Write write,
                                     std::function<short()> meterType)
    : m_parts(parts)
    , m_edits(edits)
    , m_write(std::move(write))
    , m_meterType(std::move(meterType))
{ }

// The record is edited, its image taken and the record given back what it
// held: it changes only once the meter holds the edit.
template<typename Record>
void EditedCorrections::writeChange(Record &record, int kind, short index,
                                    std::function<void()> const &edit) const
{
    // `edit` must change the very record passed in, because the new image is read back from it.
    // The old image is restored before the write, so a refused upload needs no rollback, and an
    // edit that leaves the bytes equal never reaches the meter. The empty last argument of the
    // write selects the kind's own upload.
    QByteArray const before = record.data();
    edit();
    QByteArray const after = record.data();
    record.setData(before);
    if (after != before)
        m_write(kind, index, before, after, {});
}

// Matrix corrections of an accessory

QList<QSharedPointer<Spectrane::RMatrix>>
EditedCorrections::matrixCorrections(short accessory) const
{
    AccessoryCorrection const record = m_parts.elements().accessoryCorrection(accessory);
    return colorimeterCorrectionsUsable(record) ? clonesOf(record->matrices())
                                                : QList<QSharedPointer<Spectrane::RMatrix>>();
}

// Written only into a meter that still holds what the editor started
// from; after a refused upload the record keeps what the meter still holds.
void EditedCorrections::setMatrixCorrections(
    short accessory, QList<QSharedPointer<Spectrane::RMatrix>> const &matrices)
{
    // Cleared ahead of the checks, so that an edit that returns early does not leave the changed
    // image of an earlier write standing.
    m_edits.forgetChange();
    AccessoryCorrection const record = m_parts.elements().accessoryCorrection(accessory);
    // Records are handed out by their reading interface, and the setters belong to the editor
    // interface. The cast gives null for a missing record as well as for one that cannot be
    // edited.
    auto *editor = dynamic_cast<AccessoryEditor *>(record.data());
    if (!colorimeterCorrectionsUsable(record) || !editor)
        return;
    writeChange(*editor, int(KVImageTransfers::HeldImage::Accessory), accessory,
                [&] { editor->setMatrices(matrices); });
}

short EditedCorrections::matrixCorrectionCount(short accessory) const
{
    // A negative accessory number means there is none, and it is answered without a lookup.
    if (accessory < 0)
        return 0;
    AccessoryCorrection const record = m_parts.elements().accessoryCorrection(accessory);
    return colorimeterCorrectionsUsable(record) ? short(record->matrices().size()) : short(0);
}

QSharedPointer<Spectrane::RMatrix> EditedCorrections::matrixCorrection(short accessory,
                                                                       short index) const
{
    AccessoryCorrection const record = m_parts.elements().accessoryCorrection(accessory);
    if (!colorimeterCorrectionsUsable(record))
        return {};
    QList<QSharedPointer<Spectrane::RMatrix>> const matrices = record->matrices();
    // An index outside the list gives null, so callers must test the result before using it.
    return index >= 0 && index < matrices.size() ? matrices.at(index)
                                                 : QSharedPointer<Spectrane::RMatrix>();
}

void EditedCorrections::setMatrixCorrection(short accessory, short index,
                                            Spectrane::RMatrix const &matrix)
{
    m_edits.forgetChange();
    AccessoryCorrection const record = m_parts.elements().accessoryCorrection(accessory);
    auto *editor = dynamic_cast<AccessoryEditor *>(record.data());
    // Replaces an existing matrix but cannot append one: with two matrices, index 2 is refused. To
    // change the number of matrices, the whole list has to be set.
    if (!colorimeterCorrectionsUsable(record) || !editor || index < 0
        || index >= record->matrices().size())
        return;
    writeChange(*editor, int(KVImageTransfers::HeldImage::Accessory), accessory,
                [&] { editor->setMatrix(index, matrix); });
}

// Match corrections: the user list of the reference data

short EditedCorrections::matchCorrectionCount(short accessory) const
{
    // The accessory matters only for type 101, and there only in that a negative one gives 0: the
    // user list is one for all accessories. A closed meter has type -1 and falls to the default.
    switch (m_meterType()) {
    case 102:
        // Counts the usable corrections, not the slots: with slots 0 and 2 filled the result is 2.
        return m_parts.session().checkVersion(1, 40) ? short(spectralMatchCorrections().size())
                                                     : short(0);
    case 101: {
        KVReferenceData const *record = m_parts.records().referenceData();
        if (accessory < 0 || !colorimeterCorrectionsUsable(record))
            return 0;
        return short(record->userMatchCorrections().size());
    }
    default:
        return 0;
    }
}

short EditedCorrections::maximumMatchCorrectionCount() const
{
    // For type 102 the limit is the fixed number of slots, provided the firmware has them; for
    // other types the reference record states its own.
    if (m_meterType() == 102)
        return m_parts.session().checkVersion(1, 40) ? short(SpectralMatchSlots) : short(0);
    KVReferenceData const *record = m_parts.records().referenceData();
    return colorimeterCorrectionsUsable(record) ? record->maximumUserMatchCorrections() : short(0);
}

QList<QSharedPointer<Spectrane::MatchCorrection>> EditedCorrections::matchCorrections() const
{
    KVReferenceData const *record = m_parts.records().referenceData();
    return colorimeterCorrectionsUsable(record)
        ? clonesOf(record->userMatchCorrections())
        : QList<QSharedPointer<Spectrane::MatchCorrection>>();
}

void EditedCorrections::setMatchCorrections(
    QList<QSharedPointer<Spectrane::MatchCorrection>> const &list)
{
    m_edits.forgetChange();
    KVReferenceData *record = m_parts.records().referenceData();
    if (!colorimeterCorrectionsUsable(record))
        return;
    // The index is 0 because the user list is part of the single reference image, which is written
    // whole.
    writeChange(*record, int(KVImageTransfers::HeldImage::Reference), 0,
                [&] { record->setUserMatchCorrections(list); });
}

QSharedPointer<Spectrane::MatchCorrection> EditedCorrections::matchCorrection(short index) const
{
    KVReferenceData const *record = m_parts.records().referenceData();
    if (!colorimeterCorrectionsUsable(record))
        return {};
    QList<QSharedPointer<Spectrane::MatchCorrection>> const list = record->userMatchCorrections();
    return index >= 0 && index < list.size() ? list.at(index)
                                             : QSharedPointer<Spectrane::MatchCorrection>();
}

void EditedCorrections::setMatchCorrection(short index,
                                           Spectrane::MatchCorrection const &correction)
{
    m_edits.forgetChange();
    KVReferenceData *record = m_parts.records().referenceData();
    // As with the matrices, only an entry that exists can be replaced; an index equal to the
    // list's size is refused.
    if (!colorimeterCorrectionsUsable(record) || index < 0
        || index >= record->userMatchCorrections().size())
        return;
    writeChange(*record, int(KVImageTransfers::HeldImage::Reference), 0,
                [&] { record->setUserMatchCorrections(index, correction); });
}

// Spectral-match corrections: accessory slots 19, 18 and 17

QList<QSharedPointer<Spectrane::SpectralMatchCorrection>>
EditedCorrections::spectralMatchCorrections() const
{
    QList<QSharedPointer<Spectrane::SpectralMatchCorrection>> list;
    if (!m_parts.session().checkVersion(1, 40))
        return list;
    for (short n = 0; n < SpectralMatchSlots; ++n) {
        // Unusable slots are skipped, so a position in this list is not a slot number: with slots
        // 0 and 2 filled, the second entry comes from slot 2. Setting that same list again would
        // put the entry into slot 1 and clear slot 2.
        if (auto correction = spectralMatchFrom(m_parts.elements().matchCorrection(n)))
            list.append(correction);
    }
    return list;
}

// Each slot's record is edited as a copy: the layer's cache takes it only
// once the meter has stored it.
void EditedCorrections::setSpectralMatchCorrections(
    QList<QSharedPointer<Spectrane::SpectralMatchCorrection>> const &list)
{
    m_edits.forgetChange();
    if (!m_parts.session().checkVersion(1, 40))
        return;
    // Entries after the third are ignored, as there is no slot to hold them.
    int const count = qMin(int(list.size()), SpectralMatchSlots);
    KVConfiguration const *configuration = m_parts.session().config();
    int const slot = int(KVImageTransfers::HeldImage::SpectralMatch);
    for (short n = 0; n < SpectralMatchSlots; ++n) {
        // Only a slot whose correction changes is written.
        AccessoryCorrection const cached = m_parts.elements().matchCorrection(n);
        QSharedPointer<Spectrane::SpectralMatchCorrection> const held = spectralMatchFrom(cached);
        QSharedPointer<Spectrane::SpectralMatchCorrection> const wanted
            = n < count ? list.at(n) : QSharedPointer<Spectrane::SpectralMatchCorrection>();
        bool const usable = colorimeterCorrectionsUsable(cached);
        // The name and the spectrum are compared separately; the casts select the comparison of
        // the Spectrum base, which does not take the name into account.
        bool const same = held && wanted && held->name() == wanted->name()
            && static_cast<Spectrane::Spectrum const &>(*held)
                == static_cast<Spectrane::Spectrum const &>(*wanted);
        // A slot with nothing wanted is left alone only if its record is unusable too. A usable
        // record that yields no correction, for example one without a name, is still cleared.
        if (same || (!wanted && !usable))
            continue;
        QByteArray const before = usable ? cached->data() : QByteArray();
        // Slots past the end of the list are emptied: a list with one entry clears slots 1 and 2
        // if they hold a usable record.
        if (n >= count) {
            // The slot is cleared with the empty image.
            m_write(slot, n, before, KVAccessoryRadiometricCorrection(QByteArray()).data(), {});
            continue;
        }
        // A slot without a usable record starts from the empty image, taken
        // in as an image so that the record written counts as one.
        auto *record = new KVAccessoryRadiometricCorrection(
            usable ? before : KVAccessoryRadiometricCorrection(QByteArray()).data());
        // Takes ownership at once; the raw pointer stays valid for the setters below because this
        // shared pointer, and later the upload's copy of it, keeps the record alive.
        AccessoryCorrection const edited(record);
        // The wavelength grid and the serial number come from the open meter's configuration, so a
        // record started from the empty image describes this instrument.
        record->setStartWavelength(configuration->nominalStartWavelength());
        record->setEndWavelength(configuration->nominalEndWavelength());
        record->setWavelengthDelta(configuration->nominalWavelengthDelta());
        record->setSerialNumber(configuration->serialNumber());
        if (wanted) {
            record->setName(wanted->name());
            record->setSpectrum(*wanted);
        }
        // The slot's record is the one edited, once the meter holds it.
        KVMeterParts *layer = &m_parts;
        // This upload ignores the bytes it is given and hands over the record they were just taken
        // from. The record must therefore not change after data() is called here, or the image
        // checked and the record stored would differ. The lambda holds the layer and the record,
        // not this object.
        m_write(slot, n, before, record->data(), [layer, n, edited](QByteArray const &) {
            return layer->elements().setMatchCorrection(n, edited);
        });
    }
}

QSharedPointer<Spectrane::SpectralMatchCorrection>
EditedCorrections::spectralMatchCorrection(short index) const
{
    // Here the index is the slot number, unlike a position in spectralMatchCorrections(): with
    // slots 0 and 2 filled, index 1 gives null and index 2 the second correction.
    if (index < 0 || index >= SpectralMatchSlots || !m_parts.session().checkVersion(1, 40))
        return {};
    return spectralMatchFrom(m_parts.elements().matchCorrection(index));
}

} // namespace Tovani
