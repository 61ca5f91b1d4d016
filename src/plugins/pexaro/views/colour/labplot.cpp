/*
 * Draws the a*b* points of a model's top-level rows, with a fixed lightness strip on the right
 * axis. Model signals reach LabPlot, which passes row indexes to LabSeriesData; that class keeps
 * the L*a*b* results and their bounds, and the curve reads its points from it. Announced
 * insertions are collected and plotted in one later turn of the event loop, while removals are
 * handled before the rows go. Whoever changes the series must call refresh() afterwards, because
 * the hint and the replot both depend on its new content. The widgets, the series and the pending
 * rows are shared through LabPlotPrivate.
 */
#include "labplot.h"

#include "../common/cieplotitems.h"
#include "../common/pendingrows.h"
#include "../common/plot.h"
#include "../common/plothint.h"
#include "../common/plottracker.h"

#include "../viewbinding.h"

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_renderer.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

class LabPlotPrivate
{
public:
    // Reads null once the model is destroyed, which is why the slots test it before use.
    QPointer<QAbstractItemModel> model;
    QwtPlot *plot = nullptr;
    QwtPlotGrid *grid = nullptr;
    PlotTracker *tracker = nullptr;
    ColorBar *colorBar = nullptr;
    // The curve's own data object, kept here so that rows can be added without calling setData
    // again.
    LabSeriesData *series = nullptr;
    QwtPlotCurve *curve = nullptr;
    // What the chart needs, shown over the canvas while it has no point.
    PlotHint *hint = nullptr;
    PendingRows pendingRows;
    // True from the queuing of a flush until that flush starts, so at most one is waiting.
    bool flushQueued = false;
};

// A negative width and height make the rectangle invalid, which Qwt's autoscaling skips, so a
// series without points does not stretch the axes.
LabSeriesData::LabSeriesData()
    : m_bounds(0.0, 0.0, -1.0, -1.0)
{ }

size_t LabSeriesData::size() const
{
    return size_t(m_values.size());
}

QPointF LabSeriesData::sample(size_t i) const
{
    // m_order turns the position into a key and m_values turns the key into the result. Both
    // lookups use value(), so a position outside the list falls back to a default-constructed
    // result instead of asserting.
    Spectrane::Lab const value = m_values.value(m_order.value(int(i)));
    return QPointF(value.a(), value.b());
}

QRectF LabSeriesData::boundingRect() const
{
    return m_bounds;
}

void LabSeriesData::insert(QModelIndex const &index)
{
    Application::IMeasurementPtr const measurement = rowMeasurement(index);
    // The cast also gives null for a null pointer, so a row without a measurement is left out in
    // the same way as one of another kind.
    auto const *lab = qobject_cast<Bound::LabMeasurement const *>(measurement.data());
    if (!lab)
        return;
    // Persistent indexes follow their row when others are inserted or removed above it, and Qt
    // hashes them by their shared internal data, so the hash entry is still found after the row
    // number has changed.
    QPersistentModelIndex const key(index);
    m_values.insert(key, lab->Lab(Spectrane::CIE1931_2Degree));
    // A key enters the order list once, so size() counts a row once however often it is inserted.
    if (!m_order.contains(key))
        m_order.append(key);
    updateBounds();
}

void LabSeriesData::remove(QModelIndex const &index)
{
    // Builds an equal key from the row's current position, so this works only while the row is
    // still in the model.
    QPersistentModelIndex const key(index);
    if (!m_order.contains(key))
        return;
    m_order.removeAll(key);
    m_values.remove(key);
    updateBounds();
}

void LabSeriesData::clear()
{
    m_order.clear();
    m_values.clear();
    updateBounds();
}

// Must run after both containers are up to date, because qwtBoundingRect walks the points through
// size() and sample(). For points (1, 2) and (5, -3) it gives x from 1 to 5 and y from -3 to 2;
// with no points it gives an invalid rectangle.
void LabSeriesData::updateBounds()
{
    m_bounds = qwtBoundingRect(*this);
}

ColorBar::ColorBar(QWidget *parent)
    : QWidget(parent)
{ }

void ColorBar::setOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
    update();
}

void ColorBar::setColors(QColor const &from, QColor const &to)
{
    m_from = from;
    m_to = to;
    update();
}

// Mixes the two colours in HSV, one band per two pixels. For white to black over 100 pixels there
// are 50 bands; band 10 has ratio 0.2, so its value is 255 - 51 = 204. Hue is mixed as a plain
// number, so going from 350 to 10 passes through 180 and not through 0.
void ColorBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect const r = rect();
    painter.setClipRect(r);
    int fromH, fromS, fromV, toH, toS, toV;
    m_from.getHsv(&fromH, &fromS, &fromV);
    m_to.getHsv(&toH, &toS, &toV);
    // The end colour goes down first because the bands may not reach the edge: with 101 pixels, 50
    // bands cover pixels 0 to 99 and the last pixel keeps this fill.
    painter.fillRect(r, m_to);
    int const size = m_orientation == Qt::Horizontal ? r.width() : r.height();
    // A strip this short has no room for a band and stays in the end colour.
    if (size <= 1)
        return;
    int const k = size / 2;
    for (int i = 0; i < k; ++i) {
        double const ratio = double(i) / double(k);
        QColor color;
        color.setHsv(fromH + qRound((toH - fromH) * ratio), fromS + qRound((toS - fromS) * ratio),
                     fromV + qRound((toV - fromV) * ratio), 255);
        QRect const band = m_orientation == Qt::Horizontal
            ? QRect(r.left() + 2 * i, r.top(), 2, r.height())
            : QRect(r.left(), r.top() + 2 * i, r.width(), 2);
        painter.fillRect(band, color);
    }
}

void ColorBar::mousePressEvent(QMouseEvent *event)
{
    // An accepted press stops at the strip and is not passed on to the axis widget behind it.
    if (event->button() == Qt::LeftButton)
        event->accept();
}

} // namespace Internal

using namespace Internal;

namespace {

// Pixels between the canvas and the right axis line. The strip lies in this gap, and eventFilter()
// derives its width from it.
int const barMargin = 20;

} // namespace

// Builds the plot first, since everything after it is attached to it or to its canvas. The series
// and the hint must both exist before the closing refresh(), which reads them.
LabPlot::LabPlot(QWidget *parent)
    : QWidget(parent)
    , d(new LabPlotPrivate)
{
    d->plot = new Plot(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    d->plot->canvas()->setSizePolicy(policy);
    if (auto *canvas = qobject_cast<QwtPlotCanvas *>(d->plot->canvas()))
        canvas->setFrameStyle(0);

    d->plot->setAxisAutoScale(QwtPlot::yLeft, true);
    d->plot->setAxisAutoScale(QwtPlot::xBottom, true);
    d->plot->setAxisAutoScale(QwtPlot::yRight, true);
    d->plot->enableAxis(QwtPlot::yRight, true);
    // Setting a scale by hand turns autoscaling off for this axis, so the lightness range stays at
    // 0 to 100 whatever the points are.
    d->plot->setAxisScale(QwtPlot::yRight, 0.0, 100.0);

    attachGridAndCurve();

    addColorBar();

    d->plot->plotLayout()->setAlignCanvasToScales(true);

    QwtScaleWidget *left = d->plot->axisWidget(QwtPlot::yLeft);
    // Reserves room for a label as wide as this text, so that shorter tick labels do not move the
    // left edge of the canvas when the scale changes.
    left->scaleDraw()->setMinimumExtent(
        QFontMetrics(left->font()).horizontalAdvance(QStringLiteral("0.0000")));

    d->tracker = new PlotTracker(d->plot->canvas());
    // Shows the position whenever the pointer is over the canvas, without a selection being under
    // way.
    d->tracker->setTrackerMode(QwtPicker::AlwaysOn);
    d->tracker->setRubberBandPen(QPen(Qt::darkBlue));
    d->tracker->setTrackerPen(QPen(Qt::darkBlue));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(d->plot);
    d->plot->setTitle(tr("CIE L*a*b"));
    d->plot->setAxisTitle(QwtPlot::xBottom, tr("a*"));
    d->plot->setAxisTitle(QwtPlot::yLeft, tr("b*"));

    d->hint = new PlotHint(
        tr("No L*a*b* measurement to show.\n"
           "An L*a*b* measurement needs a reference white: with the L*a*b* "
           "measurement type, capture the Reference (White Point), then the Sample."));
    d->hint->attach(d->plot);
    refresh();
}

void LabPlot::addColorBar()
{
    QwtScaleWidget *right = d->plot->axisWidget(QwtPlot::yRight);
    right->setMargin(barMargin);
    d->colorBar = new ColorBar(right);
    d->colorBar->setOrientation(Qt::Vertical);
    // The first colour is painted at the top, so white lies beside 100 and black beside 0.
    d->colorBar->setColors(Qt::white, Qt::black);
    d->colorBar->setFocusPolicy(Qt::TabFocus);
    // Installed last because eventFilter() uses d->colorBar. The strip is not in a layout and gets
    // its place only from there.
    right->installEventFilter(this);
}

void LabPlot::attachGridAndCurve()
{
    d->grid = new QwtPlotGrid;
    d->grid->setPen(QPen(QBrush(QColor(200, 200, 255, 125)), 1.0, Qt::DashLine));
    d->grid->attach(d->plot);

    d->series = new LabSeriesData;
    d->curve = new QwtPlotCurve(QString());
    d->curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    // No line joins the points, as their order is that of arrival; only the cross symbols are
    // drawn.
    d->curve->setStyle(QwtPlotCurve::NoCurve);
    d->curve->setSymbol(new QwtSymbol(QwtSymbol::XCross, QBrush(QColor(128, 128, 128)),
                                      QPen(Qt::black), QSize(6, 6)));
    d->curve->attach(d->plot);
    // The curve takes ownership of the series here and deletes it with itself.
    d->curve->setData(d->series);
}

QString LabPlot::hintText() const
{
    return d->hint->shownText();
}

// Changing the series does not repaint anything by itself. The replot also recomputes the
// autoscaled axes from the new bounds, so call this once after a batch of changes and not for each
// row.
void LabPlot::refresh()
{
    d->hint->setVisible(d->series->size() == 0);
    d->plot->replot();
}

LabPlot::~LabPlot()
{
    // The curve owns the series; the plot owns the curve.
    if (d->model)
        disconnect(d->model, nullptr, this, nullptr);
}

QAbstractItemModel *LabPlot::model() const
{
    return d->model;
}

QwtPlot *LabPlot::plot() const
{
    return d->plot;
}

QwtPlotCurve *LabPlot::curve() const
{
    return d->curve;
}

ColorBar *LabPlot::colorBar() const
{
    return d->colorBar;
}

LabSeriesData *LabPlot::series() const
{
    return d->series;
}

// Replaces the observed model; null leaves an empty chart with its hint. The old model is
// disconnected and its pending rows are dropped before the switch, so that none of its rows reach
// the new chart. Rows already present are read by reload(), later ones come through the signals.
void LabPlot::setModel(QAbstractItemModel *model)
{
    if (d->model)
        disconnect(d->model, nullptr, this, nullptr);
    d->model = model;
    d->pendingRows.clear();
    reload();
    if (!model)
        return;
    connect(model, &QAbstractItemModel::dataChanged, this, &LabPlot::onModelDataChanged);
    connect(model, &QAbstractItemModel::headerDataChanged, this,
            &LabPlot::onModelHeaderDataChanged);
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            &LabPlot::onModelRowsAboutToBeInserted);
    // The new rows are taken at once and get their points in a later turn,
    // after every other observer has seen the insertion; two quick
    // insertions keep their own rows.
    connect(model, &QAbstractItemModel::rowsInserted, this, &LabPlot::rowsInsertedNow);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &LabPlot::onModelRowsAboutToBeRemoved);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &LabPlot::onModelRowsRemoved);
    connect(model, &QAbstractItemModel::columnsAboutToBeInserted, this,
            &LabPlot::onModelColumnsAboutToBeInserted);
    connect(model, &QAbstractItemModel::columnsInserted, this, &LabPlot::onModelColumnsInserted);
    connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this,
            &LabPlot::onModelColumnsAboutToBeRemoved);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &LabPlot::onModelColumnsRemoved);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &LabPlot::onModelLayoutAboutToBeChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, &LabPlot::onModelLayoutChanged);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &LabPlot::onModelAboutToBeReset);
    connect(model, &QAbstractItemModel::modelReset, this, &LabPlot::onModelReset);
}

void LabPlot::reload()
{
    d->series->clear();
    if (d->model) {
        int const rows = d->model->rowCount();
        for (int r = 0; r < rows; ++r) {
            // Column 0 stands for the whole row, here and in the slots; the series keys depend on
            // this being the same everywhere.
            QModelIndex const index = d->model->index(r, 0);
            if (index.isValid())
                d->series->insert(index);
        }
    }
    refresh();
}

// Child rows are ignored, as the chart covers the top level only. If rows 0 to 1 and then row 5
// are inserted in one turn, both ranges are added but one flush is queued, which gives a single
// replot.
void LabPlot::rowsInsertedNow(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    d->pendingRows.add(*d->model, first, last);
    if (d->flushQueued)
        return;
    d->flushQueued = true;
    // With this object as context, Qt drops the queued call if the plot is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { flushInsertedRows(); }, Qt::QueuedConnection);
}

void LabPlot::flushInsertedRows()
{
    // Cleared before the model test, since a flush that ends early would otherwise keep later
    // insertions from queuing a new one.
    d->flushQueued = false;
    if (!d->model)
        return;
    for (QModelIndex const &row : d->pendingRows.take(*d->model))
        d->series->insert(row);
    refresh();
}

// Plots the rows within the call. setModel() connects the model's signal to rowsInsertedNow()
// instead, which defers the same work.
void LabPlot::onModelRowsInserted(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    for (int r = first; r <= last; ++r)
        d->series->insert(d->model->index(r, 0));
    refresh();
}

// Must run before the removal, while the row numbers still lead to the stored keys. For first 2
// and last 4 it drops three rows, both ends included; the keys of rows further down then move up
// with the model and need no work here.
void LabPlot::onModelRowsAboutToBeRemoved(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    for (int r = first; r <= last; ++r) {
        QModelIndex const index = d->model->index(r, 0);
        d->series->remove(index);
    }
    refresh();
}

void LabPlot::onModelReset()
{
    d->pendingRows.clear();
    d->series->clear();
    refresh();
}

void LabPlot::onModelDataChanged(QModelIndex const &, QModelIndex const &) { }
void LabPlot::onModelHeaderDataChanged(Qt::Orientation, int, int) { }
void LabPlot::onModelAboutToBeReset() { }
void LabPlot::onModelLayoutAboutToBeChanged() { }
void LabPlot::onModelLayoutChanged() { }
void LabPlot::onModelRowsAboutToBeInserted(QModelIndex const &, int, int) { }
void LabPlot::onModelRowsRemoved(QModelIndex const &, int, int) { }
void LabPlot::onModelColumnsAboutToBeInserted(QModelIndex const &, int, int) { }
void LabPlot::onModelColumnsInserted(QModelIndex const &, int, int) { }
void LabPlot::onModelColumnsAboutToBeRemoved(QModelIndex const &, int, int) { }
void LabPlot::onModelColumnsRemoved(QModelIndex const &, int, int) { }

// Fits the strip to the drawn length of the right axis on each resize. With margin 20, border
// distances of 8 and a new height of 300, it is placed at x 2 and y 8 with width 16 and height
// 284. The event is passed on to the base class, so the axis widget still handles its own resize.
bool LabPlot::eventFilter(QObject *watched, QEvent *event)
{
    QwtScaleWidget *right = d->plot->axisWidget(QwtPlot::yRight);
    if (watched == right && event->type() == QEvent::Resize) {
        int const start = right->startBorderDist();
        int const end = right->endBorderDist();
        int const height = static_cast<QResizeEvent *>(event)->size().height();
        d->colorBar->setGeometry(2, start, right->margin() - 4, height - start - end);
    }
    return QWidget::eventFilter(watched, event);
}

QImage LabPlot::image() const
{
    QImage image(d->plot->size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so they are cleared first; whatever the renderer does not
    // paint stays transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QwtPlotRenderer().render(d->plot, &painter, QRectF(0, 0, image.width(), image.height()));
    return image;
}

} // namespace PEXARO_VIEWS_NAMESPACE
