#pragma once

#include "qwt_polar.h"
#include "qwt_polar_item.h"

#include <QList>
#include <QPen>

class QwtRoundScaleDraw;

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

    // A label of an axis where the grid draws it.
    struct Label
    {
        QRectF box;
        QwtText text;
    };
    // The labels of `axisId` drawn around `pole` on a canvas of `radius`
    // with `font` (none for an axis not shown): the azimuth's beside the
    // outer circle, a radius axis's along its line, leaving out each that
    // would overlap the one before it (a radius's values read as well
    // from fewer labels; the azimuth's each name a direction, and the plot
    // keeps them room, leastRadius()).
    QList<Label> labels(int axisId, QPointF const &pole, double radius, QFont const &font) const;

    double reach(QFont const &font) const override;
    double leastRadius(QFont const &font) const override;

    void draw(QPainter *painter, QwtScaleMap const &azimuthMap, QwtScaleMap const &radialMap,
              QPointF const &pole, double radius, QRectF const &canvasRect) const override;

private:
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
