#pragma once

#include "qwt_polar.h"

#include <qwt_interval.h>
#include <qwt_scale_div.h>
#include <qwt_scale_map.h>
#include <qwt_text.h>

#include <QBrush>
#include <QFrame>
#include <QList>

class QPainter;
class QwtPolarItem;

// A widget that draws polar items (grid, curves) in a round canvas below its
// title. The azimuth scale runs counter-clockwise from the azimuth origin
// (0: to the right) over a full turn; the radius scale from the pole out.
class QwtPolarPlot : public QFrame
{
    Q_OBJECT

public:
    explicit QwtPolarPlot(QWidget *parent = nullptr);
    explicit QwtPolarPlot(QwtText const &title, QWidget *parent = nullptr);
    ~QwtPolarPlot() override;

    void setTitle(QString const &title);
    void setTitle(QwtText const &title);
    QwtText title() const { return m_title; }

    void setPlotBackground(QBrush const &brush);
    QBrush const &plotBackground() const { return m_background; }

    void setAutoReplot(bool on = true) { m_autoReplot = on; }
    bool autoReplot() const { return m_autoReplot; }

    // The scale from min to max; a step of 0 lets the plot choose the ticks.
    void setScale(int scaleId, double min, double max, double step = 0.0);
    void setScaleMaxMinor(int scaleId, int maxMinor);
    int scaleMaxMinor(int scaleId) const;
    void setScaleMaxMajor(int scaleId, int maxMajor);
    int scaleMaxMajor(int scaleId) const;
    QwtScaleDiv const *scaleDiv(int scaleId) const;
    // The azimuth map gives radians, the radial map pixels for a canvas of
    // the given radius (the plot's current one when negative).
    QwtScaleMap scaleMap(int scaleId, double radius = -1.0) const;

    // Radians, counter-clockwise from the right.
    void setAzimuthOrigin(double origin);
    double azimuthOrigin() const { return m_azimuthOrigin; }

    QList<QwtPolarItem *> itemList() const { return m_items; }

    // The square of the round canvas inside `rect` (the widget's contents
    // rectangle when not given), below the title and inside the labels.
    QRectF plotRect() const;
    QRectF plotRect(QRectF const &rect) const;

    // Draws title, background and items into `rect`; the widget paints
    // through it and the renderer draws with it.
    void drawPlot(QPainter *painter, QRectF const &rect) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void replot();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class QwtPolarItem;
    void attachItem(QwtPolarItem *item, bool on);
    void autoRefresh();
    QRectF titleRect(QRectF const &rect) const;
    // The room kept around the round canvas for what the items draw
    // beyond its rim.
    double margin() const;

    struct ScaleData
    {
        double min = 0.0;
        double max = 1000.0;
        double step = 0.0;
        int maxMajor = 8;
        int maxMinor = 5;
        QwtScaleDiv div;
    };
    void updateScale(int scaleId);

    QwtText m_title;
    QBrush m_background;
    bool m_autoReplot = false;
    double m_azimuthOrigin = 0.0;
    ScaleData m_scales[QwtPolar::ScaleCount];
    QList<QwtPolarItem *> m_items;
};
