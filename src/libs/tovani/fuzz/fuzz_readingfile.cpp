// Loads outside bytes as a reading file and reads every reading it yields.
// What loads is compared with the file worked out here from its layout: a
// 16-byte header with the marker 0xABCD at 12 and the slot count at 8, then
// slots of 5124 bytes, of which those not flagged 1, complete, with the
// record's size word 5120 and end marker give one reading each, in order,
// holding the slot's record (its time stamp filled in when it was zero). A
// file without the marker is refused. The readings loaded, saved to another
// file and loaded again, come back with the same images.
#include <tovani/records/kvmeafile.h>
#include <tovani/records/kvreading.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace FuzzReadingFile {

constexpr int HeaderSize = 16;
constexpr int SlotSize = 5124;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

quint32 valueAt(QByteArray const &bytes, int offset, int width)
{
    quint32 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

// The records of the readings the file holds; false when it is refused.
bool recordsOf(QByteArray const &file, QList<QByteArray> &records)
{
    if (file.size() < HeaderSize)
        return true;
    if (valueAt(file, 12, 2) != 0xABCD)
        return false;
    quint32 const count = valueAt(file, 8, 4);
    for (quint32 k = 0; k < count; ++k) {
        qint64 const offset = HeaderSize + qint64(k) * SlotSize;
        if (offset + SlotSize > file.size())
            break;
        QByteArray const slot = file.mid(int(offset), SlotSize);
        if (valueAt(slot, 0, 2) != 1 && valueAt(slot, 4, 2) == Tovani::KVReading::RecordSize
            && valueAt(slot, SlotSize - 4, 2) == 0xABCD)
            records.append(slot.mid(4, Tovani::KVReading::RecordSize));
    }
    return true;
}

// The image a reading holds for a record; a zero time stamp is filled in.
bool holds(QByteArray const &image, QByteArray const &record)
{
    if (image.left(72) != record.left(72) || image.mid(76) != record.mid(76))
        return false;
    return record.mid(72, 4) == QByteArray(4, '\0') || image.mid(72, 4) == record.mid(72, 4);
}

QList<QByteArray> imagesOf(QList<QSharedPointer<Meter::IReading>> const &readings)
{
    QList<QByteArray> images;
    for (auto const &reading : readings) {
        auto const *kv = dynamic_cast<Tovani::KVReading const *>(reading.data());
        check(kv != nullptr);
        images.append(kv->data());
    }
    return images;
}

} // namespace FuzzReadingFile

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzReadingFile;
    static QTemporaryDir dir;
    QString const path = dir.filePath("input.mea");
    QByteArray const contents(reinterpret_cast<char const *>(data), int(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(contents);
    }
    Tovani::KVMeaFile meaFile(path);
    bool const loaded = meaFile.load();
    QList<QByteArray> records;
    check(loaded == recordsOf(contents, records));
    QList<QByteArray> const images = imagesOf(meaFile.readings());
    check(images.size() == records.size());
    for (int i = 0; i < images.size(); ++i)
        check(holds(images.at(i), records.at(i)));
    volatile int sink = 0;
    for (auto const &reading : meaFile.readings()) {
        auto const *kvReading = dynamic_cast<Tovani::KVReading const *>(reading.data());
        sink = sink + kvReading->data().size() + kvReading->serialNumber().size();
    }
    if (images.isEmpty())
        return 0;

    Tovani::KVMeaFile saved(dir.filePath("saved.mea"));
    saved.setReadings(meaFile.readings());
    check(saved.save());
    Tovani::KVMeaFile reread(saved.fileName());
    check(reread.load() && imagesOf(reread.readings()) == images);
    return 0;
}
