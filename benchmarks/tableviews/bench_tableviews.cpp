// The views that show many measurements at once, each figure beside the
// least the same work needs:
// - the Data view with 10,000 measurements repainting its visible grid,
//   beside drawing the same cells' texts with a bare QPainter, unshaped as
//   the grid draws the texts whose characters stand apart;
// - the spectral chart (25 spectra x 401 points) and the trend chart
//   (10,000 measurements) rendered into 800 x 600, beside bare QPainter
//   polylines of the same points;
// - 10,000 insertions, one per event-loop turn, with the Data, Spectrum and
//   Trend views attached: the last 1,000 beside the first 1,000;
// - the Data view's export text of 10,000 x 30 cells, beside formatting the
//   same values into one string.

#include <benchsupport.h>

#include <pexaro/views/common/plot.h>
#include <pexaro/views/spectral/spectralplot.h>
#include <pexaro/views/spectral/spectralview.h>
#include <pexaro/views/table/measurementstable.h>
#include <pexaro/views/table/measurementsview.h>
#include <pexaro/views/trend/trendplot.h>
#include <pexaro/views/trend/trendview.h>

#include <colorimeter/readings.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementchartfield.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace Bench;

namespace {

// Sets the columns of the model and also the inner loop of the export baseline, which must format
// as many values per row as the view exports.
int const fieldCount = 30;

// The value is the measurement's "base" property times the factor, or 0.0 without a measurement.
// For base 1.5 and factor 2 the formatted form is "3.000e+00". The export baseline in main repeats
// this formula and format, so a change here has to be made there too.
QVariant fieldValue(Application::IMeasurementPtr measurement, bool formatted, double factor,
                    QString)
{
    double const value = measurement ? measurement->property("base").toDouble() * factor : 0.0;
    return formatted ? QVariant(QString::number(value, 'e', 3)) : QVariant(value);
}

QList<Application::MeasurementDataFieldPtr> fields()
{
    QList<Application::MeasurementDataFieldPtr> list;
    for (int i = 0; i < fieldCount; ++i)
        list << Application::MeasurementDataFieldPtr(new Application::MeasurementNumericDataField(
            &fieldValue, 100 + i, QStringLiteral("F%1").arg(i), QStringLiteral("F%1").arg(i),
            QStringLiteral("Bench"), 1.0 + i, QString(), true, false, true));
    return list;
}

// Measurement i gets base 1.0 + i / 1000, so i = 500 has 1.5. The blackbody's last argument runs
// from 2500 to 6490 in steps of 10 and repeats after 400 measurements, while the time stamps stay
// one millisecond or so apart.
Application::IMeasurementPtr spectral(int i)
{
    auto *m = new Application::Measurement;
    m->setName(QStringLiteral("M%1").arg(i + 1));
    m->setProperty("base", 1.0 + i * 0.001);
    m->setCount(1);
    m->setReadings({ Meter::IReadingPtr(new Colorimeter::SpectralReading(
        Spectrane::Spectrum::blackbody(380, 780, 1, 2500 + 10 * (i % 400)),
        QDateTime::currentDateTime().addMSecs(i))) });
    return Application::IMeasurementPtr(m);
}

// A new QImage holds undefined pixels, hence the fill before it is handed out.
QImage canvas()
{
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// Bare polylines of the points, mapped into the image as a chart would.
void drawPolylines(QImage &image, QVector<QPolygonF> const &lines, QRectF const &bounds)
{
    QPainter painter(&image);
    for (QPolygonF const &line : lines) {
        // Maps bounds onto a 760 x 560 area with a 20-pixel margin and turns y upside down: the
        // smallest y lands at 580, the largest at 20. The width and height of bounds are divisors
        // and must not be zero.
        QPolygonF mapped(line.size());
        for (int i = 0; i < line.size(); ++i)
            mapped[i] = QPointF((line[i].x() - bounds.left()) / bounds.width() * 760 + 20,
                                580 - (line[i].y() - bounds.top()) / bounds.height() * 560);
        painter.drawPolyline(mapped);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // A platform already set in the environment is kept. The choice has to be made before
    // QApplication is constructed, which loads the platform plug-in.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QSharedPointer<Application::MeasurementProject> project(new Application::MeasurementProject);
    Application::HierarchicalMeasurementsModel model(project);
    model.setFields(fields());
    Application::IMeasurementList all;
    int const total = Bench::sized(10000, 500);
    // The number of insertions in each averaged group further down: 1,000 of 10,000, or 50 of 500.
    int const tenth = total / 10;
    for (int i = 0; i < total; ++i)
        all << spectral(i);
    project->addMeasurements(all);

    // Data view grid.
    {
        Pexaro::MeasurementsView view(nullptr);
        view.setModel(&model);
        view.resize(1200, 800);
        view.show();
        // Lets the pending layout and first paint happen before anything is timed; rowAt and
        // columnAt below also depend on the final geometry.
        app.processEvents();
        QTableView *grid = view.table()->tableView();
        // repaint() paints at once, whereas update() would only queue a paint event and leave the
        // painting out of the figure.
        double const paint = nsPerCall([&] { grid->viewport()->repaint(); });
        QImage image(grid->viewport()->size(), QImage::Format_ARGB32);
        // rowAt returns the index of the row at the lowest pixel, so 31 there means 32 rows. It
        // returns -1 when the rows end above that pixel, which would leave the baseline nothing to
        // draw: the table has to fill the viewport, in columns as well.
        int const rows = grid->rowAt(grid->viewport()->height() - 1) + 1;
        int const columns = grid->columnAt(grid->viewport()->width() - 1) + 1;
        // drawText at a point takes the text's baseline, so the ascent is added to bring the top
        // of row r's text to r * 24.
        qreal const ascent = QFontMetricsF(grid->font()).ascent();
        double const bare = nsPerCall([&] {
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(grid->font());
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    painter.drawText(QPointF(c * 80 + 3, r * 24 + ascent),
                                     grid->model()->index(r, c).data().toString(),
                                     Qt::TextBypassShaping, 0);
        });
        report("data view: visible grid repaint", paint, "QPainter texts of the cells, unshaped",
               bare);

        // Export text of 10,000 x 30 cells.
        QElapsedTimer timer;
        // Export and formatting are each timed once, as whole texts, not per cell.
        timer.start();
        QString const text = view.table()->allText(QLatin1Char(','), true, false, false);
        double const exportNs = double(timer.nsecsElapsed());
        keep(text.size());
        timer.restart();
        QString values;
        for (int i = 0; i < all.size(); ++i) {
            for (int f = 0; f < fieldCount; ++f) {
                values += QString::number(all[i]->property("base").toDouble() * (1.0 + f), 'e', 3);
                values += QLatin1Char(',');
            }
            values += QLatin1Char('\n');
        }
        double const formatNs = double(timer.nsecsElapsed());
        keep(values.size());
        report("data view: export text 10,000 x 30", exportNs, "formatting into one string",
               formatNs);
    }

    // Spectral chart, 25 spectra.
    {
        QSharedPointer<Application::MeasurementProject> few(new Application::MeasurementProject);
        Application::HierarchicalMeasurementsModel fewModel(few);
        Application::IMeasurementList list;
        // Steps of 13 keep i at 312 or less, below the repeat at 400, so the 25 spectra all
        // differ: their last blackbody argument runs from 2500 to 5620.
        for (int i = 0; i < 25; ++i)
            list << spectral(i * 13);
        few->addMeasurements(list);
        Pexaro::SpectralPlot chart;
        chart.setSpectralMode(Pexaro::MultipleSpectraMode);
        chart.setModel(&fewModel);
        chart.resize(800, 600);
        QVector<QPolygonF> lines;
        QRectF bounds;
        // The baseline takes its points from the chart itself, so both draw the same curves.
        // Uniting the initial null rectangle with the first line's gives just that line's
        // rectangle, without pulling in the origin.
        for (int i = 0; i < 25; ++i) {
            QPolygonF line(chart.curvePoints(fewModel.index(i, 0)));
            bounds = bounds.united(line.boundingRect());
            lines << line;
        }
        // Done once ahead of the timing, so that the figure covers drawCanvas and not the replot.
        chart.plot()->replot();
        QImage image = canvas();
        double const render = nsPerCall([&] {
            // Clearing the image is part of both timed calls, so it weighs equally on the chart
            // and on the polylines.
            image.fill(Qt::white);
            QPainter painter(&image);
            chart.plot()->drawCanvas(&painter);
        });
        double const bare = nsPerCall([&] {
            image.fill(Qt::white);
            drawPolylines(image, lines, bounds);
        });
        report("spectral chart: 25 x 401 into 800x600", render, "QPainter polylines", bare);
    }

    // Trend chart, 10,000 measurements.
    {
        Pexaro::TrendPlot chart;
        chart.setChartField(
            Application::MeasurementChartFieldPtr(new Application::MeasurementTextChartField(
                [](Application::IMeasurementPtr m, double) {
                    return m ? m->property("base") : QVariant();
                },
                1, "Base", "Base", 1.0, QString(), true)));
        chart.setModel(&model);
        // Leaves the chart a plain line to draw, comparable with the single polyline beside it.
        chart.hideSymbols();
        chart.resize(800, 600);
        QVector<QPointF> const points = chart.points();
        QVector<QPolygonF> const lines { QPolygonF(points) };
        QRectF const bounds = QPolygonF(points).boundingRect();
        chart.plot()->replot();
        QImage image = canvas();
        double const render = nsPerCall([&] {
            image.fill(Qt::white);
            QPainter painter(&image);
            chart.plot()->drawCanvas(&painter);
        });
        double const bare = nsPerCall([&] {
            image.fill(Qt::white);
            drawPolylines(image, lines, bounds);
        });
        report("trend chart: 10,000 into 800x600", render, "QPainter polyline", bare);
    }

    // Insertions one per event-loop turn, with the three views attached and,
    // for reference, with none: how the cost grows with the count.
    for (bool withViews : { false, true }) {
        // Each pass starts from an empty project, since the cost is judged by how it changes with
        // the count. The measurements themselves are those built at the start.
        QSharedPointer<Application::MeasurementProject> growing(
            new Application::MeasurementProject);
        Application::HierarchicalMeasurementsModel growingModel(growing);
        growingModel.setFields(fields());
        // Declared after the model, so the views are destroyed before the model they are attached
        // to.
        std::unique_ptr<Pexaro::MeasurementsView> data;
        std::unique_ptr<Pexaro::SpectralView> spectrum;
        std::unique_ptr<Pexaro::TrendView> trend;
        // The views are attached but not shown, so no paint events reach them and the figure
        // reflects their handling of the model's changes.
        if (withViews) {
            data.reset(new Pexaro::MeasurementsView(nullptr));
            spectrum.reset(new Pexaro::SpectralView(nullptr));
            trend.reset(new Pexaro::TrendView(nullptr));
            data->setModel(&growingModel);
            spectrum->setModel(&growingModel);
            trend->setModel(&growingModel);
        }
        QElapsedTimer timer;
        double first = 0, last = 0;
        for (int i = 0; i < total; ++i) {
            Application::IMeasurementPtr const m = all.at(i);
            timer.start();
            growing->addMeasurement(m);
            // Kept inside the timed span, so that work the insertion queues is charged to that
            // insertion.
            app.processEvents();
            double const ns = double(timer.nsecsElapsed());
            // With 10,000 insertions, i from 0 to 999 counts as first and from 9,000 on as last;
            // those between only make the project grow.
            if (i < tenth)
                first += ns;
            else if (i >= total - tenth)
                last += ns;
        }
        // Both sums are divided by the group size, giving the time per insertion. Equal figures
        // mean that the cost does not grow with the count.
        report(withViews ? "insertion, three views: last 1,000" : "insertion, no view: last 1,000",
               last / tenth, "the first 1,000", first / tenth);
        growing->clear();
    }
    return 0;
}
