/*
 * Draws a sunken separator, HLine for horizontal and VLine otherwise.
 */
#include "lineframe.h"

LineFrame::LineFrame(Qt::Orientation orientation, QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    setFrameShadow(QFrame::Sunken);
}
