// Feeds outside bytes to the reading as a record, an extended block and a
// serialized stream, then asks every accessor. Whatever it was given, a
// reading's image is 5120 bytes: a measurement record with its size word
// and end marker is taken as it came (a zero time stamp filled in), a colour
// record is expanded under the measurement record's header, anything else
// leaves the image of an empty reading, all zeros. A reading written to a
// data stream, to a variant or to a serialization map and read back into a
// new reading, and a clone, hold the same image, and, when the record
// announces at least one extended block, the same extended block and the
// same temporal samples (announcing none, they hold no block).
#include <tovani/records/kvreading.h>

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/temporal/temporal.h>

#include <QDataStream>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace FuzzReading {

void exercise(Tovani::KVReading &reading)
{
    volatile double sink = 0;
    sink
        = sink + reading.serialNumber().size() + reading.model().size() + reading.aperture().size();
    sink = sink + reading.filters().size() + reading.accessories().size() + reading.range().size();
    sink = sink + reading.speed().size() + reading.NDFilter().size() + reading.bandwidth().size();
    for (int i = -1; i < 6; ++i)
        sink = sink + reading.exposureTime(i) + reading.exposureFrames(i) + reading.temperature(i);
    sink = sink + reading.syncFrequency() + reading.maximumFlickerSearchFrequency()
        + reading.syncMode();
    sink = sink + reading.meterEmulationDescription().size() + reading.temporalMaximumCount();
    for (int type = -1; type < 4; ++type) {
        int index = 0;
        sink = sink + reading.pixels(Colorimeter::PixelDataType(type)).size();
        sink = sink + reading.peakRawPixel(Colorimeter::PixelDataType(type), &index);
        for (int filter = -1; filter < 7; ++filter)
            for (short channel = -1; channel < 3; ++channel)
                sink = sink
                    + reading.tristimulusPixels(Colorimeter::FilterType(filter), channel,
                                                Colorimeter::PixelDataType(type));
    }
    for (int observer : { 0, 1, 3 })
        for (short channel = 0; channel < 3; ++channel)
            sink = sink
                + reading
                      .tristimulusChannel(channel, Spectrane::ColorMatchingFunctionType(observer))
                      .Y();
    if (reading.temporal())
        sink = sink + reading.temporal()->timeAmplitudes().size();
    sink = sink + reading.extendedDataCount() + reading.extendedData(0).size();
    QSharedPointer<Meter::IReading> const copy = reading.clone();
    sink = sink + copy->isEmpty();
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

int wordAt(QByteArray const &bytes, int offset)
{
    return quint8(bytes.at(offset)) | (quint8(bytes.at(offset + 1)) << 8);
}

// The temporal samples, compared bit for bit.
QVector<double> samplesOf(Tovani::KVReading const &reading)
{
    return reading.temporal() ? reading.temporal()->timeAmplitudes() : QVector<double>();
}

bool sameSamples(QVector<double> const &a, QVector<double> const &b)
{
    return a.size() == b.size()
        && std::memcmp(a.constData(), b.constData(), sizeof(double) * size_t(a.size())) == 0;
}

void checkSame(Tovani::KVReading const &copy, Tovani::KVReading const &reading)
{
    check(copy.data() == reading.data());
    // The extended block is written as the first of the blocks the record
    // announces: a record that announces none takes no block along, even
    // when one was stored beside it.
    if (reading.extendedDataCount() > 0) {
        check(copy.extendedData(0) == reading.extendedData(0));
        check(sameSamples(samplesOf(copy), samplesOf(reading)));
    } else {
        check(copy.extendedData(0).isEmpty());
    }
}

void checkRoundTrips(Tovani::KVReading const &reading)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << reading;
    }
    QDataStream in(bytes);
    Tovani::KVReading streamed;
    in >> streamed;
    check(in.status() == QDataStream::Ok);
    checkSame(streamed, reading);

    QVariant variant;
    variant << reading;
    Tovani::KVReading fromVariant;
    variant >> fromVariant;
    checkSame(fromVariant, reading);

    QMap<QString, QVariant> map;
    reading.serialize(map, nullptr);
    Tovani::KVReading fromMap;
    fromMap.deserialize(map, nullptr);
    checkSame(fromMap, reading);

    QSharedPointer<Meter::IReading> const clone = reading.clone();
    auto const *kv = dynamic_cast<Tovani::KVReading const *>(clone.data());
    check(kv && kv->data() == reading.data());
}

// What a reading made from `record` holds as its image.
void checkImage(Tovani::KVReading const &reading, QByteArray const &record)
{
    QByteArray const image = reading.data();
    check(image.size() == Tovani::KVReading::RecordSize);
    int const size = record.size();
    bool const framed
        = (size == Tovani::KVReading::RecordSize || size == Tovani::KVReading::ColorRecordSize)
        && wordAt(record, 0) == size && wordAt(record, size - 4) == 0xABCD;
    if (!framed) {
        check(image == QByteArray(Tovani::KVReading::RecordSize, '\0'));
        return;
    }
    bool const stamped = record.mid(72, 4) == QByteArray(4, '\0');
    if (size == Tovani::KVReading::RecordSize) {
        check(image.left(72) == record.left(72) && image.mid(76) == record.mid(76));
        if (!stamped)
            check(image.mid(72, 4) == record.mid(72, 4));
        return;
    }
    check(wordAt(image, 0) == Tovani::KVReading::RecordSize && wordAt(image, 4) == 1001
          && wordAt(image, 6) == 1 && wordAt(image, 5116) == 0xABCD);
    check(image.mid(948, 264) == record.mid(800, 264));
}

} // namespace FuzzReading

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzReading;
    if (size == 0)
        return 0;
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));
    switch (data[0] % 3) {
    case 0: {
        // A record padded or cut to one of the two record sizes, the rest an extended block.
        int const recordSize
            = (data[0] & 0x10) ? Tovani::KVReading::ColorRecordSize : Tovani::KVReading::RecordSize;
        QByteArray record = bytes.mid(1, recordSize);
        record.resize(recordSize);
        Tovani::KVReading reading(record);
        checkImage(reading, record);
        reading.setExtendedData(0, bytes.mid(1 + recordSize));
        exercise(reading);
        checkRoundTrips(reading);
        break;
    }
    case 1: {
        Tovani::KVReading reading(bytes.mid(1));
        checkImage(reading, bytes.mid(1));
        exercise(reading);
        checkRoundTrips(reading);
        break;
    }
    default: {
        QDataStream stream(bytes.mid(1));
        Tovani::KVReading reading;
        stream >> reading;
        exercise(reading);
        checkRoundTrips(reading);
        break;
    }
    }
    return 0;
}
