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
// nothing to search, no line in the window (its area is not positive, as
// when all zero, or its several samples are all as high as its peak) or the
// walk never reaches half the area (amplitudes that are no numbers);
// `found`, when given, tells the two apart.
double halfAreaCentroid(QVector<double> const &amplitudes, int from, int to, int halfWidth,
                        bool *found = nullptr);
double halfAreaCentroid(QVector<int> const &amplitudes, int from, int to, int halfWidth,
                        bool *found = nullptr);

// The full width at half maximum of the line around the peak of
// lower..upper, in samples, with the edges interpolated; 0.0 for negative
// bounds or no data, -1.0 when an edge is not found within `range` of the
// peak.
double fullWidthHalfMaximum(QVector<double> const &amplitudes, int lower, int upper, int range);
double fullWidthHalfMaximum(QVector<int> const &amplitudes, int lower, int upper, int range);

// Where a wavelength falls on a rising map of centre wavelengths, one per
// sample: the first k from 1 with map[k] >= wavelength places it at
// (k - 1) + (wavelength - map[k - 1]) / (map[k] - map[k - 1]), in single
// precision, with the dispersion map[k] - map[k - 1] there. A map of fewer
// than two entries, a wavelength beyond the map, a flat stretch (no finite
// position) or a position that counts as zero (within about 0.00001 sample
// of index 0) places it nowhere: `missing`.
struct MapPosition
{
    float centroid = 0.0f; // fractional sample
    float dispersion = 0.0f; // nm per sample there
    bool missing = true;
};
MapPosition positionOnMap(QVector<float> const &map, double wavelength);

} // namespace Spectrane
