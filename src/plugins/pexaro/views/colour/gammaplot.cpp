/*
 * Draws the tone curves of gamma measurements in a plot widget: grey level across, measured X, Y
 * and Z upwards, either as they are, normalized or on logarithmic axes. Model and selection
 * changes lead to insertCurves(), which turns one measurement's readings into points and hands
 * them to a single series item keyed by measurement. The display settings are applied while those
 * points are computed, so changing one rebuilds the chart through loadModel(). Inserted rows are
 * the exception to immediate drawing: they are noted at once and drawn by one queued flush.
 * Automatic replotting is off, so a path that changes the series has to end in replot().
 */
#include "gammaplot.h"

#include "gammaseriesitem.h"

#include "../common/pendingrows.h"
#include "../common/plot.h"
#include "../common/plothint.h"

#include "../common/plottracker.h"

#include "../viewbinding.h"

#include <colorimeter/ireadings.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {

namespace Internal {

// The state shared by the plot's methods. The three display flags and the mode are read when
// points are computed, not when they are painted, so writing one without loadModel() leaves old
// points on the chart.
class GammaPlotPrivate
{
public:
    // What to capture, over the canvas while the chart is empty.
    PlotHint *hint = nullptr;
    bool normalization = true;
    // Takes effect on the points only while normalization is off; insertCurves() tests
    // normalization first.
    bool log = false;
    bool colorScale = false;
    GammaMode mode = SingleGamma;
    // Becomes null by itself when the model is destroyed, which is why the methods test it again
    // before each use instead of relying on setModel().
    QPointer<QAbstractItemModel> model;
    QPointer<QItemSelectionModel> selectionModel;
    QwtPlot *plot = nullptr;
    QwtPlotGrid *grid = nullptr;
    // Every series of the chart, in the order they came, by the
    // measurement each draws: taken down with the chart, they leave the
    // model no persistent indexes to drop.
    GammaSeriesItem *series = nullptr;
    PlotTracker *tracker = nullptr;
    // Rows announced by the model, drawn in a later turn of the event loop.
    PendingRows pendingRows;
    // True from the moment a flush is queued until flushInsertedRows() starts, so that a burst of
    // insertions queues one flush.
    bool flushQueued = false;
};

} // namespace Internal

namespace {

// The line colour unhighlightCurve() falls back to when the row holds no gamma measurement to ask
// for its own.
QColor const lineGrey(192, 192, 192);

} // namespace

GammaPlot::GammaPlot(QWidget *parent)
    : QWidget(parent)
    , d(new Internal::GammaPlotPrivate)
{
    d->plot = new Plot(this);
    d->hint = new PlotHint(
        tr("No gamma measurement to show.\n"
           "A gamma measurement is a series of grey levels: with the Gamma measurement type, "
           "capture each level from black to white."));
    d->hint->attach(d->plot);
    // Several changes can be made in a row and painted once; in return, nothing shows until
    // replot() is called.
    d->plot->setAutoReplot(false);
    QWidget *canvas = d->plot->canvas();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    canvas->setSizePolicy(policy);
    if (auto *plotCanvas = qobject_cast<QwtPlotCanvas *>(canvas))
        plotCanvas->setFrameStyle(0);
    d->plot->setAxisAutoScale(QwtPlot::yLeft, true);
    d->plot->setAxisAutoScale(QwtPlot::xBottom, true);

    d->grid = new QwtPlotGrid;
    QColor gridColor(200, 200, 255);
    gridColor.setAlpha(125);
    // A width of 0 makes a cosmetic pen: one pixel wide whatever the painter's scaling, also when
    // image() renders the plot.
    d->grid->setPen(QPen(gridColor, 0.0, Qt::DashLine));
    d->grid->attach(d->plot);
    d->series = new Internal::GammaSeriesItem;
    d->series->attach(d->plot);
    d->hint->setEmptyTest([this] { return !d->series->hasPoints(); });

    // A fixed label width keeps the canvas still while the labels change.
    QFontMetrics const metrics(d->plot->axisWidget(QwtPlot::yLeft)->font());
    d->plot->axisScaleDraw(QwtPlot::yLeft)
        ->setMinimumExtent(metrics.horizontalAdvance(QStringLiteral("0.0000")));

    d->tracker = new PlotTracker(canvas);
    d->tracker->setTrackerMode(QwtPicker::AlwaysOn);
    d->tracker->setRubberBandPen(QPen(Qt::darkBlue));
    d->tracker->setTrackerPen(QPen(Qt::darkBlue));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(d->plot);
    createPlot();
}

QString GammaPlot::hintText() const
{
    return d->hint->shownText();
}

// The plot is a child widget and is deleted only after this body has run, while the hint's test
// captures this and reads d. Clearing the test first keeps a late paint from reaching freed state.
GammaPlot::~GammaPlot()
{
    // The series belong to the plot's series item, which goes with this
    // widget.
    d->hint->setEmptyTest(nullptr);
}

// Sets only the titles, from the current flags, and does not repaint; the toggles call loadModel()
// next, which does. With the initial flags the left axis reads "Normalized Gray Shade"; with
// normalization off and both log and colour scale on it reads "X,Y,Z".
void GammaPlot::createPlot()
{
    d->plot->setTitle(tr("Gamma"));
    d->plot->setAxisTitle(QwtPlot::xBottom, tr("Gray Level, V"));
    QString title;
    if (!d->log)
        title = d->colorScale ? QStringLiteral("Color") : QStringLiteral("Gray Shade");
    else
        title = d->colorScale ? QStringLiteral("X,Y,Z") : QStringLiteral("Y");
    if (d->normalization)
        title = QStringLiteral("Normalized ") + title;
    // The whole composed text is the translation key, so a translation has to exist for each
    // combination; without one the English text is shown.
    d->plot->setAxisTitle(QwtPlot::yLeft, tr(title.toUtf8().constData()));
}

QwtPlot *GammaPlot::plot() const
{
    return d->plot;
}

// Replaces the model and draws it at once. Null is allowed: the chart is cleared and nothing is
// connected.
void GammaPlot::setModel(QAbstractItemModel *model)
{
    if (d->model)
        disconnect(d->model, nullptr, this, nullptr);
    d->model = model;
    // Rows noted for the former model mean nothing in the new one. A flush that is already queued
    // still runs, and then finds only what was announced since.
    d->pendingRows.clear();
    loadModel();
    if (model) {
        // Taken directly, drawn later: two insertions in one turn are two
        // rows, each read where it stood when it was announced.
        connect(model, &QAbstractItemModel::rowsInserted, this, &GammaPlot::rowsInsertedNow);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                &GammaPlot::onModelRowsAboutToBeRemoved);
        connect(model, &QAbstractItemModel::modelReset, this, &GammaPlot::onModelReset);
    }
}

QAbstractItemModel *GammaPlot::model() const
{
    return d->model;
}

// Does not redraw: the new selection counts from its next row change or the next loadModel(). To
// have the current row drawn first in single mode, set the selection model before the model.
void GammaPlot::setSelectionModel(QItemSelectionModel *selectionModel)
{
    if (d->selectionModel)
        disconnect(d->selectionModel, nullptr, this, nullptr);
    d->selectionModel = selectionModel;
    if (selectionModel)
        connect(selectionModel, &QItemSelectionModel::currentRowChanged, this,
                &GammaPlot::selectionCurrentRowChanged);
}

QItemSelectionModel *GammaPlot::selectionModel() const
{
    return d->selectionModel;
}

bool GammaPlot::isGridEnabled() const
{
    return d->grid->isVisible();
}

void GammaPlot::toggleGrid()
{
    setGridEnabled(!isGridEnabled());
}

void GammaPlot::setGridEnabled(bool enabled)
{
    d->grid->setVisible(enabled);
    d->plot->replot();
}

bool GammaPlot::isNormalizationEnabled() const
{
    return d->normalization;
}

// The flag alone changes nothing on screen; titles and points both depend on it, so both are made
// again. The matching setter comes here only on a real change, which spares a needless rebuild.
void GammaPlot::toggleNormalization()
{
    d->normalization = !d->normalization;
    createPlot();
    loadModel();
}

void GammaPlot::setNormalizationEnabled(bool enabled)
{
    if (enabled != d->normalization)
        toggleNormalization();
}

bool GammaPlot::isLogEnabled() const
{
    return d->log;
}

void GammaPlot::toggleLog()
{
    d->log = !d->log;
    createPlot();
    loadModel();
}

void GammaPlot::setLogEnabled(bool enabled)
{
    if (enabled != d->log)
        toggleLog();
}

bool GammaPlot::isColorScaleEnabled() const
{
    return d->colorScale;
}

void GammaPlot::toggleColorScale()
{
    d->colorScale = !d->colorScale;
    createPlot();
    loadModel();
}

void GammaPlot::setColorScaleEnabled(bool enabled)
{
    if (enabled != d->colorScale)
        toggleColorScale();
}

GammaMode GammaPlot::gammaMode() const
{
    return d->mode;
}

void GammaPlot::setGammaMode(GammaMode gammaMode)
{
    if (gammaMode == d->mode)
        return;
    d->mode = gammaMode;
    createPlot();
    loadModel();
}

QImage GammaPlot::image() const
{
    QwtPlotRenderer renderer;
    QImage image(d->plot->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before the renderer paints over
    // it.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(d->plot, &painter, QRectF(0, 0, image.width(), image.height()));
    return image;
}

Spectrane::Gamma GammaPlot::gamma(Bound::GammaMeasurement const *measurement)
{
    return measurement ? measurement->gamma(Spectrane::CIE1931_2Degree) : Spectrane::Gamma();
}

Spectrane::Gamma GammaPlot::gamma(QModelIndex const &index) const
{
    return gamma(measurement(index));
}

// Null for an invalid index, a row without a node or a measurement of another kind; callers use it
// as the test for a gamma row. The cast is unchecked, so the index must come from the measurement
// model itself. Indexes of a proxy have to go through modelRow() first.
Bound::GammaMeasurement *GammaPlot::measurement(QModelIndex const &index) const
{
    if (!index.isValid() || !index.internalPointer())
        return nullptr;
    auto *node = static_cast<Application::MeasurementNode *>(index.internalPointer());
    return qobject_cast<Bound::GammaMeasurement *>(node->measurement().data());
}

// Only the row number is carried over: row 3 of the proxy, in any column, gives row 3, column 0 of
// the model. This holds as long as the proxy neither sorts nor filters and the index is at the top
// level.
QModelIndex GammaPlot::modelRow(QModelIndex const &index) const
{
    // Indexes of the list's proxy stand for the row with the same number.
    if (!d->model || !index.isValid())
        return QModelIndex();
    return d->model->index(index.row(), 0);
}

void GammaPlot::loadModel()
{
    clearCurves();
    // Painted before the model is tested, so that taking the model away leaves an empty chart and
    // not the last curves.
    d->plot->replot();
    if (!d->model)
        return;
    int const rows = d->model->rowCount();
    if (d->mode == MultipleGamma) {
        for (int r = 0; r < rows; ++r)
            insertCurves(d->model->index(r, 0));
    } else if (rows > 0) {
        // The current row when it holds a gamma measurement, else the
        // newest gamma measurement: other kinds share the list, and the
        // chart must not go blank while gamma data exists.
        QModelIndex const current
            = d->selectionModel ? modelRow(d->selectionModel->currentIndex()) : QModelIndex();
        QModelIndex const chosen = measurement(current) ? current : newestGammaRow();
        if (chosen.isValid())
            insertCurves(chosen);
    }
    d->plot->replot();
}

// Newest means the highest row number, found by searching from the end. With rows gamma, gamma,
// other it returns row 1; without a gamma row it returns an invalid index, which insertCurves()
// ignores.
QModelIndex GammaPlot::newestGammaRow() const
{
    if (!d->model)
        return QModelIndex();
    for (int r = d->model->rowCount() - 1; r >= 0; --r) {
        QModelIndex const candidate = d->model->index(r, 0);
        if (measurement(candidate))
            return candidate;
    }
    return QModelIndex();
}

void GammaPlot::clearCurves()
{
    d->series->clear();
}

// Computes the points of one measurement under the current flags and files them in the series
// item. Rows of other kinds are skipped, so callers may pass any row of the model. It neither
// clears other curves nor repaints.
void GammaPlot::insertCurves(QModelIndex const &index)
{
    Bound::GammaMeasurement *gamma = measurement(index);
    if (!gamma)
        return;
    // The series is filed by measurement and not by row, so it can still be found after insertions
    // or removals have shifted the rows.
    Application::IMeasurement const *const key = gamma;

    QList<Meter::IReadingPtr> const readings = gamma->readings();
    int const n = readings.size();
    QVector<Spectrane::Tristimulus> values;
    values.reserve(n);
    for (Meter::IReadingPtr const &reading : readings) {
        auto *tristimulus = dynamic_cast<Colorimeter::ITristimulusReading *>(reading.data());
        // A reading without tristimulus values still takes its place in the list; leaving it out
        // would shift the grey level of every reading after it.
        values << (tristimulus ? tristimulus->tristimulus(Spectrane::CIE1931_2Degree)
                               : Spectrane::Tristimulus());
    }
    auto component = [](Spectrane::Tristimulus const &t, int channel) {
        return channel == 0 ? t.X() : channel == 1 ? t.Y() : t.Z();
    };

    QVector<QPointF> points[3];
    // One reading has no grey level of its own (n - 1 = 0): nothing to draw.
    if (n >= 2) {
        // The level follows from the position alone, taking the readings as even steps from 0 to
        // 255 in capture order. The integer division rounds down: five readings stand at 0, 63,
        // 127, 191 and 255.
        auto level = [n](int i) { return double((i * 255) / (n - 1)); };
        // Y is drawn in every setting; X and Z join it only with the colour scale.
        bool const channels[3] = { d->colorScale, true, d->colorScale };
        if (d->normalization) {
            // Each channel is scaled by its own maximum, so X, Y and Z all peak at 100 and their
            // relative sizes are lost. Y values of 0.5, 20 and 80 become 0.625, 25 and 100.
            double maximum[3] = { 0.0, 0.0, 0.0 };
            for (Spectrane::Tristimulus const &t : qAsConst(values))
                for (int c = 0; c < 3; ++c)
                    maximum[c] = qMax(maximum[c], component(t, c));
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 3; ++c)
                    if (channels[c])
                        points[c] << QPointF(level(i),
                                             100.0 * component(values.at(i), c) / maximum[c]);
        } else if (d->log) {
            // Starts at the second reading: the first one is the black level subtracted from the
            // others, and its grey level 0 has no logarithm. Y values of 1, 11 and 101 stand at
            // levels 0, 127 and 255 and give the points (2.10, 1) and (2.41, 2).
            for (int i = 1; i < n; ++i)
                for (int c = 0; c < 3; ++c)
                    if (channels[c])
                        points[c] << QPointF(
                            std::log10(level(i)),
                            std::log10(component(values.at(i), c) - component(values.at(0), c)));
        } else {
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 3; ++c)
                    if (channels[c])
                        points[c] << QPointF(level(i), component(values.at(i), c));
        }
    }

    d->series->set(key, points, gamma->color());
}

void GammaPlot::removeCurves(QModelIndex const &index)
{
    d->series->remove(measurement(index));
}

void GammaPlot::highlightCurve(QModelIndex const &index)
{
    d->series->setLineColor(measurement(index), Qt::black);
}

void GammaPlot::unhighlightCurve(QModelIndex const &index)
{
    Bound::GammaMeasurement *gamma = measurement(index);
    d->series->setLineColor(gamma, gamma ? gamma->color() : lineGrey);
}

// Only top-level rows are measurements to this chart, so insertions under a parent are ignored.
void GammaPlot::rowsInsertedNow(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    d->pendingRows.add(*d->model, first, last);
    if (d->flushQueued)
        return;
    d->flushQueued = true;
    // With this widget as the context object, Qt drops the queued call if the widget is destroyed
    // before it runs.
    QMetaObject::invokeMethod(
        this, [this] { flushInsertedRows(); }, Qt::QueuedConnection);
}

void GammaPlot::flushInsertedRows()
{
    // Reset before the early return; otherwise a flush that finds no model would leave it set and
    // later insertions would never be drawn.
    d->flushQueued = false;
    if (!d->model)
        return;
    QList<QModelIndex> const rows = d->pendingRows.take(*d->model);
    // Rows of other kinds leave the chart as it is, unpainted: a capture
    // that is no gamma series changes nothing it shows.
    bool drawn = false;
    // A new gamma measurement takes over the chart even if another row is selected.
    if (d->mode == SingleGamma) {
        // The newest insertion's last gamma row, wherever it stands now.
        for (int i = rows.size() - 1; i >= 0; --i) {
            if (rows.at(i).isValid() && measurement(rows.at(i))) {
                clearCurves();
                insertCurves(rows.at(i));
                drawn = true;
                break;
            }
        }
    } else {
        for (QModelIndex const &row : rows) {
            if (!measurement(row))
                continue;
            insertCurves(row);
            drawn = true;
        }
    }
    if (drawn)
        d->plot->replot();
}

// Takes the same path as the model's signal, so the curves appear only once the queued flush has
// run.
void GammaPlot::onModelRowsInserted(QModelIndex const &parent, int first, int last)
{
    rowsInsertedNow(parent, first, last);
}

// Works before the removal because the measurement, which is the key of its series, can only be
// looked up while the row still exists.
void GammaPlot::onModelRowsAboutToBeRemoved(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    bool removed = false;
    for (int r = first; r <= last; ++r) {
        QModelIndex const row = d->model->index(r, 0);
        // Has to be asked before removeCurves(), after which the answer would be lost. The chart
        // is repainted only if at least one removed row was on it.
        removed = removed || d->series->contains(measurement(row));
        removeCurves(row);
    }
    if (removed)
        d->plot->replot();
}

void GammaPlot::onModelReset()
{
    // A reset model (a workspace opened) may hold gamma rows already.
    d->pendingRows.clear();
    loadModel();
}

void GammaPlot::selectionCurrentRowChanged(QModelIndex const &current, QModelIndex const &previous)
{
    if (!d->model)
        return;
    QModelIndex const now = modelRow(current);
    if (d->mode == MultipleGamma) {
        // Multiple mode only recolours lines and keeps the points. The previous row comes first so
        // that, if both indexes map to the same model row, it ends up highlighted.
        unhighlightCurve(modelRow(previous));
        highlightCurve(now);
    } else {
        // A row of another kind keeps the newest gamma measurement shown.
        clearCurves();
        // If the model holds no gamma row at all, the fallback is an invalid index and the chart
        // stays empty.
        insertCurves(measurement(now) ? now : newestGammaRow());
    }
    d->plot->replot();
}

// Built from the model on each call, so the rows come in model order and not in the order they
// were drawn.
QList<QPersistentModelIndex> GammaPlot::curveRows() const
{
    QList<QPersistentModelIndex> rows;
    for (int r = 0, count = d->model ? d->model->rowCount() : 0; r < count; ++r) {
        QModelIndex const row = d->model->index(r, 0);
        if (Bound::GammaMeasurement *gamma = measurement(row))
            if (d->series->contains(gamma))
                rows << QPersistentModelIndex(row);
    }
    return rows;
}

// The points are in the units of the axes, with normalization or logarithms already applied, and
// not the raw readings.
QVector<QPointF> GammaPlot::curvePoints(QModelIndex const &row, Channel channel) const
{
    return d->series->points(measurement(row), channel);
}

// The three channels of a series share their line.
QColor GammaPlot::curveColor(QModelIndex const &row, Channel channel) const
{
    Q_UNUSED(channel)
    return d->series->lineColor(measurement(row));
}

} // namespace PEXARO_VIEWS_NAMESPACE
