// Feeds outside bytes to what the calibration processes compute from a
// meter's answers: readings through the hooks of the offset, responsivity,
// stray-light and dark steps, the spectral-line routines and the band
// evaluation with arbitrary windows and maps, and wavelength correction
// images through the verbose report.
//
// The results must stay where their definitions put them: a half-area
// centroid, when found, within half a pixel (less its 0.011 offset) of the
// window cut to the data, and 0.0 without a window; a full width at half
// maximum of 0.0, -1.0 or between 0 and twice the range; a dark offset
// between 0 and the largest pixel; a responsivity that is the largest
// signal of pixels 4 to n - 5, at its pixel; stray-light averages between 0
// and the largest pixel; a place on a map, when found, finite and, on a
// map that rises with the pixel index, not beyond its last pixel; a band's
// ten values with the window cut to the pixels and the centroid difference
// the measured less the calculated centroid. A framed correction image is taken whole, its maps
// decoded at full size, and what it holds reads back the same; a map given to it reads back as
// given.

#include <spectrane/spectra/spectrallines.h>
#include <tovani/calibration/hardwareperformance.h>
#include <tovani/calibration/kvdarkcalibration.h>
#include <tovani/calibration/kvoffsetcalibration.h>
#include <tovani/calibration/kvresponsivitycalibration.h>
#include <tovani/calibration/kvstraylightcalibration.h>
#include <tovani/calibration/spectrallines.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/records/kvreading.h>

#include <testsupport/fuzzinput.h>

#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace FuzzCalibration {

using namespace Tovani;

using Input = Testing::FuzzInput;

// A number of one or two bytes off the front of the input, most significant
// first; two bytes make a signed number.
int number(Input &input, int bytes)
{
    uint32_t const value = input.bigEndian(bytes);
    return bytes == 2 ? int(int16_t(value)) : int(value);
}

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

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void lines(QVector<int> const &pixels, int lower, int upper, int range)
{
    int const n = pixels.size();
    int const largest = n ? *std::max_element(pixels.constBegin(), pixels.constEnd()) : 0;
    bool found = false;
    double const centroid = Spectrane::halfAreaCentroid(pixels, lower, upper, range, &found);
    int const lo = qMax(lower, 0);
    int const hi = qMin(upper, n - 1);
    if (upper < lower || range < 0 || n == 0 || lo > hi)
        check(centroid == 0.0 && !found);
    else if (found)
        check(centroid >= lo - 0.5 - 0.011 - 1e-9 && centroid <= hi + 0.5 + 1e-9);
    else
        check(centroid == 0.0);

    if (upper < n) {
        double const width = Spectrane::fullWidthHalfMaximum(pixels, lower, upper, range);
        check(width == 0.0 || width == -1.0 || (width > 0.0 && width <= 2.0 * range + 1e-9));
    }

    int const offset = darkOffsetOf(pixels);
    check(offset >= 0 && offset <= qMax(largest, 0));
    QPair<int, short> const responsivity = responsivityOf(pixels);
    if (responsivity.first > 0) {
        check(responsivity.second >= 4 && responsivity.second <= n - 5);
        check(pixels.at(responsivity.second) == responsivity.first);
        for (int i = 4; i <= n - 5; ++i)
            check(pixels.at(i) <= responsivity.first);
    } else {
        check(responsivity.first == 0 && responsivity.second == 0);
    }
    check(maximumPixelOf(pixels) == largest);
    QVector<int> const data
        = straylightDataOf(pixels, { short(lower), short(upper) }, short(range));
    check(data.size() == 2);
    for (int value : data)
        check(value >= 0 && value <= qMax(largest, 0));
    volatile double sink = straylightPercentage(data.value(1), largest);
    (void)sink;
}

// A record, padded or cut to the size the input asks for, through the step
// hooks and the band evaluation on a map made of the input's numbers.
void reading(Input &input)
{
    int const lower = number(input, 2);
    int const upper = number(input, 2);
    int const range = number(input, 1);
    double const wavelength = number(input, 2) / 10.0;
    bool const colour = number(input, 1) & 1;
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
    check(offset.darkOffset() >= 0 && responsivity.responsivity() >= 0);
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
    if (!values.isEmpty()) {
        check(values.size() == 10);
        int const n = pixels.size();
        if (n > 0)
            check(values.value(0).toInt() < n && values.value(1).toInt() < n);
        float const measured = values.value(4).toFloat();
        float const calculated = values.value(5).toFloat();
        if (calculated != 0.0f)
            check(values.value(6).toFloat() == measured - calculated);
        else
            check(values.value(6).toFloat() == 0.0f && values.value(7).toFloat() == 0.0f);
    }
    Spectrane::MapPosition const at = Spectrane::positionOnMap(map, wavelength);
    // A map rises with the pixel index; on one that does, a place found
    // lies within it. (A map that falls somewhere may place a wavelength
    // anywhere: it holds no answer.)
    bool const rising = std::is_sorted(map.constBegin(), map.constEnd());
    if (!at.missing)
        check(std::isfinite(at.centroid) && std::isfinite(at.dispersion)
              && (!rising || at.centroid <= float(map.size() - 1) + 1e-3f));
    sink = sink + at.centroid + at.dispersion
        + bandWavelengthError(map, pixels, lower, upper, wavelength, range);
}

// A wavelength correction image through the verbose report.
void correction(Input &input)
{
    int const elements = number(input, 2);
    int const count = number(input, 2);
    QByteArray image = input.rest();
    if (image.size() < Tovani::KVWavelengthCorrection::ImageSize)
        image = image.leftJustified(Tovani::KVWavelengthCorrection::ImageSize, '\0');
    image.truncate(Tovani::KVWavelengthCorrection::ImageSize);
    image[0] = char(0x00);
    image[1] = char(0x20);
    image[8188] = char(0xCD);
    image[8189] = char(0xAB);
    Tovani::KVWavelengthCorrection wavelength(image);
    check(!wavelength.isEmpty() && wavelength.data() == image);
    check(wavelength.centerWavelengthMap().size() == 512 && wavelength.startPixelMap().size() == 401
          && wavelength.badPixelMap().size() == 15
          && wavelength.virtualPixelMapCoefficients().size() == 1203);
    check(Tovani::KVWavelengthCorrection(wavelength.data()).data() == image);
    QString text;
    QTextStream out(&text);
    writeWavelengthMaps(out, wavelength);
    // Counts that do not match the maps.
    wavelength.setSensorElements(elements);
    wavelength.setPixelCount(count);
    QVector<float> const map = floatsOf(image.mid(104, qBound(0, count, 600) * 4));
    wavelength.setCenterWavelengthMap(map);
    QVector<float> const back = wavelength.centerWavelengthMap();
    check(back.size() == map.size()
          && std::memcmp(back.constData(), map.constData(), sizeof(float) * size_t(map.size()))
              == 0);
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
        int const lower = number(input, 2);
        int const upper = number(input, 2);
        int const range = number(input, 2);
        lines(intsOf(input.rest()), lower, upper, range);
        break;
    }
    }
    return 0;
}
