/*
 * Shows the plot coordinates under the pointer in dark blue. The constructor fixes the axes and
 * pens; trackerTextF() takes the text the base class formats and adds a background to it.
 */
#include "plottracker.h"

#include <qwt_picker_machine.h>
#include <qwt_plot.h>
#include <qwt_text.h>

#include <QBrush>
#include <QColor>
#include <QPen>

namespace PEXARO_VIEWS_NAMESPACE {

PlotTracker::PlotTracker(QWidget *canvas)
    : QwtPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, QwtPicker::NoRubberBand, QwtPicker::AlwaysOn,
                    canvas)
{
    setRubberBandPen(QPen(QColor(Qt::darkBlue)));
    setTrackerPen(QPen(QColor(Qt::darkBlue)));
}

QwtText PlotTracker::trackerTextF(QPointF const &pos) const
{
    QwtText text = QwtPlotPicker::trackerTextF(pos);
    QColor background(Qt::white);
    // 200 of 255 is about 78% opaque, so what lies beneath still shows faintly.
    background.setAlpha(200);
    text.setBackgroundBrush(QBrush(background));
    return text;
}

} // namespace PEXARO_VIEWS_NAMESPACE
