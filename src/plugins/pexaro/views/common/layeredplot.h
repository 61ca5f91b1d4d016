#pragma once

#include "../viewsnamespace.h"

#include "plot.h"

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QVector>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

class AppendingScatterCurve;

// A plot that keeps the picture of its lower items between paints. The
// items up to and including one curve (the top of the kept layer: under it
// a background, shapes and the grid) are drawn once and kept; each later
// paint of the canvas copies the kept picture and draws the items above the
// curve (labels, markers) anew, so they stay on top. A replot that follows
// points appended to the curve's series (replotAppended) draws only the new
// points into the kept picture. Any other replot, and a change of the
// canvas's size, scales, palette or style, draws the whole picture again.
//
// The picture kept is the canvas's own backing store as it stood after the
// lower items: what the canvas shows is the same as a plain plot's.
class LayeredPlot : public Plot
{
public:
    explicit LayeredPlot(QWidget *parent = nullptr);
    ~LayeredPlot() override;

    // The curve on top of the kept layer; null keeps nothing.
    void setLayerTop(AppendingScatterCurve *curve);
    // Draws the canvas again after points were only appended to the top
    // curve's series since the last replot.
    void replotAppended();
    void replot() override;

protected:
    void drawCanvas(QPainter *painter) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // What the kept picture was drawn for.
    struct Geometry
    {
        QSize deviceSize;
        qreal devicePixelRatio = 1.0;
        QRect canvasRect;
        QVector<double> maps;
        bool operator==(Geometry const &other) const;
    };

    Geometry geometry(QPaintDevice const *device, QwtScaleMap const maps[]) const;
    void drawItemRange(QPainter *painter, int first, int last, QRectF const &canvasRect,
                       QwtScaleMap const maps[]) const;

    AppendingScatterCurve *m_top = nullptr;
    QPixmap m_layer;
    Geometry m_geometry;
    // The top curve's points the kept picture holds.
    size_t m_drawnPoints = 0;
    bool m_layerValid = false;
    bool m_appending = false;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
