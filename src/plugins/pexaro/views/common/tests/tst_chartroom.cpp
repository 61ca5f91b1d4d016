// Every chart of the views, in a window made as small as the window lets
// it be, still shows its title and its axis labels and titles whole, and
// every label of its markers inside its canvas: a chart squeezed to the 100
// pixels it used to ask for cut its title ("pectrur") and ran its axis
// labels into each other; the CIE chart's "500" read "00".
#include "chartfit.h"

#include <pexaro/views/colour/cieplot.h>
#include <pexaro/views/colour/criplot.h>
#include <pexaro/views/colour/gammaplot.h>
#include <pexaro/views/colour/labplot.h>
#include <pexaro/views/common/plot.h>
#include <pexaro/views/spectral/spectralplot.h>
#include <pexaro/views/temporal/flickerplot.h>
#include <pexaro/views/temporal/responsetimeplot.h>
#include <pexaro/views/trend/trendplot.h>

#include <testsupport/testregistry.h>

#include <QHBoxLayout>
#include <QTest>

#include <functional>

using namespace Pexaro;

namespace {

using MakeChart = std::function<QWidget *(QWidget *window)>;

} // namespace

Q_DECLARE_METATYPE(MakeChart)

class TestChartRoom : public QObject
{
    Q_OBJECT

private slots:
    void titlesAndLabelsWholeAtLeastSize_data()
    {
        QTest::addColumn<MakeChart>("make");
        QTest::newRow("Spectrum") << MakeChart([](QWidget *w) { return new SpectralPlot(w); });
        QTest::newRow("Trend") << MakeChart([](QWidget *w) { return new TrendPlot(w); });
        QTest::newRow("L*a*b*") << MakeChart([](QWidget *w) { return new LabPlot(w); });
        QTest::newRow("Gamma") << MakeChart([](QWidget *w) { return new GammaPlot(w); });
        QTest::newRow("CIE") << MakeChart([](QWidget *w) { return new CIEPlot(w); });
        // The other spaces' loci labelled inside their canvases too ("500"
        // read "00", left of its point at the canvas's edge).
        for (auto space : { Spectrane::CIEupvp, Spectrane::CIExy10Degree })
            QTest::addRow("CIE, space %d", int(space))
                << MakeChart([space](QWidget *w) { return new CIEPlot(space, w); });
        QTest::newRow("CRI") << MakeChart([](QWidget *w) { return new CRIPlot(w); });
        QTest::newRow("Flicker") << MakeChart([](QWidget *w) { return new FlickerPlot(w); });
        QTest::newRow("Response Time")
            << MakeChart([](QWidget *w) { return new ResponseTimePlot(w); });
    }

    void titlesAndLabelsWholeAtLeastSize()
    {
        QFETCH(MakeChart, make);
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget *chart = make(&window);
        layout->addWidget(chart);
        // The window as small as its layout lets it be: the chart at about
        // the least size it asks for.
        window.resize(1, 1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ViewsTesting::ChartTexts texts;
        QTRY_VERIFY2((texts = ViewsTesting::chartTexts(&window)).faults.isEmpty(),
                     qPrintable(texts.faults.join(QLatin1Char('\n'))));
        // What was judged is a chart with its title and two axes: one that
        // lost them would have nothing left to cut.
        QVERIFY(!texts.charts.isEmpty());
        QVERIFY2(texts.incomplete().isEmpty(),
                 qPrintable(texts.incomplete().join(QLatin1Char('\n'))));
    }

    // A chart whose axis takes more and wider labels while it is hidden (a
    // capture made while another view shows) asks for the room they need
    // once it shows again: it kept the room of the old labels, and
    // "1,0001,100" ran together.
    void labelsWidenedWhileHiddenKeepApart()
    {
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The chart in a view of its own, which hides as another shows.
        auto *view = new QWidget(&window);
        layout->addWidget(view);
        auto *plot = new Internal::Plot(view);
        (new QHBoxLayout(view))->addWidget(plot);
        plot->setAxisScale(QwtPlot::xBottom, 0, 1, 0.5);
        plot->replot();
        window.resize(1, 1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ViewsTesting::ChartTexts texts;
        QTRY_VERIFY2((texts = ViewsTesting::chartTexts(&window)).faults.isEmpty(),
                     qPrintable(texts.faults.join(QLatin1Char('\n'))));
        view->hide();
        plot->setAxisScale(QwtPlot::xBottom, 300, 1100, 100);
        plot->replot();
        QCoreApplication::processEvents();
        view->show();
        window.resize(1, 1);
        QTRY_VERIFY2((texts = ViewsTesting::chartTexts(&window)).faults.isEmpty(),
                     qPrintable(texts.faults.join(QLatin1Char('\n'))));
        // The labels judged are those of the chart's axes, its bottom one
        // among them.
        QCOMPARE(texts.charts.size(), 1);
        QVERIFY2(texts.charts.first().axes.contains(QStringLiteral("bottom")),
                 qPrintable(texts.charts.first().axes.join(QStringLiteral(", "))));
    }
};

VISTREL_TEST(TestChartRoom)
#include "tst_chartroom.moc"
