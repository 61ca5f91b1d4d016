/*
 * Slides the current page out while another slides in. The next, previous and index calls all end
 * in slideInWgt(), which places the new page beside the old one and animates both positions. The
 * current index changes only in animationDoneSlot(), when the animation ends. Until then m_active
 * makes further requests return at once; they are not queued.
 */
#include "slidingstackedwidget.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

SlidingStackedWidget::SlidingStackedWidget(QWidget *parent)
    : QStackedWidget(parent)
{ }

void SlidingStackedWidget::setSpeed(int speed)
{
    m_speed = speed;
}

void SlidingStackedWidget::setAnimation(QEasingCurve::Type animationType)
{
    m_animationType = animationType;
}

void SlidingStackedWidget::setVerticalMode(bool vertical)
{
    m_vertical = vertical;
}

void SlidingStackedWidget::setWrap(bool wrap)
{
    m_wrap = wrap;
}

void SlidingStackedWidget::slideInNext()
{
    const int now = currentIndex();
    if (m_wrap || now < count() - 1)
        slideInIdx(now + 1);
}

void SlidingStackedWidget::slideInPrev()
{
    const int now = currentIndex();
    if (m_wrap || now > 0)
        slideInIdx(now - 1);
}

void SlidingStackedWidget::slideInIdx(int index, t_direction direction)
{
    // An empty stack must leave here, since the modulo below would divide by zero.
    if (count() == 0)
        return;
    // Past either end the index wraps and the direction is forced. With 3 pages, index 3 becomes 0
    // and -1 becomes 2. Judged by index alone, going from 2 to 0 would slide backwards.
    if (index > count() - 1) {
        direction = m_vertical ? TOP2BOTTOM : RIGHT2LEFT;
        index = index % count();
    } else if (index < 0) {
        direction = m_vertical ? BOTTOM2TOP : LEFT2RIGHT;
        index = (index + count()) % count();
    }
    slideInWgt(widget(index), direction);
}

void SlidingStackedWidget::slideInWgt(QWidget *newWidget, t_direction direction)
{
    if (m_active || !newWidget || indexOf(newWidget) < 0)
        return;
    m_active = true;

    const int now = currentIndex();
    const int next = indexOf(newWidget);
    // The flag has to be cleared on this way out, or every later slide would be refused.
    if (now == next) {
        m_active = false;
        return;
    }
    if (direction == AUTOMATIC) {
        if (now < next)
            direction = m_vertical ? TOP2BOTTOM : RIGHT2LEFT;
        else
            direction = m_vertical ? BOTTOM2TOP : LEFT2RIGHT;
    }

    const int w = frameRect().width();
    const int h = frameRect().height();
    // A page that has been hidden may still have an old size, so it gets the frame's size before
    // it is shown.
    widget(next)->setGeometry(0, 0, w, h);

    int dx = 0;
    int dy = 0;
    switch (direction) {
    case LEFT2RIGHT:
        dx = w;
        break;
    case RIGHT2LEFT:
        dx = -w;
        break;
    case TOP2BOTTOM:
        dy = h;
        break;
    case BOTTOM2TOP:
        dy = -h;
        break;
    case AUTOMATIC:
        break;
    }
    // Both pages travel by this offset. For RIGHT2LEFT and a width of 400 it is -400: the new page
    // goes from x = 400 to 0, the old one from 0 to -400.
    const QPoint offset(dx, dy);
    const QPoint nextPosition = widget(next)->pos();
    const QPoint nowPosition = widget(now)->pos();
    m_nowPosition = nowPosition;

    // Moved before it is shown, so that it does not flash at its final place.
    widget(next)->move(nextPosition - offset);
    widget(next)->show();
    widget(next)->raise();

    auto *outgoing = new QPropertyAnimation(widget(now), "pos");
    outgoing->setDuration(m_speed);
    outgoing->setEasingCurve(m_animationType);
    outgoing->setStartValue(nowPosition);
    outgoing->setEndValue(nowPosition + offset);

    auto *incoming = new QPropertyAnimation(widget(next), "pos");
    incoming->setDuration(m_speed);
    incoming->setEasingCurve(m_animationType);
    incoming->setStartValue(nextPosition - offset);
    incoming->setEndValue(nextPosition);

    // The group owns both animations, so deleting it when it stops frees them as well.
    auto *group = new QParallelAnimationGroup(this);
    group->addAnimation(outgoing);
    group->addAnimation(incoming);
    m_now = now;
    m_next = next;
    connect(group, &QParallelAnimationGroup::finished, this,
            &SlidingStackedWidget::animationDoneSlot);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void SlidingStackedWidget::animationDoneSlot()
{
    // The old page is hidden before it returns to its resting place, so the jump is not seen.
    // m_active is cleared before the signal, which lets a connected slot start the next slide.
    setCurrentIndex(m_next);
    widget(m_now)->hide();
    widget(m_now)->move(m_nowPosition);
    m_active = false;
    emit animationFinished();
}
