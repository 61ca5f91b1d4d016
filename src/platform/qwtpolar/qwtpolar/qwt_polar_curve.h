/*
 * Holds the style, pen and samples of a polar curve and declares how it draws itself. The
 * accessors accept a curve without data.
 */
#pragma once

#include "qwt_polar_item.h"
#include <qwt_point_polar.h>

#include <qwt_series_data.h>

#include <QPen>

// A curve through polar points, joined by lines in order (not closed).
class QwtPolarCurve : public QwtPolarItem
{
public:
    enum CurveStyle { NoCurve, Lines, UserCurve = 100 };

    QwtPolarCurve();
    explicit QwtPolarCurve(QString const &title);
    explicit QwtPolarCurve(QwtText const &title);
    ~QwtPolarCurve() override;

    int rtti() const override;

    void setStyle(CurveStyle style);
    CurveStyle style() const { return m_style; }

    void setPen(QPen const &pen);
    QPen const &pen() const { return m_pen; }

    // Takes the data; earlier data is deleted.
    void setData(QwtSeriesData<QwtPointPolar> *data);
    QwtSeriesData<QwtPointPolar> *data() const { return m_data; }
    // 0 without data.
    size_t dataSize() const;
    // Gives a default point without data; otherwise i goes to the series unchecked, so keep it
    // from 0 to dataSize() - 1.
    QwtPointPolar sample(int i) const;

    void draw(QPainter *painter, QwtScaleMap const &azimuthMap, QwtScaleMap const &radialMap,
              QPointF const &pole, double radius, QRectF const &canvasRect) const override;

private:
    CurveStyle m_style = Lines;
    QPen m_pen;
    // Owned; deleted by the destructor and when other data is set.
    QwtSeriesData<QwtPointPolar> *m_data = nullptr;
};
