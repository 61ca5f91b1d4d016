/*
 * Keeps scroll bars on a Qwt plot canvas in step with the zoom rectangle. A zoom change reaches
 * rescale, which freezes or restores the plot layout, lets the base class rescale and then calls
 * updateScrollBars to show, hide and set the bars and to reserve canvas margin for them.
 * layoutScrollBars does the placing, and eventFilter calls it again when the canvas is resized. In
 * the other direction a bar's new coordinates go to scrollBarMoved, which moves the zoom
 * rectangle; since setting a bar from code emits nothing, the two directions do not feed each
 * other.
 */
#include "scrollzoomer.h"

#include "scrollbar.h"

#include <qwt_plot.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>

#include <QChildEvent>
#include <QEvent>
#include <QResizeEvent>

namespace PEXARO_VIEWS_NAMESPACE {

// The state of one orientation. The bar is null until scrollBar() creates it, and it is deleted
// here although the canvas is its parent; eventFilter clears the pointer when the canvas loses the
// bar earlier.
struct ScrollZoomer::ScrollData
{
    ~ScrollData() { delete scrollBar; }

    ScrollBar *scrollBar = nullptr;
    ScrollZoomer::ScrollBarPosition position = ScrollZoomer::OppositeToScale;
    Qt::ScrollBarPolicy mode = Qt::ScrollBarAsNeeded;
};

ScrollZoomer::ScrollZoomer(QWidget *canvas)
    : QwtPlotZoomer(canvas, true)
{
    // Without a canvas both pointers stay null, which the getters, the setters and the bar code
    // take as "no bars".
    if (!canvas)
        return;
    m_hScrollData = new ScrollData;
    m_vScrollData = new ScrollData;
}

ScrollZoomer::~ScrollZoomer()
{
    delete m_cornerWidget;
    // The order matters. Deleting a bar sends ChildRemoved to the canvas while eventFilter is
    // still active, and the filter looks at the horizontal data before the vertical. With the
    // vertical data deleted first, the horizontal data still exists when the filter reads it; when
    // the horizontal bar goes, the filter matches it and does not reach the vertical pointer.
    delete m_vScrollData;
    delete m_hScrollData;
}

void ScrollZoomer::rescale()
{
    QwtScaleWidget *xScale = plot()->axisWidget(xAxis());
    QwtScaleWidget *yScale = plot()->axisWidget(yAxis());

    // Index 0 of the zoom stack is the base itself, so a larger index means zoomed in.
    if (zoomRectIndex() > 0) {
        // Done once on entering the zoom. A second pass at a deeper level would save the flags
        // already set to false and lose the plot's own alignment.
        if (!m_inZoom) {
            // Freeze the layout so the canvas does not jump while the bars
            // come and go.
            int start = 0;
            int end = 0;
            xScale->getBorderDistHint(start, end);
            xScale->setMinBorderDist(start, end);
            yScale->getBorderDistHint(start, end);
            yScale->setMinBorderDist(start, end);

            QwtPlotLayout *layout = plot()->plotLayout();
            for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
                m_alignCanvasToScales[axis] = layout->alignCanvasToScale(axis);
                layout->setAlignCanvasToScale(axis, false);
            }
            m_inZoom = true;
        }
    } else if (m_inZoom) {
        xScale->setMinBorderDist(0, 0);
        yScale->setMinBorderDist(0, 0);
        QwtPlotLayout *layout = plot()->plotLayout();
        for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
            layout->setAlignCanvasToScale(axis, m_alignCanvasToScales[axis]);
        m_inZoom = false;
    }

    // The base class goes first because updateScrollBars reads the direction of the axis scales.
    QwtPlotZoomer::rescale();
    updateScrollBars();
}

ScrollBar *ScrollZoomer::scrollBar(Qt::Orientation orientation)
{
    ScrollData *data = orientation == Qt::Vertical ? m_vScrollData : m_hScrollData;
    if (!data)
        return nullptr;
    if (!data->scrollBar) {
        data->scrollBar = new ScrollBar(orientation, canvas());
        // An explicit hide keeps Qt from showing the bar together with the canvas.
        // updateScrollBars takes a hidden bar as one whose margin has not been added yet.
        data->scrollBar->hide();
        // Picks the overload that carries coordinates; the inherited valueChanged carries ticks.
        connect(data->scrollBar,
                QOverload<Qt::Orientation, double, double>::of(&ScrollBar::valueChanged), this,
                &ScrollZoomer::scrollBarMoved);
    }
    return data->scrollBar;
}

ScrollBar *ScrollZoomer::horizontalScrollBar() const
{
    return m_hScrollData ? m_hScrollData->scrollBar : nullptr;
}

ScrollBar *ScrollZoomer::verticalScrollBar() const
{
    return m_vScrollData ? m_vScrollData->scrollBar : nullptr;
}

void ScrollZoomer::setHScrollBarMode(Qt::ScrollBarPolicy mode)
{
    // An unchanged mode returns without a new layout, which would otherwise update the whole plot.
    if (m_hScrollData && hScrollBarMode() != mode) {
        m_hScrollData->mode = mode;
        updateScrollBars();
    }
}

void ScrollZoomer::setVScrollBarMode(Qt::ScrollBarPolicy mode)
{
    if (m_vScrollData && vScrollBarMode() != mode) {
        m_vScrollData->mode = mode;
        updateScrollBars();
    }
}

Qt::ScrollBarPolicy ScrollZoomer::hScrollBarMode() const
{
    return m_hScrollData ? m_hScrollData->mode : Qt::ScrollBarAsNeeded;
}

Qt::ScrollBarPolicy ScrollZoomer::vScrollBarMode() const
{
    return m_vScrollData ? m_vScrollData->mode : Qt::ScrollBarAsNeeded;
}

void ScrollZoomer::setHScrollBarPosition(ScrollBarPosition position)
{
    if (m_hScrollData && m_hScrollData->position != position) {
        m_hScrollData->position = position;
        updateScrollBars();
    }
}

void ScrollZoomer::setVScrollBarPosition(ScrollBarPosition position)
{
    if (m_vScrollData && m_vScrollData->position != position) {
        m_vScrollData->position = position;
        updateScrollBars();
    }
}

ScrollZoomer::ScrollBarPosition ScrollZoomer::hScrollBarPosition() const
{
    return m_hScrollData ? m_hScrollData->position : OppositeToScale;
}

ScrollZoomer::ScrollBarPosition ScrollZoomer::vScrollBarPosition() const
{
    return m_vScrollData ? m_vScrollData->position : OppositeToScale;
}

void ScrollZoomer::setCornerWidget(QWidget *widget)
{
    // The same widget again must stop here, or the delete below would destroy the widget being
    // set.
    if (widget == m_cornerWidget || !canvas())
        return;
    // The zoomer owns its corner widget, so the previous one is deleted. Passing null removes it,
    // and updateScrollBars makes a plain one when both bars are shown.
    delete m_cornerWidget;
    m_cornerWidget = widget;
    // setParent() hides the widget; updateScrollBars shows it again if both bars are visible.
    if (m_cornerWidget && m_cornerWidget->parent() != canvas())
        m_cornerWidget->setParent(canvas());
    updateScrollBars();
}

QWidget *ScrollZoomer::cornerWidget() const
{
    return m_cornerWidget;
}

bool ScrollZoomer::eventFilter(QObject *object, QEvent *event)
{
    if (object == canvas()) {
        switch (event->type()) {
        case QEvent::Resize: {
            QMargins const margins = canvas()->contentsMargins();
            QSize const size = static_cast<QResizeEvent *>(event)->size();
            QRect rect;
            rect.setTopLeft(QPoint(margins.left(), margins.top()));
            // QRect's bottom right corner is inclusive, hence the -1: a width of 400 with margins
            // of 2 gives columns 2..397, which is 396 wide.
            rect.setBottomRight(
                QPoint(size.width() - margins.right() - 1, size.height() - margins.bottom() - 1));
            layoutScrollBars(rect);
            break;
        }
        case QEvent::ChildRemoved: {
            // The child may be in the middle of its destruction, so its address is compared and
            // nothing is called on it. Clearing the pointer prevents a later use or a second
            // delete.
            QObject const *child = static_cast<QChildEvent *>(event)->child();
            if (child == m_cornerWidget)
                m_cornerWidget = nullptr;
            else if (m_hScrollData && child == m_hScrollData->scrollBar)
                m_hScrollData->scrollBar = nullptr;
            else if (m_vScrollData && child == m_vScrollData->scrollBar)
                m_vScrollData->scrollBar = nullptr;
            break;
        }
        default:
            break;
        }
    }
    // Passed on in any case, because the picker gets its mouse and key input through this filter.
    return QwtPicker::eventFilter(object, event);
}

bool ScrollZoomer::needScrollBar(Qt::Orientation orientation) const
{
    ScrollData const *data = orientation == Qt::Horizontal ? m_hScrollData : m_vScrollData;
    if (!data)
        return false;
    switch (data->mode) {
    case Qt::ScrollBarAlwaysOn:
        return true;
    case Qt::ScrollBarAlwaysOff:
        return false;
    default:
        break;
    }
    // As needed means that the zoom rectangle leaves out part of the base on at least one side.
    // With a base of 0..100 a rectangle of 20..60 needs a bar; one equal to the base or larger
    // does not.
    QRectF const base = zoomBase();
    QRectF const rect = zoomRect();
    if (orientation == Qt::Horizontal)
        return rect.left() > base.left() || rect.left() + rect.width() < base.left() + base.width();
    return rect.top() > base.top() || rect.top() + rect.height() < base.top() + base.height();
}

int ScrollZoomer::oppositeAxis(int axis) const
{
    switch (axis) {
    case QwtPlot::xBottom:
        return QwtPlot::xTop;
    case QwtPlot::xTop:
        return QwtPlot::xBottom;
    case QwtPlot::yLeft:
        return QwtPlot::yRight;
    case QwtPlot::yRight:
        return QwtPlot::yLeft;
    default:
        return axis;
    }
}

void ScrollZoomer::updateScrollBars()
{
    if (!canvas() || !m_hScrollData || !m_vScrollData)
        return;

    // The calls are qualified because the local names hide the inherited functions.
    int const xAxis = QwtPlotZoomer::xAxis();
    int const yAxis = QwtPlotZoomer::yAxis();

    // The axis on whose side the bar sits: with the scale at the bottom, OppositeToScale puts the
    // bar at the top. Its canvas margin makes the room.
    int xScrollBarAxis = xAxis;
    if (hScrollBarPosition() == OppositeToScale)
        xScrollBarAxis = oppositeAxis(xScrollBarAxis);
    int yScrollBarAxis = yAxis;
    if (vScrollBarPosition() == OppositeToScale)
        yScrollBarAxis = oppositeAxis(yScrollBarAxis);

    QwtPlotLayout *layout = plot()->plotLayout();

    bool const showHScrollBar = needScrollBar(Qt::Horizontal);
    if (showHScrollBar) {
        ScrollBar *bar = scrollBar(Qt::Horizontal);
        bar->setPalette(plot()->palette());
        bar->setInverted(!plot()->axisScaleDiv(xAxis).isIncreasing());
        bar->setBase(zoomBase().left(), zoomBase().left() + zoomBase().width());
        // Comes last, since setInverted and setBase place the slider anew from its old ticks.
        bar->moveSlider(zoomRect().left(), zoomRect().left() + zoomRect().width());
        // The margin changes only when the bar goes from hidden to shown, so repeated updates do
        // not add it twice: a margin of 4 with a bar of 16 becomes 20, and hiding the bar takes it
        // back to 4.
        if (!bar->isVisibleTo(canvas())) {
            bar->show();
            layout->setCanvasMargin(layout->canvasMargin(xScrollBarAxis) + bar->extent(),
                                    xScrollBarAxis);
        }
    } else if (horizontalScrollBar() && horizontalScrollBar()->isVisibleTo(canvas())) {
        horizontalScrollBar()->hide();
        layout->setCanvasMargin(
            layout->canvasMargin(xScrollBarAxis) - horizontalScrollBar()->extent(), xScrollBarAxis);
    }

    bool const showVScrollBar = needScrollBar(Qt::Vertical);
    if (showVScrollBar) {
        ScrollBar *bar = scrollBar(Qt::Vertical);
        bar->setPalette(plot()->palette());
        bar->setInverted(!plot()->axisScaleDiv(yAxis).isIncreasing());
        bar->setBase(zoomBase().top(), zoomBase().top() + zoomBase().height());
        bar->moveSlider(zoomRect().top(), zoomRect().top() + zoomRect().height());
        if (!bar->isVisibleTo(canvas())) {
            bar->show();
            layout->setCanvasMargin(layout->canvasMargin(yScrollBarAxis) + bar->extent(),
                                    yScrollBarAxis);
        }
        // The corner widget fills the square where the bars meet, so it is shown only together
        // with both of them.
        if (showHScrollBar) {
            if (!m_cornerWidget) {
                m_cornerWidget = new QWidget(canvas());
                m_cornerWidget->setAutoFillBackground(true);
                m_cornerWidget->setPalette(plot()->palette());
            }
            m_cornerWidget->show();
        } else if (m_cornerWidget) {
            m_cornerWidget->hide();
        }
    } else {
        if (verticalScrollBar() && verticalScrollBar()->isVisibleTo(canvas())) {
            verticalScrollBar()->hide();
            layout->setCanvasMargin(layout->canvasMargin(yScrollBarAxis)
                                        - verticalScrollBar()->extent(),
                                    yScrollBarAxis);
        }
        if (m_cornerWidget)
            m_cornerWidget->hide();
    }

    // Places the bars in the present canvas first. If the layout update then resizes the canvas,
    // eventFilter places them again.
    layoutScrollBars(canvas()->contentsRect());
    plot()->updateLayout();
}

void ScrollZoomer::layoutScrollBars(QRect const &rect)
{
    if (!m_hScrollData || !m_vScrollData)
        return;
    int hPos = xAxis();
    if (hScrollBarPosition() == OppositeToScale)
        hPos = oppositeAxis(hPos);
    int vPos = yAxis();
    if (vScrollBarPosition() == OppositeToScale)
        vPos = oppositeAxis(vPos);

    ScrollBar *hBar = horizontalScrollBar();
    ScrollBar *vBar = verticalScrollBar();
    int const hdim = hBar ? hBar->extent() : 0;
    int const vdim = vBar ? vBar->extent() : 0;
    // Visibility is asked relative to the canvas, so the bars are laid out even while the window
    // itself is not shown.
    bool const hVisible = hBar && hBar->isVisibleTo(canvas());
    bool const vVisible = vBar && vBar->isVisibleTo(canvas());

    if (hVisible) {
        int x = rect.x();
        // The + 1 makes up for the inclusive bottom: for rows 0..299 and a bar of 16 the bar
        // starts at 284 and ends at 299.
        int const y = hPos == QwtPlot::xTop ? rect.top() : rect.bottom() - hdim + 1;
        int w = rect.width();
        if (vVisible) {
            // Leaves the corner free; a vertical bar on the left also pushes the horizontal one to
            // the right.
            w -= vdim;
            if (vPos == QwtPlot::yLeft)
                x += vdim;
        }
        hBar->setGeometry(x, y, w, hdim);
    }
    if (vVisible) {
        int const x = vPos == QwtPlot::yLeft ? rect.left() : rect.right() - vdim + 1;
        int y = rect.y();
        int h = rect.height();
        if (hVisible) {
            h -= hdim;
            if (hPos == QwtPlot::xTop)
                y += hdim;
        }
        vBar->setGeometry(x, y, vdim, h);
    }
    if (hVisible && vVisible && m_cornerWidget) {
        QRect const corner(vBar->pos().x(), hBar->pos().y(), vdim, hdim);
        m_cornerWidget->setGeometry(corner);
    }
}

// Only the lower coordinate is needed because moveTo keeps the size of the rectangle; the other
// direction keeps its present position.
void ScrollZoomer::scrollBarMoved(Qt::Orientation orientation, double minimum, double)
{
    if (orientation == Qt::Horizontal)
        moveTo(QPointF(minimum, zoomRect().top()));
    else
        moveTo(QPointF(zoomRect().left(), minimum));
    // Announces a scroll to those who listen for zoom changes, whether or not moveTo changed the
    // rectangle.
    emit zoomed(zoomRect());
}

} // namespace PEXARO_VIEWS_NAMESPACE
