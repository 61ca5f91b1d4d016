/*
 * Keeps a fixed-size binary image of reference data together with lists decoded from its six slot
 * tables. setData() checks the bytes, takes them over as the image and then decodes each table,
 * the match tables twice: as match corrections and as calibration source records. Header fields
 * and default indices are read from and written to the image directly, while the list getters
 * return the decoded lists. The setters turn their entries back into slots, so data() returns the
 * edited image.
 */
#include "kvreferencedata.h"

#include "kvmatchcorrection.h"
#include "kvreferenceilluminant.h"
#include "kvrgbphosphor.h"

#include <tovani/images/correctionimage.h>

#include <spectrane/corrections/matchcorrection.h>

#include <QRegularExpression>

namespace Tovani {

namespace {

// Each default index is the word right after a count word: 1468 + 2 = 1470, 3268 + 2 = 3270 and
// 5204 + 2 = 5206. The next table starts two bytes later, at 1472, 3272 and 5208.
int const referenceDataMarkerOffset = 6142;
int const defaultMatchOffset = 1470;
int const defaultIlluminantOffset = 3270;
int const defaultPhosphorOffset = 5206;

// One slot table of the image.
struct SlotTable
{
    // Byte offset of slot 0. The slots follow without gaps and the count word comes directly after
    // the last one, so countOffset equals first + slotSize * slotCount.
    int first;
    int slotSize;
    int slotCount;
    int countOffset;
};

// For this table 28 + 72 * 20 = 1468, the offset of its count word. A change to one table moves
// everything behind it, including the default index offsets above. The larger table of 20 slots is
// the user's for match corrections but the factory's for illuminants and phosphors.
SlotTable const userMatchTable = { 28, 72, 20, 1468 };
SlotTable const factoryMatchTable = { 1472, 72, 6, 1904 };
SlotTable const factoryIlluminantTable = { 1908, 68, 20, 3268 };
SlotTable const userIlluminantTable = { 3272, 68, 6, 3680 };
SlotTable const factoryPhosphorTable = { 3684, 76, 20, 5204 };
SlotTable const userPhosphorTable = { 5208, 76, 6, 5664 };
// Used by makeEmpty() to format the whole image; a table left out here would have no size words or
// end markers in an empty image.
SlotTable const allTables[] = { userMatchTable,      factoryMatchTable,    factoryIlluminantTable,
                                userIlluminantTable, factoryPhosphorTable, userPhosphorTable };

int slotOffset(SlotTable const &table, int slot)
{
    return table.first + table.slotSize * slot;
}

} // namespace

namespace Internal {

// Pairs the raw image with its decoded lists. The constructor only sizes the image, so makeEmpty()
// has to run before the object is used.
class KVReferenceDataPrivate
{
public:
    KVReferenceDataPrivate()
        : image(KVReferenceData::ImageSize)
    { }

    void makeEmpty();
    void formatTable(SlotTable const &table);
    QList<QSharedPointer<Spectrane::MatchCorrection>>
    readMatchCorrections(SlotTable const &table) const;
    template<typename Record, typename Interface>
    QList<QSharedPointer<Interface>> readRecords(SlotTable const &table,
                                                 bool signedCount = true) const;
    void writeMatchSlot(SlotTable const &table, int slot, int identifierIndex,
                        Spectrane::MatchCorrection const &correction);
    void writeMatchCorrections(SlotTable const &table,
                               QList<QSharedPointer<Spectrane::MatchCorrection>> &list,
                               QList<QSharedPointer<Spectrane::MatchCorrection>> const &given);
    void writeMatchCorrection(SlotTable const &table,
                              QList<QSharedPointer<Spectrane::MatchCorrection>> &list, short index,
                              Spectrane::MatchCorrection const &correction);
    template<typename Record, typename Interface>
    void writeRecords(SlotTable const &table, QList<QSharedPointer<Interface>> const &given);

    ImageBuffer image;
    // Set by makeEmpty() and cleared by setData() once it has accepted an image.
    bool empty = true;
    QList<QSharedPointer<Spectrane::MatchCorrection>> userMatchCorrections;
    QList<QSharedPointer<Spectrane::MatchCorrection>> factoryMatchCorrections;
    // Decoded from the same slots as the two match correction lists, but as KVMatchCorrection
    // records.
    QList<QSharedPointer<Colorimeter::IMatchCorrection>> userCalibrationSources;
    QList<QSharedPointer<Colorimeter::IMatchCorrection>> factoryCalibrationSources;
    QList<QSharedPointer<Colorimeter::IReferenceIlluminant>> factoryIlluminants;
    QList<QSharedPointer<Colorimeter::IReferenceIlluminant>> userIlluminants;
    QList<QSharedPointer<Colorimeter::IRGBPhosphor>> factoryPhosphors;
    QList<QSharedPointer<Colorimeter::IRGBPhosphor>> userPhosphors;
};

// Frames every slot of a table: its size goes in the first word and the end marker in the last.
// Slot 1 of the user match table starts at 28 + 72 = 100, so its marker is at 100 + 70 = 170. The
// slot contents and the count word are left alone.
void KVReferenceDataPrivate::formatTable(SlotTable const &table)
{
    for (int slot = 0; slot < table.slotCount; ++slot) {
        int const offset = slotOffset(table, slot);
        image.setU16(offset, quint16(table.slotSize));
        image.setU16(offset + table.slotSize - 2, EndMarker);
    }
}

// Builds a blank image that has its header and slot frames in place, and drops all decoded lists
// so that nothing from an earlier image survives.
void KVReferenceDataPrivate::makeEmpty()
{
    image.clear();
    image.setU16(0, KVReferenceData::ImageSize);
    // The words at 4 and 6 are those that dataIdentifier() and dataVersion() return, so an empty
    // object reports 1011 and 1.
    image.setI16(4, 1011);
    image.setI16(6, 1);
    image.setU16(referenceDataMarkerOffset, EndMarker);
    for (SlotTable const &table : allTables)
        formatTable(table);
    userMatchCorrections.clear();
    factoryMatchCorrections.clear();
    userCalibrationSources.clear();
    factoryCalibrationSources.clear();
    factoryIlluminants.clear();
    userIlluminants.clear();
    factoryPhosphors.clear();
    userPhosphors.clear();
    empty = true;
}

// Only complete slotCount of enabled and initialised corrections count; the
// count word is never trusted beyond the table.
QList<QSharedPointer<Spectrane::MatchCorrection>>
KVReferenceDataPrivate::readMatchCorrections(SlotTable const &table) const
{
    QList<QSharedPointer<Spectrane::MatchCorrection>> list;
    // The count is read unsigned, so it cannot be negative: a word of 0xFFFF becomes 65535 and is
    // cut to the table's slot count.
    int const count = qMin(int(image.u16(table.countOffset)), table.slotCount);
    for (int slot = 0; slot < count; ++slot) {
        int const offset = slotOffset(table, slot);
        // A slot that fails one of these checks is skipped and does not end the loop, so valid
        // slots behind it are still loaded. The size word also rejects slots that
        // writeMatchCorrections() has zeroed.
        if (image.u16(offset) != 72 || image.u16(offset + 70) != EndMarker
            || image.u8(offset + 52) == 0 || image.u8(offset + 53) == 0)
            continue;
        // The slot stores Y, Xr, Z and Xb at 32, 36, 40 and 44, but the constructor takes them in
        // another order. These offsets must stay in step with writeMatchSlot().
        Spectrane::Tristimulus const factors(
            double(image.f32(offset + 36)), double(image.f32(offset + 44)),
            double(image.f32(offset + 32)), double(image.f32(offset + 40)));
        // The name field covers bytes 10 to 30 of the slot; byte 31 lies between it and the first
        // factor at 32.
        list.append(QSharedPointer<Spectrane::MatchCorrection>::create(
            cutAtNul(image.text(offset + 10, 21)), factors));
    }
    return list;
}

// Builds one Record from the raw bytes of each counted slot. Nothing is filtered here, so position
// i in the list is slot i of the table.
template<typename Record, typename Interface>
QList<QSharedPointer<Interface>> KVReferenceDataPrivate::readRecords(SlotTable const &table,
                                                                     bool signedCount) const
{
    QList<QSharedPointer<Interface>> list;
    // Signedness decides what a word of 0xFFFF means: read signed it is -1, the loop does not run
    // and the list is empty; read unsigned it is 65535 and the whole table is read.
    int const stored
        = signedCount ? int(image.i16(table.countOffset)) : int(image.u16(table.countOffset));
    int const count = qMin(stored, table.slotCount);
    for (int slot = 0; slot < count; ++slot)
        list.append(
            QSharedPointer<Record>::create(image.mid(slotOffset(table, slot), table.slotSize)));
    return list;
}

// Writes one slot with the size, both flags and the end marker that readMatchCorrections()
// demands. A slot outside the table is ignored, so nothing is written into neighbouring data.
// Bytes 2 to 3 and 54 to 69 are not written and keep what they held.
void KVReferenceDataPrivate::writeMatchSlot(SlotTable const &table, int slot, int identifierIndex,
                                            Spectrane::MatchCorrection const &correction)
{
    if (slot < 0 || slot >= table.slotCount)
        return;
    int const offset = slotOffset(table, slot);
    image.setU16(offset, 72);
    image.setI16(offset + 4, 0);
    image.setI16(offset + 6, 1);
    // This is the position in the caller's list, which differs from the slot number once a null
    // entry has been skipped. The field has 16 bits, hence the clamp.
    image.setI16(offset + 8, clampToI16(identifierIndex));
    image.setText(offset + 10, 21, correction.name());
    // The image stores 32-bit floats, so a factor decoded later by setData() can differ slightly
    // from the one in the copy kept in the list.
    image.setF32(offset + 32, toFloat(correction.Y()));
    image.setF32(offset + 36, toFloat(correction.Xr()));
    image.setF32(offset + 40, toFloat(correction.Z()));
    image.setF32(offset + 44, toFloat(correction.Xb()));
    image.setU32(offset + 48, 0);
    image.setU8(offset + 52, 1);
    image.setU8(offset + 53, 1);
    image.setU16(offset + 70, EndMarker);
}

// Replaces a whole match table, in the image and in the decoded list. Null entries are left out
// and the others move up into consecutive slots.
void KVReferenceDataPrivate::writeMatchCorrections(
    SlotTable const &table, QList<QSharedPointer<Spectrane::MatchCorrection>> &list,
    QList<QSharedPointer<Spectrane::MatchCorrection>> const &given)
{
    // The getters hand out lists by value, so a caller passing back a list it got from this object
    // does not have it emptied here.
    list.clear();
    // Zeroing also removes the size word and marker of every slot, so slots that are not rewritten
    // below are rejected when read.
    image.fill(table.first, table.slotCount * table.slotSize, 0);
    // Nulls are included in the count. For A, null, B it is 3: A goes to slot 0 with index 0, B to
    // slot 1 with index 2, and slot 2 stays zero, which readMatchCorrections() skips.
    image.setU16(table.countOffset, quint16(qMin(given.size(), table.slotCount)));
    int written = 0;
    for (int i = 0; i < given.size(); ++i) {
        if (!given.at(i))
            continue;
        // The clone makes the list independent of the caller's object, which may change later
        // without affecting the list.
        QSharedPointer<Spectrane::MatchCorrection> copy(given.at(i)->clone());
        list.append(copy);
        if (written < table.slotCount)
            writeMatchSlot(table, written++, i, *copy);
    }
}

// A correction beyond a full table is kept nowhere: the image has no slot
// for it.
void KVReferenceDataPrivate::writeMatchCorrection(
    SlotTable const &table, QList<QSharedPointer<Spectrane::MatchCorrection>> &list, short index,
    Spectrane::MatchCorrection const &correction)
{
    QSharedPointer<Spectrane::MatchCorrection> copy(correction.clone());
    // Limited to the table because the list can be longer: writeMatchCorrections() keeps a copy of
    // each non-null entry, also of those without a slot.
    int const count = qMin(list.size(), table.slotCount);
    // With two corrections in a table of six, index 1 replaces the second one. Index -1 or 5 lies
    // outside the list, so the correction is appended in slot 2 and the count word becomes 3.
    if (index >= 0 && index < count) {
        // Writing through the index detaches the list from copies handed out earlier, so those
        // keep the previous correction.
        list[index] = copy;
        writeMatchSlot(table, index, index, *copy);
        return;
    }
    if (count >= table.slotCount)
        return;
    list.append(copy);
    writeMatchSlot(table, count, count, *copy);
    // Only appending changes the count word; a replacement leaves the number of used slots as it
    // was.
    image.setU16(table.countOffset, quint16(count + 1));
}

// Serialises entries into a table. Callers name the Record type, and Interface is deduced from the
// list they pass.
template<typename Record, typename Interface>
void KVReferenceDataPrivate::writeRecords(SlotTable const &table,
                                          QList<QSharedPointer<Interface>> const &given)
{
    // Restores the size word and end marker of all slots, including those that get no entry below.
    formatTable(table);
    int counted = 0;
    // Entries beyond the last slot are dropped: of 8 illuminants given for the user table, the
    // first 6 are considered.
    int const count = qMin(given.size(), table.slotCount);
    for (int i = 0; i < count; ++i) {
        Interface const *entry = given.at(i).data();
        if (!entry)
            continue;
        QByteArray bytes;
        // An entry that already is a Record supplies its bytes directly. Any other implementation
        // of the interface is first converted through the Record constructor that takes the
        // interface.
        if (auto const *record = dynamic_cast<Record const *>(entry))
            bytes = record->data();
        else
            bytes = Record(*entry).data();
        // The same check as for the whole image, applied to one slot with the marker in its last
        // word, at 66 for a slot of 68 bytes. Bytes that fail it are neither written nor counted.
        if (!isImage(bytes, table.slotSize, table.slotSize - 2))
            continue;
        image.write(slotOffset(table, i), bytes, table.slotSize);
        ++counted;
    }
    image.setI16(table.countOffset, qint16(counted));
}

} // namespace Internal

// makeEmpty() comes first because setData() returns early on an empty array without building an
// image. The result of setData() is ignored, so callers learn from isEmpty() whether the bytes
// were accepted. The qualified call makes plain that no override is reached during construction.
KVReferenceData::KVReferenceData(QByteArray const &data)
    : d(new Internal::KVReferenceDataPrivate)
{
    d->makeEmpty();
    KVReferenceData::setData(data);
}

KVReferenceData::~KVReferenceData() = default;

bool KVReferenceData::isEmpty() const
{
    return d->empty;
}
// For an empty object this is the formatted blank image, not an empty array.
QByteArray KVReferenceData::data() const
{
    return d->image.bytes();
}
bool KVReferenceData::supportsDataVersion() const
{
    return true;
}
short KVReferenceData::dataVersion() const
{
    return d->image.i16(6);
}
bool KVReferenceData::supportsDataIdentifier() const
{
    return true;
}
short KVReferenceData::dataIdentifier() const
{
    return d->image.i16(4);
}

// Returns true only when the bytes pass the check and have been decoded. Bytes that are present
// but fail it reset the object to the blank image.
bool KVReferenceData::setData(QByteArray const &bytes)
{
    d->userMatchCorrections.clear();
    d->factoryMatchCorrections.clear();
    if (bytes.isEmpty())
        return false;
    if (!isImage(bytes, ImageSize, referenceDataMarkerOffset)) {
        d->makeEmpty();
        return false;
    }
    // The image has to be replaced before the reads below, as they all decode from it and not from
    // the argument.
    d->image.assign(bytes);
    d->userMatchCorrections = d->readMatchCorrections(userMatchTable);
    d->factoryMatchCorrections = d->readMatchCorrections(factoryMatchTable);
    d->factoryIlluminants
        = d->readRecords<KVReferenceIlluminant, Colorimeter::IReferenceIlluminant>(
            factoryIlluminantTable);
    d->userIlluminants = d->readRecords<KVReferenceIlluminant, Colorimeter::IReferenceIlluminant>(
        userIlluminantTable);
    d->factoryPhosphors
        = d->readRecords<KVRGBPhosphor, Colorimeter::IRGBPhosphor>(factoryPhosphorTable);
    d->userPhosphors = d->readRecords<KVRGBPhosphor, Colorimeter::IRGBPhosphor>(userPhosphorTable);
    // The calibration sources are the match correction slotCount seen as records.
    d->userCalibrationSources
        = d->readRecords<KVMatchCorrection, Colorimeter::IMatchCorrection>(userMatchTable, false);
    // Passing false reads the count word unsigned, as readMatchCorrections() does, so both views
    // cover the same slots. Their lengths can still differ, because only the match correction list
    // leaves out slots that fail its checks.
    d->factoryCalibrationSources = d->readRecords<KVMatchCorrection, Colorimeter::IMatchCorrection>(
        factoryMatchTable, false);
    d->empty = false;
    return true;
}

void KVReferenceData::setDataVersion(short version)
{
    d->image.setI16(6, version);
}
void KVReferenceData::setDataIdentifier(short identifier)
{
    d->image.setI16(4, identifier);
}

// The serial number takes bytes 8 to 16 and the model bytes 17 to 25, which ends before the first
// slot at 28.
void KVReferenceData::setSerialNumber(QByteArray const &serialNumber)
{
    setTextFieldBytes(d->image, 8, 9, serialNumber);
}

void KVReferenceData::setModel(QByteArray const &model)
{
    setTextFieldBytes(d->image, 17, 9, model);
}

// Can be const because only the image behind d changes. The index is stored as given, without
// comparing it to the table.
void KVReferenceData::setDefaultMatchCorrection(short index) const
{
    d->image.setI16(defaultMatchOffset, index);
}

void KVReferenceData::setUserMatchCorrections(
    QList<QSharedPointer<Spectrane::MatchCorrection>> const &list)
{
    d->writeMatchCorrections(userMatchTable, d->userMatchCorrections, list);
}

void KVReferenceData::setUserMatchCorrections(short index,
                                              Spectrane::MatchCorrection const &correction)
{
    d->writeMatchCorrection(userMatchTable, d->userMatchCorrections, index, correction);
}

void KVReferenceData::setFactoryMatchCorrections(
    QList<QSharedPointer<Spectrane::MatchCorrection>> const &list)
{
    d->writeMatchCorrections(factoryMatchTable, d->factoryMatchCorrections, list);
}

void KVReferenceData::setFactoryMatchCorrections(short index,
                                                 Spectrane::MatchCorrection const &correction)
{
    d->writeMatchCorrection(factoryMatchTable, d->factoryMatchCorrections, index, correction);
}

// Writes the same word as setDefaultMatchCorrection(), so setting one default also changes the
// other.
void KVReferenceData::setDefaultCalibrationSource(short index) const
{
    d->image.setI16(defaultMatchOffset, index);
}

// Targets the slots that setUserMatchCorrections() also writes, so in the image the later of the
// two calls wins.
void KVReferenceData::setUserCalibrationSources(
    QList<QSharedPointer<Colorimeter::IMatchCorrection>> const &list)
{
    d->writeRecords<KVMatchCorrection>(userMatchTable, list);
}

void KVReferenceData::setFactoryCalibrationSources(
    QList<QSharedPointer<Colorimeter::IMatchCorrection>> const &list)
{
    d->writeRecords<KVMatchCorrection>(factoryMatchTable, list);
}

void KVReferenceData::setDefaultIlluminant(short index) const
{
    d->image.setI16(defaultIlluminantOffset, index);
}

void KVReferenceData::setUserIlluminants(
    QList<QSharedPointer<Colorimeter::IReferenceIlluminant>> const &list)
{
    d->writeRecords<KVReferenceIlluminant>(userIlluminantTable, list);
}

void KVReferenceData::setFactoryIlluminants(
    QList<QSharedPointer<Colorimeter::IReferenceIlluminant>> const &list)
{
    d->writeRecords<KVReferenceIlluminant>(factoryIlluminantTable, list);
}

void KVReferenceData::setDefaultPhosphor(short index) const
{
    d->image.setI16(defaultPhosphorOffset, index);
}

void KVReferenceData::setUserPhosphors(QList<QSharedPointer<Colorimeter::IRGBPhosphor>> const &list)
{
    d->writeRecords<KVRGBPhosphor>(userPhosphorTable, list);
}

void KVReferenceData::setFactoryPhosphors(
    QList<QSharedPointer<Colorimeter::IRGBPhosphor>> const &list)
{
    d->writeRecords<KVRGBPhosphor>(factoryPhosphorTable, list);
}

QByteArray KVReferenceData::serialNumber() const
{
    return textFieldBytes(d->image, 8, 9);
}
QByteArray KVReferenceData::model() const
{
    return textFieldBytes(d->image, 17, 9);
}

// Takes the last run of digits in the model text: "AB12-345" gives 345. Without digits, or with a
// number too large for int, the conversion fails and the result is 0.
int KVReferenceData::modelNumber() const
{
    static QRegularExpression const digits(QStringLiteral("\\d+"));
    QString const text = textOfBytes(model());
    QString last;
    auto it = digits.globalMatch(text);
    while (it.hasNext())
        last = it.next().captured(0);
    bool ok = false;
    int const number = last.toInt(&ok);
    return ok ? number : 0;
}

// The maximum getters repeat the slot counts of the tables at the top as literals, so both have to
// be changed together.
short KVReferenceData::maximumUserMatchCorrections() const
{
    return 20;
}

// The list is a copy, but its pointers share the correction objects with this one. Changing a
// correction through them does not update the image; the setters do that.
QList<QSharedPointer<Spectrane::MatchCorrection>> KVReferenceData::userMatchCorrections() const
{
    return d->userMatchCorrections;
}

short KVReferenceData::maximumFactoryMatchCorrections() const
{
    return 6;
}

QList<QSharedPointer<Spectrane::MatchCorrection>> KVReferenceData::factoryMatchCorrections() const
{
    return d->factoryMatchCorrections;
}

short KVReferenceData::defaultMatchCorrection() const
{
    return d->image.i16(defaultMatchOffset);
}
short KVReferenceData::maximumUserCalibrationSources() const
{
    return 20;
}

QList<QSharedPointer<Colorimeter::IMatchCorrection>> KVReferenceData::userCalibrationSources() const
{
    return d->userCalibrationSources;
}

short KVReferenceData::maximumFactoryCalibrationSources() const
{
    return 6;
}

QList<QSharedPointer<Colorimeter::IMatchCorrection>>
KVReferenceData::factoryCalibrationSources() const
{
    return d->factoryCalibrationSources;
}

// Reads the same word as defaultMatchCorrection(), since calibration sources and match corrections
// share their tables.
short KVReferenceData::defaultCalibrationSource() const
{
    return d->image.i16(defaultMatchOffset);
}
short KVReferenceData::maximumUserIlluminants() const
{
    return 6;
}

QList<QSharedPointer<Colorimeter::IReferenceIlluminant>> KVReferenceData::userIlluminants() const
{
    return d->userIlluminants;
}

short KVReferenceData::maximumFactoryIlluminants() const
{
    return 20;
}

QList<QSharedPointer<Colorimeter::IReferenceIlluminant>> KVReferenceData::factoryIlluminants() const
{
    return d->factoryIlluminants;
}

short KVReferenceData::defaultIlluminant() const
{
    return d->image.i16(defaultIlluminantOffset);
}
short KVReferenceData::maximumUserPhosphors() const
{
    return 6;
}

QList<QSharedPointer<Colorimeter::IRGBPhosphor>> KVReferenceData::userPhosphors() const
{
    return d->userPhosphors;
}

short KVReferenceData::maximumFactoryPhosphors() const
{
    return 20;
}

QList<QSharedPointer<Colorimeter::IRGBPhosphor>> KVReferenceData::factoryPhosphors() const
{
    return d->factoryPhosphors;
}

// Read from the image on each call, like the other default indices, so it follows
// setDefaultPhosphor() and a newly loaded image at once.
short KVReferenceData::defaultPhosphor() const
{
    return d->image.i16(defaultPhosphorOffset);
}

} // namespace Tovani
