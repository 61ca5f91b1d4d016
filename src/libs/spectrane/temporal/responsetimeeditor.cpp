/*
 * Turns a recorded waveform into peaks, valleys and step times. A new record, mode or filter
 * choice leads to applyFilter, which rebuilds the filtered samples from the record and hands them
 * to calculate, which finds the extremes and turns under a mutex. responseTime and
 * manualResponseTime measure on request from those stored results, so a change of the step zone
 * limits needs a signal but no new pass. Setters drop values that are unchanged and otherwise
 * start only the stage that depends on the value.
 */
#include "responsetimeeditor.h"

#include "limitfilter.h"
#include "movingaveragefilter.h"
#include "temporal.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cmath>

namespace Spectrane {
namespace Internal {

// State behind the editor. Both filters are members, so they live exactly as long as the editor
// and keep their settings while they are not in use.
class ResponseTimeEditorPrivate
{
public:
    // Null or the address of movingAverageFilter below, so it is not owned and must not be
    // deleted. It changes together with currentFilter.
    IDigitalFilter *filter = nullptr;
    ResponseTimeMode mode = Auto;
    int slide = 2;
    double noiseLevel = 0.05;
    double levelLowerLimit = 0.0;
    double levelUpperLimit = 1.0;
    double stepResponseZoneLowerLimit = 0.1;
    double stepResponseZoneUpperLimit = 0.9;
    MovingAverageFilter movingAverageFilter;
    LimitFilter limitFilter;
    double minimum = 0.0;
    double maximum = 0.0;
    // Sample positions of the extremes in filteredData; -1 while there are none, as with fewer
    // than two samples or after an aborted scan.
    int minimumIndex = -1;
    int maximumIndex = -1;
    // Indexed like filteredData, so an index found here can be used on the samples directly, as
    // long as both come from the same pass.
    QVector<TemporalTransitions> transitions;
    int peaks = 0;
    int valleys = 0;
    double customRangeStart = 0.0;
    double customRangeEnd = 0.0;
    QVector<double> filteredData;
    QSharedPointer<Temporal> temporal;
    QMutex mutex;
    ResponseTimeFilter currentFilter = NoFilter;
    bool stepResponseZoneEnabled = true;
    // Atomic because calculate raises it before it holds the mutex, while another thread may be
    // reading it inside the scan.
    std::atomic<bool> abortCalculation { false };
    bool autoUpdate = true;

    double interval() const { return temporal ? temporal->samplingInterval() : 0.0; }
};

} // namespace Internal

namespace {

// NaN fails both comparisons, so the setters that use this reject it as well.
bool inUnitRange(double v)
{
    return v >= 0.0 && v <= 1.0;
}

// Takes the earlier sample first. Callers add that sample's index to the result to get a position
// along the waveform.
double frac(double a, double b, double level)
{
    return PeakValleyTransitions::intersect(a, b, level);
}

// Where the samples cross the lower and the upper level of a step, in
// samples (a fraction between two of them).
struct EdgeCrossings
{
    double lower;
    double upper;
};

// The crossings between the valley before a peak and the peak: found rising
// from the valley when the peak is what is measured, else from the peak down
// towards the valley (the first sample at or below each level). A level not
// crossed keeps its place at the valley (lower) or the peak (upper).
EdgeCrossings leadingEdge(QVector<double> const &x, int pv, int p, double lower, double upper,
                          bool peakMode)
{
    double tL = pv, tU = p;
    // With samples 0, 5, 3, 10 and levels 4 and 9, the search from the valley puts the lower
    // crossing between samples 0 and 1, whereas the search from the peak puts it between 2 and 3.
    // Both put the upper one between 2 and 3, so the two modes differ only where the edge is not
    // monotonic.
    if (peakMode) {
        int j = p;
        for (int i = pv; i < p; ++i) {
            if (x[i + 1] >= lower) {
                tL = i + frac(x[i], x[i + 1], lower);
                j = i;
                break;
            }
        }
        // Starts at the interval of the lower crossing, not after it, since a steep edge can pass
        // both levels between the same two samples. If the lower level was not found, j is still p
        // and this loop does not run.
        for (int i = j; i < p; ++i) {
            if (x[i + 1] >= upper) {
                tU = i + frac(x[i], x[i + 1], upper);
                break;
            }
        }
    } else {
        int j = pv;
        bool found = false;
        for (int i = p; i > pv; --i) {
            if (x[i - 1] <= upper) {
                tU = (i - 1) + frac(x[i - 1], x[i], upper);
                j = i;
                found = true;
                break;
            }
        }
        // The lower level is looked for only below a found upper crossing, again beginning with
        // the same interval.
        if (found) {
            for (int i = j; i > pv; --i) {
                if (x[i - 1] <= lower) {
                    tL = (i - 1) + frac(x[i - 1], x[i], lower);
                    break;
                }
            }
        }
    }
    return { tL, tU };
}

// The crossings between a peak and the valley after it: found from the
// valley back towards the peak when the peak is what is measured, else from
// the peak on. A level not crossed keeps its place at the valley (lower) or
// the peak (upper).
EdgeCrossings trailingEdge(QVector<double> const &x, int p, int nv, double lower, double upper,
                           bool peakMode)
{
    double tL = nv, tU = p;
    if (peakMode) {
        int j = -1;
        // Walking back from the valley, the first sample at or above the level is the last one
        // before the waveform stays below it, so ripple nearer the peak does not matter.
        for (int i = nv; i > p; --i) {
            if (x[i - 1] >= lower) {
                tL = (i - 1) + frac(x[i - 1], x[i], lower);
                j = i - 1;
                break;
            }
        }
        if (j != -1) {
            // j is at most nv - 1, so x[k + 1] stays within the edge. The peak itself is included
            // because it may be the only sample that reaches the upper level.
            for (int k = j; k >= p; --k) {
                if (x[k] >= upper) {
                    tU = k + frac(x[k], x[k + 1], upper);
                    break;
                }
            }
        }
    } else {
        int j = nv;
        bool found = false;
        // Mirror of the valley search on the leading edge: the first drop to the upper level
        // counts, and the lower level is then searched onwards from that same interval.
        for (int i = p; i < nv; ++i) {
            if (x[i + 1] <= upper) {
                tU = i + frac(x[i], x[i + 1], upper);
                j = i;
                found = true;
                break;
            }
        }
        if (found) {
            for (int i = j; i < nv; ++i) {
                if (x[i + 1] <= lower) {
                    tL = i + frac(x[i], x[i + 1], lower);
                    break;
                }
            }
        }
    }
    return { tL, tU };
}

} // namespace

ResponseTimeEditor::ResponseTimeEditor(QObject *parent)
    : QObject(parent)
    , d(new Internal::ResponseTimeEditorPrivate)
{
    // The static local makes the registration run once per process. Registering the type by name
    // lets zoneChanged carry a zone through queued connections.
    static int const registered
        = qRegisterMetaType<ResponseTimeZone>("Spectrane::ResponseTimeZone");
    Q_UNUSED(registered)
    d->limitFilter.setEnabled(false);
}

ResponseTimeEditor::~ResponseTimeEditor()
{
    delete d;
}

void ResponseTimeEditor::setAutoUpdate(bool autoUpdate)
{
    d->autoUpdate = autoUpdate;
}

// Common exit of the setters that affect the filtered samples; with automatic updates off, the old
// samples and turns stay in place until update is called.
void ResponseTimeEditor::refilter()
{
    if (d->autoUpdate)
        applyFilter();
}

// Compares pointers, not contents: a record that was altered in place counts as unchanged here and
// needs update. Returns true only when a different pointer was stored.
bool ResponseTimeEditor::setTemporal(QSharedPointer<Temporal> temporal)
{
    if (temporal == d->temporal) {
        emit calculationsChanged();
        return false;
    }
    d->temporal = temporal;
    refilter();
    return true;
}

QSharedPointer<Temporal> ResponseTimeEditor::temporal() const
{
    return d->temporal;
}

QVector<double> ResponseTimeEditor::filteredData() const
{
    return d->filteredData;
}

QVector<TemporalTransitions> ResponseTimeEditor::transitions() const
{
    return d->transitions;
}

void ResponseTimeEditor::update()
{
    applyFilter();
}

// Starts from the recorded samples each time, so repeated calls do not filter data that was
// already filtered.
void ResponseTimeEditor::applyFilter()
{
    if (d->temporal) {
        QVector<double> const samples = d->temporal->timeAmplitudes();
        double const rate = d->temporal->samplingRate();
        // The averaging filter always learns the record's rate, so that its
        // time correction is ready once Manual mode filters with it.
        d->movingAverageFilter.setSamplingRate(rate);
        // The filter pointer is null when no noise filter is selected, so Manual mode can also run
        // on plain samples.
        if (d->mode == Manual && d->filter) {
            d->filteredData = d->filter->filter(rate, samples);
        } else {
            d->filteredData = samples;
        }
        // Clipping comes second and works on the averaged samples, not on the recorded ones.
        if (d->limitFilter.isEnabled() && d->mode == Manual)
            d->filteredData = d->limitFilter.filter(rate, d->filteredData);
    }
    // Slots called directly from this signal already see the new filtered samples, but still the
    // peaks, valleys and extremes of the previous pass.
    emit temporalChanged();
    calculate();
}

// Replaces the extremes and the turn list from the filtered samples. Calls from several threads
// take turns on the mutex, and a later call cuts short the scan of the one before it.
void ResponseTimeEditor::calculate()
{
    // The signals go out after the lock is released, so that a connected
    // slot may start a calculation of its own without deadlocking.
    bool cleared = false;
    bool completed = false;
    {
        // Must be raised before waiting for the lock, or the running pass would finish its scan
        // first. It is lowered again once the lock is held, so that this pass does not abort
        // itself.
        d->abortCalculation = true;
        QMutexLocker locker(&d->mutex);
        d->abortCalculation = false;

        // Remembers whether earlier results are being dropped. Listeners then get one signal for
        // that and another for a completed pass, so a normal recalculation signals twice.
        cleared = d->peaks != 0 || d->valleys != 0 || !d->transitions.isEmpty();
        d->peaks = 0;
        d->valleys = 0;
        d->transitions.clear();

        // QVector shares its data implicitly, so this copy is cheap, and being const it is indexed
        // without detaching.
        QVector<double> const x = d->filteredData;
        int const n = x.size();
        d->minimum = d->maximum = 0.0;
        d->minimumIndex = d->maximumIndex = -1;
        if (n >= 2) {
            double minimum = x[0], maximum = x[0];
            int minimumIndex = 0, maximumIndex = 0;
            bool aborted = false;
            for (int i = 1; i < n; ++i) {
                if (d->abortCalculation) {
                    aborted = true;
                    break;
                }
                // Strict comparisons keep the first position when a value repeats: for 3, 1, 1, 3
                // the minimum index is 1 and the maximum index is 0.
                if (x[i] < minimum) {
                    minimum = x[i];
                    minimumIndex = i;
                }
                if (x[i] > maximum) {
                    maximum = x[i];
                    maximumIndex = i;
                }
            }
            // An aborted scan has seen only part of the samples, so its values are discarded and
            // the zeros and -1 set above remain.
            if (!aborted) {
                d->minimum = minimum;
                d->maximum = maximum;
                d->minimumIndex = minimumIndex;
                d->maximumIndex = maximumIndex;
            }
        }
        if (n > 0) {
            int valleys = 0, peaks = 0;
            QVector<TemporalTransitions> t
                = PeakValleyTransitions::findTransitions(x, d->slide, &valleys, &peaks);
            // For extremes 2 and 10 the threshold is 4 in Auto mode and 0.4 in the other modes at
            // a noise level of 0.05. It depends on the extremes, so the scan has to come first.
            double const level
                = (d->maximum - d->minimum) * (d->mode == Auto ? 0.5 : d->noiseLevel);
            // Each step takes the list and both counts from the step before; they are stored only
            // after the last one, so the counts and the list belong together.
            t = PeakValleyTransitions::filterTransitions(x, t, level, level, &valleys, &peaks);
            t = PeakValleyTransitions::addBoundaryTransitions(x, t, level, level, &valleys, &peaks);
            d->transitions = t;
            d->peaks = peaks;
            d->valleys = valleys;
        }
        // False if another call raised the flag meanwhile; that call is waiting for the lock and
        // will announce its own results.
        completed = !d->abortCalculation;
    }
    if (cleared)
        emit calculationsChanged();
    if (completed)
        emit calculationsChanged();
}

int ResponseTimeEditor::peaks() const
{
    return d->peaks;
}

int ResponseTimeEditor::valleys() const
{
    return d->valleys;
}

double ResponseTimeEditor::minimum() const
{
    return d->minimum;
}

double ResponseTimeEditor::maximum() const
{
    return d->maximum;
}

int ResponseTimeEditor::minimumIndex() const
{
    return d->minimumIndex;
}

int ResponseTimeEditor::maximumIndex() const
{
    return d->maximumIndex;
}

double ResponseTimeEditor::contrast() const
{
    // A minimum within 1e-12 of zero gives 0 instead of a huge or infinite ratio. Extremes 2 and
    // 10 give 5.
    return std::abs(d->minimum) <= 1e-12 ? 0.0 : d->maximum / d->minimum;
}

double ResponseTimeEditor::correction(double time) const
{
    // Only times measured on filtered samples are corrected: in Auto and
    // Disable mode the samples are used as recorded.
    if (d->mode == Manual && d->filter && d->temporal)
        return d->filter->correction(d->temporal->samplingRate(), time);
    return 1.0;
}

// Here peak is the occurrence number of a peak, while the return value and both outputs are sample
// indices. An index of -1 means there is no such turn; without the peak, both valleys are -1 too.
int ResponseTimeEditor::findPeakValleyIndices(int peak, int &previousValley, int &nextValley)
{
    previousValley = nextValley = -1;
    int const p = PeakValleyTransitions::findIndex(d->transitions, 1, peak);
    if (p != -1) {
        previousValley = PeakValleyTransitions::findPrevious(d->transitions, -1, p);
        nextValley = PeakValleyTransitions::findNext(d->transitions, -1, p);
    }
    return p;
}

// Measures the edges on both sides of one peak, each against its own valley. A side without a
// valley leaves its time at 0 and its zone levels and times as the caller passed them. The times
// are returned as measured, without applying correction.
void ResponseTimeEditor::responseTime(TemporalTransitionMode mode, int peak, double &rise,
                                      double &fall, ResponseTimeZone *zone)
{
    rise = fall = 0.0;
    if (mode != PeakMode && mode != ValleyMode)
        return;
    int pv = -1, nv = -1;
    int const p = findPeakValleyIndices(peak, pv, nv);
    QVector<double> const x = d->filteredData;
    // The list and the samples belong together; anything else is stale.
    if (p == -1 || p >= x.size() || pv >= x.size() || nv >= x.size())
        return;
    double const dt = d->interval();
    bool const held = !d->temporal.isNull();
    if (zone) {
        // Where a valley is missing, the zone reaches to the start or the end of the list: with
        // 1000 entries and an interval of 0.001 s the end is 0.999 s.
        zone->startTime = pv == -1 ? 0.0 : pv * dt;
        zone->endTime = nv == -1 ? (d->transitions.size() - 1) * dt : nv * dt;
    }
    double const top = x[p];
    double const lowerFraction = d->stepResponseZoneLowerLimit;
    double const upperFraction = d->stepResponseZoneUpperLimit;

    if (pv != -1) {
        double const v = x[pv];
        // A valley of 2 and a peak of 10 with limits 0.1 and 0.9 give levels 2.8 and 9.2. The
        // falling side repeats this with the next valley, so its levels can differ.
        double const lower = v + (top - v) * lowerFraction;
        double const upper = v + (top - v) * upperFraction;
        EdgeCrossings const edge = leadingEdge(x, pv, p, lower, upper, mode == PeakMode);
        if (held)
            rise = std::abs(edge.upper - edge.lower) * dt;
        if (zone) {
            zone->riseStartLevel = v;
            zone->riseLowerLevel = lower;
            zone->riseUpperLevel = upper;
            // The peak level belongs to both sides and is set in either branch, so it is known
            // even when only one valley exists.
            zone->riseEndLevel = zone->fallStartLevel = top;
            zone->riseLowerTime = edge.lower * dt;
            zone->riseUpperTime = edge.upper * dt;
        }
    }

    if (nv != -1) {
        double const w = x[nv];
        double const lower = w + (top - w) * lowerFraction;
        double const upper = w + (top - w) * upperFraction;
        EdgeCrossings const edge = trailingEdge(x, p, nv, lower, upper, mode == PeakMode);
        if (held)
            fall = std::abs(edge.lower - edge.upper) * dt;
        if (zone) {
            zone->fallStartLevel = zone->riseEndLevel = top;
            zone->fallEndLevel = w;
            zone->fallLowerLevel = lower;
            zone->fallUpperLevel = upper;
            zone->fallUpperTime = edge.upper * dt;
            zone->fallLowerTime = edge.lower * dt;
        }
    }
}

// Only passes the zone on to listeners; the editor keeps no copy.
void ResponseTimeEditor::setZone(ResponseTimeZone zone)
{
    emit zoneChanged(zone);
}

void ResponseTimeEditor::setCustomRange(double start, double end)
{
    d->customRangeStart = start;
    d->customRangeEnd = end;
}

void ResponseTimeEditor::clearCustomRange()
{
    d->customRangeStart = d->customRangeEnd = 0.0;
}

double ResponseTimeEditor::customRangeStart() const
{
    return d->customRangeStart;
}

double ResponseTimeEditor::customRangeEnd() const
{
    return d->customRangeEnd;
}

// Measures one edge between two times, given in either order. The outputs are all 0 unless both
// levels are crossed within the range. The levels come from the record's own amplitude extremes,
// while the crossings are sought in the filtered samples.
void ResponseTimeEditor::manualResponseTime(double start, double end, double &response,
                                            double &lower, double &upper)
{
    response = lower = upper = 0.0;
    if (!d->temporal)
        return;
    double const dt = d->interval();
    QVector<double> const x = d->filteredData;
    int const n = x.size();
    int const i1 = Temporal::findClosestIndex(start, x, dt);
    int const i2 = Temporal::findClosestIndex(end, x, dt);
    int const a = std::min(i1, i2);
    int const b = std::max(i1, i2);
    // Also covers an empty sample list, where n - 1 is -1 and no index can pass.
    if (a < 0 || b > n - 1)
        return;
    double const amin = d->temporal->minimumAmplitude();
    double const amax = d->temporal->maximumAmplitude();
    double const levelL = amin + (amax - amin) * d->stepResponseZoneLowerLimit;
    double const levelU = amin + (amax - amin) * d->stepResponseZoneUpperLimit;
    bool haveLower = false;
    double tL = 0.0, tU = 0.0;

    // The sign of the fitted slope decides the direction, so single noisy samples count for
    // little; a flat range is handled as rising.
    if (PeakValleyTransitions::leastSquaresSlope(x, a, b) < 0) {
        int i = -1;
        // Searches back from the end of a falling edge. With samples 10, 10, 5, 0, 0 and levels 1
        // and 9, i becomes 3 and the lower crossing lies between 2 and 3; k then becomes 1 and the
        // upper crossing lies between 1 and 2.
        for (int c = b; c > a; --c) {
            if (x[c - 1] >= levelL) {
                i = c;
                break;
            }
        }
        if (i == -1)
            return;
        // Fails only when the range ends above the lower level, because earlier samples were
        // already tested on the way. There is then no crossing, and the outputs stay 0.
        if (x[i] <= levelL) {
            tL = (i - 1) + frac(x[i - 1], x[i], levelL);
            haveLower = true;
        }
        int k = -1;
        for (int c = i - 1; c >= a; --c) {
            if (x[c] >= levelU) {
                k = c;
                break;
            }
        }
        // The sample after k must not lie above the level, otherwise the two samples do not
        // enclose a crossing.
        if (k == -1 || x[k + 1] > levelU)
            return;
        tU = k + frac(x[k], x[k + 1], levelU);
    } else {
        int i = -1;
        // Rising counterpart: i is the sample before the first one to reach the lower level. If
        // the range already begins above that level, haveLower stays false.
        for (int c = a; c < b; ++c) {
            if (x[c + 1] >= levelL) {
                i = c;
                break;
            }
        }
        if (i == -1)
            return;
        if (x[i] <= levelL) {
            tL = i + frac(x[i], x[i + 1], levelL);
            haveLower = true;
        }
        int m = -1;
        // Begins at i + 1, so both levels may be crossed between samples i and i + 1.
        for (int c = i + 1; c <= b; ++c) {
            if (x[c] >= levelU) {
                m = c;
                break;
            }
        }
        if (m == -1 || x[m - 1] > levelU)
            return;
        tU = (m - 1) + frac(x[m - 1], x[m], levelU);
    }
    // Outputs are written only past this point, so a caller does not get one crossing without the
    // other.
    if (!haveLower)
        return;
    lower = tL * dt;
    upper = tU * dt;
    response = std::abs(upper - lower);
}

// Uses the stored custom range. After clearCustomRange both ends are equal, neither search has a
// step to take, and the outputs are 0.
void ResponseTimeEditor::manualResponseTime(double &response, double &lower, double &upper)
{
    manualResponseTime(d->customRangeStart, d->customRangeEnd, response, lower, upper);
}

// The pointer refers to a member of the editor, so callers must not delete it. Changing the filter
// through it starts no new pass; call update afterwards.
IDigitalFilter *ResponseTimeEditor::filter(ResponseTimeFilter filter)
{
    return filter == MovingWindowAverage ? &d->movingAverageFilter : nullptr;
}

// Calls applyFilter directly, so a mode change takes effect even with automatic updates off.
void ResponseTimeEditor::setMode(ResponseTimeMode mode)
{
    if (mode == d->mode)
        return;
    d->mode = mode;
    emit modeChanged();
    applyFilter();
}

ResponseTimeMode ResponseTimeEditor::mode() const
{
    return d->mode;
}

// The choice is stored in every mode, but only Manual mode filters with it.
void ResponseTimeEditor::setCurrentFilter(ResponseTimeFilter filter)
{
    if (filter == d->currentFilter)
        return;
    d->filter = filter == MovingWindowAverage ? &d->movingAverageFilter : nullptr;
    d->currentFilter = filter;
    refilter();
}

ResponseTimeFilter ResponseTimeEditor::currentFilter() const
{
    return d->currentFilter;
}

void ResponseTimeEditor::setNoiseLevel(double level)
{
    // Written as a negated range test so that NaN is rejected too.
    if (!(level >= 0.0 && level <= 0.9) || level == d->noiseLevel)
        return;
    d->noiseLevel = level;
    emit propertyChanged();
    // The noise level affects only the turn threshold, so the filtered samples can stay as they
    // are.
    calculate();
}

double ResponseTimeEditor::noiseLevel() const
{
    return d->noiseLevel;
}

void ResponseTimeEditor::setLevelLowerLimit(double limit)
{
    if (!inUnitRange(limit) || limit == d->levelLowerLimit)
        return;
    d->levelLowerLimit = limit;
    // The limit is kept twice, here for the getter and in the filter for clipping, so both must be
    // set together.
    d->limitFilter.setLowerLimit(limit);
    emit propertyChanged();
    refilter();
}

double ResponseTimeEditor::levelLowerLimit() const
{
    return d->levelLowerLimit;
}

void ResponseTimeEditor::setLevelUpperLimit(double limit)
{
    if (!inUnitRange(limit) || limit == d->levelUpperLimit)
        return;
    d->levelUpperLimit = limit;
    d->limitFilter.setUpperLimit(limit);
    emit propertyChanged();
    refilter();
}

double ResponseTimeEditor::levelUpperLimit() const
{
    return d->levelUpperLimit;
}

void ResponseTimeEditor::setLimitsEnabled(bool enabled)
{
    if (enabled == d->limitFilter.isEnabled())
        return;
    d->limitFilter.setEnabled(enabled);
    emit propertyChanged();
    refilter();
}

bool ResponseTimeEditor::isLimitsEnabled() const
{
    return d->limitFilter.isEnabled();
}

void ResponseTimeEditor::setSlide(int slide)
{
    // These bounds repeat minimumSlide and maximumSlide; change them together.
    if (slide < 2 || slide > 20 || slide == d->slide)
        return;
    d->slide = slide;
    emit propertyChanged();
    calculate();
}

int ResponseTimeEditor::slide() const
{
    return d->slide;
}

void ResponseTimeEditor::setStepResponseZoneLowerLimit(double limit)
{
    if (!inUnitRange(limit) || limit == d->stepResponseZoneLowerLimit)
        return;
    d->stepResponseZoneLowerLimit = limit;
    emit propertyChanged();
    // No new pass is needed, because step times are worked out on request; the signal tells
    // listeners to ask again.
    emit calculationsChanged();
}

double ResponseTimeEditor::stepResponseZoneLowerLimit() const
{
    return d->stepResponseZoneLowerLimit;
}

void ResponseTimeEditor::setStepResponseZoneUpperLimit(double limit)
{
    if (!inUnitRange(limit) || limit == d->stepResponseZoneUpperLimit)
        return;
    d->stepResponseZoneUpperLimit = limit;
    emit propertyChanged();
    emit calculationsChanged();
}

double ResponseTimeEditor::stepResponseZoneUpperLimit() const
{
    return d->stepResponseZoneUpperLimit;
}

bool ResponseTimeEditor::isStepResponseZoneEnabled() const
{
    return d->stepResponseZoneEnabled;
}

void ResponseTimeEditor::setStepResponseZoneEnabled(bool enable)
{
    if (enable == d->stepResponseZoneEnabled)
        return;
    d->stepResponseZoneEnabled = enable;
    emit propertyChanged();
    emit calculationsChanged();
}

// Sets both limits before signalling, so listeners do not meet a new lower limit paired with the
// old upper one.
void ResponseTimeEditor::setStepResponseZoneLimits(double lower, double upper)
{
    bool const lowerChanges = inUnitRange(lower) && lower != d->stepResponseZoneLowerLimit;
    bool const upperChanges = inUnitRange(upper) && upper != d->stepResponseZoneUpperLimit;
    if (!lowerChanges && !upperChanges)
        return;
    d->stepResponseZoneLowerLimit = lower;
    d->stepResponseZoneUpperLimit = upper;
    emit propertyChanged();
    emit calculationsChanged();
}

// Goes back to the defaults in stages. The first stages signal and recalculate only if their value
// differs, so an editor already at its defaults starts no pass.
void ResponseTimeEditor::reset()
{
    d->peaks = 0;
    d->valleys = 0;
    if (d->noiseLevel != defaultNoiseLevel()) {
        d->noiseLevel = defaultNoiseLevel();
        emit propertyChanged();
        calculate();
    }
    if (d->levelLowerLimit != 0.0) {
        d->levelLowerLimit = 0.0;
        d->limitFilter.setLowerLimit(0.0);
        emit propertyChanged();
        refilter();
    }
    if (d->slide != 2) {
        d->slide = 2;
        emit propertyChanged();
        calculate();
    }
    if (d->mode != Auto) {
        d->mode = Auto;
        emit modeChanged();
        applyFilter();
    }
    // The mode is Auto by now, so the filters no longer shape the samples and their settings can
    // change without a new pass.
    d->movingAverageFilter.setAverage(MovingAverageFilter::defaultAverage());
    d->limitFilter.setEnabled(false);
    d->limitFilter.setLimits(LimitFilter::defaultLowerLimit(), LimitFilter::defaultUpperLimit());
    if (d->currentFilter != NoFilter) {
        d->currentFilter = NoFilter;
        d->filter = nullptr;
        refilter();
    }
    // Read back from the limit filter, so that the getters agree with the defaults just set there.
    d->levelLowerLimit = d->limitFilter.lowerLimit();
    d->levelUpperLimit = d->limitFilter.upperLimit();
    d->stepResponseZoneLowerLimit = 0.1;
    d->stepResponseZoneUpperLimit = 0.9;
    d->stepResponseZoneEnabled = true;
}

// The same value initialises the noiseLevel field; keep the two equal so that reset restores the
// initial state.
double ResponseTimeEditor::defaultNoiseLevel()
{
    return 0.05;
}

double ResponseTimeEditor::minimumNoiseLevel() const
{
    return 0.0;
}

double ResponseTimeEditor::maximumNoiseLevel() const
{
    return 0.9;
}

double ResponseTimeEditor::minimumLevel() const
{
    return 0.0;
}

double ResponseTimeEditor::maximumLevel() const
{
    return 1.0;
}

int ResponseTimeEditor::minimumSlide() const
{
    return 2;
}

int ResponseTimeEditor::maximumSlide() const
{
    return 20;
}

} // namespace Spectrane
