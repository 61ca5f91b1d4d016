// The meter front's corrections and colour-matching functions: each reads or
// edits an image the driver's records cache, a field of the setup or of the
// configuration, and decides what is sent.
#include "kvcolorimeter.h"
#include <tovani/commands/kvmeterparts.h>
#include <tovani/commit/editedimages.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/images/codetables.h>
#include <tovani/records/kvciedata.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvsetup.h>

#include <colorimeter/iradiometriccorrection.h>

#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/corrections/matchcorrection.h>
#include <spectrane/corrections/rmatrix.h>
#include <spectrane/corrections/spectralmatchcorrection.h>
#include <spectrane/spectra/interpolation.h>

namespace Tovani {

namespace {

// Slot numbers run from 0 to 2. For meter type 102 from version 1.40 on, this is also the capacity
// reported by maximumMatchCorrectionCount().
constexpr int SpectralMatchSlots = 3;
// Valid block indexes are 0 to 18. The header's referenceCIEDataCount() returns the same 19 as a
// literal, so the two must change together.
constexpr short CIEDataBlocks = 19;
// User function n takes three blocks in a row from 7 + 3n, for X, Y and Z: function 0 has blocks
// 7, 8 and 9, function 2 has 13, 14 and 15.
constexpr short ColorimeterCorrectionsUserFunctionBlock = 7;
// Block i carries the identifier 1111 + i.
constexpr short FirstCIEIdentifier = 1111;
// This is 1111 + 7, the identifier of the first user block, so both setters at the end of the file
// give a block the same number. Block 10 is 1111 + 10 = 1121 by one and 1118 + 3 * 1 + 0 = 1121 by
// the other.
constexpr short FirstUserFunctionIdentifier = 1118;

using AccessoryCorrection = QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>;
using AccessoryEditor = Colorimeter::IAccessoryRadiometricCorrectionEditor;

// A record whose download failed or was refused stays cached with the empty
// image; it is no correction and is never edited or sent.
template<typename Record> bool colorimeterCorrectionsUsable(Record const &record)
{
    // The pointer is tested first, so a null record is simply not usable. The template takes both
    // the raw pointers and the shared pointers that the records hand out.
    return record && !record->isEmpty();
}

// Turns a name field into text by cutting it at the first NUL; a field without one is used whole.
// The argument is taken by value, so the cut does not reach the caller's bytes.
QString asciiName(QByteArray bytes)
{
    int const end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return QString::fromLatin1(bytes);
}

// Spectral-match correction n is usable when its record holds a valid
// spectrum and a name.
QSharedPointer<Spectrane::SpectralMatchCorrection> spectralMatchFrom(AccessoryCorrection record)
{
    // Each failed test gives a null pointer, which callers read as "no correction in this slot". A
    // record can therefore be usable and still yield null here, a difference
    // setSpectralMatchCorrections() relies on.
    if (!colorimeterCorrectionsUsable(record))
        return {};
    Spectrane::Spectrum const spectrum = record->spectrum();
    if (!spectrum.isValid())
        return {};
    QString const name = record->name();
    if (name.isEmpty())
        return {};
    // The result is a new object filled from the record, so a caller that changes it leaves the
    // record as it was.
    QSharedPointer<Spectrane::SpectralMatchCorrection> correction(
        new Spectrane::SpectralMatchCorrection);
    correction->setName(name);
    correction->setSpectrum(spectrum);
    return correction;
}

} // namespace

// Sensitivity, emulation and temporal settings: fields of the setup and of
// the configuration; nothing is sent here.

Colorimeter::SensitivityMode KVColorimeter::sensitivityMode() const
{
    return m_parts->session().setup()->sensitivityMode();
}
void KVColorimeter::setSensitivityMode(Colorimeter::SensitivityMode mode)
{
    m_parts->session().setup()->setSensitivityMode(mode);
}
Colorimeter::MeterEmulation KVColorimeter::meterEmulation() const
{
    return m_parts->session().setup()->meterEmulation();
}
void KVColorimeter::setMeterEmulation(Colorimeter::MeterEmulation emulation)
{
    m_parts->session().setup()->setMeterEmulation(emulation);
}
QString KVColorimeter::meterEmulationDescription(Colorimeter::MeterEmulation emulation) const
{
    // Describes the emulation passed in, whichever one the setup has selected.
    return convertToMeterEmulationDescription(emulation);
}
Colorimeter::TemporalMode KVColorimeter::temporalMode() const
{
    return m_parts->session().setup()->temporalMode();
}
void KVColorimeter::setTemporalMode(Colorimeter::TemporalMode mode)
{
    m_parts->session().setup()->setTemporalMode(mode);
}
double KVColorimeter::temporalSamplingRate() const
{
    return m_parts->session().setup()->temporalSamplingRate();
}
void KVColorimeter::setTemporalSamplingRate(double rate)
{
    m_parts->session().setup()->setTemporalSamplingRate(rate);
}
double KVColorimeter::minimumTemporalSamplingRate() const
{
    // The limits belong to the configuration, while the sampling rate itself is a field of the
    // setup.
    return m_parts->session().config()->minimumTemporalSamplingRate();
}
double KVColorimeter::maximumTemporalSamplingRate() const
{
    return m_parts->session().config()->maximumTemporalSamplingRate();
}
Colorimeter::TemporalFilterMode KVColorimeter::temporalFilterMode() const
{
    return m_parts->session().setup()->temporalFilterMode();
}
void KVColorimeter::setTemporalFilterMode(Colorimeter::TemporalFilterMode mode)
{
    m_parts->session().setup()->setTemporalFilterMode(mode);
}
double KVColorimeter::maximumFlickerSearchFrequency() const
{
    return m_parts->session().setup()->maximumFlickerSearchFrequency();
}
void KVColorimeter::setMaximumFlickerSearchFrequency(double frequency)
{
    m_parts->session().setup()->setMaximumFlickerSearchFrequency(frequency);
}

// Matrix corrections of an accessory

QList<QSharedPointer<Spectrane::RMatrix>> KVColorimeter::matrixCorrections(short accessory) const
{
    // The caller gets clones and can edit them freely; a change reaches the meter only through
    // setMatrixCorrections(). An unusable record gives an empty list.
    QList<QSharedPointer<Spectrane::RMatrix>> clones;
    AccessoryCorrection const record = m_parts->elements().accessoryCorrection(accessory);
    if (!colorimeterCorrectionsUsable(record))
        return clones;
    for (auto const &matrix : record->matrices()) {
        if (matrix)
            clones.append(QSharedPointer<Spectrane::RMatrix>(matrix->clone()));
    }
    return clones;
}

// Written only into a meter that still holds what the editor started
// from; after a refused upload the record keeps what the meter still holds.
void KVColorimeter::setMatrixCorrections(short accessory,
                                         QList<QSharedPointer<Spectrane::RMatrix>> const &matrices)
{
    // This runs before the early returns, so it also happens on a call that ends up editing
    // nothing.
    m_edits->forgetChange();
    AccessoryCorrection const record = m_parts->elements().accessoryCorrection(accessory);
    // Reading and editing are separate interfaces, and a record need not offer the second. Casting
    // a null record gives null, so the test below covers both cases.
    auto *editor = dynamic_cast<AccessoryEditor *>(record.data());
    if (!colorimeterCorrectionsUsable(record) || !editor)
        return;
    // The record itself is used to build the new image: its bytes are saved, the edit is applied,
    // the result is copied and the saved bytes are put back.
    QByteArray const before = editor->data();
    editor->setMatrices(matrices);
    QByteArray const after = editor->data();
    // The record must hold the old image again before writeEdited() runs; otherwise a refused
    // upload would leave it showing matrices the meter never stored.
    editor->setData(before);
    // An edit that yields the same bytes causes no exchange with the meter.
    if (after != before)
        writeEdited(int(KVImageTransfers::HeldImage::Accessory), accessory, before, after);
}

short KVColorimeter::matrixCorrectionCount(short accessory) const
{
    // A negative accessory has no matrices, and no record is asked for.
    if (accessory < 0)
        return 0;
    AccessoryCorrection const record = m_parts->elements().accessoryCorrection(accessory);
    return colorimeterCorrectionsUsable(record) ? short(record->matrices().size()) : short(0);
}

QSharedPointer<Spectrane::RMatrix> KVColorimeter::matrixCorrection(short accessory,
                                                                   short index) const
{
    AccessoryCorrection const record = m_parts->elements().accessoryCorrection(accessory);
    if (!colorimeterCorrectionsUsable(record))
        return {};
    QList<QSharedPointer<Spectrane::RMatrix>> const matrices = record->matrices();
    // An index outside the list gives a null pointer. The entry is passed on as the record returns
    // it, without the cloning done in matrixCorrections().
    return index >= 0 && index < matrices.size() ? matrices.at(index)
                                                 : QSharedPointer<Spectrane::RMatrix>();
}

void KVColorimeter::setMatrixCorrection(short accessory, short index,
                                        Spectrane::RMatrix const &matrix)
{
    m_edits->forgetChange();
    AccessoryCorrection const record = m_parts->elements().accessoryCorrection(accessory);
    auto *editor = dynamic_cast<AccessoryEditor *>(record.data());
    // Only an existing matrix can be replaced: with four matrices the index must be 0 to 3, and 4
    // does not append. The usability test has to come first, because the last condition reads
    // through the record.
    if (!colorimeterCorrectionsUsable(record) || !editor || index < 0
        || index >= record->matrices().size())
        return;
    // Same sequence as in setMatrixCorrections(): edit, copy the new image, restore the old one,
    // then write if they differ.
    QByteArray const before = editor->data();
    editor->setMatrix(index, matrix);
    QByteArray const after = editor->data();
    editor->setData(before);
    if (after != before)
        writeEdited(int(KVImageTransfers::HeldImage::Accessory), accessory, before, after);
}

short KVColorimeter::currentMatrixCorrection(short) const
{
    // The setup has one selection for the whole meter, so the accessory is ignored and the answer
    // is the same for each of them.
    return m_parts->session().setup()->matrixCorrection();
}

// This overload selects a matrix by index; the one with three arguments changes a matrix's
// content. It can be const because the setup it changes is reached through m_parts and is not a
// member of this object.
void KVColorimeter::setMatrixCorrection(short, short index) const
{
    m_parts->session().setup()->setMatrixCorrection(index);
}

// Match corrections: the user list of the reference data

short KVColorimeter::matchCorrectionCount(short accessory) const
{
    // The two meter types keep match corrections in different places: type 102 in the
    // spectral-match slots, type 101 in the user list of the reference data. Other types report
    // none.
    switch (meterType()) {
    case 102:
        // The 0 is only a filler, since spectralMatchCorrections() ignores its accessory. Slots
        // without a valid, named spectrum are not counted, so the result can be below three.
        return m_parts->session().checkVersion(1, 40) ? short(spectralMatchCorrections(0).size())
                                                      : short(0);
    case 101: {
        KVReferenceData const *record = m_parts->records().referenceData();
        // Beyond the check for a negative value the accessory plays no part: the user list is
        // shared by all accessories.
        if (accessory < 0 || !colorimeterCorrectionsUsable(record))
            return 0;
        return short(record->userMatchCorrections().size());
    }
    default:
        return 0;
    }
}

short KVColorimeter::currentMatchCorrection(short) const
{
    // As with the matrix selection, one field of the setup serves every accessory.
    return m_parts->session().setup()->matchCorrection();
}

void KVColorimeter::setMatchCorrection(short, short index) const
{
    m_parts->session().setup()->setMatchCorrection(index);
}

short KVColorimeter::maximumMatchCorrectionCount() const
{
    // Type 102 has a fixed number of slots once its version is high enough. For other types the
    // capacity is read from the reference data, and is 0 while that record is not usable.
    if (meterType() == 102)
        return m_parts->session().checkVersion(1, 40) ? short(SpectralMatchSlots) : short(0);
    KVReferenceData const *record = m_parts->records().referenceData();
    return colorimeterCorrectionsUsable(record) ? record->maximumUserMatchCorrections() : short(0);
}

QList<QSharedPointer<Spectrane::MatchCorrection>> KVColorimeter::matchCorrections(short) const
{
    QList<QSharedPointer<Spectrane::MatchCorrection>> clones;
    KVReferenceData const *record = m_parts->records().referenceData();
    if (!colorimeterCorrectionsUsable(record))
        return clones;
    for (auto const &correction : record->userMatchCorrections()) {
        // Cloned so that the caller cannot change the cached reference data through the list it
        // receives.
        if (correction)
            clones.append(QSharedPointer<Spectrane::MatchCorrection>(correction->clone()));
    }
    return clones;
}

void KVColorimeter::setMatchCorrections(
    short, QList<QSharedPointer<Spectrane::MatchCorrection>> const &list)
{
    m_edits->forgetChange();
    KVReferenceData *record = m_parts->records().referenceData();
    if (!colorimeterCorrectionsUsable(record))
        return;
    // The reference record is edited in place, copied and restored, as the matrix record is, so
    // that it keeps the meter's state until the write succeeds.
    QByteArray const before = record->data();
    record->setUserMatchCorrections(list);
    QByteArray const after = record->data();
    record->setData(before);
    // The reference data is a single image for the whole meter, hence index 0 whatever the
    // accessory.
    if (after != before)
        writeEdited(int(KVImageTransfers::HeldImage::Reference), 0, before, after);
}

QSharedPointer<Spectrane::MatchCorrection> KVColorimeter::matchCorrection(short, short index) const
{
    KVReferenceData const *record = m_parts->records().referenceData();
    if (!colorimeterCorrectionsUsable(record))
        return {};
    QList<QSharedPointer<Spectrane::MatchCorrection>> const list = record->userMatchCorrections();
    return index >= 0 && index < list.size() ? list.at(index)
                                             : QSharedPointer<Spectrane::MatchCorrection>();
}

void KVColorimeter::setMatchCorrection(short, short index,
                                       Spectrane::MatchCorrection const &correction)
{
    m_edits->forgetChange();
    KVReferenceData *record = m_parts->records().referenceData();
    // Replaces an entry that is already there; an index equal to the list's size is refused, so
    // the list cannot grow here.
    if (!colorimeterCorrectionsUsable(record) || index < 0
        || index >= record->userMatchCorrections().size())
        return;
    QByteArray const before = record->data();
    record->setUserMatchCorrections(index, correction);
    QByteArray const after = record->data();
    record->setData(before);
    if (after != before)
        writeEdited(int(KVImageTransfers::HeldImage::Reference), 0, before, after);
}

// Spectral-match corrections: accessory slots 19, 18 and 17

QList<QSharedPointer<Spectrane::SpectralMatchCorrection>>
KVColorimeter::spectralMatchCorrections(short) const
{
    QList<QSharedPointer<Spectrane::SpectralMatchCorrection>> list;
    if (!m_parts->session().checkVersion(1, 40))
        return list;
    for (short n = 0; n < SpectralMatchSlots; ++n) {
        // Unusable slots are left out and the list closes up: with slots 0 and 2 filled, slot 2's
        // correction is at position 1. Passing that list back to the setter writes it to slot 1
        // and clears slot 2.
        if (auto correction = spectralMatchFrom(m_parts->elements().matchCorrection(n)))
            list.append(correction);
    }
    return list;
}

// Each slot's record is edited as a copy: the layer's cache takes it only
// once the meter has stored it.
void KVColorimeter::setSpectralMatchCorrections(
    short, QList<QSharedPointer<Spectrane::SpectralMatchCorrection>> const &list)
{
    m_edits->forgetChange();
    if (!m_parts->session().checkVersion(1, 40))
        return;
    // Entries after the third are ignored, and a shorter list clears the slots it does not reach.
    int const count = qMin(int(list.size()), SpectralMatchSlots);
    KVConfiguration const *configuration = m_parts->session().config();
    int const slot = int(KVImageTransfers::HeldImage::SpectralMatch);
    for (short n = 0; n < SpectralMatchSlots; ++n) {
        // Only a slot whose correction changes is written.
        AccessoryCorrection const cached = m_parts->elements().matchCorrection(n);
        // Null when the slot's record is unusable, but also when it lacks a name or a valid
        // spectrum. Such a record never counts as the same, so it is rewritten or cleared.
        QSharedPointer<Spectrane::SpectralMatchCorrection> const held = spectralMatchFrom(cached);
        QSharedPointer<Spectrane::SpectralMatchCorrection> const wanted
            = n < count ? list.at(n) : QSharedPointer<Spectrane::SpectralMatchCorrection>();
        bool const usable = colorimeterCorrectionsUsable(cached);
        // The casts select the comparison of the spectra alone; the names are compared beside it.
        // Both must match for the slot to be left untouched.
        bool const same = held && wanted && held->name() == wanted->name()
            && static_cast<Spectrane::Spectrum const &>(*held)
                == static_cast<Spectrane::Spectrum const &>(*wanted);
        // For example, with a list of one unchanged correction, slot 0 is skipped as the same, a
        // filled slot 1 goes on to be cleared, and an empty slot 2 is skipped because there is
        // nothing to clear.
        if (same || (!wanted && !usable))
            continue;
        // An unusable record counts as no bytes at all, and this is the starting state the write
        // is checked against.
        QByteArray const before = usable ? cached->data() : QByteArray();
        if (n >= count) {
            // The slot is cleared with the empty image.
            writeEdited(slot, n, before, KVAccessoryRadiometricCorrection(QByteArray()).data());
            continue;
        }
        // A slot without a usable record starts from the empty image, taken
        // in as an image so that the record written counts as one.
        auto *record = new KVAccessoryRadiometricCorrection(
            usable ? before : KVAccessoryRadiometricCorrection(QByteArray()).data());
        // The shared pointer takes ownership at once; the raw pointer stays only to reach the
        // setters of the concrete class, and is valid as long as this one lives.
        AccessoryCorrection const edited(record);
        // The wavelength grid and serial number come from this meter's configuration in each case,
        // replacing what a held image carried.
        record->setStartWavelength(configuration->nominalStartWavelength());
        record->setEndWavelength(configuration->nominalEndWavelength());
        record->setWavelengthDelta(configuration->nominalWavelengthDelta());
        record->setSerialNumber(configuration->serialNumber());
        if (wanted) {
            record->setName(wanted->name());
            record->setSpectrum(*wanted);
        }
        // The slot's record is the one edited, once the meter holds it.
        KVMeterParts *layer = m_parts.get();
        // The callback ignores the bytes it is given because the edited record already holds them.
        // It captures the shared pointer by value, which keeps the record alive, and hands over
        // the whole record so that the cache takes that object.
        writeEdited(slot, n, before, record->data(), [layer, n, edited](QByteArray const &) {
            return layer->elements().setMatchCorrection(n, edited);
        });
    }
}

QSharedPointer<Spectrane::SpectralMatchCorrection>
KVColorimeter::spectralMatchCorrection(short, short index) const
{
    // Here the index is the slot number, not a position in the closed-up list from
    // spectralMatchCorrections().
    if (index < 0 || index >= SpectralMatchSlots || !m_parts->session().checkVersion(1, 40))
        return {};
    return spectralMatchFrom(m_parts->elements().matchCorrection(index));
}

void KVColorimeter::setSpectralMatchCorrection(short, short,
                                               Spectrane::SpectralMatchCorrection const &)
{
    // One slot alone is not written: the slots are written together by
    // setSpectralMatchCorrections.
}

// Overall factor of the head correction; it is sent by saveCorrection().

float KVColorimeter::overallFactor() const
{
    QSharedPointer<KVSystemCorrection> const record = m_parts->records().headCorrection();
    // Without a usable record the answer is 1.0, the factor that leaves a value unchanged.
    return colorimeterCorrectionsUsable(record) ? record->overallFactor() : 1.0f;
}

void KVColorimeter::setOverallFactor(float factor)
{
    QSharedPointer<KVSystemCorrection> const record = m_parts->records().headCorrection();
    if (!colorimeterCorrectionsUsable(record))
        return;
    // Taken before the edit, both to detect a real change and to have the earlier image to keep.
    // Unlike the matrix editors, this method leaves the edit in the record, since sending is a
    // separate step.
    QByteArray const before = record->data();
    record->setOverallFactor(factor);
    // The first edit keeps what the meter holds, so that a refused upload
    // can give it back.
    if (record->data() != before)
        m_parts->records().keepHeadCorrectionBeforeEdit(before);
}

// User colour-matching functions and reference CIE data

bool KVColorimeter::supportsUserColorMatchingFunctions() const
{
    // Both the meter type and version 1.25 or later are required.
    return meterType() == 102 && m_parts->session().checkVersion(1, 25);
}

short KVColorimeter::maximumUserColorMatchingFunctions() const
{
    return short(m_parts->colourTables().maxUserColorMatchingFunctions());
}

QString KVColorimeter::userColorMatchingFunctionName(short index) const
{
    if (index < 0 || index >= maximumUserColorMatchingFunctions())
        return QString();
    KVCIEData block { QByteArray() };
    // The name is read from the Y block alone, the middle of the three: index 1 gives 3 + 7 + 1 =
    // 11. One download is enough because the setter writes the same name to all three blocks.
    if (!m_parts->colourTables().downloadCIEData(
            short(3 * index + ColorimeterCorrectionsUserFunctionBlock + 1), block))
        return QString();
    return asciiName(block.spectrumName());
}

Spectrane::ColorMatchingFunction KVColorimeter::userColorMatchingFunction(short index) const
{
    if (index < 0 || index >= maximumUserColorMatchingFunctions())
        return {};
    KVCIEData curves[3]
        = { KVCIEData(QByteArray()), KVCIEData(QByteArray()), KVCIEData(QByteArray()) };
    // Index 2 starts at 6 + 7 = 13, and the loop then reads blocks 13, 14 and 15.
    short const first = short(3 * index + ColorimeterCorrectionsUserFunctionBlock);
    for (short c = 0; c < 3; ++c) {
        // One failed block gives an empty function, so a caller never receives one with only some
        // of its curves.
        if (!m_parts->colourTables().downloadCIEData(short(first + c), curves[c]))
            return {};
    }
    // The name comes from the Y block here too, which keeps it in step with
    // userColorMatchingFunctionName().
    return Spectrane::ColorMatchingFunction(asciiName(curves[1].spectrumName()),
                                            curves[0].spectrum(), curves[1].spectrum(),
                                            curves[2].spectrum());
}

// The function is stored on the meter's grid, 380 to 780 nm in 1 nm steps.
// The spectrum goes first: writing it clears the name field.
void KVColorimeter::setUserColorMatchingFunction(short index,
                                                 Spectrane::ColorMatchingFunction const &function)
{
    if (index < 0 || index >= maximumUserColorMatchingFunctions())
        return;
    Spectrane::Spectrum const curves[3] = { function.X(), function.Y(), function.Z() };
    // Stored as Latin-1, the encoding asciiName() reads back.
    QByteArray const name = function.name().toLatin1();
    for (short c = 0; c < 3; ++c) {
        KVCIEData block { QByteArray() };
        // The curve is resampled whatever grid the function came with; 380 to 780 in steps of 1
        // makes 401 points.
        block.setSpectrum(Spectrane::Interpolation::linear(curves[c], 380.0, 780.0, 1.0));
        // For index 1 and the Z curve this is 1118 + 3 + 2 = 1123, and the block written is 3 + 7
        // + 2 = 12, matching 1111 + 12.
        block.setIdentifier(short(FirstUserFunctionIdentifier + 3 * index + c));
        block.setSpectrumName(name);
        m_parts->colourTables().uploadCIEData(
            short(3 * index + ColorimeterCorrectionsUserFunctionBlock + c), block);
    }
    // This has to follow the last upload, so that nothing the tables held of the old function
    // outlives the new blocks.
    m_parts->colourTables().dropUserColorMatchingFunction(index);
}

QList<Spectrane::ColorMatchingFunction> KVColorimeter::userColorMatchingFunctions() const
{
    QList<Spectrane::ColorMatchingFunction> functions;
    for (short n = 0; n < maximumUserColorMatchingFunctions(); ++n) {
        // Asks the colour tables for the function, not this class's own method, which downloads
        // three blocks on each call. Missing functions are skipped, so a position in the result
        // need not be the function's index.
        if (auto function = m_parts->colourTables().userColorMatchingFunction(n))
            functions.append(*function);
    }
    return functions;
}

QSharedPointer<Colorimeter::ICIEData> KVColorimeter::referenceCIEData(short index) const
{
    if (index < 0 || index >= CIEDataBlocks)
        return {};
    // A null result means only that the index was out of range; a valid index always gives a block
    // object.
    QSharedPointer<KVCIEData> block(new KVCIEData(QByteArray()));
    m_parts->colourTables().downloadCIEData(index, *block);
    return block;
}

void KVColorimeter::setReferenceCIEData(short index, QSharedPointer<Colorimeter::ICIEData> data)
{
    if (index < 0 || index >= CIEDataBlocks)
        return;
    KVCIEData block { QByteArray() };
    // Works on a copy, so setting the identifier below does not alter the caller's object.
    if (auto const *given = dynamic_cast<KVCIEData const *>(data.data()))
        block = *given;
    // The identifier follows the target block, not the source: data read from block 3 and stored
    // in block 5 is given 1111 + 5 = 1116.
    block.setIdentifier(short(FirstCIEIdentifier + index));
    m_parts->colourTables().uploadCIEData(index, block);
}

} // namespace Tovani
