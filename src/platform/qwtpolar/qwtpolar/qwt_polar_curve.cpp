/*
 * Draws a series of polar samples as an open line. The series belongs to the curve, and setters
 * that change something report it through itemChanged(). draw() converts each sample with the two
 * scale maps and then places it around the pole.
 */
#include "qwt_polar_curve.h"

#include <qwt_scale_map.h>

#include <QPainter>
#include <QPolygonF>

QwtPolarCurve::QwtPolarCurve()
    : QwtPolarCurve(QwtText())
{ }

QwtPolarCurve::QwtPolarCurve(QString const &title)
    : QwtPolarCurve(QwtText(title))
{ }

QwtPolarCurve::QwtPolarCurve(QwtText const &title)
    : QwtPolarItem(title)
{
    // Above the grid's 10.
    setZ(20.0);
}

QwtPolarCurve::~QwtPolarCurve()
{
    delete m_data;
}

int QwtPolarCurve::rtti() const
{
    return Rtti_PolarCurve;
}

void QwtPolarCurve::setStyle(CurveStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    itemChanged();
}

void QwtPolarCurve::setPen(QPen const &pen)
{
    if (pen == m_pen)
        return;
    m_pen = pen;
    itemChanged();
}

void QwtPolarCurve::setData(QwtSeriesData<QwtPointPolar> *data)
{
    // Without this return, setting the same pointer again would delete the data and then keep it.
    if (data == m_data)
        return;
    delete m_data;
    m_data = data;
    itemChanged();
}

size_t QwtPolarCurve::dataSize() const
{
    return m_data ? m_data->size() : 0;
}

QwtPointPolar QwtPolarCurve::sample(int i) const
{
    return m_data ? m_data->sample(size_t(i)) : QwtPointPolar();
}

void QwtPolarCurve::draw(QPainter *painter, QwtScaleMap const &azimuthMap,
                         QwtScaleMap const &radialMap, QPointF const &pole, double,
                         QRectF const &) const
{
    // UserCurve also draws nothing here.
    if (m_style != Lines || !m_data)
        return;
    size_t const n = m_data->size();
    if (n == 0)
        return;
    QPolygonF polygon;
    polygon.reserve(int(n));
    for (size_t i = 0; i < n; ++i) {
        QwtPointPolar const point = m_data->sample(i);
        polygon << qwtPolar2Pos(pole, radialMap.transform(point.radius()),
                                azimuthMap.transform(point.azimuth()));
    }
    painter->setPen(m_pen);
    painter->setBrush(Qt::NoBrush);
    // A polyline of one point has no segment and would leave nothing visible.
    if (polygon.size() == 1)
        painter->drawPoint(polygon.first());
    else
        painter->drawPolyline(polygon);
}
