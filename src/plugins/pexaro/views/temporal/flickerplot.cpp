#include "flickerplot.h"

#include "../common/plothint.h"

#include "../viewbinding.h"

#include "columncurve.h"
#include "plotmarker.h"

#include "../common/plot.h"

#include <corvane/hierarchicalmeasurementsmodel.h>
#include <corvane/measurement.h>
#include <spectrane/flicker.h>
#include <spectrane/idigitalfilter.h>
#include <spectrane/temporal.h>

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_panner.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>
#include <qwt_series_data.h>

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHash>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPolygonF>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// The curve of one measurement row; it keeps the measurement it draws.
class FlickerCurve : public ColumnCurve
{
public:
    QSharedPointer<Application::Measurement> measurement;
};

class FlickerPlotPrivate
{
public:
    // What to capture, over the canvas while the chart is empty.
    PlotHint *hint = nullptr;
    QSharedPointer<Spectrane::IDigitalFilter> flickerFilter;
    bool overrideMaximumFlickerSearchFrequency = false;
    double maximumFlickerSearchFrequency = 120.0;
    TemporalDomain temporalDomain = TimeDomain;
    TemporalMode temporalMode = SingleMode;
    int yAxisPhotometricType = -1;
    TemporalAxisScale temporalXAxisScale = AutoScale;
    double minimumXScale = 0.0;
    double maximumXScale = 1000.0;
    TemporalAxisScale temporalYAxisScale = AutoScale;
    double minimumYScale = 0.0;
    double maximumYScale = 1000.0;
    QPointer<QAbstractItemModel> model;
    QPointer<QItemSelectionModel> selectionModel;
    Plot *plot = nullptr;
    QwtPlotGrid *grid = nullptr;
    QwtPlotPanner *panner = nullptr;
    Zoomer *zoomer = nullptr;
    PlotMarker *minimumMarker = nullptr;
    PlotMarker *maximumMarker = nullptr;
    PlotMarker *averageMarker = nullptr;
    QHash<QPersistentModelIndex, FlickerCurve *> curves;
    FlickerCurve *rawCurve = nullptr;
    QPersistentModelIndex markerIndex;

    void insertCurve(FlickerPlot *q, QModelIndex const &index);
    void insertRawCurve(QModelIndex const &index);
    void deleteCurves(FlickerPlot *q);
    void select(QModelIndex const &index);
};

} // namespace Internal

namespace {

QPen rawCurvePen()
{
    return QPen(QBrush(Qt::darkGray, Qt::SolidPattern), 1.0, Qt::DashLine, Qt::SquareCap,
                Qt::BevelJoin);
}

// The measurement of a row, when it is a standard measurement: only those
// are drawn. The class is recognised by name so that the views need no
// link to the workspace's measurement classes.
QSharedPointer<Application::Measurement> standardMeasurement(QModelIndex const &index)
{
    if (!index.isValid() || !index.internalPointer())
        return {};
    auto *node = static_cast<Application::MeasurementNode *>(index.internalPointer());
    QSharedPointer<Application::Measurement> measurement
        = node->measurement().dynamicCast<Application::Measurement>();
    if (!measurement || !measurement->inherits(PEXARO_VIEWS_STANDARD_MEASUREMENT))
        return {};
    return measurement;
}

// The points of a series as the chart draws them; samples that are not
// finite numbers are left out, so damaged data leave gaps, not a broken
// scale.
QVector<QPointF> seriesPoints(Spectrane::Temporal const &series, TemporalDomain domain,
                              bool normalized)
{
    QVector<QPointF> points;
    if (domain == FrequencyDomain) {
        auto const *flicker = dynamic_cast<Spectrane::Flicker const *>(&series);
        if (!flicker)
            return points;
        QVector<double> const frequencies = flicker->frequencies();
        QVector<double> const amplitudes = flicker->frequencyAmplitudes();
        int const n = std::min(frequencies.size(), amplitudes.size());
        points.reserve(n);
        for (int i = 0; i < n; ++i)
            if (std::isfinite(frequencies[i]) && std::isfinite(amplitudes[i]))
                points.append(QPointF(frequencies[i], amplitudes[i]));
        return points;
    }
    QVector<double> const times = series.intervals();
    QVector<double> const amplitudes = series.timeAmplitudes();
    int const n = std::min(times.size(), amplitudes.size());
    double upper = series.maximumAmplitudeLimit();
    double lower = series.minimumAmplitudeLimit();
    if (upper == 0.0 && lower == 0.0)
        upper = series.maximumAmplitude();
    double const range = upper - lower;
    bool const scale = normalized && range != 0.0 && std::isfinite(range);
    points.reserve(n);
    for (int i = 0; i < n; ++i) {
        double const x = times[i] * 1000.0;
        double const y = scale ? (amplitudes[i] - lower) / range * 100.0 : amplitudes[i];
        if (std::isfinite(x) && std::isfinite(y))
            points.append(QPointF(x, y));
    }
    return points;
}

QString photometricTitle(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("Luminance (cd/m%1 = nits)").arg(QChar(0x00B2));
    case 1:
        return QStringLiteral("Illuminance (lux)");
    case 2:
        return QStringLiteral("Luminous Intensity (candelas)");
    case 3:
        return QStringLiteral("Luminous Flux (lumens)");
    default:
        return QStringLiteral("Amplitude");
    }
}

} // namespace

FlickerPlot::FlickerPlot(QWidget *parent)
    : QWidget(parent)
    , d(new Internal::FlickerPlotPrivate)
{
    d->plot = new Internal::Plot(this);
    d->hint = new Internal::PlotHint(
        tr("No flicker measurement to show.\n"
           "A flicker measurement holds the waveform of the light: capture one with a meter "
           "that measures flicker."));
    d->hint->attach(d->plot);
    QWidget *canvas = d->plot->canvas();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    canvas->setSizePolicy(policy);
    if (auto *plotCanvas = qobject_cast<QwtPlotCanvas *>(canvas))
        plotCanvas->setFrameStyle(QFrame::NoFrame);
    d->plot->setAxisAutoScale(QwtPlot::yLeft, true);
    d->plot->setAxisAutoScale(QwtPlot::xBottom, true);

    d->grid = new QwtPlotGrid;
    QColor gridColor(200, 200, 255);
    gridColor.setAlpha(125);
    d->grid->setPen(QPen(gridColor, 0.0, Qt::DashLine));
    d->grid->attach(d->plot);

    d->rawCurve = new Internal::FlickerCurve;
    d->rawCurve->setPen(rawCurvePen());
    d->rawCurve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    d->rawCurve->attach(d->plot);
    d->rawCurve->hide();

    d->panner = new QwtPlotPanner(canvas);
    d->panner->setMouseButton(Qt::LeftButton, Qt::NoModifier);
    updatePanner();

    d->zoomer = new Internal::Zoomer(canvas);
    d->zoomer->setRubberBandPen(QColor(Qt::darkBlue));
    d->zoomer->setTrackerPen(QColor(Qt::darkBlue));
    d->zoomer->setEnabled(false);

    QwtScaleWidget *yAxis = d->plot->axisWidget(QwtPlot::yLeft);
    d->plot->axisScaleDraw(QwtPlot::yLeft)
        ->setMinimumExtent(QFontMetrics(yAxis->font()).horizontalAdvance(QStringLiteral("0.0000")));

    d->averageMarker = new Internal::PlotMarker(tr("Average"), QwtPlotMarker::HLine);
    Internal::setMarkerLinePen(d->averageMarker, Qt::blue);
    d->minimumMarker = new Internal::PlotMarker(tr("Minimum"), QwtPlotMarker::HLine);
    Internal::setMarkerLinePen(d->minimumMarker, Qt::red);
    d->maximumMarker = new Internal::PlotMarker(tr("Maximum"), QwtPlotMarker::HLine);
    Internal::setMarkerLinePen(d->maximumMarker, Qt::green);
    for (Internal::PlotMarker *marker : { d->averageMarker, d->minimumMarker, d->maximumMarker })
        marker->attach(d->plot);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(d->plot);
    createPlot();
}

QString FlickerPlot::hintText() const
{
    return d->hint->shownText();
}

FlickerPlot::~FlickerPlot()
{
    if (d->model)
        connectModel(false);
    d->deleteCurves(this);
    delete d;
}

QWidget *FlickerPlot::plotWidget() const
{
    return d->plot;
}

void FlickerPlot::connectModel(bool on)
{
    QAbstractItemModel *m = d->model;
    if (!m)
        return;
    if (!on) {
        disconnect(m, nullptr, this, nullptr);
        return;
    }
    connect(m, &QAbstractItemModel::dataChanged, this, &FlickerPlot::onModelDataChanged);
    connect(m, &QAbstractItemModel::headerDataChanged, this,
            &FlickerPlot::onModelHeaderDataChanged);
    connect(m, &QAbstractItemModel::modelAboutToBeReset, this, &FlickerPlot::onModelAboutToBeReset);
    connect(m, &QAbstractItemModel::modelReset, this, &FlickerPlot::onModelReset);
    connect(m, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &FlickerPlot::onModelLayoutAboutToBeChanged);
    connect(m, &QAbstractItemModel::layoutChanged, this, &FlickerPlot::onModelLayoutChanged);
    connect(m, &QAbstractItemModel::rowsAboutToBeInserted, this,
            &FlickerPlot::onModelRowsAboutToBeInserted);
    // Inserted rows are drawn once the inserting code has finished.
    connect(m, &QAbstractItemModel::rowsInserted, this, &FlickerPlot::onModelRowsInserted,
            Qt::QueuedConnection);
    connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &FlickerPlot::onModelRowsAboutToBeRemoved);
    connect(m, &QAbstractItemModel::rowsRemoved, this, &FlickerPlot::onModelRowsRemoved);
    connect(m, &QAbstractItemModel::columnsAboutToBeInserted, this,
            &FlickerPlot::onModelColumnsAboutToBeInserted);
    connect(m, &QAbstractItemModel::columnsInserted, this, &FlickerPlot::onModelColumnsInserted);
    connect(m, &QAbstractItemModel::columnsAboutToBeRemoved, this,
            &FlickerPlot::onModelColumnsAboutToBeRemoved);
    connect(m, &QAbstractItemModel::columnsRemoved, this, &FlickerPlot::onModelColumnsRemoved);
}

void FlickerPlot::setModel(QAbstractItemModel *model)
{
    connectModel(false);
    d->model = model;
    loadModel();
    connectModel(true);
}

QAbstractItemModel *FlickerPlot::model() const
{
    return d->model;
}

void FlickerPlot::setSelectionModel(QItemSelectionModel *selectionModel)
{
    if (d->selectionModel)
        disconnect(d->selectionModel, &QItemSelectionModel::currentRowChanged, this,
                   &FlickerPlot::selectionCurrentRowChanged);
    d->selectionModel = selectionModel;
    if (d->selectionModel)
        connect(d->selectionModel, &QItemSelectionModel::currentRowChanged, this,
                &FlickerPlot::selectionCurrentRowChanged);
}

QItemSelectionModel *FlickerPlot::selectionModel() const
{
    return d->selectionModel;
}

TemporalDomain FlickerPlot::temporalDomain() const
{
    return d->temporalDomain;
}

TemporalMode FlickerPlot::temporalMode() const
{
    return d->temporalMode;
}

TemporalAxisScale FlickerPlot::temporalXAxisScale() const
{
    return d->temporalXAxisScale;
}

TemporalAxisScale FlickerPlot::temporalYAxisScale() const
{
    return d->temporalYAxisScale;
}

qreal FlickerPlot::minimumXScale() const
{
    return d->minimumXScale;
}

qreal FlickerPlot::maximumXScale() const
{
    return d->maximumXScale;
}

qreal FlickerPlot::minimumYScale() const
{
    return d->minimumYScale;
}

qreal FlickerPlot::maximumYScale() const
{
    return d->maximumYScale;
}

void FlickerPlot::setTemporalDomain(TemporalDomain domain)
{
    if (domain == d->temporalDomain)
        return;
    d->temporalDomain = domain;
    createPlot();
    loadModel();
}

void FlickerPlot::setTemporalMode(TemporalMode mode)
{
    if (mode == d->temporalMode)
        return;
    d->temporalMode = mode;
    createPlot();
    loadModel();
}

void FlickerPlot::setTemporalXAxisScale(TemporalAxisScale scale)
{
    if (scale == d->temporalXAxisScale)
        return;
    d->temporalXAxisScale = scale;
    createPlot();
    loadModel();
    updatePanner();
}

void FlickerPlot::setTemporalYAxisScale(TemporalAxisScale scale)
{
    if (scale == d->temporalYAxisScale)
        return;
    d->temporalYAxisScale = scale;
    createPlot();
    loadModel();
    updatePanner();
}

void FlickerPlot::setMinimumXScale(qreal value)
{
    if (value == d->minimumXScale)
        return;
    d->minimumXScale = value;
    updateXAxis();
    d->plot->replot();
}

void FlickerPlot::setMaximumXScale(qreal value)
{
    if (value == d->maximumXScale)
        return;
    d->maximumXScale = value;
    updateXAxis();
    d->plot->replot();
}

void FlickerPlot::setMinimumYScale(qreal value)
{
    if (value == d->minimumYScale)
        return;
    d->minimumYScale = value;
    updateYAxis();
    d->plot->replot();
}

void FlickerPlot::setMaximumYScale(qreal value)
{
    if (value == d->maximumYScale)
        return;
    d->maximumYScale = value;
    updateYAxis();
    d->plot->replot();
}

void FlickerPlot::setFlickerFilter(QSharedPointer<Spectrane::IDigitalFilter> filter)
{
    d->flickerFilter = filter;
    loadModel();
}

QSharedPointer<Spectrane::IDigitalFilter> FlickerPlot::flickerFilter() const
{
    return d->flickerFilter;
}

void FlickerPlot::setOverrideMaximumFlickerSearchFrequency(bool enabled)
{
    if (enabled != d->overrideMaximumFlickerSearchFrequency)
        d->overrideMaximumFlickerSearchFrequency = enabled;
}

bool FlickerPlot::overrideMaximumFlickerSearchFrequency() const
{
    return d->overrideMaximumFlickerSearchFrequency;
}

void FlickerPlot::setMaximumFlickerSearchFrequency(double frequency)
{
    if (frequency != d->maximumFlickerSearchFrequency)
        d->maximumFlickerSearchFrequency = frequency;
}

double FlickerPlot::maximumFlickerSearchFrequency() const
{
    return d->maximumFlickerSearchFrequency;
}

QSharedPointer<Spectrane::Temporal> FlickerPlot::temporal(QModelIndex const &index,
                                                          bool filtered) const
{
    QSharedPointer<Application::Measurement> const measurement = standardMeasurement(index);
    if (!measurement)
        return {};
    if (filtered)
        return measurement->temporal(d->flickerFilter, d->overrideMaximumFlickerSearchFrequency,
                                     d->maximumFlickerSearchFrequency);
    return measurement->temporal();
}

bool FlickerPlot::isGridVisible() const
{
    return d->grid->isVisible();
}

void FlickerPlot::setGridVisible(bool visible)
{
    d->grid->setVisible(visible);
    d->plot->replot();
}

void FlickerPlot::toggleGrid()
{
    setGridVisible(!isGridVisible());
}

void FlickerPlot::resetMarkers()
{
    d->minimumMarker->hide();
    d->maximumMarker->hide();
    d->averageMarker->hide();
}

QImage FlickerPlot::image() const
{
    QImage image(d->plot->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QwtPlotRenderer renderer;
    renderer.render(d->plot, &painter, QRectF(0, 0, d->plot->width(), d->plot->height()));
    return image;
}

void FlickerPlot::createPlot()
{
    updateXAxis();
    updateYAxis();
    if (d->temporalDomain == FrequencyDomain) {
        d->plot->setTitle(tr("Flicker"));
        d->plot->setAxisTitle(QwtPlot::xBottom, tr("Frequency (Hz.)"));
    } else {
        d->plot->setTitle(tr("Temporal"));
        d->plot->setAxisTitle(QwtPlot::xBottom, tr("Time (msecs.)"));
    }
}

void FlickerPlot::updateXAxis()
{
    d->plot->setAxisAutoScale(QwtPlot::xBottom, false);
    d->plot->setAxisScale(QwtPlot::xBottom, 0.0, 100.0);
    if (d->temporalXAxisScale == AutoScale)
        d->plot->setAxisAutoScale(QwtPlot::xBottom, true);
    else
        d->plot->setAxisScale(QwtPlot::xBottom, d->minimumXScale, d->maximumXScale);
}

void FlickerPlot::updateYAxis()
{
    d->plot->setAxisAutoScale(QwtPlot::yLeft, false);
    d->plot->setAxisScale(QwtPlot::yLeft, 0.0, 100.0);
    switch (d->temporalYAxisScale) {
    case CustomScale:
        d->plot->setAxisScale(QwtPlot::yLeft, d->minimumYScale, d->maximumYScale);
        break;
    case NormalizedScale:
        // Percent of the limits only for one time-domain series.
        if (d->temporalDomain == FrequencyDomain || d->temporalMode == MultipleMode)
            d->plot->setAxisAutoScale(QwtPlot::yLeft, true);
        break;
    default:
        d->plot->setAxisAutoScale(QwtPlot::yLeft, true);
        break;
    }
    updateYAxisUnits();
}

void FlickerPlot::updateYAxisUnits()
{
    QString title;
    if (d->temporalDomain == FrequencyDomain) {
        title = QStringLiteral("Level");
    } else {
        title = photometricTitle(d->yAxisPhotometricType);
        if (d->temporalYAxisScale == NormalizedScale && d->temporalMode == SingleMode)
            title = tr("Normalized %1 (%)").arg(title);
    }
    d->plot->setAxisTitle(QwtPlot::yLeft, title);
}

void FlickerPlot::updatePanner()
{
    bool const y = d->temporalYAxisScale == CustomScale;
    bool const x = d->temporalXAxisScale == CustomScale;
    d->panner->setAxisEnabled(QwtPlot::yLeft, y);
    d->panner->setAxisEnabled(QwtPlot::yRight, false);
    d->panner->setAxisEnabled(QwtPlot::xBottom, x);
    d->panner->setAxisEnabled(QwtPlot::xTop, false);
    d->panner->setEnabled(x || y);
}

namespace {

// The chart's own index for a row that another model (a proxy with the
// same rows) reports, and back.
QModelIndex mapped(QAbstractItemModel const *to, QModelIndex const &index)
{
    if (!to || !index.isValid())
        return {};
    if (index.model() == to)
        return index;
    QModelIndex parent;
    if (index.parent().isValid())
        parent = to->index(index.parent().row(), index.parent().column());
    return to->index(index.row(), index.column(), parent);
}

} // namespace

namespace Internal {

void FlickerPlotPrivate::insertCurve(FlickerPlot *q, QModelIndex const &index)
{
    QSharedPointer<Application::Measurement> const measurement = standardMeasurement(index);
    QSharedPointer<Spectrane::Temporal> const series = measurement
        ? measurement->temporal(flickerFilter, overrideMaximumFlickerSearchFrequency,
                                maximumFlickerSearchFrequency)
        : QSharedPointer<Spectrane::Temporal>();
    if (series) {
        bool refreshTitle = false;
        if (series->photometricType() != yAxisPhotometricType) {
            yAxisPhotometricType = series->photometricType();
            refreshTitle = true;
        }
        QPersistentModelIndex const key(index);
        FlickerCurve *curve = curves.value(key);
        if (curve) {
            if (curve->measurement)
                QObject::disconnect(curve->measurement.data(), &Application::IMeasurement::changed,
                                    q, &FlickerPlot::measurementChanged);
        } else {
            curve = new FlickerCurve;
        }
        curve->measurement = measurement;
        curve->setPen(QPen(measurement->color()));
        bool const normalized = temporalYAxisScale == NormalizedScale && temporalMode == SingleMode;
        curve->setSamples(seriesPoints(*series, temporalDomain, normalized));

        auto const *flicker = dynamic_cast<Spectrane::Flicker const *>(series.data());
        if (temporalDomain == TimeDomain && temporalMode == SingleMode && flicker) {
            markerIndex = key;
            double const minimum = flicker->minimumAmplitude();
            double const maximum = flicker->maximumAmplitude();
            double const average = minimum + (maximum - minimum) * 0.5;
            minimumMarker->setValue(minimum, minimum);
            maximumMarker->setValue(maximum, maximum);
            averageMarker->setValue(average, average);
            minimumMarker->show();
            maximumMarker->show();
            averageMarker->show();
        }
        QObject::connect(measurement.data(), &Application::IMeasurement::changed, q,
                         &FlickerPlot::measurementChanged);
        curve->attach(plot);
        curves.insert(key, curve);
        if (refreshTitle)
            q->updateYAxisUnits();
        plot->replot();
    }
    insertRawCurve(index);
}

void FlickerPlotPrivate::insertRawCurve(QModelIndex const &index)
{
    QSharedPointer<Application::Measurement> const measurement = standardMeasurement(index);
    QSharedPointer<Spectrane::Temporal> const series
        = measurement ? measurement->temporal() : QSharedPointer<Spectrane::Temporal>();
    rawCurve->hide();
    if (!series || !flickerFilter || !flickerFilter->isValid())
        return;
    rawCurve->setPen(rawCurvePen());
    bool const normalized = temporalYAxisScale == NormalizedScale && temporalMode == SingleMode;
    rawCurve->setSamples(seriesPoints(*series, temporalDomain, normalized));
    rawCurve->show();
    plot->replot();
}

void FlickerPlotPrivate::deleteCurves(FlickerPlot *q)
{
    for (FlickerCurve *curve : qAsConst(curves)) {
        if (curve->measurement)
            QObject::disconnect(curve->measurement.data(), &Application::IMeasurement::changed, q,
                                &FlickerPlot::measurementChanged);
        curve->detach();
        delete curve;
    }
    curves.clear();
    yAxisPhotometricType = -1;
}

void FlickerPlotPrivate::select(QModelIndex const &index)
{
    if (!selectionModel)
        return;
    QModelIndex const target = mapped(selectionModel->model(), index);
    bool const blocked = selectionModel->blockSignals(true);
    if (target.isValid())
        selectionModel->select(target,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selectionModel->clearSelection();
    selectionModel->blockSignals(blocked);
}

} // namespace Internal

void FlickerPlot::loadModel()
{
    // Clearing.
    resetMarkers();
    d->deleteCurves(this);
    d->rawCurve->setSamples(QVector<QPointF>());
    d->rawCurve->hide();
    updateYAxisUnits();
    d->plot->replot();

    if (!d->model)
        return;

    auto draw = [this](QModelIndex const &index) { d->insertCurve(this, index); };

    QModelIndex toSelect;
    if (d->temporalMode == MultipleMode) {
        for (int row = 0; row < d->model->rowCount(); ++row) {
            toSelect = d->model->index(row, 0);
            draw(toSelect);
        }
    } else {
        int const rows = d->model->rowCount();
        if (rows == 0)
            return;
        QModelIndex current;
        if (d->selectionModel)
            current = mapped(d->model, d->selectionModel->currentIndex());
        if (!current.isValid())
            current = d->model->index(rows - 1, 0);
        toSelect = current.sibling(current.row(), 0);
        draw(toSelect);
    }
    d->select(toSelect);
}

void FlickerPlot::measurementChanged()
{
    auto *measurement = qobject_cast<Application::IMeasurement *>(sender());
    if (!measurement)
        return;
    bool changed = false;
    for (Internal::FlickerCurve *curve : qAsConst(d->curves)) {
        if (curve->measurement.data() == measurement) {
            curve->setPen(QPen(measurement->color()));
            changed = true;
        }
    }
    if (changed)
        d->plot->replot();
}

void FlickerPlot::onModelDataChanged() { }
void FlickerPlot::onModelHeaderDataChanged() { }
void FlickerPlot::onModelAboutToBeReset() { }

void FlickerPlot::onModelReset()
{
    loadModel();
}

void FlickerPlot::onModelLayoutAboutToBeChanged() { }
void FlickerPlot::onModelLayoutChanged() { }
void FlickerPlot::onModelRowsAboutToBeInserted() { }

void FlickerPlot::onModelRowsInserted(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    // Rows may have gone again before this queued call.
    int const rows = d->model->rowCount();
    first = std::max(first, 0);
    last = std::min(last, rows - 1);
    if (last < first)
        return;
    if (d->temporalMode == MultipleMode) {
        QModelIndex index;
        for (int row = first; row <= last; ++row) {
            index = d->model->index(row, 0);
            d->insertCurve(this, index);
        }
        d->select(index);
    } else {
        resetMarkers();
        d->deleteCurves(this);
        QModelIndex const index = d->model->index(last, 0);
        d->insertCurve(this, index);
        d->select(index);
    }
}

void FlickerPlot::onModelRowsAboutToBeRemoved(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    bool changed = false;
    for (int row = first; row <= last; ++row) {
        QPersistentModelIndex const index(d->model->index(row, 0));
        if (d->markerIndex.isValid() && index == d->markerIndex) {
            resetMarkers();
            d->yAxisPhotometricType = -1;
            updateYAxisUnits();
            d->markerIndex = QPersistentModelIndex();
            changed = true;
        }
        if (Internal::FlickerCurve *curve = d->curves.take(index)) {
            curve->detach();
            if (curve->measurement)
                disconnect(curve->measurement.data(), &Application::IMeasurement::changed, this,
                           &FlickerPlot::measurementChanged);
            delete curve;
            changed = true;
        }
    }
    if (changed)
        d->plot->replot();
}

void FlickerPlot::onModelRowsRemoved() { }
void FlickerPlot::onModelColumnsAboutToBeInserted() { }
void FlickerPlot::onModelColumnsInserted() { }
void FlickerPlot::onModelColumnsAboutToBeRemoved() { }
void FlickerPlot::onModelColumnsRemoved() { }

void FlickerPlot::selectionCurrentRowChanged(QModelIndex const &current,
                                             QModelIndex const &previous)
{
    if (!d->model)
        return;
    QModelIndex const now = mapped(d->model, current);
    QModelIndex const before = mapped(d->model, previous);
    if (d->temporalMode == MultipleMode) {
        if (before.isValid()) {
            if (Internal::FlickerCurve *curve
                = d->curves.value(QPersistentModelIndex(before.sibling(before.row(), 0)))) {
                QSharedPointer<Application::Measurement> const m
                    = standardMeasurement(before.sibling(before.row(), 0));
                curve->setPen(QPen(m ? m->color() : QColor(192, 192, 192)));
            }
        }
        if (now.isValid()) {
            if (Internal::FlickerCurve *curve
                = d->curves.value(QPersistentModelIndex(now.sibling(now.row(), 0))))
                curve->setPen(QPen(Qt::black));
        }
        d->plot->replot();
        return;
    }
    resetMarkers();
    d->deleteCurves(this);
    if (now.isValid())
        d->insertCurve(this, now.sibling(now.row(), 0));
}

} // namespace PEXARO_VIEWS_NAMESPACE
