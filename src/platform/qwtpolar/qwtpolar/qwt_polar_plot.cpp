/*
 * Lays out and paints a round canvas under a title and owns the items drawn on it. The scale
 * setters store limits and tick counts, updateScale turns them into a division, and scaleMap makes
 * an angle or pixel map from that division. drawPlot takes the title strip off the rectangle, fits
 * a square below it and lets the visible items paint themselves with these maps. The items feed
 * back into the layout: their reach sets the margin and their leastRadius the minimum size.
 * Setters ask for a repaint through autoRefresh, which does nothing unless automatic replotting is
 * on.
 */
#include "qwt_polar_plot.h"

#include "qwt_polar_item.h"

#include <qwt_scale_engine.h>

#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {

// Room around the round canvas for the azimuth labels, at least: more when
// the items draw farther beyond the rim.
constexpr double labelMargin = 24.0;
constexpr double titleSpacing = 4.0;

} // namespace

QwtPolarPlot::QwtPolarPlot(QWidget *parent)
    : QwtPolarPlot(QwtText(), parent)
{ }

QwtPolarPlot::QwtPolarPlot(QwtText const &title, QWidget *parent)
    : QFrame(parent)
    , m_title(title)
    , m_background(Qt::white)
{
    m_scales[QwtPolar::ScaleAzimuth].max = 360.0;
    m_scales[QwtPolar::ScaleRadius].max = 1000.0;
    updateScale(QwtPolar::ScaleAzimuth);
    updateScale(QwtPolar::ScaleRadius);
    QFont font = this->font();
    font.setPointSize(font.pointSize() + 2);
    font.setBold(true);
    m_title.setFont(font);
    m_title.setRenderFlags(Qt::AlignCenter | Qt::TextWordWrap);
}

QwtPolarPlot::~QwtPolarPlot()
{
    // The plot owns what is attached to it.
    QList<QwtPolarItem *> const items = m_items;
    m_items.clear();
    for (QwtPolarItem *item : items) {
        // Without a plot pointer the item's destructor returns from attach(nullptr) at once
        // instead of calling back into a plot that is being destroyed.
        item->m_plot = nullptr;
        delete item;
    }
}

void QwtPolarPlot::setTitle(QString const &title)
{
    // Copying the current title keeps its font and render flags; the QwtText overload replaces
    // them along with the text.
    QwtText text = m_title;
    text.setText(title);
    setTitle(text);
}

void QwtPolarPlot::setTitle(QwtText const &title)
{
    m_title = title;
    autoRefresh();
}

void QwtPolarPlot::setPlotBackground(QBrush const &brush)
{
    m_background = brush;
    autoRefresh();
}

void QwtPolarPlot::setScale(int scaleId, double min, double max, double step)
{
    if (scaleId < 0 || scaleId >= QwtPolar::ScaleCount)
        return;
    m_scales[scaleId].min = min;
    m_scales[scaleId].max = max;
    m_scales[scaleId].step = step;
    updateScale(scaleId);
    autoRefresh();
}

void QwtPolarPlot::setScaleMaxMinor(int scaleId, int maxMinor)
{
    if (scaleId < 0 || scaleId >= QwtPolar::ScaleCount)
        return;
    m_scales[scaleId].maxMinor = qBound(0, maxMinor, 100);
    updateScale(scaleId);
    autoRefresh();
}

int QwtPolarPlot::scaleMaxMinor(int scaleId) const
{
    if (scaleId < 0 || scaleId >= QwtPolar::ScaleCount)
        return 0;
    return m_scales[scaleId].maxMinor;
}

void QwtPolarPlot::setScaleMaxMajor(int scaleId, int maxMajor)
{
    if (scaleId < 0 || scaleId >= QwtPolar::ScaleCount)
        return;
    // Limits only the ticks the scale engine chooses. With a fixed step the number of major ticks
    // follows from the step and the range.
    m_scales[scaleId].maxMajor = qBound(1, maxMajor, 10000);
    updateScale(scaleId);
    autoRefresh();
}

int QwtPolarPlot::scaleMaxMajor(int scaleId) const
{
    if (scaleId < 0 || scaleId >= QwtPolar::ScaleCount)
        return 0;
    return m_scales[scaleId].maxMajor;
}

QwtScaleDiv const *QwtPolarPlot::scaleDiv(int scaleId) const
{
    if (scaleId < 0 || scaleId >= QwtPolar::ScaleCount)
        return nullptr;
    // Points into the plot's own storage: it stays valid as long as the plot, and its content
    // changes with the next updateScale.
    return &m_scales[scaleId].div;
}

void QwtPolarPlot::updateScale(int scaleId)
{
    ScaleData &s = m_scales[scaleId];
    QwtLinearScaleEngine engine;
    if (s.step > 0.0) {
        // A fixed step: ticks from the minimum on, also at the maximum when
        // the step divides the range.
        QList<double> ticks[QwtScaleDiv::NTickTypes];
        double const lower = qMin(s.min, s.max);
        double const upper = qMax(s.min, s.max);
        // The tolerance saves the last tick from rounding: 360 divided by 360/14 may come out just
        // under 14, and floor would then drop the tick at 360. With it the count is 14, and the
        // loop gives 15 major ticks.
        int const majorCount = int(std::floor((upper - lower) / s.step + 1e-9));
        for (int i = 0; i <= majorCount; ++i) {
            double const major = lower + i * s.step;
            ticks[QwtScaleDiv::MajorTick] << major;
            // Minor ticks lie between two major ones, so none follow the last. With 14 intervals
            // and maxMinor 2 there are 28, each a third of a step apart.
            if (i < majorCount && s.maxMinor > 0) {
                double const minorStep = s.step / (s.maxMinor + 1);
                for (int m = 1; m <= s.maxMinor; ++m)
                    ticks[QwtScaleDiv::MinorTick] << major + m * minorStep;
            }
        }
        // The division keeps the direction of min and max, even when min is the larger and the
        // ticks were collected upwards from it.
        s.div = QwtScaleDiv(s.min, s.max, ticks);
    } else {
        s.div = engine.divideScale(s.min, s.max, s.maxMajor, s.maxMinor, 0.0);
    }
}

QwtScaleMap QwtPolarPlot::scaleMap(int scaleId, double radius) const
{
    QwtScaleMap map;
    if (scaleId < 0 || scaleId >= QwtPolar::ScaleCount)
        return map;
    QwtScaleDiv const &div = m_scales[scaleId].div;
    map.setScaleInterval(div.lowerBound(), div.upperBound());
    if (scaleId == QwtPolar::ScaleAzimuth) {
        // The whole scale always covers one full turn. On a scale from 0 to 360 with origin 0, the
        // value 90 maps to pi/2; with origin pi/2 it maps to pi.
        map.setPaintInterval(m_azimuthOrigin, m_azimuthOrigin + 2 * M_PI);
    } else {
        if (radius < 0.0)
            radius = plotRect().width() / 2.0;
        map.setPaintInterval(0.0, radius);
    }
    return map;
}

void QwtPolarPlot::setAzimuthOrigin(double origin)
{
    // fmod keeps the sign, so the stored origin lies strictly between minus and plus one full
    // turn: 5 pi becomes pi, and -3 pi becomes -pi.
    m_azimuthOrigin = std::fmod(origin, 2 * M_PI);
    autoRefresh();
}

QRectF QwtPolarPlot::titleRect(QRectF const &rect) const
{
    // A strip of no height still has a usable bottom edge, from which plotRect starts the canvas
    // without adding the spacing.
    if (m_title.isEmpty())
        return QRectF(rect.topLeft(), QSizeF(rect.width(), 0.0));
    double const height = m_title.heightForWidth(rect.width(), font());
    return QRectF(rect.left(), rect.top(), rect.width(), height);
}

QRectF QwtPolarPlot::plotRect() const
{
    return plotRect(QRectF(contentsRect()));
}

QRectF QwtPolarPlot::plotRect(QRectF const &rect) const
{
    QRectF const title = titleRect(rect);
    QRectF area = rect;
    area.setTop(title.bottom() + (title.height() > 0 ? titleSpacing : 0.0));
    double const margin = this->margin();
    area.adjust(margin, margin, -margin, -margin);
    // The shorter side decides, and an area eaten up by the margins gives an empty square instead
    // of a negative one. A 400 by 400 rectangle without a title and with a margin of 24 leaves a
    // side of 352, a radius of 176.
    double const side = qMax(0.0, qMin(area.width(), area.height()));
    QRectF square(0, 0, side, side);
    square.moveCenter(area.center());
    return square;
}

void QwtPolarPlot::drawPlot(QPainter *painter, QRectF const &rect) const
{
    painter->save();
    QRectF const title = titleRect(rect);
    if (!m_title.isEmpty())
        m_title.draw(painter, title);

    QRectF const canvas = plotRect(rect);
    QPointF const pole = canvas.center();
    double const radius = canvas.width() / 2.0;
    if (m_background.style() != Qt::NoBrush) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_background);
        painter->drawEllipse(pole, radius, radius);
    }
    QwtScaleMap const azimuthMap = scaleMap(QwtPolar::ScaleAzimuth, radius);
    QwtScaleMap const radialMap = scaleMap(QwtPolar::ScaleRadius, radius);
    // The list is sorted by z, so later items paint over earlier ones. The save and restore around
    // each keep its pens, brushes and hints from leaking into the next.
    for (QwtPolarItem const *item : m_items) {
        if (!item->isVisible())
            continue;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing,
                               item->testRenderHint(QwtPolarItem::RenderAntialiased));
        item->draw(painter, azimuthMap, radialMap, pole, radius, rect);
        painter->restore();
    }
    painter->restore();
}

QSize QwtPolarPlot::sizeHint() const
{
    return QSize(400, 400);
}

double QwtPolarPlot::margin() const
{
    double margin = labelMargin;
    // Hidden items claim no room. A reach of 40 widens the margin to 40, while a reach of 10
    // leaves it at 24.
    for (QwtPolarItem const *item : m_items)
        if (item->isVisible())
            margin = qMax(margin, item->reach(font()));
    return margin;
}

QSize QwtPolarPlot::minimumSizeHint() const
{
    // A disc that can still be read, its labels apart and inside the plot,
    // under the title's whole line (a narrower plot cut its title; a
    // smaller disc ran the fourteen labels of a colour rendering chart into
    // each other and cut those at its foot).
    double radius = 26.0;
    for (QwtPolarItem const *item : m_items)
        if (item->isVisible())
            radius = qMax(radius, item->leastRadius(font()));
    // With no item asking for more, this is 2 * (26 + 24) = 100, the same as the lower bound.
    int const side = qMax(100, qCeil(2.0 * (radius + margin())));
    QSize least(side, side);
    if (!m_title.isEmpty()) {
        QSize const title = m_title.textSize(font()).toSize();
        least = QSize(qMax(least.width(), title.width()),
                      least.height() + title.height() + qCeil(titleSpacing));
    }
    int const frame = 2 * frameWidth();
    QMargins const margins = contentsMargins();
    return least
        + QSize(frame + margins.left() + margins.right(), frame + margins.top() + margins.bottom());
}

void QwtPolarPlot::replot()
{
    update();
}

void QwtPolarPlot::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    drawPlot(&painter, QRectF(contentsRect()));
}

void QwtPolarPlot::attachItem(QwtPolarItem *item, bool on)
{
    m_items.removeAll(item);
    if (on) {
        // upper_bound puts the item behind those of equal z, so among equals the one attached last
        // is drawn on top. The item's own m_plot is not touched here; QwtPolarItem::attach sets
        // it.
        auto const at = std::upper_bound(
            m_items.begin(), m_items.end(), item,
            [](QwtPolarItem const *a, QwtPolarItem const *b) { return a->z() < b->z(); });
        m_items.insert(at, item);
    }
    autoRefresh();
}

void QwtPolarPlot::autoRefresh()
{
    if (m_autoReplot)
        replot();
}
