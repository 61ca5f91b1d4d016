#include "qwt_polar_grid.h"

#include "qwt_polar_plot.h"
#include <qwt_point_polar.h>

#include <qwt_round_scale_draw.h>
#include <qwt_scale_map.h>

#include <QFontMetricsF>
#include <QPainter>

QwtPolarGrid::QwtPolarGrid()
    : QwtPolarItem(QwtText(QStringLiteral("Grid")))
    , m_azimuthScaleDraw(new QwtRoundScaleDraw)
{
    for (GridData &grid : m_grid) {
        grid.majorPen = QPen(Qt::SolidLine);
        grid.minorPen = QPen(Qt::DotLine);
    }
    m_axes[QwtPolar::AxisAzimuth].visible = true;
    setZ(10.0);
    setRenderHint(RenderAntialiased, true);
}

QwtPolarGrid::~QwtPolarGrid()
{
    delete m_azimuthScaleDraw;
}

int QwtPolarGrid::rtti() const
{
    return Rtti_PolarGrid;
}

void QwtPolarGrid::setPen(QPen const &pen)
{
    for (GridData &grid : m_grid) {
        grid.majorPen = pen;
        grid.minorPen = pen;
    }
    for (AxisData &axis : m_axes)
        axis.pen = pen;
    itemChanged();
}

void QwtPolarGrid::showGrid(int scaleId, bool show)
{
    if (scaleId < 0 || scaleId >= QwtPolar::ScaleCount)
        return;
    m_grid[scaleId].visible = show;
    itemChanged();
}

bool QwtPolarGrid::isGridVisible(int scaleId) const
{
    return scaleId >= 0 && scaleId < QwtPolar::ScaleCount && m_grid[scaleId].visible;
}

void QwtPolarGrid::showMinorGrid(int scaleId, bool show)
{
    if (scaleId < 0 || scaleId >= QwtPolar::ScaleCount)
        return;
    m_grid[scaleId].minorVisible = show;
    itemChanged();
}

bool QwtPolarGrid::isMinorGridVisible(int scaleId) const
{
    return scaleId >= 0 && scaleId < QwtPolar::ScaleCount && m_grid[scaleId].minorVisible;
}

void QwtPolarGrid::setMajorGridPen(int scaleId, QPen const &pen)
{
    if (scaleId < 0 || scaleId >= QwtPolar::ScaleCount)
        return;
    m_grid[scaleId].majorPen = pen;
    itemChanged();
}

QPen QwtPolarGrid::majorGridPen(int scaleId) const
{
    return scaleId >= 0 && scaleId < QwtPolar::ScaleCount ? m_grid[scaleId].majorPen : QPen();
}

void QwtPolarGrid::setMinorGridPen(int scaleId, QPen const &pen)
{
    if (scaleId < 0 || scaleId >= QwtPolar::ScaleCount)
        return;
    m_grid[scaleId].minorPen = pen;
    itemChanged();
}

QPen QwtPolarGrid::minorGridPen(int scaleId) const
{
    return scaleId >= 0 && scaleId < QwtPolar::ScaleCount ? m_grid[scaleId].minorPen : QPen();
}

void QwtPolarGrid::showAxis(int axisId, bool show)
{
    if (axisId < 0 || axisId >= QwtPolar::AxesCount)
        return;
    m_axes[axisId].visible = show;
    itemChanged();
}

bool QwtPolarGrid::isAxisVisible(int axisId) const
{
    return axisId >= 0 && axisId < QwtPolar::AxesCount && m_axes[axisId].visible;
}

void QwtPolarGrid::setAxisPen(int axisId, QPen const &pen)
{
    if (axisId < 0 || axisId >= QwtPolar::AxesCount)
        return;
    m_axes[axisId].pen = pen;
    itemChanged();
}

QPen QwtPolarGrid::axisPen(int axisId) const
{
    return axisId >= 0 && axisId < QwtPolar::AxesCount ? m_axes[axisId].pen : QPen();
}

void QwtPolarGrid::setAzimuthScaleDraw(QwtRoundScaleDraw *scaleDraw)
{
    if (!scaleDraw || scaleDraw == m_azimuthScaleDraw)
        return;
    delete m_azimuthScaleDraw;
    m_azimuthScaleDraw = scaleDraw;
    itemChanged();
}

QwtRoundScaleDraw const *QwtPolarGrid::azimuthScaleDraw() const
{
    return m_azimuthScaleDraw;
}

void QwtPolarGrid::draw(QPainter *painter, QwtScaleMap const &azimuthMap,
                        QwtScaleMap const &radialMap, QPointF const &pole, double radius,
                        QRectF const &) const
{
    QwtPolarPlot const *plot = this->plot();
    if (!plot)
        return;
    QwtScaleDiv const &azimuthDiv = *plot->scaleDiv(QwtPolar::ScaleAzimuth);
    QwtScaleDiv const &radialDiv = *plot->scaleDiv(QwtPolar::ScaleRadius);
    painter->setBrush(Qt::NoBrush);
    drawCircles(painter, radialDiv, radialMap, pole);
    drawSpokes(painter, azimuthDiv, azimuthMap, pole, radius);
    drawRadiusAxes(painter, radialDiv, radialMap, pole, radius);
    if (m_axes[QwtPolar::AxisAzimuth].visible)
        drawAzimuthAxis(painter, azimuthDiv, azimuthMap, pole, radius);
}

void QwtPolarGrid::drawCircles(QPainter *painter, QwtScaleDiv const &radialDiv,
                               QwtScaleMap const &radialMap, QPointF const &pole) const
{
    // Minor below major.
    GridData const &radial = m_grid[QwtPolar::ScaleRadius];
    if (!radial.visible)
        return;
    if (radial.minorVisible) {
        painter->setPen(radial.minorPen);
        for (double v : radialDiv.ticks(QwtScaleDiv::MinorTick)) {
            double const r = radialMap.transform(v);
            painter->drawEllipse(pole, r, r);
        }
    }
    painter->setPen(radial.majorPen);
    for (double v : radialDiv.ticks(QwtScaleDiv::MajorTick)) {
        double const r = radialMap.transform(v);
        if (r > 0.0)
            painter->drawEllipse(pole, r, r);
    }
}

void QwtPolarGrid::drawSpokes(QPainter *painter, QwtScaleDiv const &azimuthDiv,
                              QwtScaleMap const &azimuthMap, QPointF const &pole,
                              double radius) const
{
    GridData const &azimuth = m_grid[QwtPolar::ScaleAzimuth];
    if (!azimuth.visible)
        return;
    // A spoke at 360 would repeat the one at 0.
    double const fullTurn = 2 * M_PI;
    auto const spokes = [&](QList<double> const &ticks) {
        QList<double> angles;
        for (double v : ticks) {
            double const angle = azimuthMap.transform(v);
            bool repeated = false;
            for (double a : angles)
                repeated = repeated || qAbs(std::remainder(a - angle, fullTurn)) < 1e-9;
            if (!repeated)
                angles << angle;
        }
        return angles;
    };
    if (azimuth.minorVisible) {
        painter->setPen(azimuth.minorPen);
        for (double angle : spokes(azimuthDiv.ticks(QwtScaleDiv::MinorTick)))
            painter->drawLine(pole, qwtPolar2Pos(pole, radius, angle));
    }
    painter->setPen(azimuth.majorPen);
    for (double angle : spokes(azimuthDiv.ticks(QwtScaleDiv::MajorTick)))
        painter->drawLine(pole, qwtPolar2Pos(pole, radius, angle));
}

void QwtPolarGrid::drawRadiusAxes(QPainter *painter, QwtScaleDiv const &radialDiv,
                                  QwtScaleMap const &radialMap, QPointF const &pole,
                                  double radius) const
{
    QFontMetricsF const metrics(painter->font());
    struct RadiusAxis
    {
        int id;
        double angle;
    };
    RadiusAxis const radiusAxes[] = { { QwtPolar::AxisRight, 0.0 },
                                      { QwtPolar::AxisTop, M_PI / 2 },
                                      { QwtPolar::AxisLeft, M_PI },
                                      { QwtPolar::AxisBottom, 3 * M_PI / 2 } };
    for (RadiusAxis const &axis : radiusAxes) {
        if (!m_axes[axis.id].visible)
            continue;
        painter->setPen(m_axes[axis.id].pen);
        painter->drawLine(pole, qwtPolar2Pos(pole, radius, axis.angle));
        for (double v : radialDiv.ticks(QwtScaleDiv::MajorTick)) {
            QString const text = QLocale().toString(v);
            QPointF const at = qwtPolar2Pos(pole, radialMap.transform(v), axis.angle);
            QRectF box(QPointF(), metrics.size(0, text));
            box.moveCenter(
                at + QPointF(axis.id == QwtPolar::AxisLeft ? 0.0 : 0.0, metrics.height() / 2.0));
            painter->drawText(box, Qt::AlignCenter, text);
        }
    }
}

void QwtPolarGrid::drawAzimuthAxis(QPainter *painter, QwtScaleDiv const &azimuthDiv,
                                   QwtScaleMap const &azimuthMap, QPointF const &pole,
                                   double radius) const
{
    painter->setPen(m_axes[QwtPolar::AxisAzimuth].pen);
    painter->drawEllipse(pole, radius, radius);
    for (double v : azimuthDiv.ticks(QwtScaleDiv::MajorTick)) {
        double const angle = azimuthMap.transform(v);
        painter->drawLine(qwtPolar2Pos(pole, radius, angle),
                          qwtPolar2Pos(pole, radius + 4.0, angle));
        QwtText const label = m_azimuthScaleDraw->label(v);
        if (label.isEmpty())
            continue;
        QSizeF const size = label.textSize(painter->font());
        double const distance = radius + 6.0 + qMax(size.width(), size.height()) / 2.0;
        QRectF box(QPointF(), size);
        box.moveCenter(qwtPolar2Pos(pole, distance, angle));
        label.draw(painter, box);
    }
}
