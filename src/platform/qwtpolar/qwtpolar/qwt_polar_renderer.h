#pragma once

#include <QObject>
#include <QRectF>

class QPainter;
class QPaintDevice;
class QwtPolarPlot;

// Draws a polar plot into any paint device, independent of the widget's
// own painting.
class QwtPolarRenderer : public QObject
{
    Q_OBJECT

public:
    explicit QwtPolarRenderer(QObject *parent = nullptr);
    ~QwtPolarRenderer() override;

    void render(QwtPolarPlot *plot, QPainter *painter, QRectF const &rect) const;
    // The whole device.
    void renderTo(QwtPolarPlot *plot, QPaintDevice &device) const;
};
