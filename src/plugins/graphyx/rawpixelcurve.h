#pragma once

#include <qwt_plot_curve.h>

namespace Visualization {

// A raw-pixel curve: while it is drawn, its data (a RawPixelChartData)
// answers every point from one reading of the pixels.
class RawPixelCurve : public QwtPlotCurve
{
public:
    RawPixelCurve();
    ~RawPixelCurve() override;

protected:
    void drawSeries(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                    QRectF const &canvasRect, int from, int to) const override;
};

} // namespace Visualization
