/*
 * Adds an acceptance range and a read-only mode to QSlider. The range is kept apart from the
 * slider's minimum and maximum and never limits the value; it only decides where the bar lies and
 * which colour it has. paintEvent() takes the bar from rangeBarRect() and the colour from
 * isInRange(), while event() drops input before QSlider sees it.
 */
#include "slider.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QStylePainter>

namespace Utils {

Slider::Slider(QWidget *parent)
    : QSlider(parent)
{ }

void Slider::setDisplayRange(bool display)
{
    m_displayRange = display;
}

void Slider::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

void Slider::setLowValue(int value)
{
    if (value == m_lowValue)
        return;
    m_lowValue = value;
    update();
}

void Slider::setHighValue(int value)
{
    if (value == m_highValue)
        return;
    m_highValue = value;
    update();
}

// Hides QSlider's own setRange(), which is not virtual: called on a Slider this sets the
// acceptance range, but through a QSlider pointer it sets minimum and maximum. Setting both ends
// here asks for one repaint at most.
void Slider::setRange(int low, int high)
{
    if (low == m_lowValue && high == m_highValue)
        return;
    m_lowValue = low;
    m_highValue = high;
    update();
}

// Both ends count as inside: for 20 to 40, the value 40 is in range. The ends are not sorted, so
// with low = 70 and high = 30 no value is.
bool Slider::isInRange() const
{
    return m_lowValue <= value() && value() <= m_highValue;
}

bool Slider::event(QEvent *event)
{
    // Returning true here keeps these events from QSlider's handlers. Other events, such as
    // painting, still pass, and setValue() keeps working from code.
    if (m_readOnly) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            return true;
        default:
            break;
        }
    }
    return QSlider::event(event);
}

QRect Slider::rangeBarRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Asks the style where the handle would sit at a given value, using a copy of the option. The
    // bar thus follows the style's handle size and the slider's direction.
    auto handleAt = [&](int position) {
        QStyleOptionSlider o = option;
        o.sliderPosition = position;
        o.sliderValue = position;
        return style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, this);
    };
    const QRect low = handleAt(m_lowValue);
    const QRect high = handleAt(m_highValue);
    QRect groove
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    QRect bar;
    // The ends are ordered by pixel, not by value, because a higher value can have the smaller
    // coordinate, as on an ordinary vertical slider. The bar is 3 pixels thick: a groove centre at
    // y = 10 gives rows 9 to 11.
    if (orientation() == Qt::Horizontal) {
        const int left = qMin(low.center().x(), high.center().x());
        const int right = qMax(low.center().x(), high.center().x());
        bar = QRect(QPoint(left, groove.center().y() - 1), QPoint(right, groove.center().y() + 1));
    } else {
        const int top = qMin(low.center().y(), high.center().y());
        const int bottom = qMax(low.center().y(), high.center().y());
        bar = QRect(QPoint(groove.center().x() - 1, top), QPoint(groove.center().x() + 1, bottom));
    }
    groove.setRight(groove.right() - 1);
    return bar.intersected(groove);
}

void Slider::paintEvent(QPaintEvent *event)
{
    if (!m_displayRange) {
        QSlider::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);

    // The layers go from back to front: groove, range bar, then ticks and handle, so the bar never
    // covers the handle. The groove gets position 0 so that a style filling it up to the value
    // does not show the real value there.
    QStyleOptionSlider groove = option;
    groove.subControls = QStyle::SC_SliderGroove;
    groove.sliderPosition = 0;
    groove.sliderValue = 0;
    painter.drawComplexControl(QStyle::CC_Slider, groove);

    painter.setPen(Qt::NoPen);
    painter.setBrush(isInRange() ? Qt::green : Qt::red);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRoundedRect(rangeBarRect(), 1, 1, Qt::AbsoluteSize);

    // The handle is asked for in the style's disabled look, whether or not the widget is enabled.
    option.state &= ~QStyle::State_Enabled;
    option.subControls = QStyle::SC_SliderTickmarks | QStyle::SC_SliderHandle;
    if (tickPosition() == NoTicks)
        option.subControls = QStyle::SC_SliderHandle;
    painter.drawComplexControl(QStyle::CC_Slider, option);
}

} // namespace Utils
