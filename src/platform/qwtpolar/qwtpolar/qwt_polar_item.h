#pragma once

#include <qwt_text.h>

#include <QPointF>
#include <QRectF>

class QFont;
class QPainter;
class QwtPolarPlot;
class QwtScaleMap;

// An item drawn on a polar plot. Attached items are drawn in order of their
// z value and are deleted with the plot unless detached first.
class QwtPolarItem
{
public:
    enum RttiValues {
        Rtti_PolarItem = 0,
        Rtti_PolarGrid,
        Rtti_PolarMarker,
        Rtti_PolarCurve,
        Rtti_PolarSpectrogram,
        Rtti_PolarUserItem = 1000
    };
    enum RenderHint { RenderAntialiased = 0x01 };

    explicit QwtPolarItem(QwtText const &title = QwtText());
    virtual ~QwtPolarItem();

    QwtPolarItem(QwtPolarItem const &) = delete;
    QwtPolarItem &operator=(QwtPolarItem const &) = delete;

    void attach(QwtPolarPlot *plot);
    void detach();
    QwtPolarPlot *plot() const { return m_plot; }

    void setTitle(QString const &title);
    void setTitle(QwtText const &title);
    QwtText const &title() const { return m_title; }

    virtual int rtti() const;

    void setRenderHint(RenderHint hint, bool on = true);
    bool testRenderHint(RenderHint hint) const;

    double z() const { return m_z; }
    void setZ(double z);

    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // Asks the plot to redraw when it replots automatically.
    virtual void itemChanged();

    // How far beyond the canvas's rim the item draws (its labels), in
    // pixels, with `font`: the plot keeps that room around the canvas. 0 for
    // an item drawn inside the canvas.
    virtual double reach(QFont const &font) const;
    // The least radius of the canvas at which the item reads (its labels
    // keep apart), with `font`; 0 when any will do.
    virtual double leastRadius(QFont const &font) const;

    // Draws the item: the azimuth map gives angles in radians, the radial
    // map distances in pixels from the pole.
    virtual void draw(QPainter *painter, QwtScaleMap const &azimuthMap,
                      QwtScaleMap const &radialMap, QPointF const &pole, double radius,
                      QRectF const &canvasRect) const = 0;

private:
    friend class QwtPolarPlot;
    QwtPolarPlot *m_plot = nullptr;
    QwtText m_title;
    double m_z = 0.0;
    bool m_visible = true;
    int m_renderHints = 0;
};
