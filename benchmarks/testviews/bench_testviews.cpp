// The test mode's views of the second build: the raw-pixel chart with 25
// readings of 512 pixels rendered into 800 x 600 beside bare QPainter
// polylines of the same points; a data() scan of the transposed raw-pixel
// table beside reading the same vectors; and the rebuilt CIE and spectral
// charts beside their workspace twins over the same readings.

#include "bench_testviews_twins.h"

#include <benchsupport.h>

#include <graphyx/rawpixelsmeasurementproxymodel.h>
#include <graphyx/rawpixelsplot.h>
#include <pexaro/views/colour/cieplot.h>
#include <pexaro/views/spectral/spectralplot.h>

#include <colorimeter/readings.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementproject.h>
#include <mensurix/standardmeasurement.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <utils/models/transposeproxymodel.h>

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QPainter>

#include <cmath>

using namespace Bench;

namespace {

QSize const testViewsSize(800, 600);
int const readingCount = 25;
int const pixelCount = 512;

// A reading with raw pixels: light counts on a smooth curve, dark 100. As
// the meter driver's reading, it builds its three vectors once and hands out
// shared copies.
class BenchPixelReading : public Colorimeter::ColorimeterReading
{
public:
    // The seed shifts the curve by 7 pixels and lifts it by 40 counts, so the readings differ.
    // Light counts stay within 200 to 1800 for seed 0 and 1160 to 2760 for seed 24; less the dark
    // 100, the largest difference is about 2660, which fits the 0 to 3000 scale of the bare
    // polylines.
    explicit BenchPixelReading(int seed)
    {
        m_light.resize(pixelCount);
        m_dark.fill(100, pixelCount);
        m_difference.resize(pixelCount);
        for (int i = 0; i < pixelCount; ++i) {
            m_light[i] = 1000 + int(800.0 * std::sin((i + seed * 7) * 0.02)) + seed * 40;
            m_difference[i] = m_light[i] - m_dark[i];
        }
    }
    QVector<int> pixels(Colorimeter::PixelDataType type) const override
    {
        // Type 2, the difference, is what the baselines below ask for. A type outside 0 to 2 gives
        // an empty vector, so a caller that indexes the result must pass one of these three.
        switch (int(type)) {
        case 0:
            return m_light;
        case 1:
            return m_dark;
        case 2:
            return m_difference;
        default:
            return {};
        }
    }
    // Returns a default value, whatever the counts. Overriding this overload hides the base's
    // others of the same name; the using-declaration after it brings them back.
    Spectrane::Tristimulus
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction>) const override
    {
        return {};
    }
    using Colorimeter::ColorimeterReading::tristimulus;
    int peakRawPixel(Colorimeter::PixelDataType, int *index) const override
    {
        if (index)
            *index = 0;
        return 0;
    }

private:
    QVector<int> m_light;
    QVector<int> m_dark;
    QVector<int> m_difference;
};

Application::IMeasurementPtr benchStandard(Meter::IReadingPtr reading)
{
    return Application::IMeasurementPtr(new Measurements::StandardMeasurement(reading));
}

void settleTestViews()
{
    // Handling one event can post another, so a single pass may leave work undone. The count is
    // fixed so that the loop ends even if events keep coming.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Shows and settles the chart before timing, so the first layout stays out of the figure, then
// returns the nanoseconds of one image() call. The twins are rendered by the same steps; a change
// here has to be made there too for the comparison to hold.
template<typename Chart> double renderTestView(Chart &chart, QAbstractItemModel *model)
{
    chart.setModel(model);
    chart.resize(testViewsSize);
    chart.show();
    settleTestViews();
    return nsPerCall([&] { keep(chart.image().constBits()); });
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    {
        auto project = QSharedPointer<Application::MeasurementProject>::create();
        Application::HierarchicalMeasurementsModel model(project);
        Application::IMeasurementList list;
        for (int i = 0; i < readingCount; ++i)
            list << benchStandard(Meter::IReadingPtr(new BenchPixelReading(i)));
        project->addMeasurements(list);

        Visualization::RawPixelsPlot chart;
        chart.setRawPixelsMode(Visualization::MultipleRawPixels);
        double const chartNs = renderTestView(chart, &model);

        // The same 25 polylines of 512 points, scaled to the canvas.
        QImage image(testViewsSize, QImage::Format_ARGB32);
        QVector<QPolygonF> lines;
        for (int r = 0; r < readingCount; ++r) {
            // A new reading with the same seed yields the same counts as the one in the project.
            // The points are computed before timing, so the baseline holds drawing only.
            QVector<int> const counts = BenchPixelReading(r).pixels(Colorimeter::PixelDataType(2));
            QPolygonF line;
            // Pixel 0 goes to x = 60 and pixel 511 to about 779. A count of 0 lies at y = 560, and
            // one of 900 at 560 - 150 = 410.
            for (int i = 0; i < counts.size(); ++i)
                line << QPointF(60 + i * 720.0 / pixelCount, 560 - counts[i] * 500.0 / 3000.0);
            lines << line;
        }
        double const bareNs = nsPerCall([&] {
            image.fill(Qt::white);
            QPainter painter(&image);
            for (int r = 0; r < lines.size(); ++r) {
                // Hues run from 0 to 336 for 25 lines. QColor takes hues up to 359, so from 27
                // readings on the step of 14 would be too large. Width 0 makes a cosmetic pen, one
                // pixel wide.
                painter.setPen(QPen(QColor::fromHsv(r * 14, 200, 200), 0));
                painter.drawPolyline(lines[r]);
            }
            painter.end();
            keep(image.constBits());
        });
        report("Raw-pixel chart, 25 x 512 pixels", chartNs, "QPainter 25 polylines of 512", bareNs);
        // What the chart's frame costs alone (axes, grid, titles): the part
        // of the figure above that no curve adds.
        {
            auto none = QSharedPointer<Application::MeasurementProject>::create();
            Application::HierarchicalMeasurementsModel empty(none);
            Visualization::RawPixelsPlot frame;
            double const frameNs = renderTestView(frame, &empty);
            // The figure is the difference of two separate timings, so it carries the noise of
            // both.
            report("Raw-pixel chart curves (chart - empty chart)", chartNs - frameNs,
                   "QPainter 25 polylines of 512", bareNs);
        }

        Visualization::RawPixelsMeasurementProxyModel pixels;
        pixels.setSourceModel(&model);
        Utils::TransposeProxyModel table;
        table.setSourceModel(&pixels);
        double const scanNs = nsPerCall([&] {
            long long sum = 0;
            // The loop conditions ask for the counts again on every pass, so the scan's figure
            // includes rowCount() and columnCount() as well as index() and data().
            for (int row = 0; row < table.rowCount(); ++row)
                for (int column = 0; column < table.columnCount(); ++column)
                    sum += table.data(table.index(row, column), Qt::UserRole).toInt();
            keep(sum);
        });
        // The same values asked of the readings cell by cell, as the table
        // asks them (it keeps no copy), without the models in between.
        Application::IMeasurementList const measurements = project->measurements();
        double const vectorsNs = nsPerCall([&] {
            long long sum = 0;
            for (int row = 0; row < pixelCount; ++row)
                for (Application::IMeasurementPtr const &m : measurements) {
                    // Both casts count on the project holding only what benchStandard made around
                    // a BenchPixelReading. They are repeated for each cell, 12,800 times a scan,
                    // and belong to the baseline's cost.
                    auto *measurement = qobject_cast<Application::Measurement *>(m.data());
                    Meter::IReadingPtr const reading = measurement->reading();
                    auto const *pixels
                        = dynamic_cast<Colorimeter::IColorimeterReading *>(reading.data());
                    sum += pixels->pixels(Colorimeter::PixelDataType(2)).at(row);
                }
            keep(sum);
        });
        report("Transposed raw-pixel table, data() scan", scanNs,
               "the readings' vectors, cell by cell", vectorsNs);
    }

    {
        auto project = QSharedPointer<Application::MeasurementProject>::create();
        Application::HierarchicalMeasurementsModel model(project);
        Application::IMeasurementList list;
        // Temperatures go from 2700 to 6600 in steps of 100 and repeat every 40 readings: i = 39
        // gives 6600, i = 40 gives 2700 again. The thousand measurements thus hold 40 different
        // spectra, each 25 times.
        for (int i = 0; i < 1000; ++i)
            list << benchStandard(Meter::IReadingPtr(new Colorimeter::SpectralReading(
                Spectrane::Spectrum::blackbody(380, 780, 5, 2700 + (i % 40) * 100),
                QDateTime::currentDateTimeUtc())));
        project->addMeasurements(list);
        // The twin's chart is built with the same space 0; the two have to agree for the figures
        // to be comparable.
        Visualization::CIEPlot cie(Spectrane::CIESpace(0), nullptr);
        double const cieNs = renderTestView(cie, &model);
        report("Graphyx CIE chart, 1,000 points", cieNs, "workspace CIE chart",
               TestViewsTwins::cieChart(&model, testViewsSize));
        Visualization::SpectralPlot spectral;
        double const spectralNs = renderTestView(spectral, &model);
        report("Graphyx spectral chart, 1,000 spectra", spectralNs, "workspace spectral chart",
               TestViewsTwins::spectralChart(&model, testViewsSize));
    }
    return 0;
}
