/*
 * Wraps Qwt's drawing of a curve in a hold on its data, released afterwards, so that the points of
 * one pass agree; data of another type is drawn without a hold.
 */
#include "rawpixelcurve.h"

#include "rawpixelchartdata.h"

namespace Visualization {

RawPixelCurve::RawPixelCurve()
    : QwtPlotCurve(QString())
{ }

RawPixelCurve::~RawPixelCurve() = default;

void RawPixelCurve::drawSeries(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                               QRectF const &canvasRect, int from, int to) const
{
    auto const *series = dynamic_cast<RawPixelChartData const *>(data());
    if (series)
        series->holdPixels();
    QwtPlotCurve::drawSeries(painter, xMap, yMap, canvasRect, from, to);
    if (series)
        series->releasePixels();
}

} // namespace Visualization
