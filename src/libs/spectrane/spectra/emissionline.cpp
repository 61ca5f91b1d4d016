#include "emissionline.h"

#include "spectrallines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Spectrane {

namespace {

// The window reaches this far to each side of the known wavelength, nm.
double const lineWindowReach = 10.0;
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

// The window's largest value (of equal ones the last) and its smallest.
void scanLineWindow(QVector<double> const &amplitudes, int count, EmissionLine &line)
{
    int const lo = std::max(0, line.referenceIndex - line.halfWindow);
    int const hi = std::min(count, line.referenceIndex + line.halfWindow);
    line.windowStart = lo;
    line.windowEnd = hi;
    line.peakIndex = line.referenceIndex;
    if (lo >= count)
        return;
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

} // namespace

LineVerdict lineVerdict(double deviation, LineTolerance const &tolerance)
{
    double const distance = std::fabs(deviation);
    if (distance < tolerance.within)
        return LineVerdict::Within;
    if (distance < tolerance.recalibrate)
        return LineVerdict::Outside;
    return LineVerdict::Recalibrate;
}

EmissionLine checkEmissionLine(double start, double delta, int count,
                               QVector<double> const &amplitudes, double known,
                               LineTolerance const &tolerance)
{
    EmissionLine line;
    count = std::min(count, int(amplitudes.size()));
    if (count < 1 || !std::isfinite(start) || !std::isfinite(delta) || !(delta > 0.0)
        || !std::isfinite(known))
        return line;
    // The reference index may lie off the grid (by up to twice its length,
    // enough to leave a window that reaches no point of it empty).
    line.referenceIndex = gridIndexOf((known - start) / delta, 2 * count + 2);
    line.halfWindow = gridIndexOf(lineWindowReach / delta, count);
    scanLineWindow(amplitudes, count, line);
    line.standsOut = line.peak / line.valley >= linePeakToValley; // a ratio of no number fails
    // A line below the first or past the last grid point is not in the
    // spectrum: it has no place there to judge, though its window, cut to
    // the grid, may show a peak at the grid's edge.
    double const last = start + double(count - 1) * delta;
    if (known < start || known > last)
        return line;

    int const centre = line.windowStart + 1 < line.windowEnd ? line.peakIndex : line.referenceIndex;
    QVector<double> const samples = amplitudes.mid(0, count);
    line.centroidIndex
        = halfAreaCentroid(samples, centre - line.halfWindow, centre + line.halfWindow,
                           lineAreaHalfWidth, &line.centroidFound);
    line.centroid = line.centroidIndex * delta + start;
    line.deviation = known - line.centroid;

    // A line whose area cannot be halved (values that are no numbers) has
    // no position to judge, whatever its peak.
    line.verdict = line.standsOut && line.centroidFound ? lineVerdict(line.deviation, tolerance)
                                                        : LineVerdict::WeakPeak;
    return line;
}

} // namespace Spectrane
