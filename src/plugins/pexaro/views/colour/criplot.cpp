/*
 * Draws the special colour rendering indices as curves on a Qwt polar plot and keeps them in step
 * with an item model and a selection. Setting a model, a mode or a reference goes through reload,
 * which starts from an empty chart. Rows inserted later are collected in pendingRows and drawn by
 * one queued flush, or by showEvent if the chart was out of sight by then. Curves are filed by
 * persistent index of their row, and the mode decides whether one or all of them are present.
 * Automatic replotting is off, so a change to a curve shows only after an explicit replot.
 */
#include "criplot.h"

#include "../common/chartmodelsignals.h"
#include "../common/cieplotitems.h"
#include "../common/outofsight.h"
#include "../common/pendingrows.h"

#include <colorimeter/ireadings.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementchanges.h>
#include <spectrane/indices/cri.h>
#include <spectrane/spectra/spectrum.h>

#include <qwt_point_polar.h>
#include <qwtpolar/qwt_polar_curve.h>
#include <qwtpolar/qwt_polar_grid.h>
#include <qwtpolar/qwt_polar_plot.h>
#include <qwtpolar/qwt_polar_renderer.h>

#include <qwt_interval.h>
#include <qwt_round_scale_draw.h>
#include <qwt_series_data.h>

#include <QAbstractItemModel>
#include <QHash>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

namespace {

// Used for both the plot's scale and the samples, so that points land on the labelled directions.
QwtInterval const azimuthInterval(0.0, 360.0);
// The radius scale is fixed and does not follow the data. Special indices can be negative for poor
// light sources, and such values lie below its start.
QwtInterval const radiusInterval(0.0, 100.0);

QPen dashed(QBrush const &brush)
{
    return QPen(brush, 1.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
}

// The measurement's colour rendering result as Measurement::cri gives it,
// computed without leaving it cached in the measurement: the chart keeps
// only the indices of the curves it draws, and a long session keeps every
// measurement.
Spectrane::CRI shownCRI(Application::Measurement const &measurement,
                        QSharedPointer<Spectrane::Spectrum> const &reference)
{
    QSharedPointer<Spectrane::Spectrum> const presented = measurement.spectrum();
    // Without a spectrum the result is a default constructed CRI, and the curve gets whatever
    // values that holds.
    if (!presented || presented->isEmpty())
        return Spectrane::CRI();
    // An empty spectrum passed as the reference stands for having none.
    return Spectrane::CRI(*presented, reference ? *reference : Spectrane::Spectrum(),
                          Spectrane::CRI::defaultReferenceColorTemperature());
}

} // namespace

// Labels the fourteen directions R1 to R14; the tick at 360 stays empty.
class AzimuthScaleDraw : public QwtRoundScaleDraw
{
public:
    QwtText label(double value) const override
    {
        // Has to equal the step the constructor gives the azimuth scale, or the ticks match no
        // label. With 360 / 14, about 25.71 degrees, R1 is at 0, R2 at 25.71 and R8 at 180.
        double const step = 360.0 / 14;
        for (int i = 1; i <= 14; ++i) {
            // qFuzzyCompare compares relative to the size of its arguments, which fails next to 0.
            // Adding 1 to both sides lets the tick of R1 match despite rounding.
            if (qFuzzyCompare(value + 1, (i - 1) * step + 1))
                return QwtText(QStringLiteral("R<sub>%1</sub>").arg(i), QwtText::RichText);
        }
        return QwtText();
    }
};

// The fourteen special indices of one measurement, computed once.
class CRIData : public QwtSeriesData<QwtPointPolar>
{
public:
    explicit CRIData(QVector<double> values)
        : m_azimuth(azimuthInterval)
        , m_radius(radiusInterval)
        , m_values(std::move(values))
    { }
    size_t size() const override { return size_t(m_values.size()); }
    // Spreads the values evenly over the circle: of fourteen, value 0 goes to 0 degrees, value 7
    // to 180 and value 13 to about 334.29. The step comes from the number of values, so points
    // meet the labels only when there are fourteen. No point is repeated at 360.
    QwtPointPolar sample(size_t i) const override
    {
        double const azimuth
            = m_azimuth.minValue() + double(i) * (m_azimuth.width() / double(m_values.size()));
        return QwtPointPolar(azimuth, m_values.at(int(i)));
    }
    QRectF boundingRect() const override
    {
        // The base class starts with a rectangle of negative width, meaning not computed yet. The
        // values are fixed after construction, so the cached result never goes stale; new values
        // come as a new CRIData.
        if (d_boundingRect.width() < 0)
            d_boundingRect = qwtBoundingRect(*this);
        return d_boundingRect;
    }
    void setRectOfInterest(QRectF const &) override { }
    QVector<double> const &values() const { return m_values; }

private:
    QwtInterval m_azimuth;
    QwtInterval m_radius;
    QVector<double> m_values;
};

// Shares ownership of its measurement, which keeps it alive while it is drawn. The pen can then be
// renewed from the measurement's colour without asking the model.
class CRICurve : public QwtPolarCurve
{
public:
    CRICurve()
        : QwtPolarCurve(QwtText())
    { }
    QSharedPointer<Application::Measurement> measurement;
};

class CRIPlotPrivate
{
public:
    // A CRIMode kept as an int; 0 is SingleMode, so a new chart shows one curve.
    int mode = 0;
    // Becomes null by itself when the model is deleted, which the null checks in the slots rely
    // on.
    QPointer<QAbstractItemModel> model;
    QPointer<QItemSelectionModel> selectionModel;
    QwtPolarPlot *plot = nullptr;
    QwtPolarGrid *grid = nullptr;
    // Owns the curves: insertCurve creates them, removeCurve and clearCurves delete them. A
    // persistent key follows its row: when row 2 goes, the key of row 5 becomes row 4 and still
    // finds its curve.
    QHash<QPersistentModelIndex, CRICurve *> curves;
    QSharedPointer<Spectrane::Spectrum> reference;

    PendingRows pendingRows;
    // True from queuing a flush until it runs, so a burst of insertions queues a single one.
    bool flushQueued = false;
};

} // namespace Internal

using namespace Internal;

CRIPlot::CRIPlot(QWidget *parent)
    : QWidget(parent)
    , d(new CRIPlotPrivate)
{
    // The changes come from one shared instance and not from the model, so they keep arriving
    // whichever model is set, or none.
    connect(Application::MeasurementChanges::instance(), &Application::MeasurementChanges::changed,
            this, &CRIPlot::measurementChanged);
    d->plot = new QwtPolarPlot(this);
    // From here on each method that alters curves calls replot itself.
    d->plot->setAutoReplot(false);
    d->plot->setPlotBackground(QBrush(Qt::transparent));
    d->plot->setScale(QwtPolar::Azimuth, azimuthInterval.minValue(), azimuthInterval.maxValue(),
                      360.0 / 14);
    d->plot->setScaleMaxMinor(QwtPolar::Azimuth, 2);
    d->plot->setScale(QwtPolar::Radius, radiusInterval.minValue(), radiusInterval.maxValue());

    d->grid = new QwtPolarGrid;
    d->grid->setPen(dashed(QBrush(Qt::darkGray)));
    d->grid->showAxis(QwtPolar::AxisAzimuth, true);
    d->grid->setAxisPen(QwtPolar::AxisAzimuth,
                        QPen(QBrush(Qt::black), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    d->grid->showGrid(QwtPolar::Azimuth, true);
    d->grid->showMinorGrid(QwtPolar::Azimuth, true);
    d->grid->setMinorGridPen(QwtPolar::Azimuth, dashed(QBrush(QColor(200, 200, 255, 125))));
    d->grid->showAxis(QwtPolar::AxisLeft, true);
    d->grid->setAxisPen(QwtPolar::AxisLeft, QPen(QColor(Qt::darkGray)));
    d->grid->showAxis(QwtPolar::AxisRight, true);
    d->grid->showAxis(QwtPolar::AxisTop, false);
    d->grid->showAxis(QwtPolar::AxisBottom, false);
    d->grid->showGrid(QwtPolar::Radius, true);
    d->grid->showMinorGrid(QwtPolar::Radius, true);
    d->grid->setMinorGridPen(QwtPolar::Radius, dashed(QBrush(QColor(200, 200, 255, 125))));
    // The grid takes ownership of the scale draw.
    d->grid->setAzimuthScaleDraw(new AzimuthScaleDraw);
    d->grid->attach(d->plot);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->plot);
    d->plot->setTitle(tr("Color Rendering Index"));
}

CRIPlot::~CRIPlot()
{
    // The hash would drop its pointers without deleting the curves. Here the plot, a child widget
    // destroyed later by QWidget, still exists to detach them from.
    clearCurves();
}

// The layout already sizes the plot to the widget.
void CRIPlot::resizeEvent(QResizeEvent *) { }

CRIPlot::CRIMode CRIPlot::criMode() const
{
    return CRIMode(d->mode);
}

void CRIPlot::setCRIMode(CRIMode mode)
{
    if (int(mode) == d->mode)
        return;
    d->mode = int(mode);
    d->plot->setTitle(tr("Color Rendering Index"));
    // The modes differ in which rows have curves, so the whole set is rebuilt.
    reload();
}

QSharedPointer<Spectrane::Spectrum> CRIPlot::reference() const
{
    return d->reference;
}

void CRIPlot::setReference(QSharedPointer<Spectrane::Spectrum> reference)
{
    // Compares the objects, not their contents: a spectrum altered in place and set again redraws
    // nothing.
    if (reference == d->reference)
        return;
    d->reference = reference;
    reload();
}

QImage CRIPlot::image() const
{
    QImage image(d->plot->size(), QImage::Format_ARGB32);
    // The memory of a new QImage is uninitialised and the plot's background is transparent, so
    // without the fill stray pixels would show through.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QwtPolarRenderer().render(d->plot, &painter, QRectF(0, 0, image.width(), image.height()));
    return image;
}

QwtPolarPlot *CRIPlot::plot() const
{
    return d->plot;
}

int CRIPlot::curveCount() const
{
    return d->curves.size();
}

QList<QPersistentModelIndex> CRIPlot::curveRows() const
{
    return d->curves.keys();
}

QVector<double> CRIPlot::curveValues(QModelIndex const &row) const
{
    CRICurve *curve = d->curves.value(QPersistentModelIndex(row));
    if (!curve || !curve->data())
        return {};
    // The cast holds because insertCurve gives the curves no other kind of data.
    return static_cast<CRIData *>(curve->data())->values();
}

QColor CRIPlot::curveColor(QModelIndex const &row) const
{
    CRICurve *curve = d->curves.value(QPersistentModelIndex(row));
    return curve ? curve->pen().color() : QColor();
}

void CRIPlot::setModel(QAbstractItemModel *model)
{
    // Drops every connection from the old model to the chart at once, so setting the same model
    // again does not connect it twice.
    if (d->model)
        disconnect(d->model, nullptr, this, nullptr);
    d->model = model;
    d->pendingRows.clear();
    reload();
    if (!model)
        return;
    // Connected after reload has drawn the present rows. Insertions from now on reach
    // rowsInsertedNow, which batches them.
    Internal::connectChartToModel(model, this,
                                  [this](QModelIndex const &parent, int first, int last) {
                                      rowsInsertedNow(parent, first, last);
                                  });
}

QAbstractItemModel *CRIPlot::model() const
{
    return d->model;
}

// Swaps the connection only; the curves stay as they are until the current row changes or
// something reloads the chart.
void CRIPlot::setSelectionModel(QItemSelectionModel *selectionModel)
{
    if (d->selectionModel)
        disconnect(d->selectionModel, SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), this,
                   SLOT(selectionCurrentRowChanged(QModelIndex, QModelIndex)));
    d->selectionModel = selectionModel;
    if (selectionModel)
        connect(selectionModel, SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), this,
                SLOT(selectionCurrentRowChanged(QModelIndex, QModelIndex)));
}

void CRIPlot::makeCurrent(QModelIndex const &row)
{
    if (!d->selectionModel || !d->selectionModel->model())
        return;
    // The selection model usually belongs to the list's proxy, not to the
    // chart's model: the same row there, never the chart's own index.
    QAbstractItemModel const *selected = d->selectionModel->model();
    QModelIndex const index
        = selected == row.model() ? QModelIndex(row) : selected->index(row.row(), 0);
    // Unblocked, the selection would report the new current row back to
    // selectionCurrentRowChanged, which in single mode would clear and rebuild the curve just
    // drawn.
    bool const blocked = d->selectionModel->blockSignals(true);
    d->selectionModel->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Puts back the former state instead of plain false, so a block set by a caller stays in
    // force.
    d->selectionModel->blockSignals(blocked);
}

void CRIPlot::reload()
{
    // Every row of the model is loaded: none waits any more.
    d->pendingRows.clear();
    clearCurves();
    if (!d->model)
        return;
    QModelIndex row;
    if (d->mode == MultiMode) {
        for (int r = 0; r < d->model->rowCount(); ++r) {
            row = d->model->index(r, 0);
            insertCurve(row);
        }
    } else {
        if (d->model->rowCount() == 0)
            return;
        // In single mode the list's current row wins; without one the last row is shown, row 4 of
        // five.
        if (d->selectionModel && d->selectionModel->currentIndex().isValid())
            row = d->selectionModel->currentIndex();
        else
            row = d->model->index(d->model->rowCount() - 1, 0);
        insertCurve(row);
    }
    // In multi mode the loop leaves the last row here, which becomes the current one.
    makeCurrent(row);
}

// Draws one row, or renews its curve if it already has one. Rows without a measurement, and
// readings that are not spectral or hold no spectrum, are passed over, so there can be fewer
// curves than rows.
void CRIPlot::insertCurve(QModelIndex const &row)
{
    QSharedPointer<Application::Measurement> const measurement
        = qSharedPointerObjectCast<Application::Measurement>(rowMeasurement(row));
    if (!measurement)
        return;
    Meter::IReadingPtr const reading = measurement->reading();
    auto const *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
    if (!spectral || !spectral->spectrum())
        return;
    QPersistentModelIndex const key(row);
    // Reusing the curve keeps a row from being drawn twice and the old curve from being lost when
    // the hash entry is overwritten.
    CRICurve *curve = d->curves.value(key);
    if (!curve)
        curve = new CRICurve;
    curve->setPen(QPen(measurement->color()));
    curve->measurement = measurement;
    // The curve owns its data and deletes the previous CRIData here.
    curve->setData(new CRIData(shownCRI(*measurement, d->reference).data()));
    curve->attach(d->plot);
    d->curves.insert(key, curve);
    d->plot->replot();
}

void CRIPlot::removeCurve(QModelIndex const &row)
{
    // Taken out of the hash before it is deleted, so no entry points to a dead curve. A row that
    // was never drawn ends here without a replot.
    CRICurve *curve = d->curves.take(QPersistentModelIndex(row));
    if (!curve)
        return;
    curve->detach();
    delete curve;
    d->plot->replot();
}

void CRIPlot::clearCurves()
{
    for (CRICurve *curve : qAsConst(d->curves)) {
        curve->detach();
        delete curve;
    }
    d->curves.clear();
    d->plot->replot();
}

// Notes the rows and leaves the drawing to the event loop. Three rows inserted one after another
// in the same pass lead to one flush that draws all three.
void CRIPlot::rowsInsertedNow(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    // Added before the flag is tested, so rows that arrive while a flush is waiting join it.
    d->pendingRows.add(*d->model, first, last);
    if (d->flushQueued)
        return;
    d->flushQueued = true;
    // With the chart as context, Qt discards the queued call if the chart is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { flushInsertedRows(); }, Qt::QueuedConnection);
}

// Out of sight, the rows wait for the chart to be shown: drawn then in
// the order they came, as one batch, they end as the same curves with the
// last one current.
void CRIPlot::flushInsertedRows()
{
    // Cleared before any return; otherwise a flush that found the chart out of sight would stop
    // later ones from being queued.
    d->flushQueued = false;
    // Returns without taking the rows, so they stay pending for showEvent.
    if (Internal::outOfSight(this) || !d->model)
        return;
    QList<QModelIndex> const rows = d->pendingRows.take(*d->model);
    // Happens when a reload has drawn everything since the flush was queued.
    if (rows.isEmpty())
        return;
    if (d->mode == MultiMode) {
        for (QModelIndex const &row : rows)
            insertCurve(row);
    } else {
        // In single mode only the newest row of the batch is drawn.
        clearCurves();
        insertCurve(rows.last());
    }
    makeCurrent(rows.last());
}

void CRIPlot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A flush already queued will draw the rows itself.
    if (!d->pendingRows.isEmpty() && !d->flushQueued)
        flushInsertedRows();
}

// Goes to the flush directly instead of queuing it, with only these rows pending. Out of sight
// they still wait for showEvent.
void CRIPlot::onModelRowsInserted(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    d->pendingRows.clear();
    d->pendingRows.add(*d->model, first, last);
    flushInsertedRows();
}

// Has to run before the removal: afterwards the row numbers name other rows, and the persistent
// keys of the removed ones are invalid and find no curve.
void CRIPlot::onModelRowsAboutToBeRemoved(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    for (int r = first; r <= last; ++r)
        removeCurve(d->model->index(r, 0));
}

void CRIPlot::onModelReset()
{
    // A reset invalidates the model's indexes, so neither the waiting rows nor the curve keys mean
    // anything any more.
    d->pendingRows.clear();
    clearCurves();
}

void CRIPlot::selectionCurrentRowChanged(QModelIndex const &current, QModelIndex const &previous)
{
    if (!d->model)
        return;
    // The indexes come from the selection's model, while curves are looked up by indexes of the
    // chart's model; both are matched by row and column number.
    QModelIndex const now = current.isValid()
        ? d->model->index(current.row(), current.column(), current.parent())
        : QModelIndex();
    if (d->mode == MultiMode) {
        QModelIndex const before = previous.isValid()
            ? d->model->index(previous.row(), previous.column(), previous.parent())
            : QModelIndex();
        // In multi mode the curves all stay, and the one that was current gets its measurement's
        // plain colour again.
        if (CRICurve *curve = d->curves.value(QPersistentModelIndex(before)))
            curve->setPen(QPen(curve->measurement->color()));
        d->plot->replot();
    } else {
        clearCurves();
        insertCurve(now);
    }
}

// Called for changes to measurements the chart may not show. Curves are matched by object address,
// their pens renewed but their values left alone, and the plot is redrawn once and only if one
// matched.
void CRIPlot::measurementChanged(Application::IMeasurement *changed)
{
    if (!changed)
        return;
    bool any = false;
    for (CRICurve *curve : qAsConst(d->curves)) {
        if (curve->measurement.data() == changed) {
            curve->setPen(QPen(curve->measurement->color()));
            any = true;
        }
    }
    if (any)
        d->plot->replot();
}

// Nothing to do in these slots: colour changes arrive through measurementChanged, and the
// persistent keys follow their rows by themselves.
void CRIPlot::onModelDataChanged(QModelIndex const &, QModelIndex const &) { }
void CRIPlot::onModelHeaderDataChanged(Qt::Orientation, int, int) { }
void CRIPlot::onModelAboutToBeReset() { }
void CRIPlot::onModelLayoutAboutToBeChanged() { }
void CRIPlot::onModelLayoutChanged() { }
void CRIPlot::onModelRowsAboutToBeInserted(QModelIndex const &, int, int) { }
void CRIPlot::onModelRowsRemoved(QModelIndex const &, int, int) { }
void CRIPlot::onModelColumnsAboutToBeInserted(QModelIndex const &, int, int) { }
void CRIPlot::onModelColumnsInserted(QModelIndex const &, int, int) { }
void CRIPlot::onModelColumnsAboutToBeRemoved(QModelIndex const &, int, int) { }
void CRIPlot::onModelColumnsRemoved(QModelIndex const &, int, int) { }

} // namespace PEXARO_VIEWS_NAMESPACE
