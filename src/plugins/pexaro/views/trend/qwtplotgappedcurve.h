#pragma once

#include "../viewsnamespace.h"

#include <qwt_plot_curve.h>

#include <QList>
#include <QPair>

namespace PEXARO_VIEWS_NAMESPACE {

// A curve that leaves gaps: samples the curve calls gaps are skipped and
// every run of other samples is drawn on its own, a run of one sample as
// its symbol. By default a sample is a gap when its y equals the gap value.
class QwtPlotGappedCurve : public QwtPlotCurve
{
public:
    explicit QwtPlotGappedCurve(double gapValue);
    QwtPlotGappedCurve(QwtText const &title, double gapValue);
    QwtPlotGappedCurve(QString const &title, double gapValue);

    double gapValue() const { return m_gapValue; }
    void setGapValue(double value) { m_gapValue = value; }

    // The runs [first, last] of samples from..to that are drawn.
    QList<QPair<int, int>> runs(int from, int to) const;

protected:
    virtual bool isGap(size_t i) const;
    void drawSeries(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                    QRectF const &canvasRect, int from, int to) const override;

private:
    double m_gapValue;
};

} // namespace PEXARO_VIEWS_NAMESPACE
