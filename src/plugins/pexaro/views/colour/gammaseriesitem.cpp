/*
 * Keeps and draws the points of many measurements as a single plot item. set() appends points to
 * the shared arrays m_x and m_y and records their positions in a slot of m_series, which m_places
 * finds by key; replaced or removed points stay behind until gather() packs the arrays. draw()
 * walks the slots in order, and boundingRect() works out the extent on demand. The changing
 * methods ask for no repaint, so the caller has to replot after them.
 */
#include "gammaseriesitem.h"

#include "gammacurvestamp.h"

#include <qwt_plot_curve.h>
#include <qwt_point_data.h>
#include <qwt_symbol.h>

#include <QPainter>

#include <algorithm>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

namespace {

QColor const lineGrey(192, 192, 192);
Qt::GlobalColor const outline[GammaSeriesItem::Channels] = { Qt::red, Qt::green, Qt::blue };

} // namespace

GammaSeriesItem::GammaSeriesItem()
    : m_stamp(new GammaCurveStamp)
{
    // Where the curves stood among the plot's items, and what of them the
    // plot takes into its scales.
    setZ(QwtPlotCurve().z());
    setItemAttribute(QwtPlotItem::AutoScale, true);
    setItemAttribute(QwtPlotItem::Legend, false);
}

// Defined here because the unique_ptr members need the complete GammaCurveStamp and QwtSymbol,
// which the header only declares.
GammaSeriesItem::~GammaSeriesItem() = default;

int GammaSeriesItem::rtti() const
{
    // Qwt leaves values from Rtti_PlotUserItem upwards to applications; the offset has to differ
    // from those of other item classes told apart by rtti().
    return QwtPlotItem::Rtti_PlotUserItem + 7;
}

void GammaSeriesItem::set(Key key, QVector<QPointF> const (&points)[Channels], QColor const &fill)
{
    auto const place = m_places.find(key);
    // Remembered before emplace(), which may rehash the map and invalidate the iterator.
    bool const known = place != m_places.end();
    if (!known) {
        m_places.emplace(key, int(m_series.size()));
        m_series.emplace_back();
    }
    Series &series = known ? m_series[size_t(place->second)] : m_series.back();
    series.key = key;
    for (int c = 0; c < Channels; ++c) {
        // Old points are only counted as left behind and the new ones go to the end: replacing 3
        // channels of 5 points by 3 of 6 adds 15 to m_leftPoints and 18 values to each array. A
        // new slot adds 0.
        m_leftPoints += series.count[c];
        series.first[c] = m_x.size();
        series.count[c] = points[c].size();
        for (QPointF const &point : points[c]) {
            m_x.append(point.x());
            m_y.append(point.y());
        }
    }
    series.fill = fill;
    series.line = lineGrey;
    // Uniting can only widen the extent, so replacing points that may have marked its edge forces
    // a full recount, while a new series is simply added.
    if (known)
        m_boundsValid = false;
    else if (m_boundsValid)
        unite(series);
    // Comes last because it may rebuild m_series and m_places, which would leave the reference and
    // the iterator above dangling.
    gather();
}

void GammaSeriesItem::remove(Key key)
{
    auto const place = m_places.find(key);
    if (place == m_places.end())
        return;
    Series &series = m_series[size_t(place->second)];
    for (int c = 0; c < Channels; ++c)
        m_leftPoints += series.count[c];
    // The slot is blanked, not erased, so that the slot numbers in m_places stay right for the
    // series after it.
    series = Series();
    ++m_leftSeries;
    m_places.erase(place);
    m_boundsValid = false;
    gather();
}

void GammaSeriesItem::clear()
{
    m_places.clear();
    m_series.clear();
    m_x.clear();
    m_y.clear();
    m_leftSeries = 0;
    m_leftPoints = 0;
    m_boundsValid = false;
}

bool GammaSeriesItem::contains(Key key) const
{
    return m_places.count(key) != 0;
}

QVector<QPointF> GammaSeriesItem::points(Key key, int channel) const
{
    auto const place = m_places.find(key);
    if (place == m_places.end() || channel < 0 || channel >= Channels)
        return {};
    Series const &series = m_series[size_t(place->second)];
    QVector<QPointF> points;
    points.reserve(series.count[channel]);
    for (int i = series.first[channel], end = i + series.count[channel]; i < end; ++i)
        points << QPointF(m_x.at(i), m_y.at(i));
    return points;
}

QColor GammaSeriesItem::lineColor(Key key) const
{
    auto const place = m_places.find(key);
    return place == m_places.end() ? QColor() : m_series[size_t(place->second)].line;
}

void GammaSeriesItem::setLineColor(Key key, QColor const &color)
{
    auto const place = m_places.find(key);
    if (place != m_places.end())
        m_series[size_t(place->second)].line = color;
}

bool GammaSeriesItem::hasPoints() const
{
    return std::any_of(m_series.cbegin(), m_series.cend(), [](Series const &series) {
        return series.key
            && std::any_of(std::begin(series.count), std::end(series.count),
                           [](int count) { return count > 0; });
    });
}

// The extent the plot's scales would take from each channel's points as a
// curve of their own: their bounding rectangle as the curve's data gives
// it.
void GammaSeriesItem::unite(Series const &series) const
{
    for (int c = 0; c < Channels; ++c) {
        int const first = series.first[c];
        // Without points Qwt gives a rectangle of negative width and height, which the tests below
        // leave out; a single point gives 0 and counts.
        QRectF const rect = QwtCPointerData(m_x.constData() + first, m_y.constData() + first,
                                            size_t(series.count[c]))
                                .boundingRect();
        if (rect.width() >= 0.0)
            m_xExtent |= QwtInterval(rect.left(), rect.right());
        if (rect.height() >= 0.0)
            m_yExtent |= QwtInterval(rect.top(), rect.bottom());
    }
}

// Worked out again only after a series changed or went; a new series
// widens what is known.
QRectF GammaSeriesItem::boundingRect() const
{
    if (!m_boundsValid) {
        m_xExtent = QwtInterval();
        m_yExtent = QwtInterval();
        for (Series const &series : m_series)
            if (series.key)
                unite(series);
        m_boundsValid = true;
    }
    // The negative size stands for no extent, and each axis replaces its part only if it has one.
    // Top takes the smallest value, as y is in plot coordinates here.
    QRectF rect(1.0, 1.0, -2.0, -2.0);
    if (m_xExtent.isValid()) {
        rect.setLeft(m_xExtent.minValue());
        rect.setRight(m_xExtent.maxValue());
    }
    if (m_yExtent.isValid()) {
        rect.setTop(m_yExtent.minValue());
        rect.setBottom(m_yExtent.maxValue());
    }
    return rect;
}

void GammaSeriesItem::draw(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                           QRectF const &canvasRect) const
{
    for (Series const &series : m_series) {
        if (!series.key)
            continue;
        QPen const line(series.line);
        for (int c = 0; c < Channels; ++c) {
            if (series.count[c] == 0)
                continue;
            painter->save();
            // A curve's own hint, off unless set.
            painter->setRenderHint(QPainter::Antialiasing, false);
            int const first = series.first[c];
            m_stamp->drawPoints(painter, xMap, yMap, canvasRect, m_x.constData() + first,
                                m_y.constData() + first, series.count[c], line,
                                symbol(series.fill, c));
            painter->restore();
        }
    }
}

// Made at first use and kept for the item's lifetime, even over clear(): ten measurements of one
// fill colour share three symbols, one for each channel.
QwtSymbol const &GammaSeriesItem::symbol(QColor const &fill, int channel) const
{
    std::unique_ptr<QwtSymbol> &made = m_symbols[{ quint64(fill.rgba64()), channel }];
    if (!made) {
        made.reset(new QwtSymbol(QwtSymbol::Ellipse));
        made->setSize(8, 8);
        made->setBrush(QBrush(fill));
        made->setPen(
            QPen(QBrush(outline[channel]), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    }
    return *made;
}

void GammaSeriesItem::gather()
{
    int const kept = m_x.size() - m_leftPoints;
    // Packing waits until more is left behind than kept, in points or in slots, which spreads its
    // cost over many changes. Of 900 points with 450 left behind nothing moves; with 500, kept is
    // 400 and the arrays are rebuilt.
    if (m_leftPoints <= kept && m_leftSeries <= int(m_series.size()) - m_leftSeries)
        return;
    std::deque<Series> series;
    QVector<double> x;
    QVector<double> y;
    x.reserve(kept);
    y.reserve(kept);
    m_places.clear();
    // Slots and offsets are renumbered, but the drawing order stays. The live points are the same,
    // so m_boundsValid is left alone.
    for (Series const &each : m_series) {
        if (!each.key)
            continue;
        Series moved = each;
        for (int c = 0; c < Channels; ++c) {
            moved.first[c] = x.size();
            for (int i = each.first[c], end = i + each.count[c]; i < end; ++i) {
                x.append(m_x.at(i));
                y.append(m_y.at(i));
            }
        }
        m_places.emplace(each.key, int(series.size()));
        series.push_back(moved);
    }
    m_series.swap(series);
    m_x.swap(x);
    m_y.swap(y);
    m_leftSeries = 0;
    m_leftPoints = 0;
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
