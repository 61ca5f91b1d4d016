/*
 * Draws the spectra of a model's measurements as curves, one at a time or all together, with a
 * colour fill under a single one. The curves store no points: their series objects fetch the
 * spectrum when the plot asks and keep it until a shared generation counter moves, so a change of
 * range, scale or reading must raise that counter and then replot. Inserted rows are collected and
 * drawn as one batch from the event loop, or once the chart is shown, while removals act before
 * the rows leave the model. Chart and selection model follow each other by row position.
 */
#include "spectralplot.h"

#include "../common/chartmodelsignals.h"
#include "../common/cieplotitems.h"
#include "../common/outofsight.h"
#include "../common/pendingrows.h"
#include "../common/plot.h"
#include "../common/plottracker.h"

#include <colorimeter/ireadings.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementchanges.h>
#include <spectrane/spectra/interpolation.h>
#include <spectrane/spectra/spectrum.h>

#include <qwt_clipper.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>
#include <qwt_series_data.h>

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHash>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

namespace {

// The left axis title for a type as spectralUnits() returns it. The value -1, used for no curve,
// no colorimeter reading or curves of different types, ends in the default text.
QString unitsText(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("Radiance (watts/sr/m%1)").arg(QChar(0x00B2));
    case 1:
        return QStringLiteral("Irradiance (watts/m%1)").arg(QChar(0x00B2));
    case 2:
        return QStringLiteral("Radiant Intensity (watts/sr)");
    case 3:
        return QStringLiteral("Radiant Flux (watts)");
    default:
        return QStringLiteral("Radiometric Power");
    }
}

// One pixel per quarter nanometre from 0 to 1200 nm, in a strip one pixel high that fillCurve()
// stretches over the canvas. Pixel 2000 is 500 nm, for instance: green 1 and blue (510 - 500) / 20
// = 0.5 at full brightness, stored as red 0, green 255, blue 186.
QImage buildColorImage()
{
    int const width = Spectrane::Spectrum::length(0, 1200, 0.25);
    QImage image(width, 1, QImage::Format_ARGB32);
    for (int i = 0; i < width; ++i) {
        double const w = 0.25 * i;
        double r = 0, g = 0, b = 0;
        if (w < 380) {
            r = 1;
        } else if (w < 440) {
            r = (440 - w) / 60;
            b = 1;
        } else if (w < 490) {
            g = (w - 440) / 50;
            b = 1;
        } else if (w < 510) {
            g = 1;
            b = (510 - w) / 20;
        } else if (w < 580) {
            r = (w - 510) / 70;
            g = 1;
        } else if (w < 645) {
            r = 1;
            g = (645 - w) / 65;
        } else {
            r = 1;
        }
        // Brightness fades towards both ends of the visible range: 1 from 420 to 700 nm, 0.3 at
        // 380 and at 780 nm. The same slopes run on below zero, under about 363 nm and above about
        // 814 nm.
        double f = 1;
        if (w < 420)
            f = 0.3 + 0.7 * (w - 380) / 40;
        else if (w > 700)
            f = 0.3 + 0.7 * (780 - w) / 80;
        auto channel = [f](double c) {
            double const v = c * f;
            // The test has to come before pow(), which gives NaN for a negative base with a
            // fractional exponent. Wavelengths whose factor is below zero thus turn black.
            return v <= 0 ? 0 : int(std::pow(v, 0.45) * 255);
        };
        image.setPixel(i, 0, qRgba(channel(r), channel(g), channel(b), 255));
    }
    return image;
}

} // namespace

class SpectralPlotPrivate;

// The samples of one measurement's spectrum over the chart's range and
// scale, taken from the measurement whenever the plot asks.
class SpectralChartData : public QwtSeriesData<QPointF>
{
public:
    SpectralChartData(SpectralPlot const *chart, SpectralPlotPrivate const *d,
                      QSharedPointer<Application::Measurement> measurement)
        : m_chart(chart)
        , m_d(d)
        , m_measurement(std::move(measurement))
    { }

    size_t size() const override;
    QPointF sample(size_t i) const override;
    QRectF boundingRect() const override;

    QSharedPointer<Application::Measurement> measurement() const { return m_measurement; }

private:
    // The spectrum for the chart's current range, fetched once per
    // generation of the chart's settings and of the measurement.
    QSharedPointer<Spectrane::Spectrum> spectrum() const;

    SpectralPlot const *m_chart;
    SpectralPlotPrivate const *m_d;
    QSharedPointer<Application::Measurement> m_measurement;
    mutable QSharedPointer<Spectrane::Spectrum> m_spectrum;
    mutable int m_spectrumGeneration = -1;
    // The rectangle and the chart's scale generation it was computed for.
    mutable QRectF m_bounds = QRectF(0, 0, -1, -1);
    mutable int m_boundsGeneration = -1;
};

// One measurement's curve; with the colour-spectrum flag the area under it
// shows the colour of each wavelength.
class SpectralCurve : public QwtPlotCurve
{
public:
    explicit SpectralCurve(QwtText const &title)
        : QwtPlotCurve(title)
    {
        SpectralPlot::colorImage();
    }

    bool colorSpectrum = false;
    QSharedPointer<Application::Measurement> measurement;

protected:
    void fillCurve(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                   QRectF const &canvasRect, QPolygonF &polygon) const override
    {
        if (!colorSpectrum) {
            QwtPlotCurve::fillCurve(painter, xMap, yMap, canvasRect, polygon);
            return;
        }
        if (polygon.size() <= 2)
            return;
        closePolyline(painter, xMap, yMap, polygon);
        if (polygon.size() <= 2)
            return;
        QPolygonF const clipped = QwtClipper::clipPolygonF(canvasRect, polygon, true);
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::NoBrush);
        QPainterPath path;
        path.addPolygon(clipped);
        // The area under the curve becomes the clip, so a pixmap drawn over the full canvas height
        // shows only there. Replacing the clip drops the one the painter came with; the polygon
        // was cut to the canvas beforehand, which keeps the drawing inside it.
        painter->setClipPath(path, Qt::ReplaceClip);
        // The image spans 0 to 1200 nm, so its edges go where the axis puts these wavelengths,
        // even outside the canvas. With 400 to 700 nm on 300 pixels starting at 0, left is -400
        // and right is 800, which puts 550 nm at pixel 150.
        double const left = xMap.transform(0.0);
        double const right = xMap.transform(1200.0);
        painter->drawPixmap(QRectF(left, 0, right - left, canvasRect.height()),
                            QPixmap::fromImage(SpectralPlot::colorImage()),
                            QRectF(0, 0, SpectralPlot::colorImage().width(), 1));
        painter->restore();
    }
};

class SpectralPlotPrivate
{
public:
    // The radiometric type the shown curves have in common, or -1 when there are none, when they
    // differ or when the type is unknown.
    int sharedType = -1;
    // Turns false once a curve of another type joins; removeCurve() then has to look for a common
    // type again.
    bool homogeneous = true;
    Spectrane::SpectralRange range;
    SpectralMode mode = SingleSpectrumMode;
    SpectralScaleSettings scale;
    bool colorSpectrum = true;
    QPointer<QAbstractItemModel> model;
    QPointer<QItemSelectionModel> selectionModel;
    Plot *plot = nullptr;
    QwtPlotGrid *grid = nullptr;
    PlotTracker *tracker = nullptr;
    // A second curve over the measurement of the latest one, without a line, drawn only for its
    // coloured area.
    SpectralCurve *fill = nullptr;
    // Persistent keys stay with their rows when others are inserted or removed above them. Lookups
    // need an index in column 0, as the column is part of the comparison.
    QHash<QPersistentModelIndex, SpectralCurve *> curves;
    QHash<QPersistentModelIndex, int> types;
    // The curves in the order they were inserted; the fill follows the
    // latest one still shown.
    QList<QPersistentModelIndex> order;
    QPersistentModelIndex currentIndex;
    QSharedPointer<Application::Measurement> currentMeasurement;
    // Raised whenever what a sample means changes (range, scale).
    int generation = 0;
    // Set while a batch of curves is inserted: the batch redraws once.
    bool holdReplot = false;

    void replot()
    {
        if (!holdReplot)
            plot->replot();
    }

    PendingRows pendingRows;
    bool flushQueued = false;
};

QSharedPointer<Spectrane::Spectrum> SpectralChartData::spectrum() const
{
    // The generation is stored even if the fetch yields null, so a measurement without a spectrum
    // is not asked again for every sample.
    if (m_spectrumGeneration != m_d->generation) {
        m_spectrum = m_chart->spectrum(m_measurement);
        m_spectrumGeneration = m_d->generation;
    }
    return m_spectrum;
}

size_t SpectralChartData::size() const
{
    QSharedPointer<Spectrane::Spectrum> const s = spectrum();
    // A negative length is raised to 0 first: converted to size_t it would become a huge count.
    return s ? size_t(std::max(0, s->length())) : 0;
}

QPointF SpectralChartData::sample(size_t i) const
{
    Spectrane::Spectrum const *s = spectrum().data();
    // size() goes by length() while the values lie in data(), so an index past the stored values
    // gives the origin instead of reading beyond them.
    if (!s || int(i) >= s->data().size())
        return QPointF(0, 0);
    double const x = s->start() + s->delta() * double(i);
    double const amplitude = s->at(int(i));
    if (!m_d->scale.normalScale())
        return QPointF(x, amplitude);
    // Normalizing brings the peak to the level: with level 100, a peak of 0.02 and an amplitude of
    // 0.005 the sample is 100 * 0.005 / 0.02 = 25. A peak of 0 skips the division. The logarithmic
    // setting leaves the samples alone, as the axis engine applies it.
    double const maximum = s->maximum();
    double const level = m_d->scale.normalLevel();
    return QPointF(x, maximum == 0 ? level * amplitude : level * amplitude / maximum);
}

QRectF SpectralChartData::boundingRect() const
{
    if (m_bounds.width() < 0 || m_boundsGeneration != m_d->generation) {
        m_bounds = qwtBoundingRect(*this, 0, -1);
        m_boundsGeneration = m_d->generation;
    }
    return m_bounds;
}

} // namespace Internal

using namespace Internal;

SpectralPlot::SpectralPlot(QWidget *parent)
    : QWidget(parent)
    , d(new SpectralPlotPrivate)
{
    connect(Application::MeasurementChanges::instance(), &Application::MeasurementChanges::changed,
            this, &SpectralPlot::measurementChanged);
    d->plot = new Plot(this);
    // With auto replot off, changes to items and axes appear only after an explicit replot(), so a
    // method that alters the picture has to lead to one.
    d->plot->setAutoReplot(false);
    QWidget *canvas = d->plot->canvas();
    QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    canvas->setSizePolicy(policy);
    if (auto *plotCanvas = qobject_cast<QwtPlotCanvas *>(canvas))
        plotCanvas->setFrameStyle(QFrame::NoFrame);
    d->plot->setAxisAutoScale(QwtPlot::yLeft, true);
    d->plot->setAxisAutoScale(QwtPlot::xBottom, true);

    d->fill = new SpectralCurve(QwtText());
    d->fill->setPen(QPen(Qt::NoPen));
    // Qwt calls fillCurve() only for a curve that has a brush. The black itself does not show,
    // because fillCurve() paints the colour image instead.
    d->fill->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    d->fill->colorSpectrum = true;
    d->fill->setVisible(false);
    // The curve above the fill has the same samples and already determines the axis limits.
    d->fill->setItemAttribute(QwtPlotItem::AutoScale, false);
    d->fill->attach(d->plot);
    d->fill->setZ(0);

    d->grid = new QwtPlotGrid;
    d->grid->setPen(QPen(QColor(200, 200, 255, 125), 0.0, Qt::DashLine));
    d->grid->attach(d->plot);
    d->grid->setVisible(true);

    d->tracker = new PlotTracker(canvas);
    d->tracker->setTrackerMode(QwtPicker::AlwaysOn);
    d->tracker->setRubberBandPen(QColor(Qt::darkBlue));
    d->tracker->setTrackerPen(QColor(Qt::darkBlue));
    d->tracker->setEnabled(true);

    QwtScaleWidget *yAxis = d->plot->axisWidget(QwtPlot::yLeft);
    d->plot->axisScaleDraw(QwtPlot::yLeft)
        ->setMinimumExtent(QFontMetrics(yAxis->font()).horizontalAdvance(QStringLiteral("0.0000")));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->plot);

    updateAxisTitles();
    updateFillVisibility();
}

SpectralPlot::~SpectralPlot()
{
    d->pendingRows.clear();
}

QImage const &SpectralPlot::colorImage()
{
    static QImage const image = buildColorImage();
    return image;
}

void SpectralPlot::setModel(QAbstractItemModel *model)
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

QAbstractItemModel *SpectralPlot::model() const
{
    return d->model;
}

void SpectralPlot::setSelectionModel(QItemSelectionModel *selectionModel)
{
    if (d->selectionModel)
        disconnect(d->selectionModel, SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), this,
                   SLOT(selectionCurrentRowChanged(QModelIndex, QModelIndex)));
    d->selectionModel = selectionModel;
    if (selectionModel)
        connect(selectionModel, SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), this,
                SLOT(selectionCurrentRowChanged(QModelIndex, QModelIndex)));
}

QItemSelectionModel *SpectralPlot::selectionModel() const
{
    return d->selectionModel;
}

QSharedPointer<Spectrane::Spectrum>
SpectralPlot::spectrum(QSharedPointer<Application::Measurement> measurement) const
{
    if (!measurement)
        return {};
    // An automatic range shows the spectrum as measured, on its own grid; a fixed one is resampled
    // onto start, end and delta. The local shared pointer holds the reading while the plain
    // pointer from the cast is in use.
    if (d->range.autoRange()) {
        Meter::IReadingPtr const reading = measurement->reading();
        auto const *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
        return spectral ? spectral->spectrum() : QSharedPointer<Spectrane::Spectrum>();
    }
    Application::Measurement::InterpolationMethod routine = &Spectrane::Interpolation::linear;
    if (d->range.interpolationMethod() == 2)
        routine = &Spectrane::Interpolation::lagrange5;
    else if (d->range.interpolationMethod() == 1)
        routine = &Spectrane::Interpolation::lagrange3;
    return measurement->spectrum(d->range.start(), d->range.end(), d->range.delta(), routine);
}

QSharedPointer<Application::Measurement> SpectralPlot::measurement(QModelIndex const &index) const
{
    return qSharedPointerObjectCast<Application::Measurement>(rowMeasurement(index));
}

int SpectralPlot::spectralUnits(QSharedPointer<Application::Measurement> measurement) const
{
    if (!measurement)
        return -1;
    // Without a colorimeter reading the cast gives null and the answer is -1, which unitsText()
    // turns into the neutral title.
    Meter::IReadingPtr const reading = measurement->reading();
    auto const *colorimeter = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
    return colorimeter ? int(colorimeter->accessoryRadiometricMode()) : -1;
}

Spectrane::SpectralRange SpectralPlot::spectralRange() const
{
    return d->range;
}

SpectralMode SpectralPlot::spectralMode() const
{
    return d->mode;
}

SpectralScaleSettings SpectralPlot::scaleSettings() const
{
    return d->scale;
}

bool SpectralPlot::logScale() const
{
    return d->scale.logScale();
}

bool SpectralPlot::normalScale() const
{
    return d->scale.normalScale();
}

double SpectralPlot::normalLevel() const
{
    return d->scale.normalLevel();
}

bool SpectralPlot::colorSpectrum() const
{
    return d->colorSpectrum;
}

QSharedPointer<Application::Measurement> SpectralPlot::currentMeasurement() const
{
    return d->currentMeasurement;
}

QPersistentModelIndex SpectralPlot::currentIndex() const
{
    return d->currentIndex;
}

// Renders off screen at the plot's current size. An empty size gives a null image, returned as it
// is since nothing can be painted on it. The white fill is needed because a new QImage has
// undefined pixels.
QImage SpectralPlot::image() const
{
    QImage image(d->plot->size(), QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    QwtPlotRenderer().render(d->plot, &painter, QRectF(0, 0, image.width(), image.height()));
    return image;
}

Plot *SpectralPlot::plot() const
{
    return d->plot;
}

int SpectralPlot::curveCount() const
{
    return d->curves.size();
}

QList<QPersistentModelIndex> SpectralPlot::curveRows() const
{
    return d->curves.keys();
}

QVector<QPointF> SpectralPlot::curvePoints(QModelIndex const &row) const
{
    QVector<QPointF> points;
    SpectralCurve *curve = d->curves.value(QPersistentModelIndex(row));
    if (!curve || !curve->data())
        return points;
    for (size_t i = 0; i < curve->data()->size(); ++i)
        points.append(curve->data()->sample(i));
    return points;
}

QColor SpectralPlot::curveColor(QModelIndex const &row) const
{
    SpectralCurve *curve = d->curves.value(QPersistentModelIndex(row));
    return curve ? curve->pen().color() : QColor();
}

bool SpectralPlot::isFillVisible() const
{
    return d->fill->isVisible();
}

QVector<QPointF> SpectralPlot::fillPoints() const
{
    QVector<QPointF> points;
    if (!d->fill->data())
        return points;
    for (size_t i = 0; i < d->fill->data()->size(); ++i)
        points.append(d->fill->data()->sample(i));
    return points;
}

bool SpectralPlot::isGridVisible() const
{
    return d->grid->isVisible();
}

void SpectralPlot::toggleGrid()
{
    d->grid->setVisible(!d->grid->isVisible());
    d->plot->replot();
}

void SpectralPlot::setSpectralMode(SpectralMode mode)
{
    if (mode == d->mode)
        return;
    d->mode = mode;
    updateAxisTitles();
    updateFillVisibility();
    loadModel();
    d->plot->replot();
}

// Common end of the scale setters, called after they have stored a real change. Samples are scaled
// at each read, but their bounds are cached: without a new generation an automatic axis would keep
// the former limits.
void SpectralPlot::scaleChanged()
{
    ++d->generation;
    updateAxisTitles();
    updateFillVisibility();
    d->plot->replot();
}

void SpectralPlot::setScaleSettings(SpectralScaleSettings const &settings)
{
    if (!(settings != d->scale))
        return;
    d->scale = settings;
    scaleChanged();
}

void SpectralPlot::setLogScale(bool enable)
{
    if (enable == d->scale.logScale())
        return;
    d->scale.setLogScale(enable);
    scaleChanged();
}

void SpectralPlot::setNormalScale(bool enable)
{
    if (enable == d->scale.normalScale())
        return;
    d->scale.setNormalScale(enable);
    scaleChanged();
}

void SpectralPlot::setNormalLevel(double value)
{
    if (value == d->scale.normalLevel())
        return;
    d->scale.setNormalLevel(value);
    scaleChanged();
}

void SpectralPlot::setColorSpectrum(bool enable)
{
    if (enable == d->colorSpectrum)
        return;
    d->colorSpectrum = enable;
    updateFillVisibility();
    d->plot->replot();
}

void SpectralPlot::setSpectralRange(Spectrane::SpectralRange const &range)
{
    if (!(range != d->range))
        return;
    d->range = range;
    ++d->generation;
    updateAxisTitles();
    updateFillVisibility();
    // insertCurve() leaves out measurements that yield no spectrum for the range, so the curves
    // are built again and not just redrawn.
    loadModel();
    d->plot->replot();
}

// Removes all curves and the fill and returns the common type to its start state. Callers that
// pass false insert a curve soon afterwards, and that insertion deals with the current measurement
// and the titles.
void SpectralPlot::clearCurves(bool resetCurrent)
{
    for (SpectralCurve *curve : qAsConst(d->curves)) {
        curve->detach();
        delete curve;
    }
    d->curves.clear();
    d->types.clear();
    d->order.clear();
    d->fill->setVisible(false);
    d->fill->setData(nullptr);
    int const before = d->sharedType;
    d->sharedType = -1;
    d->homogeneous = true;
    if (resetCurrent) {
        setCurrentIndex(QModelIndex());
        if (before != -1)
            updateAxisTitles();
    }
    d->replot();
}

void SpectralPlot::loadModel()
{
    // Every row of the model is loaded: none waits any more.
    d->pendingRows.clear();
    clearCurves(true);
    if (!d->model)
        return;
    // Each insertCurve() that adds a curve ends in a redraw. Held back here, 500 rows cost one
    // redraw instead of 500.
    d->holdReplot = true;
    loadRows();
    d->holdReplot = false;
    d->plot->replot();
}

void SpectralPlot::loadRows()
{
    if (d->mode == MultipleSpectraMode) {
        for (int row = 0; row < d->model->rowCount(); ++row)
            insertCurve(d->model->index(row, 0));
        if (d->selectionModel)
            makeCurrent(d->selectionModel->currentIndex());
        return;
    }
    if (d->model->rowCount() == 0)
        return;
    QModelIndex index;
    if (d->selectionModel && d->selectionModel->currentIndex().isValid())
        index = chartIndex(d->selectionModel->currentIndex());
    if (!index.isValid())
        index = d->model->index(d->model->rowCount() - 1, 0);
    insertCurve(index);
    makeCurrent(index);
}

QModelIndex SpectralPlot::chartIndex(QModelIndex const &index) const
{
    // The selection model belongs to a proxy with the same rows: its indexes
    // are turned into the chart model's by position.
    if (!index.isValid() || !d->model)
        return QModelIndex();
    // The curves are keyed on column 0, so a cell in column 3 of row 4 is reduced to column 0 of
    // row 4.
    if (index.model() == d->model)
        return index.sibling(index.row(), 0);
    // The recursion climbs until an invalid parent ends it, then comes back down with the chart
    // model's own parents.
    QModelIndex const parent = chartIndex(index.parent());
    return d->model->index(index.row(), 0, parent);
}

void SpectralPlot::makeCurrent(QModelIndex const &index)
{
    if (!d->selectionModel || !index.isValid())
        return;
    QModelIndex target = index;
    QAbstractItemModel const *selected = d->selectionModel->model();
    if (selected && index.model() != selected)
        target = selected->index(index.row(), 0);
    if (!target.isValid())
        return;
    // Unblocked, the change would come back through selectionCurrentRowChanged() and, in single
    // mode, clear and insert the same curve again. The earlier block state is put back afterwards,
    // so a block set by a caller survives.
    bool const blocked = d->selectionModel->blockSignals(true);
    d->selectionModel->setCurrentIndex(
        target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    d->selectionModel->blockSignals(blocked);
}

void SpectralPlot::setCurrentIndex(QModelIndex const &index)
{
    QPersistentModelIndex const key(index);
    if (key == d->currentIndex)
        return;
    // Both members are set before the signal goes out, so receivers that ask the chart get the new
    // state.
    d->currentIndex = key;
    d->currentMeasurement = measurement(index);
    emit currentMeasurementChanged(d->currentMeasurement);
}

void SpectralPlot::insertCurve(QModelIndex const &index)
{
    QSharedPointer<Application::Measurement> const m = measurement(index);
    if (!spectrum(m)) {
        setCurrentIndex(QModelIndex());
        return;
    }
    int const type = spectralUnits(m);
    setCurrentIndex(index);
    QPersistentModelIndex const key(index);
    // A row already shown keeps its curve object but moves to the end of the order, so the fill
    // treats it as the latest.
    SpectralCurve *curve = d->curves.value(key);
    if (curve)
        d->order.removeAll(key);
    else
        curve = new SpectralCurve(QwtText());
    curve->setPen(QPen(m->color()));
    curve->setData(new SpectralChartData(this, d.get(), m));
    curve->measurement = m;
    curve->attach(d->plot);
    d->curves.insert(key, curve);
    d->types.insert(key, type);
    d->order.append(key);

    updateFill();

    int const before = d->sharedType;
    // The first curve sets the common type, and a different one ends it until a removal or
    // clearing: types 0, 0, 1 give 0, 0, -1, and the title goes from Radiance to Radiometric
    // Power.
    if (d->curves.size() == 1) {
        d->sharedType = type;
        d->homogeneous = true;
    } else if (type != d->sharedType) {
        d->sharedType = -1;
        d->homogeneous = false;
    }
    if (before != d->sharedType)
        updateAxisTitles();
    d->replot();
}

void SpectralPlot::updateFill()
{
    // The fill shows the most recently inserted curve that is still shown.
    QPersistentModelIndex latest;
    for (int i = d->order.size() - 1; i >= 0; --i) {
        if (d->curves.contains(d->order.at(i))) {
            latest = d->order.at(i);
            break;
        }
    }
    SpectralCurve *curve = d->curves.value(latest);
    // The fill needs a series object of its own: a Qwt curve owns its data and deletes it when it
    // is replaced, so one shared object would be freed twice.
    if (curve)
        d->fill->setData(new SpectralChartData(this, d.get(), curve->measurement));
    else
        d->fill->setData(nullptr);
    updateFillVisibility();
}

void SpectralPlot::updateFillVisibility()
{
    bool visible = false;
    if (d->colorSpectrum && d->fill->data()) {
        // Among several spectra the colours would belong to just one of them, so multiple mode
        // fills only a lone curve. Adding a second hides the fill, and removing it again brings
        // the fill back.
        visible = d->mode == SingleSpectrumMode ? !d->curves.isEmpty() : d->curves.size() == 1;
    }
    d->fill->setVisible(visible);
}

void SpectralPlot::removeCurve(QModelIndex const &index)
{
    QPersistentModelIndex const key(index);
    if (key == d->currentIndex)
        setCurrentIndex(QModelIndex());
    d->types.remove(key);
    SpectralCurve *curve = d->curves.take(key);
    if (!curve)
        return;
    d->order.removeAll(key);
    curve->detach();
    delete curve;

    int const before = d->sharedType;
    // Removing the odd one out can make the rest agree again. Of types 0, 0, 1 without the last,
    // the loop takes 0 from the first entry and meets no other, so the Radiance title returns.
    // After a mismatch the type stays -1, because only the first entry can set it.
    if (!d->homogeneous) {
        d->homogeneous = true;
        bool first = true;
        for (int type : qAsConst(d->types)) {
            if (first) {
                d->sharedType = type;
                first = false;
            } else if (type != d->sharedType) {
                d->homogeneous = false;
                d->sharedType = -1;
            }
        }
    }
    // A homogeneous set skips the loop above, so an emptied chart has to drop its type here.
    if (d->curves.isEmpty()) {
        d->sharedType = -1;
        d->homogeneous = true;
    } else if (d->curves.size() == 1) {
        d->homogeneous = true;
    }
    if (before != d->sharedType)
        updateAxisTitles();
    // A removed measurement must not stay in the fill.
    updateFill();
    d->replot();
}

void SpectralPlot::updateAxisTitles()
{
    d->plot->setAxisTitle(QwtPlot::xBottom, QStringLiteral("Wavelength (nm.)"));
    // A fixed scale set earlier stays until auto scaling is turned on again, hence both branches
    // set the axis.
    if (d->range.autoRange())
        d->plot->setAxisAutoScale(QwtPlot::xBottom, true);
    else
        d->plot->setAxisScale(QwtPlot::xBottom, d->range.start(), d->range.end());

    QString const units = unitsText(d->sharedType);
    d->plot->setTitle(QStringLiteral("Spectrum"));
    d->plot->setAxisTitle(QwtPlot::yLeft, units);
    if (!d->scale.logScale()) {
        d->plot->setAxisScaleEngine(QwtPlot::yLeft, new QwtLinearScaleEngine(10));
        if (!d->scale.normalScale()) {
            d->plot->setAxisAutoScale(QwtPlot::yLeft, true);
        } else {
            d->plot->setTitle(QStringLiteral("Normalized Spectrum"));
            d->plot->setAxisTitle(QwtPlot::yLeft, QStringLiteral("Normalized %1").arg(units));
            // The limits are 0 to 100 whatever the level is: a level of 50 puts the peak halfway
            // up.
            d->plot->setAxisScale(QwtPlot::yLeft, 0, 100);
        }
    } else {
        d->plot->setAxisScaleEngine(QwtPlot::yLeft, new QwtLogScaleEngine(10));
        if (!d->scale.normalScale()) {
            d->plot->setAxisTitle(QwtPlot::yLeft, QStringLiteral("Logarithmic %1").arg(units));
            d->plot->setAxisAutoScale(QwtPlot::yLeft, true);
        } else {
            d->plot->setTitle(QStringLiteral("Normalized Spectrum"));
            d->plot->setAxisTitle(QwtPlot::yLeft,
                                  QStringLiteral("Normalized Logarithmic %1").arg(units));
            d->plot->setAxisScale(QwtPlot::yLeft, 0, 100);
        }
    }
}

void SpectralPlot::rowsInsertedNow(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    d->pendingRows.add(*d->model, first, last);
    if (d->flushQueued)
        return;
    d->flushQueued = true;
    // Runs once control is back in the event loop, so 200 insertions until then lead to one flush
    // and one redraw. With this as context, the call is dropped if the chart is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { flushInsertedRows(); }, Qt::QueuedConnection);
}

// Out of sight, the rows wait for the chart to be shown: drawn then in
// the order they came, as one batch, they end as the same curves with the
// last one current.
void SpectralPlot::flushInsertedRows()
{
    // Cleared before the early return: if it stayed set, later rows could not queue another call
    // and showEvent() would hold back as well.
    d->flushQueued = false;
    if (Internal::outOfSight(this) || !d->model)
        return;
    QList<QModelIndex> const rows = d->pendingRows.take(*d->model);
    if (rows.isEmpty())
        return;
    // One redraw for the whole batch.
    d->holdReplot = true;
    if (d->mode == MultipleSpectraMode) {
        for (QModelIndex const &row : rows)
            insertCurve(row);
    } else {
        // Single mode shows just the newest row. Resetting the current index first makes
        // insertCurve() announce the measurement even if that row was current before.
        clearCurves(false);
        setCurrentIndex(QModelIndex());
        insertCurve(rows.last());
    }
    d->holdReplot = false;
    makeCurrent(rows.last());
    d->plot->replot();
}

void SpectralPlot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!d->pendingRows.isEmpty() && !d->flushQueued)
        flushInsertedRows();
}

void SpectralPlot::onModelRowsInserted(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    d->pendingRows.clear();
    d->pendingRows.add(*d->model, first, last);
    flushInsertedRows();
}

void SpectralPlot::onModelRowsAboutToBeRemoved(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    // The rows are still in the model, so their indexes match the curve keys; once they were gone,
    // the persistent keys would be invalid. For the same reason the row numbers do not shift
    // during the loop.
    for (int row = first; row <= last; ++row)
        removeCurve(d->model->index(row, 0));
}

void SpectralPlot::onModelReset()
{
    d->pendingRows.clear();
    clearCurves(true);
}

void SpectralPlot::selectionCurrentRowChanged(QModelIndex const &current,
                                              QModelIndex const &previous)
{
    if (!d->model)
        return;
    if (d->mode == MultipleSpectraMode) {
        // Multiple mode keeps all curves: just the current measurement moves, and the row left
        // behind gets its measurement's own colour.
        QModelIndex const before = chartIndex(previous);
        if (before.isValid()) {
            if (QPersistentModelIndex(before) == d->currentIndex)
                setCurrentIndex(QModelIndex());
            if (SpectralCurve *curve = d->curves.value(QPersistentModelIndex(before)))
                curve->setPen(QPen(curve->measurement->color()));
        }
        setCurrentIndex(chartIndex(current));
        d->plot->replot();
        return;
    }
    // The current index stays for the moment, so moving to a row with a spectrum announces one
    // change, without an empty measurement in between.
    clearCurves(false);
    insertCurve(chartIndex(current));
}

void SpectralPlot::measurementChanged(Application::IMeasurement *changed)
{
    if (!changed || d->curves.isEmpty())
        return;
    bool any = false;
    for (SpectralCurve *curve : qAsConst(d->curves)) {
        // Measurements are matched by address; one without a curve here causes no redraw.
        if (curve->measurement.data() == changed) {
            curve->setPen(QPen(curve->measurement->color()));
            any = true;
        }
    }
    if (any) {
        // The reading may be another one now.
        ++d->generation;
        d->plot->replot();
    }
}

void SpectralPlot::onModelDataChanged(QModelIndex const &, QModelIndex const &)
{
    // A measurement may hold another reading now: spectra are fetched anew.
    ++d->generation;
    d->plot->replot();
}

// Nothing to do in these: insertion is handled after the fact, removal beforehand, and the
// persistent keys follow rows that move within the model.
void SpectralPlot::onModelHeaderDataChanged(Qt::Orientation, int, int) { }
void SpectralPlot::onModelAboutToBeReset() { }
void SpectralPlot::onModelLayoutAboutToBeChanged() { }
void SpectralPlot::onModelLayoutChanged() { }
void SpectralPlot::onModelRowsAboutToBeInserted(QModelIndex const &, int, int) { }
void SpectralPlot::onModelRowsRemoved(QModelIndex const &, int, int) { }
void SpectralPlot::onModelColumnsAboutToBeInserted(QModelIndex const &, int, int) { }
void SpectralPlot::onModelColumnsInserted(QModelIndex const &, int, int) { }
void SpectralPlot::onModelColumnsAboutToBeRemoved(QModelIndex const &, int, int) { }
void SpectralPlot::onModelColumnsRemoved(QModelIndex const &, int, int) { }

} // namespace PEXARO_VIEWS_NAMESPACE
