#pragma once

#include "../viewsnamespace.h"

#include <qwt_plot_curve.h>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// A line curve for records far longer than a chart is wide: where many
// samples fall on one pixel column only that column's first, lowest,
// highest and last sample are drawn, which paints the same pixels in a
// fraction of the time. Shorter curves are drawn as usual.
class ColumnCurve : public QwtPlotCurve
{
public:
    explicit ColumnCurve(QString const &title = QString())
        : QwtPlotCurve(title)
    { }

protected:
    void drawLines(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                   QRectF const &canvasRect, int from, int to) const override;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
