#pragma once

#include <QVector>

namespace Spectrane {

// How far a measured emission line may lie from its known wavelength, in
// nm. The rule is the same everywhere; each program names its own limits.
struct LineTolerance
{
    double within = 0.0; // an absolute deviation below this is within specification
    double recalibrate = 0.0; // from this on the meter needs recalibrating
};

enum class LineVerdict {
    NoResult, // nothing to judge: no usable grid, or the line lies outside it
    WeakPeak, // the peak does not stand out, or its area cannot be halved
    Within, // below the tolerance's `within`
    Outside, // from `within` up to below `recalibrate`
    Recalibrate // `recalibrate` or more, or a deviation that is no number
};

// The verdict of a deviation (Within, Outside or Recalibrate).
LineVerdict lineVerdict(double deviation, LineTolerance const &tolerance);

// The check of an emission line of known wavelength on a spectrum: where
// the line peaks within about 10 nm of its wavelength, whether that peak
// stands out of the window (at least ten times its smallest value), where
// the line's area splits in half and how far that lies from the known
// wavelength.
struct EmissionLine
{
    LineVerdict verdict = LineVerdict::NoResult;
    int referenceIndex = 0; // the grid point at or below the known wavelength
    int halfWindow = 0; // grid points within about 10 nm
    int windowStart = 0; // the window's first point
    int windowEnd = 0; // past its last point
    int peakIndex = 0; // the window's largest value, of equal ones the last
    double peak = 0.0;
    double valley = 0.0; // no number when a value of the window is none
    bool standsOut = false; // peak at least ten times the valley
    double centroidIndex = 0.0; // fractional grid index of the half area
    bool centroidFound = false;
    double centroid = 0.0; // nm
    double deviation = 0.0; // known minus measured, nm
};

// The whole check of a spectrum on the grid start + k * delta, k < count
// (at most the number of amplitudes), against a line at `known` nm. A step
// that is not a positive number, or a start or line that is no number,
// gives NoResult and nothing else. A line outside the grid gives NoResult
// with its window cut to the grid (empty when it reaches no grid point)
// and whether a peak stands out there, but no centroid.
EmissionLine checkEmissionLine(double start, double delta, int count,
                               QVector<double> const &amplitudes, double known,
                               LineTolerance const &tolerance);

} // namespace Spectrane
