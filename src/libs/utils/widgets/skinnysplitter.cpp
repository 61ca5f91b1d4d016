/*
 * Gives a splitter handles that look one pixel thick but are easier to grab. The splitter sets the
 * width and creates the handles; each handle then masks its painting to its contents rectangle
 * while still taking the mouse over its full area.
 */
#include "skinnysplitter.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

namespace Utils {

SkinnySplitter::SkinnySplitter(QWidget *parent)
    : QSplitter(parent)
{
    init();
}

SkinnySplitter::SkinnySplitter(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent)
{
    init();
}

void SkinnySplitter::init()
{
    // At a width of 1, QSplitter lays the handles out by their contents rectangle and lets the
    // margins lie over the neighbouring panes.
    setHandleWidth(1);
    setChildrenCollapsible(false);
    // A dynamic property, which a style or style sheet can query to recognise these splitters.
    setProperty("minisplitter", true);
}

QSplitterHandle *SkinnySplitter::createHandle()
{
    return new Internal::MiniSplitterHandle(orientation(), this);
}

namespace Internal {

MiniSplitterHandle::MiniSplitterHandle(Qt::Orientation orientation, QSplitter *parent)
    : QSplitterHandle(orientation, parent)
{
    setMask(QRegion(contentsRect()));
    // Without this the mask would cut off mouse events too, leaving only the thin line to grab.
    setAttribute(Qt::WA_MouseNoMask, true);
}

void MiniSplitterHandle::resizeEvent(QResizeEvent *event)
{
    // The margins come first because contentsRect(), and so the mask, depends on them. A handle 5
    // pixels wide keeps 5 - 2 - 2 = 1 visible column, at x = 2.
    if (orientation() == Qt::Horizontal)
        setContentsMargins(2, 0, 2, 0);
    else
        setContentsMargins(0, 2, 0, 2);
    setMask(QRegion(contentsRect()));
    QSplitterHandle::resizeEvent(event);
}

void MiniSplitterHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor firstEdge(145, 145, 145);
    const QColor secondEdge(142, 142, 142);
    const QColor start = QColor(252, 252, 252).darker(172);
    const QColor end = QColor(223, 223, 223).darker(172);
    const int w = width();
    const int h = height();
    if (orientation() == Qt::Vertical) {
        painter.setPen(firstEdge);
        painter.drawLine(0, 0, w, 0);
        painter.setPen(secondEdge);
        painter.drawLine(0, h - 1, w, h - 1);
        QLinearGradient gradient(QPointF(0, 0), QPointF(0, h - 3));
        gradient.setColorAt(0, start);
        gradient.setColorAt(1, end);
        painter.fillRect(QRect(QPoint(0, 1), QPoint(w - 1, h - 2)), gradient);
    } else {
        painter.setPen(firstEdge);
        painter.drawLine(0, 0, 0, h);
        painter.setPen(secondEdge);
        painter.drawLine(w - 1, 0, w - 1, h);
        QLinearGradient gradient(QPointF(0, 0), QPointF(w - 3, 0));
        gradient.setColorAt(0, start);
        gradient.setColorAt(1, end);
        // For w = 5 this fills x = 0 to 2 and so covers the column the mask leaves visible, at the
        // gradient's end colour.
        painter.fillRect(QRect(QPoint(0, 1), QPoint(w - 3, h)), gradient);
    }
}

} // namespace Internal
} // namespace Utils
