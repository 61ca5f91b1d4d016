#pragma once

#include "../viewsnamespace.h"

#include <qwt_plot_curve.h>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// A curve of symbols alone whose points can be drawn a range at a time over
// a picture that already holds the points before the range: drawing the
// points [from, to] paints exactly what a draw of all points paints for
// them. Qwt maps the points in chunks of 500 counted from the first drawn
// one and draws a pixel's symbol only for the first point of a chunk that
// lands on it; here the chunks are counted from the first point of the
// series whatever range is drawn, and a point whose pixel an earlier point
// of its chunk took is left out even when that point lies before the range.
// A draw of all points is the same as the plain curve's.
class AppendingScatterCurve : public QwtPlotCurve
{
public:
    AppendingScatterCurve();

protected:
    void drawSymbols(QPainter *painter, QwtSymbol const &symbol, QwtScaleMap const &xMap,
                     QwtScaleMap const &yMap, QRectF const &canvasRect, int from,
                     int to) const override;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
