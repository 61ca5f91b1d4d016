// Captures with the Data view shown: the measurement workspace taking
// spectral readings one per event-loop turn with the Data view in front
// (the view the main program shows first), beside the same captures in a
// workspace without the Data view (nor another view: each of the others
// draws every measurement it holds, and its cost would hide the Data
// view's). The figure is the processor time of the whole program per
// capture; the two sessions take their captures in turns, chunk by chunk,
// so that a change in the machine's speed reaches both alike, and each is
// the median of its chunks.

#include <benchsupport.h>

#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/pexaroapplication.h>
#include <pexaro/pexaroplugin.h>
#include <pexaro/workspacecomponents.h>

#include <colorimeter/readings.h>
#include <corvane/corvane.h>
#include <corvane/measurementproject.h>
#include <spectrane/spectrum.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace Bench;

namespace {

// Processor time of every thread of the program, in nanoseconds.
double processNs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

Meter::IReadingPtr spectralReading(int i)
{
    QVector<double> values(401);
    for (int j = 0; j < values.size(); ++j)
        values[j] = 1.0 + 0.5 * std::sin(i * 0.013 + j * 0.021);
    return QSharedPointer<Colorimeter::SpectralReading>::create(
        Spectrane::Spectrum(380.0, 780.0, 1.0, values), QDateTime::currentDateTime());
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// A shown workspace whose views are the Data view alone, or none.
class Session
{
public:
    Session(Pexaro::PexaroApplication *application, bool dataView)
    {
        Pexaro::WorkspaceComponents &components = Pexaro::workspaceComponents();
        Pexaro::WorkspaceComponents const kept = components;
        for (int index = 0; index < Pexaro::WorkspaceComponents::ViewCount; ++index) {
            if (index != 0 || !dataView)
                components.views[index] = nullptr;
        }
        m_workspace.reset(new Pexaro::ColorimeterWorkspace(application));
        components = kept;
        m_workspace->resize(1200, 800);
        m_workspace->show();
        m_workspace->switchView(0);
        QCoreApplication::processEvents();
    }

    // Processor time per capture of `count` captures; the readings are made
    // before the clock starts, as the meter's driver would make them.
    double take(int count)
    {
        std::vector<Meter::IReadingPtr> readings;
        for (int i = 0; i < count; ++i)
            readings.push_back(spectralReading(m_taken + i));
        double const start = processNs();
        for (Meter::IReadingPtr &reading : readings) {
            m_workspace->addReading(reading, QString());
            reading.reset();
            QCoreApplication::processEvents();
            ++m_taken;
        }
        return (processNs() - start) / double(count);
    }

    int kept() const { return m_workspace->project()->count(); }
    int taken() const { return m_taken; }

private:
    std::unique_ptr<Pexaro::ColorimeterWorkspace> m_workspace;
    int m_taken = 0;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    static Application::Internal::Corvane framework;
    framework.initialize(QStringList(), nullptr);
    static Pexaro::Internal::PexaroPlugin plugin;
    plugin.initialize(QStringList(), nullptr);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times captures with the Data view shown beside captures without it."));
    parser.addHelpOption();
    QCommandLineOption const count(
        QStringLiteral("captures"),
        QStringLiteral("Captures in each session, a multiple of 50 (default 2,000)."),
        QStringLiteral("count"), QString::number(Bench::sized(2000, 100)));
    parser.addOption(count);
    parser.process(app);
    bool ok = false;
    int const captureCount = parser.value(count).toInt(&ok);
    int const chunk = 50;
    if (!ok || captureCount < chunk || captureCount % chunk != 0) {
        std::fprintf(stderr, "--captures takes a multiple of 50.\n");
        return 2;
    }
    Pexaro::PexaroApplication *application = Pexaro::PexaroApplication::instance();
    Session shown(application, true);
    Session bare(application, false);
    std::vector<double> withView;
    std::vector<double> without;
    while (shown.taken() < captureCount) {
        withView.push_back(shown.take(chunk));
        without.push_back(bare.take(chunk));
    }
    if (shown.kept() != shown.taken() || bare.kept() != bare.taken()) {
        std::printf("captures lost: %d and %d of %d\n", shown.kept(), bare.kept(), captureCount);
        return 1;
    }
    std::printf("processor time per capture, chunks of %d (ms), Data view shown:", chunk);
    for (double each : withView)
        std::printf(" %.3f", each / 1e6);
    std::printf("\nwithout it:");
    for (double each : without)
        std::printf(" %.3f", each / 1e6);
    std::printf("\n");
    report("capture with the Data view shown", median(withView), "the same without it",
           median(without));
    // The last chunks beside the first: a capture's cost with the view must
    // not grow with the columns it shows.
    std::size_t const tenth = std::max<std::size_t>(1, withView.size() / 10);
    report("Data view shown, last tenth",
           median(std::vector<double>(withView.end() - long(tenth), withView.end())),
           "its first tenth",
           median(std::vector<double>(withView.begin(), withView.begin() + long(tenth))));
    return 0;
}
