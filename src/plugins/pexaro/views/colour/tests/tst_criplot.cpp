// The CRI polar chart: curves per mode, following the model, the current
// row and the reference, recolouring, and its picture.
#include "pexarotesting.h"

#include <pexaro/core/kinds/standardmeasurement.h>
#include <pexaro/views/colour/criplot.h>

#include <qwtpolar/qwt_polar_plot.h>

#include <colorimeter/readings.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/indices/cri.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <QDateTime>
#include <QDir>
#include <QItemSelectionModel>
#include <QTest>
#include <QtMath>

using Pexaro::CRIPlot;

namespace {

// The dip's position decides which indices suffer, so lamps with different dips have different
// curves and can be told apart by their values.
Spectrane::Spectrum criPlotLamp(double dipAt)
{
    Spectrane::Spectrum const base = Spectrane::Spectrum::blackbody(380, 780, 5, 3200);
    QVector<double> values;
    for (int i = 0; i <= 80; ++i) {
        double const w = 380 + 5 * i;
        // At the dip's centre 0.3 of the light is left, and 20 away from it about 0.74.
        values << base.at(i) * (1.0 - 0.7 * qExp(-qPow((w - dipAt) / 20.0, 2)));
    }
    return Spectrane::Spectrum(380, 780, 5, values);
}

// Each measurement gets its own colour, so a test can tell from a curve's colour which measurement
// it belongs to, even after rows have moved.
Application::IMeasurementPtr criPlotSpectral(QString const &name, double dipAt, QColor const &color)
{
    auto reading = QSharedPointer<Colorimeter::SpectralReading>::create(
        criPlotLamp(dipAt), QDateTime::currentDateTimeUtc());
    auto m = QSharedPointer<Pexaro::StandardMeasurement>::create(reading);
    m->setName(name);
    m->setColor(color);
    return m;
}

Application::IMeasurementPtr colorimeter(QString const &name)
{
    auto reading = QSharedPointer<Colorimeter::TristimulusReading>::create(
        Spectrane::Tristimulus(95.0, 100.0, 108.0), Spectrane::CIE1931_2Degree,
        QDateTime::currentDateTimeUtc());
    auto m = QSharedPointer<Pexaro::StandardMeasurement>::create(reading);
    m->setName(name);
    return m;
}

// The members are built in the order they are declared: the model needs the project and the
// selection needs the model. Reordering them would hand over objects that do not exist yet.
struct Fixture
{
    QSharedPointer<Application::MeasurementProject> project
        = QSharedPointer<Application::MeasurementProject>::create();
    Application::HierarchicalMeasurementsModel model { project };
    QItemSelectionModel selection { &model };
};

} // namespace

class TestCRIPlot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    // Single mode shows the last inserted row and makes it current (signals
    // blocked); multiple mode shows every spectral row; a colorimeter row
    // has no curve.
    void curvesPerMode()
    {
        // The fixture is declared before the chart, so the chart is destroyed first, while the
        // model and selection it follows still exist.
        Fixture f;
        CRIPlot plot;
        plot.setModel(&f.model);
        plot.setSelectionModel(&f.selection);
        QCOMPARE(plot.curveCount(), 0);
        QCOMPARE(plot.criMode(), CRIPlot::SingleMode);

        // The counter is connected before the insertions. A zero further down shows that the
        // current row moved without telling the selection's listeners.
        int currentChanges = 0;
        connect(&f.selection, &QItemSelectionModel::currentRowChanged, this,
                [&currentChanges] { ++currentChanges; });
        f.project->addMeasurement(criPlotSpectral(QStringLiteral("Red dip"), 620, Qt::red));
        f.project->addMeasurement(criPlotSpectral(QStringLiteral("Green dip"), 530, Qt::green));
        // The check is repeated for a while, so it also passes if the current row moves only once
        // events are processed.
        QTRY_COMPARE(f.selection.currentIndex().row(), 1);
        QCOMPARE(currentChanges, 0);
        QCOMPARE(plot.curveCount(), 1);
        QCOMPARE(plot.curveRows().first().row(), 1);
        // A curve has the 14 single indices; the average is not one of its points.
        QVector<double> const values = plot.curveValues(f.model.index(1, 0));
        QCOMPARE(values.size(), 14);
        // The expected values come straight from the measurement. The cast is needed to reach
        // cri(), and the empty reference asks for the automatic one, as the chart has none set.
        Spectrane::CRI const cri
            = qSharedPointerObjectCast<Application::Measurement>(f.project->measurements().at(1))
                  ->cri({}, Spectrane::CRI::defaultReferenceColorTemperature());
        QCOMPARE(values, cri.data());
        QCOMPARE(plot.curveColor(f.model.index(1, 0)), QColor(Qt::green));

        f.project->addMeasurement(colorimeter(QStringLiteral("Colorimeter")));
        QTRY_COMPARE(f.selection.currentIndex().row(), 2);
        // The current row is now the colorimeter's. Single mode follows it and shows nothing,
        // although two spectral rows exist.
        QCOMPARE(plot.curveCount(), 0);

        plot.setCRIMode(CRIPlot::MultiMode);
        // Both spectral rows get a curve at once on the mode change, and the current row stays
        // where it was.
        QCOMPARE(plot.curveCount(), 2);
        QCOMPARE(f.selection.currentIndex().row(), 2);

        // Selecting in single mode shows that row only.
        plot.setCRIMode(CRIPlot::SingleMode);
        f.selection.setCurrentIndex(f.model.index(0, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(plot.curveCount(), 1);
        QCOMPARE(plot.curveRows().first().row(), 0);

        // Removing the shown row drops its curve; the selection moves on to
        // the next row, whose curve is shown then.
        f.project->removeMeasurements({ f.project->measurements().first() });
        // The green lamp was row 1 and becomes row 0 with the removal, so its colour, not its row
        // number, shows that the right curve is left.
        QCOMPARE(plot.curveCount(), 1);
        QCOMPARE(plot.curveColor(f.model.index(0, 0)), QColor(Qt::green));
        plot.setCRIMode(CRIPlot::MultiMode);
        // What remains is the colorimeter row, which has no curve in multiple mode either.
        f.project->removeMeasurements({ f.project->measurements().first() });
        QCOMPARE(plot.curveCount(), 0);
    }

    // The reference counts by identity; a colour change recolours at once.
    void referenceAndColour()
    {
        Fixture f;
        f.project->addMeasurement(criPlotSpectral(QStringLiteral("Lamp"), 600, Qt::blue));
        CRIPlot plot;
        // No selection model is set in this test. Multiple mode does not need a current row to
        // show its curves.
        plot.setCRIMode(CRIPlot::MultiMode);
        plot.setModel(&f.model);
        QVector<double> const automatic = plot.curveValues(f.model.index(0, 0));
        auto reference = QSharedPointer<Spectrane::Spectrum>::create(
            Spectrane::Spectrum::blackbody(380, 780, 5, 6500));
        plot.setReference(reference);
        QVector<double> const against6500 = plot.curveValues(f.model.index(0, 0));
        QVERIFY(against6500 != automatic);
        // The colour is set on the measurement, not on the chart, and is checked without running
        // the event loop, so the change has to reach the curve directly.
        f.project->measurements().first()->setColor(Qt::magenta);
        QCOMPARE(plot.curveColor(f.model.index(0, 0)), QColor(Qt::magenta));

        // The window has to be exposed first, so that the layout has given the inner plot its
        // final size before the picture is taken.
        plot.resize(420, 420);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        QImage const image = plot.image();
        // The picture covers the inner polar plot, not the whole widget of 420 by 420.
        QCOMPARE(image.size(), plot.plot()->size());
        // The macro has to be a string literal, since it is joined to the path at compile time.
        // mkpath also succeeds when the folder already exists.
        QDir().mkpath(QStringLiteral(TEST_BINARY_DIR "/screenshots"));
        QVERIFY(image.save(QStringLiteral(TEST_BINARY_DIR "/screenshots/criplot.png")));
        // The curve's colour is on the picture.
        bool found = false;
        // One pixel of exactly the curve's colour is enough, and both loops stop there. Blended
        // pixels at the curve's edge do not count.
        for (int y = 0; y < image.height() && !found; ++y)
            for (int x = 0; x < image.width() && !found; ++x)
                found = QColor(image.pixel(x, y)) == QColor(Qt::magenta);
        QVERIFY(found);
    }

    // Multiple mode with an empty model clears the current row quietly;
    // single mode leaves the selection alone.
    void emptyModel()
    {
        Fixture f;
        CRIPlot plot;
        // The selection is set before the model here, the reverse of curvesPerMode, so the chart
        // has to cope with either order.
        plot.setSelectionModel(&f.selection);
        plot.setModel(&f.model);
        plot.setCRIMode(CRIPlot::MultiMode);
        QVERIFY(!f.selection.currentIndex().isValid());
        QCOMPARE(plot.curveCount(), 0);
    }
};

VISTREL_TEST(TestCRIPlot)
#include "tst_criplot.moc"
