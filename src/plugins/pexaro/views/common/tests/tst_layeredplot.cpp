// A plot that keeps the picture of its lower items between paints shows,
// after points appended in steps and after any other change, what a plain
// Qwt plot of the same items shows when it draws everything at once.
#include <pexaro/views/common/appendingscattercurve.h>
#include <pexaro/views/common/layeredplot.h>

#include <testsupport/testregistry.h>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_shapeitem.h>
#include <qwt_symbol.h>
#include <qwt_text.h>

#include <QTest>

#include <functional>

using Pexaro::Internal::AppendingScatterCurve;
using Pexaro::Internal::LayeredPlot;

namespace {

QSize const plotSize(420, 360);

// The same items on either plot: a filled shape and a grid under the
// points, labels and a marker over them (some labels stand where points
// fall), the points as half-transparent crosses so that a cross drawn twice
// shows darker.
struct Chart
{
    QwtPlot *plot = nullptr;
    QwtPlotCurve *points = nullptr;
    QwtPlotGrid *grid = nullptr;
    QwtPlotShapeItem *shape = nullptr;
};

void populate(Chart &chart)
{
    QwtPlot *plot = chart.plot;
    plot->setAxisScale(QwtPlot::xBottom, 0.0, 100.0);
    plot->setAxisScale(QwtPlot::yLeft, 0.0, 100.0);
    chart.shape = new QwtPlotShapeItem;
    chart.shape->setPolygon(QPolygonF({ { 10, 10 }, { 90, 20 }, { 50, 90 } }));
    chart.shape->setBrush(QColor(120, 200, 120));
    chart.shape->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    chart.shape->attach(plot);
    chart.grid = new QwtPlotGrid;
    chart.grid->setPen(QPen(QColor(200, 200, 255, 125), 1.0, Qt::DashLine));
    chart.grid->attach(plot);
    chart.points->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    chart.points->setSymbol(
        new QwtSymbol(QwtSymbol::XCross, QBrush(Qt::gray), QPen(QColor(0, 0, 0, 90)), QSize(6, 6)));
    chart.points->attach(plot);
    for (int i = 0; i < 6; ++i) {
        auto *label = new QwtPlotMarker;
        QwtText text(QStringLiteral("label %1").arg(i));
        text.setColor(Qt::darkBlue);
        label->setLabel(text);
        label->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setValue(10.0 + 15.0 * i, 20.0 + 12.0 * i);
        label->attach(plot);
    }
    auto *marker = new QwtPlotMarker;
    marker->setSymbol(
        new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::red), QPen(Qt::red), QSize(9, 9)));
    marker->setValue(50.0, 50.0);
    marker->attach(plot);
    plot->resize(plotSize);
    plot->show();
}

// Points over and beyond the axes: `distinct` places on a lattice, taken in
// turn, so that every place after the first round is a repeat of a pixel
// drawn before; every seventh point lies outside the canvas.
QVector<QPointF> samples(int count, int distinct)
{
    QVector<QPointF> points;
    for (int i = 0; i < count; ++i) {
        int const k = i % distinct;
        if (i % 7 == 6)
            points << QPointF(-20.0 - k, 140.0);
        else
            points << QPointF(3.0 + (k * 37) % 95, 3.0 + (k * 53) % 95);
    }
    return points;
}

QImage shown(QwtPlot *plot)
{
    return plot->canvas()->grab().toImage();
}

} // namespace

Q_DECLARE_METATYPE(std::function<void(Chart &)>)

class TestLayeredPlot : public QObject
{
    Q_OBJECT

private slots:
    void appendedPointsMatchAPlainPlot_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("distinct");
        QTest::addColumn<int>("batch");
        QTest::newRow("one per paint, all different") << 90 << 90 << 1;
        QTest::newRow("one per paint, repeats") << 90 << 25 << 1;
        // Qwt maps and weeds 500 points at a time: batches that straddle
        // those chunks, with repeats inside one chunk and across two.
        QTest::newRow("batches across chunks, repeats") << 1130 << 300 << 37;
        QTest::newRow("one batch after a chunk's end") << 1020 << 1020 << 510;
    }
    void appendedPointsMatchAPlainPlot()
    {
        QFETCH(int, count);
        QFETCH(int, distinct);
        QFETCH(int, batch);
        QVector<QPointF> const all = samples(count, distinct);

        Chart plain { new QwtPlot, new QwtPlotCurve };
        plain.points->setStyle(QwtPlotCurve::NoCurve);
        populate(plain);
        plain.points->setSamples(all);
        plain.plot->replot();

        auto *layered = new LayeredPlot;
        auto *curve = new AppendingScatterCurve;
        Chart kept { layered, curve };
        populate(kept);
        layered->setLayerTop(curve);
        QVERIFY(QTest::qWaitForWindowExposed(layered));
        for (int n = 0; n < count;) {
            n = qMin(count, n + batch);
            curve->setSamples(all.mid(0, n));
            layered->replotAppended();
            // Painted as the user would see it after each step.
            shown(layered);
        }
        QImage const expected = shown(plain.plot);
        QCOMPARE(shown(layered), expected);
        // A curve that draws its points a range at a time draws them all
        // at once as the plain curve does.
        layered->replot();
        QCOMPARE(shown(layered), expected);
        delete plain.plot;
        delete layered;
    }

    // After points were kept, any other change draws the kept picture
    // again: the canvas then shows what a plain plot in the same state shows.
    void changesDrawAgain_data()
    {
        QTest::addColumn<std::function<void(Chart &)>>("change");
        QTest::newRow("size") << std::function<void(Chart &)>(
            [](Chart &chart) { chart.plot->resize(plotSize + QSize(60, -40)); });
        QTest::newRow("scales") << std::function<void(Chart &)>([](Chart &chart) {
            chart.plot->setAxisScale(QwtPlot::xBottom, 20.0, 80.0);
            chart.plot->replot();
        });
        QTest::newRow("grid hidden") << std::function<void(Chart &)>([](Chart &chart) {
            chart.grid->hide();
            chart.plot->replot();
        });
        QTest::newRow("shape recoloured") << std::function<void(Chart &)>([](Chart &chart) {
            chart.shape->setBrush(QColor(220, 120, 40));
            chart.plot->replot();
        });
        // Fewer points than were kept, announced as an append by mistake.
        QTest::newRow("points removed") << std::function<void(Chart &)>([](Chart &chart) {
            chart.points->setSamples(samples(40, 40).mid(0, 25));
            if (auto *layered = dynamic_cast<LayeredPlot *>(chart.plot))
                layered->replotAppended();
            else
                chart.plot->replot();
        });
        // The same number of points, one of them moved.
        QTest::newRow("point moved") << std::function<void(Chart &)>([](Chart &chart) {
            QVector<QPointF> points = samples(40, 40);
            points[3] = QPointF(61.0, 33.0);
            chart.points->setSamples(points);
            chart.plot->replot();
        });
    }
    void changesDrawAgain()
    {
        QFETCH(std::function<void(Chart &)>, change);
        auto *layered = new LayeredPlot;
        auto *curve = new AppendingScatterCurve;
        Chart kept { layered, curve };
        populate(kept);
        layered->setLayerTop(curve);
        QVERIFY(QTest::qWaitForWindowExposed(layered));
        curve->setSamples(samples(30, 30));
        layered->replot();
        shown(layered);
        curve->setSamples(samples(40, 40));
        layered->replotAppended();
        QImage const before = shown(layered);
        change(kept);

        Chart plain { new QwtPlot, new QwtPlotCurve };
        plain.points->setStyle(QwtPlotCurve::NoCurve);
        populate(plain);
        plain.points->setSamples(samples(40, 40));
        change(plain);
        plain.plot->replot();
        QImage const expected = shown(plain.plot);
        QVERIFY(expected != before);
        QTRY_COMPARE(shown(layered), expected);
        delete plain.plot;
        delete layered;
    }
};

VISTREL_TEST(TestLayeredPlot)
#include "tst_layeredplot.moc"
