// The raw-pixel chart: which rows get curves in each mode, the curve's
// points, the axis title by pixel data type, colours, and rows arriving
// through the queued insertion.
#include "graphyxtesting.h"
#include "screenshots.h"

#include <graphyx/rawpixelsplot.h>
#include <pexaro/views/common/plot.h>

#include <colorimeter/readings.h>
#include <corvane/model/measurement.h>
#include <testsupport/testregistry.h>

#include <qwt_text.h>

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

using GraphyxTesting::rampReading;
using GraphyxTesting::standardMeasurement;
using Visualization::RawPixelsPlot;

namespace {

QVector<QPointF> curvePoints(QwtPlotCurve const *curve)
{
    QVector<QPointF> points;
    for (size_t i = 0; i < curve->dataSize(); ++i)
        points << curve->sample(int(i));
    return points;
}

struct RawPixelsPlotProject
{
    GraphyxTesting::Project project;
    RawPixelsPlotProject()
    {
        // Difference counts: M1 900, 902, 904; M2 500, 510; M3 none.
        project.add(
            standardMeasurement(QStringLiteral("M1"), rampReading(3, 1000, 2, 100), Qt::red));
        project.add(
            standardMeasurement(QStringLiteral("M2"), rampReading(2, 600, 10, 100), Qt::green));
        project.add(standardMeasurement(
            QStringLiteral("M3"),
            QSharedPointer<Colorimeter::TristimulusReading>::create(
                Spectrane::Tristimulus(1, 1, 1), Spectrane::CIE1931_2Degree, QDateTime()),
            Qt::blue));
    }
    QModelIndex row(int r) const { return project.model.index(r, 0); }
};

} // namespace

class TestRawPixelsPlot : public QObject
{
    Q_OBJECT

private slots:
    // One curve: the selection's row, or the last row without one; a row
    // without pixels gets none and leaves no row current.
    void singleCurve()
    {
        RawPixelsPlotProject p;
        RawPixelsPlot plot;
        QSignalSpy current(&plot, &RawPixelsPlot::currentMeasurementChanged);
        plot.setModel(&p.project.model);
        QVERIFY(plot.curves().isEmpty());
        QVERIFY(!plot.currentMeasurement());

        QItemSelectionModel selection(&p.project.model);
        plot.setSelectionModel(&selection);
        selection.setCurrentIndex(p.row(0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(plot.curves().size(), 1);
        QCOMPARE(curvePoints(plot.curves().first()),
                 (QVector<QPointF> { { 0, 900 }, { 1, 902 }, { 2, 904 } }));
        QCOMPARE(plot.curves().first()->pen().color(), QColor(Qt::red));
        QCOMPARE(plot.currentMeasurement()->name(), QStringLiteral("M1"));
        QCOMPARE(current.last().first().value<Application::MeasurementPtr>()->name(),
                 QStringLiteral("M1"));

        // Another type: the same curve now reads the other vector.
        plot.setPixelDataType(Colorimeter::PixelDataType(0));
        QCOMPARE(plot.plot()->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Light"));
        QCOMPARE(curvePoints(plot.curves().first()),
                 (QVector<QPointF> { { 0, 1000 }, { 1, 1002 }, { 2, 1004 } }));
        plot.setPixelDataType(Colorimeter::PixelDataType(1));
        QCOMPARE(plot.plot()->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Dark"));
        QCOMPARE(plot.plot()->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Pixels"));
        QCOMPARE(plot.plot()->title().text(), QStringLiteral("Raw Data"));

        selection.setCurrentIndex(p.row(2), QItemSelectionModel::ClearAndSelect);
        QVERIFY(plot.curves().isEmpty());
        QVERIFY(!plot.currentMeasurement());

        // Without a usable selection the last row is shown.
        RawPixelsPlot fresh;
        QItemSelectionModel none(&p.project.model);
        fresh.setSelectionModel(&none);
        fresh.setModel(&p.project.model);
        QVERIFY(fresh.curves().isEmpty());
        p.project.project->removeMeasurements({ p.project.project->measurements().last() });
        fresh.loadModel();
        QCOMPARE(fresh.curves().size(), 1);
        QCOMPARE(fresh.currentMeasurement()->name(), QStringLiteral("M2"));
        QCOMPARE(none.currentIndex().row(), 1);
    }

    // Every row with pixels has a curve; highlighting makes a row current
    // and leaves every pen; a colour change recolours that curve alone.
    void allCurves()
    {
        RawPixelsPlotProject p;
        RawPixelsPlot plot;
        plot.setModel(&p.project.model);
        plot.setRawPixelsMode(Visualization::MultipleRawPixels);
        QCOMPARE(plot.curves().size(), 2);

        QSignalSpy current(&plot, &RawPixelsPlot::currentMeasurementChanged);
        plot.highlightCurve(p.row(1));
        QCOMPARE(current.count(), 1);
        QCOMPARE(plot.currentMeasurement()->name(), QStringLiteral("M2"));
        QList<QColor> pens;
        for (QwtPlotCurve *curve : plot.curves())
            pens << curve->pen().color();
        QVERIFY(pens.contains(QColor(Qt::red)) && pens.contains(QColor(Qt::green)));

        p.project.project->measurements().at(1)->setColor(Qt::magenta);
        pens.clear();
        for (QwtPlotCurve *curve : plot.curves())
            pens << curve->pen().color();
        QVERIFY(pens.contains(QColor(Qt::red)) && pens.contains(QColor(Qt::magenta)));

        plot.resize(800, 600);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        QImage const image = plot.image();
        QVERIFY(!image.isNull());
        QVERIFY(ViewsTesting::saveScreenshot(image, QStringLiteral("graphyx-rawpixels-plot")));

        // A reset empties the chart.
        p.project.model.setProject(QSharedPointer<Application::MeasurementProject>::create());
        QVERIFY(plot.curves().isEmpty());
    }

    // New rows are drawn after the event that added them; rows gone before
    // then are not looked for.
    void queuedRows()
    {
        RawPixelsPlotProject p;
        RawPixelsPlot plot;
        plot.setModel(&p.project.model);
        plot.setRawPixelsMode(Visualization::MultipleRawPixels);
        p.project.add(standardMeasurement(QStringLiteral("M4"), rampReading(5, 0, 1, 0)));
        QCOMPARE(plot.curves().size(), 2);
        QTRY_COMPARE(plot.curves().size(), 3);

        p.project.add(standardMeasurement(QStringLiteral("M5"), rampReading(5, 0, 1, 0)));
        p.project.project->removeMeasurements(p.project.project->measurements().mid(2));
        // The plot takes inserted rows queued: deliver them, then check
        // that the removed row left no curve behind.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(plot.curves().size(), 2);
    }
};

VISTREL_TEST(TestRawPixelsPlot)
#include "tst_rawpixelsplot.moc"
