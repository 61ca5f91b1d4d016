/*
 * Paints a curve in one pass over its samples, folding each run of neighbours that share a pixel
 * column into four points of a single polyline, while a short range goes to the base class.
 */
#include "columncurve.h"

#include <qwt_scale_map.h>
#include <qwt_series_data.h>

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

void ColumnCurve::drawLines(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                            QRectF const &canvasRect, int from, int to) const
{
    int const count = to - from + 1;
    // On an 800 pixel wide canvas a range under 3200 samples is drawn normally, as four points per
    // column would save nothing there.
    if (count < 4 * std::max(1, int(canvasRect.width()))) {
        QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, from, to);
        return;
    }
    QwtSeriesData<QPointF> const *series = data();
    QPolygonF line;
    line.reserve(4 * int(canvasRect.width()) + 4);
    int column = 0;
    bool open = false;
    QPointF first;
    QPointF lowest;
    QPointF highest;
    QPointF last;
    // Orders the two extremes by screen x, so the line does not double back inside a column when x
    // grows to the right.
    auto flush = [&] {
        if (!open)
            return;
        line << first;
        if (lowest.x() <= highest.x())
            line << lowest << highest;
        else
            line << highest << lowest;
        line << last;
    };
    for (int i = from; i <= to; ++i) {
        QPointF const sample = series->sample(size_t(i));
        QPointF const p(xMap.transform(sample.x()), yMap.transform(sample.y()));
        int const x = int(std::floor(p.x()));
        if (!open || x != column) {
            flush();
            column = x;
            open = true;
            first = lowest = highest = last = p;
            continue;
        }
        // Screen y grows downwards: "lowest" is the largest y.
        if (p.y() > lowest.y())
            lowest = p;
        if (p.y() < highest.y())
            highest = p;
        last = p;
    }
    // No later sample closes the last column, so it is written here.
    flush();
    painter->save();
    painter->setPen(pen());
    painter->setRenderHint(QPainter::Antialiasing, testRenderHint(RenderAntialiased));
    painter->drawPolyline(line);
    painter->restore();
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
