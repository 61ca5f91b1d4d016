#pragma once

#include "qwt_polar.h"
#include "qwt_polar_item.h"

#include <QPen>

class QwtRoundScaleDraw;
class QwtScaleDiv;

// The circles of the radius scale, the spokes of the azimuth scale, the
// outer azimuth axis with its labels and the four radius axes.
class QwtPolarGrid : public QwtPolarItem
{
public:
    QwtPolarGrid();
    ~QwtPolarGrid() override;

    int rtti() const override;

    // The pen of every grid line and axis.
    void setPen(QPen const &pen);

    void showGrid(int scaleId, bool show = true);
    bool isGridVisible(int scaleId) const;
    void showMinorGrid(int scaleId, bool show = true);
    bool isMinorGridVisible(int scaleId) const;
    void setMajorGridPen(int scaleId, QPen const &pen);
    QPen majorGridPen(int scaleId) const;
    void setMinorGridPen(int scaleId, QPen const &pen);
    QPen minorGridPen(int scaleId) const;

    void showAxis(int axisId, bool show = true);
    bool isAxisVisible(int axisId) const;
    void setAxisPen(int axisId, QPen const &pen);
    QPen axisPen(int axisId) const;

    // Takes the scale draw that labels the azimuth axis.
    void setAzimuthScaleDraw(QwtRoundScaleDraw *scaleDraw);
    QwtRoundScaleDraw const *azimuthScaleDraw() const;

    void draw(QPainter *painter, QwtScaleMap const &azimuthMap, QwtScaleMap const &radialMap,
              QPointF const &pole, double radius, QRectF const &canvasRect) const override;

private:
    // The circles of the radius scale, the spokes of the azimuth scale, the
    // radius axes with their tick values and the azimuth axis (the outer
    // circle with a label beside each major tick).
    void drawCircles(QPainter *painter, QwtScaleDiv const &radialDiv, QwtScaleMap const &radialMap,
                     QPointF const &pole) const;
    void drawSpokes(QPainter *painter, QwtScaleDiv const &azimuthDiv, QwtScaleMap const &azimuthMap,
                    QPointF const &pole, double radius) const;
    void drawRadiusAxes(QPainter *painter, QwtScaleDiv const &radialDiv,
                        QwtScaleMap const &radialMap, QPointF const &pole, double radius) const;
    void drawAzimuthAxis(QPainter *painter, QwtScaleDiv const &azimuthDiv,
                         QwtScaleMap const &azimuthMap, QPointF const &pole, double radius) const;

    struct GridData
    {
        bool visible = true;
        bool minorVisible = false;
        QPen majorPen;
        QPen minorPen;
    };
    struct AxisData
    {
        bool visible = false;
        QPen pen;
    };
    GridData m_grid[QwtPolar::ScaleCount];
    AxisData m_axes[QwtPolar::AxesCount];
    QwtRoundScaleDraw *m_azimuthScaleDraw;
};
