#include "gammaseriesitem.h"

#include <qwt_interval.h>
#include <qwt_plot_curve.h>

#include <QPainter>

#include <algorithm>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

GammaSeriesItem::GammaSeriesItem()
{
    // Where the curves stood among the plot's items, and what of them the
    // plot takes into its scales.
    setZ(QwtPlotCurve().z());
    setItemAttribute(QwtPlotItem::AutoScale, true);
    setItemAttribute(QwtPlotItem::Legend, false);
}

GammaSeriesItem::~GammaSeriesItem()
{
    clear();
}

int GammaSeriesItem::rtti() const
{
    return QwtPlotItem::Rtti_PlotUserItem + 7;
}

void GammaSeriesItem::add(QwtPlotCurve *curve)
{
    m_curves.push_back(curve);
}

void GammaSeriesItem::remove(QwtPlotCurve *curve)
{
    auto const found = std::find(m_curves.begin(), m_curves.end(), curve);
    if (found == m_curves.end())
        return;
    m_curves.erase(found);
    delete curve;
}

void GammaSeriesItem::clear()
{
    std::vector<QwtPlotCurve *> curves;
    curves.swap(m_curves);
    for (QwtPlotCurve *curve : curves)
        delete curve;
}

bool GammaSeriesItem::hasPoints() const
{
    return std::any_of(m_curves.cbegin(), m_curves.cend(), [](QwtPlotCurve const *curve) {
        return curve->isVisible() && curve->dataSize() > 0;
    });
}

// The extent the plot's scales would take from the curves each on their own.
QRectF GammaSeriesItem::boundingRect() const
{
    QwtInterval x;
    QwtInterval y;
    for (QwtPlotCurve const *curve : m_curves) {
        if (!curve->isVisible())
            continue;
        QRectF const rect = curve->boundingRect();
        if (rect.width() >= 0.0)
            x |= QwtInterval(rect.left(), rect.right());
        if (rect.height() >= 0.0)
            y |= QwtInterval(rect.top(), rect.bottom());
    }
    if (!x.isValid() && !y.isValid())
        return QRectF(1.0, 1.0, -2.0, -2.0);
    QRectF rect(1.0, 1.0, -2.0, -2.0);
    if (x.isValid()) {
        rect.setLeft(x.minValue());
        rect.setRight(x.maxValue());
    }
    if (y.isValid()) {
        rect.setTop(y.minValue());
        rect.setBottom(y.maxValue());
    }
    return rect;
}

void GammaSeriesItem::draw(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                           QRectF const &canvasRect) const
{
    for (QwtPlotCurve const *curve : m_curves) {
        if (!curve->isVisible())
            continue;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing,
                               curve->testRenderHint(QwtPlotItem::RenderAntialiased));
        curve->draw(painter, xMap, yMap, canvasRect);
        painter->restore();
    }
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
