#pragma once

#include <QVector>

namespace Spectrane {

// Where a spectral line lies among samples and how wide it is. The samples
// are amplitudes on a regular grid (spectrum points or sensor pixels);
// sample k covers k - 0.5 to k + 0.5. Neither function fails: degenerate
// input gives fixed values and nothing is read outside the data.

// The position that splits the line around the peak of from..to (inclusive,
// cut to the data) into two equal areas, over the samples within
// `halfWidth` of the peak, to 1/1000 sample. The area is walked in hundredths
// of a sample's amplitude and the last hundredth in tenths, always added in
// the same order so that the rounding is always the same. 0.0 when there is
// nothing to search or the walk never reaches half the area (amplitudes
// that are no numbers); `found`, when given, tells the two apart.
double halfAreaIndex(QVector<double> const &amplitudes, int from, int to, int halfWidth,
                     bool *found = nullptr);
double halfAreaIndex(QVector<int> const &amplitudes, int from, int to, int halfWidth,
                     bool *found = nullptr);

// The full width at half maximum of the line around the peak of
// lower..upper, in samples, with the edges interpolated; 0.0 for negative
// bounds or no data, -1.0 when an edge is not found within `range` of the
// peak.
double fullWidthHalfMaximum(QVector<double> const &amplitudes, int lower, int upper, int range);
double fullWidthHalfMaximum(QVector<int> const &amplitudes, int lower, int upper, int range);

} // namespace Spectrane
