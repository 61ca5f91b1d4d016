/*
 * Draws the light waveform of one measurement, or of many, and lays over it what the response-time
 * editor works out. Model and selection events end in insertCurve() or removeCurve(), which in
 * single mode also give the series to the editor or take it away. The editor's signals then drive
 * three slots: one redraws the filtered response, one the peaks, valleys and limits, one the rise,
 * fall and window zones. A drag on the canvas takes a separate path, asking the editor for a
 * manual time over that interval. Editor times are in seconds and the axis is in milliseconds.
 */
#include "responsetimeplot.h"

#include "../viewbinding.h"

#include "columncurve.h"
#include "plotmarker.h"
#include "responsetimeeditor.h"
#include "temporalcurve.h"

#include "../common/plot.h"
#include "../common/plottracker.h"

#include <corvane/model/measurement.h>
#include <numbers/typednumber.h>
#include <spectrane/temporal/temporal.h>

#include <qwt_picker_machine.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_picker.h>
#include <qwt_plot_zoneitem.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>
#include <qwt_text.h>

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

class ZoneItem : public QwtPlotZoneItem
{
};

// Drags the interval to measure; while dragging it shows the width of the
// interval so far in milliseconds.
class ZonePicker : public QwtPlotPicker
{
public:
    explicit ZonePicker(QWidget *canvas)
        : QwtPlotPicker(QwtPlot::xBottom, QwtPlot::yLeft, QwtPicker::RectRubberBand,
                        QwtPicker::ActiveOnly, canvas)
    { }

protected:
    // Before a drag has a first point the selection is empty and the base class's text for the
    // position is used.
    QwtText trackerTextF(QPointF const &pos) const override
    {
        QwtText text;
        QPolygon const points = selection();
        if (points.isEmpty()) {
            text = QwtPlotPicker::trackerTextF(pos);
        } else {
            // The selection holds canvas pixels while pos is already in axis units, so the first
            // corner has to be converted before the two are subtracted. The absolute value makes a
            // drag to the left read the same: from 150 back to 120 shows 30.
            QPointF const first = invTransform(points.first());
            text = QwtText(Numbers::TypedNumber::numberText(std::abs(pos.x() - first.x()), 'g', 6));
        }
        QColor background(Qt::white);
        background.setAlpha(200);
        text.setBackgroundBrush(QBrush(background, Qt::SolidPattern));
        return text;
    }
};

#ifdef PEXARO_VIEWS_SECOND_BUILD
// The second build draws eight level markers, titled by the share of the
// step each stands for, and keeps hidden "Start" and "End" time markers.
enum { LevelCount = 8 };
#else
// Sizes the marker array and the tables of titles, fields and colours that are indexed along with
// it. Too many entries in a table fail to compile, but a missing one is filled with zero, which
// would be a null title or a second use of field 0.
enum { LevelCount = 7 };
#endif

// Holds borrowed pointers to the overlays. The curves, zones and markers are attached to the plot,
// which by Qwt's default deletes its items, and the two pickers are children of the canvas, so
// nothing here is deleted by hand. The editor belongs to someone else and may go first; its
// QPointer then turns null, which is why the methods test it before each use.
class ResponseTimePlotPrivate
{
public:
    ResponseTimePlot *q = nullptr;
    // The photometric type of the series last drawn, with -1 for none. insertCurve() compares
    // against it so the axis title is rewritten only when the type changes.
    int unitsType = -1;
    PlotTracker *tracker = nullptr;
    ZonePicker *zonePicker = nullptr;
    QwtPlotCurve *responseCurve = nullptr;
    QwtPlotCurve *peakCurve = nullptr;
    QwtPlotCurve *valleyCurve = nullptr;
    // Names the curve whose series the editor holds, and is set in single mode only. Being
    // persistent, it keeps pointing at the same row when others are inserted or removed above it.
    QPersistentModelIndex currentIndex;
    QPointer<ResponseTimeEditor> editor;
    ZoneItem *stepResponseZone = nullptr;
    ZoneItem *windowZone = nullptr;
    ZoneItem *riseZone = nullptr;
    ZoneItem *fallZone = nullptr;
    ZoneItem *manualResponseZone = nullptr;
    ZoneItem *manualSelectionZone = nullptr;
    QwtPlotMarker *manualLabel = nullptr;
    PlotMarker *lowLimit = nullptr;
    PlotMarker *highLimit = nullptr;
    PlotMarker *levels[LevelCount] = {};
#ifdef PEXARO_VIEWS_SECOND_BUILD
    PlotMarker *startMarker = nullptr;
    PlotMarker *endMarker = nullptr;
#endif

    void hideEditorCurves()
    {
        responseCurve->hide();
        peakCurve->hide();
        valleyCurve->hide();
    }
    // Leaves the limit lines and the step response zone alone; setZoneVisible(false) hides those
    // as well.
    void hideLevelsAndZones()
    {
        for (PlotMarker *marker : levels)
            marker->hide();
#ifdef PEXARO_VIEWS_SECOND_BUILD
        startMarker->hide();
        endMarker->hide();
#endif
        windowZone->hide();
        riseZone->hide();
        fallZone->hide();
    }
    void hideManualZone()
    {
        manualResponseZone->hide();
        manualSelectionZone->hide();
        manualLabel->hide();
    }
    // The chart's overlays, hidden until there is a series: the response,
    // peak and valley curves, the zones, the manual label and the limit and
    // level markers.
    void addCurves(QwtPlot *plot);
    void addZones(QwtPlot *plot);
    void addMarkers(QwtPlot *plot);
    // The amplitude of an editor fraction for the current series.
    double amplitude(double fraction) const;
#ifdef PEXARO_VIEWS_SECOND_BUILD
    // The second build draws a single curve on the percentage scale as a
    // percentage of its amplitude range: the series' limits, or its
    // maximum and 0 without limits. False when that does not apply.
    bool percentageRange(Spectrane::Temporal const *series, double *minimum, double *maximum) const
    {
        if (!series || q->m_temporalMode != SingleMode || q->m_yScale != NormalizedScale)
            return false;
        double low = series->minimumAmplitudeLimit();
        double high = series->maximumAmplitudeLimit();
        // Two zero limits count as no limits. With a maximum of 250 the range becomes 0 to 250,
        // and a sample of 50 is drawn at 20 percent.
        if (low == 0.0 && high == 0.0)
            high = series->maximumAmplitude();
        // Callers divide by high - low, so the range must have a positive width. Written as a
        // negated comparison, the test also turns away NaN. The outputs are written only when the
        // result is true.
        if (!(high > low))
            return false;
        *minimum = low;
        *maximum = high;
        return true;
    }
#endif
};

} // namespace Internal

namespace {

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

// The outline is stronger than the fill, alpha 100 against 20, so overlapping zones and the curves
// under them can still be told apart. A pen width of 0 is cosmetic in Qt: one pixel at any scale.
void setZoneColours(QwtPlotZoneItem *zone, QColor const &color)
{
    zone->setPen(QPen(QBrush(withAlpha(color, 100), Qt::SolidPattern), 0.0, Qt::SolidLine));
    zone->setBrush(QBrush(withAlpha(color, 20), Qt::SolidPattern));
}

// Points of times (seconds, drawn in milliseconds) and values; samples
// that are not finite numbers are left out.
QVector<QPointF> points(QVector<double> const &times, QVector<double> const &values)
{
    // The arrays may differ in length, and only the part they share is paired up.
    int const n = std::min(times.size(), values.size());
    QVector<QPointF> result;
    result.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Converts seconds to the axis' milliseconds, so 0.25 is drawn at 250.
        double const x = times[i] * 1000.0;
        if (std::isfinite(x) && std::isfinite(values[i]))
            result.append(QPointF(x, values[i]));
    }
    return result;
}

// The type -1 is the state before a series is drawn and gets the neutral title. A type not listed
// leaves the axis without one.
QString unitsTitle(int type)
{
    switch (type) {
    case -1:
        return QStringLiteral("Amplitude");
    case 0:
        return QStringLiteral("Luminance (cd/m%1 = nits)").arg(QChar(0x00B2));
    case 1:
        return QStringLiteral("Illuminance (lux)");
    case 2:
        return QStringLiteral("Luminous Intensity (candelas)");
    case 3:
        return QStringLiteral("Luminous Flux (lumens)");
    default:
        return QString();
    }
}

} // namespace

namespace Internal {

void ResponseTimePlotPrivate::addCurves(QwtPlot *plot)
{
    responseCurve = new ColumnCurve;
    responseCurve->setPen(QPen(Qt::darkGray));
    auto pointsCurve = [](QColor const &color) {
        auto *curve = new QwtPlotCurve;
        curve->setStyle(QwtPlotCurve::Dots);
        curve->setPen(QPen(Qt::darkGray));
        // A curve takes ownership of its symbol, so each call makes a new one; sharing one between
        // the peak and valley curves would delete it twice.
        curve->setSymbol(
            new QwtSymbol(QwtSymbol::XCross, QBrush(Qt::NoBrush), QPen(color), QSize(4, 4)));
        return curve;
    };
    peakCurve = pointsCurve(Qt::green);
    valleyCurve = pointsCurve(Qt::red);
    // Item titles name the overlays; the chart shows no legend.
    responseCurve->setTitle(QStringLiteral("Response"));
    peakCurve->setTitle(QStringLiteral("Peaks"));
    valleyCurve->setTitle(QStringLiteral("Valleys"));
    for (QwtPlotCurve *curve : { responseCurve, peakCurve, valleyCurve }) {
        curve->attach(plot);
        curve->hide();
    }
}

void ResponseTimePlotPrivate::addZones(QwtPlot *plot)
{
    auto zone = [plot](QString const &title, Qt::Orientation orientation, QColor const &color) {
        auto *item = new ZoneItem;
        item->setTitle(title);
        item->setOrientation(orientation);
        setZoneColours(item, color);
        // Items with a higher z are drawn later. Qwt's defaults are 10 for a grid and 20 for a
        // curve, so at 11 the zones lie over the grid but under curves that keep the default.
        item->setZ(11.0);
        item->attach(plot);
        item->hide();
        return item;
    };
    // A horizontal zone takes its interval from the y axis and spans the full width, as it marks
    // amplitudes; the vertical ones mark times. Where a brush is set after the helper returns, it
    // replaces only the fill, and the helper's outline stays.
    stepResponseZone = zone(QStringLiteral("Step Response Zone"), Qt::Horizontal, Qt::gray);
    stepResponseZone->setBrush(QBrush(QColor(200, 200, 200, 125), Qt::BDiagPattern));
    windowZone = zone(QStringLiteral("Window Zone"), Qt::Vertical, Qt::gray);
    riseZone = zone(QStringLiteral("Rise Zone"), Qt::Vertical, Qt::darkBlue);
    fallZone = zone(QStringLiteral("Fall Zone"), Qt::Vertical, Qt::darkRed);
    manualResponseZone = zone(QStringLiteral("Manual Response Zone"), Qt::Vertical, Qt::darkGray);
    manualResponseZone->setBrush(QBrush(QColor(200, 200, 200, 128), Qt::Dense1Pattern));
    manualSelectionZone
        = zone(QStringLiteral("Manual Selection Zone"), Qt::Vertical, Qt::lightGray);
    manualSelectionZone->setBrush(QBrush(QColor(200, 200, 200, 32), Qt::SolidPattern));
}

void ResponseTimePlotPrivate::addMarkers(QwtPlot *plot)
{
    manualLabel = new QwtPlotMarker(QStringLiteral("Manual Label"));
    manualLabel->setLineStyle(QwtPlotMarker::NoLine);
    manualLabel->setLabelAlignment(Qt::AlignCenter);
    manualLabel->attach(plot);
    manualLabel->hide();

#ifdef PEXARO_VIEWS_SECOND_BUILD
    startMarker = new PlotMarker(ResponseTimePlot::tr("Start"), QwtPlotMarker::VLine);
    endMarker = new PlotMarker(ResponseTimePlot::tr("End"), QwtPlotMarker::VLine);
    startMarker->attach(plot);
    endMarker->attach(plot);
#endif
    lowLimit = new PlotMarker(ResponseTimePlot::tr("Lo"), QwtPlotMarker::HLine);
    highLimit = new PlotMarker(ResponseTimePlot::tr("Hi"), QwtPlotMarker::HLine);
    for (PlotMarker *marker : { lowLimit, highLimit }) {
        marker->setLinePen(QPen(QBrush(Qt::black, Qt::SolidPattern), 1.0, Qt::SolidLine));
        marker->attach(plot);
    }
#ifdef PEXARO_VIEWS_SECOND_BUILD
    static char const *const levelTitles[LevelCount]
        = { "0", "10%", "90%", "100%", "0%", "10%", "90%", "100%" };
#else
    static char const *const levelTitles[LevelCount] = { "Rise Start", "Rise Lower", "Rise Upper",
                                                         "Peak",       "Fall End",   "Fall Lower",
                                                         "Fall Upper" };
#endif
    // Marker i has title i here, and updateResponseTimeZones() fills the same marker from entry i
    // of its own field and colour tables. The order of the titles can only change together with
    // those tables.
    for (int i = 0; i < LevelCount; ++i) {
        levels[i] = new PlotMarker(QLatin1String(levelTitles[i]), QwtPlotMarker::HLine);
        levels[i]->attach(plot);
    }
}

// Converts a fraction to the height at which it is drawn: with amplitudes from 20 to 220, a
// fraction of 0.1 gives 0.1 * 200 + 20 = 40. Outside single mode, or without an editor or a
// series, there is no range to refer to and the result is 0.
double ResponseTimePlotPrivate::amplitude(double fraction) const
{
    if (q->m_temporalMode != SingleMode || !editor)
        return 0.0;
    QSharedPointer<Spectrane::Temporal> const series = editor->temporal();
    if (!series)
        return 0.0;
#ifdef PEXARO_VIEWS_SECOND_BUILD
    double low = 0.0;
    double high = 0.0;
    // The curve itself is drawn in percent in this case, so the overlay has to use the same scale.
    if (percentageRange(series.data(), &low, &high))
        return fraction * 100.0;
#endif
    double const minimum = series->minimumAmplitude();
    return fraction * (series->maximumAmplitude() - minimum) + minimum;
}

} // namespace Internal

// The private part must be complete before createPlot(), which reads its units type for the axis
// title. The drag machine reports a rectangle once the button is released, and that is what starts
// a manual measurement. The cast picks the rectangle version out of the overloads of selected().
ResponseTimePlot::ResponseTimePlot(QWidget *parent)
    : TemporalChart(tr("No response time measurement to show.\n"
                       "A response time is worked out from the waveform of the light: capture "
                       "one with a meter that measures flicker while the display switches."),
                    parent)
    , d(new Internal::ResponseTimePlotPrivate)
{
    d->q = this;
    QWidget *canvas = m_plot->canvas();
    d->addCurves(m_plot);
    d->addZones(m_plot);
    d->addMarkers(m_plot);

    d->tracker = new PlotTracker(canvas);
    d->tracker->setTrackerMode(QwtPicker::AlwaysOn);
    d->tracker->setRubberBandPen(QColor(Qt::darkBlue));
    d->tracker->setTrackerPen(QColor(Qt::darkBlue));
    d->tracker->setEnabled(true);

    d->zonePicker = new Internal::ZonePicker(canvas);
    d->zonePicker->setStateMachine(new QwtPickerDragRectMachine);
    d->zonePicker->setRubberBandPen(QColor(Qt::darkBlue));
    d->zonePicker->setTrackerPen(QColor(Qt::darkBlue));
    d->zonePicker->setEnabled(true);
    connect(d->zonePicker,
            static_cast<void (QwtPlotPicker::*)(QRectF const &)>(&QwtPlotPicker::selected), this,
            &ResponseTimePlot::stepResponseZoneSelected);

    createPlot();
}

ResponseTimePlot::~ResponseTimePlot()
{
    delete d;
}

// The old editor is disconnected completely first, otherwise its signals would go on redrawing
// this chart with results of a series it no longer shows. Setting an editor, or null, does not
// redraw by itself; the chart changes with the next signal or model event.
void ResponseTimePlot::setResponseTimeEditor(ResponseTimeEditor *editor)
{
    if (editor == d->editor)
        return;
    if (d->editor)
        disconnect(d->editor, nullptr, this, nullptr);
    d->editor = editor;
    if (!editor)
        return;
    connect(editor, &ResponseTimeEditor::temporalChanged, this,
            &ResponseTimePlot::updateResponseTimeData);
    connect(editor, &ResponseTimeEditor::calculationsChanged, this,
            &ResponseTimePlot::updateResponseTimeCalculations);
    connect(editor, &ResponseTimeEditor::zoneChanged, this,
            &ResponseTimePlot::updateResponseTimeZones);
}

ResponseTimeEditor *ResponseTimePlot::responseTimeEditor() const
{
    return d->editor;
}

// Gives an empty pointer when the index has no measurement.
QSharedPointer<Spectrane::Temporal> ResponseTimePlot::temporal(QModelIndex const &index) const
{
    QSharedPointer<Application::Measurement> const measurement = standardMeasurement(index);
    return measurement ? measurement->temporal() : QSharedPointer<Spectrane::Temporal>();
}

void ResponseTimePlot::createPlot()
{
    updateXAxis();
    updateYAxis();
    m_plot->setTitle(tr("Response Time"));
    m_plot->setAxisTitle(QwtPlot::xBottom, tr("Time (msecs.)"));
}

void ResponseTimePlot::updateYAxis()
{
    m_plot->setAxisAutoScale(QwtPlot::yLeft, false);
    m_plot->setAxisScale(QwtPlot::yLeft, 0.0, 100.0);
    // The axis panel offers no normalized scale: anything but Auto is a
    // fixed range.
    if (m_yScale == AutoScale)
        m_plot->setAxisAutoScale(QwtPlot::yLeft, true);
    else
        m_plot->setAxisScale(QwtPlot::yLeft, m_minimumY, m_maximumY);
    updateYAxisUnits();
}

void ResponseTimePlot::updateYAxisUnits()
{
    m_plot->setAxisTitle(QwtPlot::yLeft, unitsTitle(d->unitsType));
}

// Rebuilds the chart from the model. Multiple mode draws a curve for each row. Single mode draws
// the selected row, or the last one when nothing is selected: with 5 rows that is row 4. An empty
// or absent model leaves an empty chart.
void ResponseTimePlot::loadModel()
{
    clearCurves();
    if (!m_model) {
        m_plot->replot();
        return;
    }
    QModelIndex remembered;
    if (m_temporalMode == MultipleMode) {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            remembered = m_model->index(row, 0);
            insertCurve(remembered);
        }
    } else {
        int const rows = m_model->rowCount();
        if (rows == 0) {
            m_plot->replot();
            return;
        }
        QModelIndex current;
        if (m_selectionModel)
            current = mapped(m_model, m_selectionModel->currentIndex());
        if (!current.isValid())
            current = m_model->index(rows - 1, 0);
        // Curves are keyed by the index in column 0, so a selection in another column has to be
        // moved there or later lookups would not find the curve.
        remembered = current.sibling(current.row(), 0);
        insertCurve(remembered);
    }
    select(remembered);
    m_plot->replot();
}

// The current index is dropped before the editor is emptied, so a signal raised by setTemporal()
// finds no curve to fade. Returns whether there were curves to delete, as deleteCurves() reports
// it.
bool ResponseTimePlot::clearCurves()
{
    bool const removed = deleteCurves();
    d->currentIndex = QPersistentModelIndex();
    if (d->editor)
        d->editor->setTemporal({});
    d->hideEditorCurves();
    setZoneVisible(false);
    m_plot->replot();
    return removed;
}

// Draws the row's series and, in single mode, hands it to the editor. A row that already has a
// curve gets new samples in the same curve and not a second one. A row without a series empties
// the editor, leaves the overlays hidden and returns false.
bool ResponseTimePlot::insertCurve(QModelIndex const &index)
{
    d->hideEditorCurves();
    setZoneVisible(false);
    QSharedPointer<Application::Measurement> const measurement = standardMeasurement(index);
    QSharedPointer<Spectrane::Temporal> const series
        = measurement ? measurement->temporal() : QSharedPointer<Spectrane::Temporal>();
    if (!series) {
        if (d->editor)
            d->editor->setTemporal({});
        return false;
    }
    bool unitsChanged = false;
    if (series->photometricType() != d->unitsType) {
        d->unitsType = series->photometricType();
        unitsChanged = true;
    }
    QPersistentModelIndex const key(index);
    Internal::TemporalCurve *curve = m_curves.value(key);
    if (!curve)
        curve = new Internal::TemporalCurve;
    follow(curve, measurement);
#ifdef PEXARO_VIEWS_SECOND_BUILD
    {
        QVector<double> amplitudes = series->timeAmplitudes();
        double low = 0.0;
        double high = 0.0;
        // Rescales the samples to percent of the range: with limits 50 and 250, a sample of 100
        // becomes 25. percentageRange() has made sure the divisor is positive.
        if (d->percentageRange(series.data(), &low, &high))
            for (double &value : amplitudes)
                value = (value - low) / (high - low) * 100.0;
        curve->setSamples(points(series->intervals(), amplitudes));
    }
#else
    curve->setSamples(points(series->intervals(), series->timeAmplitudes()));
#endif
    curve->attach(m_plot);
    m_curves.insert(key, curve);

    QColor color = measurement->color();
    if (m_temporalMode == MultipleMode) {
        curve->setPen(QPen(withAlpha(color, 36), 0.0, Qt::SolidLine));
    } else {
        // In Manual mode the filtered response is the main curve, so the recorded one starts out
        // faint behind it.
        if (d->editor && d->editor->mode() == Manual)
            color.setAlpha(36);
        curve->setPen(QPen(color, 0.0, Qt::SolidLine));
        if (d->editor) {
            // The key has to be set, and the curve already inserted in m_curves, before
            // setTemporal() runs. The editor's signals reach updateResponseTimeCalculations()
            // during that call, and it looks up the curve to fade by this index.
            d->currentIndex = key;
            d->responseCurve->show();
            d->peakCurve->show();
            d->valleyCurve->show();
            setZoneVisible(false);
            d->editor->setTemporal(series);
        }
    }
    if (unitsChanged)
        updateYAxisUnits();
    m_plot->replot();
    return true;
}

// For the row the editor is working on, the overlays and the manual measurement go too, and the
// units type returns to -1 so that the next series sets the axis title anew. The result tells only
// whether a curve was deleted.
bool ResponseTimePlot::removeCurve(QModelIndex const &index)
{
    QPersistentModelIndex const key(index);
    bool changed = false;
    if (d->currentIndex.isValid() && key == d->currentIndex) {
        d->currentIndex = QPersistentModelIndex();
        if (d->editor)
            d->editor->setTemporal({});
        d->hideEditorCurves();
        setZoneVisible(false);
        d->hideManualZone();
        d->unitsType = -1;
        updateYAxisUnits();
        changed = true;
    }
    bool const removed = deleteCurve(key);
    if (changed || removed)
        m_plot->replot();
    return removed;
}

// Changes the pen without redrawing; the caller replots once after highlighting one curve and
// unhighlighting another.
void ResponseTimePlot::highlightCurve(QModelIndex const &index)
{
    QModelIndex const own = mapped(m_model, index);
    if (Internal::TemporalCurve *curve = m_curves.value(QPersistentModelIndex(own)))
        curve->setPen(QPen(QBrush(Qt::black, Qt::SolidPattern), 1.0, Qt::SolidLine));
}

void ResponseTimePlot::unhighlightCurve(QModelIndex const &index)
{
    QModelIndex const own = mapped(m_model, index);
    Internal::TemporalCurve *curve = m_curves.value(QPersistentModelIndex(own));
    if (!curve)
        return;
    QSharedPointer<Application::Measurement> const measurement = standardMeasurement(own);
    QColor const color = measurement ? measurement->color() : QColor(192, 192, 192, 128);
    curve->setPen(QPen(QBrush(color, Qt::SolidPattern), 1.0, Qt::SolidLine));
}

// Pushes the recorded curve into the background in Manual mode. With visible false it is hidden
// and the response curve takes over its pen, so the series still appears in its own colour; with
// visible true the response is dark grey and the recorded curve is faint at alpha 36. The pen must
// be at full strength on entry, because the response curve would otherwise inherit the faint
// colour.
void ResponseTimePlot::fadeCurve(bool visible)
{
    Internal::TemporalCurve *curve = m_curves.value(d->currentIndex);
    if (!d->currentIndex.isValid() || !curve)
        return;
    QPen const kept = curve->pen();
    QPen faded = kept;
    faded.setColor(withAlpha(kept.color(), 36));
    curve->setPen(faded);
    curve->setVisible(visible);
    d->responseCurve->setPen(visible ? QPen(Qt::darkGray) : kept);
}

// Undoes fadeCurve() by setting alpha to 255 and the response curve back to dark grey. It has to
// run before each new fade so that the pen is taken at full strength.
void ResponseTimePlot::unFadeCurve(bool visible)
{
    Internal::TemporalCurve *curve = m_curves.value(d->currentIndex);
    if (!d->currentIndex.isValid() || !curve)
        return;
    QPen pen = curve->pen();
    pen.setColor(withAlpha(pen.color(), 255));
    curve->setPen(pen);
    curve->setVisible(visible);
    d->responseCurve->setPen(QPen(Qt::darkGray));
}

// Works unevenly on purpose of its callers: hiding also takes away the limit lines and the step
// response zone, but showing does not bring them back, since updateResponseTimeCalculations()
// decides on those from the editor's settings.
void ResponseTimePlot::setZoneVisible(bool visible)
{
    d->windowZone->setVisible(visible);
    d->riseZone->setVisible(visible);
    d->fallZone->setVisible(visible);
    for (Internal::PlotMarker *marker : d->levels)
        marker->setVisible(visible);
    if (!visible) {
        d->lowLimit->hide();
        d->highLimit->hide();
        d->stepResponseZone->hide();
    }
}

// Measures the transition between two times in milliseconds, given in either order for the
// drawing. The interval is stored in the editor as its custom range and then measured, both in
// seconds. The selected interval is shown in any case, but the measured zone and its label only if
// the editor found both ends.
void ResponseTimePlot::showManualZone(double a, double b)
{
    if (!d->editor)
        return;
    d->editor->setCustomRange(a / 1000.0, b / 1000.0);
    double time = 0.0;
    double start = 0.0;
    double end = 0.0;
    d->editor->manualResponseTime(a / 1000.0, b / 1000.0, time, start, end);

    d->manualSelectionZone->setInterval(std::min(a, b), std::max(a, b));
    d->manualSelectionZone->show();
    // A start or end that is not above 0 means no transition was found. Both begin at 0, so they
    // also read as not found if the editor leaves them unwritten.
    bool const measured = start > 0.0 && end > 0.0;
    d->manualResponseZone->setInterval(std::min(start, end) * 1000.0,
                                       std::max(start, end) * 1000.0);
    d->manualResponseZone->setVisible(measured);

    QwtText label(Numbers::TypedNumber::numberText(time * 1000.0, 'g', 6)
                      + QStringLiteral(" msecs."),
                  QwtText::PlainText);
    label.setBackgroundBrush(QBrush(QColor(255, 255, 255, 200), Qt::SolidPattern));
    d->manualLabel->setLabel(label);
    // Centred a little above the canvas' lower edge, under the end of the
    // measured transition.
    QWidget const *canvas = m_plot->canvas();
    QwtScaleMap const yMap = m_plot->canvasMap(QwtPlot::yLeft);
    int const lift = QFontMetrics(canvas->font()).height();
    // The marker needs an axis value, so a pixel row is converted back: on a canvas 300 high with
    // a font height of 15 it is row 284. The lower bound of 0 keeps the label on a canvas smaller
    // than one line of text.
    double const y = yMap.invTransform(std::max(0, canvas->height() - 1 - lift));
    d->manualLabel->setValue(end * 1000.0, y);
    d->manualLabel->setVisible(measured);
}

// A right click clears the manual measurement from the chart, and replots only if some part of it
// was showing. The custom range kept in the editor is not changed.
void ResponseTimePlot::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        return;
    if (d->manualResponseZone->isVisible() || d->manualLabel->isVisible()
        || d->manualSelectionZone->isVisible()) {
        d->hideManualZone();
        m_plot->replot();
    }
}

void ResponseTimePlot::stepResponseZoneSelected(QRectF const &rect)
{
    // A click without a drag has no width and would ask for the time of an empty interval.
    if (!d->editor || !(rect.width() > 0.0))
        return;
    showManualZone(std::min(rect.left(), rect.right()), std::max(rect.left(), rect.right()));
    m_plot->replot();
}

// Finds the measurement through sender(), so it only works as a slot. Each curve drawn from that
// measurement gets the new colour, at the faint alpha of 36 when curves stand in the background:
// in multiple mode, or in Manual mode where the response lies on top.
void ResponseTimePlot::measurementChanged()
{
    auto *measurement = qobject_cast<Application::IMeasurement *>(sender());
    if (!measurement)
        return;
    bool const faded = m_temporalMode == MultipleMode || (d->editor && d->editor->mode() == Manual);
    bool changed = false;
    for (Internal::TemporalCurve *curve : qAsConst(m_curves)) {
        if (curve->measurement.data() != measurement)
            continue;
        QColor color = curve->measurement->color();
        if (faded)
            color.setAlpha(36);
        curve->setPen(QPen(QBrush(color, Qt::SolidPattern), 1.0, Qt::SolidLine));
        changed = true;
    }
    if (changed)
        m_plot->replot();
}

// Feeds the filtered samples to the response curve. points() pairs them with the times up to the
// shorter length, and without a series both lists are empty, which clears the curve. In multiple
// mode the curve is hidden.
void ResponseTimePlot::updateResponseTimeData()
{
    if (!d->editor) {
        d->responseCurve->hide();
        m_plot->replot();
        return;
    }
    if (m_temporalMode == SingleMode) {
        QSharedPointer<Spectrane::Temporal> const series = d->editor->temporal();
        QVector<double> times;
        QVector<double> filtered;
        if (series) {
            times = series->intervals();
            filtered = d->editor->filteredData();
            int const n = std::min(times.size(), series->timeAmplitudes().size());
            times.resize(std::min(n, times.size()));
        }
        d->responseCurve->setSamples(points(times, filtered));
    }
    d->responseCurve->setVisible(m_temporalMode == SingleMode);
    m_plot->replot();
}

// Runs while the editor announces its results, so it may only read from the editor: a setter such
// as setMode() would be refused then. It first returns the overlays to a neutral state and then
// shows what the mode calls for. A manual measurement is removed as well, because it was taken on
// the earlier results.
void ResponseTimePlot::updateResponseTimeCalculations()
{
    d->lowLimit->hide();
    d->highLimit->hide();
    d->stepResponseZone->hide();
    d->hideManualZone();
    unFadeCurve(true);
    if (!d->editor) {
        d->hideLevelsAndZones();
        d->hideEditorCurves();
        m_plot->replot();
        return;
    }
    bool const single = m_temporalMode == SingleMode;
    ResponseTimeMode const mode = d->editor->mode();
    QSharedPointer<Spectrane::Temporal> const series = d->editor->temporal();
    QVector<double> times;
    QVector<double> filtered;
    QVector<Spectrane::TemporalTransitions> transitions;
    int count = 0;
    if (series) {
        times = series->intervals();
        if (single)
            filtered = d->editor->filteredData();
        transitions = d->editor->transitions();
        // The lists are indexed together below, so the shortest one sets the limit: 1000 times and
        // amplitudes with 998 transitions give 998.
        count = std::min({ times.size(), series->timeAmplitudes().size(), transitions.size() });
    }
    QVector<QPointF> peaks;
    QVector<QPointF> valleys;
    if (single && series) {
        if (mode == Manual) {
            bool const limits = d->editor->isLimitsEnabled();
            // A limit line appears only when the limit cuts something off. One that still sits at
            // the lowest or highest level the editor allows has nothing to mark.
            d->lowLimit->setVisible(limits
                                    && d->editor->levelLowerLimit() > d->editor->minimumLevel());
            d->highLimit->setVisible(limits
                                     && d->editor->maximumLevel() > d->editor->levelUpperLimit());
            // Relies on the unFadeCurve() above, which brought the pen back to full strength.
            fadeCurve(d->editor->isOriginalResponseVisible());
        }
        if (d->editor->isStepResponseZoneEnabled()) {
            d->stepResponseZone->setInterval(d->amplitude(d->editor->stepResponseZoneLowerLimit()),
                                             d->amplitude(d->editor->stepResponseZoneUpperLimit()));
            d->stepResponseZone->show();
        }
        if (mode != Disable) {
            count = std::min(count, filtered.size());
#ifdef PEXARO_VIEWS_SECOND_BUILD
            double low = 0.0;
            double high = 0.0;
            bool const percent = d->percentageRange(series.data(), &low, &high);
#endif
            for (int i = 0; i < count; ++i) {
#ifdef PEXARO_VIEWS_SECOND_BUILD
                QPointF const point(times[i] * 1000.0,
                                    percent ? (filtered[i] - low) / (high - low) * 100.0
                                            : filtered[i]);
#else
                QPointF const point(times[i] * 1000.0, filtered[i]);
#endif
                // A transition of 1 marks a peak and -1 a valley; other samples get no cross. The
                // cross sits on the filtered value, so in Manual mode it lies on the response
                // curve.
                if (transitions[i] == 1)
                    peaks.append(point);
                else if (transitions[i] == -1)
                    valleys.append(point);
            }
        }
    }
    if (series && mode == Manual) {
        double const low = d->amplitude(d->editor->levelLowerLimit());
        double const high = d->amplitude(d->editor->levelUpperLimit());
        d->lowLimit->setValue(0.0, low);
        d->highLimit->setValue(0.0, high);
    }
    if (single) {
        d->peakCurve->setSamples(peaks);
        d->valleyCurve->setSamples(valleys);
    }
    if (!single) {
        d->hideLevelsAndZones();
        d->hideEditorCurves();
    } else if (mode != Disable) {
        d->peakCurve->show();
        d->valleyCurve->show();
        // In Auto mode the samples are not filtered, so the response would only cover the recorded
        // curve; it is shown in Manual mode alone.
        d->responseCurve->setVisible(mode == Manual);
    } else {
        d->hideLevelsAndZones();
        d->hideEditorCurves();
    }
    m_plot->replot();
}

// Places the level lines and time zones for the peak the editor has measured. The indices into the
// values follow the order set by fromCore() in the editor. In Disable mode there are no zones to
// show, so the old ones are hidden.
void ResponseTimePlot::updateResponseTimeZones(Pexaro::ResponseTimeZone zone)
{
    if (!d->editor || d->editor->mode() == Disable) {
        d->hideLevelsAndZones();
        m_plot->replot();
        return;
    }
    double const *v = zone.values;
#ifdef PEXARO_VIEWS_SECOND_BUILD
    // Markers in the order of their titles: "0" green, "10%", "90%" and
    // "100%" blue, then "0%", "10%", "90%" and "100%" red. The zone has no
    // value of its own for the red "100%" (its value 7 repeats the peak):
    // it shares the peak of the blue one.
    static int const levelFields[Internal::LevelCount] = { 3, 2, 1, 0, 6, 5, 4, 0 };
    static Qt::GlobalColor const levelColours[Internal::LevelCount]
        = { Qt::green, Qt::blue, Qt::blue, Qt::blue, Qt::red, Qt::red, Qt::red, Qt::red };
#else
    // The seven levels in the zone's order, skipping the repeated peak.
    static int const levelFields[Internal::LevelCount] = { 0, 1, 2, 3, 4, 5, 6 };
    static Qt::GlobalColor const levelColours[Internal::LevelCount]
        = { Qt::blue, Qt::blue, Qt::blue, Qt::green, Qt::red, Qt::red, Qt::red };
#endif
    for (int i = 0; i < Internal::LevelCount; ++i) {
        double const value = v[levelFields[i]];
        Internal::PlotMarker *marker = d->levels[i];
        Internal::setMarkerLinePen(marker, levelColours[i]);
        marker->setValue(0.0, value);
        // A negative level hides its marker, while a level of exactly 0 is drawn. The x value of 0
        // has no effect on a horizontal line.
        marker->setVisible(value >= 0.0);
    }
    // Orders the two ends, since an interval needs its lower end first, and converts seconds to
    // milliseconds: 0.020 and 0.012 become 12 to 20.
    auto place = [](Internal::ZoneItem *item, double a, double b, bool shown) {
        item->setInterval(std::min(a, b) * 1000.0, std::max(a, b) * 1000.0);
        item->setVisible(shown);
    };
    place(d->riseZone, v[8], v[9], v[8] > 0.0 && v[9] > 0.0);
    place(d->fallZone, v[10], v[11], v[10] > 0.0 && v[11] > 0.0);
    // The window may begin at the very first sample, so a time of 0 is accepted here, while the
    // rise and fall zones need both times above 0.
    place(d->windowZone, v[12], v[13], v[12] >= 0.0 && v[13] >= 0.0);
    m_plot->replot();
}

void ResponseTimePlot::modelReset()
{
    clearCurves();
}

// Single mode replaces the chart's curve with the last of the new rows: inserting rows 3 to 5
// shows row 5. Multiple mode adds a curve for each and ends with the last one selected.
void ResponseTimePlot::rowsInserted(int first, int last)
{
    QModelIndex index;
    if (m_temporalMode == MultipleMode) {
        for (int row = first; row <= last; ++row) {
            index = m_model->index(row, 0);
            insertCurve(index);
        }
    } else {
        deleteCurves();
        index = m_model->index(last, 0);
        insertCurve(index);
    }
    select(index);
}

// Has to run while the rows still exist, because the curves are found by an index into the model.
// The rows keep their numbers during the loop, so counting upwards skips none.
void ResponseTimePlot::rowsAboutToBeRemoved(int first, int last)
{
    for (int row = first; row <= last; ++row)
        removeCurve(m_model->index(row, 0));
}

// In multiple mode the curves stay and only the highlight moves; with no previous row the sibling
// index is invalid and no curve matches it. In single mode the new row's curve replaces the old
// one, and insertCurve() passes its series to the editor.
void ResponseTimePlot::currentRowChanged(QModelIndex const &current, QModelIndex const &previous)
{
    if (m_temporalMode == MultipleMode) {
        unhighlightCurve(previous.sibling(previous.row(), 0));
        highlightCurve(current.sibling(current.row(), 0));
        m_plot->replot();
        return;
    }
    deleteCurves();
    QModelIndex const now = mapped(m_model, current);
    insertCurve(now.sibling(now.row(), 0));
}

} // namespace PEXARO_VIEWS_NAMESPACE
