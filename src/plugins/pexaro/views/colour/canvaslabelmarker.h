#pragma once

#include "../viewsnamespace.h"

#include <qwt_plot_marker.h>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// A chart's labelled point (a wavelength on the spectral locus, an
// illuminant's name) whose label stays inside the chart's canvas: on the
// side of its point its alignment asks, unless the label would leave the
// canvas there; then on the other side, and at the least inside the
// canvas's edge. Left of its point, "500" sat outside the CIE 1931 chart
// and read "00".
class CanvasLabelMarker : public QwtPlotMarker
{
public:
    CanvasLabelMarker();

protected:
    void drawLabel(QPainter *painter, QRectF const &canvasRect, QPointF const &pos) const override;

private:
    QRectF placedLabel(QSizeF const &size, QPointF const &pos, Qt::Alignment alignment) const;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
