// A rebuilt view that no Part of the second build changes, beside its twin
// in the workspace plug-in, over the same readings and state: both keep the
// same state and draw the same chart.
#include "graphyxtesting.h"
#include "screenshots.h"
#include "twinviews.h"

#include <pexaro/views/colour/criplot.h>
#include <pexaro/views/colour/criview.h>

#include <colorimeter/readings.h>
#include <spectrane/spectrum.h>
#include <testregistry.h>

#include <QDataStream>
#include <QTest>

class TestTwinViews : public QObject
{
    Q_OBJECT

private slots:
    void criViewMatchesItsTwin()
    {
        GraphyxTesting::Project project;
        for (double kelvin : { 2700.0, 4000.0, 6500.0 })
            project.add(GraphyxTesting::standardMeasurement(
                QStringLiteral("%1 K").arg(kelvin),
                Meter::IReadingPtr(new Colorimeter::SpectralReading(
                    Spectrane::Spectrum::blackbody(380, 780, 5, kelvin),
                    QDateTime(QDate(2026, 12, 14), QTime(9, 0))))));
        QByteArray state;
        {
            QDataStream stream(&state, QIODevice::WriteOnly);
            stream.setVersion(12);
            stream << QVariant(QVariantMap {
                { "CRIViewMode", QVariant::fromValue<short>(0) },
                { "IsDataViewVisible", QVariant::fromValue<short>(1) },
            });
        }

        Visualization::CRIView view(nullptr);
        view.setModel(&project.model);
        bool const restored = view.restoreState(state);
        QByteArray const saved = view.saveState();
        view.plot()->resize(800, 500);
        QImage const chart = view.plot()->image();

        GraphyxTesting::TwinOutcome const twin
            = GraphyxTesting::workspaceCRIView(&project.model, state);
        QVERIFY(restored);
        QCOMPARE(twin.restored, restored);
        QCOMPARE(saved, twin.state);
        QVERIFY(!chart.isNull());
        QCOMPARE(chart.size(), twin.chart.size());
        QVERIFY(chart == twin.chart);
        // The chart draws the curves: not a blank image.
        QVERIFY(chart != QImage(chart.size(), chart.format()));
        QVERIFY(ViewsTesting::saveScreenshot(chart, QStringLiteral("graphyx-cri-twin")));
    }
};

VISTREL_TEST(TestTwinViews)
#include "tst_twinviews.moc"
