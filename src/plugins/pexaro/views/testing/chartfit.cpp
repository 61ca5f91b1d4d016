#include "chartfit.h"

#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>
#include <qwt_text_label.h>
#include <qwtpolar/qwt_polar_plot.h>

#include <QFontMetrics>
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

} // namespace

QStringList chartTextFaults(QWidget const *root)
{
    QStringList faults;
    for (QwtTextLabel const *label : shownUnder<QwtTextLabel>(root))
        judgeLabel(label, &faults);
    for (QwtPolarPlot const *plot : shownUnder<QwtPolarPlot>(root))
        judgePolarTitle(plot, &faults);
    for (QwtScaleWidget const *axis : shownUnder<QwtScaleWidget>(root)) {
        QwtScaleDraw::Alignment const side = axis->alignment();
        bool const horizontal = side == QwtScaleDraw::BottomScale || side == QwtScaleDraw::TopScale;
        judgeAxisTitle(axis, horizontal, &faults);
        judgeAxisLabels(axis, horizontal, &faults);
    }
    return faults;
}

} // namespace ViewsTesting
