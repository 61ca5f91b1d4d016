#include "gammacurvestamp.h"

#include <qwt_symbol.h>

#include <QPainter>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

GammaCurveStamp::GammaCurveStamp()
    : QwtPlotCurve(QString())
{ }

// The steps of QwtPlotCurve::drawSeries() over the whole series, with the
// pen and symbol of the series drawn.
void GammaCurveStamp::drawPoints(QPainter *painter, QwtScaleMap const &xMap,
                                 QwtScaleMap const &yMap, QRectF const &canvasRect, double const *x,
                                 double const *y, int count, QPen const &line,
                                 QwtSymbol const &symbol)
{
    if (count <= 0)
        return;
    setRawSamples(x, y, count);
    painter->save();
    painter->setPen(line);
    drawCurve(painter, QwtPlotCurve::Lines, xMap, yMap, canvasRect, 0, count - 1);
    painter->restore();
    if (symbol.style() != QwtSymbol::NoSymbol) {
        painter->save();
        drawSymbols(painter, symbol, xMap, yMap, canvasRect, 0, count - 1);
        painter->restore();
    }
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
