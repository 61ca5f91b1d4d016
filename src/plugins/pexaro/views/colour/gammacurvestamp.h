#pragma once

#include "../viewsnamespace.h"

#include <qwt_plot_curve.h>

class QwtSymbol;

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// One curve that draws the points of any series as a curve of their own
// draws them: lines in a pen, then a symbol at each point. It is attached
// to no plot and holds no points of its own: it reads those it is given
// while it draws them.
class GammaCurveStamp : public QwtPlotCurve
{
public:
    GammaCurveStamp();

    // What QwtPlotCurve::draw() draws for a curve of the `count` points
    // (x[i], y[i]) with this pen and this symbol, every other setting at
    // its default.
    void drawPoints(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                    QRectF const &canvasRect, double const *x, double const *y, int count,
                    QPen const &line, QwtSymbol const &symbol);
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
