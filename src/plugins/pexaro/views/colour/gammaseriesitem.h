#pragma once

#include "../viewsnamespace.h"

#include <qwt_interval.h>
#include <qwt_plot_item.h>

#include <QColor>
#include <QPointF>
#include <QVector>

#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

class QwtSymbol;

namespace Application {
class IMeasurement;
}

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

class GammaCurveStamp;

// The gamma chart's series as one item of its plot: for each measurement
// its X, Y and Z points against the grey level, drawn in the order the
// measurements came, channel after channel, each as a curve of its own
// draws it (lines in the series' line colour, circles filled with the
// measurement's colour and outlined in the channel's). The points of all
// series lie in two arrays, a series is where its points lie and two
// colours, the symbols are shared by the series of one colour and one
// curve draws every series: a chart of many series holds a handful of
// blocks and one small one per series, and frees them at once when it is
// cleared or taken down (a curve and a symbol of its own for each channel
// of each series came to some fifty blocks a series, freed one by one).
class GammaSeriesItem : public QwtPlotItem
{
public:
    using Key = Application::IMeasurement const *;
    enum { Channels = 3 };

    GammaSeriesItem();
    ~GammaSeriesItem() override;

    int rtti() const override;

    // The series of `key` with these points for X, Y and Z (an empty one
    // draws nothing) and circles filled with `fill`, in a grey line; a new
    // key's series is drawn after those before it, a known key's keeps its
    // place.
    void set(Key key, QVector<QPointF> const (&points)[Channels], QColor const &fill);
    void remove(Key key);
    void clear();
    bool contains(Key key) const;
    // Empty, and an invalid colour, for a key without a series.
    QVector<QPointF> points(Key key, int channel) const;
    QColor lineColor(Key key) const;
    void setLineColor(Key key, QColor const &color);
    // Whether a series holds a point.
    bool hasPoints() const;

    QRectF boundingRect() const override;
    void draw(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
              QRectF const &canvasRect) const override;

private:
    // Where a series' points lie in the arrays, channel by channel; a
    // removed series keeps its place without a key until the arrays are
    // gathered again.
    struct Series
    {
        Key key = nullptr;
        int first[Channels] = {};
        int count[Channels] = {};
        QColor fill;
        QColor line;
    };

    QwtSymbol const &symbol(QColor const &fill, int channel) const;
    void unite(Series const &series) const;
    // Drops what removed and replaced series left behind once it outweighs
    // what is kept.
    void gather();

    std::deque<Series> m_series;
    // The standard hash keeps its nodes in one list in the order they were
    // made and frees them along it, where QHash's order of buckets sent
    // the release all over the memory.
    std::unordered_map<Key, int> m_places;
    QVector<double> m_x;
    QVector<double> m_y;
    int m_leftSeries = 0;
    int m_leftPoints = 0;
    // The symbols by the rgba64 of their fill and their channel.
    mutable std::map<std::pair<quint64, int>, std::unique_ptr<QwtSymbol>> m_symbols;
    std::unique_ptr<GammaCurveStamp> m_stamp;
    // The extent of the series' points, while m_boundsValid holds.
    mutable QwtInterval m_xExtent;
    mutable QwtInterval m_yExtent;
    mutable bool m_boundsValid = true;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
