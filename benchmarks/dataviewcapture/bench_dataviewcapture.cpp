// Captures with the Data view shown, in two comparisons.
//
// The measurement workspace taking spectral readings one per event-loop turn
// with the Data view in front (the view the main program shows first),
// beside the same captures in a workspace without the Data view (nor another
// view: each of the others draws every measurement it holds, and its cost
// would hide the Data view's).
//
// The workspace with all ten views built (the program builds a view when it
// is first shown: a session in which the user has looked at each), taking
// the readings of the simulated KV-900 (its spectral mode) with the Data view in
// front, beside the same workspace with the Gamma view in front, the view
// whose captures cost the least. This is the views' share of a capture
// alone (the meter's driver, the capture activity, the window and the
// recovery copy are left out), where the Data view's drawing of its new
// column weighs the most; the goal on whole captures in the program's
// window is held by bench_programcapture.
//
// The figure is the processor time of the whole program per capture; the
// two sessions of a comparison take their captures in turns, chunk by chunk,
// so that a change in the machine's speed reaches both alike, and each is
// the median of its chunks.

#include <benchsupport.h>

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/pexaroapplication.h>
#include <pexaro/pexaroplugin.h>
#include <pexaro/workspacecomponents.h>

#include <colorimeter/readings.h>
#include <colorimeter/virtualcolorimeter.h>
#include <corvane/corvane.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/spectra/spectrum.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace Bench;

namespace {

Meter::IReadingPtr spectralReading(int i)
{
    QVector<double> values(401);
    for (int j = 0; j < values.size(); ++j)
        values[j] = 1.0 + 0.5 * std::sin(i * 0.013 + j * 0.021);
    return QSharedPointer<Colorimeter::SpectralReading>::create(
        Spectrane::Spectrum(380.0, 780.0, 1.0, values), QDateTime::currentDateTime());
}

// A whole capture of the simulated KV-900 in its spectral mode, a blackbody
// whose temperature moves from capture to capture.
Meter::IReadingPtr kv900Reading(int i)
{
    static Colorimeter::VirtualColorimeter *const meter = [] {
        auto *kv900 = new Colorimeter::VirtualColorimeter;
        kv900->setMeasurementDelay(0);
        kv900->setMode(Colorimeter::VirtualColorimeter::Spectral);
        kv900->setSpectralSimulationType(Colorimeter::BlackbodySimulation);
        kv900->open();
        return kv900;
    }();
    meter->setCCT(2800.0 + (i % 400) * 10.0);
    return meter->measure() ? meter->reading() : Meter::IReadingPtr();
}

// The indexes of the workspace's view table.
int const dataViewIndex = 0;
int const gammaViewIndex = 6;

// Which views a session's workspace builds.
enum class Views { DataOnly, None, All };

// A shown workspace with the given views and one of them in front, taking
// the readings `make` gives.
class Session
{
public:
    Session(Pexaro::PexaroApplication *application, Views views, int front,
            std::function<Meter::IReadingPtr(int)> make)
        : m_make(std::move(make))
    {
        Pexaro::WorkspaceComponents &components = Pexaro::workspaceComponents();
        Pexaro::WorkspaceComponents const kept = components;
        for (int index = 0; index < Pexaro::WorkspaceComponents::ViewCount; ++index) {
            bool const built
                = views == Views::All || (views == Views::DataOnly && index == dataViewIndex);
            if (!built)
                components.views[index] = {};
        }
        m_workspace.reset(new Pexaro::ColorimeterWorkspace(application));
        components = kept;
        // The workspace builds a view when it is first wanted: all ten are
        // built here, as in a session where the user has looked at each.
        m_workspace->views(0);
        m_workspace->resize(1200, 800);
        m_workspace->show();
        m_workspace->switchView(front);
        QCoreApplication::processEvents();
    }

    // Processor time per capture of `count` captures; the readings are made
    // before the clock starts, as the meter's driver would make them.
    double take(int count)
    {
        std::vector<Meter::IReadingPtr> readings;
        for (int i = 0; i < count; ++i)
            readings.push_back(m_make(m_taken + i));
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
    std::function<Meter::IReadingPtr(int)> m_make;
    std::unique_ptr<Pexaro::ColorimeterWorkspace> m_workspace;
    int m_taken = 0;
};

// Medians per capture of two sessions taking `count` captures in turns,
// chunk by chunk; false when a capture was lost.
struct Turns
{
    std::vector<double> first;
    std::vector<double> second;
    bool kept = true;
};

Turns takeInTurns(Session &first, Session &second, int count, int chunk)
{
    Turns turns;
    while (first.taken() < count) {
        turns.first.push_back(first.take(chunk));
        turns.second.push_back(second.take(chunk));
    }
    turns.kept = first.kept() == first.taken() && second.kept() == second.taken();
    return turns;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    static Application::Corvane framework;
    framework.initialize(QStringList(), nullptr);
    static Pexaro::PexaroPlugin plugin;
    // The services object, handed to the plug-in as the program hands it.
    Pexaro::PexaroApplication services;
    plugin.initialize(services, QStringList(), nullptr);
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
    Pexaro::PexaroApplication *application = &services;
    {
        Session shown(application, Views::DataOnly, dataViewIndex, spectralReading);
        Session bare(application, Views::None, dataViewIndex, spectralReading);
        Turns const turns = takeInTurns(shown, bare, captureCount, chunk);
        if (!turns.kept) {
            std::printf("captures lost: %d and %d of %d\n", shown.kept(), bare.kept(),
                        captureCount);
            return 1;
        }
        std::vector<double> const &withView = turns.first;
        std::printf("processor time per capture, chunks of %d (ms)\n", chunk);
        printChunks("Data view shown", withView);
        printChunks("without it", turns.second);
        report("capture with the Data view shown", median(withView), "the same without it",
               median(turns.second));
        // The last chunks beside the first: a capture's cost with the view
        // must not grow with the columns it shows.
        std::size_t const tenth = std::max<std::size_t>(1, withView.size() / 10);
        report("Data view shown, last tenth",
               median(std::vector<double>(withView.end() - long(tenth), withView.end())),
               "its first tenth",
               median(std::vector<double>(withView.begin(), withView.begin() + long(tenth))));
    }
    {
        // All ten views: KV-900 readings with the Data view in front beside
        // the same with the Gamma view in front.
        int const wholeCount = std::min(captureCount, Bench::sized(1000, 100));
        Session data(application, Views::All, dataViewIndex, kv900Reading);
        Session gamma(application, Views::All, gammaViewIndex, kv900Reading);
        Turns const turns = takeInTurns(data, gamma, wholeCount, chunk);
        if (!turns.kept) {
            std::printf("captures lost: %d and %d of %d\n", data.kept(), gamma.kept(), wholeCount);
            return 1;
        }
        printChunks("all ten views, KV-900 readings, Data view in front", turns.first);
        printChunks("Gamma view in front", turns.second);
        double const dataNs = median(turns.first);
        double const gammaNs = median(turns.second);
        report("KV-900 reading, ten views, Data in front", dataNs, "the same, Gamma in front",
               gammaNs);
    }
    return 0;
}
