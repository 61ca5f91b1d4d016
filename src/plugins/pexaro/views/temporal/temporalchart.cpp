/*
 * Wraps a Qwt plot with its hint and grid, and passes a model's resets, inserted and removed rows
 * and a selection model's current row on to the chart's handlers. Curves are kept in a map by
 * persistent model index, and each may follow a measurement whose changes reach
 * measurementChanged(). A new model is loaded before its signals are connected. Changing the mode
 * or a scale type rebuilds the plot and loads the model again, while changing a limit just updates
 * that axis and replots.
 */
#include "temporalchart.h"

#include "temporalcurve.h"

#include "../common/plot.h"
#include "../common/plothint.h"
#include "../viewbinding.h"

#include <corvane/model/hierarchicalmeasurementsmodel.h>

#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QPainter>
#include <QVBoxLayout>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

TemporalChart::TemporalChart(QString const &hint, QWidget *parent)
    : QWidget(parent)
{
    m_plot = new Plot(this);
    m_hint = new PlotHint(hint);
    // Qwt by default deletes attached items together with their plot, so neither the hint nor the
    // grid is deleted in the destructor.
    m_hint->attach(m_plot);
    QWidget *canvas = m_plot->canvas();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    canvas->setSizePolicy(policy);
    // QwtPlot::canvas() returns a plain QWidget, so the frame is removed only if the canvas really
    // is a QwtPlotCanvas.
    if (auto *plotCanvas = qobject_cast<QwtPlotCanvas *>(canvas))
        plotCanvas->setFrameStyle(QFrame::NoFrame);
    m_plot->setAxisAutoScale(QwtPlot::yLeft, true);
    m_plot->setAxisAutoScale(QwtPlot::xBottom, true);

    m_grid = new QwtPlotGrid;
    m_grid->setPen(QPen(QColor(200, 200, 255, 125), 0.0, Qt::DashLine));
    m_grid->attach(m_plot);

    // Reserves room for a label as wide as 0.0000, so the canvas does not shift sideways when the
    // labels change between shorter texts.
    QwtScaleWidget *yAxis = m_plot->axisWidget(QwtPlot::yLeft);
    m_plot->axisScaleDraw(QwtPlot::yLeft)
        ->setMinimumExtent(QFontMetrics(yAxis->font()).horizontalAdvance(QStringLiteral("0.0000")));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_plot);
}

TemporalChart::~TemporalChart()
{
    if (m_model)
        connectModel(false);
    // The plot is a child widget and is destroyed later, by the QWidget destructor, so the curves
    // can still detach from it here.
    deleteCurves();
}

QString TemporalChart::hintText() const
{
    return m_hint->shownText();
}

QWidget *TemporalChart::plotWidget() const
{
    return m_plot;
}

void TemporalChart::connectModel(bool on)
{
    QAbstractItemModel *m = m_model;
    if (!m)
        return;
    if (!on) {
        // Drops every connection from the model to this chart, whichever signal it uses, not just
        // the three made below.
        disconnect(m, nullptr, this, nullptr);
        return;
    }
    connect(m, &QAbstractItemModel::modelReset, this, &TemporalChart::onModelReset);
    // Inserted rows are drawn once the inserting code has finished.
    connect(m, &QAbstractItemModel::rowsInserted, this, &TemporalChart::onModelRowsInserted,
            Qt::QueuedConnection);
    // Not queued, unlike the insertion: the rows must still exist when the handler runs, since
    // their persistent indexes, the keys of the curve map, become invalid once the rows are gone.
    connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &TemporalChart::onModelRowsAboutToBeRemoved);
}

void TemporalChart::setModel(QAbstractItemModel *model)
{
    // Must come before the assignment, because connectModel() works on m_model and would otherwise
    // leave the old model connected. A null model is allowed; the last call then does nothing.
    connectModel(false);
    m_model = model;
    loadModel();
    connectModel(true);
}

QAbstractItemModel *TemporalChart::model() const
{
    return m_model;
}

void TemporalChart::setSelectionModel(QItemSelectionModel *selectionModel)
{
    // Disconnecting first also keeps a single connection when the same selection model is set
    // again.
    if (m_selectionModel)
        disconnect(m_selectionModel, &QItemSelectionModel::currentRowChanged, this,
                   &TemporalChart::onCurrentRowChanged);
    m_selectionModel = selectionModel;
    if (m_selectionModel)
        connect(m_selectionModel, &QItemSelectionModel::currentRowChanged, this,
                &TemporalChart::onCurrentRowChanged);
}

QItemSelectionModel *TemporalChart::selectionModel() const
{
    return m_selectionModel;
}

void TemporalChart::setTemporalMode(TemporalMode mode)
{
    if (mode == m_temporalMode)
        return;
    m_temporalMode = mode;
    createPlot();
    loadModel();
}

void TemporalChart::setTemporalXAxisScale(TemporalAxisScale scale)
{
    if (scale == m_xScale)
        return;
    m_xScale = scale;
    axisScaleChanged();
}

void TemporalChart::setTemporalYAxisScale(TemporalAxisScale scale)
{
    if (scale == m_yScale)
        return;
    m_yScale = scale;
    axisScaleChanged();
}

void TemporalChart::axisScaleChanged()
{
    // The plot is set up for the new scale before the model's data is loaded into it.
    createPlot();
    loadModel();
}

void TemporalChart::setMinimumXScale(double value)
{
    if (value == m_minimumX)
        return;
    // The limit is kept under AutoScale too, where updateXAxis() does not use it until the scale
    // type changes.
    m_minimumX = value;
    updateXAxis();
    m_plot->replot();
}

void TemporalChart::setMaximumXScale(double value)
{
    if (value == m_maximumX)
        return;
    m_maximumX = value;
    updateXAxis();
    m_plot->replot();
}

void TemporalChart::setMinimumYScale(double value)
{
    if (value == m_minimumY)
        return;
    m_minimumY = value;
    updateYAxis();
    m_plot->replot();
}

void TemporalChart::setMaximumYScale(double value)
{
    if (value == m_maximumY)
        return;
    m_maximumY = value;
    updateYAxis();
    m_plot->replot();
}

void TemporalChart::updateXAxis()
{
    // With no curve to fit, Qwt's auto-scaling falls back on the last range set, so the 0 to 100
    // set here is what an empty plot shows instead of older limits. Under a fixed scale it is
    // overwritten at once: limits of 5 and 20 give an axis from 5 to 20.
    m_plot->setAxisAutoScale(QwtPlot::xBottom, false);
    m_plot->setAxisScale(QwtPlot::xBottom, 0.0, 100.0);
    if (m_xScale == AutoScale)
        m_plot->setAxisAutoScale(QwtPlot::xBottom, true);
    else
        m_plot->setAxisScale(QwtPlot::xBottom, m_minimumX, m_maximumX);
}

bool TemporalChart::isGridVisible() const
{
    return m_grid->isVisible();
}

void TemporalChart::setGridVisible(bool visible)
{
    m_grid->setVisible(visible);
    m_plot->replot();
}

void TemporalChart::toggleGrid()
{
    setGridVisible(!isGridVisible());
}

QImage TemporalChart::image() const
{
    QImage image(m_plot->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is filled before the plot is drawn over it.
    image.fill(Qt::white);
    QPainter painter(&image);
    QwtPlotRenderer renderer;
    renderer.render(m_plot, &painter, QRectF(0, 0, m_plot->width(), m_plot->height()));
    return image;
}

// The class is recognised by name so that the views need no link to the
// workspace's measurement classes.
QSharedPointer<Application::Measurement>
TemporalChart::standardMeasurement(QModelIndex const &index)
{
    if (!index.isValid() || !index.internalPointer())
        return {};
    // The cast is unchecked: the index must come from a model that stores MeasurementNode
    // pointers. An index of a proxy model has to be mapped to its source first.
    auto *node = static_cast<Application::MeasurementNode *>(index.internalPointer());
    QSharedPointer<Application::Measurement> measurement
        = node->measurement().dynamicCast<Application::Measurement>();
    if (!measurement || !measurement->inherits(PEXARO_VIEWS_STANDARD_MEASUREMENT))
        return {};
    return measurement;
}

QModelIndex TemporalChart::mapped(QAbstractItemModel const *to, QModelIndex const &index)
{
    if (!to || !index.isValid())
        return {};
    if (index.model() == to)
        return index;
    // Carries the position over by row and column, so both models must hold the same rows in the
    // same order. One parent level is rebuilt: row 2 under parent row 1 becomes row 2 under row 1
    // of the other model. Deeper nesting is not followed.
    QModelIndex parent;
    if (index.parent().isValid())
        parent = to->index(index.parent().row(), index.parent().column());
    return to->index(index.row(), index.column(), parent);
}

void TemporalChart::select(QModelIndex const &index)
{
    if (!m_selectionModel)
        return;
    QModelIndex const target = mapped(m_selectionModel->model(), index);
    // Listeners of the selection model hear nothing of this change. The earlier blocking state is
    // put back at the end, so a block set by the caller survives. The selection moves but the
    // current index stays.
    bool const blocked = m_selectionModel->blockSignals(true);
    if (target.isValid())
        m_selectionModel->select(target,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        m_selectionModel->clearSelection();
    m_selectionModel->blockSignals(blocked);
}

void TemporalChart::follow(TemporalCurve *curve,
                           QSharedPointer<Application::Measurement> const &measurement)
{
    // Done before the pointer is replaced, as the curve may hold the last reference to the old
    // measurement. The new measurement must not be null, because it is the sender of the
    // connection below.
    if (curve->measurement)
        disconnect(curve->measurement.data(), &Application::IMeasurement::changed, this,
                   &TemporalChart::measurementChanged);
    curve->measurement = measurement;
    connect(measurement.data(), &Application::IMeasurement::changed, this,
            &TemporalChart::measurementChanged);
}

bool TemporalChart::deleteCurve(QPersistentModelIndex const &index)
{
    // take() removes the entry from the map, so no pointer to the deleted curve stays behind. An
    // unknown index gives null and the method returns false.
    TemporalCurve *curve = m_curves.take(index);
    if (!curve)
        return false;
    curve->detach();
    if (curve->measurement)
        disconnect(curve->measurement.data(), &Application::IMeasurement::changed, this,
                   &TemporalChart::measurementChanged);
    delete curve;
    return true;
}

bool TemporalChart::deleteCurves()
{
    bool const any = !m_curves.isEmpty();
    // Entries stay in the map while the loop runs, since removing them would disturb the
    // iteration; clear() drops them all afterwards.
    for (TemporalCurve *curve : qAsConst(m_curves)) {
        curve->detach();
        if (curve->measurement)
            disconnect(curve->measurement.data(), &Application::IMeasurement::changed, this,
                       &TemporalChart::measurementChanged);
        delete curve;
    }
    m_curves.clear();
    return any;
}

void TemporalChart::onModelReset()
{
    modelReset();
}

void TemporalChart::onModelRowsInserted(QModelIndex const &parent, int first, int last)
{
    // Only top-level rows are passed on. The model is tested because it may have been taken away
    // before the queued call arrived.
    if (parent.isValid() || !m_model)
        return;
    // Rows may have gone again before this queued call.
    int const rows = m_model->rowCount();
    // For example, if rows 3 to 5 were reported but the model now has 5 rows, 3 to 4 are passed
    // on; with 3 rows left, last becomes 2 and nothing is.
    first = std::max(first, 0);
    last = std::min(last, rows - 1);
    if (last < first)
        return;
    rowsInserted(first, last);
}

void TemporalChart::onModelRowsAboutToBeRemoved(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !m_model)
        return;
    // Needs no clamping: the call comes directly from the model while the rows are still there.
    rowsAboutToBeRemoved(first, last);
}

void TemporalChart::onCurrentRowChanged(QModelIndex const &current, QModelIndex const &previous)
{
    // A selection model can be set while the chart has no model; its row changes are then ignored.
    if (!m_model)
        return;
    currentRowChanged(current, previous);
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
