/*
 * Checks the spectral chart through its public queries (curve rows, curve and fill points, titles,
 * axes) rather than by comparing pixels. Each chart test builds a small project of made-up
 * measurements, hands its model to the chart, then changes the selection, mode, scale, range or
 * measurements and reads the chart again. The spectra are simple ramps or lines, so expected peaks
 * can be worked out by hand. Added measurements reach the chart only once the event loop has run,
 * so those checks wait, while removals are checked at once. The project is declared before the
 * chart in each test, so the chart, which gets a plain model pointer, is destroyed first.
 */
#include "measurementfixtures.h"
#include "screenshots.h"

#include <pexaro/views/common/plot.h>
#include <pexaro/views/spectral/spectralplot.h>

#include <corvane/model/measurement.h>
#include <spectrane/spectra/spectralrange.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <qwt_scale_div.h>
#include <qwt_scale_engine.h>
#include <qwt_text.h>

#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace Pexaro;
using ViewsTesting::SmallProject;

namespace {

// The amplitudes climb 0, 1, 2 up to 49 and start again at 0, each times the scale. From 380 to
// 780 by 5 there are 81 samples, so the sawtooth reaches 49 at index 49 (625 nm) and the peak is
// 49 * scale. A peak therefore tells which measurement a curve shows. With fewer than 50 samples
// the peak would be lower and the expected numbers below would no longer hold.
Spectrane::Spectrum ramp(double start, double end, double delta, double scale = 1.0)
{
    QVector<double> amplitudes;
    for (int i = 0; i < Spectrane::Spectrum::length(start, end, delta); ++i)
        amplitudes.append(scale * (i % 50));
    return Spectrane::Spectrum(start, end, delta, amplitudes);
}

double maximumY(QVector<QPointF> const &points)
{
    // No points at all give -1e300, so a curve that is missing cannot pass for one that peaks at
    // 0.
    double top = -1e300;
    for (QPointF const &p : points)
        top = std::max(top, p.y());
    return top;
}

QString yTitle(SpectralPlot const &chart)
{
    return chart.plot()->axisTitle(QwtPlot::yLeft).text();
}

// Builds a range with automatic ranging off, so the start, end and step given here are the ones in
// force. The method is a plain int because the data-driven test passes it as a column; it must be
// a valid value of the enum, as the cast does not check it.
Spectrane::SpectralRange fixedRange(double start, double end, double delta, int method)
{
    Spectrane::SpectralRange range;
    range.setAutoRange(false);
    range.setStart(start);
    range.setEnd(end);
    range.setDelta(delta);
    range.setInterpolationMethod(Spectrane::InterpolationMethod(method));
    return range;
}

} // namespace

// The spectral chart: which curves it draws for which rows and modes, what
// they contain on each scale and range, the colour fill and the titles.
class TestSpectralPlot : public QObject
{
    Q_OBJECT

private slots:
    void colorImage_data()
    {
        QTest::addColumn<double>("wavelength");
        QTest::addColumn<QColor>("color");
        // Black at both ends of the table stands for wavelengths outside the visible band. Alpha
        // takes part in the comparison, so the pixel must be opaque as well as black.
        QTest::newRow("300 nm black") << 300.0 << QColor(0, 0, 0, 255);
        QTest::newRow("363 nm dark red") << 363.0 << QColor(17, 0, 0);
        QTest::newRow("380 nm violet") << 380.0 << QColor(148, 0, 148);
        QTest::newRow("550 nm green") << 550.0 << QColor(198, 255, 0);
        QTest::newRow("900 nm black") << 900.0 << QColor(0, 0, 0);
    }

    void colorImage()
    {
        QFETCH(double, wavelength);
        QFETCH(QColor, color);
        QImage const &image = SpectralPlot::colorImage();
        // The image is one row with four pixels per nanometre, starting at 0 nm: 4801 pixels reach
        // 1200 nm inclusive. The pixel for 363 nm is thus 363 * 4 = 1452. A change to the width or
        // the step has to be matched in the index below.
        QCOMPARE(image.width(), 4801);
        QCOMPARE(image.height(), 1);
        QCOMPARE(QColor::fromRgba(image.pixel(int(wavelength * 4), 0)), color);
    }

    void emptyModelDrawsNothing()
    {
        SmallProject small { QStringList() };
        SpectralPlot chart;
        chart.setModel(small.model.get());
        QCOMPARE(chart.curveCount(), 0);
        QVERIFY(!chart.isFillVisible());
        QCOMPARE(chart.plot()->title().text(), QStringLiteral("Spectrum"));
        QCOMPARE(chart.plot()->axisTitle(QwtPlot::xBottom).text(),
                 QStringLiteral("Wavelength (nm.)"));
        // With no curves there is no shared quantity to name, so the axis falls back to the
        // general title, as it does for mixed types.
        QCOMPARE(yTitle(chart), QStringLiteral("Radiometric Power"));
        QVERIFY(chart.isGridVisible());
        chart.toggleGrid();
        QVERIFY(!chart.isGridVisible());
        chart.toggleGrid();
        QVERIFY(chart.isGridVisible());
    }

    // Single mode follows the list's current row; with none it shows and
    // selects the last row. Rows of the list's proxy reach the chart's model.
    void singleModeFollowsTheSelection()
    {
        SmallProject small(
            SmallProject::Of { { ViewsTesting::spectralMeasurement("A", ramp(380, 780, 5)),
                                 ViewsTesting::spectralMeasurement("B", ramp(380, 780, 5, 2)),
                                 ViewsTesting::spectralMeasurement("C", ramp(380, 780, 5, 3)) } });
        // The selection model works on the proxy while the chart works on the source model, so the
        // chart has to map indexes in both directions. Handing either side the other's index would
        // be an error in Qt, even though the row numbers are equal here.
        QIdentityProxyModel proxy;
        proxy.setSourceModel(small.model.get());
        QItemSelectionModel selection(&proxy);
        SpectralPlot chart;
        // The spy is attached before the models are set, so it also catches a signal sent while
        // the chart takes them.
        QSignalSpy current(&chart, &SpectralPlot::currentMeasurementChanged);
        // The selection model comes first and has no current row yet, so setting the model is what
        // makes the chart pick the last row, 2 of 0 to 2.
        chart.setSelectionModel(&selection);
        chart.setModel(small.model.get());

        QCOMPARE(chart.curveCount(), 1);
        QCOMPARE(chart.curveRows().first().row(), 2);
        QCOMPARE(selection.currentIndex().row(), 2);
        QVERIFY(selection.isRowSelected(2, QModelIndex()));
        // Choosing the row also changes the selection, which the chart itself follows; the round
        // trip must still announce the new measurement just once.
        QCOMPARE(current.count(), 1);
        QCOMPARE(chart.currentMeasurement(), small.measurement(2));
        QVERIFY(chart.isFillVisible());

        selection.setCurrentIndex(proxy.index(0, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(chart.curveCount(), 1);
        QCOMPARE(chart.curveRows().first().row(), 0);
        QCOMPARE(chart.currentMeasurement(), small.measurement(0));
        // Row 0 has scale 1, so its peak is 49; a curve still showing C would give 147.
        QCOMPARE(maximumY(chart.curvePoints(small.model->index(0, 0))), 49.0);

        // A new measurement arrives in a later turn and becomes current.
        small.project->addMeasurement(ViewsTesting::spectralMeasurement("D", ramp(380, 780, 5, 4)));
        QTRY_COMPARE(chart.currentMeasurement(), small.measurement(3));
        QCOMPARE(chart.curveCount(), 1);
        QCOMPARE(selection.currentIndex().row(), 3);
    }

    // One curve per row; the fill only while one curve shows, and never of
    // a measurement that is gone.
    void multipleModeAndTheFill()
    {
        SmallProject small(
            SmallProject::Of { { ViewsTesting::spectralMeasurement("A", ramp(380, 780, 5)) } });
        SpectralPlot chart;
        // The mode is set before the model, so the chart never passes through single mode with
        // this project's rows.
        chart.setSpectralMode(MultipleSpectraMode);
        chart.setModel(small.model.get());
        QCOMPARE(chart.curveCount(), 1);
        QVERIFY(chart.isFillVisible());

        small.project->addMeasurement(
            ViewsTesting::spectralMeasurement("B", ramp(380, 780, 5, 10)));
        QTRY_COMPARE(chart.curveCount(), 2);
        QVERIFY(!chart.isFillVisible());
        // The fill is hidden but its points are kept up to date: they are those of the newest
        // curve, B, with 49 * 10 = 490.
        QCOMPARE(maximumY(chart.fillPoints()), 490.0);

        small.project->removeMeasurement(small.measurement(1));
        QCOMPARE(chart.curveCount(), 1);
        QVERIFY(chart.isFillVisible());
        // With B gone the fill must have moved to A, whose peak is 49. Seeing 490 here would mean
        // it still held the removed measurement's points.
        QCOMPARE(maximumY(chart.fillPoints()), 49.0);

        small.project->removeMeasurement(small.measurement(0));
        QCOMPARE(chart.curveCount(), 0);
        QVERIFY(!chart.isFillVisible());
        QVERIFY(chart.fillPoints().isEmpty());

        // The user's choice outranks the curve count: one curve shows again, which would otherwise
        // bring the fill back.
        chart.setColorSpectrum(false);
        small.project->addMeasurement(ViewsTesting::spectralMeasurement("C", ramp(380, 780, 5)));
        QTRY_COMPARE(chart.curveCount(), 1);
        QVERIFY(!chart.isFillVisible());
    }

    // The amplitude axis is titled with the radiometric quantity the curves
    // share, as the scale presents it.
    void titlesFollowTypesAndScale_data()
    {
        // The type numbers follow from the titles expected below: 0 is radiance, 1 irradiance, 2
        // radiant intensity, 3 radiant flux, and -1 no type. Only rows whose measurements all
        // share one known type name the quantity and its unit. The word for the normal scale comes
        // before the one for the logarithmic scale when both are on.
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<bool>("logScale");
        QTest::addColumn<bool>("normalScale");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("yTitle");
        QString const radiance = QStringLiteral("Radiance (watts/sr/m%1)").arg(QChar(0x00B2));
        QTest::newRow("radiance") << QList<int> { 0, 0 } << false << false << "Spectrum"
                                  << radiance;
        QTest::newRow("mixed") << QList<int> { 0, 1 } << false << false << "Spectrum"
                               << "Radiometric Power";
        QTest::newRow("log flux") << QList<int> { 3 } << true << false << "Spectrum"
                                  << "Logarithmic Radiant Flux (watts)";
        QTest::newRow("normal none") << QList<int> { -1 } << false << true << "Normalized Spectrum"
                                     << "Normalized Radiometric Power";
        QTest::newRow("normal log intensity")
            << QList<int> { 2 } << true << true << "Normalized Spectrum"
            << "Normalized Logarithmic Radiant Intensity (watts/sr)";
        QTest::newRow("irradiance") << QList<int> { 1 } << false << false << "Spectrum"
                                    << QStringLiteral("Irradiance (watts/m%1)").arg(QChar(0x00B2));
    }

    void titlesFollowTypesAndScale()
    {
        QFETCH(QList<int>, types);
        QFETCH(bool, logScale);
        QFETCH(bool, normalScale);
        QFETCH(QString, title);
        // QFETCH needs a variable with the column's name, and this one hides the helper function
        // of the same name; hence the :: in the call further down.
        QFETCH(QString, yTitle);
        Application::IMeasurementList measurements;
        for (int type : types)
            measurements.append(ViewsTesting::spectralMeasurement(QStringLiteral("T%1").arg(type),
                                                                  ramp(380, 780, 5), type));
        SmallProject small(SmallProject::Of { measurements });
        SpectralPlot chart;
        chart.setSpectralMode(MultipleSpectraMode);
        chart.setLogScale(logScale);
        chart.setNormalScale(normalScale);
        chart.setModel(small.model.get());
        QCOMPARE(chart.plot()->title().text(), title);
        QCOMPARE(::yTitle(chart), yTitle);
        // On the normal scale the axis is fixed rather than automatic, and its top is the default
        // level, 100, since the test sets no level of its own.
        if (normalScale) {
            QVERIFY(!chart.plot()->axisAutoScale(QwtPlot::yLeft));
            QCOMPARE(chart.plot()->axisScaleDiv(QwtPlot::yLeft).upperBound(), 100.0);
        }
        // The axis title alone would not show that the scale really changed, so the engine's type
        // is checked too, in both directions.
        QCOMPARE(dynamic_cast<QwtLogScaleEngine *>(chart.plot()->axisScaleEngine(QwtPlot::yLeft))
                     != nullptr,
                 logScale);
    }

    void removingTheOddTypeRestoresTheTitle()
    {
        SmallProject small(
            SmallProject::Of { { ViewsTesting::spectralMeasurement("R1", ramp(380, 780, 5), 0),
                                 ViewsTesting::spectralMeasurement("R2", ramp(380, 780, 5), 0) } });
        SpectralPlot chart;
        chart.setSpectralMode(MultipleSpectraMode);
        chart.setModel(small.model.get());
        small.project->addMeasurement(ViewsTesting::spectralMeasurement("I", ramp(380, 780, 5), 1));
        // Waiting for the third curve matters: measurement(2) is removed next, and the mixed title
        // has to have been in place first for its return to mean anything.
        QTRY_COMPARE(chart.curveCount(), 3);
        QCOMPARE(yTitle(chart), QStringLiteral("Radiometric Power"));
        small.project->removeMeasurement(small.measurement(2));
        QCOMPARE(yTitle(chart), QStringLiteral("Radiance (watts/sr/m%1)").arg(QChar(0x00B2)));
    }

    // Normalized curves peak at the level, also in their bounding rectangle;
    // an all-zero spectrum is scaled by the level itself.
    void normalizedCurves()
    {
        // One zero per grid point: (780 - 380) / 5 + 1 = 81.
        QVector<double> zeros(81, 0.0);
        SmallProject small(
            SmallProject::Of { { ViewsTesting::spectralMeasurement("A", ramp(380, 780, 5, 7)),
                                 ViewsTesting::spectralMeasurement(
                                     "Dark", Spectrane::Spectrum(380, 780, 5, zeros)) } });
        SpectralPlot chart;
        chart.setSpectralMode(MultipleSpectraMode);
        chart.setModel(small.model.get());
        QModelIndex const a = small.model->index(0, 0);
        QCOMPARE(maximumY(chart.curvePoints(a)), 343.0);
        // Qwt works out automatic axes during a replot, so the scale division is read only after
        // one. The engine may round the top outwards to a neat step, hence "at least 343" (49 * 7)
        // and not an exact value.
        chart.plot()->replot();
        QVERIFY(chart.plot()->axisScaleDiv(QwtPlot::yLeft).upperBound() >= 343.0);

        SpectralScaleSettings settings;
        settings.setNormalScale(true);
        settings.setNormalLevel(50);
        chart.setScaleSettings(settings);
        // A is scaled by 50 / 343, which takes its peak to 50. The dark spectrum has a peak of 0,
        // which cannot be divided by; its points must stay at 0 and not become NaN.
        QCOMPARE(maximumY(chart.curvePoints(a)), 50.0);
        QCOMPARE(maximumY(chart.curvePoints(small.model->index(1, 0))), 0.0);
        chart.plot()->replot();
        // Back on the absolute scale the axis again covers the measured
        // values, not the normalized ones seen at the last redraw.
        chart.setNormalScale(false);
        chart.plot()->replot();
        QVERIFY(chart.plot()->axisScaleDiv(QwtPlot::yLeft).upperBound() >= 343.0);
    }

    // A fixed range resamples every spectrum onto its grid by each of the
    // three methods and fixes the wavelength axis.
    void fixedRangeShowsData_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("linear") << 0;
        QTest::newRow("three-point Lagrange") << 1;
        QTest::newRow("five-point Lagrange") << 2;
    }

    void fixedRangeShowsData()
    {
        QFETCH(int, method);
        // The samples run 380, 385, up to 780, each amplitude being its own wavelength. Resampling
        // at 402, between 400 and 405, must then give 402: linearly, 400 + 5 * 2 / 5.
        QVector<double> line;
        for (int i = 0; i < 81; ++i)
            line.append(380 + 5 * i);
        SmallProject small(SmallProject::Of { { ViewsTesting::spectralMeasurement(
            "Line", Spectrane::Spectrum(380, 780, 5, line)) } });
        SpectralPlot chart;
        chart.setModel(small.model.get());
        chart.setSpectralRange(fixedRange(400, 700, 1, method));
        QCOMPARE(chart.curveCount(), 1);
        QVector<QPointF> const points = chart.curvePoints(small.model->index(0, 0));
        // From 400 to 700 in steps of 1, both ends included, makes 301 points.
        QCOMPARE(points.size(), 301);
        // Amplitude equals wavelength: every method reproduces a line.
        for (QPointF const &p : points)
            QVERIFY2(qAbs(p.y() - p.x()) < 1e-6, qPrintable(QString::number(p.x())));
        QVERIFY(!chart.plot()->axisAutoScale(QwtPlot::xBottom));
        QCOMPARE(chart.plot()->axisScaleDiv(QwtPlot::xBottom).lowerBound(), 400.0);
        QCOMPARE(chart.plot()->axisScaleDiv(QwtPlot::xBottom).upperBound(), 700.0);
    }

    void measurementWithoutSpectrumHasNoCurve()
    {
        SmallProject small(QStringList { "Plain" });
        SpectralPlot chart;
        QSignalSpy current(&chart, &SpectralPlot::currentMeasurementChanged);
        chart.setModel(small.model.get());
        QCOMPARE(chart.curveCount(), 0);
        QVERIFY(chart.currentMeasurement().isNull());
        QVERIFY(!chart.isFillVisible());
    }

    void colourChangeReachesThePen()
    {
        SmallProject small(
            SmallProject::Of { { ViewsTesting::spectralMeasurement("A", ramp(380, 780, 5)) } });
        SpectralPlot chart;
        chart.setModel(small.model.get());
        // Setting the same model again must leave the chart still following the colour of its
        // measurements.
        chart.setModel(small.model.get());
        auto *measurement = qobject_cast<Application::Measurement *>(small.measurement(0).data());
        measurement->setColor(QColor(10, 20, 30));
        // Read straight after the change, without returning to the event loop, so the colour has
        // to arrive synchronously.
        QCOMPARE(chart.curveColor(small.model->index(0, 0)), QColor(10, 20, 30));
    }

    // A new reading of a shown measurement reaches its curve once the model
    // reports the change.
    void newReadingReachesTheCurve()
    {
        SmallProject small(
            SmallProject::Of { { ViewsTesting::spectralMeasurement("A", ramp(380, 780, 5)) } });
        SpectralPlot chart;
        chart.setModel(small.model.get());
        QModelIndex const row = small.model->index(0, 0);
        QCOMPARE(maximumY(chart.curvePoints(row)), 49.0);
        auto *measurement = qobject_cast<Application::Measurement *>(small.measurement(0).data());
        auto replaced = qSharedPointerObjectCast<Application::Measurement>(
            ViewsTesting::spectralMeasurement("B", ramp(380, 780, 5, 2)));
        measurement->setReadings(replaced->readings());
        emit small.model->dataChanged(row, row);
        // The replacement ramp has scale 2, so the peak goes from 49 to 98. The signal is emitted
        // by the test itself for this one row, and the curve must be current by the time it
        // returns.
        QCOMPARE(maximumY(chart.curvePoints(row)), 98.0);
    }

    // KV-900 spectra of 2856, 4000 and 6500 K, rendered as the user sees them.
    void screenshots()
    {
        SmallProject small(SmallProject::Of { { ViewsTesting::kv900Measurement(2856, "2856 K"),
                                                ViewsTesting::kv900Measurement(4000, "4000 K"),
                                                ViewsTesting::kv900Measurement(6500, "6500 K") } });
        // Stops here if the project holds fewer than three measurements, before the casts below
        // are dereferenced.
        QVERIFY(small.measurement(2));
        qobject_cast<Application::Measurement *>(small.measurement(0).data())
            ->setColor(QColor(200, 60, 20));
        qobject_cast<Application::Measurement *>(small.measurement(1).data())
            ->setColor(QColor(30, 140, 40));
        qobject_cast<Application::Measurement *>(small.measurement(2).data())
            ->setColor(QColor(40, 60, 200));
        SpectralPlot chart;
        chart.resize(800, 600);
        chart.setModel(small.model.get());
        chart.show();
        // Sizes and layout are settled only once the window is exposed, so pictures are taken
        // after that. They are saved for people to look at; the test itself checks the curve
        // counts and that each save succeeds.
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QCOMPARE(chart.curveCount(), 1);
        QVERIFY(
            chart.image().save(ViewsTesting::screenshotPath("spectralviews-spectrum-single.png")));

        chart.setSpectralMode(MultipleSpectraMode);
        QCOMPARE(chart.curveCount(), 3);
        QVERIFY(chart.image().save(
            ViewsTesting::screenshotPath("spectralviews-spectrum-multiple.png")));

        chart.setNormalScale(true);
        QVERIFY(chart.image().save(
            ViewsTesting::screenshotPath("spectralviews-spectrum-normalized.png")));
        // The chart is reused from picture to picture, so the normal scale is switched off again
        // before the fixed-range one.
        chart.setNormalScale(false);

        chart.setSpectralMode(SingleSpectrumMode);
        chart.setSpectralRange(fixedRange(450, 650, 2, 2));
        QCOMPARE(chart.curveCount(), 1);
        QVERIFY(
            chart.image().save(ViewsTesting::screenshotPath("spectralviews-spectrum-fixed.png")));
    }
};

// The class is declared in a source file, so the moc output has to be included after its
// definition, and the included name must match this file's.
VISTREL_TEST(TestSpectralPlot)
#include "tst_spectralplot.moc"
