// The emission-line check over arbitrary grids and amplitudes, and the
// half-area position of a line. The input's first 24 bytes are the grid's
// start, step and the line's known wavelength (three doubles), the next 4
// the grid's point count; the rest are amplitudes (doubles). Nothing may
// crash or read outside the amplitudes; a result is only given for a line
// within a usable grid, its window lies within the grid, and its verdict
// agrees with its numbers under the tolerances of both programs that use
// the check.

#include <spectrane/spectra/emissionline.h>
#include <spectrane/spectra/spectrallines.h>

#include <testsupport/fuzzinput.h>

#include <QVector>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void checkEmissionLineInput(double start, double delta, int32_t count,
                            QVector<double> const &amplitudes, double known,
                            Spectrane::LineTolerance const &tolerance)
{
    using Spectrane::LineVerdict;
    Spectrane::EmissionLine const line
        = Spectrane::checkEmissionLine(start, delta, count, amplitudes, known, tolerance);
    int const points = std::min<int>(count, amplitudes.size());
    if (line.verdict == LineVerdict::NoResult)
        return;
    if (!(delta > 0.0) || !std::isfinite(start) || points < 1 || known < start
        || known > start + (points - 1) * delta)
        std::abort();
    if (line.windowStart < 0 || line.windowEnd > points)
        std::abort();
    if (line.standsOut != (line.peak / line.valley >= 10.0))
        std::abort();
    double const distance = std::fabs(line.deviation);
    switch (line.verdict) {
    case LineVerdict::WeakPeak:
        if (line.standsOut && line.centroidFound)
            std::abort();
        break;
    case LineVerdict::Within:
        if (!(distance < tolerance.within) || !line.standsOut || !line.centroidFound)
            std::abort();
        break;
    case LineVerdict::Outside:
        if (!(distance >= tolerance.within && distance < tolerance.recalibrate))
            std::abort();
        break;
    case LineVerdict::Recalibrate:
        if (distance < tolerance.recalibrate)
            std::abort();
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    Testing::FuzzInput input(data, size);
    double const start = input.take<double>();
    double const delta = input.take<double>();
    double const known = input.take<double>();
    int32_t const count = input.take<int32_t>();
    QVector<double> amplitudes;
    while (input.remaining() >= sizeof(double) && amplitudes.size() < 4096)
        amplitudes.append(input.take<double>());

    checkEmissionLineInput(start, delta, count, amplitudes, known, { 0.3, 0.5 });
    checkEmissionLineInput(start, delta, count, amplitudes, known, { 0.6, 1.0 });

    // The half area alone, with bounds from the input.
    uint32_t const bits = uint32_t(count);
    bool found = false;
    int const from = int((bits >> 12) % 90u) - 10;
    double const at = Spectrane::halfAreaCentroid(amplitudes, from, from + int((bits >> 20) % 30u),
                                                  int((bits >> 26) % 8u) - 1, &found);
    if (found && (at < -1.0 || at > amplitudes.size()))
        std::abort();
    return 0;
}
