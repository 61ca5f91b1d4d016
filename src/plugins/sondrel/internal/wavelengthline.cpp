#include "wavelengthline.h"

#include <spectrane/spectrallines.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Sondrel {
namespace Internal {

namespace {

// The half window of the half-area step: samples beside the peak.
int const lineAreaHalfWidth = 4;
// The peak must stand this many times above the window's lowest value.
double const linePeakToValley = 10.0;

// Truncates toward zero and keeps the value within the grid's reach, so
// that no conversion leaves the range of int.
int gridIndexOf(double value, int limit)
{
    if (!(value > -double(limit)))
        return -limit;
    if (!(value < double(limit)))
        return limit;
    return int(std::trunc(value));
}

} // namespace

void scanLineWindow(QVector<double> const &amplitudes, int count, int reference, int halfWindow,
                    WavelengthLine &line)
{
    count = std::min(count, int(amplitudes.size()));
    int const lo = std::max(0, reference - halfWindow);
    int const hi = std::min(count, reference + halfWindow);
    line.windowStart = lo;
    line.windowEnd = hi;
    line.peakIndex = reference;
    if (lo >= count) {
        line.peak = 0.0;
        line.valley = 0.0;
        return;
    }
    line.peak = amplitudes.at(lo);
    line.valley = amplitudes.at(lo);
    for (int j = lo + 1; j < hi; ++j) {
        double const value = amplitudes.at(j);
        if (value >= line.peak) {
            line.peak = value;
            line.peakIndex = j;
        }
        // A value that is no number leaves no valley to compare with.
        line.valley = std::isnan(line.valley) || std::isnan(value)
            ? std::numeric_limits<double>::quiet_NaN()
            : std::min(line.valley, value);
    }
}

WavelengthLine checkWavelengthLine(double start, double delta, int count,
                                   QVector<double> const &amplitudes, double known)
{
    WavelengthLine line;
    count = std::min(count, int(amplitudes.size()));
    if (count < 1 || !std::isfinite(start) || !std::isfinite(delta) || !(delta > 0.0)
        || !std::isfinite(known))
        return line;
    // A line below the first or past the last grid point is not in the
    // spectrum: there is nothing to look at.
    double const last = start + double(count - 1) * delta;
    if (known < start || known > last)
        return line;
    line.referenceIndex = gridIndexOf((known - start) / delta, count);
    line.halfWindow = gridIndexOf(10.0 / delta, count);
    scanLineWindow(amplitudes, count, line.referenceIndex, line.halfWindow, line);

    int const centre = line.windowStart + 1 < line.windowEnd ? line.peakIndex : line.referenceIndex;
    QVector<double> const samples = amplitudes.mid(0, count);
    line.centroidIndex
        = Spectrane::halfAreaCentroid(samples, centre - line.halfWindow, centre + line.halfWindow,
                                      lineAreaHalfWidth, &line.centroidFound);
    line.centroid = line.centroidIndex * delta + start;
    line.deviation = known - line.centroid;

    // A line whose area cannot be halved (values that are no numbers) has
    // no position to judge, whatever its peak.
    double const ratio = line.peak / line.valley;
    if (!(ratio >= linePeakToValley) || !line.centroidFound) {
        line.verdict = WavelengthLine::WeakPeak;
        return line;
    }
    double const distance = std::fabs(line.deviation);
    if (distance < 0.3)
        line.verdict = WavelengthLine::Within;
    else if (distance < 0.5)
        line.verdict = WavelengthLine::Outside;
    else
        line.verdict = WavelengthLine::Recalibrate;
    return line;
}

} // namespace Internal
} // namespace Sondrel
