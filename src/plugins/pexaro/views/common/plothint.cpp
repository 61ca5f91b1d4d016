/*
 * Draws a text over a plot as long as the chart counts as empty. draw() and shownText() both ask
 * chartIsEmpty() anew at each call, so the hint leaves with the first replot after data arrives
 * and nobody has to hide it.
 */
#include "plothint.h"

#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <QColor>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

PlotHint::PlotHint(QString const &text)
{
    QwtText hint(text);
    hint.setRenderFlags(Qt::AlignCenter | Qt::TextWordWrap);
    hint.setColor(QColor(90, 90, 90));
    setText(hint);
    // Over the curves, grids and markers of any chart.
    setZ(1000.0);
}

QString PlotHint::shownText() const
{
    return isVisible() && chartIsEmpty() ? text().text() : QString();
}

QRectF PlotHint::textRect(QRectF const &rect, QSizeF const &) const
{
    return rect;
}

void PlotHint::setEmptyTest(std::function<bool()> test)
{
    m_emptyTest = std::move(test);
}

bool PlotHint::chartIsEmpty() const
{
    // A test that is set decides alone; the plot's curves are then not looked at.
    if (m_emptyTest)
        return m_emptyTest();
    QwtPlot const *chart = plot();
    if (!chart)
        return true;
    // The list is filtered by the curve type id, which is what allows the unchecked cast.
    for (QwtPlotItem const *item : chart->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        auto const *curve = static_cast<QwtPlotCurve const *>(item);
        // A hidden curve, or one without samples, leaves the chart empty.
        if (curve->isVisible() && curve->dataSize() > 0)
            return false;
    }
    return true;
}

void PlotHint::draw(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                    QRectF const &canvasRect) const
{
    if (chartIsEmpty())
        QwtPlotTextLabel::draw(painter, xMap, yMap, canvasRect);
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
