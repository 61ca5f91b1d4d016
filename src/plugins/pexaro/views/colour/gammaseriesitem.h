#pragma once

#include "../viewsnamespace.h"

#include <qwt_plot_item.h>

#include <vector>

class QwtPlotCurve;

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// The gamma chart's curves as one item of its plot, drawn in the order they
// came, each as the plot draws a curve of its own. The plot holds one item
// whatever the number of series: clearing the chart or taking it down
// deletes the curves at once, where detaching each from the plot looked it
// up among all the others by its place in the drawing order.
class GammaSeriesItem : public QwtPlotItem
{
public:
    GammaSeriesItem();
    ~GammaSeriesItem() override;

    int rtti() const override;

    // Takes the curve, which is drawn after those before it.
    void add(QwtPlotCurve *curve);
    // Deletes the curve.
    void remove(QwtPlotCurve *curve);
    void clear();
    // Whether a shown curve holds a point.
    bool hasPoints() const;

    QRectF boundingRect() const override;
    void draw(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
              QRectF const &canvasRect) const override;

private:
    std::vector<QwtPlotCurve *> m_curves;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
