/*
 * Draws the circles, spokes, axes and labels of a polar plot and works out how much room the
 * labels need. Each scale has its own visibility flags and pens, as does each axis, and changes
 * are reported through itemChanged(). draw() takes the tick positions from the plot's scale
 * divisions. It shares labels() with reach() and leastRadius(), so the measured boxes are the
 * painted ones as long as the font is the same. Without a plot nothing is drawn or measured.
 */
#include "qwt_polar_grid.h"

#include "qwt_polar_plot.h"
#include <qwt_point_polar.h>

#include <qwt_round_scale_draw.h>
#include <qwt_scale_map.h>

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QtMath>

namespace {

// Between the outer circle and an azimuth label.
constexpr double AzimuthGap = 6.0;

// The direction of a radius axis, counter-clockwise from the right.
double axisAngle(int axis)
{
    switch (axis) {
    case QwtPolar::AxisTop:
        return M_PI / 2;
    case QwtPolar::AxisLeft:
        return M_PI;
    case QwtPolar::AxisBottom:
        return 3 * M_PI / 2;
    // The right axis, at angle 0.
    default:
        return 0.0;
    }
}

} // namespace

QwtPolarGrid::QwtPolarGrid()
    : QwtPolarItem(QwtText(QStringLiteral("Grid")))
    , m_azimuthScaleDraw(new QwtRoundScaleDraw)
{
    for (GridData &grid : m_grid) {
        grid.majorPen = QPen(Qt::SolidLine);
        grid.minorPen = QPen(Qt::DotLine);
    }
    m_axes[QwtPolar::AxisAzimuth].visible = true;
    // Below the 20 of the curves.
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

// Sets every pen at once, so the dotted default of the minor lines is lost; give single pens after
// this call, not before it.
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
    // An id outside the scales is ignored without a notification, here and in the other setters.
    if (scaleId < 0 || scaleId >= QwtPolar::ScaleCount)
        return;
    m_grid[scaleId].visible = show;
    itemChanged();
}

bool QwtPolarGrid::isGridVisible(int scaleId) const
{
    // The range tests come first so that the array is never indexed with a bad id.
    return scaleId >= 0 && scaleId < QwtPolar::ScaleCount && m_grid[scaleId].visible;
}

// Has an effect only while the scale's grid itself is shown, since draw() looks at the minor flag
// inside that condition.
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
    // Null is refused because labels() uses the scale draw without a check. The same pointer has
    // to be left alone too, or the delete below would destroy the object that is then kept.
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
    // Both scale divisions are used without a null check, so the plot must supply them.
    QwtScaleDiv const &azimuthDiv = *plot->scaleDiv(QwtPolar::ScaleAzimuth);
    QwtScaleDiv const &radialDiv = *plot->scaleDiv(QwtPolar::ScaleRadius);
    double const fullTurn = 2 * M_PI;

    // A spoke at 360 would repeat the one at 0.
    auto const spokes = [&](QList<double> const &ticks) {
        QList<double> angles;
        for (double v : ticks) {
            // Compares mapped angles rather than tick values, so it works for whatever range the
            // scale has.
            double const angle = azimuthMap.transform(v);
            bool repeated = false;
            // std::remainder() gives the distance to the nearest whole turn: for 0 and 2 pi that
            // is 0, and an angle just short of a full turn gives a tiny value instead of nearly 2
            // pi. The 1e-9 absorbs rounding.
            for (double a : angles)
                repeated = repeated || qAbs(std::remainder(a - angle, fullTurn)) < 1e-9;
            if (!repeated)
                angles << angle;
        }
        return angles;
    };

    // Otherwise the circles would be filled with whatever brush the painter still carries.
    painter->setBrush(Qt::NoBrush);
    // Circles of the radius scale, minor below major.
    GridData const &radial = m_grid[QwtPolar::ScaleRadius];
    if (radial.visible) {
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
            // A tick at the centre of the scale maps to radius 0, where there is no circle to
            // draw.
            if (r > 0.0)
                painter->drawEllipse(pole, r, r);
        }
    }
    // Spokes of the azimuth scale.
    GridData const &azimuth = m_grid[QwtPolar::ScaleAzimuth];
    if (azimuth.visible) {
        if (azimuth.minorVisible) {
            painter->setPen(azimuth.minorPen);
            for (double angle : spokes(azimuthDiv.ticks(QwtScaleDiv::MinorTick)))
                painter->drawLine(pole, qwtPolar2Pos(pole, radius, angle));
        }
        // Drawn after the minor spokes so that major lines end up on top where they meet.
        painter->setPen(azimuth.majorPen);
        for (double angle : spokes(azimuthDiv.ticks(QwtScaleDiv::MajorTick)))
            painter->drawLine(pole, qwtPolar2Pos(pole, radius, angle));
    }

    // The radius axes with their tick values.
    for (int const axis :
         { QwtPolar::AxisRight, QwtPolar::AxisTop, QwtPolar::AxisLeft, QwtPolar::AxisBottom }) {
        if (!m_axes[axis].visible)
            continue;
        painter->setPen(m_axes[axis].pen);
        // The line runs from the pole to the rim, whichever ticks the scale has.
        painter->drawLine(pole, qwtPolar2Pos(pole, radius, axisAngle(axis)));
        // Passing the painter's own font makes the boxes fit the text drawn into them.
        for (Label const &label : labels(axis, pole, radius, painter->font()))
            painter->drawText(label.box, Qt::AlignCenter, label.text.text());
    }
    // The azimuth axis: the outer circle with a label beside each major tick.
    if (m_axes[QwtPolar::AxisAzimuth].visible) {
        painter->setPen(m_axes[QwtPolar::AxisAzimuth].pen);
        painter->drawEllipse(pole, radius, radius);
        for (double v : azimuthDiv.ticks(QwtScaleDiv::MajorTick)) {
            double const angle = azimuthMap.transform(v);
            // The tick mark ends 4 beyond the rim, inside the gap of 6 that labels() leaves before
            // an azimuth label.
            painter->drawLine(qwtPolar2Pos(pole, radius, angle),
                              qwtPolar2Pos(pole, radius + 4.0, angle));
        }
        // Drawn through QwtText, so that attributes the scale draw gave the label are respected.
        for (Label const &label : labels(QwtPolar::AxisAzimuth, pole, radius, painter->font()))
            label.text.draw(painter, label.box);
    }
}

// Builds the label boxes of one axis for a given pole and radius. The radius need not be that of
// the widget, which lets reach() and leastRadius() try out sizes with the pole at the origin. The
// list is empty for a hidden axis or a bad id.
QList<QwtPolarGrid::Label> QwtPolarGrid::labels(int axisId, QPointF const &pole, double radius,
                                                QFont const &font) const
{
    QList<Label> labels;
    QwtPolarPlot const *plot = this->plot();
    if (!plot || !isAxisVisible(axisId))
        return labels;
    if (axisId == QwtPolar::AxisAzimuth) {
        QwtScaleMap const azimuthMap = plot->scaleMap(QwtPolar::ScaleAzimuth, radius);
        for (double v : plot->scaleDiv(QwtPolar::ScaleAzimuth)->ticks(QwtScaleDiv::MajorTick)) {
            QwtText const label = m_azimuthScaleDraw->label(v);
            // A scale draw can leave out a label by giving an empty text.
            if (label.isEmpty())
                continue;
            QSizeF const size = label.textSize(font);
            // Half the larger side keeps the box off the rim whichever side faces it. A label of
            // 30 by 12 is centred at radius + 6 + 15: at the right its near edge is 6 from the
            // rim, at the top 21 - 6 = 15.
            double const distance = radius + AzimuthGap + qMax(size.width(), size.height()) / 2.0;
            QRectF box(QPointF(), size);
            box.moveCenter(qwtPolar2Pos(pole, distance, azimuthMap.transform(v)));
            labels.append({ box, label });
        }
        return labels;
    }
    QwtScaleMap const radialMap = plot->scaleMap(QwtPolar::ScaleRadius, radius);
    QFontMetricsF const metrics(font);
    double const angle = axisAngle(axisId);
    for (double v : plot->scaleDiv(QwtPolar::ScaleRadius)->ticks(QwtScaleDiv::MajorTick)) {
        QString const text = QLocale().toString(v);
        QPointF const at = qwtPolar2Pos(pole, radialMap.transform(v), angle);
        QRectF box(QPointF(), metrics.size(0, text));
        // Moves the box down by half a line, so that its top edge, not its middle, lies at about
        // the tick and the axis line does not cross the number on the left and right axes.
        box.moveCenter(at + QPointF(0.0, metrics.height() / 2.0));
        // Numbers side by side with less than a space between them read as
        // one.
        QRectF const apart = box.adjusted(-metrics.horizontalAdvance(QLatin1Char(' ')), 0,
                                          metrics.horizontalAdvance(QLatin1Char(' ')), 0);
        // Only the last label kept is compared, which is enough because the ticks advance along
        // the axis. With a space of 4, boxes 20 wide and ticks 22 apart, the second box runs from
        // 22 to 42, is widened to 18 and meets the first, which ends at 20; the third starts at
        // 44, is widened to 40 and stays. On the top and bottom axes the heights decide.
        if (!labels.isEmpty() && apart.intersects(labels.last().box))
            continue;
        labels.append({ box, QwtText(text) });
    }
    return labels;
}

// Gives the largest distance by which a visible label can extend past the outer circle, rounded
// up. Hidden axes add nothing because labels() returns none for them. An azimuth label of 30 by 12
// counts as 6 + 30 = 36.
double QwtPolarGrid::reach(QFont const &font) const
{
    if (!plot())
        return 0.0;
    double farthest = 0.0;
    // An azimuth label's centre lies beyond the rim by the gap and half its
    // larger side; the label reaches at most half its larger side farther,
    // on a canvas of any size.
    for (Label const &label : labels(QwtPolar::AxisAzimuth, QPointF(), 100.0, font))
        farthest = qMax(farthest, AzimuthGap + qMax(label.box.width(), label.box.height()));
    // A radius axis's labels lie as far beyond the rim on any canvas: the
    // last one is centred on it.
    double const radius = 200.0;
    // With the pole at the origin, the largest coordinate of a corner less the radius is the
    // overhang. A number 24 wide centred on the rim of the right axis ends at 212 and counts 12. A
    // negative overhang leaves the result as it was.
    for (int axis :
         { QwtPolar::AxisRight, QwtPolar::AxisTop, QwtPolar::AxisLeft, QwtPolar::AxisBottom })
        for (Label const &label : labels(axis, QPointF(), radius, font))
            for (QPointF const corner : { label.box.topLeft(), label.box.topRight(),
                                          label.box.bottomLeft(), label.box.bottomRight() })
                farthest = qMax(farthest, qMax(qAbs(corner.x()), qAbs(corner.y())) - radius);
    return qCeil(farthest);
}

double QwtPolarGrid::leastRadius(QFont const &font) const
{
    if (!plot() || !isAxisVisible(QwtPolar::AxisAzimuth))
        return 0.0;
    // The least whole radius at which no two azimuth labels overlap (the
    // labels of a longer circle lie farther apart).
    for (int radius = 1; radius < 4000; ++radius) {
        // The font fixes the size of the boxes; only their distance from each other grows with the
        // radius.
        QList<Label> const around = labels(QwtPolar::AxisAzimuth, QPointF(), radius, font);
        bool apart = true;
        // Compares all pairs, not just neighbours in the list, because the last label is next to
        // the first on the circle. With fewer than two labels the first radius already passes.
        for (int i = 0; i < around.size() && apart; ++i)
            for (int j = i + 1; j < around.size() && apart; ++j)
                apart = !around.at(i).box.intersects(around.at(j).box);
        if (apart)
            return radius;
    }
    // Reached when some pair overlaps at every radius tried, as two labels at the same angle do.
    return 4000.0;
}
