/*
 * Locates lines in sampled data. halfAreaCentroid and fullWidthHalfMaximum both start from the
 * first highest sample of a window; one then walks the area around it to its half, the other
 * interpolates the two crossings of half the peak. Their int versions widen the samples and share
 * that code. positionOnMap is independent of them and turns a wavelength into a fractional index.
 */
#include "spectrallines.h"

#include <cmath>

namespace Spectrane {

namespace {

QVector<double> widenedSamples(QVector<int> const &samples)
{
    QVector<double> wide;
    wide.reserve(samples.size());
    for (int value : samples)
        wide.append(value);
    return wide;
}

} // namespace

double halfAreaCentroid(QVector<double> const &amplitudes, int from, int to, int halfWidth,
                        bool *found)
{
    if (found)
        *found = false;
    int const n = amplitudes.size();
    if (to < from || halfWidth < 0 || n == 0)
        return 0.0;
    int const a = qMax(from, 0);
    int const b = qMin(to, n - 1);
    if (a > b)
        return 0.0;
    int peak = a;
    for (int i = a + 1; i <= b; ++i) {
        if (amplitudes.at(i) > amplitudes.at(peak))
            peak = i;
    }
    // Both sides computed without overflow for a half width near INT_MAX.
    int const l = peak - a > halfWidth ? peak - halfWidth : a;
    int const r = b - peak > halfWidth ? peak + halfWidth : b;
    double total = 0.0;
    bool flat = true;
    for (int k = l; k <= r; ++k) {
        total += amplitudes.at(k);
        flat = flat && amplitudes.at(k) == amplitudes.at(peak);
    }
    // A window without area, or of several samples all as high as the
    // peak, holds no line: its walk would stop anywhere and place one there.
    if ((flat && r > l) || !(total > 0.0))
        return 0.0;
    double const half = total * 0.5;

    double accumulated = 0.0;
    double slice = 0.0;
    int coarse = 0; // 1..100: the slice that reaches half, counted from 1
    int sample = l;
    // For samples 10, 30, 20 half the total is 30: sample 0 adds 10, then sample 1 adds slices of
    // 0.3 and passes 30 at coarse 67.
    for (; sample <= r; ++sample) {
        slice = amplitudes.at(sample) / 100.0;
        for (int c = 1; c <= 100; ++c) {
            accumulated += slice;
            if (accumulated >= half) {
                coarse = c;
                break;
            }
        }
        if (coarse != 0)
            break;
    }
    if (coarse == 0)
        return 0.0;
    // Steps back before the slice that reached half and repeats it in tenths; in the same example
    // 29.8 plus 7 * 0.03 passes 30, so fine is 7.
    accumulated -= slice;
    double const tenth = slice / 10.0;
    // 11 stands when rounding keeps all ten tenths just short of half.
    int fine = 11;
    for (int t = 1; t <= 10; ++t) {
        accumulated += tenth;
        if (accumulated >= half) {
            fine = t;
            break;
        }
    }
    if (found)
        *found = true;
    // Coarse 67 and fine 7 in sample 1 give (65 * 10 + 5) / 1000 + 1 - 0.5 = 1.155; the -0.5 moves
    // to the sample's lower edge.
    return ((coarse - 2) * 10.0 + (fine - 2)) / 1000.0 + sample + (-0.5);
}

double halfAreaCentroid(QVector<int> const &amplitudes, int from, int to, int halfWidth,
                        bool *found)
{
    return halfAreaCentroid(widenedSamples(amplitudes), from, to, halfWidth, found);
}

double fullWidthHalfMaximum(QVector<double> const &amplitudes, int lower, int upper, int range)
{
    int const n = amplitudes.size();
    if (lower < 0 || upper < 0 || range < 0 || n == 0)
        return 0.0;
    if (lower > upper)
        return -1.0;
    // A window past the data is cut to it rather than read past.
    upper = qMin(upper, n - 1);
    if (lower > upper)
        return -1.0;
    int peak = lower;
    for (int i = lower + 1; i <= upper; ++i) {
        if (amplitudes.at(i) > amplitudes.at(peak))
            peak = i;
    }
    double const half = amplitudes.at(peak) * 0.5;
    // The edges are sought up to range samples from the peak, even outside lower..upper; a peak at
    // index 0 or a range of 0 leaves no left neighbour.
    int const a = peak > range ? peak - range : 0;
    if (a >= peak)
        return -1.0;
    int left = -1;
    // Runs upward from the far end, so the outermost rising crossing counts, while the right side
    // takes the falling crossing nearest the peak.
    for (int j = a + 1; j <= peak; ++j) {
        if (amplitudes.at(j - 1) <= half && half < amplitudes.at(j)) {
            left = j;
            break;
        }
    }
    if (left < 0)
        return -1.0;
    int rightEdge = -1;
    for (int k = peak; k - peak < range && k + 1 < n; ++k) {
        if (amplitudes.at(k) >= half && half > amplitudes.at(k + 1)) {
            rightEdge = k;
            break;
        }
    }
    if (rightEdge < 0)
        return -1.0;
    // The strict comparisons above keep both divisors above 0. For 0, 4, 10, 6, 0 half is 5: the
    // left part is 1 - 1/6 = 0.833, the right 1 - 5/6 + 1 = 1.167, and the width 2.
    double const leftPart = 1.0
        - (half - amplitudes.at(left - 1)) / (amplitudes.at(left) - amplitudes.at(left - 1))
        + (peak > left ? peak - left : 0);
    double const rightPart = 1.0
        - (half - amplitudes.at(rightEdge + 1))
            / (amplitudes.at(rightEdge) - amplitudes.at(rightEdge + 1))
        + (rightEdge > peak ? rightEdge - peak : 0);
    return leftPart + rightPart;
}

double fullWidthHalfMaximum(QVector<int> const &amplitudes, int lower, int upper, int range)
{
    return fullWidthHalfMaximum(widenedSamples(amplitudes), lower, upper, range);
}

MapPosition positionOnMap(QVector<float> const &map, double wavelength)
{
    MapPosition position;
    int const n = map.size();
    if (n < 2)
        return position;
    float const lambda = float(wavelength);
    for (int i = 0; i <= n - 2; ++i) {
        if (!(map.at(i + 1) >= lambda))
            continue;
        float const dispersion = map.at(i + 1) - map.at(i);
        // On the map 400, 402, 404 a wavelength of 403 stops at i = 1 and gives 1 + 1 / 2 = 1.5
        // with dispersion 2.
        float const centroid = float(i) + (lambda - map.at(i)) / dispersion;
        float const y = centroid + 1.0f;
        // Compares y with 1 by a relative tolerance; the shift by 1 is needed because such a
        // tolerance shrinks to nothing around 0.
        bool const zero = std::fabs(y - 1.0f) * 100000.0f <= qMin(std::fabs(y), 1.0f);
        // A flat stretch of the map places the wavelength nowhere.
        if (!std::isfinite(centroid) || !std::isfinite(dispersion) || zero)
            return position;
        position.centroid = centroid;
        position.dispersion = dispersion;
        position.missing = false;
        return position;
    }
    return position;
}

} // namespace Spectrane
