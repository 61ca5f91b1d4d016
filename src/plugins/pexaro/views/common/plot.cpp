#include "plot.h"

#include "outofsight.h"

#include <qwt_plot_layout.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>
#include <qwt_text_label.h>
#include <qwt_transform.h>

#include <QEvent>
#include <QFontMetrics>
#include <QShowEvent>
#include <QtMath>

#include <algorithm>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

namespace {

// Below this a chart shows too little of its curves to be read.
QSize const leastPlotSize(100, 100);

QSize oneLineSize(QwtText const &text, QFont const &font)
{
    return text.isEmpty() ? QSize() : text.textSize(font).toSize();
}

bool isHorizontal(int axis)
{
    return axis == QwtPlot::xBottom || axis == QwtPlot::xTop;
}

// The length along an axis that keeps its labels apart: between
// neighbours, the halves of both and, side by side, a space (two numbers
// that touch read as one). Ticks are as far apart as their values on the
// scale's (linear or logarithmic) measure.
// `whole`: each label as wide as the whole pixels it is drawn over, and a
// pixel more between neighbours.
int labelsLength(QwtScaleWidget const *scale, bool horizontal, bool whole = false)
{
    QwtScaleDraw const *draw = scale->scaleDraw();
    if (!draw || !draw->hasComponent(QwtAbstractScaleDraw::Labels))
        return 0;
    QwtScaleDiv const &div = draw->scaleDiv();
    QwtTransform const *measure = draw->scaleMap().transformation();
    auto const place
        = [measure](double value) { return measure ? measure->transform(value) : value; };
    double const span = qAbs(place(div.upperBound()) - place(div.lowerBound()));
    QList<QPair<double, double>> marks;
    for (double const tick : div.ticks(QwtScaleDiv::MajorTick)) {
        if (!div.contains(tick))
            continue;
        QSizeF const size = draw->labelSize(scale->font(), tick);
        double const extent = horizontal ? size.width() : size.height();
        marks.append({ place(tick), whole ? qCeil(extent) + 1 : extent });
    }
    std::sort(marks.begin(), marks.end());
    double const gap
        = horizontal ? QFontMetrics(scale->font()).horizontalAdvance(QLatin1Char(' ')) : 0;
    double length = 0;
    for (int index = 1; index < marks.size() && span > 0; ++index) {
        double const fraction = (marks.at(index).first - marks.at(index - 1).first) / span;
        if (fraction > 0)
            length = qMax(length,
                          ((marks.at(index - 1).second + marks.at(index).second) / 2 + gap)
                              / fraction);
    }
    return qCeil(length);
}

// The length along an axis that shows its title on one line: the title's
// less the room its end labels take at either end.
int titleLength(QwtScaleWidget const *scale)
{
    int start = 0;
    int end = 0;
    scale->getBorderDistHint(start, end);
    return oneLineSize(scale->title(), scale->font()).width() + start + end;
}

} // namespace

Plot::Plot(QWidget *parent)
    : QwtPlot(parent)
{
    // Qwt's own policy never shrinks a plot below the size it would like, a
    // canvas of several hundred pixels: a window too small for that would
    // scroll as a whole. The plot takes the room it is given, down to the
    // least size below.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize Plot::minimumSizeHint() const
{
    // The plot's own layout lets a title wrap at its words, or cut a word
    // that does not fit, and lets labels touch; every title here keeps its
    // line, every label its room.
    QSize least = QwtPlot::minimumSizeHint().expandedTo(leastPlotSize);
    auto const extent = [this](int axis) {
        if (!axisEnabled(axis))
            return 0;
        QSize const hint = axisWidget(axis)->minimumSizeHint();
        return isHorizontal(axis) ? hint.height() : hint.width();
    };
    QMargins const margins = contentsMargins();
    int const frame = 2 * frameWidth();
    // Around the canvas: the plot's frame and margins, the axes beside it
    // and, over a vertical axis, the title and the layout's spacing.
    int titleHeight = 0;
    if (QwtTextLabel const *label = titleLabel()) {
        QSize const title = oneLineSize(label->text(), label->font());
        int const labelMargins = 2 * (label->indent() + label->margin() + label->frameWidth());
        // The title is centred over the canvas when one side has an axis.
        least.setWidth(qMax(least.width(),
                            margins.left() + margins.right() + frame + extent(yLeft)
                                + extent(yRight) + title.width() + labelMargins));
        titleHeight = title.height();
    }
    int const aroundWidth
        = margins.left() + margins.right() + frame + extent(yLeft) + extent(yRight);
    int const aroundHeight = margins.top() + margins.bottom() + frame + titleHeight
        + extent(xBottom) + extent(xTop) + 2 * plotLayout()->spacing();
    // At one scale for both axes, the pixels a unit takes where the labels
    // lie densest, counted in the whole pixels the labels are drawn over;
    // the axis's scale is shorter than the canvas by the room its end labels
    // take. Given the canvas its labels seemed to need, a chart whose labels
    // lie close (a tenth apart over three quarters) had them 3 pixels apart.
    double unitLength = 0;
    if (!m_equalUnits.isEmpty())
        for (int axis = 0; axis < axisCnt; ++axis) {
            double const span = qAbs(axisScaleDiv(axis).range());
            if (axisEnabled(axis) && span > 0)
                unitLength = qMax(unitLength,
                                  labelsLength(axisWidget(axis), isHorizontal(axis), true) / span);
        }
    for (int axis = 0; axis < axisCnt; ++axis) {
        if (!axisEnabled(axis))
            continue;
        bool const horizontal = isHorizontal(axis);
        int start = 0;
        int end = 0;
        axisWidget(axis)->getBorderDistHint(start, end);
        int const equal = unitLength > 0
            ? qCeil(unitLength * (horizontal ? m_equalUnits.width() : m_equalUnits.height()))
                + start + end
            : 0;
        int const along
            = qMax(qMax(titleLength(axisWidget(axis)), labelsLength(axisWidget(axis), horizontal)),
                   equal)
            + 2 * plotLayout()->canvasMargin(axis);
        if (horizontal)
            least.setWidth(qMax(least.width(), aroundWidth + along));
        else
            least.setHeight(qMax(least.height(), aroundHeight + along));
    }
    return least;
}

void Plot::setEqualUnits(QSizeF const &spans)
{
    m_equalUnits = spans;
    updateGeometry();
}

void Plot::replot()
{
    if (outOfSight(this)) {
        m_replotDue = true;
        return;
    }
    m_replotDue = false;
    QwtPlot::replot();
}

void Plot::showEvent(QShowEvent *event)
{
    QwtPlot::showEvent(event);
    if (m_replotDue)
        replot();
}

bool Plot::event(QEvent *event)
{
    bool const done = QwtPlot::event(event);
    // An axis whose scale changed (more labels, wider ones) asks the plot
    // for a new layout, and the room the plot asks changes with it. An axis
    // changed while the chart was hidden (a capture made in another view)
    // asks nothing: the plot says so once it shows.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        updateGeometry();
    return done;
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
