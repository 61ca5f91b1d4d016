// Feeds outside bytes to what the calibration processes compute from a
// meter's answers: readings through the hooks of the offset, responsivity,
// stray-light and dark steps, the spectral-line routines and the band
// evaluation with arbitrary windows and maps, and wavelength correction
// images through the verbose report.

#include <spectrane/spectrallines.h>
#include <tovani/internal/hardwareperformance.h>
#include <tovani/internal/spectrallines.h>
#include <tovani/kvdarkcalibration.h>
#include <tovani/kvoffsetcalibration.h>
#include <tovani/kvreading.h>
#include <tovani/kvresponsivitycalibration.h>
#include <tovani/kvstraylightcalibration.h>
#include <tovani/kvwavelengthcorrection.h>

#include <QString>
#include <QTextStream>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace FuzzCalibration {

using namespace Tovani::Internal;

// Reads small numbers off the front of the input, then leaves the rest.
class Input
{
public:
    Input(uint8_t const *data, size_t size)
        : m_data(data)
        , m_size(size)
    { }

    int number(int bytes)
    {
        int value = 0;
        for (int i = 0; i < bytes && m_offset < m_size; ++i)
            value = (value << 8) | m_data[m_offset++];
        return bytes == 2 ? int(int16_t(value)) : value;
    }

    QByteArray rest() const
    {
        return QByteArray(reinterpret_cast<char const *>(m_data + m_offset),
                          int(m_size - m_offset));
    }

private:
    uint8_t const *m_data;
    size_t m_size;
    size_t m_offset = 0;
};

QVector<int> intsOf(QByteArray const &bytes)
{
    QVector<int> values(bytes.size() / 4);
    for (int i = 0; i < values.size(); ++i)
        std::memcpy(&values[i], bytes.constData() + 4 * i, 4);
    return values;
}

QVector<float> floatsOf(QByteArray const &bytes)
{
    QVector<float> values(bytes.size() / 4);
    for (int i = 0; i < values.size(); ++i)
        std::memcpy(&values[i], bytes.constData() + 4 * i, 4);
    return values;
}

void lines(QVector<int> const &pixels, int lower, int upper, int range)
{
    volatile double sink = 0;
    sink = sink + Spectrane::halfAreaCentroid(pixels, lower, upper, range);
    sink = sink + Spectrane::fullWidthHalfMaximum(pixels, lower, upper, range);
    sink = sink + darkOffsetOf(pixels) + responsivityOf(pixels).first + maximumPixelOf(pixels);
    QVector<int> const data
        = straylightDataOf(pixels, { short(lower), short(upper) }, short(range));
    sink = sink + data.value(0) + straylightPercentage(data.value(1), maximumPixelOf(pixels));
}

// A record, padded or cut to the size the input asks for, through the step
// hooks and the band evaluation on a map made of the input's numbers.
void reading(Input &input)
{
    int const lower = input.number(2);
    int const upper = input.number(2);
    int const range = input.number(1);
    double const wavelength = input.number(2) / 10.0;
    bool const colour = input.number(1) & 1;
    QByteArray record = input.rest();
    int const size = colour ? Tovani::KVReading::ColorRecordSize : Tovani::KVReading::RecordSize;
    QVector<float> const map = floatsOf(record.mid(size));
    record = record.left(size).leftJustified(size, '\0', true);
    // A record is accepted only whole: frame it as the meter does.
    record[0] = char(size & 0xFF);
    record[1] = char(size >> 8);
    record[size - 4] = char(0xCD);
    record[size - 3] = char(0xAB);
    QSharedPointer<Meter::IReading> const shared(new Tovani::KVReading(record));

    Tovani::KVOffsetCalibrationStep offset(nullptr, nullptr, Spectrane::RadiometricTypeUnspecified);
    Tovani::KVResponsivityCalibrationStep responsivity(nullptr, nullptr,
                                                       Spectrane::RadiometricTypeUnspecified);
    Tovani::KVStraylightCalibrationStep straylight(nullptr, nullptr,
                                                   Spectrane::RadiometricTypeUnspecified);
    Tovani::KVDarkCalibrationStep dark(nullptr, nullptr, Spectrane::RadiometricTypeUnspecified);
    offset.setReading(shared);
    responsivity.setReading(shared);
    straylight.setReading(shared);
    dark.setReading(3, shared);
    volatile double sink = 0;
    sink = sink + offset.darkOffset() + offset.temperature() + responsivity.responsivity()
        + responsivity.responsivityPixel() + straylight.maximumPixelData()
        + straylight.straylightPixelData(short(range)) + straylight.straylight(0)
        + dark.rangeIndexFromReading(short(lower)) + dark.offsetIndexFromReading(short(upper))
        + dark.isReadingValid();

    auto const *counts = dynamic_cast<Colorimeter::IColorimeterReading *>(shared.data());
    QVector<int> const pixels = differencePixels(counts);
    lines(pixels, lower, upper, range);
    QMap<int, QVariant> const values
        = evaluateBand(map, lower, upper, wavelength, range, shared.data());
    sink = sink + values.size() + exposureOfDescription(values.value(9).toString());
    Spectrane::MapPosition const at = Spectrane::positionOnMap(map, wavelength);
    sink = sink + at.centroid + at.dispersion
        + bandWavelengthError(map, pixels, lower, upper, wavelength, range);
}

// A wavelength correction image through the verbose report.
void correction(Input &input)
{
    int const elements = input.number(2);
    int const count = input.number(2);
    QByteArray image = input.rest();
    if (image.size() < Tovani::KVWavelengthCorrection::ImageSize)
        image = image.leftJustified(Tovani::KVWavelengthCorrection::ImageSize, '\0');
    image.truncate(Tovani::KVWavelengthCorrection::ImageSize);
    image[0] = char(0x00);
    image[1] = char(0x20);
    image[8188] = char(0xCD);
    image[8189] = char(0xAB);
    Tovani::KVWavelengthCorrection wavelength(image);
    QString text;
    QTextStream out(&text);
    writeWavelengthMaps(out, wavelength);
    // Counts that do not match the maps.
    wavelength.setSensorElements(elements);
    wavelength.setPixelCount(count);
    wavelength.setCenterWavelengthMap(floatsOf(image.mid(104, qBound(0, count, 600) * 4)));
    writeWavelengthMaps(out, wavelength);
    out.flush();
}

} // namespace FuzzCalibration

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzCalibration;
    if (size == 0)
        return 0;
    Input input(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        reading(input);
        break;
    case 1:
        correction(input);
        break;
    default: {
        int const lower = input.number(2);
        int const upper = input.number(2);
        int const range = input.number(2);
        lines(intsOf(input.rest()), lower, upper, range);
        break;
    }
    }
    return 0;
}
