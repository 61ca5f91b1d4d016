#pragma once

#include "../viewsnamespace.h"

#include <qwt_plot_zoomer.h>

class QRect;

namespace PEXARO_VIEWS_NAMESPACE {

class ScrollBar;

// A plot zoomer that shows scroll bars on the canvas while the plot is
// zoomed in: a horizontal bar when the zoom rectangle is narrower than the
// zoom base, a vertical one when it is lower. Moving a bar moves the zoom
// rectangle over the base.
class ScrollZoomer : public QwtPlotZoomer
{
    Q_OBJECT

public:
    enum ScrollBarPosition { AttachedToScale = 0, OppositeToScale = 1 };

    explicit ScrollZoomer(QWidget *canvas);
    ~ScrollZoomer() override;

    ScrollBar *horizontalScrollBar() const;
    ScrollBar *verticalScrollBar() const;

    void setHScrollBarMode(Qt::ScrollBarPolicy mode);
    void setVScrollBarMode(Qt::ScrollBarPolicy mode);
    Qt::ScrollBarPolicy vScrollBarMode() const;
    Qt::ScrollBarPolicy hScrollBarMode() const;

    void setHScrollBarPosition(ScrollBarPosition position);
    void setVScrollBarPosition(ScrollBarPosition position);
    ScrollBarPosition hScrollBarPosition() const;
    ScrollBarPosition vScrollBarPosition() const;

    QWidget *cornerWidget() const;
    virtual void setCornerWidget(QWidget *widget);

    bool eventFilter(QObject *object, QEvent *event) override;
    void rescale() override;

    virtual ScrollBar *scrollBar(Qt::Orientation orientation);
    virtual void updateScrollBars();
    virtual void layoutScrollBars(QRect const &rect);

protected:
    bool needScrollBar(Qt::Orientation orientation) const;
    int oppositeAxis(int axis) const;

private slots:
    void scrollBarMoved(Qt::Orientation orientation, double minimum, double maximum);

private:
    struct ScrollData;

    QWidget *m_cornerWidget = nullptr;
    ScrollData *m_hScrollData = nullptr;
    ScrollData *m_vScrollData = nullptr;
    bool m_inZoom = false;
    bool m_alignCanvasToScales[4] = { false, false, false, false };
};

} // namespace PEXARO_VIEWS_NAMESPACE
