/*
 * Locates the peaks and valleys of a record from sign changes of a local regression slope, then
 * cleans and measures them. Turns are kept in a list parallel to the samples, holding 1 at a peak,
 * -1 at a valley and 0 elsewhere. findTransitions builds the list, filterTransitions drops shallow
 * turns, and addBoundaryTransitions can mark the record's ends; both later steps take the counts
 * and update them. The statistics read the samples only at marked positions. Nothing is kept
 * between calls.
 */
#include "peakvalleytransitions.h"

#include <algorithm>
#include <cmath>

namespace Spectrane {

namespace {

// A zero slope counts as rising too, so a plateau after a climb marks no peak until the slope
// turns negative.
int signOf(double v)
{
    return v < 0 ? -1 : 1; // a NaN slope counts as rising
}

// Population mean and standard deviation of a running set of values.
struct Moments
{
    void add(double v)
    {
        ++count;
        sum += v;
        sumSquares += v * v;
    }
    double mean() const { return count > 0 ? sum / count : 0.0; }
    double deviation() const
    {
        if (count == 0)
            return 0.0;
        double const m = mean();
        // Mean of the squares minus square of the mean: 2 and 4 give 20 / 2 - 9 = 1. For nearly
        // equal values rounding can push this slightly below zero, hence the check before the
        // root.
        double const variance = sumSquares / count - m * m;
        return variance > 0 ? std::sqrt(variance) : 0.0;
    }
    int count = 0;
    double sum = 0.0;
    double sumSquares = 0.0;
};

// The positions that the statistics visit: from .. to, limited to both lists.
bool visitRange(QVector<double> const &x, QVector<TemporalTransitions> const &t, int from, int to,
                int &first, int &last)
{
    first = std::max(from, 0);
    last = std::min(to, std::min(t.size(), x.size()) - 1);
    return first <= last;
}

// Sorts the marked samples of the range into the two sets. A range without turns leaves both
// empty, and their means and deviations are then 0.
void collectMeans(QVector<double> const &x, QVector<TemporalTransitions> const &t, int from, int to,
                  Moments &valleys, Moments &peaks)
{
    int first = 0;
    int last = -1;
    if (!visitRange(x, t, from, to, first, last))
        return;
    for (int i = first; i <= last; ++i) {
        if (t[i] == -1)
            valleys.add(x[i]);
        else if (t[i] == 1)
            peaks.add(x[i]);
    }
}

} // namespace

QVector<TemporalTransitions> PeakValleyTransitions::findTransitions(QVector<double> const &x,
                                                                    int window, int *valleyCount,
                                                                    int *peakCount)
{
    int const n = x.size();
    QVector<TemporalTransitions> transitions(n, 0);
    int valleys = 0;
    int peaks = 0;
    if (n > 0) {
        // The starting direction comes from the same window as j = 0, so the first sample is never
        // marked here. A window below 2 yields no falling slope and therefore no turns.
        int previous = signOf(leastSquaresSlope(x, 0, std::min(window, n) - 1));
        for (int j = 0; j < n; ++j) {
            int const end = std::min(j + window, n);
            int const current = signOf(leastSquaresSlope(x, j, end - 1));
            if (current == previous)
                continue;
            // A turn is placed at the start of the first window whose slope has the new sign, and
            // peaks and valleys strictly alternate. With a window of 2, the samples 0, 1, 2, 1, 0
            // give a peak at 2 and a valley at 4, where the one-sample window counts as rising.
            if (previous == 1) {
                transitions[j] = 1;
                ++peaks;
            } else {
                transitions[j] = -1;
                ++valleys;
            }
            previous = current;
        }
    }
    if (valleyCount)
        *valleyCount = valleys;
    if (peakCount)
        *peakCount = peaks;
    return transitions;
}

double PeakValleyTransitions::leastSquaresSlope(QVector<double> const &x, int from, int to)
{
    if (to < from)
        return 0.0;
    // Positions outside the samples are left out.
    int const first = std::max(from, 0);
    int const last = std::min(to, x.size() - 1);
    if (last < first)
        return 0.0;
    // Slope of the regression line of sample value against position. A single position makes both
    // numerator and denominator 0, and the resulting NaN is left for signOf to settle.
    double const m = last - first + 1;
    double si = 0.0, sx = 0.0, six = 0.0, sii = 0.0;
    for (int i = first; i <= last; ++i) {
        si += i;
        sx += x[i];
        six += i * x[i];
        // The product is formed in double because int would overflow at large positions.
        sii += double(i) * i;
    }
    return (m * six - si * sx) / (m * sii - si * si);
}

QVector<TemporalTransitions>
PeakValleyTransitions::filterTransitions(QVector<double> const &x, QVector<TemporalTransitions> t,
                                         double valleyThreshold, double peakThreshold,
                                         int *valleyCount, int *peakCount)
{
    // On entry the counters must hold the list's current counts, since the checks that spare a
    // sole remaining peak or valley rely on them.
    int cV = valleyCount ? *valleyCount : 0;
    int cP = peakCount ? *peakCount : 0;
    double const a = valleyThreshold;
    double const b = peakThreshold;
    // The samples are read at the list's positions, so a shorter record
    // cannot be filtered.
    if ((a <= 0 && b <= 0) || x.size() < t.size())
        return t;

    // Expects one peak and one valley, in either order. Clearing them as a neighbouring pair
    // lowers both counts by one and keeps the remaining turns alternating.
    auto remove = [&](int i, int j) {
        t[i] = 0;
        t[j] = 0;
        --cP;
        --cV;
    };

    // Every removal clears two turns, so the passes end.
    bool removed = true;
    while (removed) {
        removed = false;
        for (int i = 0; i < t.size(); ++i) {
            if (b > 0 && t[i] == 1) {
                int const pv = findPrevious(t, -1, i);
                int const nv = findNext(t, -1, i);
                bool const nearP = pv != -1 && std::abs(x[pv] - x[i]) < b;
                bool const nearN = nv != -1 && std::abs(x[i] - x[nv]) < b;
                // A peak is left alone if it stands out from both neighbouring valleys, is the
                // only one, or lacks a valley on either side.
                if ((!nearP && !nearN) || cP == 1 || pv == -1 || nv == -1)
                    continue;
                int const pp = findPrevious(t, 1, i);
                int const np = findNext(t, 1, i);
                int const higher = x[nv] > x[pv] ? nv : pv;
                // The pair to drop is chosen so that the higher peak and the deeper valley
                // survive. With turns 0, 10, 9, 12, 0 and a peak threshold of 3, peak 10 is near
                // valley 9 but lower than peak 12, so 10 and 9 go and 0, 12, 0 remains.
                if (nearP && nearN)
                    remove(i, higher);
                else if (nearN)
                    (np != -1 && x[i] > x[np]) ? remove(nv, np) : remove(i, higher);
                else
                    (pp != -1 && x[i] > x[pp]) ? remove(pv, pp) : remove(i, higher);
                removed = true;
            } else if (cV != 1 && a > 0 && t[i] == -1) {
                int const pp = findPrevious(t, 1, i);
                int const np = findNext(t, 1, i);
                bool const nearP = pp != -1 && std::abs(x[pp] - x[i]) < a;
                bool const nearN = np != -1 && std::abs(x[i] - x[np]) < a;
                if (pp == -1 || np == -1 || (!nearP && !nearN))
                    continue;
                int const nv = findNext(t, -1, i);
                int const pv = findPrevious(t, -1, i);
                // Mirror image of the peak case: the lower neighbouring peak is the one to give
                // up, and of two competing valleys the deeper stays.
                int const lower = x[pp] > x[np] ? np : pp;
                if (nearP && nearN)
                    remove(i, lower);
                else if (nearN)
                    (nv != -1 && x[nv] > x[i]) ? remove(nv, np) : remove(i, lower);
                else
                    (pv != -1 && x[pv] > x[i]) ? remove(pv, pp) : remove(i, lower);
                removed = true;
            }
        }
    }
    if (valleyCount)
        *valleyCount = cV;
    if (peakCount)
        *peakCount = cP;
    return t;
}

QVector<TemporalTransitions> PeakValleyTransitions::addBoundaryTransitions(
    QVector<double> const &x, QVector<TemporalTransitions> t, double valleyThreshold,
    double peakThreshold, int *valleyCount, int *peakCount)
{
    int const size = t.size();
    if (size == 0 || x.size() < size)
        return t;
    auto count = [](int *counter) {
        if (counter)
            ++*counter;
    };

    int first = 0;
    while (first < size && t[first] == 0)
        ++first;
    // Without any turn there is no direction from which to infer what the ends are.
    if (first == size)
        return t;
    // A turn that stands on the first or last sample is that end's turn
    // already: turning it into its opposite would leave the counts with a
    // turn the list no longer holds.
    double threshold = t[first] == -1 ? valleyThreshold : peakThreshold;
    // The end becomes the opposite of its nearest turn if it lies far enough from it. A record
    // starting at 0 whose first turn is a peak of 10, with a peak threshold of 3, gets a valley at
    // position 0.
    if (first > 0 && std::abs(x[0] - x[first]) >= threshold) {
        if (t[first] == -1) {
            t[0] = 1;
            count(peakCount);
        } else {
            t[0] = -1;
            count(valleyCount);
        }
    }

    // At least one turn exists by now, so this search stops at a valid position.
    int last = size - 1;
    while (last >= 0 && t[last] == 0)
        --last;
    threshold = t[last] == -1 ? valleyThreshold : peakThreshold;
    if (last < size - 1 && std::abs(x[last] - x[size - 1]) >= threshold) {
        if (t[last] == -1) {
            t[size - 1] = 1;
            count(peakCount);
        } else {
            t[size - 1] = -1;
            count(valleyCount);
        }
    }
    return t;
}

// Looks strictly before the given position, as findNext looks strictly after it; both return -1
// when there is no such turn.
int PeakValleyTransitions::findPrevious(QVector<TemporalTransitions> const &t,
                                        TemporalTransitions kind, int from)
{
    if (from >= t.size())
        return -1;
    for (int i = from - 1; i >= 0; --i) {
        if (t[i] == kind)
            return i;
    }
    return -1;
}

int PeakValleyTransitions::findNext(QVector<TemporalTransitions> const &t, TemporalTransitions kind,
                                    int from)
{
    for (int i = std::max(from + 1, 0); i < t.size(); ++i) {
        if (t[i] == kind)
            return i;
    }
    return -1;
}

// Occurrences count from 1: in 0, 1, -1, 0, 1 the second peak is at position 4. The counter
// advances only on a matching kind, because && skips the increment otherwise.
int PeakValleyTransitions::findIndex(QVector<TemporalTransitions> const &t,
                                     TemporalTransitions kind, int occurrence)
{
    if (occurrence < 1)
        return -1;
    int seen = 0;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == kind && ++seen == occurrence)
            return i;
    }
    return -1;
}

bool PeakValleyTransitions::isNoisy(QVector<double> const &x, double threshold, int i, int j)
{
    // Takes the -1 of a failed search as it comes: a missing turn is reported as not noisy.
    if (i == -1 || j == -1 || i < 0 || j < 0 || i >= x.size() || j >= x.size())
        return false;
    return std::abs(x[i] - x[j]) < threshold;
}

double PeakValleyTransitions::intersect(double a, double b, double level)
{
    if (a == b)
        return 0.0;
    // Fraction of the way from a to b at which the level is reached: 2, 6 and level 3 give 0.25. A
    // level outside the two values gives a result outside 0 to 1.
    return (level - a) / (b - a);
}

bool PeakValleyTransitions::range(QVector<double> const &x, QVector<TemporalTransitions> t,
                                  int from, int to, double &valleyMean, double &peakMean)
{
    // False means only that the range is reversed, and the outputs are then untouched. A range
    // without turns still returns true, with both means 0.
    if (to < from)
        return false;
    Moments valleys, peaks;
    collectMeans(x, t, from, to, valleys, peaks);
    valleyMean = valleys.mean();
    peakMean = peaks.mean();
    return true;
}

double PeakValleyTransitions::mean(QVector<double> const &x, QVector<TemporalTransitions> t,
                                   int from, int to, double &peakMean, double &valleyMean)
{
    if (to < from)
        return 0.0;
    Moments valleys, peaks;
    collectMeans(x, t, from, to, valleys, peaks);
    peakMean = peaks.mean();
    valleyMean = valleys.mean();
    // Returns the midpoint of the two means, 6 for peaks at 10 and valleys at 2. The output
    // arguments come peak first here, the reverse of range().
    return peakMean + (valleyMean - peakMean) * 0.5;
}

void PeakValleyTransitions::standardDeviation(QVector<double> const &x,
                                              QVector<TemporalTransitions> t, int from, int to,
                                              double &valleyDeviation, double &peakDeviation)
{
    // A reversed range leaves both outputs as the caller set them.
    if (to < from)
        return;
    Moments valleys, peaks;
    collectMeans(x, t, from, to, valleys, peaks);
    valleyDeviation = valleys.deviation();
    peakDeviation = peaks.deviation();
}

// Compares each peak with the previous peak and each valley with the previous valley, then takes
// the deviation of all these differences together. Peaks 10, 12, 11 and valleys 0, 1 give the
// differences 2, 1 and 1, and a result of about 0.47.
double PeakValleyTransitions::standardDeviationPeakToValley(QVector<double> const &x,
                                                            QVector<TemporalTransitions> t,
                                                            int from, int to)
{
    int first = 0;
    int last = -1;
    if (to < from || !visitRange(x, t, from, to, first, last))
        return 0.0;
    // -1.0 marks "no earlier peak (valley) yet".
    double previousPeak = -1.0;
    double previousValley = -1.0;
    Moments differences;
    for (int i = first; i <= last; ++i) {
        if (t[i] == 1) {
            if (previousPeak != -1.0)
                differences.add(std::abs(x[i] - previousPeak));
            previousPeak = x[i];
        } else if (t[i] == -1) {
            if (previousValley != -1.0)
                differences.add(std::abs(previousValley - x[i]));
            previousValley = x[i];
        }
    }
    return differences.deviation();
}

} // namespace Spectrane
