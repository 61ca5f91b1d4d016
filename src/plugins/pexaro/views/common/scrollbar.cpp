/*
 * Maps a range of plot coordinates onto the integer ticks of a Qt scroll bar and back. The bar's
 * value is the centre of the slider and its page step is the slider's length, so these two
 * integers hold the shown range and no copy of it is kept in coordinates. moveSlider writes them
 * with signals blocked; sliderRange reads them back for the getters and for the two signals in
 * coordinates.
 */
#include "scrollbar.h"

#include <QStyle>
#include <QStyleOptionSlider>

#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {

ScrollBar::ScrollBar(QWidget *parent)
    : QScrollBar(parent)
{
    init();
}

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
    init();
}

ScrollBar::ScrollBar(double minBase, double maxBase, Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
    // init() resets the base to 0..1, so it has to run before setBase().
    init();
    setBase(minBase, maxBase);
    moveSlider(minBase, maxBase);
}

void ScrollBar::init()
{
    // Qt counts a vertical bar's ticks from the top down, so a vertical bar starts inverted to
    // have coordinates grow upwards.
    m_inverted = orientation() == Qt::Vertical;
    m_minBase = 0.0;
    m_maxBase = 1.0;
    m_baseTicks = 1000000;
    moveSlider(m_minBase, m_maxBase);
    // Named through QAbstractSlider because this class declares signals of the same names with
    // other arguments.
    connect(this, &QAbstractSlider::sliderMoved, this, &ScrollBar::catchSliderMoved);
    connect(this, &QAbstractSlider::valueChanged, this, &ScrollBar::catchValueChanged);
}

void ScrollBar::setInverted(bool inverted)
{
    if (m_inverted == inverted)
        return;
    // The slider's coordinates are taken with the new direction.
    m_inverted = inverted;
    moveSlider(minSliderValue(), maxSliderValue());
}

bool ScrollBar::isInverted() const
{
    return m_inverted;
}

void ScrollBar::setBase(double minimum, double maximum)
{
    if (minimum == m_minBase && maximum == m_maxBase)
        return;
    m_minBase = minimum;
    m_maxBase = maximum;
    // The ticks are read back with the new base, so the slider keeps its share of the base:
    // 0.25..0.5 of 0..1 becomes 25..50 of 0..100.
    moveSlider(minSliderValue(), maxSliderValue());
}

void ScrollBar::moveSlider(double minimum, double maximum)
{
    double const span = m_maxBase - m_minBase;
    // Example: with a base of 0..200 a request for 50..100 gives 1000000 * 50 / 200 = 250000
    // ticks.
    double const exact = span != 0.0 ? m_baseTicks * (maximum - minimum) / span : 0.0;
    // A base of no width or a non-finite request leaves a slider of no size
    // rather than an undefined conversion.
    int const sliderTicks = std::isfinite(exact) && std::fabs(exact) < 2.0e9
        ? static_cast<int>(std::round(exact))
        : 0;

    // Changing the range or the position would otherwise emit valueChanged. The earlier blocking
    // state is put back at the end, so a caller's own block survives.
    bool const blocked = blockSignals(true);
    // Half a slider is kept free at both ends because the value is its centre: 250000 ticks allow
    // 125000..875000. The range is set before the position, which Qt clamps to it.
    setRange(sliderTicks / 2, m_baseTicks - sliderTicks / 2);
    int steps = sliderTicks / 200;
    if (steps <= 0)
        steps = 1;
    setSingleStep(steps);
    setPageStep(sliderTicks);

    // The centre 75 of the example lies at tick 375000, or at 625000 when inverted.
    int tick = mapToTick(minimum + (maximum - minimum) * 0.5);
    if (m_inverted)
        tick = m_baseTicks - tick;
    setSliderPosition(tick);
    blockSignals(blocked);
}

double ScrollBar::minBaseValue() const
{
    return m_minBase;
}

double ScrollBar::maxBaseValue() const
{
    return m_maxBase;
}

void ScrollBar::sliderRange(int value, double &minimum, double &maximum) const
{
    // Undoes the mirroring of moveSlider: an inverted 625000 is 375000 again, and 125000 ticks to
    // either side give back 50..100.
    int position = value;
    if (m_inverted)
        position = m_baseTicks - value;
    int const half = pageStep() / 2;
    minimum = mapFromTick(position - half);
    maximum = mapFromTick(position + half);
}

double ScrollBar::minSliderValue() const
{
    double minimum = 0.0;
    double maximum = 0.0;
    sliderRange(value(), minimum, maximum);
    return minimum;
}

double ScrollBar::maxSliderValue() const
{
    double minimum = 0.0;
    double maximum = 0.0;
    sliderRange(value(), minimum, maximum);
    return maximum;
}

int ScrollBar::mapToTick(double value) const
{
    double const span = m_maxBase - m_minBase;
    double const tick = span != 0.0 ? m_baseTicks * ((value - m_minBase) / span) : 0.0;
    // The limit lies below the largest int, so the cast stays defined. A value outside the base
    // still gives a tick outside 0..m_baseTicks.
    if (!std::isfinite(tick) || std::fabs(tick) >= 2.0e9)
        return 0;
    return static_cast<int>(tick);
}

double ScrollBar::mapFromTick(int tick) const
{
    return tick * (m_maxBase - m_minBase) / m_baseTicks + m_minBase;
}

void ScrollBar::catchValueChanged(int value)
{
    double minimum = 0.0;
    double maximum = 0.0;
    sliderRange(value, minimum, maximum);
    emit valueChanged(orientation(), minimum, maximum);
}

void ScrollBar::catchSliderMoved(int value)
{
    double minimum = 0.0;
    double maximum = 0.0;
    // Converts the signal's argument rather than value(), which does not follow a drag while
    // tracking is off.
    sliderRange(value, minimum, maximum);
    emit sliderMoved(orientation(), minimum, maximum);
}

// The thickness comes from the style and not from the geometry, so it is available for a bar that
// is hidden or not yet laid out.
int ScrollBar::extent() const
{
    QStyleOptionSlider option;
    option.initFrom(this);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = orientation();
    option.minimum = minimum();
    option.maximum = maximum();
    option.sliderPosition = sliderPosition();
    option.sliderValue = value();
    option.singleStep = singleStep();
    option.pageStep = pageStep();
    option.upsideDown = invertedAppearance();
    if (orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, this);
}

} // namespace PEXARO_VIEWS_NAMESPACE
