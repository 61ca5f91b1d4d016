#pragma once

#include "../viewsnamespace.h"

#include <corvane/model/imeasurement.h>

#include <qwt_plot_item.h>
#include <qwt_series_data.h>

#include <QBrush>
#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPolygonF>
#include <QVector>

#include <functional>

namespace Spectrane {
class Tristimulus;
}

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// The chromaticity of a tristimulus value in one of the four chart spaces
// (0 and 3 xy, 1 uv, 2 u'v').
QPointF chromaticity(int space, Spectrane::Tristimulus const &value);
// The observer of a space's reading values: 1 (10-degree) for space 3.
int observerOf(int space);
// The chromaticity of a row's current reading in the space; false when the
// row has no measurement with a full tristimulus value for the observer.
bool rowChromaticity(Application::IMeasurementPtr const &measurement, int space, QPointF *point,
                     QColor *color = nullptr);
// The measurement of a top-level row (its node's), or null.
Application::IMeasurementPtr rowMeasurement(QModelIndex const &index);

// The pre-rendered colour background over the unit square of the space.
class CIEImageItem : public QwtPlotItem
{
public:
    CIEImageItem();
    int rtti() const override { return 1000; }
    void setPixmap(QPixmap const &pixmap);
    // The picture is made by `load` when first drawn: a chart that is never
    // shown never decodes its background.
    void setPixmapSource(std::function<QPixmap()> load);
    QPixmap const &pixmap() const;
    void draw(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
              QRectF const &canvasRect) const override;

private:
    mutable QPixmap m_pixmap;
    mutable std::function<QPixmap()> m_load;
};

// A path in plot coordinates (loci, ticks, gamut triangles).
class CIEShapeItem : public QwtPlotItem
{
public:
    CIEShapeItem();
    int rtti() const override { return 999; }
    QRectF boundingRect() const override { return m_boundingRect; }
    void setPath(QPainterPath const &path);
    QPainterPath const &path() const { return m_path; }
    // A closed polygon.
    void setPolygon(QPolygonF const &polygon);
    void setPen(QPen const &pen);
    QPen const &pen() const { return m_pen; }
    void setBrush(QBrush const &brush);
    void setRenderTolerance(double tolerance);
    void draw(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
              QRectF const &canvasRect) const override;

private:
    QRectF m_boundingRect;
    double m_renderTolerance = 0.0;
    QPen m_pen;
    QBrush m_brush;
    QPainterPath m_path;
};

// One row's point: the measurement stays alive while its row has a point.
struct CIEPoint
{
    Application::IMeasurementPtr measurement;
    static QPointF const NULLCIEPoint;
};

// The rows with points, in insertion order. Each position is computed once
// for the space when the row comes (again for every row when the space
// changes), so a redraw of many points only reads them. Rows are known by
// their measurement rather than by persistent indexes: the model moves every
// persistent index below an inserted row, so thousands of them made each
// capture inserted in front slower than the last.
class CIESeriesData : public QwtSeriesData<QPointF>
{
public:
    size_t size() const override { return size_t(m_points.size()); }
    QPointF sample(size_t i) const override;
    QRectF boundingRect() const override { return QRectF(0, 0, 1, 1); }
    void setRectOfInterest(QRectF const &) override { }

    void setSpace(int space);
    int space() const { return m_space; }
    // Lists the row's measurement (once). False when it was listed already
    // and its position was computed again in place.
    bool insert(Application::IMeasurementPtr const &measurement);
    void remove(Application::IMeasurement const *measurement);
    void clear();

private:
    QPointF position(CIEPoint const &point) const;

    QVector<Application::IMeasurement const *> m_rows;
    QHash<Application::IMeasurement const *, CIEPoint> m_points;
    // Beside m_rows, one position per row.
    QVector<QPointF> m_positions;
    int m_space = 0;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
