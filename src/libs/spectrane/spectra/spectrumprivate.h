#pragma once

#include <QByteArray>
#include <QVector>

#include <cmath>

class QIODevice;

namespace Spectrane {

// Longest grid a spectrum may describe; beyond it (or with a step that is
// zero, negative or not finite) the grid has no points, so that a corrupt
// step never turns into an enormous allocation or an undefined conversion.
constexpr double maximumGridLength = 16777216.0;

// The number of points of the grid from start to end in steps of delta
// (Spectrum::length()); inline for the integrations, which ask on every call.
inline int gridLength(double start, double end, double delta)
{
    if (!(end > start) || !(delta > 0.0))
        return 0;
    double const n = std::trunc((end - start) / delta + 1.0);
    if (!(n >= 0.0) || n > maximumGridLength)
        return 0;
    return int(n);
}

// Photons per second per watt for wavelengths in nm (1e-9 / (h c)).
constexpr double photonsPerWattNm = 5.034037e15;

// Linear resampling of n source values on (sourceStart, sourceDelta) at the
// target wavelengths start, start + delta, ... (each the previous plus delta),
// count of them; 0 outside [sourceStart, sourceEnd]. Writes into out.
void resampleLinear(double const *source, int sourceCount, double sourceStart, double sourceEnd,
                    double sourceDelta, double start, double delta, int count, double *out);

// Reads one line (with its line feed, if any) into line. False when the line
// is longer than maximumLength; memory grows with the line, not the limit.
bool readBoundedLine(QIODevice *device, qint64 maximumLength, QByteArray &line);

} // namespace Spectrane
