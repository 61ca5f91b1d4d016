/*
 * Turns the temporal series of a model's measurements into curves, level markers and axis titles
 * on a plot. A full rebuild goes through loadModel(), which clears the chart and then calls
 * insertCurve() for the rows to show; that fetches the series, has seriesPoints() convert it to
 * chart units, and ends by refreshing the dashed raw curve. Row and selection events add, recolour
 * or replace curves without a full rebuild. Curves are kept in m_curves under persistent indexes
 * of column 0, so lookups must use that column. The domain, filter and photometric type these
 * steps share live in FlickerPlotPrivate.
 */
#include "flickerplot.h"

#include "plotmarker.h"
#include "temporalcurve.h"

#include "../common/plot.h"

#include <corvane/model/measurement.h>
#include <spectrane/temporal/flicker.h>
#include <spectrane/temporal/idigitalfilter.h>
#include <spectrane/temporal/temporal.h>

#include <qwt_plot_curve.h>
#include <qwt_plot_panner.h>
#include <qwt_scale_map.h>
#include <qwt_series_data.h>

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// Holds the chart's settings and its own plot items. The insert methods take the FlickerPlot as q
// because they also work on the plot, curve map and modes it inherits.
class FlickerPlotPrivate
{
public:
    QSharedPointer<Spectrane::IDigitalFilter> flickerFilter;
    bool overrideMaximumFlickerSearchFrequency = false;
    double maximumFlickerSearchFrequency = 120.0;
    TemporalDomain temporalDomain = TimeDomain;
    // Type of the series inserted last, which picks the title of the y axis; -1 means none yet and
    // gives the title "Amplitude".
    int yAxisPhotometricType = -1;
    QwtPlotPanner *panner = nullptr;
    Zoomer *zoomer = nullptr;
    PlotMarker *minimumMarker = nullptr;
    PlotMarker *maximumMarker = nullptr;
    PlotMarker *averageMarker = nullptr;
    // One curve reused for whichever row was inserted last. It stays attached and is hidden or
    // shown, and it is not entered in m_curves.
    TemporalCurve *rawCurve = nullptr;
    // Row whose levels the markers show, so that removing that row can hide them.
    QPersistentModelIndex markerIndex;

    void insertCurve(FlickerPlot *q, QModelIndex const &index);
    void insertRawCurve(FlickerPlot *q, QModelIndex const &index);
    void deleteCurves(FlickerPlot *q);
};

} // namespace Internal

namespace {

QPen rawCurvePen()
{
    return QPen(QBrush(Qt::darkGray, Qt::SolidPattern), 1.0, Qt::DashLine, Qt::SquareCap,
                Qt::BevelJoin);
}

// The points of a series as the chart draws them; samples that are not
// finite numbers are left out, so damaged data leave gaps, not a broken
// scale.
QVector<QPointF> seriesPoints(Spectrane::Temporal const &series, TemporalDomain domain,
                              bool normalized)
{
    QVector<QPointF> points;
    if (domain == FrequencyDomain) {
        // Only a Flicker series carries a spectrum; another kind of series yields no points in
        // this domain.
        auto const *flicker = dynamic_cast<Spectrane::Flicker const *>(&series);
        if (!flicker)
            return points;
        QVector<double> const frequencies = flicker->frequencies();
        QVector<double> const amplitudes = flicker->frequencyAmplitudes();
        // The two arrays are paired by position, so the longer one is cut to the length of the
        // shorter.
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
    // With both limits at zero the series' own maximum serves as 100 percent and zero stays the
    // lower end.
    if (upper == 0.0 && lower == 0.0)
        upper = series.maximumAmplitude();
    double const range = upper - lower;
    // A zero or non-finite range cannot be divided by, so the amplitudes then stay unscaled.
    bool const scale = normalized && range != 0.0 && std::isfinite(range);
    points.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Intervals are multiplied by 1000 to fit the millisecond axis, so 0.02 lands at 20. With
        // limits 0 and 250, an amplitude of 50 becomes (50 - 0) / 250 * 100 = 20 percent.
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

// Creates the plot items once; later code only hides, shows or refills them. The private struct
// must exist first, and the panner before updatePanner(), since both are used without a null
// check. The closing createPlot() runs this class's own version, because virtual calls in a
// constructor do not reach a further subclass.
FlickerPlot::FlickerPlot(QWidget *parent)
    : TemporalChart(tr("No flicker measurement to show.\n"
                       "A flicker measurement holds the waveform of the light: capture one with "
                       "a meter that measures flicker."),
                    parent)
    , d(new Internal::FlickerPlotPrivate)
{
    QWidget *canvas = m_plot->canvas();
    d->rawCurve = new Internal::TemporalCurve;
    d->rawCurve->setPen(rawCurvePen());
    d->rawCurve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    d->rawCurve->attach(m_plot);
    d->rawCurve->hide();

    d->panner = new QwtPlotPanner(canvas);
    d->panner->setMouseButton(Qt::LeftButton, Qt::NoModifier);
    updatePanner();

    d->zoomer = new Internal::Zoomer(canvas);
    d->zoomer->setRubberBandPen(QColor(Qt::darkBlue));
    d->zoomer->setTrackerPen(QColor(Qt::darkBlue));
    d->zoomer->setEnabled(false);

    d->averageMarker = new Internal::PlotMarker(tr("Average"), QwtPlotMarker::HLine);
    Internal::setMarkerLinePen(d->averageMarker, Qt::blue);
    d->minimumMarker = new Internal::PlotMarker(tr("Minimum"), QwtPlotMarker::HLine);
    Internal::setMarkerLinePen(d->minimumMarker, Qt::red);
    d->maximumMarker = new Internal::PlotMarker(tr("Maximum"), QwtPlotMarker::HLine);
    Internal::setMarkerLinePen(d->maximumMarker, Qt::green);
    for (Internal::PlotMarker *marker : { d->averageMarker, d->minimumMarker, d->maximumMarker })
        marker->attach(m_plot);
    createPlot();
}

// Frees the private struct alone. The panner and zoomer were created on the canvas, and the curves
// and markers attached to the plot, so they are not deleted here.
FlickerPlot::~FlickerPlot()
{
    delete d;
}

TemporalDomain FlickerPlot::temporalDomain() const
{
    return d->temporalDomain;
}

// Sets up titles and scales for the new domain, then reloads, because the points held by the
// curves were computed for the old domain and cannot be reused.
void FlickerPlot::setTemporalDomain(TemporalDomain domain)
{
    if (domain == d->temporalDomain)
        return;
    d->temporalDomain = domain;
    createPlot();
    loadModel();
}

void FlickerPlot::axisScaleChanged()
{
    TemporalChart::axisScaleChanged();
    updatePanner();
}

// Reloads even if the filter is the same one, so this call also brings changed search frequency
// settings onto the chart.
void FlickerPlot::setFlickerFilter(QSharedPointer<Spectrane::IDigitalFilter> filter)
{
    d->flickerFilter = filter;
    loadModel();
}

QSharedPointer<Spectrane::IDigitalFilter> FlickerPlot::flickerFilter() const
{
    return d->flickerFilter;
}

// Only stores the flag, without a redraw. It takes effect when a series is next fetched, so set it
// before setFlickerFilter() to have that reload use it.
void FlickerPlot::setOverrideMaximumFlickerSearchFrequency(bool enabled)
{
    if (enabled != d->overrideMaximumFlickerSearchFrequency)
        d->overrideMaximumFlickerSearchFrequency = enabled;
}

bool FlickerPlot::overrideMaximumFlickerSearchFrequency() const
{
    return d->overrideMaximumFlickerSearchFrequency;
}

// Stored without a redraw, like the override flag, and handed over together with that flag
// whenever a filtered series is fetched.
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
    // Passes the same three settings as insertCurve(), so a caller gets the series that the chart
    // draws.
    if (filtered)
        return measurement->temporal(d->flickerFilter, d->overrideMaximumFlickerSearchFrequency,
                                     d->maximumFlickerSearchFrequency);
    return measurement->temporal();
}

void FlickerPlot::resetMarkers()
{
    d->minimumMarker->hide();
    d->maximumMarker->hide();
    d->averageMarker->hide();
}

void FlickerPlot::createPlot()
{
    updateXAxis();
    updateYAxis();
    if (d->temporalDomain == FrequencyDomain) {
        m_plot->setTitle(tr("Flicker"));
        m_plot->setAxisTitle(QwtPlot::xBottom, tr("Frequency (Hz.)"));
    } else {
        m_plot->setTitle(tr("Temporal"));
        m_plot->setAxisTitle(QwtPlot::xBottom, tr("Time (msecs.)"));
    }
}

// Starts from a fixed 0 to 100 scale, which remains in force only for a normalized single series
// over time. Custom limits replace it, and the other cases turn autoscaling back on.
void FlickerPlot::updateYAxis()
{
    m_plot->setAxisAutoScale(QwtPlot::yLeft, false);
    m_plot->setAxisScale(QwtPlot::yLeft, 0.0, 100.0);
    switch (m_yScale) {
    case CustomScale:
        m_plot->setAxisScale(QwtPlot::yLeft, m_minimumY, m_maximumY);
        break;
    case NormalizedScale:
        // Percent of the limits only for one time-domain series.
        if (d->temporalDomain == FrequencyDomain || m_temporalMode == MultipleMode)
            m_plot->setAxisAutoScale(QwtPlot::yLeft, true);
        break;
    default:
        m_plot->setAxisAutoScale(QwtPlot::yLeft, true);
        break;
    }
    updateYAxisUnits();
}

// Follows the domain, the scale mode and the last photometric type, so it has to run again after a
// change to one of them. For type 1 on a normalized single series the title becomes "Normalized
// Illuminance (lux) (%)".
void FlickerPlot::updateYAxisUnits()
{
    QString title;
    if (d->temporalDomain == FrequencyDomain) {
        title = QStringLiteral("Level");
    } else {
        title = photometricTitle(d->yAxisPhotometricType);
        if (m_yScale == NormalizedScale && m_temporalMode == SingleMode)
            title = tr("Normalized %1 (%)").arg(title);
    }
    m_plot->setAxisTitle(QwtPlot::yLeft, title);
}

// Lets the user drag only along axes with a custom scale; with neither axis custom the panner is
// switched off entirely.
void FlickerPlot::updatePanner()
{
    bool const y = m_yScale == CustomScale;
    bool const x = m_xScale == CustomScale;
    d->panner->setAxisEnabled(QwtPlot::yLeft, y);
    d->panner->setAxisEnabled(QwtPlot::yRight, false);
    d->panner->setAxisEnabled(QwtPlot::xBottom, x);
    d->panner->setAxisEnabled(QwtPlot::xTop, false);
    d->panner->setEnabled(x || y);
}

namespace Internal {

// Draws or refreshes the curve of one row. A row without a series gets no curve, but the raw curve
// is still updated at the end, so that it does not keep showing an earlier row.
void FlickerPlotPrivate::insertCurve(FlickerPlot *q, QModelIndex const &index)
{
    QSharedPointer<Application::Measurement> const measurement
        = FlickerPlot::standardMeasurement(index);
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
        // An existing curve for the row is reused, so inserting a row twice does not stack two
        // curves.
        TemporalCurve *curve = q->m_curves.value(key);
        if (!curve)
            curve = new TemporalCurve;
        q->follow(curve, measurement);
        curve->setPen(QPen(measurement->color()));
        // Must match the conditions in updateYAxis() and updateYAxisUnits(), or percent values
        // would meet an axis in light units. The frequency domain ignores the flag.
        bool const normalized = q->m_yScale == NormalizedScale && q->m_temporalMode == SingleMode;
        curve->setSamples(seriesPoints(*series, temporalDomain, normalized));

        auto const *flicker = dynamic_cast<Spectrane::Flicker const *>(series.data());
        if (temporalDomain == TimeDomain && q->m_temporalMode == SingleMode && flicker) {
            markerIndex = key;
            double const minimum = flicker->minimumAmplitude();
            double const maximum = flicker->maximumAmplitude();
            // The midpoint of the extremes, not the mean of the samples: a minimum of 20 and a
            // maximum of 100 give 60.
            double const average = minimum + (maximum - minimum) * 0.5;
            minimumMarker->setValue(minimum, minimum);
            maximumMarker->setValue(maximum, maximum);
            averageMarker->setValue(average, average);
            minimumMarker->show();
            maximumMarker->show();
            averageMarker->show();
        }
        curve->attach(q->m_plot);
        q->m_curves.insert(key, curve);
        // Refreshed only when the type changed. With several curves of different types, the one
        // inserted last names the axis.
        if (refreshTitle)
            q->updateYAxisUnits();
        q->m_plot->replot();
    }
    insertRawCurve(q, index);
}

// Shows the unfiltered series beside the filtered one. The curve is hidden first, so a missing
// series or a null or invalid filter leaves it hidden. When normalized, it is scaled by the limits
// of the unfiltered series.
void FlickerPlotPrivate::insertRawCurve(FlickerPlot *q, QModelIndex const &index)
{
    QSharedPointer<Application::Measurement> const measurement
        = FlickerPlot::standardMeasurement(index);
    QSharedPointer<Spectrane::Temporal> const series
        = measurement ? measurement->temporal() : QSharedPointer<Spectrane::Temporal>();
    rawCurve->hide();
    if (!series || !flickerFilter || !flickerFilter->isValid())
        return;
    rawCurve->setPen(rawCurvePen());
    bool const normalized = q->m_yScale == NormalizedScale && q->m_temporalMode == SingleMode;
    rawCurve->setSamples(seriesPoints(*series, temporalDomain, normalized));
    rawCurve->show();
    q->m_plot->replot();
}

// Forgetting the type along with the curves makes the next insertion see a change and refresh the
// axis title.
void FlickerPlotPrivate::deleteCurves(FlickerPlot *q)
{
    q->deleteCurves();
    yAxisPhotometricType = -1;
}

} // namespace Internal

// Clears everything before looking at the model, so a null or empty model leaves an empty chart.
// In multiple mode each row is drawn and the last one selected; in single mode one row is drawn
// and selected.
void FlickerPlot::loadModel()
{
    // Clearing.
    resetMarkers();
    d->deleteCurves(this);
    d->rawCurve->setSamples(QVector<QPointF>());
    d->rawCurve->hide();
    updateYAxisUnits();
    m_plot->replot();

    if (!m_model)
        return;

    auto draw = [this](QModelIndex const &index) { d->insertCurve(this, index); };

    QModelIndex toSelect;
    if (m_temporalMode == MultipleMode) {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            toSelect = m_model->index(row, 0);
            draw(toSelect);
        }
    } else {
        int const rows = m_model->rowCount();
        if (rows == 0)
            return;
        QModelIndex current;
        if (m_selectionModel)
            current = mapped(m_model, m_selectionModel->currentIndex());
        // Without a current row the last one is shown, for example row 4 of 5 counted from zero.
        if (!current.isValid())
            current = m_model->index(rows - 1, 0);
        // The current cell may lie in another column, while curves are keyed by column 0.
        toSelect = current.sibling(current.row(), 0);
        draw(toSelect);
    }
    select(toSelect);
}

// Depends on sender(), so it works only when invoked through a signal; a direct call finds no
// measurement and returns. It updates pen colours and leaves the samples as they are.
void FlickerPlot::measurementChanged()
{
    auto *measurement = qobject_cast<Application::IMeasurement *>(sender());
    if (!measurement)
        return;
    bool changed = false;
    for (Internal::TemporalCurve *curve : qAsConst(m_curves)) {
        if (curve->measurement.data() == measurement) {
            curve->setPen(QPen(measurement->color()));
            changed = true;
        }
    }
    if (changed)
        m_plot->replot();
}

void FlickerPlot::modelReset()
{
    loadModel();
}

// In multiple mode the new rows join the existing curves. In single mode the last new row replaces
// what is shown, so inserting rows 3 to 5 displays row 5.
void FlickerPlot::rowsInserted(int first, int last)
{
    if (m_temporalMode == MultipleMode) {
        QModelIndex index;
        for (int row = first; row <= last; ++row) {
            index = m_model->index(row, 0);
            d->insertCurve(this, index);
        }
        select(index);
    } else {
        resetMarkers();
        d->deleteCurves(this);
        QModelIndex const index = m_model->index(last, 0);
        d->insertCurve(this, index);
        select(index);
    }
}

// Runs while the rows still exist, which is what allows their indexes to be built and matched
// against the stored keys.
void FlickerPlot::rowsAboutToBeRemoved(int first, int last)
{
    bool changed = false;
    for (int row = first; row <= last; ++row) {
        QPersistentModelIndex const index(m_model->index(row, 0));
        // The markers and the axis title describe this row, so they are reset together with it.
        if (d->markerIndex.isValid() && index == d->markerIndex) {
            resetMarkers();
            d->yAxisPhotometricType = -1;
            updateYAxisUnits();
            d->markerIndex = QPersistentModelIndex();
            changed = true;
        }
        if (deleteCurve(index))
            changed = true;
    }
    if (changed)
        m_plot->replot();
}

// In multiple mode this only recolours two curves; in single mode it swaps the shown curve for
// that of the new row.
void FlickerPlot::currentRowChanged(QModelIndex const &current, QModelIndex const &previous)
{
    QModelIndex const now = mapped(m_model, current);
    QModelIndex const before = mapped(m_model, previous);
    if (m_temporalMode == MultipleMode) {
        // The previous curve gets its colour back before the new one turns black. If both indexes
        // lie in the same row, the curve therefore still ends up black.
        if (before.isValid()) {
            if (Internal::TemporalCurve *curve
                = m_curves.value(QPersistentModelIndex(before.sibling(before.row(), 0)))) {
                QSharedPointer<Application::Measurement> const m
                    = standardMeasurement(before.sibling(before.row(), 0));
                // Falls back to grey when the row no longer yields a standard measurement to take
                // a colour from.
                curve->setPen(QPen(m ? m->color() : QColor(192, 192, 192)));
            }
        }
        if (now.isValid()) {
            if (Internal::TemporalCurve *curve
                = m_curves.value(QPersistentModelIndex(now.sibling(now.row(), 0))))
                curve->setPen(QPen(Qt::black));
        }
        m_plot->replot();
        return;
    }
    resetMarkers();
    d->deleteCurves(this);
    if (now.isValid())
        d->insertCurve(this, now.sibling(now.row(), 0));
}

} // namespace PEXARO_VIEWS_NAMESPACE
