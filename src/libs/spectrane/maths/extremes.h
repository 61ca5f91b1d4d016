#pragma once

namespace Spectrane {

// Searches over long runs of samples or spectrum bins, several values at a
// time where the processor allows. Each gives what the plain loop in its
// comment gives; none reads outside [from, to).

// m = start; for each v: m = m < v ? v : m (a NaN value is passed over, a
// NaN start stays).
double largestOf(double const *values, int from, int to, double start);
// The same with v scaled: m = m < scale * v ? scale * v : m.
double largestScaledOf(double const *values, int from, int to, double scale, double start);
// m = start; for each v: m = v < m ? v : m.
double smallestOf(double const *values, int from, int to, double start);
// The first index whose value equals value (scaled by scale: scale * v ==
// value); -1 when none does.
int firstIndexOf(double const *values, int from, int to, double value);
int firstIndexOfScaled(double const *values, int from, int to, double scale, double value);
// The sum of the values, added in several interleaved parts (its last bits
// may differ from a sum in order).
double sumOf(double const *values, int from, int to);

// Two searches in one pass over the values, each giving exactly what its
// own function gives: largestOf() and smallestOf() from the same start,
// sumOf() and smallestOf().
void extremesOf(double const *values, int from, int to, double start, double *largest,
                double *smallest);
void sumAndSmallestOf(double const *values, int from, int to, double start, double *sum,
                      double *smallest);

} // namespace Spectrane
