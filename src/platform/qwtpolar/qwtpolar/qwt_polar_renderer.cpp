/*
 * Draws a plot through QwtPolarPlot::drawPlot, the same path the widget paints with, and leaves
 * the painter's state as it found it.
 */
#include "qwt_polar_renderer.h"

#include "qwt_polar_plot.h"

#include <QPaintDevice>
#include <QPainter>

QwtPolarRenderer::QwtPolarRenderer(QObject *parent)
    : QObject(parent)
{ }

QwtPolarRenderer::~QwtPolarRenderer() = default;

void QwtPolarRenderer::render(QwtPolarPlot *plot, QPainter *painter, QRectF const &rect) const
{
    if (!plot || !painter || !painter->isActive() || rect.isEmpty())
        return;
    painter->save();
    // The plot measures its title and margin with this font, so the text must be drawn with it
    // too.
    painter->setFont(plot->font());
    plot->drawPlot(painter, rect);
    painter->restore();
}

void QwtPolarRenderer::renderTo(QwtPolarPlot *plot, QPaintDevice &device) const
{
    QPainter painter(&device);
    render(plot, &painter, QRectF(0, 0, device.width(), device.height()));
}
