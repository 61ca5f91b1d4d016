/*
 * Maps a range of doubles onto an integer range slider that does the drawing and input. Each
 * integer position stands for one step from the minimum, with the last one standing for the exact
 * maximum. Program changes go through setValues() or setPositions() and are pushed down by
 * syncSlider(); user changes come up through onSliderPositions() and onSliderValues(). m_syncing
 * blocks the upward path during a push, so rounded integers do not overwrite the exact doubles.
 * The integer range has to be updated before a sync, because toInt() reads it.
 */
#include "ctkdoublerangeslider.h"

#include "ctkrangeslider.h"

#include <QHBoxLayout>

#include <cmath>

namespace {
// The integer slider beneath counts steps; its span is kept far from overflow.
const double maximumSteps = 1.0e9;
} // namespace

ctkDoubleRangeSlider::ctkDoubleRangeSlider(QWidget *parent)
    : QWidget(parent)
{
    init(Qt::Horizontal);
}

ctkDoubleRangeSlider::ctkDoubleRangeSlider(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
{
    init(orientation);
}

void ctkDoubleRangeSlider::init(Qt::Orientation orientation)
{
    m_slider = new ctkRangeSlider(orientation, this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slider);
    setFocusProxy(m_slider);
    setSizePolicy(m_slider->sizePolicy());
    // The range comes before the sync, and the connections come last, so that setting up triggers
    // no handler.
    updateIntegerRange();
    syncSlider();
    connect(m_slider, &ctkRangeSlider::positionsChanged, this,
            &ctkDoubleRangeSlider::onSliderPositions);
    connect(m_slider, &ctkRangeSlider::valuesChanged, this, &ctkDoubleRangeSlider::onSliderValues);
}

// One integer step of the slider beneath, in units of the values: the single
// step, unless the span holds more steps than the integer slider can count.
static double effectiveStep(double minimum, double maximum, double singleStep)
{
    const double span = maximum - minimum;
    if (span <= 0.0)
        return singleStep;
    // A span of 1e10 with a single step of 1 would need 1e10 steps; the step becomes 1e10 / 1e9 =
    // 10.
    return span / singleStep > maximumSteps ? span / maximumSteps : singleStep;
}

double ctkDoubleRangeSlider::fromInt(int value) const
{
    // The last step may be shorter than the others, so it is mapped to the maximum directly. For 0
    // to 1 in steps of 0.3 there are 4 steps: 3 gives 0.9 and 4 gives 1.0.
    if (value >= m_slider->maximum())
        return m_maximum;
    const double step = effectiveStep(m_minimum, m_maximum, m_singleStep);
    return qBound(m_minimum, m_minimum + value * step, m_maximum);
}

int ctkDoubleRangeSlider::toInt(double value) const
{
    const int steps = m_slider->maximum();
    // An empty range has one position only, 0.
    if (steps <= 0)
        return 0;
    if (value >= m_maximum)
        return steps;
    const double step = effectiveStep(m_minimum, m_maximum, m_singleStep);
    // Rounds to the nearest step: with minimum 10 and step 0.5, the value 11.3 lies at 2.6 and
    // becomes 3.
    const double position = (qBound(m_minimum, value, m_maximum) - m_minimum) / step;
    return qBound(0, int(std::lround(position)), steps);
}

void ctkDoubleRangeSlider::updateIntegerRange()
{
    const double span = m_maximum - m_minimum;
    // Rounding up gives a remainder its own step. The small deduction absorbs floating-point
    // noise: a quotient of 10.0000000001 counts as 10 steps, not 11.
    double steps = span > 0.0
        ? std::ceil(span / effectiveStep(m_minimum, m_maximum, m_singleStep) - 1e-9)
        : 0.0;
    steps = qBound(0.0, steps, maximumSteps);
    // A narrower integer range makes the slider beneath clamp its values and signal; taking those
    // up would replace the exact values.
    m_syncing = true;
    m_slider->setRange(0, int(steps));
    m_slider->setSingleStep(1);
    // A tenth of the range, at least 1: 99 steps give 9, 5 steps give 1.
    m_slider->setPageStep(qMax(1, int(steps / 10)));
    m_syncing = false;
}

void ctkDoubleRangeSlider::syncSlider()
{
    m_syncing = true;
    // Setting the values also moves the handles, so positions that differ, as during a drag
    // without tracking, have to be restored afterwards.
    m_slider->setValues(toInt(m_minimumValue), toInt(m_maximumValue));
    if (m_minimumPosition != m_minimumValue || m_maximumPosition != m_maximumValue)
        m_slider->setPositions(toInt(m_minimumPosition), toInt(m_maximumPosition));
    m_syncing = false;
}

void ctkDoubleRangeSlider::setMinimum(double minimum)
{
    // A minimum above the maximum pulls the maximum along: 120 on a range of 0 to 99 gives 120 to
    // 120.
    setRange(minimum, qMax(minimum, m_maximum));
}

void ctkDoubleRangeSlider::setMaximum(double maximum)
{
    setRange(qMin(m_minimum, maximum), maximum);
}

void ctkDoubleRangeSlider::setRange(double minimum, double maximum)
{
    // Infinite and NaN bounds are ignored, leaving the old range in place.
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        return;
    m_minimum = minimum;
    m_maximum = qMax(minimum, maximum);
    updateIntegerRange();
    // The values stay inside the new range.
    setValues(m_minimumValue, m_maximumValue);
    syncSlider();
}

void ctkDoubleRangeSlider::setSingleStep(double step)
{
    // The negated comparison also turns away NaN.
    if (!(step > 0.0) || !std::isfinite(step))
        return;
    m_singleStep = step;
    updateIntegerRange();
    // The handles are placed anew on the changed grid; the values themselves stay as they are.
    syncSlider();
}

Qt::Orientation ctkDoubleRangeSlider::orientation() const
{
    return m_slider->orientation();
}

void ctkDoubleRangeSlider::setOrientation(Qt::Orientation orientation)
{
    m_slider->setOrientation(orientation);
    // QSlider swaps its size policy with the orientation, so the copy held by this widget is
    // renewed.
    setSizePolicy(m_slider->sizePolicy());
}

bool ctkDoubleRangeSlider::hasTracking() const
{
    return m_slider->hasTracking();
}

void ctkDoubleRangeSlider::setTracking(bool enable)
{
    m_slider->setTracking(enable);
}

void ctkDoubleRangeSlider::setMinimumValue(double value)
{
    // The upper value is pushed up if needed: 30 on 10 to 20 gives 30 to 30. Without qMax(),
    // setValues() would sort the pair into 20 to 30.
    setValues(value, qMax(value, m_maximumValue));
}

void ctkDoubleRangeSlider::setMaximumValue(double value)
{
    setValues(qMin(value, m_minimumValue), value);
}

void ctkDoubleRangeSlider::setValues(double lower, double upper)
{
    if (std::isnan(lower) || std::isnan(upper))
        return;
    // Takes the bounds in either order and clamps both into the range.
    const double newMinimum = qBound(m_minimum, qMin(lower, upper), m_maximum);
    const double newMaximum = qBound(m_minimum, qMax(lower, upper), m_maximum);
    const bool minimumChanged = newMinimum != m_minimumValue;
    const bool maximumChanged = newMaximum != m_maximumValue;
    const bool minimumMoved = newMinimum != m_minimumPosition;
    const bool maximumMoved = newMaximum != m_maximumPosition;
    // All four members and the slider beneath are updated before the first signal, so a handler
    // reads a consistent state.
    m_minimumValue = m_minimumPosition = newMinimum;
    m_maximumValue = m_maximumPosition = newMaximum;
    syncSlider();
    if (minimumChanged)
        emit minimumValueChanged(m_minimumValue);
    if (maximumChanged)
        emit maximumValueChanged(m_maximumValue);
    if (minimumChanged || maximumChanged)
        emit valuesChanged(m_minimumValue, m_maximumValue);
    emitPositionChanges(minimumMoved, maximumMoved);
}

void ctkDoubleRangeSlider::setMinimumPosition(double position)
{
    setPositions(position, qMax(position, m_maximumPosition));
}

void ctkDoubleRangeSlider::setMaximumPosition(double position)
{
    setPositions(qMin(position, m_minimumPosition), position);
}

void ctkDoubleRangeSlider::setPositions(double lower, double upper)
{
    if (std::isnan(lower) || std::isnan(upper))
        return;
    const double newMinimum = qBound(m_minimum, qMin(lower, upper), m_maximum);
    const double newMaximum = qBound(m_minimum, qMax(lower, upper), m_maximum);
    movePositions(newMinimum, newMaximum, true);
}

// Values follow positions, unless a handle is held without tracking: then the
// positions move alone until the handle is let go.
void ctkDoubleRangeSlider::movePositions(double lower, double upper, bool syncBeneath)
{
    // setValues() moves the positions along with the values and emits the signals for both.
    if (hasTracking() || !m_slider->isSliderDown()) {
        setValues(lower, upper);
        return;
    }
    const bool minimumMoved = lower != m_minimumPosition;
    const bool maximumMoved = upper != m_maximumPosition;
    m_minimumPosition = lower;
    m_maximumPosition = upper;
    if (syncBeneath)
        syncSlider();
    emitPositionChanges(minimumMoved, maximumMoved);
}

void ctkDoubleRangeSlider::emitPositionChanges(bool minimumMoved, bool maximumMoved)
{
    if (minimumMoved)
        emit minimumPositionChanged(m_minimumPosition);
    if (maximumMoved)
        emit maximumPositionChanged(m_maximumPosition);
    if (minimumMoved || maximumMoved)
        emit positionsChanged(m_minimumPosition, m_maximumPosition);
}

void ctkDoubleRangeSlider::onSliderPositions(int lower, int upper)
{
    if (m_syncing)
        return;
    // A handle the user moved takes the value of its step; the other keeps
    // its exact value.
    const double newLower = lower == toInt(m_minimumPosition) ? m_minimumPosition : fromInt(lower);
    // With step 1, an exact lower value of 2.4 shows at 2. Dragging the upper handle reports 2
    // again for the lower one, which still matches, so 2.4 is kept instead of becoming 2.0.
    const double newUpper = upper == toInt(m_maximumPosition) ? m_maximumPosition : fromInt(upper);
    // The slider beneath already stands where the handles are.
    movePositions(newLower, newUpper, false);
}

// Picks up the values that the slider beneath commits when a handle held without tracking is let
// go. With tracking, the position signal has already brought them here and the comparison finds
// nothing new.
void ctkDoubleRangeSlider::onSliderValues(int lower, int upper)
{
    if (m_syncing)
        return;
    const double newLower = lower == toInt(m_minimumValue) ? m_minimumValue : fromInt(lower);
    const double newUpper = upper == toInt(m_maximumValue) ? m_maximumValue : fromInt(upper);
    if (newLower != m_minimumValue || newUpper != m_maximumValue)
        setValues(newLower, newUpper);
}
