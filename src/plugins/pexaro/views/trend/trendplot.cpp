#include "trendplot.h"

#include "qwtplotgappedcurve.h"

#include "../common/chartmodelsignals.h"
#include "../common/cieplotitems.h"
#include "../common/pendingrows.h"
#include "../common/plot.h"
#include "../common/plottracker.h"

#include <corvane/model/measurement.h>
#include <corvane/model/measurementchanges.h>

#include <qwt_date.h>
#include <qwt_date_scale_draw.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_engine.h>
#include <qwt_series_data.h>
#include <qwt_symbol.h>

#include <QAbstractItemModel>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// One plotted row: its top-level row in the bound model, less the series'
// row offset, and the measurement it showed when added. The row is kept
// here, moved by the chart as rows come and go, instead of in a persistent
// index: the model moves every persistent index below an inserted row, so
// thousands of them made each capture inserted in front slower than the
// last.
struct TrendPoint
{
    int baseRow = 0;
    QSharedPointer<Application::IMeasurement> measurement;
};

// The rows of the chart in the order they came. Each row's value is read
// once and kept until its measurement, the field or the space changes; the
// samples and bounds are rebuilt from the kept values when rows move. Rows
// without a value are flagged, not given a made-up sample, so they stay out
// of the bounding rectangle and a real value of any kind is drawn.
//
// A capture goes to the top of the list and moves every row below it alike:
// that is one offset added to every point's row (and, in the sequence space,
// to every sample's x and the sides of the bounds), so its cost does not
// grow with the points already drawn. The points are found by row and by
// measurement through hashes, for the same reason.
class TrendSeriesData : public QwtSeriesData<QPointF>
{
public:
    size_t size() const override { return size_t(points.size()); }

    QPointF sample(size_t i) const override
    {
        ensure();
        QPointF p = samples.value(int(i));
        if (space == SequenceSpace && int(i) < samples.size())
            p.rx() += rowOffset;
        return p;
    }

    QRectF boundingRect() const override
    {
        ensure();
        if (!any)
            return QRectF(1, 1, -2, -2);
        double const shift = space == SequenceSpace ? rowOffset : 0;
        return QRectF(left + shift, bottom, right - left, top - bottom);
    }

    bool hasValue(size_t i) const
    {
        ensure();
        return valid.value(int(i));
    }

    // The values are read again.
    void invalidate()
    {
        values.clear();
        hasValues.clear();
        built = -1;
    }

    // The value of point i is read again; the others are kept.
    void reread(int i)
    {
        // A value not read yet is read when the samples are next made.
        if (i >= values.size())
            return;
        QPointF p;
        bool const ok = evaluate(points.at(i), p);
        // Most changes (a name, a colour) leave the value as it was: the
        // samples and bounds stay, so a session's changes cost the same at
        // the thousandth point as at the first.
        if (ok == hasValues.at(i) && (!ok || p == values.at(i)))
            return;
        hasValues[i] = ok;
        values[i] = p;
        built = -1;
    }

    // The values of the points on rows [first, last] are read again: a few
    // rows are looked up, many are found by going through the points.
    void rereadRows(int first, int last)
    {
        if (last < first)
            return;
        if (qint64(last) - first >= points.size()) {
            for (int i = 0; i < points.size(); ++i) {
                int const row = rowOf(points.at(i));
                if (row >= first && row <= last)
                    reread(i);
            }
            return;
        }
        for (int row = first; row <= last; ++row)
            for (auto it = byRow.constFind(row - rowOffset);
                 it != byRow.cend() && it.key() == row - rowOffset; ++it)
                reread(it.value());
    }

    // The values of every point showing the measurement are read again (it
    // may stand in more than one row).
    void rereadMeasurement(Application::IMeasurement const *measurement)
    {
        for (auto it = byMeasurement.constFind(measurement);
             it != byMeasurement.cend() && it.key() == measurement; ++it)
            reread(it.value());
    }

    // Appends the row, or gives a row already listed its measurement again.
    // Returns the measurement listed, or null for a row that is no
    // measurement.
    Application::IMeasurementPtr insert(QModelIndex const &index) { return add(index, true); }

    // The same for a row known not to be listed (the rows of a model loaded
    // after clear(), each once): without looking for it among the rows
    // listed.
    Application::IMeasurementPtr append(QModelIndex const &index) { return add(index, false); }

    // Rows [first, last] are going: their points are dropped and the rows
    // below move up. Returns the measurements dropped.
    QList<Application::IMeasurementPtr> removeRows(int first, int last)
    {
        QList<Application::IMeasurementPtr> gone;
        int const count = last - first + 1;
        // The values read are those of the first points; the kept ones of
        // them stay first.
        int const read = values.size();
        int kept = 0;
        int keptRead = 0;
        for (int i = 0; i < points.size(); ++i) {
            TrendPoint point = points.at(i);
            int const row = rowOf(point);
            if (row >= first && row <= last) {
                gone << point.measurement;
                continue;
            }
            if (row > last)
                point.baseRow -= count;
            if (i < read) {
                values[kept] = values.at(i);
                hasValues[kept] = hasValues.at(i);
                keptRead = kept + 1;
            }
            points[kept++] = point;
        }
        points.resize(kept);
        values.resize(keptRead);
        hasValues.resize(keptRead);
        built = -1;
        // The points after a dropped one have other places, those below the
        // rows dropped other rows: both look-ups are made again.
        indexPoints();
        return gone;
    }

    // Rows [first, first + count) came in: the rows at and below first move
    // down.
    void rowsInserted(int first, int count)
    {
        // Rows appended after the last point move none.
        if (!anyRow || first > highestBaseRow + rowOffset)
            return;
        // Captures go to the top: every row moves alike, and with it, in the
        // sequence space, every sample and both sides of the bounds.
        if (first <= lowestBaseRow + rowOffset) {
            rowOffset += count;
            return;
        }
        // Rows moved apart: the points below the new rows move, the samples
        // and bounds in the sequence space are made again.
        for (TrendPoint &point : points) {
            int const row = rowOf(point);
            if (row >= first)
                point.baseRow += count;
        }
        if (space == SequenceSpace)
            built = -1;
        indexRows();
    }

    // Each point takes its measurement's row in `rows`, or none when it has
    // none there.
    void relocate(QHash<Application::IMeasurement const *, int> const &rows)
    {
        rowOffset = 0;
        for (TrendPoint &point : points)
            point.baseRow = baseRowOf(rows.value(point.measurement.data(), -1));
        indexRows();
        invalidate();
    }

    void clear()
    {
        points.clear();
        rowOffset = 0;
        indexPoints();
        invalidate();
    }

    int space = SequenceSpace;
    Application::MeasurementChartFieldPtr field;

private:
    // A point's row in the model, or -1 when it has none.
    int rowOf(TrendPoint const &point) const
    {
        return point.baseRow == noRow ? -1 : point.baseRow + rowOffset;
    }

    // The base row kept for a row in the model.
    int baseRowOf(int row) const { return row < 0 ? noRow : row - rowOffset; }

    // The row of a point comes in: it is found by its row from now on.
    void indexRow(int i)
    {
        int const base = points.at(i).baseRow;
        if (base == noRow)
            return;
        byRow.insert(base, i);
        if (!anyRow) {
            lowestBaseRow = highestBaseRow = base;
            anyRow = true;
        } else {
            lowestBaseRow = std::min(lowestBaseRow, base);
            highestBaseRow = std::max(highestBaseRow, base);
        }
    }

    void indexRows()
    {
        byRow.clear();
        anyRow = false;
        for (int i = 0; i < points.size(); ++i)
            indexRow(i);
    }

    void indexPoints()
    {
        indexRows();
        byMeasurement.clear();
        for (int i = 0; i < points.size(); ++i)
            byMeasurement.insert(points.at(i).measurement.data(), i);
    }

    Application::IMeasurementPtr add(QModelIndex const &index, bool mayBeListed)
    {
        Application::IMeasurementPtr const measurement = rowMeasurement(index);
        if (!qobject_cast<Application::Measurement *>(measurement.data()))
            return {};
        int const base = baseRowOf(index.row());
        if (mayBeListed && base != noRow) {
            // The first point on the row, as in the order the points came.
            int listed = -1;
            for (auto it = byRow.constFind(base); it != byRow.cend() && it.key() == base; ++it)
                if (listed < 0 || it.value() < listed)
                    listed = it.value();
            if (listed >= 0) {
                byMeasurement.remove(points.at(listed).measurement.data(), listed);
                points[listed].measurement = measurement;
                byMeasurement.insert(measurement.data(), listed);
                invalidate();
                return measurement;
            }
        }
        // The points before keep their samples: only the new one is made
        // and added to the bounds, so a capture costs the same at the
        // thousandth point as at the first.
        points.append(TrendPoint { base, measurement });
        indexRow(points.size() - 1);
        byMeasurement.insert(measurement.data(), points.size() - 1);
        return measurement;
    }

    void ensure() const
    {
        int const n = points.size();
        if (built == n)
            return;
        // Only rows not read yet are read.
        for (int i = values.size(); i < n; ++i) {
            QPointF p;
            bool const ok = evaluate(points.at(i), p);
            values.append(p);
            hasValues.append(ok);
        }
        samples.resize(n);
        valid.resize(n);
        if (built < 0 || built > n) {
            built = 0;
            any = false;
        }
        for (int i = built; i < n; ++i) {
            QPointF p = values.at(i);
            bool ok = hasValues.at(i);
            // In the sequence space the samples and the sides of the bounds
            // are kept less the row offset, like the rows.
            if (space == SequenceSpace) {
                int const base = points.at(i).baseRow;
                ok = ok && base != noRow;
                p.setX(base != noRow ? base : -1 - rowOffset);
            }
            samples[i] = p;
            valid[i] = ok;
            if (!ok)
                continue;
            if (!any) {
                left = right = p.x();
                bottom = top = p.y();
                any = true;
            } else {
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                bottom = std::min(bottom, p.y());
                top = std::max(top, p.y());
            }
        }
        built = n;
    }

    // The sample of a point; in the sequence space its x is set from the
    // point's row when the samples are built.
    bool evaluate(TrendPoint const &point, QPointF &sample) const
    {
        if (!field || !qobject_cast<Application::Measurement *>(point.measurement.data()))
            return false;
        QVariant const value = field->data(point.measurement);
        bool ok = false;
        double const y = double(value.toFloat(&ok));
        if (!value.isValid() || !ok || !std::isfinite(y))
            return false;
        if (space == SequenceSpace) {
            sample = QPointF(0, y);
            return true;
        }
        if (space == DateTimeSpace) {
            QVariant const stamp = field->timeStamp(point.measurement);
            QDateTime const time = stamp.toDateTime();
            if (!stamp.isValid() || !time.isValid())
                return false;
            sample = QPointF(QwtDate::toDouble(time), y);
            return true;
        }
        return false;
    }

    // A point that has no row in the model (its measurement left the top
    // level in a layout change); no offset moves it.
    static constexpr int noRow = std::numeric_limits<int>::min();

    QVector<TrendPoint> points;
    // Added to every point's base row for its row in the model.
    int rowOffset = 0;
    // The points by base row and by measurement (a measurement may stand in
    // more than one row, and after a layout change more than one point may
    // be on its row).
    QMultiHash<int, int> byRow;
    QMultiHash<Application::IMeasurement const *, int> byMeasurement;
    // The lowest and highest base rows of the points that have one.
    bool anyRow = false;
    int lowestBaseRow = 0;
    int highestBaseRow = 0;

    // Samples [0, built) are made and within the bounds, which are kept as
    // their four sides.
    mutable int built = -1;
    mutable bool any = false;
    mutable double left = 0;
    mutable double right = 0;
    mutable double bottom = 0;
    mutable double top = 0;
    // Beside points, as far as read: each row's sample and whether it has one.
    mutable QVector<QPointF> values;
    mutable QVector<bool> hasValues;
    mutable QVector<QPointF> samples;
    mutable QVector<bool> valid;
};

class TrendPlotCurve : public QwtPlotGappedCurve
{
public:
    TrendPlotCurve()
        : QwtPlotGappedCurve(-1.0)
    { }

protected:
    bool isGap(size_t i) const override
    {
        auto const *series = static_cast<TrendSeriesData const *>(data());
        return !series->hasValue(i);
    }
};

class DateScaleDraw : public QwtDateScaleDraw
{
public:
    DateScaleDraw()
        : QwtDateScaleDraw(Qt::LocalTime)
    { }
};

class TrendPlotPrivate
{
public:
    QPointer<QAbstractItemModel> model;
    Plot *plot = nullptr;
    QwtPlotGrid *grid = nullptr;
    TrendPlotCurve *curve = nullptr;
    PlotTracker *tracker = nullptr;
    TrendSeriesData *series = nullptr;
    QwtSymbol *symbol = nullptr;
    Application::MeasurementChartFieldPtr field;
    Spectrane::DigitalFilterPtr filter;

    PendingRows pendingRows;
    bool flushQueued = false;
};

} // namespace Internal

using namespace Internal;

QwtPlotGappedCurve::QwtPlotGappedCurve(double gapValue)
    : QwtPlotCurve(QwtText())
    , m_gapValue(gapValue)
{ }

QwtPlotGappedCurve::QwtPlotGappedCurve(QwtText const &title, double gapValue)
    : QwtPlotCurve(title)
    , m_gapValue(gapValue)
{ }

QwtPlotGappedCurve::QwtPlotGappedCurve(QString const &title, double gapValue)
    : QwtPlotCurve(title)
    , m_gapValue(gapValue)
{ }

bool QwtPlotGappedCurve::isGap(size_t i) const
{
    return sample(int(i)).y() == m_gapValue;
}

QList<QPair<int, int>> QwtPlotGappedCurve::runs(int from, int to) const
{
    QList<QPair<int, int>> result;
    if (dataSize() == 0)
        return result;
    if (to < 0 || to >= int(dataSize()))
        to = int(dataSize()) - 1;
    int i = std::max(0, from);
    while (i <= to) {
        while (i <= to && isGap(size_t(i)))
            ++i;
        int const start = i;
        while (i <= to && !isGap(size_t(i)))
            ++i;
        if (start < i)
            result.append(qMakePair(start, i - 1));
    }
    return result;
}

void QwtPlotGappedCurve::drawSeries(QPainter *painter, QwtScaleMap const &xMap,
                                    QwtScaleMap const &yMap, QRectF const &canvasRect, int from,
                                    int to) const
{
    if (!painter || dataSize() == 0)
        return;
    for (QPair<int, int> const &run : runs(from, to))
        QwtPlotCurve::drawSeries(painter, xMap, yMap, canvasRect, run.first, run.second);
}

TrendPlot::TrendPlot(QWidget *parent)
    : QWidget(parent)
    , d(new TrendPlotPrivate)
{
    connect(Application::MeasurementChanges::instance(), &Application::MeasurementChanges::changed,
            this, &TrendPlot::measurementChanged);
    d->plot = new Plot(this);
    d->plot->setAutoReplot(false);
    if (auto *canvas = qobject_cast<QwtPlotCanvas *>(d->plot->canvas()))
        canvas->setFrameStyle(QFrame::NoFrame);

    d->grid = new QwtPlotGrid;
    d->grid->setPen(QPen(QColor(200, 200, 255, 125), 0.0, Qt::DashLine));
    d->grid->attach(d->plot);

    d->series = new TrendSeriesData;
    d->curve = new TrendPlotCurve;
    d->symbol = new QwtSymbol(QwtSymbol::XCross, QBrush(QColor(128, 128, 128)),
                              QPen(QColor(0, 0, 0)), QSize(3, 3));
    d->curve->setSymbol(d->symbol);
    d->curve->attach(d->plot);
    d->curve->setData(d->series);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->plot);

    d->tracker = new PlotTracker(d->plot->canvas());
    d->tracker->setTrackerMode(QwtPicker::AlwaysOn);
    d->tracker->setRubberBandPen(QColor(Qt::darkBlue));
    d->tracker->setTrackerPen(QColor(Qt::darkBlue));

    d->plot->setTitle(tr("Trend"));
    updateYAxis();
    updateXAxis();
}

TrendPlot::~TrendPlot() = default;

void TrendPlot::setModel(QAbstractItemModel *model)
{
    if (d->model)
        disconnect(d->model, nullptr, this, nullptr);
    d->model = model;
    d->pendingRows.clear();
    loadModel();
    if (!model)
        return;
    Internal::connectChartToModel(model, this,
                                  [this](QModelIndex const &parent, int first, int last) {
                                      rowsInsertedNow(parent, first, last);
                                  });
}

QAbstractItemModel *TrendPlot::model() const
{
    return d->model;
}

void TrendPlot::loadModel()
{
    d->series->clear();
    // Each row once, into the series just cleared.
    if (d->model) {
        int const rows = d->model->rowCount();
        for (int row = 0; row < rows; ++row)
            d->series->append(d->model->index(row, 0));
    }
    // One redraw, after the rows: the axes are fitted only by a redraw, and
    // without it a workspace opened or restored (the views are bound again
    // after the load) showed its points against the empty chart's axes.
    d->plot->replot();
}

Application::MeasurementChartFieldPtr TrendPlot::chartField() const
{
    return d->field;
}

void TrendPlot::setChartField(Application::MeasurementChartFieldPtr field)
{
    if (field == d->field)
        return;
    d->field = field;
    d->series->field = field;
    d->series->invalidate();
    updateYAxis();
    d->plot->replot();
}

XAxisSpace TrendPlot::xAxisSpace() const
{
    return XAxisSpace(d->series->space);
}

void TrendPlot::setXAxisSpace(XAxisSpace space)
{
    if (int(space) == d->series->space)
        return;
    d->series->space = int(space);
    d->series->invalidate();
    updateXAxis();
    d->plot->replot();
}

Spectrane::DigitalFilterPtr TrendPlot::flickerFilter() const
{
    return d->filter;
}

void TrendPlot::setFlickerFilter(Spectrane::DigitalFilterPtr filter)
{
    d->filter = filter;
}

bool TrendPlot::isGridEnabled() const
{
    return d->grid->isVisible();
}

void TrendPlot::setGridEnabled(bool enabled)
{
    if (enabled == d->grid->isVisible())
        return;
    d->grid->setVisible(enabled);
    d->plot->replot();
}

void TrendPlot::toggleGrid()
{
    d->grid->setVisible(!d->grid->isVisible());
    d->plot->replot();
}

bool TrendPlot::isSymbolsVisible() const
{
    return d->symbol->style() != QwtSymbol::NoSymbol;
}

void TrendPlot::showSymbols()
{
    if (d->symbol->style() == QwtSymbol::XCross)
        return;
    d->symbol->setStyle(QwtSymbol::XCross);
    d->plot->replot();
}

void TrendPlot::hideSymbols()
{
    if (d->symbol->style() == QwtSymbol::NoSymbol)
        return;
    d->symbol->setStyle(QwtSymbol::NoSymbol);
    d->plot->replot();
}

void TrendPlot::toggleSymbols()
{
    d->symbol->setStyle(d->symbol->style() == QwtSymbol::NoSymbol ? QwtSymbol::XCross
                                                                  : QwtSymbol::NoSymbol);
    d->plot->replot();
}

void TrendPlot::setMarker(QModelIndex const &) { }

QImage TrendPlot::image() const
{
    QImage image(d->plot->size(), QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    QwtPlotRenderer().render(d->plot, &painter, QRectF(0, 0, image.width(), image.height()));
    return image;
}

Plot *TrendPlot::plot() const
{
    return d->plot;
}

int TrendPlot::rowCount() const
{
    return int(d->series->size());
}

QVector<QPointF> TrendPlot::points() const
{
    QVector<QPointF> result;
    for (size_t i = 0; i < d->series->size(); ++i)
        if (d->series->hasValue(i))
            result.append(d->series->sample(i));
    return result;
}

QList<QPair<int, int>> TrendPlot::drawnRuns() const
{
    return d->curve->runs(0, -1);
}

QRectF TrendPlot::boundingRect() const
{
    return d->series->boundingRect();
}

void TrendPlot::invalidateValues()
{
    d->series->invalidate();
}

void TrendPlot::updateYAxis()
{
    d->plot->setAxisTitle(QwtPlot::yLeft, d->field ? d->field->headerText() : QString());
    d->plot->setAxisAutoScale(QwtPlot::yLeft, true);
}

void TrendPlot::updateXAxis()
{
    if (d->series->space == DateTimeSpace) {
        d->plot->setAxisScaleDraw(QwtPlot::xBottom, new DateScaleDraw);
        d->plot->setAxisTitle(QwtPlot::xBottom, tr("Time Stamp"));
    } else if (d->series->space == SequenceSpace) {
        d->plot->setAxisScaleDraw(QwtPlot::xBottom, new QwtScaleDraw);
        d->plot->setAxisScaleEngine(QwtPlot::xBottom, new QwtLinearScaleEngine(10));
        d->plot->setAxisTitle(QwtPlot::xBottom, tr("Index"));
    }
    d->plot->setAxisAutoScale(QwtPlot::xBottom, true);
}

void TrendPlot::rowsInsertedNow(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    d->pendingRows.add(*d->model, first, last);
    // Rows below the new ones moved down; their values stay.
    d->series->rowsInserted(first, last - first + 1);
    if (d->flushQueued)
        return;
    d->flushQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { flushInsertedRows(); }, Qt::QueuedConnection);
}

void TrendPlot::flushInsertedRows()
{
    d->flushQueued = false;
    if (!d->model)
        return;
    bool any = false;
    for (QModelIndex const &row : d->pendingRows.take(*d->model)) {
        if (d->series->insert(row))
            any = true;
    }
    if (any)
        d->plot->replot();
}

void TrendPlot::onModelRowsInserted(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    d->series->rowsInserted(first, last - first + 1);
    d->pendingRows.clear();
    d->pendingRows.add(*d->model, first, last);
    flushInsertedRows();
}

void TrendPlot::onModelRowsAboutToBeRemoved(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    d->series->removeRows(first, last);
    d->plot->replot();
}

void TrendPlot::onModelRowsRemoved(QModelIndex const &, int, int)
{
    // The rows below were moved up when the rows were about to go.
}

void TrendPlot::onModelReset()
{
    d->pendingRows.clear();
    d->series->clear();
    d->plot->replot();
}

void TrendPlot::onModelDataChanged(QModelIndex const &topLeft, QModelIndex const &bottomRight)
{
    // A change of some top-level rows reads only their values again: every
    // value read again at each change made a session's changes slower as it
    // grew.
    if (topLeft.isValid() && bottomRight.isValid() && !topLeft.parent().isValid()
        && !bottomRight.parent().isValid())
        d->series->rereadRows(topLeft.row(), bottomRight.row());
    else
        d->series->invalidate();
}

void TrendPlot::onModelLayoutChanged()
{
    // Rows may have moved anywhere: each point finds its measurement's row
    // again; a point whose measurement left the top level has no row.
    QHash<Application::IMeasurement const *, int> rowOf;
    if (d->model)
        for (int row = 0; row < d->model->rowCount(); ++row)
            if (Application::IMeasurementPtr const m = rowMeasurement(d->model->index(row, 0)))
                rowOf.insert(m.data(), row);
    d->series->relocate(rowOf);
}

void TrendPlot::measurementChanged(Application::IMeasurement *changed)
{
    d->series->rereadMeasurement(changed);
}

void TrendPlot::onModelHeaderDataChanged(Qt::Orientation, int, int) { }
void TrendPlot::onModelAboutToBeReset() { }
void TrendPlot::onModelLayoutAboutToBeChanged() { }
void TrendPlot::onModelRowsAboutToBeInserted(QModelIndex const &, int, int) { }
void TrendPlot::onModelColumnsAboutToBeInserted(QModelIndex const &, int, int) { }
void TrendPlot::onModelColumnsInserted(QModelIndex const &, int, int) { }
void TrendPlot::onModelColumnsAboutToBeRemoved(QModelIndex const &, int, int) { }
void TrendPlot::onModelColumnsRemoved(QModelIndex const &, int, int) { }
void TrendPlot::selectionCurrentRowChanged(QModelIndex const &, QModelIndex const &) { }

} // namespace PEXARO_VIEWS_NAMESPACE
