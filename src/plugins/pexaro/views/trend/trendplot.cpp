#include "trendplot.h"

#include "qwtplotgappedcurve.h"

#include "../common/chartmodelsignals.h"
#include "../common/cieplotitems.h"
#include "../common/plot.h"
#include "../common/plottracker.h"

#include <corvane/measurement.h>
#include <corvane/measurementchanges.h>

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

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// One plotted row: its current top-level row in the bound model and the
// measurement it showed when added. The row is kept here, moved by the
// chart as rows come and go, instead of in a persistent index: the model
// moves every persistent index below an inserted row, so thousands of them
// made each capture inserted in front slower than the last.
struct TrendPoint
{
    int row = -1;
    QSharedPointer<Application::IMeasurement> measurement;
};

// The rows of the chart in the order they came. Each row's value is read
// once and kept until its measurement, the field or the space changes; the
// samples and bounds are rebuilt from the kept values when rows move. Rows
// without a value are flagged, not given a made-up sample, so they stay out
// of the bounding rectangle and a real value of any kind is drawn.
class TrendSeriesData : public QwtSeriesData<QPointF>
{
public:
    size_t size() const override { return size_t(points.size()); }

    QPointF sample(size_t i) const override
    {
        ensure();
        return samples.value(int(i));
    }

    QRectF boundingRect() const override
    {
        ensure();
        return bounds;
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

    // Rows moved: positions and bounds are rebuilt from the kept values.
    void rowsMoved() { built = -1; }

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

    // The values of the points on rows [first, last] are read again.
    void rereadRows(int first, int last)
    {
        for (int i = 0; i < points.size(); ++i)
            if (points.at(i).row >= first && points.at(i).row <= last)
                reread(i);
    }

    // Appends the row, or gives a row already listed its measurement again.
    // Returns the measurement listed, or null for a row that is no
    // measurement.
    Application::IMeasurementPtr insert(QModelIndex const &index) { return add(index, true); }

    // The same for a row known not to be listed (the rows of a model loaded
    // after clear(), each once): without looking through the rows listed,
    // which made loading a model take time growing with the square of its
    // rows.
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
            if (point.row >= first && point.row <= last) {
                gone << point.measurement;
                continue;
            }
            if (point.row > last)
                point.row -= count;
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
        return gone;
    }

    // Rows [first, first + count) came in: the rows at and below first move
    // down.
    void rowsInserted(int first, int count)
    {
        bool moved = false;
        bool allMoved = true;
        bool const byRow = space == SequenceSpace;
        for (int i = 0; i < points.size(); ++i) {
            TrendPoint &point = points[i];
            if (point.row >= first) {
                point.row += count;
                moved = true;
                // The samples made so far move with their rows.
                if (byRow && i < built)
                    samples[i].rx() += count;
            } else if (point.row >= 0) {
                allMoved = false;
            }
        }
        if (!moved || built < 0 || !byRow)
            return;
        // Captures go to the top: every row moved alike, and so did the
        // sides of the bounds. Rows moved apart make them again.
        if (!allMoved) {
            built = -1;
            return;
        }
        left += count;
        right += count;
        if (any)
            bounds = QRectF(left, bottom, right - left, top - bottom);
    }

    void clear()
    {
        points.clear();
        invalidate();
    }

    int space = SequenceSpace;
    Application::MeasurementChartFieldPtr field;
    QVector<TrendPoint> points;

private:
    Application::IMeasurementPtr add(QModelIndex const &index, bool mayBeListed)
    {
        Application::IMeasurementPtr const measurement = rowMeasurement(index);
        if (!qobject_cast<Application::Measurement *>(measurement.data()))
            return {};
        int const row = index.row();
        for (int i = 0; mayBeListed && i < points.size(); ++i) {
            if (points.at(i).row == row) {
                points[i].measurement = measurement;
                invalidate();
                return measurement;
            }
        }
        // The points before keep their samples: only the new one is made
        // and added to the bounds, so a capture costs the same at the
        // thousandth point as at the first.
        points.append(TrendPoint { row, measurement });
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
            if (space == SequenceSpace) {
                p.setX(points.at(i).row);
                ok = ok && points.at(i).row >= 0;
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
        bounds = any ? QRectF(left, bottom, right - left, top - bottom) : QRectF(1, 1, -2, -2);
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
    mutable QRectF bounds;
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

    QList<QPersistentModelIndex> pendingRows;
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
    d->plot->setMinimumSize(100, 100);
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
    d->plot->replot();
    if (!d->model)
        return;
    // Each row once, into the series just cleared.
    for (int row = 0; row < d->model->rowCount(); ++row)
        d->series->append(d->model->index(row, 0));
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
    for (int row = first; row <= last; ++row)
        d->pendingRows << QPersistentModelIndex(d->model->index(row, 0));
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
    QList<QPersistentModelIndex> const rows = d->pendingRows;
    d->pendingRows.clear();
    bool any = false;
    for (QPersistentModelIndex const &row : rows) {
        Application::IMeasurementPtr const measurement
            = row.isValid() ? d->series->insert(row) : Application::IMeasurementPtr();
        if (!measurement)
            continue;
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
    for (int row = first; row <= last; ++row)
        d->pendingRows << QPersistentModelIndex(d->model->index(row, 0));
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
    for (TrendPoint &point : d->series->points)
        point.row = rowOf.value(point.measurement.data(), -1);
    d->series->invalidate();
}

void TrendPlot::measurementChanged(Application::IMeasurement *changed)
{
    QVector<TrendPoint> const &points = d->series->points;
    for (int i = 0; i < points.size(); ++i) {
        if (points.at(i).measurement.data() == changed) {
            d->series->reread(i);
            return;
        }
    }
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
