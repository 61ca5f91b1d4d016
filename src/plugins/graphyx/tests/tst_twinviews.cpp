// Every view built twice, the workspace plug-in's and the second build's,
// over the same readings and given the same state: both take the state
// alike, save the same settings and draw the same chart. What the second
// build changes by design is named in the table: the settings it does not
// keep, and the charts it draws its own way. Any other change made to one
// copy of the shared view sources, or a binding of the second build that
// draws otherwise, shows here as a difference.
#include "graphyxtesting.h"
#include "screenshots.h"
#include "twinviews.h"

#include <pexaro/views/colour/cieview.h>
#include <pexaro/views/colour/criview.h>
#include <pexaro/views/colour/gammaview.h>
#include <pexaro/views/colour/labview.h>
#include <pexaro/views/colour/rgbview.h>
#include <pexaro/views/spectral/spectralview.h>
#include <pexaro/views/table/measurementsview.h>
#include <pexaro/views/temporal/flickerview.h>
#include <pexaro/views/temporal/responsetimeview.h>
#include <pexaro/views/trend/trendview.h>

#include <colorimeter/readings.h>
#include <corvane/workspace/iviewwidget.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// The second build's view of that name, with no workspace.
std::unique_ptr<Application::IViewWidget> secondBuildView(QString const &name)
{
    using namespace Visualization;
    int const space = QStringList { "cie-1931", "cie-1960", "cie-1976", "cie-1964" }.indexOf(name);
    if (space >= 0)
        return std::make_unique<CIEView>(Spectrane::CIESpace(space), nullptr);
    if (name == "data")
        return std::make_unique<MeasurementsView>(nullptr);
    if (name == "spectral")
        return std::make_unique<SpectralView>(nullptr);
    if (name == "trend")
        return std::make_unique<TrendView>(nullptr);
    if (name == "rgb")
        return std::make_unique<RGBView>(nullptr);
    if (name == "cri")
        return std::make_unique<CRIView>(nullptr);
    if (name == "gamma")
        return std::make_unique<GammaView>(nullptr);
    if (name == "lab")
        return std::make_unique<LabView>(nullptr);
    if (name == "flicker")
        return std::make_unique<FlickerView>(nullptr);
    if (name == "responsetime")
        return std::make_unique<ResponseTimeView>(nullptr);
    return nullptr;
}

// A state as a file holds it: the view's settings map in a stream.
QByteArray stateOf(QVariantMap const &settings)
{
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    stream.setVersion(12);
    stream << QVariant(settings);
    return state;
}

// The settings map a state holds; invalid for a state of another form.
QVariant settingsOf(QByteArray const &state)
{
    QDataStream stream(state);
    stream.setVersion(12);
    QVariant settings;
    stream >> settings;
    if (stream.status() != QDataStream::Ok || settings.type() != QVariant::Map)
        return QVariant();
    return settings;
}

// Distinct colours in the picture: a drawn view has many, a blank one few.
int colours(QImage const &image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            seen.insert(image.pixel(x, y));
    return seen.size();
}

} // namespace

class TestTwinViews : public QObject
{
    Q_OBJECT

private slots:
    // Each view with the state its workspace build saves when new, and the
    // CRI view also with a state of its own. Columns: the settings only the
    // workspace build keeps, and whether the second build draws the chart
    // alike.
    void viewsMatchTheirTwins_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QStringList>("firstOnly");
        QTest::addColumn<bool>("sameChart");
        for (QString const &name : GraphyxTesting::twinViewNames()) {
            QStringList firstOnly;
            // The second build's lists have fixed columns: no field settings.
            if (name.startsWith("cie-") || name == "rgb")
                firstOnly << "Fields";
            // The second build draws eight level markers, not seven, and
            // its Data table has the fixed columns of the test mode.
            bool const sameChart = name != "responsetime" && name != "data";
            QTest::newRow(qPrintable(name)) << name << QByteArray() << firstOnly << sameChart;
        }
        QTest::newRow("cri, colour rendering with its table")
            << "cri"
            << stateOf({ { "CRIViewMode", QVariant::fromValue<short>(0) },
                         { "IsDataViewVisible", QVariant::fromValue<short>(1) } })
            << QStringList() << true;
    }

    void viewsMatchTheirTwins()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, state);
        QFETCH(QStringList, firstOnly);
        QFETCH(bool, sameChart);
        GraphyxTesting::Project project;
        for (double kelvin : { 2700.0, 4000.0, 6500.0 })
            project.add(GraphyxTesting::standardMeasurement(
                QStringLiteral("%1 K").arg(kelvin),
                Meter::IReadingPtr(new Colorimeter::SpectralReading(
                    Spectrane::Spectrum::blackbody(380, 780, 5, kelvin),
                    QDateTime(QDate(2026, 12, 14), QTime(9, 0))))));

        std::unique_ptr<Application::IViewWidget> first = GraphyxTesting::workspaceView(name);
        std::unique_ptr<Application::IViewWidget> second = secondBuildView(name);
        QVERIFY(first && second);
        if (state.isEmpty())
            state = first->saveState();
        QVERIFY(!state.isEmpty());
        GraphyxTesting::TwinOutcome const twin
            = GraphyxTesting::outcomeOf(first.get(), &project.model, state);
        GraphyxTesting::TwinOutcome const rebuilt
            = GraphyxTesting::outcomeOf(second.get(), &project.model, state);

        QVERIFY(twin.restored);
        QCOMPARE(rebuilt.restored, twin.restored);
        QVariant const kept = settingsOf(twin.state);
        if (kept.isValid()) {
            QVariantMap expected = kept.toMap();
            for (QString const &key : firstOnly)
                QVERIFY2(expected.remove(key) == 1, qPrintable(key));
            QVariant const saved = settingsOf(rebuilt.state);
            QVERIFY(saved.isValid());
            QCOMPARE(saved.toMap().keys(), expected.keys());
            QCOMPARE(saved.toMap(), expected);
        } else {
            QVERIFY(firstOnly.isEmpty());
            QCOMPARE(rebuilt.state, twin.state);
        }

        QVERIFY(!twin.picture.isNull());
        // A chart that draws: not a blank picture.
        QVERIFY2(colours(rebuilt.picture) > 20,
                 qPrintable(QString::number(colours(rebuilt.picture))));
        if (!sameChart)
            return;
        if (rebuilt.picture != twin.picture) {
            ViewsTesting::saveScreenshot(twin.picture, QStringLiteral("twin-first-") + name);
            ViewsTesting::saveScreenshot(rebuilt.picture, QStringLiteral("twin-second-") + name);
            QFAIL("the two builds draw different charts (screenshots twin-first- and "
                  "twin-second-)");
        }
    }
};

VISTREL_TEST(TestTwinViews)
#include "tst_twinviews.moc"
