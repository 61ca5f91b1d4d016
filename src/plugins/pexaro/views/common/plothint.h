#pragma once

#include "../viewsnamespace.h"

#include <qwt_plot_textlabel.h>

#include <QString>

#include <functional>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// What a chart needs, written over its canvas while it draws nothing: the
// kind of measurement to capture so that it shows one. Grey, centred and
// wrapped to the canvas, whatever its width; drawn only while no curve of
// the chart holds a point, so that it never lies over a drawing.
class PlotHint : public QwtPlotTextLabel
{
public:
    explicit PlotHint(QString const &text);

    // The hint's text while it is drawn, else empty.
    QString shownText() const;
    // Whether the chart draws nothing, for a chart that draws its curves
    // otherwise than as curve items of its plot; null for the plot's curves.
    void setEmptyTest(std::function<bool()> test);

protected:
    // The whole canvas: the base class would place the text's one-line
    // size, wider than a narrow canvas.
    QRectF textRect(QRectF const &rect, QSizeF const &textSize) const override;
    void draw(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
              QRectF const &canvasRect) const override;

private:
    bool chartIsEmpty() const;

    std::function<bool()> m_emptyTest;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
