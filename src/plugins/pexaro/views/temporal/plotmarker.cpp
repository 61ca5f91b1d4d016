/*
 * Sets up the hidden, dashed marker lines of the temporal charts, a helper that recolours such
 * lines, and a zoomer whose position text stays readable over the curves.
 */
#include "plotmarker.h"

#include <qwt_text.h>

#include <QBrush>
#include <QColor>
#include <QPen>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

PlotMarker::PlotMarker(QString const &title, QwtPlotMarker::LineStyle style)
{
    setTitle(title);
    // Just above Qwt's default for a grid, 10, and below that for curves, 20, so the line is drawn
    // over the grid and under the curves.
    setZ(11.0);
    setLineStyle(style);
    setLabelAlignment(Qt::AlignLeft | Qt::AlignBottom);
    QPen pen(QBrush(Qt::black, Qt::SolidPattern), 0.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    setLinePen(pen);
    // Whoever creates a marker has to show it.
    hide();
}

void setMarkerLinePen(QwtPlotMarker *marker, QColor const &color)
{
    if (!marker)
        return;
    // Works on a copy, so the caller's colour keeps its alpha.
    QColor c(color);
    c.setAlpha(100);
    marker->setLinePen(
        QPen(QBrush(c, Qt::SolidPattern), 0.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
}

Zoomer::Zoomer(QWidget *canvas)
    : ScrollZoomer(canvas)
{
    setTrackerMode(QwtPicker::AlwaysOn);
    setRubberBandPen(QColor(Qt::red));
}

QwtText Zoomer::trackerTextF(QPointF const &position) const
{
    QColor background(Qt::white);
    background.setAlpha(200);
    QwtText text = QwtPlotZoomer::trackerTextF(position);
    text.setBackgroundBrush(QBrush(background, Qt::SolidPattern));
    return text;
}

void Zoomer::rescale()
{
    ScrollZoomer::rescale();
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
