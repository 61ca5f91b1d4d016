// The temporal views under load: chart repaints of long records against bare
// QPainter drawing, the response-time calculation against one averaging
// pass, measurements arriving one per event-loop turn, and the flicker
// export against formatting the same numbers.

#include "benchsupport.h"
#include "temporalseries.h"

#include <pexaro/views/temporal/flickerplot.h>
#include <pexaro/views/temporal/flickerview.h>
#include <pexaro/views/temporal/responsetimeeditor.h>
#include <pexaro/views/temporal/responsetimeplot.h>

#include <spectrane/temporal/movingaveragefilter.h>
#include <spectrane/temporal/temporal.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Pexaro;

namespace {

// Samples a 120 Hz sine at 40960 per second, so one period takes about 341 samples. The values run
// from 0 to 100, the range drawMinMaxColumns scales to the image height; another amplitude here
// would need another divisor there. The phase is in radians.
QVector<double> sineSamples(int count, double phase)
{
    QVector<double> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = 50.0 + 50.0 * std::sin(2.0 * M_PI * 120.0 * i / 40960.0 + phase);
    return samples;
}

// What a chart must at least do: one min/max line per pixel column.
void drawMinMaxColumns(QImage &image, QVector<QVector<double>> const &series)
{
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    int const width = image.width();
    int const height = image.height();
    for (QVector<double> const &samples : series) {
        int const n = samples.size();
        QPolygonF line;
        line.reserve(2 * width);
        for (int x = 0; x < width; ++x) {
            // Column x covers the samples from n * x / width up to n * (x + 1) / width. With 32768
            // samples and 800 columns, column 0 takes 0 to 39 and column 1 takes 40 to 80, so no
            // sample is skipped or shared. The product is formed in 64 bits because n * x can pass
            // the int range for long series.
            int const from = int(qint64(n) * x / width);
            // With fewer samples than columns both bounds can be equal; the maximum keeps one
            // sample in the column, which neighbouring columns then repeat.
            int const to = std::max(from + 1, int(qint64(n) * (x + 1) / width));
            // This reads a sample before the loop tests any bound, so a series must hold at least
            // one value.
            double low = samples[from];
            double high = low;
            for (int i = from; i < to && i < n; ++i) {
                low = std::min(low, samples[i]);
                high = std::max(high, samples[i]);
            }
            // y grows downwards, so 100 lands on the top edge and 0 on the bottom. Each column
            // adds two points, low then high, and the single polyline also joins one column's high
            // to the next one's low.
            line << QPointF(x, height - low / 100.0 * height)
                 << QPointF(x, height - high / 100.0 * height);
        }
        painter.drawPolyline(line);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // QApplication picks its platform plugin while it is constructed, so the variable has to be
    // set before that. A value already in the environment wins, which allows a run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int const length = 32768;
    // Sections by name ("repaint", "rtchart", "calculate", "insert", "export"); all
    // without arguments.
    QStringList const chosen = QCoreApplication::arguments().mid(1);
    // A section runs when no names were given or when its exact name is among them; a misspelt
    // name matches no section.
    auto run = [&chosen](char const *section) {
        return chosen.isEmpty() || chosen.contains(QLatin1String(section));
    };

    // Repaints of one record in time and frequency domain, and of ten.
    if (run("repaint")) {
        ViewsTesting::TemporalProject project;
        project.add(QStringLiteral("one"),
                    QSharedPointer<Spectrane::Temporal>(new Spectrane::Temporal(
                        1.0 / 40960.0, sineSamples(length, 0.0), 0.0, 0.0)));
        FlickerPlot chart;
        chart.resize(800, 600);
        chart.setModel(project.model.get());
        chart.plotWidget()->resize(800, 600);
        double const timeDomain = Bench::nsPerCall([&] { Bench::keep(chart.image()); });
        QImage image(800, 600, QImage::Format_ARGB32);
        QVector<QVector<double>> const one { sineSamples(length, 0.0) };
        double const bare = Bench::nsPerCall([&] { drawMinMaxColumns(image, one); });
        Bench::report("flicker chart, 32768 samples, time", timeDomain, "QPainter min/max columns",
                      bare);
        // The domain changes outside the timed call, and the ratio reuses the time-domain
        // baseline, so both flicker figures are judged against the same drawing of the raw
        // samples.
        chart.setTemporalDomain(FrequencyDomain);
        double const frequencyDomain = Bench::nsPerCall([&] { Bench::keep(chart.image()); });
        Bench::report("flicker chart, 32768 samples, frequency", frequencyDomain,
                      "QPainter min/max columns", bare);
    }
    if (run("repaint")) {
        ViewsTesting::TemporalProject project;
        QVector<QVector<double>> all;
        for (int k = 0; k < 10; ++k) {
            all << sineSamples(length, k * 0.3);
            project.add(QStringLiteral("m%1").arg(k),
                        QSharedPointer<Spectrane::Temporal>(
                            new Spectrane::Temporal(1.0 / 40960.0, all.last(), 0.0, 0.0)));
        }
        FlickerPlot chart;
        chart.resize(800, 600);
        chart.setTemporalMode(MultipleMode);
        chart.setModel(project.model.get());
        chart.plotWidget()->resize(800, 600);
        double const multiple = Bench::nsPerCall([&] { Bench::keep(chart.image()); });
        QImage image(800, 600, QImage::Format_ARGB32);
        double const bare = Bench::nsPerCall([&] { drawMinMaxColumns(image, all); });
        Bench::report("flicker chart, 10 x 32768 samples", multiple, "QPainter min/max columns",
                      bare);
    }

    // The response-time chart after a setting change: the editor
    // recalculates, the chart rebuilds its overlays and repaints.
    if (run("rtchart")) {
        ViewsTesting::TemporalProject project;
        project.add(QStringLiteral("one"),
                    QSharedPointer<Spectrane::Temporal>(new Spectrane::Temporal(
                        1.0 / 40960.0, sineSamples(length, 0.0), 0.0, 0.0)));
        ResponseTimeEditor editor;
        editor.setMode(Manual);
        editor.setCurrentFilter(MovingWindowAverage);
        ResponseTimePlot chart;
        chart.setResponseTimeEditor(&editor);
        chart.resize(800, 600);
        chart.setModel(project.model.get());
        chart.plotWidget()->resize(800, 600);
        bool toggle = false;
        double const change = Bench::nsPerCall([&] {
            // Flipping the level makes each call a real change, 0.06 then 0.05 and so on; with a
            // constant value, later calls would set what is already there.
            toggle = !toggle;
            editor.setNoiseLevel(toggle ? 0.06 : 0.05);
            Bench::keep(chart.image());
        });
        QImage image(800, 600, QImage::Format_ARGB32);
        QVector<QVector<double>> const two { sineSamples(length, 0.0), sineSamples(length, 0.0) };
        double const bare = Bench::nsPerCall([&] { drawMinMaxColumns(image, two); });
        Bench::report("response-time chart, setting change + repaint, 32768", change,
                      "QPainter min/max columns (2 curves)", bare);
    }

    // The response-time calculation against one averaging pass.
    if (run("calculate")) {
        QSharedPointer<Spectrane::Temporal> record(
            new Spectrane::Temporal(1.0 / 40960.0, sineSamples(length, 0.0), 0.0, 0.0));
        ResponseTimeEditor editor;
        editor.setTemporal(record);
        double const calculation = Bench::nsPerCall([&] { editor.calculate(); });
        Spectrane::MovingAverageFilter average;
        // The samples are taken from the record once, before timing, so that the baseline holds
        // the filter pass alone. The 40960.0 given to the filter has to match the record's
        // interval of 1.0 / 40960.0.
        QVector<double> const samples = record->timeAmplitudes();
        double const pass
            = Bench::nsPerCall([&] { Bench::keep(average.filter(40960.0, samples).size()); });
        Bench::report("response time calculate(), 32768", calculation, "moving average pass", pass);
    }

    // 1000 measurements of 4096 samples, one per event-loop turn.
    if (run("insert")) {
        ViewsTesting::TemporalProject project;
        FlickerPlot chart;
        chart.resize(800, 600);
        chart.setModel(project.model.get());
        chart.show();
        std::vector<double> costs;
        QElapsedTimer timer;
        for (int k = 0; k < 1000; ++k) {
            // The timer restarts for each insertion and covers making the 4096 samples too. That
            // work is the same size for early and late insertions, so it adds a like amount to
            // both averages and draws their ratio towards 1.
            timer.start();
            project.add(QStringLiteral("m%1").arg(k),
                        QSharedPointer<Spectrane::Temporal>(new Spectrane::Temporal(
                            1.0 / 40960.0, sineSamples(4096, k * 0.01), 0.0, 0.0)));
            // Runs the queued events inside the timed span, so work postponed to the event loop is
            // counted with the insertion that caused it.
            QCoreApplication::processEvents();
            costs.push_back(double(timer.nsecsElapsed()));
        }
        double first = 0.0;
        double last = 0.0;
        // Sums costs 0 to 99 and 900 to 999. A ratio near 1 means an insertion costs the same
        // however many records are already there; a higher one means the cost grows with the
        // project. The offset 900 relies on the 1000 insertions above.
        for (int k = 0; k < 100; ++k) {
            first += costs[size_t(k)];
            last += costs[size_t(900 + k)];
        }
        Bench::report("insertion, last 100 of 1000 (per insert)", last / 100.0,
                      "first 100 (per insert)", first / 100.0);
    }

    // The flicker export of 20 x 32768 samples.
    if (run("export")) {
        ViewsTesting::TemporalProject project;
        QVector<QVector<double>> all;
        for (int k = 0; k < 20; ++k) {
            all << sineSamples(length, k * 0.1);
            project.add(QStringLiteral("m%1").arg(k),
                        QSharedPointer<Spectrane::Temporal>(
                            new Spectrane::Temporal(1.0 / 40960.0, all.last(), 0.0, 0.0)));
        }
        FlickerView view(nullptr);
        view.setModel(project.model.get());
        double const exportText
            = Bench::nsPerCall([&] { Bench::keep(view.exportText(QLatin1Char(',')).size()); }, 1.0);
        double const formatting = Bench::nsPerCall(
            [&] {
                // The string starts empty on each call, so its growth is part of the baseline. A
                // row holds one sample of all 20 records with a comma after each, which makes
                // 655,360 numbers of up to six significant digits per call.
                QString text;
                for (int i = 0; i < length; ++i) {
                    for (QVector<double> const &samples : all) {
                        text += QString::number(samples[i], 'g', 6);
                        text += QLatin1Char(',');
                    }
                    text += QLatin1Char('\n');
                }
                Bench::keep(text.size());
            },
            0.5);
        Bench::report("flicker export text, 20 x 32768", exportText, "formatting the doubles",
                      formatting);
    }
    return 0;
}
