#include "appendingscattercurve.h"

#include <qwt_painter.h>
#include <qwt_point_mapper.h>
#include <qwt_symbol.h>

#include <QPainter>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

namespace {

// Qwt's chunk of points mapped and weeded together.
int const chunkSize = 500;

} // namespace

AppendingScatterCurve::AppendingScatterCurve()
    : QwtPlotCurve(QString())
{
    setStyle(QwtPlotCurve::NoCurve);
}

void AppendingScatterCurve::drawSymbols(QPainter *painter, QwtSymbol const &symbol,
                                        QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                                        QRectF const &canvasRect, int from, int to) const
{
    // The mapping the plain curve uses: rounded where the painter aligns to
    // pixels, weeded when points are filtered, limited to what is painted.
    QwtPointMapper mapper;
    mapper.setFlag(QwtPointMapper::RoundPoints, QwtPainter::roundingAlignment(painter));
    mapper.setFlag(QwtPointMapper::WeedOutPoints, testPaintAttribute(QwtPlotCurve::FilterPoints));
    QRectF bounds = canvasRect;
    if (painter->hasClipping())
        bounds &= painter->clipBoundingRect();
    mapper.setBoundingRect(bounds);

    for (int chunk = from - from % chunkSize; chunk <= to; chunk += chunkSize) {
        int const last = qMin(chunk + chunkSize - 1, to);
        QPolygonF points = mapper.toPointsF(xMap, yMap, data(), chunk, last);
        // Weeding keeps the first point of each pixel in order, so the
        // points of the chunk drawn before the range are the first ones.
        if (chunk < from)
            points.remove(0, mapper.toPointsF(xMap, yMap, data(), chunk, from - 1).size());
        if (!points.isEmpty())
            symbol.drawSymbols(painter, points);
    }
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
