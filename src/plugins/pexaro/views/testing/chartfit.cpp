#include "chartfit.h"

#include <qwt_plot.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>
#include <qwt_text_label.h>
#include <qwtpolar/qwt_polar_grid.h>
#include <qwtpolar/qwt_polar_plot.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QtMath>

#include <algorithm>

namespace ViewsTesting {

namespace {

QString sizeText(QSize const &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

template<class Kind> QList<Kind *> shownUnder(QWidget const *root)
{
    QList<Kind *> found = root->findChildren<Kind *>();
    if (auto *self = qobject_cast<Kind *>(const_cast<QWidget *>(root)))
        found.prepend(self);
    found.erase(std::remove_if(found.begin(), found.end(),
                               [](Kind const *each) { return !each->isVisible(); }),
                found.end());
    return found;
}

// A title drawn in a label (the plot's own) needs its line's width and
// height inside the label's text area.
void judgeLabel(QwtTextLabel const *label, QStringList *faults)
{
    QwtText const text = label->text();
    if (text.isEmpty())
        return;
    QSize const needed = text.textSize(label->font()).toSize();
    QRect const room = label->textRect();
    if (needed.width() > room.width() || needed.height() > room.height())
        *faults << QStringLiteral("the title \"%1\" needs %2 and has %3")
                       .arg(text.text(), sizeText(needed), sizeText(room.size()));
}

// A polar plot draws its title over the whole width of its contents.
void judgePolarTitle(QwtPolarPlot const *plot, QStringList *faults)
{
    QwtText const title = plot->title();
    if (title.isEmpty())
        return;
    QSize const needed = title.textSize(plot->font()).toSize();
    if (needed.width() > plot->contentsRect().width())
        *faults << QStringLiteral("the title \"%1\" needs %2 and has %3")
                       .arg(title.text(), sizeText(needed), sizeText(plot->contentsRect().size()));
}

// Labels of one axis of a round chart, where its grid draws them: each
// inside the chart and clear of the one before.
void judgeRoundLabels(QwtPolarPlot const *plot, QString const &axis,
                      QList<QPair<QRectF, QString>> const &labels, QStringList *faults)
{
    QRectF const room(plot->contentsRect());
    for (int index = 0; index < labels.size(); ++index) {
        QRectF const place = labels.at(index).first;
        if (!room.contains(place))
            *faults << QStringLiteral("the %1 label \"%2\" lies at %3,%4 (%5x%6) outside its chart "
                                      "(%7)")
                           .arg(axis, labels.at(index).second)
                           .arg(qRound(place.x()))
                           .arg(qRound(place.y()))
                           .arg(qRound(place.width()))
                           .arg(qRound(place.height()))
                           .arg(sizeText(plot->size()));
        if (index > 0 && place.intersects(labels.at(index - 1).first))
            *faults << QStringLiteral("the %1 labels \"%2\" and \"%3\" overlap")
                           .arg(axis, labels.at(index - 1).second, labels.at(index).second);
    }
}

// The axes a round chart's grid shows, judged where the grid draws their
// labels (the azimuth's around the outer circle, a radius axis's along its
// line); their names are added to `axes`.
void judgePolarAxes(QwtPolarPlot const *plot, QStringList *axes, QStringList *faults)
{
    QRectF const canvas = plot->plotRect();
    struct Axis
    {
        int id;
        char const *name;
    };
    Axis const shown[] = { { QwtPolar::AxisAzimuth, "azimuth" },
                           { QwtPolar::AxisRight, "right radius" },
                           { QwtPolar::AxisTop, "top radius" },
                           { QwtPolar::AxisLeft, "left radius" },
                           { QwtPolar::AxisBottom, "bottom radius" } };
    for (QwtPolarItem const *item : plot->itemList()) {
        auto const *grid = dynamic_cast<QwtPolarGrid const *>(item);
        if (!grid || !grid->isVisible())
            continue;
        for (Axis const &axis : shown) {
            if (!grid->isAxisVisible(axis.id))
                continue;
            QList<QPair<QRectF, QString>> labels;
            for (QwtPolarGrid::Label const &label :
                 grid->labels(axis.id, canvas.center(), canvas.width() / 2.0, plot->font()))
                labels.append({ label.box, label.text.text() });
            // Each axis shows its values, or it is no axis to read.
            if (labels.isEmpty())
                *faults
                    << QStringLiteral("the %1 axis shows no label").arg(QLatin1String(axis.name));
            judgeRoundLabels(plot, QString::fromLatin1(axis.name), labels, faults);
            *axes << QString::fromLatin1(axis.name);
        }
    }
}

void judgeAxisTitle(QwtScaleWidget const *axis, bool horizontal, QStringList *faults)
{
    QwtText const title = axis->title();
    if (title.isEmpty())
        return;
    // A vertical axis's title runs along it, turned, over the axis's length
    // less the room of its end labels; a longer title wraps or is cut.
    int const needed = qCeil(title.textSize(axis->font()).width());
    QRect const room = axis->contentsRect();
    int const length = (horizontal ? room.width() : room.height()) - axis->startBorderDist()
        - axis->endBorderDist();
    if (needed > length)
        *faults << QStringLiteral("the axis title \"%1\" needs %2 pixels along its axis of %3")
                       .arg(title.text())
                       .arg(needed)
                       .arg(length);
}

void judgeAxisLabels(QwtScaleWidget const *axis, bool horizontal, QStringList *faults)
{
    QwtScaleDraw const *draw = axis->scaleDraw();
    if (!draw || !draw->hasComponent(QwtAbstractScaleDraw::Labels))
        return;
    QList<double> ticks = draw->scaleDiv().ticks(QwtScaleDiv::MajorTick);
    QList<QPair<QRect, QString>> labels;
    for (double const tick : ticks) {
        if (!draw->scaleDiv().contains(tick))
            continue;
        QRect const place = draw->boundingLabelRect(axis->font(), tick);
        QString const text = draw->label(tick).text();
        if (text.isEmpty() || place.isEmpty())
            continue;
        if (!axis->rect().contains(place))
            *faults << QStringLiteral("the axis label \"%1\" lies at %2,%3 (%4) outside its axis "
                                      "(%5)")
                           .arg(text)
                           .arg(place.x())
                           .arg(place.y())
                           .arg(sizeText(place.size()), sizeText(axis->size()));
        labels.append({ place, text });
    }
    std::sort(labels.begin(), labels.end(), [horizontal](auto const &one, auto const &other) {
        return horizontal ? one.first.left() < other.first.left()
                          : one.first.top() < other.first.top();
    });
    // Numbers side by side with less than a space between them read as one
    // ("1,0001,100").
    int const gap = horizontal ? QFontMetrics(axis->font()).horizontalAdvance(QLatin1Char(' ')) : 0;
    for (int index = 1; index < labels.size(); ++index) {
        QRect const before = labels.at(index - 1).first;
        QRect const after = labels.at(index).first;
        int const apart
            = horizontal ? after.left() - before.right() - 1 : after.top() - before.bottom() - 1;
        if (apart < gap)
            *faults << QStringLiteral("the axis labels \"%1\" and \"%2\" are %3 pixels apart")
                           .arg(labels.at(index - 1).second, labels.at(index).second)
                           .arg(apart);
    }
}

// The part of an image its painting touched; empty when untouched.
QRect paintedPart(QImage const &image)
{
    QRect part;
    for (int y = 0; y < image.height(); ++y) {
        QRgb const *line = reinterpret_cast<QRgb const *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0)
                part |= QRect(x, y, 1, 1);
    }
    return part;
}

// A label a plot marker draws (a wavelength on a locus, an illuminant's
// name) lies inside the plot's canvas: where it is drawn is read from the
// pixels the marker paints, alone, on an image reaching far round the
// canvas, as the canvas has it painted.
void judgeMarkerLabels(QwtPlot const *plot, QStringList *faults)
{
    QWidget const *canvas = plot->canvas();
    if (!canvas)
        return;
    QRectF const canvasRect = canvas->contentsRect();
    int const around = 200;
    for (QwtPlotItem const *item : plot->itemList(QwtPlotItem::Rtti_PlotMarker)) {
        auto const *marker = static_cast<QwtPlotMarker const *>(item);
        if (!marker->isVisible() || marker->label().isEmpty())
            continue;
        QImage image(canvas->size() + QSize(2 * around, 2 * around), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setFont(canvas->font());
            painter.translate(around, around);
            marker->draw(&painter, plot->canvasMap(marker->xAxis()),
                         plot->canvasMap(marker->yAxis()), canvasRect);
        }
        QRect const drawn = paintedPart(image).translated(-around, -around);
        if (!drawn.isEmpty() && !canvasRect.toAlignedRect().contains(drawn))
            *faults << QStringLiteral("the label \"%1\" lies at %2,%3 (%4), outside its chart's "
                                      "canvas (%5)")
                           .arg(marker->label().text())
                           .arg(drawn.x())
                           .arg(drawn.y())
                           .arg(sizeText(drawn.size()), sizeText(canvasRect.size().toSize()));
    }
}

} // namespace

QStringList ChartTexts::incomplete() const
{
    QStringList lines;
    for (JudgedChart const &chart : charts) {
        QString const name = chart.title.isEmpty() ? QStringLiteral("a chart") : chart.title;
        if (chart.title.isEmpty())
            lines << QStringLiteral("%1 shows no title").arg(name);
        if (chart.axes.size() < 2)
            lines << QStringLiteral("%1 shows %2 axes (%3), not two")
                         .arg(name)
                         .arg(chart.axes.size())
                         .arg(chart.axes.join(QStringLiteral(", ")));
    }
    return lines;
}

ChartTexts chartTexts(QWidget const *root)
{
    ChartTexts judged;
    QStringList &faults = judged.faults;
    for (QwtPlot const *plot : shownUnder<QwtPlot>(root))
        judgeMarkerLabels(plot, &faults);
    for (QwtTextLabel const *label : shownUnder<QwtTextLabel>(root))
        judgeLabel(label, &faults);
    for (QwtScaleWidget const *axis : shownUnder<QwtScaleWidget>(root)) {
        QwtScaleDraw::Alignment const side = axis->alignment();
        bool const horizontal = side == QwtScaleDraw::BottomScale || side == QwtScaleDraw::TopScale;
        judgeAxisTitle(axis, horizontal, &faults);
        judgeAxisLabels(axis, horizontal, &faults);
    }
    // What each chart shows of what was judged above: the title in its
    // label, and each axis whose widget shows.
    for (QwtPlot const *plot : shownUnder<QwtPlot>(root)) {
        JudgedChart chart;
        if (plot->titleLabel() && plot->titleLabel()->isVisible())
            chart.title = plot->titleLabel()->text().text();
        static char const *const sides[] = { "left", "right", "bottom", "top" };
        for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
            QwtScaleWidget const *widget = plot->axisWidget(axis);
            if (!plot->axisEnabled(axis) || !widget || !widget->isVisible())
                continue;
            QString const title = widget->title().text();
            chart.axes << (title.isEmpty() ? QString::fromLatin1(sides[axis]) : title);
        }
        judged.charts << chart;
    }
    for (QwtPolarPlot const *plot : shownUnder<QwtPolarPlot>(root)) {
        judgePolarTitle(plot, &faults);
        JudgedChart chart;
        chart.title = plot->title().text();
        judgePolarAxes(plot, &chart.axes, &faults);
        judged.charts << chart;
    }
    return judged;
}

} // namespace ViewsTesting
