#pragma once

#include <QVector>

namespace Spectrane {

// Turn of a waveform at one sample position: 1 peak (rising or flat to
// falling), -1 valley (falling to rising), 0 none.
typedef int TemporalTransitions;

// Where response-time level intercepts are searched from: 1 from the valleys
// towards the peak, 2 from the peak towards the valleys.
enum TemporalTransitionMode { PeakMode = 1, ValleyMode = 2 };

// Finds the peaks and valleys of a sampled light waveform, removes the turns
// that are only noise and describes the rest statistically. A transition
// list is indexed like the samples it was made from; counts of valleys and
// peaks travel beside it (null pointers allowed).
class PeakValleyTransitions
{
public:
    PeakValleyTransitions() = default;

    static QVector<TemporalTransitions> findTransitions(QVector<double> const &x, int window,
                                                        int *valleyCount, int *peakCount);
    static double leastSquaresSlope(QVector<double> const &x, int from, int to);
    static QVector<TemporalTransitions> filterTransitions(QVector<double> const &x,
                                                          QVector<TemporalTransitions> transitions,
                                                          double valleyThreshold,
                                                          double peakThreshold, int *valleyCount,
                                                          int *peakCount);
    static QVector<TemporalTransitions>
    addBoundaryTransitions(QVector<double> const &x, QVector<TemporalTransitions> transitions,
                           double valleyThreshold, double peakThreshold, int *valleyCount,
                           int *peakCount);
    static int findPrevious(QVector<TemporalTransitions> const &transitions,
                            TemporalTransitions kind, int from);
    static int findNext(QVector<TemporalTransitions> const &transitions, TemporalTransitions kind,
                        int from);
    static int findIndex(QVector<TemporalTransitions> const &transitions, TemporalTransitions kind,
                         int occurrence);
    static bool isNoisy(QVector<double> const &x, double threshold, int i, int j);
    static double intersect(double a, double b, double level);
    static bool range(QVector<double> const &x, QVector<TemporalTransitions> transitions, int from,
                      int to, double &valleyMean, double &peakMean);
    static double mean(QVector<double> const &x, QVector<TemporalTransitions> transitions, int from,
                       int to, double &peakMean, double &valleyMean);
    static void standardDeviation(QVector<double> const &x,
                                  QVector<TemporalTransitions> transitions, int from, int to,
                                  double &valleyDeviation, double &peakDeviation);
    static double standardDeviationPeakToValley(QVector<double> const &x,
                                                QVector<TemporalTransitions> transitions, int from,
                                                int to);
};

} // namespace Spectrane
