// The wavelength check's steps over arbitrary grids and amplitudes: the
// first window and the half-area position of a line. The input's first 24
// bytes are the grid's start, step and the line's known wavelength (three
// doubles), the next 4 the grid's point count; the rest are amplitudes
// (doubles). Nothing may crash or read outside the amplitudes; a result is
// only given for a line within a usable grid, and its verdict agrees with
// its numbers.

#include <sondrel/internal/wavelengthline.h>

#include <spectrane/spectrallines.h>

#include <QVector>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

template<typename T> T takeFuzzValue(uint8_t const *&data, size_t &size)
{
    T value {};
    if (size >= sizeof(T)) {
        std::memcpy(&value, data, sizeof(T));
        data += sizeof(T);
        size -= sizeof(T);
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    double const start = takeFuzzValue<double>(data, size);
    double const delta = takeFuzzValue<double>(data, size);
    double const known = takeFuzzValue<double>(data, size);
    int32_t const count = takeFuzzValue<int32_t>(data, size);
    QVector<double> amplitudes;
    while (size >= sizeof(double) && amplitudes.size() < 4096)
        amplitudes.append(takeFuzzValue<double>(data, size));

    using Sondrel::Internal::WavelengthLine;
    WavelengthLine const line
        = Sondrel::Internal::checkWavelengthLine(start, delta, count, amplitudes, known);
    int const points = std::min<int>(count, amplitudes.size());
    if (line.verdict != WavelengthLine::NoResult) {
        if (!(delta > 0.0) || !std::isfinite(start) || points < 1 || known < start
            || known > start + (points - 1) * delta)
            std::abort();
        if (line.windowStart < 0 || line.windowEnd > points)
            std::abort();
        double const ratio = line.peak / line.valley;
        double const distance = std::fabs(line.deviation);
        switch (line.verdict) {
        case WavelengthLine::WeakPeak:
            if (ratio >= 10.0 && line.centroidFound)
                std::abort();
            break;
        case WavelengthLine::Within:
            if (!(distance < 0.3))
                std::abort();
            break;
        case WavelengthLine::Outside:
            if (!(distance >= 0.3 && distance < 0.5))
                std::abort();
            break;
        default:
            break;
        }
    }

    // The first window and the half area alone, with bounds from the input.
    uint32_t const bits = uint32_t(count);
    int const reference = int(bits % 80u) - 8;
    WavelengthLine window;
    Sondrel::Internal::scanLineWindow(amplitudes, points, reference, int((bits >> 8) % 40u),
                                      window);
    if (window.windowStart < 0 || window.windowEnd > amplitudes.size())
        std::abort();
    bool found = false;
    int const from = int((bits >> 12) % 90u) - 10;
    double const at = Spectrane::halfAreaCentroid(amplitudes, from, from + int((bits >> 20) % 30u),
                                                  int((bits >> 26) % 8u) - 1, &found);
    if (found && (at < -1.0 || at > amplitudes.size()))
        std::abort();
    return 0;
}
