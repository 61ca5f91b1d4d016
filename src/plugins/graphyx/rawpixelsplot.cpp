#include "rawpixelsplot.h"

#include <pexaro/views/common/plot.h>
#include <pexaro/views/common/plottracker.h>

#include <colorimeter/ireadings.h>
#include <corvane/hierarchicalmeasurementsmodel.h>
#include <corvane/measurement.h>

#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <QFrame>
#include <QHash>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPen>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVBoxLayout>

namespace Visualization {
namespace Internal {

class RawPixelsPlotPrivate
{
public:
    Colorimeter::PixelDataType pixelDataType = Colorimeter::PixelDataType(2);
    RawPixelsMode mode = SingleRawPixels;
    QAbstractItemModel *model = nullptr;
    QPointer<QItemSelectionModel> selectionModel;
    Plot *plot = nullptr;
    QwtPlotGrid *grid = nullptr;
    PlotTracker *tracker = nullptr;
    QPersistentModelIndex currentRow;
    QSharedPointer<Application::Measurement> currentMeasurement;
    // Keyed by the curve's measurement, not by a persistent row index: the
    // model moves every persistent index below an inserted row, which makes
    // captures inserted in front slower as the project grows.
    QHash<Application::Measurement const *, RawPixelCurve *> curves;
    RawPixelsPlot *widget = nullptr;

    QVector<int> pixelsOf(QSharedPointer<Application::Measurement> const &measurement) const
    {
        if (!measurement)
            return {};
        Meter::IReadingPtr const reading = measurement->reading();
        auto const *colorimeter = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
        return colorimeter ? colorimeter->pixels(pixelDataType) : QVector<int>();
    }
};

RawPixelCurve::RawPixelCurve()
    : QwtPlotCurve(QString())
{ }

RawPixelCurve::~RawPixelCurve() = default;

void RawPixelCurve::fillCurve(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                              QRectF const &canvasRect, QPolygonF &polygon) const
{
    QwtPlotCurve::fillCurve(painter, xMap, yMap, canvasRect, polygon);
}

void RawPixelCurve::drawSeries(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                               QRectF const &canvasRect, int from, int to) const
{
    auto const *series = dynamic_cast<RawPixelChartData const *>(data());
    if (series)
        series->holdPixels();
    QwtPlotCurve::drawSeries(painter, xMap, yMap, canvasRect, from, to);
    if (series)
        series->releasePixels();
}

RawPixelChartData::RawPixelChartData(RawPixelsPlotPrivate const *plot,
                                     QSharedPointer<Application::Measurement> measurement)
    : m_plot(plot)
    , m_measurement(std::move(measurement))
{ }

QVector<int> RawPixelChartData::pixels() const
{
    return m_holding ? m_heldPixels : m_plot->pixelsOf(m_measurement);
}

void RawPixelChartData::holdPixels() const
{
    m_heldPixels = m_plot->pixelsOf(m_measurement);
    m_holding = true;
}

void RawPixelChartData::releasePixels() const
{
    m_holding = false;
    m_heldPixels.clear();
}

size_t RawPixelChartData::size() const
{
    return size_t(pixels().size());
}

QPointF RawPixelChartData::sample(size_t i) const
{
    if (m_holding) {
        if (i >= size_t(m_heldPixels.size()))
            return QPointF(0, 0);
        return QPointF(double(i), double(m_heldPixels.at(int(i))));
    }
    QVector<int> const all = pixels();
    if (i >= size_t(all.size()))
        return QPointF(0, 0);
    return QPointF(double(i), double(all.at(int(i))));
}

QRectF RawPixelChartData::boundingRect() const
{
    if (d_boundingRect.width() < 0.0)
        d_boundingRect = qwtBoundingRect(*this);
    return d_boundingRect;
}

} // namespace Internal

using Internal::RawPixelCurve;

RawPixelsPlot::RawPixelsPlot(QWidget *parent)
    : QWidget(parent)
    , d(new Internal::RawPixelsPlotPrivate)
{
    d->widget = this;
    // Whoever listens through a queued connection needs the type by name.
    if (!QMetaType::type("Application::MeasurementPtr"))
        qRegisterMetaType<Application::MeasurementPtr>("Application::MeasurementPtr");
    d->plot = new Internal::Plot(this);
    QWidget *canvas = d->plot->canvas();
    QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    canvas->setSizePolicy(policy);
    if (auto *frame = qobject_cast<QFrame *>(canvas))
        frame->setFrameStyle(QFrame::NoFrame);
    d->plot->setAxisAutoScale(QwtPlot::yLeft, true);
    d->plot->setAxisAutoScale(QwtPlot::xBottom, true);

    d->grid = new QwtPlotGrid;
    d->grid->setPen(QPen(QColor(200, 200, 255, 125), 0, Qt::DashLine));
    d->grid->attach(d->plot);

    auto *picker = new Internal::PlotTracker(canvas);
    picker->setTrackerMode(QwtPicker::AlwaysOn);
    picker->setMousePattern(QwtEventPattern::MouseSelect2, Qt::RightButton, Qt::ControlModifier);
    picker->setMousePattern(QwtEventPattern::MouseSelect3, Qt::RightButton);
    picker->setEnabled(true);
    d->tracker = new Internal::PlotTracker(canvas);
    d->tracker->setTrackerMode(QwtPicker::AlwaysOn);

    // The axis keeps its width while the numbers change.
    QwtScaleWidget *left = d->plot->axisWidget(QwtPlot::yLeft);
    left->scaleDraw()->setMinimumExtent(
        left->fontMetrics().horizontalAdvance(QStringLiteral("0.0000")));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->plot);
    d->plot->setMinimumSize(100, 100);
    createPlot();
}

RawPixelsPlot::~RawPixelsPlot()
{
    for (RawPixelCurve *curve : qAsConst(d->curves)) {
        curve->detach();
        delete curve;
    }
    d->curves.clear();
}

void RawPixelsPlot::createPlot()
{
    updateAxisTitles();
}

void RawPixelsPlot::updateAxisTitles()
{
    d->plot->setAxisTitle(QwtPlot::xBottom, tr("Pixels"));
    d->plot->setTitle(tr("Raw Data"));
    QString left;
    switch (int(d->pixelDataType)) {
    case 0:
        left = tr("Light");
        break;
    case 1:
        left = tr("Dark");
        break;
    default:
        left = tr("Difference (Light - Dark)");
        break;
    }
    d->plot->setAxisTitle(QwtPlot::yLeft, left);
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

Colorimeter::PixelDataType RawPixelsPlot::pixelDataType() const
{
    return d->pixelDataType;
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
    return d->model->index(index.row(), index.column(), ownIndex(index.parent()));
}

void RawPixelsPlot::clearCurves()
{
    for (RawPixelCurve *curve : qAsConst(d->curves)) {
        if (curve->measurement)
            disconnect(curve->measurement.data(), SIGNAL(changed()), this,
                       SLOT(measurementChanged()));
        curve->detach();
        delete curve;
    }
    d->curves.clear();
    setCurrentRow(QPersistentModelIndex());
    d->plot->replot();
}

void RawPixelsPlot::insertCurve(QModelIndex const &index)
{
    QSharedPointer<Application::Measurement> const m = measurement(index);
    if (d->pixelsOf(m).isEmpty()) {
        setCurrentRow(QPersistentModelIndex());
        return;
    }
    setCurrentRow(QPersistentModelIndex(index));
    RawPixelCurve *curve = d->curves.value(m.data());
    if (curve) {
        if (curve->measurement)
            disconnect(curve->measurement.data(), SIGNAL(changed()), this,
                       SLOT(measurementChanged()));
    } else {
        curve = new RawPixelCurve;
    }
    curve->setPen(QPen(m->color()));
    curve->setData(new Internal::RawPixelChartData(d.get(), m));
    curve->measurement = m;
    connect(m.data(), SIGNAL(changed()), this, SLOT(measurementChanged()));
    curve->attach(d->plot);
    d->curves.insert(m.data(), curve);
    d->plot->replot();
}

void RawPixelsPlot::removeCurve(QModelIndex const &index)
{
    if (d->currentRow == index)
        setCurrentRow(QPersistentModelIndex());
    RawPixelCurve *curve = d->curves.take(measurement(index).data());
    if (!curve)
        return;
    if (curve->measurement)
        disconnect(curve->measurement.data(), SIGNAL(changed()), this, SLOT(measurementChanged()));
    curve->detach();
    delete curve;
    d->plot->replot();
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
    if (d->currentRow == own)
        setCurrentRow(QPersistentModelIndex());
    if (RawPixelCurve *curve = d->curves.value(measurement(own).data()))
        if (curve->measurement)
            curve->setPen(QPen(curve->measurement->color()));
}

void RawPixelsPlot::selectRow(QModelIndex const &index)
{
    if (!d->selectionModel || !index.isValid())
        return;
    // The selection model may belong to a proxy over the plot's model.
    QAbstractItemModel const *selected = d->selectionModel->model();
    QModelIndex target = index;
    if (selected && selected != d->model)
        target = selected->index(index.row(), index.column());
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
        if (!chosen.isValid())
            chosen = d->model->index(rows - 1, 0);
        insertCurve(chosen);
    }
    selectRow(chosen);
}

void RawPixelsPlot::selectionCurrentRowChanged(QModelIndex const &current,
                                               QModelIndex const &previous)
{
    if (d->mode == MultipleRawPixels) {
        unhighlightCurve(previous);
        highlightCurve(current);
        d->plot->replot();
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
    for (RawPixelCurve *curve : qAsConst(d->curves)) {
        if (curve->measurement.data() != changed)
            continue;
        curve->setPen(QPen(curve->measurement->color()));
        updated = true;
    }
    if (updated)
        d->plot->replot();
}

void RawPixelsPlot::toggleGrid()
{
    d->grid->setVisible(!d->grid->isVisible());
    d->plot->replot();
}

bool RawPixelsPlot::isGridVisible() const
{
    return d->grid->isVisible();
}

void RawPixelsPlot::setRawPixelsMode(RawPixelsMode mode)
{
    if (mode == d->mode)
        return;
    d->mode = mode;
    updateAxisTitles();
    loadModel();
    d->plot->replot();
}

void RawPixelsPlot::setPixelDataType(Colorimeter::PixelDataType type)
{
    if (type == d->pixelDataType)
        return;
    d->pixelDataType = type;
    updateAxisTitles();
    loadModel();
    d->plot->replot();
}

QImage RawPixelsPlot::image() const
{
    QImage image(d->plot->size(), QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    QwtPlotRenderer().render(d->plot, &painter, QRectF(0, 0, image.width(), image.height()));
    return image;
}

Internal::Plot *RawPixelsPlot::plot() const
{
    return d->plot;
}

QList<QwtPlotCurve *> RawPixelsPlot::curves() const
{
    QList<QwtPlotCurve *> list;
    for (RawPixelCurve *curve : qAsConst(d->curves))
        list << curve;
    return list;
}

void RawPixelsPlot::onModelDataChanged(QModelIndex const &, QModelIndex const &) { }

void RawPixelsPlot::onModelHeaderDataChanged(Qt::Orientation, int, int) { }

void RawPixelsPlot::onModelAboutToBeReset() { }

void RawPixelsPlot::onModelReset()
{
    clearCurves();
}

void RawPixelsPlot::onModelLayoutAboutToBeChanged() { }

void RawPixelsPlot::onModelLayoutChanged() { }

void RawPixelsPlot::onModelRowsAboutToBeInserted(QModelIndex const &, int, int) { }

void RawPixelsPlot::onModelRowsInserted(QModelIndex const &parent, int first, int last)
{
    // Queued: the rows may have gone again, or the model been replaced.
    if (parent.isValid() || !d->model || last < first)
        return;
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
    for (int row = first; row <= last; ++row)
        removeCurve(d->model->index(row, 0));
}

void RawPixelsPlot::onModelRowsRemoved(QModelIndex const &, int, int) { }

void RawPixelsPlot::onModelColumnsAboutToBeInserted(QModelIndex const &, int, int) { }

void RawPixelsPlot::onModelColumnsInserted(QModelIndex const &, int, int) { }

void RawPixelsPlot::onModelColumnsAboutToBeRemoved(QModelIndex const &, int, int) { }

void RawPixelsPlot::onModelColumnsRemoved(QModelIndex const &, int, int) { }

} // namespace Visualization
