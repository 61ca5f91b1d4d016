/*
 * Splits the painting of a plot canvas at one curve, so that a long series need not be drawn
 * afresh for each new point. drawCanvas does the work: it draws everything plainly, rebuilds the
 * kept picture, or copies that picture and adds the points that came since. Replots, canvas events
 * and a new top curve steer this choice by clearing the validity flag, while the stored geometry
 * and point count catch the remaining changes. Items above the curve are painted after the picture
 * is stored, so they stay out of it.
 */
#include "layeredplot.h"

#include "appendingscattercurve.h"

#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

#include <QEvent>
#include <QPainter>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

bool LayeredPlot::Geometry::operator==(Geometry const &other) const
{
    return deviceSize == other.deviceSize && devicePixelRatio == other.devicePixelRatio
        && canvasRect == other.canvasRect && maps == other.maps;
}

LayeredPlot::LayeredPlot(QWidget *parent)
    : Plot(parent)
{ }

LayeredPlot::~LayeredPlot() = default;

void LayeredPlot::setLayerTop(AppendingScatterCurve *curve)
{
    // A picture kept for the former curve may hold other items than those up to the new one, so
    // the next paint has to start afresh.
    m_top = curve;
    m_layerValid = false;
    m_layer = QPixmap();
}

void LayeredPlot::replotAppended()
{
    m_appending = true;
    replot();
    m_appending = false;
}

void LayeredPlot::replot()
{
    // A plain replot may follow a change to items or values that neither the geometry nor the
    // point count would show, so only the flag set in replotAppended spares the picture.
    if (!m_appending)
        m_layerValid = false;
    Plot::replot();
}

LayeredPlot::Geometry LayeredPlot::geometry(QPaintDevice const *device,
                                            QwtScaleMap const maps[]) const
{
    Geometry g;
    // The cast checks nothing itself: drawCanvas calls this only after it has found the device to
    // be a pixmap.
    auto const *pixmap = static_cast<QPixmap const *>(device);
    g.deviceSize = pixmap->size();
    g.devicePixelRatio = pixmap->devicePixelRatio();
    g.canvasRect = canvas()->contentsRect();
    for (int axis = 0; axis < axisCnt; ++axis)
        g.maps << maps[axis].s1() << maps[axis].s2() << maps[axis].p1() << maps[axis].p2();
    return g;
}

// The items of the list from first to last as QwtPlot::drawItems draws them.
void LayeredPlot::drawItemRange(QPainter *painter, int first, int last, QRectF const &canvasRect,
                                QwtScaleMap const maps[]) const
{
    QwtPlotItemList const &items = itemList();
    for (int i = first; i <= last && i < items.size(); ++i) {
        QwtPlotItem *item = items.at(i);
        if (!item || !item->isVisible())
            continue;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing,
                               item->testRenderHint(QwtPlotItem::RenderAntialiased));
        item->draw(painter, maps[item->xAxis()], maps[item->yAxis()], canvasRect);
        painter->restore();
    }
}

void LayeredPlot::drawCanvas(QPainter *painter)
{
    QwtScaleMap maps[axisCnt];
    for (int axis = 0; axis < axisCnt; ++axis)
        maps[axis] = canvasMap(axis);
    QRectF const canvasRect = canvas()->contentsRect();
    QwtPlotItemList const &items = itemList();
    int const top = m_top ? items.indexOf(m_top) : -1;
    // The canvas paints into its backing store; anything else (a canvas
    // without one, a painter that scales) is drawn whole.
    QPaintDevice *device = painter->device();
    // The index is -1 for a null curve and for one not attached to this plot; past this test m_top
    // can be used without a check.
    if (top < 0 || !device || device->devType() != QInternal::Pixmap
        || !painter->transform().isIdentity()) {
        m_layer = QPixmap();
        m_layerValid = false;
        QwtPlot::drawCanvas(painter);
        return;
    }
    auto *target = static_cast<QPixmap *>(device);
    Geometry const now = geometry(target, maps);
    size_t const points = m_top->dataSize();

    if (!m_layerValid || !(now == m_geometry) || points < m_drawnPoints || m_layer.isNull()) {
        // The backing store holds the canvas's background: the lower items
        // go over it and the result is kept.
        drawItemRange(painter, 0, top, canvasRect, maps);
        // Copied before the items above the curve are drawn; otherwise old labels and markers
        // would stay in the picture.
        m_layer = target->copy();
        m_geometry = now;
        m_drawnPoints = points;
        m_layerValid = true;
    } else {
        painter->save();
        // Source mode replaces the pixels instead of blending, so translucent parts do not darken
        // from paint to paint.
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->drawPixmap(0, 0, m_layer);
        painter->restore();
        if (points > m_drawnPoints && m_top->isVisible()) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing,
                                   m_top->testRenderHint(QwtPlotItem::RenderAntialiased));
            // Both ends are inclusive: with 100 points drawn and 103 now in the series, this draws
            // 100 to 102.
            m_top->drawSeries(painter, maps[m_top->xAxis()], maps[m_top->yAxis()], canvasRect,
                              int(m_drawnPoints), int(points) - 1);
            painter->restore();
            // The target now holds the lower items and the new points but nothing above them, so
            // it can become the next kept picture.
            QPainter keep(&m_layer);
            keep.setCompositionMode(QPainter::CompositionMode_Source);
            keep.drawPixmap(0, 0, *target);
        }
        m_drawnPoints = points;
    }
    drawItemRange(painter, top + 1, items.size() - 1, canvasRect, maps);
}

bool LayeredPlot::eventFilter(QObject *object, QEvent *event)
{
    if (object == canvas()) {
        switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::EnabledChange:
        case QEvent::LayoutDirectionChange:
            // Only the flag is cleared; the event goes on to the base class, and the next paint
            // rebuilds the picture.
            m_layerValid = false;
            break;
        default:
            break;
        }
    }
    return QwtPlot::eventFilter(object, event);
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
