// Feeds the readers of the persistent forms (readings, reference lamp
// records, virtual colorimeter settings, analog-output scaling) with variant
// maps built from the input: the right keys with values of any kind, nested
// maps and lists, extreme numbers. The readers must take any of them without
// crashing, and what they read must survive another round trip.

#include <colorimeter/lampdata.h>
#include <colorimeter/readings.h>
#include <colorimeter/virtualcolorimeter.h>
#include <daq/daqunits.h>
#include <spectrane/spectrum.h>
#include <spectrane/temporal.h>
#include <spectrane/tristimulus.h>

#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QVariant>

#include <cstdint>
#include <cstring>

namespace FuzzPersistentForms {

char const *const Keys[] = {
    "TimeStamp",
    "Spectrum",
    "Temporal",
    "Tristimulus_2Degree",
    "Tristimulus_10Degree",
    "Tristimulus_JV2Degree",
    "Name",
    "Type",
    "Notes",
    "DueDate",
    "CCT",
    "SimulationType",
    "RangeId",
    "LowerLevel",
    "UpperLevel",
    "LowerUnits",
    "UpperUnits",
    "Amplitudes",
    "SamplingInterval",
    "MinimumLimit",
    "MaximumLimit",
    "CalibrationFactor",
    "PhotometricType",
    "Start",
    "End",
    "Delta",
    "Xr",
    "Xb",
    "Y",
    "Z",
    "Attributes",
    "MaximumFlickerSearchFrequency",
};

class Input
{
public:
    Input(uint8_t const *data, size_t size)
        : m_data(data)
        , m_size(size)
    { }

    bool atEnd() const { return m_offset >= m_size; }

    uint8_t byte() { return atEnd() ? 0 : m_data[m_offset++]; }

    template<typename T> T value()
    {
        T result {};
        size_t const n = qMin(sizeof(T), m_size - qMin(m_offset, m_size));
        if (n)
            std::memcpy(&result, m_data + m_offset, n);
        m_offset += n;
        return result;
    }

    QVariant variant(int depth)
    {
        switch (byte() % 11) {
        case 0:
            return QVariant();
        case 1:
            return bool(byte() & 1);
        case 2:
            return value<int32_t>();
        case 3:
            return value<double>();
        case 4:
            return QString::fromLatin1(text());
        case 5:
            return QDateTime::fromMSecsSinceEpoch(value<int64_t>(), Qt::UTC);
        case 6:
            return depth > 0 ? list(depth - 1) : QVariant(value<double>());
        case 7:
            return depth > 0 ? map(depth - 1) : QVariant(value<int32_t>());
        case 8:
            return QVariant::fromValue<qint16>(value<int16_t>());
        case 9:
            return text();
        default: {
            // A number list long enough to look like samples.
            QVariantList numbers;
            int const count = byte() * 4;
            for (int i = 0; i < count && !atEnd(); ++i)
                numbers << double(value<int16_t>()) / 16.0;
            return numbers;
        }
        }
    }

    QVariantMap map(int depth)
    {
        QVariantMap result;
        int const count = byte() % 12;
        for (int i = 0; i < count && !atEnd(); ++i) {
            uint8_t const choice = byte();
            QString const key = choice < 240
                ? QLatin1String(Keys[choice % (sizeof(Keys) / sizeof(*Keys))])
                : QString::fromLatin1(text());
            result.insert(key, variant(depth));
        }
        return result;
    }

private:
    QVariantList list(int depth)
    {
        QVariantList result;
        int const count = byte() % 16;
        for (int i = 0; i < count && !atEnd(); ++i)
            result << variant(depth);
        return result;
    }

    QByteArray text()
    {
        int const length = byte() % 24;
        QByteArray result;
        for (int i = 0; i < length && !atEnd(); ++i)
            result.append(char(byte()));
        return result;
    }

    uint8_t const *m_data;
    size_t m_size;
    size_t m_offset = 0;
};

template<typename T> void roundTrip(T const &value)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << value;
    }
    QDataStream in(bytes);
    T copy;
    in >> copy;
}

void exercise(Colorimeter::SpectralReading const &reading)
{
    reading.isEmpty();
    reading.tristimulus(Spectrane::CIE1931_2Degree);
    reading.tristimulus(Spectrane::CIE1964_10Degree);
    roundTrip(reading);
}

} // namespace FuzzPersistentForms

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzPersistentForms;
    if (size > 1 << 16)
        return 0;
    Input input(data, size);
    QVariantMap const map = input.map(3);
    QVariant const variant(map);

    Colorimeter::SpectralReading spectral;
    spectral.deserialize(map, nullptr);
    exercise(spectral);
    Colorimeter::SpectralReading merged(
        Spectrane::Spectrum(380.0, 780.0, 5.0, QVector<double>(81, 1.0)), QDateTime());
    variant >> merged;
    exercise(merged);

    Colorimeter::TristimulusReading tristimulus;
    tristimulus.deserialize(map, nullptr);
    tristimulus.isEmpty();
    variant >> tristimulus;
    roundTrip(tristimulus);

    Colorimeter::TemporalReading temporal;
    temporal.deserialize(map, nullptr);
    temporal.isEmpty();
    roundTrip(temporal);

    Colorimeter::LampData lamp;
    variant >> lamp;
    lamp.isEmpty();
    roundTrip(lamp);

    Colorimeter::VirtualColorimeter meter;
    variant >> meter;
    meter.setupParameters();

    Daq::DaqUnits units;
    variant >> units;
    double output = 0.0;
    units.scale(input.value<double>(), output);
    roundTrip(units);
    return 0;
}
