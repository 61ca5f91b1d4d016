/*
 * Turns raw mouse events of a label into clicked() and hover() signals, and shows a pointing hand
 * while the pointer is over it.
 */
#include "clickablelabel.h"

ClickableLabel::ClickableLabel(QWidget *parent)
    : QLabel(parent)
{
    // Movement is reported while hovering, not only while dragging.
    setMouseTracking(true);
}

ClickableLabel::ClickableLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setMouseTracking(true);
}

// Whichever button is released counts as a click.
void ClickableLabel::mouseReleaseEvent(QMouseEvent *)
{
    emit clicked();
}

void ClickableLabel::mouseMoveEvent(QMouseEvent *)
{
    emit hover();
}

void ClickableLabel::enterEvent(QEvent *event)
{
    setCursor(Qt::PointingHandCursor);
    QLabel::enterEvent(event);
}

void ClickableLabel::leaveEvent(QEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QLabel::leaveEvent(event);
}
