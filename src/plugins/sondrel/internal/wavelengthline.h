#pragma once

#include <QVector>

namespace Sondrel {
namespace Internal {

// The wavelength check's arithmetic over one measured spectrum: where the
// lamp's line peaks near its known wavelength, where its area splits in
// half, how far that lies from the known wavelength, and the verdict.
struct WavelengthLine
{
    enum Verdict {
        NoResult, // nothing to judge: no usable grid, or the line lies outside it
        WeakPeak, // the peak does not stand out from its surroundings
        Within, // deviation below 0.3 nm
        Outside, // 0.3 nm up to below 0.5 nm
        Recalibrate // 0.5 nm or more
    };

    Verdict verdict = NoResult;
    int referenceIndex = 0; // the grid point at or below the known wavelength
    int halfWindow = 0; // grid points within about 10 nm
    int windowStart = 0; // first window, end excluded
    int windowEnd = 0;
    int peakIndex = 0;
    double peak = 0.0;
    double valley = 0.0;
    double centroidIndex = 0.0; // fractional grid index of the half area
    bool centroidFound = false;
    double centroid = 0.0; // nm
    double deviation = 0.0; // known minus measured, nm
};

// The first window: the grid points within `halfWindow` of `reference`, cut
// to the `count` points; its largest amplitude (of equal ones the last) and
// its smallest. `count` is at most the number of amplitudes.
void scanLineWindow(QVector<double> const &amplitudes, int count, int reference, int halfWindow,
                    WavelengthLine &line);

// The whole check of a spectrum on the grid start + k * delta,
// k < count (at most the number of amplitudes), against a known line
// wavelength. A step that is not a positive number, a start that is no
// number, or a line outside the grid gives NoResult.
WavelengthLine checkWavelengthLine(double start, double delta, int count,
                                   QVector<double> const &amplitudes, double known);

} // namespace Internal
} // namespace Sondrel
