/*
 * Feeds small projects of known series to a FlickerPlot and reads the result back from the Qwt
 * items attached to its plot: curves, markers, grid and titles. The helpers tell the items apart
 * by pen style and title, since the chart itself is asked only for its plot widget. Most expected
 * values follow by hand from the samples; the last test counts pixels in the rendered image
 * instead. Insertion is the one change that needs the event loop to run before the chart can be
 * checked.
 */
#include "screenshots.h"
#include "temporalseries.h"

#include <pexaro/views/temporal/flickerplot.h>

#include <testsupport/testregistry.h>

#include <corvane/model/imeasurement.h>
#include <spectrane/temporal/dspfilter.h>
#include <spectrane/temporal/flicker.h>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_text.h>

#include <QItemSelectionModel>
#include <QTest>

#include <cmath>

using namespace Pexaro;
using ViewsTesting::TemporalProject;

namespace {

// The cast is unchecked: it relies on the chart's plot widget being a QwtPlot, and the other
// helpers rely on this one.
QwtPlot *plotOf(FlickerPlot const &chart)
{
    return static_cast<QwtPlot *>(chart.plotWidget());
}

// The measurement curves (solid) and the companion curve (dashed).
QList<QwtPlotCurve *> curves(FlickerPlot const &chart, bool companion = false)
{
    QList<QwtPlotCurve *> list;
    for (QwtPlotItem *item : plotOf(chart)->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        auto *curve = static_cast<QwtPlotCurve *>(item);
        // Comparing the two flags picks the dashed curves when `companion` is true and the
        // remaining ones when it is false.
        if ((curve->pen().style() == Qt::DashLine) == companion)
            list << curve;
    }
    return list;
}

// QList::value() gives null when there is no dashed curve, so callers that dereference the result
// rely on the chart having one even while it is hidden.
QwtPlotCurve *companion(FlickerPlot const &chart)
{
    return curves(chart, true).value(0);
}

// Finds a marker by its title, hidden or not; null when no marker bears it. The tests dereference
// the result directly, so a changed title ends in a crash rather than a failed comparison.
QwtPlotMarker *marker(FlickerPlot const &chart, QString const &title)
{
    for (QwtPlotItem *item : plotOf(chart)->itemList(QwtPlotItem::Rtti_PlotMarker))
        if (item->title().text() == title)
            return static_cast<QwtPlotMarker *>(item);
    return nullptr;
}

QString yTitle(FlickerPlot const &chart)
{
    return plotOf(chart)->axisTitle(QwtPlot::yLeft).text();
}

// Copies the samples out, so the list stays valid when the chart replaces its curve.
QVector<QPointF> points(QwtPlotCurve const *curve)
{
    QVector<QPointF> list;
    for (size_t i = 0; i < curve->dataSize(); ++i)
        list << curve->sample(int(i));
    return list;
}

// Type 1 (low pass), order 2, cutoff 200 Hz and bandwidth 800.
Spectrane::DigitalFilterPtr lowPass()
{
    return Spectrane::DigitalFilterPtr(new Spectrane::DSPFilter(2, 1, 2, 200.0, 800.0));
}

} // namespace

// The flicker chart: time and frequency domains, one or all measurements,
// level markers and the unfiltered companion curve.
class TestFlickerPlot : public QObject
{
    Q_OBJECT

private slots:
    // The markers and the companion curve exist from the start and are merely hidden, while
    // measurement curves appear only with data.
    void newChartIsEmpty()
    {
        FlickerPlot chart;
        QCOMPARE(plotOf(chart)->title().text(), QStringLiteral("Temporal"));
        QCOMPARE(plotOf(chart)->axisTitle(QwtPlot::xBottom).text(),
                 QStringLiteral("Time (msecs.)"));
        QCOMPARE(yTitle(chart), QStringLiteral("Amplitude"));
        auto *grid = static_cast<QwtPlotGrid *>(
            plotOf(chart)->itemList(QwtPlotItem::Rtti_PlotGrid).value(0));
        QVERIFY(grid && grid->isVisible());
        QCOMPARE(grid->majorPen().style(), Qt::DashLine);
        QCOMPARE(grid->majorPen().color(), QColor(200, 200, 255, 125));
        QVERIFY(curves(chart).isEmpty());
        QVERIFY(!companion(chart)->isVisible());
        for (char const *title : { "Minimum", "Maximum", "Average" })
            QVERIFY(!marker(chart, QString::fromLatin1(title))->isVisible());
        // The empty chart says what to capture.
        QVERIFY2(chart.hintText().startsWith(QStringLiteral("No flicker measurement to show.")),
                 qPrintable(chart.hintText()));
    }

    // The eight samples are two periods of 2, 4, 6, 4 at 0.001 s. Sample 2 therefore lies at 2 *
    // 0.001 s = 2 ms with the value 6, which is the point compared below.
    void markersAtTheExtremes()
    {
        TemporalProject project;
        // Illuminance between 2 and 6.
        project.add(
            QStringLiteral("A"),
            QSharedPointer<Spectrane::Temporal>(new Spectrane::Flicker(
                0.001, { 2.0, 4.0, 6.0, 4.0, 2.0, 4.0, 6.0, 4.0 }, 0.0, 0.0, 1000.0, 1.0, 1)));
        FlickerPlot chart;
        chart.setModel(project.model.get());
        QCOMPARE(curves(chart).size(), 1);
        QVERIFY(chart.hintText().isEmpty());
        QCOMPARE(marker(chart, QStringLiteral("Minimum"))->yValue(), 2.0);
        QCOMPARE(marker(chart, QStringLiteral("Maximum"))->yValue(), 6.0);
        // The samples add up to 32, and 32 / 8 = 4.
        QCOMPARE(marker(chart, QStringLiteral("Average"))->yValue(), 4.0);
        QVERIFY(marker(chart, QStringLiteral("Average"))->isVisible());
        QCOMPARE(marker(chart, QStringLiteral("Minimum"))->linePen().color(),
                 QColor(255, 0, 0, 100));
        QCOMPARE(yTitle(chart), QStringLiteral("Illuminance (lux)"));
        // Times in milliseconds.
        QCOMPARE(points(curves(chart).first()).value(2), QPointF(2.0, 6.0));

        // The markers describe amplitudes over time and mean nothing on a frequency axis, so the
        // switch hides them and changes both titles.
        chart.setTemporalDomain(FrequencyDomain);
        QVERIFY(!marker(chart, QStringLiteral("Minimum"))->isVisible());
        QCOMPARE(plotOf(chart)->title().text(), QStringLiteral("Flicker"));
        QCOMPARE(yTitle(chart), QStringLiteral("Level"));
    }

    // The limits belong to the measurement, not to the chart. With limits 0 and 0 the largest
    // sample counts as 100 %, so 40 / 40 gives 100.
    void normalizedScale_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("title");
        // Samples 10 and 40: the point checked is the sample 40.
        QTest::newRow("limits 0 and 0: maximum amplitude")
            << 0.0 << 0.0 << int(SingleMode) << 100.0 << "Normalized Amplitude (%)";
        // (40 - 20) / (60 - 20) = 0.5, which is 50 %.
        QTest::newRow("limits 20 and 60")
            << 20.0 << 60.0 << int(SingleMode) << 50.0 << "Normalized Amplitude (%)";
        // Equal limits leave a span of 0 that cannot be divided by, so the sample stays 40. The
        // title follows the chosen scale and still names a percentage.
        QTest::newRow("equal limits: raw")
            << 5.0 << 5.0 << int(SingleMode) << 40.0 << "Normalized Amplitude (%)";
        // Limits differ from one measurement to the next, so the chart does not normalize when it
        // shows several.
        QTest::newRow("multiple: raw, plain title")
            << 20.0 << 60.0 << int(MultipleMode) << 40.0 << "Amplitude";
    }
    void normalizedScale()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(int, mode);
        TemporalProject project;
        project.add(QStringLiteral("A"),
                    QSharedPointer<Spectrane::Temporal>(new Spectrane::Flicker(
                        0.001, { 10.0, 40.0, 10.0, 40.0 }, lower, upper, 1000.0)));
        FlickerPlot chart;
        // Mode and scale are set before the model, so the first drawing already uses them.
        chart.setTemporalMode(static_cast<TemporalMode>(mode));
        chart.setTemporalYAxisScale(NormalizedScale);
        chart.setModel(project.model.get());
        QCOMPARE(curves(chart).size(), 1);
        // QTEST compares with the column of that name in the current data row, which is why
        // `expected` and `title` are not fetched above.
        QTEST(points(curves(chart).first()).value(1).y(), "expected");
        QTEST(yTitle(chart), "title");
        // In single mode the normalized scale fixes the axis range, even in the row whose samples
        // stay raw. Multiple mode leaves the axis to scale itself.
        QCOMPARE(plotOf(chart)->axisAutoScale(QwtPlot::yLeft), mode == MultipleMode);
    }

    // Two measurements are drawn, but only the sine carries a flicker analysis. The plain series
    // still gets a curve, so the number of curves alone would not show whether a spectrum was
    // drawn.
    void frequencyDomainDrawsTheSpectrum()
    {
        TemporalProject project;
        project.add(QStringLiteral("sine"), ViewsTesting::sine(0.0, 100.0, 120.0, 4096, 40960.0));
        project.add(QStringLiteral("plain"),
                    ViewsTesting::series({ 1.0, 2.0, 3.0, 4.0 }, 0.001, false));
        FlickerPlot chart;
        chart.setTemporalDomain(FrequencyDomain);
        chart.setTemporalMode(MultipleMode);
        chart.setModel(project.model.get());
        QList<QwtPlotCurve *> const drawn = curves(chart);
        QCOMPARE(drawn.size(), 2);
        auto const *flicker = dynamic_cast<Spectrane::Flicker const *>(
            chart.temporal(project.model->index(0, 0), true).data());
        QVERIFY(flicker);
        int withData = 0;
        for (QwtPlotCurve *curve : drawn) {
            if (curve->dataSize() == 0)
                continue;
            ++withData;
            // Frequencies and amplitudes are separate lists, and a point needs one of both, so the
            // shorter list sets the length of the curve.
            QCOMPARE(
                int(curve->dataSize()),
                std::min(flicker->frequencies().size(), flicker->frequencyAmplitudes().size()));
            // The highest bin sits at the sine's frequency.
            QPointF top;
            // The bin at 0 Hz is left out because it holds the mean level. For a sine between 0
            // and 100 that is about 50 and could outweigh the peak being looked for.
            for (QPointF const &p : points(curve))
                if (p.x() > 0.0 && p.y() > top.y())
                    top = p;
            // Accepts a peak from 110 to 130 Hz, as the spectrum has values only at its bins.
            QVERIFY2(std::fabs(top.x() - 120.0) <= 10.0, qPrintable(QString::number(top.x())));
        }
        // A series without flicker analysis gives an empty curve.
        QCOMPARE(withData, 1);
    }

    // A filter of type 0 is an object and not null, yet it must count as no filter: the chart has
    // to look at the type as well as the pointer.
    void companionCurveUnderAValidFilter_data()
    {
        QTest::addColumn<Spectrane::DigitalFilterPtr>("filter");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no filter") << Spectrane::DigitalFilterPtr() << false;
        QTest::newRow("type none")
            << Spectrane::DigitalFilterPtr(new Spectrane::DSPFilter(2, 0)) << false;
        QTest::newRow("low pass") << lowPass() << true;
    }
    void companionCurveUnderAValidFilter()
    {
        QFETCH(Spectrane::DigitalFilterPtr, filter);
        QFETCH(bool, shown);
        TemporalProject project;
        // Kept here so that the companion curve can be compared with the samples as they went in.
        QSharedPointer<Spectrane::Temporal> const raw
            = ViewsTesting::sine(0.0, 100.0, 120.0, 1024, 40960.0);
        project.add(QStringLiteral("A"), raw);
        FlickerPlot chart;
        chart.setModel(project.model.get());
        // The filter arrives after the model, so the chart has to update a drawing it already has.
        chart.setFlickerFilter(filter);
        QCOMPARE(companion(chart)->isVisible(), shown);
        if (shown) {
            // The companion shows the unfiltered series in full: as many points as there are raw
            // samples, with equal values. Sample 10 stands for the rest.
            QCOMPARE(int(companion(chart)->dataSize()), raw->timeAmplitudes().size());
            QCOMPARE(companion(chart)->sample(10).y(), raw->timeAmplitudes().at(10));
            QCOMPARE(companion(chart)->pen().color(), QColor(Qt::darkGray));
        }
    }

    // The current row's curve is black and the others keep their measurement's colour. The
    // highlight follows the current index, not the selection.
    void multipleModeHighlightsTheCurrentRow()
    {
        TemporalProject project;
        project.add(QStringLiteral("A"), ViewsTesting::sine(0, 10, 50, 256, 4096), Qt::red);
        project.add(QStringLiteral("B"), ViewsTesting::sine(0, 20, 50, 256, 4096), Qt::green);
        project.addPlain(QStringLiteral("no temporal"));
        QItemSelectionModel selection(project.model.get());
        FlickerPlot chart;
        chart.setTemporalMode(MultipleMode);
        chart.setSelectionModel(&selection);
        chart.setModel(project.model.get());
        // Three rows but two curves: the row without temporal data is passed over.
        QCOMPARE(curves(chart).size(), 2);
        // The last row drawn is selected, without signals.
        QVERIFY(selection.isRowSelected(2, QModelIndex()));

        // NoUpdate moves the current index and leaves the selection alone, so a colour change here
        // can only come from the current row.
        selection.setCurrentIndex(project.model->index(0, 0), QItemSelectionModel::NoUpdate);
        // Looks the curves up anew on each call, so it holds no pointer to a curve that the chart
        // may have replaced.
        auto colours = [&chart] {
            QList<QColor> list;
            for (QwtPlotCurve *curve : curves(chart))
                list << curve->pen().color();
            return list;
        };
        QVERIFY(colours().contains(QColor(Qt::black)));
        QVERIFY(colours().contains(QColor(Qt::green)));
        // Row 0 gets its red back and row 1 turns from green to black, which shows that the old
        // highlight is undone.
        selection.setCurrentIndex(project.model->index(1, 0), QItemSelectionModel::NoUpdate);
        QVERIFY(colours().contains(QColor(Qt::red)));
        QVERIFY(colours().contains(QColor(Qt::black)));

        // A changed measurement is recoloured, the highlight goes.
        project.project->measurements().at(1)->setColor(Qt::magenta);
        // Measurement 1 is the highlighted one. Its new colour replaces the black, and no other
        // curve takes the highlight over.
        QVERIFY(colours().contains(QColor(Qt::magenta)));
        QVERIFY(!colours().contains(QColor(Qt::black)));
    }

    // In single mode the chart moves on to a newly inserted measurement, but not within the
    // insertion itself: the drawing waits until control is back in the event loop.
    void insertedRowsAreDrawnAfterTheInserter()
    {
        TemporalProject project;
        project.add(QStringLiteral("A"), ViewsTesting::sine(2, 6, 50, 256, 4096));
        FlickerPlot chart;
        chart.setModel(project.model.get());
        QCOMPARE(curves(chart).size(), 1);
        project.add(QStringLiteral("B"), ViewsTesting::sine(20, 60, 50, 256, 4096));
        // Still the old curve until the event loop runs.
        QCOMPARE(marker(chart, QStringLiteral("Maximum"))->yValue(),
                 chart.temporal(project.model->index(0, 0), false)->maximumAmplitude());
        // QTRY_COMPARE runs the event loop while it repeats the comparison, which lets the
        // postponed drawing happen. A plain QCOMPARE would still see the old maximum.
        QTRY_COMPARE(marker(chart, QStringLiteral("Maximum"))->yValue(),
                     chart.temporal(project.model->index(1, 0), false)->maximumAmplitude());
        // The new measurement's curve has replaced the old one instead of joining it.
        QCOMPARE(curves(chart).size(), 1);

        // Removing the row the markers describe hides them.
        project.remove(1);
        // Removal takes effect at once, without the event loop. Measurement A is still in the
        // project, but the chart does not fall back to it: curve, markers and axis title return to
        // the empty state.
        QVERIFY(!marker(chart, QStringLiteral("Maximum"))->isVisible());
        QVERIFY(curves(chart).isEmpty());
        QCOMPARE(yTitle(chart), QStringLiteral("Amplitude"));
    }

    // Damaged or degenerate series draw nothing wrong and never hang.
    void degenerateSeries_data()
    {
        QTest::addColumn<QVector<double>>("samples");
        QTest::addColumn<double>("interval");
        // The number of points expected in the time domain; -1 where the test sets no number and
        // only asks for finite points.
        QTest::addColumn<int>("drawable");
        QTest::newRow("empty") << QVector<double>() << 0.001 << 0;
        QTest::newRow("one sample") << QVector<double> { 5.0 } << 0.001 << 1;
        QTest::newRow("zero interval") << QVector<double> { 1.0, 2.0, 3.0 } << 0.0 << -1;
        QTest::newRow("NaN samples")
            << QVector<double> { 1.0, qQNaN(), 3.0, qInf() } << 0.001 << -1;
    }
    void degenerateSeries()
    {
        QFETCH(QVector<double>, samples);
        QFETCH(double, interval);
        QFETCH(int, drawable);
        // Each row is run four times: with and without flicker analysis, in both domains.
        for (bool analysed : { false, true }) {
            TemporalProject project;
            project.add(QStringLiteral("bad"), ViewsTesting::series(samples, interval, analysed));
            for (int domain : { int(TimeDomain), int(FrequencyDomain) }) {
                FlickerPlot chart;
                chart.setTemporalDomain(static_cast<TemporalDomain>(domain));
                // Normalizing divides by a span or a maximum, one more step at which an odd series
                // could yield infinite values.
                chart.setTemporalYAxisScale(NormalizedScale);
                chart.setModel(project.model.get());
                chart.setFlickerFilter(lowPass());
                // Both the filtered curves and the companion are searched, because a NaN can reach
                // either.
                for (QwtPlotCurve *curve : curves(chart) + curves(chart, true))
                    for (QPointF const &p : points(curve))
                        QVERIFY(std::isfinite(p.x()) && std::isfinite(p.y()));
                // An empty series may give no curve or a curve without points; both pass.
                if (drawable >= 0 && domain == TimeDomain && !curves(chart).isEmpty())
                    QCOMPARE(int(curves(chart).first()->dataSize()), drawable);
                // Rendering takes the series through Qwt's scaling and painting too, where a bad
                // range would do its harm.
                QVERIFY(!chart.image().isNull());
            }
        }
    }

    void screenshots()
    {
        TemporalProject project;
        project.add(QStringLiteral("A"), ViewsTesting::sine(10.0, 90.0, 120.0, 1024, 40960.0),
                    QColor(200, 40, 40));
        FlickerPlot chart;
        chart.resize(800, 500);
        chart.setModel(project.model.get());
        chart.setFlickerFilter(lowPass());
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // What the user sees in either domain: the measurement's curve, in
        // its colour, across the chart.
        auto curvePixels = [](QImage const &image) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    QColor const c = image.pixelColor(x, y);
                    // The comparison adds 0 or 1. Counted are pixels with red from 161 to 239 and
                    // with green and blue below 90, which is around the curve's (200, 40, 40). The
                    // dark gray companion curve, with 128 in each channel, is not counted.
                    count += qAbs(c.red() - 200) < 40 && c.green() < 90 && c.blue() < 90;
                }
            return count;
        };
        QImage const time = chart.image();
        QVERIFY(time.save(ViewsTesting::screenshotPath("temporalviews-flickerplot-time.png")));
        // The bound is far below what a curve across an 800 pixel wide chart covers, so it tells a
        // drawn curve from a missing one without depending on exact rendering.
        QVERIFY2(curvePixels(time) > 200, qPrintable(QString::number(curvePixels(time))));
        chart.setTemporalDomain(FrequencyDomain);
        // The image is taken straight after the switch, with no event loop in between, so the
        // chart must have redrawn by then.
        QImage const frequency = chart.image();
        QVERIFY(frequency.save(
            ViewsTesting::screenshotPath("temporalviews-flickerplot-frequency.png")));
        QVERIFY2(curvePixels(frequency) > 100, qPrintable(QString::number(curvePixels(frequency))));
    }
};

VISTREL_TEST(TestFlickerPlot)
#include "tst_flickerplot.moc"
