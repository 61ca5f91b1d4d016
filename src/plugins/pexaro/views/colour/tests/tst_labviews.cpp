// The L*a*b* chart and view: points from the measurement model, the
// lightness bar, and the view's list, toggles, pause, copy and state, in
// the workspace and captured from the KV-900.
#include "colourmeasurements.h"
#include "measurementfixtures.h"
#include "pexarotesting.h"
#include "screenshots.h"

#include <pexaro/core/kinds/labmeasurement.h>
#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/views/colour/labplot.h>
#include <pexaro/views/colour/labview.h>
#include <pexaro/views/common/measurementslistwidget.h>
#include <pexaro/workspacecomponents.h>

#include <corvane/model/datafieldid.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/measurementproxymodel.h>
#include <spectrane/colourspaces/lab.h>
#include <testsupport/testregistry.h>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>
#include <qwt_text.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QToolBar>

using namespace ViewsTesting;

namespace FieldId = Application::DataFieldId;
using Pexaro::LabPlot;
using Pexaro::LabView;

namespace {

Spectrane::Tristimulus const red(41.24, 21.26, 1.93);
Spectrane::Tristimulus const green(35.76, 71.52, 11.92);
Spectrane::Tristimulus const blue(18.05, 7.22, 95.05);

QPointF ab(Spectrane::Tristimulus const &sample)
{
    Spectrane::Lab const value = Spectrane::Lab::fromTristimulus(D65, sample);
    return QPointF(value.a(), value.b());
}

bool labViewsNear(QPointF const &a, QPointF const &b)
{
    return qAbs(a.x() - b.x()) < 1e-6 && qAbs(a.y() - b.y()) < 1e-6;
}

QList<QPointF> points(LabPlot const &plot)
{
    QList<QPointF> list;
    for (size_t i = 0; i < plot.curve()->dataSize(); ++i)
        list << plot.curve()->sample(int(i));
    return list;
}

QStringList headers(QAbstractItemModel const *model)
{
    QStringList list;
    for (int c = 0; c < model->columnCount(); ++c)
        list << model->headerData(c, Qt::Horizontal).toString();
    return list;
}

LabView *labViewOf(Pexaro::ColorimeterWorkspace &workspace)
{
    return dynamic_cast<LabView *>(workspace.view(QStringLiteral("L*a*b*"), 0));
}

} // namespace

class TestLabViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PexaroTesting::initializePlugin();
        m_components = Pexaro::workspaceComponents();
    }
    void cleanup() { Pexaro::workspaceComponents() = m_components; }

    // A new chart: titles, the fixed lightness axis with its bar, the grey
    // X-shaped point style, no points.
    void chartStartsEmpty()
    {
        LabPlot plot;
        QCOMPARE(plot.plot()->title().text(), QStringLiteral("CIE L*a*b"));
        QCOMPARE(plot.plot()->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("a*"));
        QCOMPARE(plot.plot()->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("b*"));
        QVERIFY(plot.plot()->axisEnabled(QwtPlot::yRight));
        QCOMPARE(plot.plot()->axisScaleDiv(QwtPlot::yRight).lowerBound(), 0.0);
        QCOMPARE(plot.plot()->axisScaleDiv(QwtPlot::yRight).upperBound(), 100.0);
        QCOMPARE(plot.curve()->style(), QwtPlotCurve::NoCurve);
        QCOMPARE(plot.curve()->symbol()->style(), QwtSymbol::XCross);
        QCOMPARE(plot.curve()->symbol()->brush().color(), QColor(128, 128, 128));
        QCOMPARE(plot.curve()->dataSize(), size_t(0));
        QCOMPARE(plot.colorBar()->parentWidget(), plot.plot()->axisWidget(QwtPlot::yRight));
        plot.setModel(nullptr);
        QCOMPARE(plot.curve()->dataSize(), size_t(0));
    }

    // An empty chart says what it needs, a reference white, until its first
    // point; a workspace of other kinds of measurement leaves it empty and
    // saying so, and it says so again once the points are gone.
    void emptyChartSaysWhatItNeeds()
    {
        auto project = QSharedPointer<Application::MeasurementProject>::create();
        Application::HierarchicalMeasurementsModel model(project);
        LabPlot plot;
        plot.resize(500, 400);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        QVERIFY2(plot.hintText().contains(QStringLiteral("needs a reference white")),
                 qPrintable(plot.hintText()));
        QVERIFY(plot.hintText().contains(QStringLiteral("Reference (White Point)")));
        // The words are drawn: dark pixels on the otherwise light canvas.
        auto darkPixels = [&plot] {
            QImage const canvas = plot.plot()->canvas()->grab().toImage();
            int dark = 0;
            for (int y = 0; y < canvas.height(); ++y)
                for (int x = 0; x < canvas.width(); ++x)
                    if (canvas.pixelColor(x, y).value() < 128)
                        ++dark;
            return dark;
        };
        QVERIFY(darkPixels() > 0);
        // Wrapped inside the canvas: nothing of it on the canvas's edges.
        QImage const canvas = plot.plot()->canvas()->grab().toImage();
        for (int y = 0; y < canvas.height(); ++y)
            for (int x : { 0, canvas.width() - 1 })
                QVERIFY2(canvas.pixelColor(x, y).value() >= 128, qPrintable(QString::number(y)));
        QVERIFY(saveScreenshot(plot.grab().toImage(), QStringLiteral("colourviews-lab-empty")));

        plot.setModel(&model);
        project->addMeasurement(tristimulusMeasurement(QStringLiteral("plain"), D65));
        QCoreApplication::processEvents(); // the chart takes new rows in a later turn
        QCOMPARE(points(plot).size(), 0);
        QVERIFY(!plot.hintText().isEmpty());
        project->addMeasurement(lab(D65, red, QStringLiteral("red")));
        QTRY_COMPARE(points(plot).size(), 1);
        QVERIFY(plot.hintText().isEmpty());
        project->clear();
        QVERIFY(!plot.hintText().isEmpty());
    }

    // Rows arrive in a later turn, two quick insertions keep both rows,
    // other kinds and child rows are skipped, removal keeps the order of
    // the rest, a reset empties the chart; the axes follow the points
    // while the lightness axis stays 0 to 100.
    void chartPointsFollowTheModel()
    {
        auto project = QSharedPointer<Application::MeasurementProject>::create();
        Application::HierarchicalMeasurementsModel model(project);
        project->addMeasurement(lab(D65, red, QStringLiteral("red")));
        LabPlot plot;
        plot.setModel(&model);
        QCOMPARE(points(plot).size(), 1); // loaded at once
        QVERIFY(labViewsNear(points(plot).at(0), ab(red)));

        project->addMeasurement(tristimulusMeasurement(QStringLiteral("plain"), D65));
        project->addMeasurement(lab(D65, green, QStringLiteral("green")));
        project->addMeasurement(lab(D65, blue, QStringLiteral("blue")));
        QCOMPARE(points(plot).size(), 1); // queued
        QTRY_COMPARE(points(plot).size(), 3);
        QVERIFY(labViewsNear(points(plot).at(1), ab(green)));
        QVERIFY(labViewsNear(points(plot).at(2), ab(blue)));

        plot.plot()->replot();
        QwtScaleDiv const bottom = plot.plot()->axisScaleDiv(QwtPlot::xBottom);
        QwtScaleDiv const left = plot.plot()->axisScaleDiv(QwtPlot::yLeft);
        for (QPointF const &p : points(plot)) {
            QVERIFY(bottom.contains(p.x()));
            QVERIFY(left.contains(p.y()));
        }
        QVERIFY(left.lowerBound() < ab(blue).y());
        QCOMPARE(plot.plot()->axisScaleDiv(QwtPlot::yRight).upperBound(), 100.0);

        // The row of "green" goes; red and blue keep their order.
        project->removeMeasurements({ project->measurements().at(2) });
        QCOMPARE(points(plot).size(), 2);
        QVERIFY(labViewsNear(points(plot).at(0), ab(red)));
        QVERIFY(labViewsNear(points(plot).at(1), ab(blue)));

        // A second insertion of a row updates its point in place.
        auto *again = static_cast<Pexaro::LabMeasurement *>(project->measurements().at(0).data());
        again->setSample(tristimulusReading(green));
        again->update();
        plot.series()->insert(model.index(0, 0));
        QCOMPARE(points(plot).size(), 2);
        QVERIFY(labViewsNear(points(plot).at(0), ab(green)));

        // An L*a*b* result never computed stands at the origin.
        project->addMeasurement(QSharedPointer<Pexaro::LabMeasurement>::create());
        QTRY_COMPARE(points(plot).size(), 3);
        QCOMPARE(points(plot).at(2), QPointF(0, 0));

        project->clear();
        QCOMPARE(points(plot).size(), 0);
        project->addMeasurement(lab(D65, red, QStringLiteral("late")));
        QTRY_COMPARE(points(plot).size(), 1);

        plot.setModel(nullptr);
        QCOMPARE(points(plot).size(), 0);
        project->addMeasurement(lab(D65, blue, QStringLiteral("unseen")));
        // The view takes inserted rows queued: deliver them, then check
        // that the detached plot drew nothing.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(points(plot).size(), 0);
    }

    // The bar spans the drawn 0 to 100 scale beside the axis at any size,
    // white at the top (L* 100) and dark at the bottom.
    void colorBarFollowsTheScale_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << QSize(300, 240);
        QTest::newRow("large") << QSize(800, 600);
    }
    void colorBarFollowsTheScale()
    {
        QFETCH(QSize, size);
        LabPlot plot;
        plot.resize(size);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        QwtScaleWidget *axis = plot.plot()->axisWidget(QwtPlot::yRight);
        QTRY_COMPARE(plot.colorBar()->geometry(),
                     QRect(2, axis->startBorderDist(), 16,
                           axis->height() - axis->startBorderDist() - axis->endBorderDist()));
        QImage const bar = plot.colorBar()->grab().toImage();
        QCOMPARE(bar.pixelColor(8, 0), QColor(Qt::white));
        QVERIFY(bar.pixelColor(8, bar.height() - 1).value() < 10);
        QVERIFY(bar.pixelColor(8, bar.height() / 2).value() > 100);
        QVERIFY(bar.pixelColor(8, bar.height() / 2).value() < 160);
    }

    // The view in the workspace: one tool-bar button, the chart beside the
    // list of the eight L*a*b* columns; the button hides and shows the
    // list; while paused nothing shows and resuming catches up.
    void viewInTheWorkspace()
    {
        PexaroTesting::Fixture fixture;
        Pexaro::ColorimeterWorkspace workspace(fixture.application());
        LabView *view = labViewOf(workspace);
        QVERIFY(view);
        QCOMPARE(view->objectName(), QStringLiteral("L*a*b* View"));
        QCOMPARE(view->toolBar()->actions().size(), 1);
        QCOMPARE(view->toggleListAction()->text(), QStringLiteral("Toggle measurement list"));
        QVERIFY(!view->canExportData());
        QCOMPARE(view->listView()->model(), view->proxy());
        QCOMPARE(view->chart()->model(), static_cast<QAbstractItemModel *>(workspace.model()));
        QString const delta = QString(QChar(0x0394));
        QCOMPARE(headers(view->proxy()),
                 QStringList(
                     { "Name", "L*", "a*", "b*", "C*ab", "h ab", delta + "E*ab", delta + "H*ab" }));

        workspace.switchView(4);
        workspace.resize(1000, 600);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        QVERIFY(view->listWidget()->isVisible());
        view->toggleListAction()->trigger();
        QVERIFY(!view->listWidget()->isVisible());
        view->toggleListAction()->trigger();
        QVERIFY(view->listWidget()->isVisible());

        view->pause();
        QCOMPARE(view->chart()->model(), nullptr);
        QCOMPARE(view->listView()->model(), nullptr);
        workspace.project()->addMeasurement(lab(D65, red, QStringLiteral("while paused")));
        // The view takes inserted rows queued: deliver them, then check
        // that the paused chart drew nothing.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(points(*view->chart()).size(), 0);
        view->resume();
        QCOMPARE(points(*view->chart()).size(), 1);
        QCOMPARE(view->proxy()->rowCount(), 1);
        QCOMPARE(view->proxy()->index(0, 0).data().toString(), QStringLiteral("while paused"));
        view->exportData(); // nothing to export, nothing happens
    }

    // The difference columns measure against the workspace's L*a*b*
    // reference sample, as the workspace's own fields do; without one they
    // stay empty.
    void differenceColumnsTakeTheReferenceSample()
    {
        PexaroTesting::Fixture fixture;
        Pexaro::ColorimeterWorkspace workspace(fixture.application());
        LabView *view = labViewOf(workspace);
        QVERIFY(view);
        workspace.project()->addMeasurement(lab(D65, red, QStringLiteral("red")));
        QAbstractItemModel *proxy = view->proxy();
        QCOMPARE(proxy->rowCount(), 1);
        QVERIFY(proxy->index(0, 6).data().toString().isEmpty());
        QVERIFY(proxy->index(0, 7).data().toString().isEmpty());

        workspace.setLabSample2(tristimulusReading(green));
        Application::IMeasurementPtr const row = workspace.project()->measurements().at(0);
        double const expected = Spectrane::Lab::deltaEab(
            Spectrane::Lab::fromTristimulus(D65, red), Spectrane::Lab::fromTristimulus(D65, green));
        QVERIFY(expected > 1.0);
        QVERIFY(!proxy->index(0, 6).data().toString().isEmpty());
        QVERIFY(!proxy->index(0, 7).data().toString().isEmpty());
        QVERIFY(qAbs(view->proxy()->fields().at(6)->data(row, false).toDouble() - expected) < 1e-9);
        QCOMPARE(view->proxy()->fields().at(6)->data(row, false),
                 workspace.field(FieldId::DeltaEAB)->data(row, false));
        QCOMPARE(view->proxy()->fields().at(7)->data(row, false),
                 workspace.field(FieldId::DeltaHAB)->data(row, false));

        workspace.setLabSample2(Meter::IReadingPtr());
        QVERIFY(proxy->index(0, 6).data().toString().isEmpty());
    }

    // The state is an empty map: empty bytes are refused, saved bytes
    // restore, damaged bytes change nothing; copy puts the chart's picture
    // on the clipboard, also for an empty chart.
    void stateAndCopy()
    {
        LabView view(nullptr);
        QVERIFY(!view.restoreState(QByteArray()));
        QByteArray const saved = view.saveState();
        QVERIFY(!saved.isEmpty());
        QVERIFY(view.restoreState(saved));
        QVERIFY(!view.restoreState(saved.left(saved.size() - 1)));
        QCOMPARE(view.saveState(), saved);

        QApplication::clipboard()->clear();
        view.resize(600, 400);
        view.copy();
        QMimeData const *mime = QApplication::clipboard()->mimeData();
        QVERIFY(mime && mime->hasImage());
        QImage const image = qvariant_cast<QImage>(mime->imageData());
        QCOMPARE(image.size(), view.chart()->plot()->size());
    }

    // KV-900 captures as L*a*b* pairs (the first capture, at 6500 K, the
    // reference white; the samples warmer and cooler), shown in the
    // workspace's view and saved as pictures.
    void capturedPairsOnScreen()
    {
        PexaroTesting::Fixture fixture;
        Pexaro::ColorimeterWorkspace workspace(fixture.application());
        QList<double> const kelvins { 6500.0, 3000.0, 4500.0, 12000.0 };
        QVERIFY(fixture.captureFromKV900(workspace, kelvins.size(), sourceAt(kelvins)));
        QList<Application::IMeasurementPtr> const captured = workspace.project()->measurements();
        QCOMPARE(captured.size(), 4);
        LabView *view = labViewOf(workspace);
        QVERIFY(view);
        auto reading = [](Application::IMeasurementPtr const &m) {
            return qobject_cast<Application::Measurement *>(m.data())->reading();
        };
        // The workspace lists the newest first.
        QList<Application::IMeasurementPtr> const inOrder(captured.rbegin(), captured.rend());
        Meter::IReadingPtr const white = reading(inOrder.at(0));
        int n = 0;
        for (Application::IMeasurementPtr const &m : inOrder.mid(1)) {
            auto pair = QSharedPointer<Pexaro::LabMeasurement>::create(white, reading(m));
            pair->setName(QStringLiteral("Pair %1").arg(++n));
            workspace.project()->addMeasurement(pair);
        }
        workspace.switchView(4);
        workspace.resize(1100, 620);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        QVERIFY(view->isVisible());
        QTRY_COMPARE(points(*view->chart()).size(), 3);
        QCOMPARE(view->proxy()->rowCount(), 7);
        QVERIFY(!view->proxy()->index(4, 1).data().toString().isEmpty()); // L*
        // Warmer is yellower (b* > 0), cooler bluer (b* < 0).
        QVERIFY(points(*view->chart()).at(0).y() > 10.0);
        QVERIFY(points(*view->chart()).at(2).y() < -5.0);
        QVERIFY(saveScreenshot(view->chart()->image(), QStringLiteral("colourviews-lab-chart")));
        QVERIFY(saveScreenshot(view->grab().toImage(), QStringLiteral("colourviews-lab-view")));
    }

private:
    Pexaro::WorkspaceComponents m_components;
};

VISTREL_TEST(TestLabViews)
#include "tst_labviews.moc"
