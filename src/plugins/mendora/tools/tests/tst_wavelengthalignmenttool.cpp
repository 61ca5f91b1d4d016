// The wavelength-alignment plot and tool: the width of a line at half its
// maximum, the band measurements and their properties, the result lines,
// and the continuous capture from the simulated KV-610 until it is stopped.
#include "mendoratesting.h"

#include <mendora/tools/toolsmode.h>
#include <mendora/tools/wavelengthalignmentrawpixelsplot.h>
#include <mendora/tools/wavelengthalignmenttool.h>

#include <testsupport/testregistry.h>
#include <tooleditorpicture.h>

#include <colorimeter/readings.h>
#include <colorimeter/wavelengthcorrectionband.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/shell/iapplication.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <qwt_scale_div.h>
#include <qwt_text.h>

#include <cmath>

using namespace MendoraTest;

namespace {

// A reading that hands out the same pixels for every data type.
class FixedPixelsReading : public Colorimeter::ColorimeterReading
{
public:
    Spectrane::Tristimulus
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction>) const override
    {
        return Spectrane::Tristimulus();
    }
    using Colorimeter::ColorimeterReading::tristimulus;
    int peakRawPixel(Colorimeter::PixelDataType, int *index) const override
    {
        if (index)
            *index = -1;
        return 0;
    }
    explicit FixedPixelsReading(QVector<int> counts)
        : values(std::move(counts))
    { }
    QVector<int> pixels(Colorimeter::PixelDataType) const override { return values; }
    QVector<int> values;
};

// Bands given by a case; the primary band is the one at primaryIndex.
class ListedBandsConfiguration : public Colorimeter::IWavelengthConfiguration
{
public:
    bool initialize() override
    {
        ++initialized;
        return true;
    }
    QSharedPointer<Colorimeter::WavelengthCorrectionBand> band(int index) override
    {
        return list.value(index);
    }
    QSharedPointer<Colorimeter::WavelengthCorrectionBand> primaryBand() override
    {
        return list.value(primaryIndex);
    }
    int bandCount() const override { return list.size(); }
    int primaryBandIndex() const override { return primaryIndex; }
    short sensorElements() const override { return 512; }
    int pixelRange() const override { return window; }
    double dispersion() const override { return nmPerPixel; }

    QList<QSharedPointer<Colorimeter::WavelengthCorrectionBand>> list;
    int primaryIndex = 0;
    int window = 5;
    double nmPerPixel = 1.0;
    int initialized = 0;
};

QSharedPointer<Colorimeter::WavelengthCorrectionBand>
alignmentTestBand(int lower, int upper, double nm, bool average = true)
{
    return QSharedPointer<Colorimeter::WavelengthCorrectionBand>(
        new Colorimeter::WavelengthCorrectionBand(lower, upper, nm, average));
}

Meter::IReadingPtr alignmentTestReading(QVector<int> counts)
{
    return Meter::IReadingPtr(new FixedPixelsReading(std::move(counts)));
}

} // namespace

class WavelengthAlignmentTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;

    Calibrator::CalibrationApplication *application() { return &*m_application; }

private slots:
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
    }

    void cleanup()
    {
        application()->meterManager()->setSelectedMeter(Meter::MeterPtr());
        m_application.reset();
        m_home.reset();
    }

    void fullWidthAtHalfMaximum_data()
    {
        QTest::addColumn<QVector<int>>("pixels");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("window");
        QTest::addColumn<double>("width");
        // Half maximum 50, crossed at 1.5 and 2.5 by linear interpolation.
        QTest::newRow("single spike") << QVector<int> { 0, 0, 100, 0, 0 } << 0 << 4 << 3 << 1.0;
        // Left crossing 1 + 10/60, right 3 + 10/60: 2 pixels apart.
        QTest::newRow("asymmetric") << QVector<int> { 0, 40, 100, 60, 0 } << 0 << 4 << 3 << 2.0;
        QTest::newRow("edges outside the window")
            << QVector<int> { 0, 90, 90, 100, 90, 90, 0 } << 0 << 6 << 2 << -1.0;
        QTest::newRow("no left edge at pixel 0")
            << QVector<int> { 100, 0, 0 } << 0 << 2 << 3 << -1.0;
        QTest::newRow("flat") << QVector<int> { 7, 7, 7, 7 } << 0 << 3 << 3 << -1.0;
        QTest::newRow("empty") << QVector<int>() << 0 << 0 << 3 << 0.0;
        QTest::newRow("negative start") << QVector<int> { 0, 100, 0 } << -1 << 2 << 3 << 0.0;
        QTest::newRow("negative window") << QVector<int> { 0, 100, 0 } << 0 << 2 << -1 << 0.0;
        QTest::newRow("start past end") << QVector<int> { 0, 100, 0 } << 2 << 1 << 3 << -1.0;
        QTest::newRow("index past the data") << QVector<int> { 0, 100, 0 } << 0 << 9 << 3 << -1.0;
    }

    void fullWidthAtHalfMaximum()
    {
        QFETCH(QVector<int>, pixels);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, window);
        QFETCH(double, width);
        QVERIFY(std::abs(Calibrator::Internal::fullWidthAtHalfMaximum(pixels, start, end, window)
                         - width)
                < 1e-9);
    }

    // Bands become zones and markers; each refresh measures them: the
    // average of the measurable bands that count, the primary band's width,
    // peak and peak pixel. A band without edges says "BW: NA" and stays out
    // of the average. An identical refresh reports nothing new.
    void bandsAndTheirMeasurements()
    {
        Calibrator::WavelengthAlignmentRawPixelsPlot plot;
        auto *configuration = new ListedBandsConfiguration;
        configuration->nmPerPixel = 0.5;
        configuration->list = { alignmentTestBand(1, 5, 587.56), alignmentTestBand(10, 14, 667.8),
                                alignmentTestBand(20, 24, 706.5) };
        plot.setWavelengthConfiguration(
            QSharedPointer<Colorimeter::IWavelengthConfiguration>(configuration));
        QCOMPARE(configuration->initialized, 1);
        QCOMPARE(plot.zones().size(), 3);
        QCOMPARE(plot.markers().size(), 3);
        QCOMPARE(plot.markers().value(2)->title().text(), QStringLiteral("Band 3"));
        QCOMPARE(plot.zones().value(1)->title().text(), QStringLiteral("10- 14"));
        QCOMPARE(plot.plot()->axisScaleDiv(QwtPlot::yLeft).upperBound(), 1024.0);

        // Band 1: spike at 3 (width 1 px); band 2: 40,100,60 at 11..13
        // (width 2 px); band 3: flat, no edges.
        QVector<int> counts(30, 0);
        counts[3] = 100;
        counts[11] = 40;
        counts[12] = 100;
        counts[13] = 60;
        for (int p = 19; p <= 25; ++p)
            counts[p] = 50;
        QSignalSpy updated(&plot,
                           &Calibrator::WavelengthAlignmentRawPixelsPlot::bandPropertyUpdated);
        plot.setReading(alignmentTestReading(counts));
        QCOMPARE(updated.count(), 1);
        // (1 + 2) / 2 px x 0.5 nm/px = 0.75 nm; the flat band is left out.
        QCOMPARE(plot.averageBandwidth(), 0.75);
        QCOMPARE(plot.primaryPeakBandwidth(), 0.5);
        QCOMPARE(plot.peakOfPrimary(), 100);
        QCOMPARE(plot.peakPixelOfPrimary(), 3);
        QVERIFY(plot.markers().value(2)->label().text().contains(QStringLiteral("BW: NA")));
        QVERIFY(plot.markers().value(1)->label().text().contains(QStringLiteral("BW: 1.0 nm.")));
        QCOMPARE(plot.plot()->axisScaleDiv(QwtPlot::yLeft).upperBound(), 65536.0);
        QCOMPARE(plot.plot()->axisScaleDiv(QwtPlot::xBottom).upperBound(), 30.0);

        plot.setReading(plot.reading()); // the same data again
        QCOMPARE(updated.count(), 1);

        // A band past the end of the data is measured at the last pixel.
        plot.setReading(alignmentTestReading(QVector<int>(8, 9)));
        QCOMPARE(plot.markers().value(1)->peak(), 9);
        QCOMPARE(plot.markers().value(1)->peakPixel(), 7);

        // Fewer bands: nothing of the earlier ones remains.
        auto *fewer = new ListedBandsConfiguration;
        fewer->list = { alignmentTestBand(2, 4, 500) };
        plot.setWavelengthConfiguration(
            QSharedPointer<Colorimeter::IWavelengthConfiguration>(fewer));
        QCOMPARE(plot.zones().size(), 1);
        QCOMPARE(plot.markers().size(), 1);
        int attached = 0;
        for (QwtPlotItem *item : plot.plot()->itemList())
            if (item->rtti() == QwtPlotItem::Rtti_PlotMarker
                || item->rtti() == QwtPlotItem::Rtti_PlotZone)
                ++attached;
        QCOMPARE(attached, 2);

        // No configuration: every property goes back to 0.
        plot.setWavelengthConfiguration({});
        plot.setReading(alignmentTestReading(counts));
        QCOMPARE(plot.averageBandwidth(), 0.0);
        QCOMPARE(plot.peakPixelOfPrimary(), 0);
    }

    // Labels of bands close together (the helium lines at 667.815 and
    // 706.519 nm, some 48 pixels apart) stand apart instead of over each
    // other, and every label lies inside the canvas.
    void bandLabelsDoNotOverlap()
    {
        Calibrator::WavelengthAlignmentRawPixelsPlot plot;
        auto *configuration = new ListedBandsConfiguration;
        configuration->nmPerPixel = 0.8;
        configuration->list
            = { alignmentTestBand(254, 266, 587.562), alignmentTestBand(354, 366, 667.815),
                alignmentTestBand(402, 414, 706.519), alignmentTestBand(495, 507, 728.135) };
        plot.setWavelengthConfiguration(
            QSharedPointer<Colorimeter::IWavelengthConfiguration>(configuration));
        QVector<int> counts(512, 10);
        for (int band : { 260, 360, 408, 501 })
            counts[band] = 900;
        plot.setReading(alignmentTestReading(counts));
        plot.resize(640, 420);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        plot.plot()->replot();
        QRectF const canvas = plot.plot()->canvas()->contentsRect();
        QList<QRectF> areas;
        for (int i = 0; i < 4; ++i) {
            Calibrator::Internal::BandMarker *marker = plot.markers().value(i);
            QVERIFY(marker);
            QVERIFY(marker->label().text().contains(QStringLiteral(" nm.")));
            QRectF const area = marker->labelArea(canvas);
            QVERIFY(!area.isEmpty());
            QVERIFY2(canvas.contains(area),
                     qPrintable(QStringLiteral("band %1 label off the canvas").arg(i + 1)));
            areas << area;
        }
        // The two lines close together would cover each other in one row.
        QVERIFY(areas.at(1)
                    .translated(0, areas.at(2).top() - areas.at(1).top())
                    .intersects(areas.at(2)));
        for (int i = 0; i < areas.size(); ++i)
            for (int j = i + 1; j < areas.size(); ++j)
                QVERIFY2(!areas.at(i).intersects(areas.at(j)),
                         qPrintable(QStringLiteral("bands %1 and %2").arg(i + 1).arg(j + 1)));
        MendoraTest::screenshot(&plot, QStringLiteral("alignment-labels.png"));
    }

    // What a user sees after each new reading: the curve's highest point
    // drawn at its pixel and count (the last reading's gone), every band
    // label with the new reading's bandwidth, and each label box as tall as
    // its three lines rather than the one small line it had before.
    void newReadingOnScreen()
    {
        Calibrator::WavelengthAlignmentRawPixelsPlot plot;
        auto *configuration = new ListedBandsConfiguration;
        configuration->window = 10;
        configuration->list = { alignmentTestBand(90, 110, 500), alignmentTestBand(290, 310, 600) };
        plot.setWavelengthConfiguration(
            QSharedPointer<Colorimeter::IWavelengthConfiguration>(configuration));
        plot.resize(640, 420);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        QwtPlot *chart = plot.plot();
        QRectF const canvas = chart->canvas()->contentsRect();
        double const lineHeight = QFontMetricsF(QFont()).height();
        QVERIFY(plot.markers().value(0)->labelArea(canvas).height() < 1.5 * lineHeight);

        // A spike (1 px wide at half its height) in one band, a line of
        // 12000, 20000, 12000 in the other: half-height crossings at
        // 10000/12000 px outside the outer two, 2 + 2 x 1/6 = 2.33 px.
        auto const twoLines = [](int spikeAt, int lineAt) {
            QVector<int> counts(512, 0);
            counts[spikeAt] = 30000;
            counts[lineAt - 1] = 12000;
            counts[lineAt] = 20000;
            counts[lineAt + 1] = 12000;
            return counts;
        };
        // The topmost pixel of the curve's colour on the plot as shown.
        auto const highestCurvePixel = [chart]() {
            QImage const image = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) == qRgb(0, 0, 255))
                        return QPoint(x, y);
            return QPoint(-1, -1);
        };
        auto const onScreen = [chart](double pixel, double count) {
            QPoint const origin = chart->canvas()->geometry().topLeft();
            return QPointF(origin.x() + chart->transform(QwtPlot::xBottom, pixel),
                           origin.y() + chart->transform(QwtPlot::yLeft, count));
        };
        auto const near = [](QPoint const &seen, QPointF const &expected) {
            return std::abs(seen.x() - expected.x()) <= 1.5
                && std::abs(seen.y() - expected.y()) <= 1.5;
        };

        plot.setReading(alignmentTestReading(twoLines(100, 300)));
        QPoint peak = highestCurvePixel();
        QVERIFY2(near(peak, onScreen(100, 30000)),
                 qPrintable(QStringLiteral("highest at %1,%2").arg(peak.x()).arg(peak.y())));
        QCOMPARE(plot.markers().value(0)->label().text(),
                 QStringLiteral(" 500 nm. \n 90 - 110 px. \n BW: 1.0 nm. "));
        QCOMPARE(plot.markers().value(1)->label().text(),
                 QStringLiteral(" 600 nm. \n 290 - 310 px. \n BW: 2.3 nm. "));
        for (int band = 0; band < 2; ++band)
            QVERIFY(plot.markers().value(band)->labelArea(canvas).height() > 2.5 * lineHeight);

        // The spike moves to the other band; the curve and both labels follow.
        plot.setReading(alignmentTestReading(twoLines(300, 100)));
        peak = highestCurvePixel();
        QVERIFY2(near(peak, onScreen(300, 30000)),
                 qPrintable(QStringLiteral("highest at %1,%2").arg(peak.x()).arg(peak.y())));
        QCOMPARE(plot.markers().value(0)->label().text(),
                 QStringLiteral(" 500 nm. \n 90 - 110 px. \n BW: 2.3 nm. "));
        QCOMPARE(plot.markers().value(1)->label().text(),
                 QStringLiteral(" 600 nm. \n 290 - 310 px. \n BW: 1.0 nm. "));
    }

    void pixelTypesAndImage()
    {
        Calibrator::WavelengthAlignmentRawPixelsPlot plot;
        QCOMPARE(plot.plot()->axisTitle(QwtPlot::yLeft).text(),
                 QStringLiteral("Difference (Light - Dark)"));
        plot.setPixelDataType(Colorimeter::PixelDataType(0));
        QCOMPARE(plot.plot()->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Light"));
        plot.setPixelDataType(Colorimeter::PixelDataType(1));
        QCOMPARE(plot.plot()->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Dark"));
        plot.setReading(Meter::IReadingPtr(new Colorimeter::TristimulusReading));
        QVERIFY(plot.curve());
        QCOMPARE(plot.curve()->dataSize(), size_t(0));
        bool const grid = plot.isGridVisible();
        plot.toggleGrid();
        QCOMPARE(plot.isGridVisible(), !grid);
        plot.resize(400, 300);
        plot.plot()->resize(400, 300);
        QImage const image = plot.image();
        QCOMPARE(image.size(), QSize(400, 300));
        QCOMPARE(image.format(), QImage::Format_ARGB32);
    }

    // The result lines: two decimals, NA for no width (0, negative or not a
    // number) and for a peak at pixel 0 or without a configuration.
    void resultLines()
    {
        Calibrator::WavelengthAlignmentTool tool(application());
        QWidget parent;
        auto *editor = qobject_cast<Calibrator::WavelengthAlignmentToolEditor *>(
            tool.createEditor(0, &parent));
        QVERIFY(editor);
        // Built without a meter: the lines keep their first texts until the
        // plot reports.
        QCOMPARE(editor->averageBandwidthLabel()->text(), QStringLiteral("Bandwidth"));
        auto *configuration = new ListedBandsConfiguration;
        configuration->list = { alignmentTestBand(1, 5, 587.5618) };
        editor->plot()->setWavelengthConfiguration(
            QSharedPointer<Colorimeter::IWavelengthConfiguration>(configuration));
        editor->plot()->setBandProperties(1.5, 900, 0, 2.25);
        QCOMPARE(
            editor->averageBandwidthLabel()->text(),
            QStringLiteral("Bandwidth Info: Average=<b>1.50 nm.</b> Primary Peak=<b>2.25 nm.</b>"));
        QCOMPARE(editor->peakPixelLabel()->text(), QStringLiteral("Peak pixel is <b>NA</b>"));
        editor->plot()->setBandProperties(1.5, 900, 3, 2.25);
        QCOMPARE(editor->peakPixelLabel()->text(),
                 QStringLiteral("Peak of line <b>587.56 nm.</b> at pixel <b>3</b>"));
        for (double average : { 0.0, -0.5, std::nan("") }) {
            editor->plot()->setBandProperties(average, 900, 3, 2.25);
            editor->updateBandProperties();
            QCOMPARE(editor->averageBandwidthLabel()->text(),
                     QStringLiteral("Bandwidth is <b>NA</b>"));
        }
        editor->plot()->setWavelengthConfiguration({});
        editor->updateBandProperties();
        QCOMPARE(editor->peakPixelLabel()->text(), QStringLiteral("Peak pixel is <b>NA</b>"));
        // Nothing captured: beside the results the page says what to do;
        // a reading shown takes the words away, a cleared one brings them
        // back.
        QVERIFY(!editor->hintLabel()->isHidden());
        QVERIFY2(editor->hintLabel()->text().contains(QStringLiteral("press Capture")),
                 qPrintable(editor->hintLabel()->text()));
        editor->setReading(alignmentTestReading(QVector<int>(512, 100)));
        editor->updateBandProperties();
        QVERIFY(editor->hintLabel()->isHidden());
        editor->clearEditor();
        editor->updateBandProperties();
        QVERIFY(!editor->hintLabel()->isHidden());
    }

    // The editor's form as it opens, shown at a fixed size: its picture
    // (every widget with its texts, geometry, visibility, size hints and
    // layouts, and the focus chain) equals the stored one in forms/,
    // whether the form is written in code or in a designer file.
    void formPictureStaysAsStored()
    {
        Calibrator::WavelengthAlignmentTool tool(application());
        QString const difference = MendoraTest::toolEditorPictureDifference(
            tool, QStringLiteral(TEST_SOURCE_DIR "/tools/tests/forms/wavelengthalignment.txt"));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Availability: an open spectral (type 102) meter of the maker only.
    void availability()
    {
        Calibrator::WavelengthAlignmentTool tool(application());
        QVERIFY(!tool.isSupported());
        SimulatedMeter kv610(KVImages::kv610("12345"));
        SimulatedMeter kv410(KVImages::kv410("12345"));
        tool.setMeter(kv610.meter);
        QVERIFY(tool.isSupported());
        QVERIFY(!tool.isAvailable());
        QVERIFY(kv610.meter->open());
        QVERIFY(tool.isAvailable());
        QVERIFY(kv410.meter->open());
        tool.setMeter(kv410.meter);
        QVERIFY(tool.isSupported());
        QVERIFY(!tool.isAvailable());
        // No editor yet: capture starts nothing.
        tool.capture();
        QVERIFY(!application()->activityManager()->canStop());
    }

    // Run opens the editor with the meter's bands; Ctrl+R (the mode's
    // capture) captures until the activity manager stops it, then the
    // editor is idle again. A capture refused while another runs leaves
    // the editor idle. A reopened editor works on the current meter.
    void continuousCaptureUntilStopped()
    {
        Calibrator::ToolsMode mode(application());
        mode.resize(900, 600);
        mode.show();
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.meter->open());
        application()->meterManager()->setSelectedMeter(kv.meter);
        Calibrator::WavelengthAlignmentToolStatus *status = nullptr;
        for (QWidget *widget : mode.statusWidgets())
            if (auto *s = qobject_cast<Calibrator::WavelengthAlignmentToolStatus *>(widget))
                status = s;
        QVERIFY(status);
        QVERIFY(status->isEnabled());
        QTest::mouseClick(status->runButton(), Qt::LeftButton);
        auto *editor
            = qobject_cast<Calibrator::WavelengthAlignmentToolEditor *>(mode.currentEditor());
        QVERIFY(editor);
        QVERIFY(editor->plot()->wavelengthConfiguration());
        QVERIFY(!editor->isBusy());

        mode.capture();
        QVERIFY(editor->isBusy());
        QVERIFY(!editor->cancelButton()->isEnabled());
        QSignalSpy readings(editor->plot(),
                            &Calibrator::WavelengthAlignmentRawPixelsPlot::readingChanged);
        QVERIFY(readings.wait(20000));
        QTRY_VERIFY_WITH_TIMEOUT(readings.count() >= 2, 20000);
        QVERIFY(editor->plot()->curve()->dataSize() > 0);

        // A second capture while the first runs is refused; the editor
        // does not stay busy waiting for it.
        auto *tool = qobject_cast<Calibrator::WavelengthAlignmentTool *>(mode.tools().at(1).data());
        tool->capture();
        QVERIFY(!editor->isBusy());
        editor->setBusy(true);

        QTRY_VERIFY_WITH_TIMEOUT(application()->activityManager()->canStop(), 10000);
        application()->activityManager()->stop();
        QTRY_VERIFY_WITH_TIMEOUT(!editor->isBusy(), 20000);
        screenshot(&mode, QStringLiteral("mendora-alignment.png"));

        QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
        QVERIFY(!mode.currentTool());

        // Another spectral meter selected: the editor, opened again, takes it.
        SimulatedMeter other(KVImages::kv610("67890"));
        QVERIFY(other.meter->open());
        application()->meterManager()->setSelectedMeter(other.meter);
        for (QWidget *widget : mode.statusWidgets())
            if (auto *s = qobject_cast<Calibrator::WavelengthAlignmentToolStatus *>(widget))
                status = s;
        QTest::mouseClick(status->runButton(), Qt::LeftButton);
        QCOMPARE(mode.currentEditor(), editor);
        QCOMPARE(editor->meter(), other.meter);
        QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
    }
};

VISTREL_TEST(WavelengthAlignmentTest)
#include "tst_wavelengthalignmenttool.moc"
