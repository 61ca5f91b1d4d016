/*
 * Drives a ResponseTimePlot through a real item model, selection model and ResponseTimeEditor,
 * then reads the result back from the Qwt items inside the plot. Items are found by title, so the
 * title strings are part of what is checked. Data runs from a project row to a measurement curve
 * and into the editor, and the editor's settings and zone come back as overlays on the same plot.
 * Series are spaced in seconds while the chart works in milliseconds, so expected positions carry
 * a factor of 1000. Apart from the new-chart check, the tests build a Bench, call bind() and then
 * act; work with pixel positions needs show() first.
 */
#include "screenshots.h"
#include "temporalseries.h"

#include <pexaro/views/temporal/responsetimeeditor.h>
#include <pexaro/views/temporal/responsetimeplot.h>

#include <testsupport/testregistry.h>

#include <corvane/model/imeasurement.h>
#include <spectrane/temporal/temporal.h>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_zoneitem.h>
#include <qwt_scale_map.h>
#include <qwt_text.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Pexaro;
using ViewsTesting::TemporalProject;
using ViewsTesting::trapezoidSamples;

namespace {

// The samples are 1 ms apart, so index and milliseconds are the same number: sample 25 is drawn at
// x = 25 and the last of the 110 at x = 109.
QSharedPointer<Spectrane::Temporal> responseTimePlotTrapezoid()
{
    return ViewsTesting::series(trapezoidSamples(), 0.001, false);
}

// The cast is unchecked, so plotWidget() has to hand out the QwtPlot itself and not a widget
// wrapped around it.
QwtPlot *responseTimePlotPlotOf(ResponseTimePlot const &chart)
{
    return static_cast<QwtPlot *>(chart.plotWidget());
}

// Gives the first item with this title, or null when there is none. Callers use the result
// directly, so the title has to match one the chart creates.
QwtPlotItem *responseTimePlotItem(ResponseTimePlot const &chart, QString const &title)
{
    for (QwtPlotItem *i : responseTimePlotPlotOf(chart)->itemList())
        if (i->title().text() == title)
            return i;
    return nullptr;
}

// The cast goes by title alone, not by rtti, so the title has to be that of a zone item. A null
// from the lookup stays null.
QwtPlotZoneItem *zone(ResponseTimePlot const &chart, QString const &title)
{
    return static_cast<QwtPlotZoneItem *>(responseTimePlotItem(chart, title));
}

// The same rule as for zone(): the title has to belong to a curve, such as Peaks, Valleys or
// Response.
QwtPlotCurve *curve(ResponseTimePlot const &chart, QString const &title)
{
    return static_cast<QwtPlotCurve *>(responseTimePlotItem(chart, title));
}

// The measurement curves: the untitled ones.
QList<QwtPlotCurve *> measurementCurves(ResponseTimePlot const &chart)
{
    // The curves belong to the plot and a rebuild may replace them, so tests fetch this list again
    // after a change of row or mode.
    QList<QwtPlotCurve *> list;
    // Asking by rtti leaves markers and zones out, which is what makes the cast below valid. The
    // empty title then separates measurements from the chart's own curves.
    for (QwtPlotItem *i : responseTimePlotPlotOf(chart)->itemList(QwtPlotItem::Rtti_PlotCurve))
        if (i->title().text().isEmpty())
            list << static_cast<QwtPlotCurve *>(i);
    return list;
}

// Collects by exclusion: a marker that is neither a limit marker nor the label of the dragged
// interval counts as a level marker. A further marker in the chart would be counted here and
// change the expected 7.
QList<QwtPlotMarker *> levelMarkers(ResponseTimePlot const &chart, bool visibleOnly)
{
    QList<QwtPlotMarker *> list;
    for (QwtPlotItem *i : responseTimePlotPlotOf(chart)->itemList(QwtPlotItem::Rtti_PlotMarker)) {
        QString const title = i->title().text();
        if (title == QLatin1String("Lo") || title == QLatin1String("Hi")
            || title == QLatin1String("Manual Label"))
            continue;
        if (!visibleOnly || i->isVisible())
            list << static_cast<QwtPlotMarker *>(i);
    }
    return list;
}

QString responseTimePlotYTitle(ResponseTimePlot const &chart)
{
    return responseTimePlotPlotOf(chart)->axisTitle(QwtPlot::yLeft).text();
}

// A chart bound to a project with an editor, shown at a fixed size.
struct Bench
{
    // The editor is attached before any model, so the first series drawn already has an editor to
    // go to.
    Bench()
    {
        chart.setResponseTimeEditor(&editor);
        chart.resize(800, 500);
    }
    // Kept apart from the constructor so that a test can set modes and add rows first. The
    // selection model goes in before the model so that it is there when the chart picks its row.
    void bind()
    {
        chart.setSelectionModel(&selection);
        chart.setModel(project.model.get());
    }
    // Needed before pixel() or drag(). The canvas has its real size once the window is exposed,
    // and replot() brings the axis scales up to date, so that milliseconds map to the pixels the
    // mouse events will meet. The function has to stay void because QVERIFY returns without a
    // value.
    void show()
    {
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        responseTimePlotPlotOf(chart)->replot();
        QApplication::processEvents();
    }
    // The peak's zone as the results panel hands it over.
    void placeZone()
    {
        // The editor fills found through the pointer; rise and fall are required outputs that the
        // tests do not read. Handing found back through setZone() is what brings up the rise and
        // fall zones and the level markers.
        double rise = 0.0;
        double fall = 0.0;
        Pexaro::ResponseTimeZone found;
        editor.responseTime(Spectrane::PeakMode, 1, rise, fall, &found);
        editor.setZone(found);
    }
    // Rounds to the nearest pixel, so a time can be off by up to half a pixel once it is mapped
    // back. The drag test allows two pixels.
    int pixel(double milliseconds) const
    {
        return int(
            std::lround(responseTimePlotPlotOf(chart)->transform(QwtPlot::xBottom, milliseconds)));
    }
    // Plays a whole drag at mid-height of the canvas: a press, a move to the midpoint, a move to
    // the end and a release there. From 100 to 300 the moves go to x = 200 and x = 300. Swapped
    // arguments give a drag from right to left.
    void drag(int from, int to, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget *canvas = responseTimePlotPlotOf(chart)->canvas();
        int const y = canvas->height() / 2;
        QTest::mousePress(canvas, button, Qt::NoModifier, QPoint(from, y));
        for (int x : { (from + to) / 2, to }) {
            // The event is built by hand so that it carries the held button in its buttons state,
            // while its own button is NoButton as Qt defines for moves. Without the held button
            // the move would look like hovering. sendEvent() delivers it at once, ahead of the
            // release.
            QMouseEvent move(QEvent::MouseMove, QPointF(x, y),
                             QPointF(canvas->mapToGlobal(QPoint(x, y))), Qt::NoButton, button,
                             Qt::NoModifier);
            QApplication::sendEvent(canvas, &move);
        }
        QTest::mouseRelease(canvas, button, Qt::NoModifier, QPoint(to, y));
    }

    // The order of these members matters: selection is initialised from project.model, so project
    // has to come first. Destruction runs in reverse, so the chart goes before the editor, the
    // selection and the model it was given.
    TemporalProject project;
    QItemSelectionModel selection { project.model.get() };
    ResponseTimeEditor editor;
    ResponseTimePlot chart;
};

} // namespace

// The response-time chart: curves following the model, the editor's
// overlays, and the interval the user drags.
class TestResponseTimePlot : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the test functions. It makes the type known to the meta-object
    // system under its qualified name, which queued connections and signal spies need for an
    // argument of this type.
    void initTestCase() { qRegisterMetaType<Pexaro::ResponseTimeZone>("Pexaro::ResponseTimeZone"); }

    void newChartShowsOnlyAxesAndGrid()
    {
        // No editor, model or selection is attached, so this is the bare state after construction.
        ResponseTimePlot chart;
        QCOMPARE(responseTimePlotPlotOf(chart)->title().text(), QStringLiteral("Response Time"));
        QCOMPARE(responseTimePlotPlotOf(chart)->axisTitle(QwtPlot::xBottom).text(),
                 QStringLiteral("Time (msecs.)"));
        QCOMPARE(responseTimePlotYTitle(chart), QStringLiteral("Amplitude"));
        QVERIFY(chart.isGridVisible());
        // The grid, and the hint that says what to capture.
        for (QwtPlotItem *i : responseTimePlotPlotOf(chart)->itemList())
            QCOMPARE(i->isVisible(),
                     i->rtti() == QwtPlotItem::Rtti_PlotGrid
                         || i->rtti() == QwtPlotItem::Rtti_PlotTextLabel);
        QVERIFY2(
            chart.hintText().startsWith(QStringLiteral("No response time measurement to show.")),
            qPrintable(chart.hintText()));
        // Starting values that other tests build on: single mode, and a stored X range that takes
        // effect once the custom scale is chosen.
        QCOMPARE(chart.temporalMode(), SingleMode);
        QCOMPARE(chart.minimumXScale(), 0.0);
        QCOMPARE(chart.maximumXScale(), 1000.0);
        chart.toggleGrid();
        QVERIFY(!chart.isGridVisible());
    }

    // The last row is drawn in milliseconds and handed to the editor; the
    // selection follows without announcing itself.
    void singleModeDrawsTheLastRowAndFeedsTheEditor()
    {
        Bench bench;
        // The two rows differ in length and spacing, so a wrong choice of row shows up in the
        // point count, 3 against 110.
        bench.project.add(QStringLiteral("first"), ViewsTesting::series({ 1, 2, 3 }, 0.01, false));
        bench.project.add(QStringLiteral("trapezoid"), responseTimePlotTrapezoid(),
                          QColor(Qt::red));
        // The spy exists before bind() so that it sees the very first choice of a row. Row 1 ends
        // up selected, yet currentRowChanged must stay silent.
        QSignalSpy current(&bench.selection, &QItemSelectionModel::currentRowChanged);
        bench.bind();
        QList<QwtPlotCurve *> curves = measurementCurves(bench.chart);
        QCOMPARE(curves.size(), 1);
        QCOMPARE(int(curves.first()->dataSize()), 110);
        QCOMPARE(curves.first()->sample(109), QPointF(109.0, 0.0));
        QCOMPARE(curves.first()->pen().color(), QColor(Qt::red));
        QVERIFY(bench.editor.temporal());
        QCOMPARE(bench.editor.temporal()->timeAmplitudes(), trapezoidSamples());
        QVERIFY(bench.selection.isRowSelected(1, QModelIndex()));
        QCOMPARE(current.count(), 0);
        // A drawn measurement: no hint over it.
        QVERIFY(bench.chart.hintText().isEmpty());
        // Auto: peaks and valleys marked on the samples, no response curve.
        QVERIFY(curve(bench.chart, "Peaks")->isVisible());
        QVERIFY(curve(bench.chart, "Peaks")->dataSize() > 0);
        QVERIFY(!curve(bench.chart, "Response")->isVisible());

        // A new row arrives queued and becomes the drawn one.
        bench.project.add(QStringLiteral("third"), ViewsTesting::series({ 4, 5 }, 0.5, false));
        // The chart takes up the new row through the event loop, so the test has to poll; a plain
        // comparison could still find the trapezoid.
        QTRY_COMPARE(bench.editor.temporal()->timeAmplitudes(), QVector<double>({ 4, 5 }));
        curves = measurementCurves(bench.chart);
        QCOMPARE(curves.size(), 1);
        // Index 1 at a spacing of 0.5 s stands at 500 ms.
        QCOMPARE(curves.first()->sample(1), QPointF(500.0, 5.0));
        QVERIFY(bench.selection.isRowSelected(2, QModelIndex()));

        // Choosing a row in the list draws it.
        bench.selection.setCurrentIndex(bench.project.model->index(0, 0),
                                        QItemSelectionModel::ClearAndSelect);
        // No polling here: a change of the current row has to reach the editor within the call.
        QCOMPARE(bench.editor.temporal()->timeAmplitudes(), QVector<double>({ 1, 2, 3 }));
    }

    void emptyModel_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("single") << int(SingleMode);
        QTest::newRow("multiple") << int(MultipleMode);
    }
    // An empty model leaves the chart empty; in multiple mode the selection
    // is cleared, in single mode it is left alone.
    void emptyModel()
    {
        QFETCH(int, mode);
        Bench bench;
        // Set before bind(), so the chart meets the empty model already in the mode under test.
        bench.chart.setTemporalMode(TemporalMode(mode));
        bench.bind();
        QVERIFY(measurementCurves(bench.chart).isEmpty());
        QVERIFY(!bench.editor.temporal());
        QVERIFY(!bench.chart.hintText().isEmpty());
    }

    // What the editor's mode does to the curves in single mode.
    void modesShapeTheOverlays_data()
    {
        // The alpha column belongs to the measurement's pen and response to the filtered curve.
        // The points column covers peaks, valleys, rise and fall zones and level markers together,
        // which appear and vanish as one group.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("response");
        QTest::addColumn<bool>("points");
        QTest::newRow("Auto") << int(Auto) << 255 << false << true;
        // Manual fades the measured curve and draws the filtered response along with it; both stay
        // visible.
        QTest::newRow("Manual") << int(Manual) << 36 << true << true;
        QTest::newRow("Disable") << int(Disable) << 255 << false << false;
    }
    void modesShapeTheOverlays()
    {
        QFETCH(int, mode);
        QFETCH(int, alpha);
        QFETCH(bool, response);
        QFETCH(bool, points);
        Bench bench;
        bench.editor.setMode(ResponseTimeMode(mode));
        bench.project.add(QStringLiteral("trapezoid"), responseTimePlotTrapezoid(),
                          QColor(Qt::red));
        bench.bind();
        // The zone is placed in Disable as well, so overlays hidden there are the mode's doing and
        // not the result of a missing zone.
        bench.placeZone();
        QwtPlotCurve *measured = measurementCurves(bench.chart).value(0);
        QVERIFY(measured);
        QCOMPARE(measured->pen().color().alpha(), alpha);
        QVERIFY(measured->isVisible());
        QCOMPARE(curve(bench.chart, "Response")->isVisible(), response);
        QCOMPARE(curve(bench.chart, "Peaks")->isVisible(), points);
        QCOMPARE(curve(bench.chart, "Valleys")->isVisible(), points);
        QCOMPARE(zone(bench.chart, "Rise Zone")->isVisible(), points);
        QCOMPARE(zone(bench.chart, "Fall Zone")->isVisible(), points);
        QCOMPARE(levelMarkers(bench.chart, true).size(), points ? 7 : 0);
        // Limits have not been enabled, so this limit marker stays hidden even in Manual.
        QVERIFY(!responseTimePlotItem(bench.chart, "Lo")->isVisible());
        // The band of the step response, 10 % to 90 % of 0..1.
        QwtPlotZoneItem *band = zone(bench.chart, "Step Response Zone");
        // Expected in all three modes, unlike the rise and fall zones, which vanish in Disable.
        QVERIFY(band->isVisible());
        QCOMPARE(band->interval().minValue(), 0.1);
        QCOMPARE(band->interval().maxValue(), 0.9);
        if (response) {
            // The filtered response is the series' length, in milliseconds.
            QCOMPARE(int(curve(bench.chart, "Response")->dataSize()), 110);
            QCOMPARE(curve(bench.chart, "Response")->sample(25).x(), 25.0);
        }
    }

    // The rise and fall zones of the trapezoid, in milliseconds, and the
    // level markers in their colours at the levels of the zone.
    void zonesOfTheChosenPeak()
    {
        Bench bench;
        bench.project.add(QStringLiteral("trapezoid"), responseTimePlotTrapezoid());
        bench.bind();
        bench.placeZone();
        QwtPlotZoneItem *rise = zone(bench.chart, "Rise Zone");
        QwtPlotZoneItem *fall = zone(bench.chart, "Fall Zone");
        QVERIFY(rise->isVisible() && fall->isVisible());
        // The rising edge runs from 20 to 30 ms, so 10 % and 90 % of its height fall at 21 and 29.
        // The falling edge takes 20 ms, from 60 to 80, and passes the same levels in reverse at 62
        // and 78.
        QCOMPARE(rise->interval().minValue(), 21.0);
        QCOMPARE(rise->interval().maxValue(), 29.0);
        QCOMPARE(fall->interval().minValue(), 62.0);
        QCOMPARE(fall->interval().maxValue(), 78.0);
        QCOMPARE(rise->brush().color().alpha(), 20);
        // rgb() leaves the transparency out, so the hue is compared apart from the alpha checked
        // above. The green marker below is picked out the same way.
        QCOMPARE(rise->brush().color().rgb(), QColor(Qt::darkBlue).rgb());
        // Counting makes sure the comparison inside the loop ran: without a green marker it would
        // be skipped unnoticed. The one expected stands at the plateau level, 1.0.
        int green = 0;
        for (QwtPlotMarker *marker : levelMarkers(bench.chart, true)) {
            QCOMPARE(marker->linePen().color().alpha(), 100);
            QCOMPARE(marker->linePen().style(), Qt::DashLine);
            if (marker->linePen().color().rgb() == QColor(Qt::green).rgb()) {
                ++green;
                QCOMPARE(marker->yValue(), 1.0);
            }
        }
        QCOMPARE(green, 1);

        // A zone with nothing measured hides every marker and zone.
        bench.editor.setZone(Pexaro::ResponseTimeZone());
        // The pointers rise and fall are asked again below, which works because the chart hides
        // its zone items and keeps the objects.
        QVERIFY(levelMarkers(bench.chart, true).isEmpty());
        QVERIFY(!rise->isVisible() && !fall->isVisible());
        QVERIFY(!zone(bench.chart, "Window Zone")->isVisible());
    }

    // Manual mode with clipping limits: the limit markers stand at the
    // mapped fractions, and hiding the original response gives the
    // response curve the measurement's colour.
    void manualLimitsAndOriginalResponse()
    {
        Bench bench;
        bench.editor.setMode(Manual);
        bench.project.add(QStringLiteral("levels"),
                          ViewsTesting::series({ 10, 10, 20, 30, 30, 20, 10, 10 }, 0.001, false),
                          QColor(Qt::magenta));
        bench.bind();
        // The limits are fractions of the measured span, here 10 to 30: 10 + 0.25 * 20 = 15 for
        // the lower marker and 10 + 0.75 * 20 = 25 for the upper.
        bench.editor.setLimitsEnabled(true);
        bench.editor.setLevelLowerLimit(0.25);
        bench.editor.setLevelUpperLimit(0.75);
        auto *low = static_cast<QwtPlotMarker *>(responseTimePlotItem(bench.chart, "Lo"));
        auto *high = static_cast<QwtPlotMarker *>(responseTimePlotItem(bench.chart, "Hi"));
        QVERIFY(low->isVisible() && high->isVisible());
        QCOMPARE(low->yValue(), 15.0);
        QCOMPARE(high->yValue(), 25.0);
        QwtPlotCurve *measured = measurementCurves(bench.chart).value(0);
        QwtPlotCurve *response = curve(bench.chart, "Response");
        // Dark gray applies while the measurement is drawn as well. Once that is hidden, the
        // response takes over its magenta.
        QCOMPARE(response->pen().color(), QColor(Qt::darkGray));
        bench.editor.setOriginalResponseVisible(false);
        QVERIFY(!measured->isVisible());
        QCOMPARE(response->pen().color().rgb(), QColor(Qt::magenta).rgb());
        bench.editor.setLimitsEnabled(false);
        QVERIFY(!low->isVisible() && !high->isVisible());
    }

    // The user drags an interval: it is shaded, the transition inside is
    // measured and labelled; right to left gives the same; a click without
    // a drag does nothing; a right-click clears it.
    void draggedIntervalIsMeasured()
    {
        Bench bench;
        bench.editor.setMode(Manual);
        bench.project.add(QStringLiteral("trapezoid"), responseTimePlotTrapezoid(),
                          QColor(Qt::red));
        bench.bind();
        bench.show();
        QwtPlotZoneItem *selection = zone(bench.chart, "Manual Selection Zone");
        QwtPlotZoneItem *response = zone(bench.chart, "Manual Response Zone");
        auto *label
            = static_cast<QwtPlotMarker *>(responseTimePlotItem(bench.chart, "Manual Label"));
        // Milliseconds covered by one pixel, taken from two neighbouring positions and used as the
        // unit of tolerance below.
        double const pixelWidth
            = std::abs(responseTimePlotPlotOf(bench.chart)->invTransform(QwtPlot::xBottom, 1)
                       - responseTimePlotPlotOf(bench.chart)->invTransform(QwtPlot::xBottom, 0));

        // The span from 12 to 45 ms holds the whole rise, 20 to 30, and ends before the fall at
        // 60, so one transition lies inside. The second pass drags over the zone left by the first
        // and must end in the same ordered interval.
        for (bool backwards : { false, true }) {
            int const a = bench.pixel(12.0);
            int const b = bench.pixel(45.0);
            backwards ? bench.drag(b, a) : bench.drag(a, b);
            QVERIFY(selection->isVisible());
            QVERIFY(qAbs(selection->interval().minValue() - 12.0) <= 2 * pixelWidth);
            QVERIFY(qAbs(selection->interval().maxValue() - 45.0) <= 2 * pixelWidth);
            // The zone is in milliseconds and the editor's range in seconds. Both come from the
            // same drag, so no pixel tolerance is needed here.
            QCOMPARE(bench.editor.customRangeStart(), selection->interval().minValue() / 1000.0);
            QVERIFY(response->isVisible());
            QVERIFY(label->isVisible());
            QString const text = label->label().text();
            QVERIFY2(text.endsWith(QLatin1String(" msecs.")), qPrintable(text));
            // 10 % to 90 % of a 10 ms linear rise.
            double const shown = text.section(QLatin1Char(' '), 0, 0).toDouble();
            QVERIFY2(qAbs(shown - 8.0) <= 1.0, qPrintable(text));
            QVERIFY(response->interval().minValue() >= 20.0);
            QVERIFY(response->interval().maxValue() <= 30.0);
            // The label stands at the right end of the measured transition, not at the end of the
            // dragged interval.
            QCOMPARE(label->xValue(), response->interval().maxValue());
            // The label stands inside the canvas.
            QwtScaleMap const yMap = responseTimePlotPlotOf(bench.chart)->canvasMap(QwtPlot::yLeft);
            // The map turns the label's amplitude into a canvas pixel, so 0 and the canvas height
            // are the borders to stay between.
            double const labelPixel = yMap.transform(label->yValue());
            QVERIFY(labelPixel > 0
                    && labelPixel < responseTimePlotPlotOf(bench.chart)->canvas()->height());
        }
        QVERIFY(bench.chart.image().save(
            ViewsTesting::screenshotPath("temporalviews-responsetimeplot-manual.png")));

        // A click without moving: the interval stays as it was.
        QwtInterval const before = selection->interval();
        // 70 ms lies outside the dragged interval, so a click that moved or resized the zone would
        // show in the comparison.
        QTest::mouseClick(responseTimePlotPlotOf(bench.chart)->canvas(), Qt::LeftButton,
                          Qt::NoModifier, QPoint(bench.pixel(70.0), 50));
        QCOMPARE(selection->interval(), before);

        // A right-click clears the manual zone; the editor keeps its range.
        QTest::mouseClick(responseTimePlotPlotOf(bench.chart)->canvas(), Qt::RightButton,
                          Qt::NoModifier, QPoint(bench.pixel(70.0), 50));
        QVERIFY(!selection->isVisible() && !response->isVisible() && !label->isVisible());
        QVERIFY(bench.editor.customRangeEnd() > 0.0);

        // A new calculation clears it too.
        bench.drag(bench.pixel(12.0), bench.pixel(45.0));
        QVERIFY(selection->isVisible());
        // The noise level has no link to the drag itself, but changing it recalculates the
        // response, and the zone measured before that has to go.
        bench.editor.setNoiseLevel(0.1);
        QVERIFY(!selection->isVisible());
    }

    // Removing the drawn row clears the editor, every overlay, the manual
    // zone and the axis title.
    void removingTheCurrentRowClearsEverything()
    {
        Bench bench;
        bench.editor.setMode(Manual);
        auto series = QSharedPointer<Spectrane::Temporal>(
            new Spectrane::Temporal(0.001, trapezoidSamples(), 0.0, 0.0, 1.0, 1));
        bench.project.add(QStringLiteral("lux"), series);
        bench.bind();
        bench.placeZone();
        // The title has to start as something other than Amplitude, or its return to the default
        // after the removal would prove nothing.
        QCOMPARE(responseTimePlotYTitle(bench.chart), QStringLiteral("Illuminance (lux)"));
        // Puts the manual zone up directly, so no window has to be exposed and no mouse played.
        bench.chart.showManualZone(12.0, 45.0);
        QVERIFY(zone(bench.chart, "Manual Selection Zone")->isVisible());
        bench.project.remove(0);
        // Removal has to take effect within the call, while a new row is waited for in the
        // single-mode test.
        QVERIFY(!bench.editor.temporal());
        QVERIFY(measurementCurves(bench.chart).isEmpty());
        QCOMPARE(responseTimePlotYTitle(bench.chart), QStringLiteral("Amplitude"));
        // The same picture as in a newly built chart: grid and hint visible, the remaining items
        // hidden.
        for (QwtPlotItem *i : responseTimePlotPlotOf(bench.chart)->itemList())
            QCOMPARE(i->isVisible(),
                     i->rtti() == QwtPlotItem::Rtti_PlotGrid
                         || i->rtti() == QwtPlotItem::Rtti_PlotTextLabel);
        QVERIFY(!bench.chart.hintText().isEmpty());
    }

    // All rows faint, no overlays, the editor empty; the current row is
    // drawn black and the previous one takes its colour back.
    void multipleModeHighlightsTheCurrentRow()
    {
        Bench bench;
        bench.project.add(QStringLiteral("a"), responseTimePlotTrapezoid(), QColor(Qt::red));
        bench.project.add(QStringLiteral("b"), responseTimePlotTrapezoid(), QColor(Qt::blue));
        bench.bind();
        // Switching after bind() takes the chart from one drawn row to both, and it has to take
        // back the series it already gave to the editor.
        bench.chart.setTemporalMode(MultipleMode);
        QList<QwtPlotCurve *> curves = measurementCurves(bench.chart);
        QCOMPARE(curves.size(), 2);
        for (QwtPlotCurve *c : curves)
            QCOMPARE(c->pen().color().alpha(), 36);
        QVERIFY(!bench.editor.temporal());
        QVERIFY(!curve(bench.chart, "Peaks")->isVisible());
        QVERIFY(bench.selection.isRowSelected(1, QModelIndex()));

        // Row 0 is made current and then left, so that its way back from black to red is
        // exercised. Going straight to row 1 would leave row 0 in its initial faint colour.
        bench.selection.setCurrentIndex(bench.project.model->index(0, 0),
                                        QItemSelectionModel::ClearAndSelect);
        bench.selection.setCurrentIndex(bench.project.model->index(1, 0),
                                        QItemSelectionModel::ClearAndSelect);
        // Colours are gathered and searched because the order of plot items need not follow the
        // rows. QColor equality includes alpha, so the red expected here is opaque, not the faint
        // one from the start.
        QList<QColor> colours;
        for (QwtPlotCurve *c : measurementCurves(bench.chart))
            colours << c->pen().color();
        QVERIFY(colours.contains(QColor(Qt::black)));
        QVERIFY(colours.contains(QColor(Qt::red)));

        // A colour change reaches its curve at once, faint in this mode.
        bench.project.project->measurements().at(0)->setColor(QColor(Qt::green));
        colours.clear();
        for (QwtPlotCurve *c : measurementCurves(bench.chart))
            colours << c->pen().color();
        QVERIFY(colours.contains(QColor(0, 255, 0, 36)));

        // Back in single mode the chart returns to one curve and refills the editor that the
        // earlier switch had emptied.
        bench.chart.setTemporalMode(SingleMode);
        QCOMPARE(measurementCurves(bench.chart).size(), 1);
        QVERIFY(bench.editor.temporal());
    }

    // Scale kinds rebuild, limits only redraw; a custom range is kept
    // while the axis scales itself.
    void axisScales()
    {
        Bench bench;
        bench.project.add(QStringLiteral("a"), responseTimePlotTrapezoid());
        bench.bind();
        // The pointer serves as an identity: if it is unchanged after both limits are set, the
        // curve was not rebuilt. The range 10 to 60 is merely stored until the custom scale is
        // chosen.
        QwtPlotCurve *before = measurementCurves(bench.chart).value(0);
        bench.chart.setMinimumXScale(10.0);
        bench.chart.setMaximumXScale(60.0);
        QCOMPARE(measurementCurves(bench.chart).value(0), before);
        QVERIFY(responseTimePlotPlotOf(bench.chart)->axisAutoScale(QwtPlot::xBottom));
        bench.chart.setTemporalXAxisScale(CustomScale);
        QVERIFY(!responseTimePlotPlotOf(bench.chart)->axisAutoScale(QwtPlot::xBottom));
        QCOMPARE(responseTimePlotPlotOf(bench.chart)->axisScaleDiv(QwtPlot::xBottom).lowerBound(),
                 10.0);
        QCOMPARE(responseTimePlotPlotOf(bench.chart)->axisScaleDiv(QwtPlot::xBottom).upperBound(),
                 60.0);
        bench.chart.setTemporalXAxisScale(AutoScale);
        QVERIFY(responseTimePlotPlotOf(bench.chart)->axisAutoScale(QwtPlot::xBottom));
        QCOMPARE(bench.chart.minimumXScale(), 10.0);
        bench.chart.setTemporalYAxisScale(CustomScale);
        // The Y limits have not been touched, so this is the default upper bound.
        QCOMPARE(responseTimePlotPlotOf(bench.chart)->axisScaleDiv(QwtPlot::yLeft).upperBound(),
                 1000.0);
        // The changes of scale kind rebuilt the chart, and the editor must not lose its series
        // over that.
        QVERIFY(bench.editor.temporal());
        // A NaN is never equal to the stored value, and is not a crash.
        bench.chart.setMaximumYScale(std::numeric_limits<double>::quiet_NaN());
    }

    // Damaged or degenerate series give empty or short curves, and the
    // editor's overlays stay within the samples.
    void degenerateSeries_data()
    {
        QTest::addColumn<QVector<double>>("samples");
        QTest::addColumn<double>("interval");
        // The expected length of the measurement curve, which can be shorter than the input.
        QTest::addColumn<int>("points");
        double const nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("empty") << QVector<double>() << 0.001 << 0;
        QTest::newRow("one sample") << QVector<double>({ 5.0 }) << 0.001 << 1;
        // Without spacing the four samples share one x position, yet none is dropped.
        QTest::newRow("zero interval") << QVector<double>({ 1, 3, 1, 3 }) << 0.0 << 4;
        // The two NaN samples are left out, so the curve keeps 1 and 3.
        QTest::newRow("not a number") << QVector<double>({ 1, nan, 3, nan }) << 0.001 << 2;
    }
    void degenerateSeries()
    {
        QFETCH(QVector<double>, samples);
        QFETCH(double, interval);
        QFETCH(int, points);
        // A new Bench for each mode keeps zones and selections of one pass out of the next.
        for (ResponseTimeMode mode : { Auto, Manual, Disable }) {
            Bench bench;
            bench.editor.setMode(mode);
            bench.editor.setCurrentFilter(MovingWindowAverage);
            bench.project.add(QStringLiteral("odd"),
                              ViewsTesting::series(samples, interval, false));
            bench.project.addPlain(QStringLiteral("plain"));
            bench.bind();
            // The plain row is the last: no curve, the editor emptied.
            QVERIFY(measurementCurves(bench.chart).isEmpty());
            QVERIFY(!bench.editor.temporal());
            // bind() settled on the plain row, so the damaged series has to be chosen explicitly.
            bench.selection.setCurrentIndex(bench.project.model->index(0, 0),
                                            QItemSelectionModel::ClearAndSelect);
            // A series without samples still gets a curve, with no points in it, while the plain
            // row gets no curve at all.
            QCOMPARE(int(measurementCurves(bench.chart).value(0)->dataSize()), points);
            // These calls feed the overlays with input that may hold no peak, no second sample or
            // no duration. Getting through them is part of the check.
            bench.placeZone();
            bench.chart.showManualZone(0.0, 10.0);
            QVERIFY(int(curve(bench.chart, "Peaks")->dataSize()) <= samples.size());
            QVERIFY(!bench.chart.image().isNull());
        }
    }
};

// A Q_OBJECT class defined in a source file needs the .moc include in that same file, after the
// class.
VISTREL_TEST(TestResponseTimePlot)
#include "tst_responsetimeplot.moc"
