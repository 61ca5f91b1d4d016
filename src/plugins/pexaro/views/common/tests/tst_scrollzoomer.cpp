/*
 * Checks how a slider range in plot coordinates turns into integer ticks, and how the zoomer
 * shows, places and follows its bars. The whole base counts as 1000000 ticks; the page step is the
 * share the slider covers and the position is its centre. The first two tests use a bar alone, the
 * others a shown plot, where setZoomBase() comes after the axis scales and before any zoom, so
 * that the scales set become the base.
 */
#include <pexaro/views/common/scrollbar.h>
#include <pexaro/views/common/scrollzoomer.h>

#include <testsupport/testregistry.h>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>

#include <QSignalSpy>
#include <QTest>

using Pexaro::ScrollBar;
using Pexaro::ScrollZoomer;

// The scroll bar in plot coordinates and the zoomer that shows it while
// the plot is zoomed in.
class TestScrollZoomer : public QObject
{
    Q_OBJECT

private slots:
    // A negative "from" marks the rows in which the slider is left as the constructor placed it.
    void sliderTicks_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("single");
        QTest::addColumn<int>("position");
        // A new bar covers its whole base.
        QTest::newRow("new horizontal")
            << int(Qt::Horizontal) << -1.0 << -1.0 << 1000000 << 500000 << 500000 << 5000 << 500000;
        QTest::newRow("new vertical")
            << int(Qt::Vertical) << -1.0 << -1.0 << 1000000 << 500000 << 500000 << 5000 << 500000;
        // The slider covers a quarter, so the page is 250000 and the single step 250000 / 200 =
        // 1250. The centre can come no closer to either end than half a page, which gives 125000
        // and 875000, and the centre of 0.25 and 0.5 lies at 375000. The vertical row below has
        // 1000000 - 375000 = 625000.
        QTest::newRow("quarter horizontal")
            << int(Qt::Horizontal) << 0.25 << 0.5 << 250000 << 125000 << 875000 << 1250 << 375000;
        // Vertical bars count from the top.
        QTest::newRow("quarter vertical")
            << int(Qt::Vertical) << 0.25 << 0.5 << 250000 << 125000 << 875000 << 1250 << 625000;
        // Fewer than 200 ticks still step by one.
        QTest::newRow("tiny slider")
            << int(Qt::Horizontal) << 0.5 << 0.50006103515625 << 61 << 30 << 999970 << 1 << 500030;
    }
    void sliderTicks()
    {
        QFETCH(int, orientation);
        QFETCH(double, from);
        QFETCH(double, to);
        ScrollBar bar(static_cast<Qt::Orientation>(orientation));
        QCOMPARE(bar.isInverted(), orientation == Qt::Vertical);
        // The spy must exist before moveSlider() is called, or an announcement from that call
        // would be missed.
        QSignalSpy moved(&bar,
                         QOverload<Qt::Orientation, double, double>::of(&ScrollBar::valueChanged));
        if (from >= 0.0)
            bar.moveSlider(from, to);
        QTEST(bar.pageStep(), "page");
        QTEST(bar.minimum(), "minimum");
        QTEST(bar.maximum(), "maximum");
        QTEST(bar.singleStep(), "single");
        QTEST(bar.sliderPosition(), "position");
        // Placing the slider from code announces nothing.
        QCOMPARE(moved.count(), 0);
    }

    void baseChangeKeepsThePosition()
    {
        ScrollBar bar(Qt::Horizontal);
        bar.moveSlider(0.25, 0.5);
        QSignalSpy moved(&bar,
                         QOverload<Qt::Orientation, double, double>::of(&ScrollBar::valueChanged));
        // Setting the base to 0 to 1 changes neither position nor page, so these ticks can be
        // compared with those after the base doubles.
        bar.setBase(0.0, 1.0);
        QCOMPARE(bar.sliderPosition(), 375000);
        QCOMPARE(bar.pageStep(), 250000);
        bar.setBase(0.0, 2.0);
        // Same integer position, re-fitted: the slider still covers the
        // quarter of the base it covered in ticks.
        QCOMPARE(bar.sliderPosition(), 375000);
        // The centre at 375000 ticks now means 0.75 and the page of 250000 means 0.5, so the
        // slider reaches from 0.5 to 1.0.
        QCOMPARE(bar.minSliderValue(), 0.5);
        QCOMPARE(bar.maxSliderValue(), 1.0);
        QCOMPARE(moved.count(), 0);

        // The user's move is announced in coordinates.
        bar.setValue(500000);
        QCOMPARE(moved.count(), 1);
        // The centre at 500000 ticks is 1.0 on the base from 0 to 2, and half the page is 0.25 on
        // each side. Arguments 1 and 2 are the lower and upper end.
        QCOMPARE(moved.first().at(1).toDouble(), 0.75);
        QCOMPARE(moved.first().at(2).toDouble(), 1.25);
    }

    void modesDecideTheBars()
    {
        QwtPlot plot;
        plot.resize(400, 300);
        plot.setAxisScale(QwtPlot::xBottom, 0.0, 100.0);
        plot.setAxisScale(QwtPlot::yLeft, 0.0, 10.0);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        // The zoomer is a child of the canvas; declared after the plot, it is destroyed first and
        // detaches itself before the canvas goes.
        ScrollZoomer zoomer(plot.canvas());
        zoomer.setZoomBase();
        // No bar is created until one is first needed; switching to AlwaysOff later hides the bar
        // but keeps it.
        QVERIFY(!zoomer.horizontalScrollBar());

        zoomer.setHScrollBarMode(Qt::ScrollBarAlwaysOn);
        QVERIFY(zoomer.horizontalScrollBar());
        QVERIFY(zoomer.horizontalScrollBar()->isVisibleTo(plot.canvas()));
        zoomer.setHScrollBarMode(Qt::ScrollBarAlwaysOff);
        QVERIFY(!zoomer.horizontalScrollBar()->isVisibleTo(plot.canvas()));

        // As needed: zooming in on x shows only the horizontal bar.
        zoomer.setHScrollBarMode(Qt::ScrollBarAsNeeded);
        zoomer.zoom(QRectF(20.0, 0.0, 30.0, 10.0));
        QVERIFY(zoomer.horizontalScrollBar()->isVisibleTo(plot.canvas()));
        // The y range is still the full 0 to 10, so the vertical bar may be missing or hidden.
        QVERIFY(!zoomer.verticalScrollBar()
                || !zoomer.verticalScrollBar()->isVisibleTo(plot.canvas()));
        // The zoom shows 30 of 100 units, which is 300000 of 1000000 ticks.
        QCOMPARE(zoomer.horizontalScrollBar()->pageStep(), 300000);
        zoomer.zoom(0);
        QVERIFY(!zoomer.horizontalScrollBar()->isVisibleTo(plot.canvas()));
    }

    void barsOppositeToTheScalesAndTheCorner()
    {
        QwtPlot plot;
        plot.resize(400, 300);
        plot.setAxisScale(QwtPlot::xBottom, 0.0, 100.0);
        plot.setAxisScale(QwtPlot::yLeft, 0.0, 10.0);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        ScrollZoomer zoomer(plot.canvas());
        zoomer.setZoomBase();
        zoomer.zoom(QRectF(20.0, 2.0, 30.0, 4.0));
        ScrollBar *h = zoomer.horizontalScrollBar();
        ScrollBar *v = zoomer.verticalScrollBar();
        QVERIFY(h && v);
        QVERIFY(zoomer.cornerWidget());
        QRect const inside = plot.canvas()->contentsRect();
        // Horizontal along the top, vertical along the right edge.
        QCOMPARE(h->geometry().top(), inside.top());
        QCOMPARE(h->geometry().left(), inside.left());
        QCOMPARE(v->geometry().right(), inside.right());
        // The vertical bar starts below the horizontal one, and the corner widget fills the square
        // left at the top right.
        QCOMPARE(v->geometry().top(), inside.top() + h->extent());
        QCOMPARE(zoomer.cornerWidget()->geometry(),
                 QRect(v->geometry().left(), h->geometry().top(), v->extent(), h->extent()));

        // Moving the bar moves the zoom rectangle and announces it.
        QSignalSpy zoomed(&zoomer, &QwtPlotZoomer::zoomed);
        // 100000 ticks are a tenth of the base of 100, so the left edge moves by 10, from 20 to
        // 30, and the width stays 30. The comparison allows for rounding between ticks and
        // coordinates.
        h->setValue(h->value() + 100000);
        QCOMPARE(zoomed.count(), 1);
        QVERIFY(qAbs(zoomer.zoomRect().left() - 30.0) < 1e-6);
        QVERIFY(qAbs(zoomer.zoomRect().width() - 30.0) < 1e-6);
    }
};

VISTREL_TEST(TestScrollZoomer)
#include "tst_scrollzoomer.moc"
