#include "plot.h"

#include <qwt_plot_layout.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>
#include <qwt_text_label.h>

#include <QEvent>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

namespace {

// Below this a chart shows too little of its curves to be read.
QSize const leastPlotSize(100, 100);

QSize oneLineSize(QwtText const &text, QFont const &font)
{
    return text.isEmpty() ? QSize() : text.textSize(font).toSize();
}

} // namespace

Plot::Plot(QWidget *parent)
    : QwtPlot(parent)
{
    // Qwt's own policy never shrinks a plot below the size it would like, a
    // canvas of several hundred pixels: a window too small for that would
    // scroll as a whole. The plot takes the room it is given, down to the
    // least size above.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize Plot::minimumSizeHint() const
{
    // The plot's own layout keeps the axes' labels apart (each axis asks for
    // the length its labels need) but lets a title wrap at its words, or cut
    // a word that does not fit; every title here keeps its line.
    QSize least = QwtPlot::minimumSizeHint().expandedTo(leastPlotSize);
    auto const extent = [this](int axis, bool horizontal) {
        if (!axisEnabled(axis))
            return 0;
        QSize const hint = axisWidget(axis)->minimumSizeHint();
        return horizontal ? hint.height() : hint.width();
    };
    int const besideWidth = extent(yLeft, false) + extent(yRight, false);
    int const besideHeight = extent(xBottom, true) + extent(xTop, true);
    QMargins const margins = contentsMargins();
    int const aroundWidth = margins.left() + margins.right() + 2 * frameWidth();
    int const aroundHeight = margins.top() + margins.bottom() + 2 * frameWidth();
    int titleHeight = 0;
    if (QwtTextLabel const *label = titleLabel()) {
        QSize const title = oneLineSize(label->text(), label->font());
        int const labelMargins = 2 * (label->indent() + label->margin() + label->frameWidth());
        // The title is centred over the canvas when one side has an axis.
        least.setWidth(qMax(least.width(), aroundWidth + besideWidth + title.width() + labelMargins));
        titleHeight = title.height();
    }
    // An axis's title has the axis's length less the room its end labels
    // take at either end.
    auto const titleLength = [this](int axis) {
        QwtScaleWidget const *scale = axisWidget(axis);
        int start = 0;
        int end = 0;
        scale->getBorderDistHint(start, end);
        return oneLineSize(scale->title(), scale->font()).width() + start + end;
    };
    for (int axis : { xBottom, xTop }) {
        if (axisEnabled(axis))
            least.setWidth(qMax(least.width(), aroundWidth + besideWidth + titleLength(axis)));
    }
    for (int axis : { yLeft, yRight }) {
        // A vertical axis's title runs along it, turned; the layout's
        // spacing lies between the title, the axis and the axis beneath.
        if (axisEnabled(axis))
            least.setHeight(qMax(least.height(), aroundHeight + titleHeight + besideHeight
                                     + 2 * plotLayout()->spacing() + titleLength(axis)));
    }
    return least;
}

bool Plot::event(QEvent *event)
{
    bool const done = QwtPlot::event(event);
    // An axis whose scale changed (more labels, wider ones) asks the plot
    // for a new layout: the room the plot asks of its own changes with it.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return done;
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
