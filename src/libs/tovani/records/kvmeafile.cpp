/*
 * Saves a list of readings to a binary file and loads them back. The file is a 16-byte header with
 * a record count, followed by slots of equal size, each holding one reading's record. Saving
 * builds the complete content in memory and hands it over in one write, while loading goes slot by
 * slot and appends the records that pass its checks. Both clear the error text first, so an old
 * message does not outlive a new attempt.
 */
#include "kvmeafile.h"

#include "kvreading.h"
#include <tovani/images/imagebuffer.h>

#include <core/atomicfile.h>
#include <core/userfile.h>

#include <QFile>
#include <QtEndian>

namespace Tovani {
namespace Internal {

namespace {

constexpr int HeaderSize = 16;
// Four bytes come before the record in each slot, so offsets into a slot are four higher than
// those into the record.
constexpr int SlotSize = 4 + KVReading::RecordSize;

// The count is written twice, at 4 and at 8; load() reads the one at 8. Bytes 14 and 15 stay zero
// from the fill.
QByteArray header(quint32 count)
{
    QByteArray bytes(HeaderSize, '\0');
    qToLittleEndian<quint16>(HeaderSize, bytes.data());
    qToLittleEndian<quint16>(2, bytes.data() + 2);
    qToLittleEndian<quint32>(count, bytes.data() + 4);
    qToLittleEndian<quint32>(count, bytes.data() + 8);
    qToLittleEndian<quint16>(EndMarker, bytes.data() + 12);
    return bytes;
}

} // namespace

class KVMeaFilePrivate
{
public:
    QList<QSharedPointer<Meter::IReading>> readings;
    QString fileName;
    QString errorString;
};

} // namespace Internal

using namespace Internal;

KVMeaFile::KVMeaFile(QString const &fileName)
    : d(new KVMeaFilePrivate)
{
    setFileName(fileName);
}

KVMeaFile::~KVMeaFile() = default;

QString KVMeaFile::fileName() const
{
    return d->fileName;
}
void KVMeaFile::setFileName(QString const &fileName)
{
    d->fileName = fileName;
}
QString KVMeaFile::errorString() const
{
    return d->errorString;
}
bool KVMeaFile::isEmpty() const
{
    return d->fileName.isEmpty() && d->readings.isEmpty();
}
QList<QSharedPointer<Meter::IReading>> KVMeaFile::readings() const
{
    return d->readings;
}

void KVMeaFile::setReadings(QList<QSharedPointer<Meter::IReading>> const &readings)
{
    d->readings = readings;
}

bool KVMeaFile::save()
{
    d->errorString = QString();
    if (d->fileName.isEmpty()) {
        d->errorString = tr("The file name is empty.");
        return false;
    }
    if (d->readings.isEmpty()) {
        d->errorString = tr("There is no data to save.");
        return false;
    }
    QByteArray records;
    quint32 count = 0;
    for (auto const &reading : qAsConst(d->readings)) {
        auto const *kvReading = dynamic_cast<KVReading const *>(reading.data());
        // Readings of another class give no such record and are passed over, so count follows the
        // records written, not the length of the list.
        if (!kvReading)
            continue;
        QByteArray const record = kvReading->data();
        // Slots are found by size alone, so a record of another length would shift all that follow
        // it. Returning here leaves the existing file untouched.
        if (record.size() != KVReading::RecordSize) {
            d->errorString = tr("A reading could not be stored.");
            return false;
        }
        records += QByteArray(4, '\0');
        records += record;
        ++count;
    }
    // Whole or not at all: a short file would load as fewer readings
    // without a word, so a failed write keeps the file that was there.
    return Core::writeFileAtomically(d->fileName, header(count) + records, &d->errorString);
}

bool KVMeaFile::load()
{
    d->errorString = QString();
    if (d->fileName.isEmpty()) {
        d->errorString = tr("The file name is empty.");
        return false;
    }
    // A reading file holds a few thousand readings at most; the limit only
    // keeps an unrelated huge file out.
    QFile file;
    if (!Core::UserFile::open(file, d->fileName, qint64(64) * 1024 * 1024, &d->errorString))
        return false;
    QByteArray const head = file.read(HeaderSize);
    // A file shorter than the header counts as one without readings, not as a failure.
    if (head.size() < HeaderSize)
        return true;
    if (wordAt(head, 12) != EndMarker)
        return false;
    quint32 const count = dwordAt(head, 8);
    // The count comes from the file: reading stops at its end, whatever the
    // header promises.
    for (quint32 k = 0; k < count; ++k) {
        QByteArray const slot = file.read(SlotSize);
        // A cut-off last slot is dropped: with a count of 5 but only three whole slots, the loop
        // ends on the fourth read.
        if (slot.size() < SlotSize)
            break;
        // A slot that fails is skipped alone, since the file position is already at the next one.
        // It still uses up one of the count.
        if (wordAt(slot, 0) == 1 || wordAt(slot, 4) != KVReading::RecordSize
            || wordAt(slot, SlotSize - 4) != EndMarker)
            continue;
        d->readings.append(
            QSharedPointer<Meter::IReading>(new KVReading(slot.mid(4, KVReading::RecordSize))));
    }
    return true;
}

} // namespace Tovani
