/*
 * Extends a slider to two handles that select a range. Mouse, wheel and keys all end in
 * setPositions(), which moves the handles and, if tracking is on or no handle is held, passes on
 * to setValues(). Without tracking, a drag moves positions alone until releaseHandles() commits
 * them. Both setters sort and clamp, so lower never exceeds upper. The handles are painted and
 * hit-tested through the style, by giving it an option that carries the position of the handle in
 * question.
 */
#include "ctkrangeslider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStylePainter>

ctkRangeSlider::ctkRangeSlider(QWidget *parent)
    : QSlider(parent)
{
    init();
}

ctkRangeSlider::ctkRangeSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    init();
}

void ctkRangeSlider::init()
{
    // Both handles start at the ends, so the whole range is selected.
    m_minimumValue = m_minimumPosition = minimum();
    m_maximumValue = m_maximumPosition = maximum();
    // Focus by click as well as by Tab, so that the keys work after either.
    setFocusPolicy(Qt::StrongFocus);
}

void ctkRangeSlider::setMinimumValue(int value)
{
    // The upper value gives way: setting 70 on 20 to 60 gives 70 to 70.
    setValues(value, qMax(m_maximumValue, value));
}

void ctkRangeSlider::setMaximumValue(int value)
{
    setValues(qMin(m_minimumValue, value), value);
}

void ctkRangeSlider::setValues(int lower, int upper)
{
    // The order of the arguments does not matter: 80 and 20 give 20 to 80.
    const int newMinimum = qBound(minimum(), qMin(lower, upper), maximum());
    const int newMaximum = qBound(minimum(), qMax(lower, upper), maximum());
    const bool minimumChanged = newMinimum != m_minimumValue;
    const bool maximumChanged = newMaximum != m_maximumValue;
    m_minimumValue = newMinimum;
    m_maximumValue = newMaximum;

    const bool minimumMoved = m_minimumPosition != newMinimum;
    const bool maximumMoved = m_maximumPosition != newMaximum;
    // Values carry the handles along, even in the middle of a drag.
    m_minimumPosition = newMinimum;
    m_maximumPosition = newMaximum;

    // Signals go out after all members are set, single ones before the pair, so a handler can read
    // either value.
    if (minimumChanged)
        emit minimumValueChanged(m_minimumValue);
    if (maximumChanged)
        emit maximumValueChanged(m_maximumValue);
    if (minimumChanged || maximumChanged)
        emit valuesChanged(m_minimumValue, m_maximumValue);
    emitPositionChanges(minimumMoved, maximumMoved);
    if (minimumChanged || maximumChanged || minimumMoved || maximumMoved)
        update();
}

void ctkRangeSlider::setMinimumPosition(int position)
{
    setPositions(position, qMax(position, m_maximumPosition));
}

void ctkRangeSlider::setMaximumPosition(int position)
{
    setPositions(qMin(position, m_minimumPosition), position);
}

void ctkRangeSlider::setPositions(int lower, int upper)
{
    const int newMinimum = qBound(minimum(), qMin(lower, upper), maximum());
    const int newMaximum = qBound(minimum(), qMax(lower, upper), maximum());
    const bool minimumMoved = newMinimum != m_minimumPosition;
    const bool maximumMoved = newMaximum != m_maximumPosition;
    // Stopping here when nothing moved ends loops between sliders that set each other.
    if (!minimumMoved && !maximumMoved)
        return;
    m_minimumPosition = newMinimum;
    m_maximumPosition = newMaximum;
    emitPositionChanges(minimumMoved, maximumMoved);
    // The members are read again instead of the local results, because a handler of the position
    // signals may have moved the handles in the meantime.
    if (hasTracking() || !isSliderDown())
        setValues(m_minimumPosition, m_maximumPosition);
    update();
}

void ctkRangeSlider::emitPositionChanges(bool minimumMoved, bool maximumMoved)
{
    if (minimumMoved)
        emit minimumPositionChanged(m_minimumPosition);
    if (maximumMoved)
        emit maximumPositionChanged(m_maximumPosition);
    if (minimumMoved || maximumMoved)
        emit positionsChanged(m_minimumPosition, m_maximumPosition);
}

// Values of 20 to 80 become 20 to 50 when the range shrinks to 0 to 50, with the usual signals.
// The base class handles the change first.
void ctkRangeSlider::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    // A new range keeps both values inside it.
    if (change == SliderRangeChange)
        setValues(m_minimumValue, m_maximumValue);
}

QStyleOptionSlider ctkRangeSlider::styleOption(int position) const
{
    QStyleOptionSlider option;
    // Fills in the state of the single-valued base slider; its position and value are then
    // replaced, so the style places the handle where this class wants it.
    initStyleOption(&option);
    option.sliderPosition = position;
    option.sliderValue = position;
    return option;
}

QRect ctkRangeSlider::handleRect(Handle handle) const
{
    // Uses the position, not the value, so the handle follows the pointer during a drag without
    // tracking.
    const QStyleOptionSlider option
        = styleOption(handle == MaximumHandle ? m_maximumPosition : m_minimumPosition);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

int ctkRangeSlider::pixelOf(const QPoint &point) const
{
    return orientation() == Qt::Horizontal ? point.x() : point.y();
}

// Takes the pixel as the leading edge of a handle, not its centre. With a groove of 210 pixels
// from 0 and a handle of 10, the edge travels from 0 to 200, so on a range of 0 to 100 pixel 100
// gives 50.
int ctkRangeSlider::pixelPosToRangeValue(int pixel) const
{
    QStyleOptionSlider option = styleOption(m_minimumPosition);
    const QRect groove
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    int sliderMin, sliderMax, sliderLength;
    if (orientation() == Qt::Horizontal) {
        sliderLength = handle.width();
        sliderMin = groove.x();
        // right() is the last pixel inside the rectangle, hence the + 1.
        sliderMax = groove.right() - sliderLength + 1;
    } else {
        sliderLength = handle.height();
        sliderMin = groove.y();
        sliderMax = groove.bottom() - sliderLength + 1;
    }
    // upsideDown tells the style to count from the other end, as for an inverted slider.
    return QStyle::sliderValueFromPosition(minimum(), maximum(), pixel - sliderMin,
                                           sliderMax - sliderMin, option.upsideDown);
}

void ctkRangeSlider::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);

    // The groove alone, with the handle at the start so that styles that
    // fill the groove up to the handle fill nothing: the range is drawn below.
    QStyleOptionSlider option = styleOption(minimum());
    // Handles are left out here, as the style would draw a single one.
    option.subControls = QStyle::SC_SliderGroove;
    if (tickPosition() != NoTicks)
        option.subControls |= QStyle::SC_SliderTickmarks;
    option.activeSubControls = QStyle::SC_None;
    painter.drawComplexControl(QStyle::CC_Slider, option);

    // The selected range between the two handle centres.
    const QRect groove
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect lower = handleRect(MinimumHandle);
    const QRect upper = handleRect(MaximumHandle);
    QRect range;
    if (orientation() == Qt::Horizontal) {
        // The lower handle lies to the right when the slider runs the other way, so the pixels are
        // sorted.
        const int left = qMin(lower.center().x(), upper.center().x());
        const int right = qMax(lower.center().x(), upper.center().x());
        // From 2 above the centre to 1 below it, the bar is 4 pixels thick.
        range
            = QRect(QPoint(left, groove.center().y() - 2), QPoint(right, groove.center().y() + 1));
    } else {
        const int top = qMin(lower.center().y(), upper.center().y());
        const int bottom = qMax(lower.center().y(), upper.center().y());
        range
            = QRect(QPoint(groove.center().x() - 2, top), QPoint(groove.center().x() + 1, bottom));
    }
    const QColor highlight
        = palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::Highlight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(highlight);
    painter.drawRect(range.intersected(groove.adjusted(0, -2, 0, 2)));

    auto drawHandle = [&](Handle handle) {
        QStyleOptionSlider handleOption
            = styleOption(handle == MaximumHandle ? m_maximumPosition : m_minimumPosition);
        handleOption.subControls = QStyle::SC_SliderHandle;
        // m_pressed is a set of bits, so both handles are drawn sunken while the whole range is
        // dragged.
        if (m_pressed & handle) {
            handleOption.activeSubControls = QStyle::SC_SliderHandle;
            handleOption.state |= QStyle::State_Sunken;
        }
        // The base option marks focus for the widget as a whole; it is cleared on the other
        // handle, so the user sees which one the keys move.
        if (hasFocus() && m_selectedHandle == handle)
            handleOption.state |= QStyle::State_HasFocus;
        else
            handleOption.state &= ~QStyle::State_HasFocus;
        painter.drawComplexControl(QStyle::CC_Slider, handleOption);
    };
    // The selected handle is drawn last so that it stays on top.
    if (m_selectedHandle == MaximumHandle) {
        drawHandle(MinimumHandle);
        drawHandle(MaximumHandle);
    } else {
        drawHandle(MaximumHandle);
        drawHandle(MinimumHandle);
    }
}

void ctkRangeSlider::mousePressEvent(QMouseEvent *event)
{
    // The xor leaves a bit set if another button is already down. An empty range offers nothing to
    // drag.
    if (minimum() == maximum() || (event->buttons() ^ event->button())
        || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint point = event->pos();
    const bool onLower = handleRect(MinimumHandle).contains(point);
    const bool onUpper = handleRect(MaximumHandle).contains(point);
    m_pressPixel = pixelOf(point);
    // A drag is measured from these starting positions rather than from the last move, so rounding
    // does not add up.
    m_pressMinimum = m_minimumPosition;
    m_pressMaximum = m_maximumPosition;
    m_undecided = false;

    if (onLower && onUpper) {
        // Stacked handles: the direction of the first move decides.
        m_pressed = MinimumHandle | MaximumHandle;
        m_undecided = true;
    } else if (onLower) {
        m_pressed = MinimumHandle;
        m_selectedHandle = MinimumHandle;
    } else if (onUpper) {
        m_pressed = MaximumHandle;
        m_selectedHandle = MaximumHandle;
    } else {
        const int value
            = pixelPosToRangeValue(m_pressPixel - handleRect(MinimumHandle).width() / 2);
        // With handles at 20 and 60, a press at 40 takes both.
        if (value > m_minimumPosition && value < m_maximumPosition) {
            // A press between the handles drags the whole range.
            m_pressed = MinimumHandle | MaximumHandle;
        } else {
            // A press beside the range steps the nearer handle towards it.
            const Handle handle = value <= m_minimumPosition ? MinimumHandle : MaximumHandle;
            m_selectedHandle = handle;
            // With handles at 20 and 60 and a page step of 10, a press at 5 moves the lower one to
            // 10, and a press at 75 the upper one to 70. No drag starts, as m_pressed is not set.
            moveSelectedHandleBy(
                value < (handle == MinimumHandle ? m_minimumPosition : m_maximumPosition)
                    ? -pageStep()
                    : pageStep());
            event->accept();
            return;
        }
    }
    // setPositions() asks isSliderDown() to hold the values back when tracking is off.
    setSliderDown(true);
    emit sliderPressed();
    update();
    event->accept();
}

void ctkRangeSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    const int pixel = pixelOf(event->pos());
    // The difference of two converted pixels keeps the handle from jumping to the pointer: pixels
    // that convert to 50 and then 60 move it by 10, wherever it was gripped.
    const int delta = pixelPosToRangeValue(pixel) - pixelPosToRangeValue(m_pressPixel);
    if (m_undecided) {
        if (delta == 0)
            return;
        // With both handles at 50, a move to 47 gives -3 and takes the lower one, the one free to
        // go down. A move that does not yet change the value leaves the choice open.
        m_pressed = delta < 0 ? MinimumHandle : MaximumHandle;
        m_selectedHandle = Handle(m_pressed);
        m_undecided = false;
    }
    if (m_pressed == (MinimumHandle | MaximumHandle)) {
        int shift = delta;
        // Bounding the shift, not each end, keeps the width of the range. In 0 to 100, a range of
        // 20 to 60 dragged by 50 is shifted by 40 and ends at 60 to 100.
        shift = qBound(minimum() - m_pressMinimum, shift, maximum() - m_pressMaximum);
        setPositions(m_pressMinimum + shift, m_pressMaximum + shift);
    } else if (m_pressed == MinimumHandle) {
        // The lower handle stops at the upper one. Without qMin(), setPositions() would sort a
        // crossed pair and push the upper handle along.
        setPositions(qMin(m_pressMinimum + delta, m_maximumPosition), m_maximumPosition);
    } else {
        setPositions(m_minimumPosition, qMax(m_pressMaximum + delta, m_minimumPosition));
    }
    event->accept();
}

void ctkRangeSlider::mouseReleaseEvent(QMouseEvent *event)
{
    QSlider::mouseReleaseEvent(event);
    releaseHandles();
}

void ctkRangeSlider::releaseHandles()
{
    // A press beside the range stepped a handle without holding it, so its release has nothing to
    // finish.
    if (!m_pressed)
        return;
    m_pressed = NoHandle;
    m_undecided = false;
    setSliderDown(false);
    emit sliderReleased();
    // Commits the positions of a drag without tracking. With tracking the values are already
    // there, and no signal follows.
    setValues(m_minimumPosition, m_maximumPosition);
    update();
}

// The moved handle stops at the other one, and setPositions() keeps it inside the range. With
// handles at 20 and 60, a step of 50 takes the lower one to 60.
void ctkRangeSlider::moveSelectedHandleBy(int steps)
{
    if (m_selectedHandle == MaximumHandle)
        setPositions(m_minimumPosition, qMax(m_minimumPosition, m_maximumPosition + steps));
    else
        setPositions(qMin(m_maximumPosition, m_minimumPosition + steps), m_maximumPosition);
}

void ctkRangeSlider::keyPressEvent(QKeyEvent *event)
{
    const bool horizontal = orientation() == Qt::Horizontal;
    int sign = invertedControls() ? -1 : 1;
    // Right then lowers the value, since a right-to-left slider grows to the left. Together with
    // inverted controls the two reversals cancel out.
    if (horizontal && layoutDirection() == Qt::RightToLeft)
        sign = -sign;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        moveSelectedHandleBy(-sign * singleStep());
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        moveSelectedHandleBy(sign * singleStep());
        break;
    case Qt::Key_PageDown:
        moveSelectedHandleBy(-pageStep());
        break;
    case Qt::Key_PageUp:
        moveSelectedHandleBy(pageStep());
        break;
    case Qt::Key_Home:
        // Steps by the whole span and relies on the limits. In 0 to 100 with handles at 20 and 60,
        // Home takes the upper one from 60 to -40, which is stopped at 20.
        moveSelectedHandleBy(minimum() - maximum());
        break;
    case Qt::Key_End:
        moveSelectedHandleBy(maximum() - minimum());
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        event->ignore();
        return;
    case Qt::Key_Space:
        // Space hands the arrow keys to the other handle.
        m_selectedHandle = m_selectedHandle == MinimumHandle ? MaximumHandle : MinimumHandle;
        update();
        break;
    default:
        // Ignored keys go on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
}

void ctkRangeSlider::wheelEvent(QWheelEvent *event)
{
    // Qt reports 120 for one notch of a common wheel: 240 gives 2 steps, while 60 gives 0 and
    // leaves the event to the parent.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        event->ignore();
        return;
    }
    moveSelectedHandleBy(steps * singleStep());
    event->accept();
}
