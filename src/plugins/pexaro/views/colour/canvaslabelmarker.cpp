#include "canvaslabelmarker.h"

#include <qwt_symbol.h>
#include <qwt_text.h>

#include <QPainter>
#include <QPen>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

namespace {

// The alignment with its side on one axis turned to the other side.
Qt::Alignment turned(Qt::Alignment alignment, Qt::AlignmentFlag one, Qt::AlignmentFlag other)
{
    if (alignment & one)
        return (alignment & ~Qt::Alignment(one)) | other;
    if (alignment & other)
        return (alignment & ~Qt::Alignment(other)) | one;
    return alignment;
}

} // namespace

CanvasLabelMarker::CanvasLabelMarker()
    : QwtPlotMarker(QString())
{ }

// Where the marker's own drawing puts a label of that size by the point:
// beside it on the sides the alignment names, past the symbol and the
// spacing, and centred on it on an axis the alignment names no side of.
QRectF CanvasLabelMarker::placedLabel(QSizeF const &size, QPointF const &pos,
                                      Qt::Alignment alignment) const
{
    QSizeF half(0.0, 0.0);
    if (symbol() && symbol()->style() != QwtSymbol::NoSymbol)
        half = (symbol()->size() + QSizeF(1.0, 1.0)) / 2.0;
    qreal pen = linePen().widthF() / 2.0;
    if (pen == 0.0)
        pen = 0.5;
    qreal const xOff = qMax(pen, half.width()) + spacing();
    qreal const yOff = qMax(pen, half.height()) + spacing();
    QRectF place(QPointF(), size);
    if (alignment & Qt::AlignLeft)
        place.moveRight(pos.x() - xOff);
    else if (alignment & Qt::AlignRight)
        place.moveLeft(pos.x() + xOff);
    else
        place.moveLeft(pos.x() - size.width() / 2.0);
    if (alignment & Qt::AlignTop)
        place.moveBottom(pos.y() - yOff);
    else if (alignment & Qt::AlignBottom)
        place.moveTop(pos.y() + yOff);
    else
        place.moveTop(pos.y() - size.height() / 2.0);
    return place;
}

void CanvasLabelMarker::drawLabel(QPainter *painter, QRectF const &canvasRect,
                                  QPointF const &pos) const
{
    QwtText const text = label();
    if (text.isEmpty())
        return;
    QSizeF const size = text.textSize(painter->font());
    Qt::Alignment const asked = labelAlignment();
    QRectF place = placedLabel(size, pos, asked);
    bool const acrossOut = place.left() < canvasRect.left() || place.right() > canvasRect.right();
    bool const upOut = place.top() < canvasRect.top() || place.bottom() > canvasRect.bottom();
    if (acrossOut) {
        QRectF const other = placedLabel(size, pos, turned(asked, Qt::AlignLeft, Qt::AlignRight));
        if (other.left() >= canvasRect.left() && other.right() <= canvasRect.right())
            place.moveLeft(other.left());
    }
    if (upOut) {
        QRectF const other = placedLabel(size, pos, turned(asked, Qt::AlignTop, Qt::AlignBottom));
        if (other.top() >= canvasRect.top() && other.bottom() <= canvasRect.bottom())
            place.moveTop(other.top());
    }
    // A canvas too small for it on either side: at its edge.
    place.moveLeft(qMax(canvasRect.left(), qMin(place.left(), canvasRect.right() - size.width())));
    place.moveTop(qMax(canvasRect.top(), qMin(place.top(), canvasRect.bottom() - size.height())));
    text.draw(painter, place);
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
