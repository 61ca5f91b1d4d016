// The colour charts with 10,000 measurements: an 800 x 600 render of the
// CIE, CRI (all curves) and gamma (all series) charts, each beside a bare
// QPainter drawing the same items on an image of the same size; building
// and destroying the gamma chart of all series, per series at 10,000 beside
// 1,000; and 10,000 insertions into the CIE chart, one per event-loop turn,
// the cost per insertion over the last 1,000 beside the first 1,000 (with
// --insertion, this figure alone).

#include <benchsupport.h>

#include <pexaro/core/kinds/gammameasurement.h>
#include <pexaro/core/kinds/standardmeasurement.h>
#include <pexaro/pexaroplugin.h>
#include <pexaro/views/colour/cieplot.h>
#include <pexaro/views/colour/criplot.h>
#include <pexaro/views/colour/gammaplot.h>

#include <colorimeter/readings.h>
#include <corvane/corvane.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/indices/cri.h>
#include <spectrane/spectra/spectrum.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Bench;

namespace {

// The insertion window below needs 2,000 at the least.
int const count = Bench::sized(10000, 2000);
QSize const size(800, 600);

Meter::IReadingPtr tristimulus(double x, double y, double Y)
{
    return Meter::IReadingPtr(new Colorimeter::TristimulusReading(
        Spectrane::Tristimulus(x * Y / y, Y, (1 - x - y) * Y / y), Spectrane::CIE1931_2Degree,
        QDateTime::currentDateTimeUtc()));
}

QPointF chromaticity(int i)
{
    return QPointF(0.25 + 0.25 * std::fmod(i * 0.618034, 1.0),
                   0.25 + 0.2 * std::fmod(i * 0.414214, 1.0));
}

Application::IMeasurementPtr standard(Meter::IReadingPtr reading)
{
    return Application::IMeasurementPtr(new Pexaro::StandardMeasurement(reading));
}

// Drains the queued insertions a chart takes a turn after the model.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The same number of symbols and line segments as a chart, painted bare.
double bareItems(int symbols, int segments)
{
    QImage image(size, QImage::Format_ARGB32);
    return nsPerCall([&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1.0));
        painter.setBrush(Qt::red);
        for (int i = 0; i < segments; ++i) {
            QPointF const a = chromaticity(i);
            painter.drawLine(QPointF(a.x() * 1000, a.y() * 1000),
                             QPointF(a.x() * 1000 + 3, a.y() * 1000 + 2));
        }
        for (int i = 0; i < symbols; ++i) {
            QPointF const p = chromaticity(i);
            painter.drawEllipse(QPointF(p.x() * 1000, p.y() * 1000), 4, 4);
        }
        painter.end();
        keep(image.constBits());
    });
}

// The CRI chart's items painted bare: one 14-point polyline per measurement,
// its points on the spokes at 80 to 100 % of a 250-pixel radius.
double barePolylines(int curves)
{
    QImage image(size, QImage::Format_ARGB32);
    QVector<QPolygonF> polygons;
    for (int c = 0; c < curves; ++c) {
        QPolygonF polygon;
        for (int k = 0; k < 14; ++k) {
            double const r = 250.0 * (0.8 + 0.2 * std::fmod((c + 1) * (k + 3) * 0.618034, 1.0));
            double const a = k * 2 * M_PI / 14;
            polygon << QPointF(400 + r * std::cos(a), 300 - r * std::sin(a));
        }
        polygons << polygon;
    }
    return nsPerCall([&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::darkRed, 1.0));
        for (QPolygonF const &polygon : qAsConst(polygons))
            painter.drawPolyline(polygon);
        painter.end();
        keep(image.constBits());
    });
}

template<typename Chart> double render(Chart &chart)
{
    chart.resize(size);
    chart.show();
    settle();
    return nsPerCall([&] { keep(chart.image().constBits()); });
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    static Application::Corvane framework;
    framework.initialize(QStringList(), nullptr);
    static Pexaro::PexaroPlugin plugin;
    plugin.initialize(QStringList(), nullptr);
    // --insertion: the insertions into the CIE chart alone.
    bool const onlyInsertion = application.arguments().contains(QStringLiteral("--insertion"));

    if (!onlyInsertion) {
        auto project = QSharedPointer<Application::MeasurementProject>::create();
        Application::HierarchicalMeasurementsModel model(project);
        Application::IMeasurementList list;
        for (int i = 0; i < count; ++i) {
            QPointF const p = chromaticity(i);
            list << standard(tristimulus(p.x(), p.y(), 10.0 + i % 90));
        }
        project->addMeasurements(list);
        Pexaro::CIEPlot chart(Spectrane::CIExy2Degree, nullptr);
        chart.setModel(&model);
        settle();
        double const chartNs = render(chart);
        report("CIE chart render, 10,000 points", chartNs, "QPainter 10,000 symbols",
               bareItems(count, 0));
    }

    if (!onlyInsertion) {
        auto project = QSharedPointer<Application::MeasurementProject>::create();
        Application::HierarchicalMeasurementsModel model(project);
        Application::IMeasurementList list;
        for (int i = 0; i < count; ++i)
            list << standard(Meter::IReadingPtr(new Colorimeter::SpectralReading(
                Spectrane::Spectrum::blackbody(380, 780, 5, 2700 + (i % 40) * 100),
                QDateTime::currentDateTimeUtc())));
        project->addMeasurements(list);
        Pexaro::CRIPlot chart;
        chart.setModel(&model);
        QElapsedTimer load;
        load.start();
        chart.setCRIMode(Pexaro::CRIPlot::MultiMode);
        std::printf("CRI chart load, 10,000 curves: %lld ms\n", load.elapsed());
        double const chartNs = render(chart);
        report("CRI chart render, 10,000 curves of 14", chartNs, "QPainter 10,000 polylines of 14",
               barePolylines(count));
    }

    if (!onlyInsertion) {
        auto project = QSharedPointer<Application::MeasurementProject>::create();
        Application::HierarchicalMeasurementsModel model(project);
        Application::IMeasurementList list;
        for (int i = 0; i < count; ++i) {
            QList<Meter::IReadingPtr> readings;
            for (int level = 0; level < 5; ++level)
                readings << tristimulus(0.3127, 0.329,
                                        0.2 + 100.0 * qPow(level / 4.0, 2.0 + (i % 5) * 0.1));
            list << Application::IMeasurementPtr(new Pexaro::GammaMeasurement(readings));
        }
        project->addMeasurements(list);
        Pexaro::GammaPlot chart;
        chart.setGammaMode(Pexaro::MultipleGamma);
        chart.setModel(&model);
        double const chartNs = render(chart);
        report("Gamma chart render, 10,000 series of 5", chartNs,
               "QPainter 50,000 symbols + 40,000 lines", bareItems(count * 5, count * 4));
    }

    if (!onlyInsertion) {
        // Building and destroying the chart of all series, per series at
        // 10,000 beside the same at 1,000: a cost that does not grow with
        // the count gives 1.0. Each is the processor time of one build or
        // destroy, the median of rounds taken in turns at the two counts: a
        // destroy of 1,000 series takes a fraction of a millisecond, which
        // one moment of a loaded machine doubled when it was timed once by
        // the clock.
        int const counts[2] = { Bench::sized(1000, 200), count };
        int const rounds = Bench::sized(15, 1);
        QSharedPointer<Application::MeasurementProject> projects[2];
        std::unique_ptr<Application::HierarchicalMeasurementsModel> models[2];
        for (int run = 0; run < 2; ++run) {
            projects[run] = QSharedPointer<Application::MeasurementProject>::create();
            models[run].reset(new Application::HierarchicalMeasurementsModel(projects[run]));
            Application::IMeasurementList list;
            for (int i = 0; i < counts[run]; ++i) {
                QList<Meter::IReadingPtr> readings;
                for (int level = 0; level < 5; ++level)
                    readings << tristimulus(0.3127, 0.329,
                                            0.2 + 100.0 * qPow(level / 4.0, 2.0 + (i % 5) * 0.1));
                list << Application::IMeasurementPtr(new Pexaro::GammaMeasurement(readings));
            }
            projects[run]->addMeasurements(list);
        }
        std::vector<double> buildNs[2];
        std::vector<double> destroyNs[2];
        for (int round = 0; round < rounds; ++round) {
            for (int run = 0; run < 2; ++run) {
                double const start = processNs();
                auto *chart = new Pexaro::GammaPlot;
                chart->setGammaMode(Pexaro::MultipleGamma);
                chart->setModel(models[run].get());
                double const built = processNs();
                delete chart;
                double const destroyed = processNs();
                buildNs[run].push_back((built - start) / counts[run]);
                destroyNs[run].push_back((destroyed - built) / counts[run]);
            }
        }
        report("Gamma chart build per series, 10,000", median(buildNs[1]),
               "the same at 1,000 series", median(buildNs[0]));
        report("Gamma chart destroy per series, 10,000", median(destroyNs[1]),
               "the same at 1,000 series", median(destroyNs[0]));
    }

    {
        // Each turn's processor time and wall time, summed per 100 turns; a
        // window's figure is the median of its ten sums, so that a moment
        // of a loaded machine does not decide.
        auto project = QSharedPointer<Application::MeasurementProject>::create();
        Application::HierarchicalMeasurementsModel model(project);
        Pexaro::CIEPlot chart(Spectrane::CIExy2Degree, nullptr);
        chart.resize(size);
        chart.show();
        chart.setModel(&model);
        int const chunk = 100;
        std::vector<double> cpuChunks;
        std::vector<double> wallChunks;
        double cpu = 0.0;
        double wall = 0.0;
        QElapsedTimer timer;
        for (int i = 0; i < count; ++i) {
            QPointF const p = chromaticity(i);
            Application::IMeasurementPtr const m = standard(tristimulus(p.x(), p.y(), 50.0));
            double const cpuStart = processNs();
            timer.start();
            project->addMeasurement(m);
            QCoreApplication::processEvents();
            wall += double(timer.nsecsElapsed());
            cpu += processNs() - cpuStart;
            if ((i + 1) % chunk == 0) {
                cpuChunks.push_back(cpu / chunk);
                wallChunks.push_back(wall / chunk);
                cpu = wall = 0.0;
            }
        }
        int const window = 1000 / chunk;
        auto windowMedian = [&](std::vector<double> const &chunks, bool last) {
            auto const from = last ? chunks.end() - window : chunks.begin();
            return median(std::vector<double>(from, from + window));
        };
        report("CIE insertion, one per turn, last 1,000 (cpu)", windowMedian(cpuChunks, true),
               "the first 1,000 (cpu)", windowMedian(cpuChunks, false));
        report("CIE insertion, one per turn, last 1,000 (wall)", windowMedian(wallChunks, true),
               "the first 1,000 (wall)", windowMedian(wallChunks, false));
    }
    return 0;
}
