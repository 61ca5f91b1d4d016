/*
 * Draws the raw pixel counts of a model's measurements as curves, one at a time or for all rows,
 * depending on the mode. Inserted and removed rows, the selection and changes of mode or pixel
 * type end in insertCurve(), removeCurve() or clearCurves(), which share one table of curves keyed
 * by measurement. A curve's data asks pixelsOf() for the counts when it is drawn, so a replot
 * shows the present ones. Indexes from a proxy have to pass through ownIndex() before
 * measurement() can read them.
 */
#include "rawpixelsplot.h"

#include "rawpixelchartdata.h"
#include "rawpixelcurve.h"

#include <pexaro/views/common/plottracker.h>

#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>

#include <QHash>
#include <QItemSelectionModel>
#include <QPen>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVBoxLayout>

namespace Visualization {
namespace Internal {

class RawPixelsPlotPrivate
{
public:
    // A curve with the measurement it draws.
    struct Drawn
    {
        RawPixelCurve *curve = nullptr;
        // Shared, so the measurement lives as long as its entry and the plain pointer used as key
        // in curves stays valid.
        QSharedPointer<Application::Measurement> measurement;
    };

    RawPixelsMode mode = SingleRawPixels;
    QAbstractItemModel *model = nullptr;
    QPointer<QItemSelectionModel> selectionModel;
    PlotTracker *tracker = nullptr;
    // Follows its row when others are inserted or removed, and turns invalid when the row itself
    // goes.
    QPersistentModelIndex currentRow;
    QSharedPointer<Application::Measurement> currentMeasurement;
    // Keyed by the curve's measurement, not by a persistent row index: the
    // model moves every persistent index below an inserted row, which makes
    // captures inserted in front slower as the project grows.
    QHash<Application::Measurement const *, Drawn> curves;
    RawPixelsPlot *widget = nullptr;

    QVector<int> pixelsOf(QSharedPointer<Application::Measurement> const &measurement) const
    {
        // The base class's overload for a reading is named in full, because RawPixelsPlot's own
        // rawPixels() hides it and calls back into this method.
        return measurement ? widget->RawPixelChart::rawPixels(measurement->reading())
                           : QVector<int>();
    }

    // Undoes what insertCurve() set up for one curve but leaves the entry in curves. The caller
    // takes it out, as the curve pointer dangles afterwards.
    void forget(Drawn const &drawn)
    {
        if (drawn.measurement)
            QObject::disconnect(drawn.measurement.data(), SIGNAL(changed()), widget,
                                SLOT(measurementChanged()));
        drawn.curve->detach();
        delete drawn.curve;
    }
};

} // namespace Internal

RawPixelsPlot::RawPixelsPlot(QWidget *parent)
    : RawPixelChart(parent)
    , d(new Internal::RawPixelsPlotPrivate)
{
    d->widget = this;
    // Whoever listens through a queued connection needs the type by name.
    if (!QMetaType::type("Application::MeasurementPtr"))
        qRegisterMetaType<Application::MeasurementPtr>("Application::MeasurementPtr");
    QWidget *canvas = plot()->canvas();
    auto *picker = new PlotTracker(canvas);
    picker->setTrackerMode(QwtPicker::AlwaysOn);
    picker->setMousePattern(QwtEventPattern::MouseSelect2, Qt::RightButton, Qt::ControlModifier);
    picker->setMousePattern(QwtEventPattern::MouseSelect3, Qt::RightButton);
    picker->setEnabled(true);
    d->tracker = new PlotTracker(canvas);
    d->tracker->setTrackerMode(QwtPicker::AlwaysOn);

    chartLayout()->setContentsMargins(0, 0, 0, 0);
    plot()->setTitle(tr("Raw Data"));
    createPlot();
}

RawPixelsPlot::~RawPixelsPlot()
{
    // The curves go while the base class's plot still exists. The changed() connections need no
    // disconnect, as QObject's destructor drops them.
    for (Internal::RawPixelsPlotPrivate::Drawn const &drawn : qAsConst(d->curves)) {
        drawn.curve->detach();
        delete drawn.curve;
    }
    d->curves.clear();
}

void RawPixelsPlot::createPlot()
{
    updateAxisTitles();
}

void RawPixelsPlot::connectModel(QAbstractItemModel *model, bool connecting)
{
    if (!model)
        return;
    struct Pair
    {
        char const *signal;
        char const *slot;
        Qt::ConnectionType type;
    };
    // SLOT names are looked up at run time, so the empty handlers further down have to exist as
    // long as they are listed here.
    static Pair const pairs[] = {
        { SIGNAL(dataChanged(QModelIndex, QModelIndex)),
          SLOT(onModelDataChanged(QModelIndex, QModelIndex)), Qt::AutoConnection },
        { SIGNAL(headerDataChanged(Qt::Orientation, int, int)),
          SLOT(onModelHeaderDataChanged(Qt::Orientation, int, int)), Qt::AutoConnection },
        { SIGNAL(rowsAboutToBeInserted(QModelIndex, int, int)),
          SLOT(onModelRowsAboutToBeInserted(QModelIndex, int, int)), Qt::AutoConnection },
        // New rows are drawn after the event that inserted them.
        { SIGNAL(rowsInserted(QModelIndex, int, int)),
          SLOT(onModelRowsInserted(QModelIndex, int, int)), Qt::QueuedConnection },
        { SIGNAL(columnsAboutToBeInserted(QModelIndex, int, int)),
          SLOT(onModelColumnsAboutToBeInserted(QModelIndex, int, int)), Qt::AutoConnection },
        { SIGNAL(columnsInserted(QModelIndex, int, int)),
          SLOT(onModelColumnsInserted(QModelIndex, int, int)), Qt::AutoConnection },
        { SIGNAL(rowsAboutToBeRemoved(QModelIndex, int, int)),
          SLOT(onModelRowsAboutToBeRemoved(QModelIndex, int, int)), Qt::AutoConnection },
        { SIGNAL(rowsRemoved(QModelIndex, int, int)),
          SLOT(onModelRowsRemoved(QModelIndex, int, int)), Qt::AutoConnection },
        { SIGNAL(columnsAboutToBeRemoved(QModelIndex, int, int)),
          SLOT(onModelColumnsAboutToBeRemoved(QModelIndex, int, int)), Qt::AutoConnection },
        { SIGNAL(columnsRemoved(QModelIndex, int, int)),
          SLOT(onModelColumnsRemoved(QModelIndex, int, int)), Qt::AutoConnection },
        { SIGNAL(layoutAboutToBeChanged()), SLOT(onModelLayoutAboutToBeChanged()),
          Qt::AutoConnection },
        { SIGNAL(layoutChanged()), SLOT(onModelLayoutChanged()), Qt::AutoConnection },
        { SIGNAL(modelAboutToBeReset()), SLOT(onModelAboutToBeReset()), Qt::AutoConnection },
        { SIGNAL(modelReset()), SLOT(onModelReset()), Qt::AutoConnection },
    };
    for (Pair const &pair : pairs) {
        if (connecting)
            connect(model, pair.signal, this, pair.slot, pair.type);
        else
            disconnect(model, pair.signal, this, pair.slot);
    }
}

void RawPixelsPlot::setModel(QAbstractItemModel *model)
{
    // The old model is disconnected first, and the new one is connected once its rows are loaded.
    // A null model empties the plot and connects nothing. The model is not owned.
    connectModel(d->model, false);
    d->model = model;
    loadModel();
    connectModel(model, true);
}

QAbstractItemModel *RawPixelsPlot::model() const
{
    return d->model;
}

void RawPixelsPlot::setSelectionModel(QItemSelectionModel *selectionModel)
{
    if (d->selectionModel)
        disconnect(d->selectionModel, &QItemSelectionModel::currentRowChanged, this,
                   &RawPixelsPlot::selectionCurrentRowChanged);
    d->selectionModel = selectionModel;
    if (selectionModel)
        connect(selectionModel, &QItemSelectionModel::currentRowChanged, this,
                &RawPixelsPlot::selectionCurrentRowChanged);
}

QItemSelectionModel *RawPixelsPlot::selectionModel() const
{
    return d->selectionModel;
}

QSharedPointer<Application::Measurement> RawPixelsPlot::currentMeasurement() const
{
    return d->currentMeasurement;
}

RawPixelsMode RawPixelsPlot::rawPixelsMode() const
{
    return d->mode;
}

QVector<int> RawPixelsPlot::rawPixels(QSharedPointer<Application::Measurement> measurement) const
{
    return d->pixelsOf(measurement);
}

QVector<int> RawPixelsPlot::rawPixels(QModelIndex const &index) const
{
    return d->pixelsOf(measurement(index));
}

QSharedPointer<Application::Measurement> RawPixelsPlot::measurement(QModelIndex const &index) const
{
    // Only the workspace's model carries measurement nodes in its indexes.
    if (!index.isValid()
        || !qobject_cast<Application::HierarchicalMeasurementsModel const *>(index.model()))
        return {};
    auto *node = static_cast<Application::MeasurementNode *>(index.internalPointer());
    if (!node)
        return {};
    return qSharedPointerObjectCast<Application::Measurement>(node->measurement());
}

void RawPixelsPlot::setCurrentRow(QPersistentModelIndex const &row)
{
    if (row == d->currentRow)
        return;
    // Row and measurement are stored before the signal, so a listener that calls
    // currentMeasurement() gets the new one. Setting the same row again emits nothing, and an
    // invalid row announces a null measurement.
    d->currentRow = row;
    d->currentMeasurement = measurement(row);
    emit currentMeasurementChanged(d->currentMeasurement);
}

QModelIndex RawPixelsPlot::ownIndex(QModelIndex const &index) const
{
    // The same row, column and parent in the plot's own model (a selection
    // may come from a proxy over it).
    if (!d->model || !index.isValid())
        return {};
    if (index.model() == d->model)
        return index;
    // Recurses up the parents until an invalid one, which stands for the root. The mapping goes by
    // position, so it holds for a proxy that keeps the rows and columns of its source in place,
    // not for one that sorts or filters.
    return d->model->index(index.row(), index.column(), ownIndex(index.parent()));
}

void RawPixelsPlot::clearCurves()
{
    for (Internal::RawPixelsPlotPrivate::Drawn const &drawn : qAsConst(d->curves))
        d->forget(drawn);
    d->curves.clear();
    setCurrentRow(QPersistentModelIndex());
    plot()->replot();
}

void RawPixelsPlot::insertCurve(QModelIndex const &index)
{
    QSharedPointer<Application::Measurement> const m = measurement(index);
    // A row without counts gets no curve and leaves no row current. This also stops a null
    // measurement, so m can be used unchecked from here on.
    if (d->pixelsOf(m).isEmpty()) {
        setCurrentRow(QPersistentModelIndex());
        return;
    }
    setCurrentRow(QPersistentModelIndex(index));
    Internal::RawPixelsPlotPrivate::Drawn drawn = d->curves.value(m.data());
    if (drawn.curve) {
        // Without this a reused curve would have changed() connected twice, and the slot would run
        // twice for one change.
        if (drawn.measurement)
            disconnect(drawn.measurement.data(), SIGNAL(changed()), this,
                       SLOT(measurementChanged()));
    } else {
        drawn.curve = new RawPixelCurve;
    }
    drawn.curve->setPen(QPen(m->color()));
    // The counts are asked with the chart's pixel data type of the moment.
    Internal::RawPixelsPlotPrivate const *chart = d.get();
    // The curve takes ownership of the data and deletes the earlier one. The lambda shares the
    // measurement but holds a plain pointer to the private object, which outlives the curves
    // because the destructor deletes them first.
    drawn.curve->setData(new RawPixelChartData([chart, m] { return chart->pixelsOf(m); }));
    drawn.measurement = m;
    connect(m.data(), SIGNAL(changed()), this, SLOT(measurementChanged()));
    drawn.curve->attach(plot());
    d->curves.insert(m.data(), drawn);
    plot()->replot();
}

void RawPixelsPlot::removeCurve(QModelIndex const &index)
{
    if (d->currentRow == index)
        setCurrentRow(QPersistentModelIndex());
    // The row must still be in the model, since the key is read from its node. take() gives an
    // entry with a null curve for a row that was not drawn.
    Internal::RawPixelsPlotPrivate::Drawn const drawn = d->curves.take(measurement(index).data());
    if (!drawn.curve)
        return;
    d->forget(drawn);
    plot()->replot();
}

void RawPixelsPlot::highlightCurve(QModelIndex const &index)
{
    QModelIndex const own = ownIndex(index);
    if (own.isValid())
        setCurrentRow(QPersistentModelIndex(own));
}

void RawPixelsPlot::unhighlightCurve(QModelIndex const &index)
{
    QModelIndex const own = ownIndex(index);
    if (!own.isValid())
        return;
    // Cleared only if it is still this row, so a row made current in the meantime is kept.
    if (d->currentRow == own)
        setCurrentRow(QPersistentModelIndex());
    Internal::RawPixelsPlotPrivate::Drawn const drawn = d->curves.value(measurement(own).data());
    if (drawn.curve && drawn.measurement)
        drawn.curve->setPen(QPen(drawn.measurement->color()));
}

void RawPixelsPlot::selectRow(QModelIndex const &index)
{
    if (!d->selectionModel || !index.isValid())
        return;
    // The selection model may belong to a proxy over the plot's model.
    QAbstractItemModel const *selected = d->selectionModel->model();
    QModelIndex target = index;
    // Mapped by row number among the top-level rows, so the proxy must show them in the same
    // order.
    if (selected && selected != d->model)
        target = selected->index(index.row(), index.column());
    // Blocked so that this does not come back as selectionCurrentRowChanged(), which in single
    // mode would clear and rebuild the curve just drawn. The earlier blocking state is put back
    // afterwards.
    bool const blocked = d->selectionModel->blockSignals(true);
    d->selectionModel->setCurrentIndex(
        target, QItemSelectionModel::Rows | QItemSelectionModel::ClearAndSelect);
    d->selectionModel->blockSignals(blocked);
}

void RawPixelsPlot::loadModel()
{
    clearCurves();
    if (!d->model)
        return;
    QModelIndex chosen;
    int const rows = d->model->rowCount();
    if (d->mode == MultipleRawPixels) {
        for (int row = 0; row < rows; ++row)
            insertCurve(d->model->index(row, 0));
        if (d->selectionModel)
            chosen = d->selectionModel->currentIndex();
    } else {
        if (rows == 0)
            return;
        if (d->selectionModel)
            chosen = ownIndex(d->selectionModel->currentIndex());
        // With no usable selection the last row is taken: of 5 rows, the one with index 4.
        if (!chosen.isValid())
            chosen = d->model->index(rows - 1, 0);
        insertCurve(chosen);
    }
    selectRow(chosen);
}

void RawPixelsPlot::selectionCurrentRowChanged(QModelIndex const &current,
                                               QModelIndex const &previous)
{
    // In this mode the curves stay and the current row changes hands. In single mode the curve
    // itself is replaced, and an invalid index leaves the plot empty.
    if (d->mode == MultipleRawPixels) {
        unhighlightCurve(previous);
        highlightCurve(current);
        plot()->replot();
        return;
    }
    clearCurves();
    QModelIndex const own = ownIndex(current);
    if (own.isValid())
        insertCurve(own);
}

void RawPixelsPlot::measurementChanged()
{
    auto *changed = qobject_cast<Application::IMeasurement *>(sender());
    if (!changed)
        return;
    bool updated = false;
    for (Internal::RawPixelsPlotPrivate::Drawn const &drawn : qAsConst(d->curves)) {
        if (drawn.measurement.data() != changed)
            continue;
        // The colour was copied into the pen, so it has to be renewed here; the counts are asked
        // for again by the replot.
        drawn.curve->setPen(QPen(drawn.measurement->color()));
        updated = true;
    }
    if (updated)
        plot()->replot();
}

void RawPixelsPlot::setRawPixelsMode(RawPixelsMode mode)
{
    if (mode == d->mode)
        return;
    // Stored before loadModel(), which picks the rows to draw by it.
    d->mode = mode;
    updateAxisTitles();
    loadModel();
    plot()->replot();
}

void RawPixelsPlot::setPixelDataType(Colorimeter::PixelDataType type)
{
    if (!storePixelDataType(type))
        return;
    // Reloading gives the curves new data objects. The old ones would draw the new counts but keep
    // any bounds they had cached for the earlier type.
    loadModel();
    plot()->replot();
}

QList<QwtPlotCurve *> RawPixelsPlot::curves() const
{
    // The order is that of the hash, not of the rows. The plot keeps ownership, and a reload
    // deletes the curves behind these pointers.
    QList<QwtPlotCurve *> list;
    for (Internal::RawPixelsPlotPrivate::Drawn const &drawn : qAsConst(d->curves))
        list << drawn.curve;
    return list;
}

void RawPixelsPlot::onModelDataChanged(QModelIndex const &, QModelIndex const &) { }

void RawPixelsPlot::onModelHeaderDataChanged(Qt::Orientation, int, int) { }

void RawPixelsPlot::onModelAboutToBeReset() { }

void RawPixelsPlot::onModelReset()
{
    // Curves are dropped, not rebuilt; drawing starts again with inserted rows, a selection change
    // or loadModel().
    clearCurves();
}

void RawPixelsPlot::onModelLayoutAboutToBeChanged() { }

// A new row order needs no work: curves are keyed by measurement, and the persistent currentRow is
// moved by the model.
void RawPixelsPlot::onModelLayoutChanged() { }

void RawPixelsPlot::onModelRowsAboutToBeInserted(QModelIndex const &, int, int) { }

void RawPixelsPlot::onModelRowsInserted(QModelIndex const &parent, int first, int last)
{
    // Queued: the rows may have gone again, or the model been replaced.
    if (parent.isValid() || !d->model || last < first)
        return;
    // Clamped to the rows there are now: first 3 and last 5 with 5 rows left give 3 to 4; with 3
    // rows left, last becomes 2 and nothing is drawn.
    last = qMin(last, d->model->rowCount() - 1);
    if (last < first)
        return;
    if (d->mode == MultipleRawPixels) {
        for (int row = first; row <= last; ++row)
            insertCurve(d->model->index(row, 0));
    } else {
        clearCurves();
        insertCurve(d->model->index(last, 0));
    }
    selectRow(d->model->index(last, 0));
}

void RawPixelsPlot::onModelRowsAboutToBeRemoved(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    // Done before the removal, while the rows' nodes can still be read for their keys. No other
    // row is drawn in their place.
    for (int row = first; row <= last; ++row)
        removeCurve(d->model->index(row, 0));
}

void RawPixelsPlot::onModelRowsRemoved(QModelIndex const &, int, int) { }

void RawPixelsPlot::onModelColumnsAboutToBeInserted(QModelIndex const &, int, int) { }

void RawPixelsPlot::onModelColumnsInserted(QModelIndex const &, int, int) { }

void RawPixelsPlot::onModelColumnsAboutToBeRemoved(QModelIndex const &, int, int) { }

void RawPixelsPlot::onModelColumnsRemoved(QModelIndex const &, int, int) { }

} // namespace Visualization
