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
// own function gives: sumOf() and smallestOf() from the same start.
void sumAndSmallestOf(double const *values, int from, int to, double start, double *sum,
                      double *smallest);

// largestOf() and smallestOf() over [from, to) from the same start, and the
// first index from searchFrom on at which each of the two occurs, as
// firstIndexOf(values, searchFrom, to, ...) gives it; with sum given, also
// sumOf() over [from, to). The values from searchFrom up to from (the start
// itself where the callers have one before from) lie within start. One pass
// over the values: the place of each extreme is narrowed down to the stretch
// of values in which it last changed, so that only that stretch is searched
// again, not the whole run.
void extremePlacesOf(double const *values, int from, int to, double start, int searchFrom,
                     double *largest, int *largestIndex, double *smallest, int *smallestIndex,
                     double *sum = nullptr);

// The first index of the largest and of the smallest of values[0 .. count)
// (count at least 1), as one search through them in order finds them: of
// equal extremes the first counts, a NaN first value is both, a later NaN
// is passed over. With singles given, each value is also written to
// singles[0 .. count) in single precision, rounded as float(v) rounds it, in
// the same pass: a record's extremes are found while it is converted for a
// transform.
void firstExtremePlacesOf(double const *values, int count, int *largestIndex, int *smallestIndex,
                          float *singles = nullptr);

} // namespace Spectrane
