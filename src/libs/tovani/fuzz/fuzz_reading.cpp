// Feeds outside bytes to the reading as a record, an extended block and a
// serialized stream, then asks every accessor.
#include <tovani/kvreading.h>

#include <spectrane/spectrum.h>
#include <spectrane/temporal.h>
#include <spectrane/tristimulus.h>

#include <QDataStream>

#include <cstddef>
#include <cstdint>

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
        reading.setExtendedData(0, bytes.mid(1 + recordSize));
        exercise(reading);
        break;
    }
    case 1: {
        Tovani::KVReading reading(bytes.mid(1));
        exercise(reading);
        break;
    }
    default: {
        QDataStream stream(bytes.mid(1));
        Tovani::KVReading reading;
        stream >> reading;
        exercise(reading);
        break;
    }
    }
    return 0;
}
