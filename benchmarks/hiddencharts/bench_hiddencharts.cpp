// Captures once the user has looked at the charts: the measurement
// workspace with the Spectrum, CIE, CRI, Trend, L*a*b* and Gamma views
// built and each shown once, then all of them hidden (the slot in front
// holds no view, so that nothing drawn in front hides their cost), taking
// the simulated KV-900's spectral readings one per event-loop turn, each
// new measurement inserted first (the programs' default).
//
// A hidden chart draws nothing, but it hears of every capture; what it
// keeps for its next showing must not make a capture cost more the longer
// the session runs. The figure is the processor time of the whole program
// per capture over the last 1,000 of 10,000 captures beside the first
// 1,000 of a new session of the same views (the baseline: a cost that does
// not grow gives 1.0). The two are taken in turns, fifty captures of one
// session and fifty of the other, so that a change in the machine's speed
// reaches both alike; each is the median of its turns.

#include <benchsupport.h>

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/pexaroapplication.h>
#include <pexaro/pexaroplugin.h>
#include <pexaro/workspacecomponents.h>

#include <colorimeter/virtualcolorimeter.h>
#include <corvane/corvane.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/iview.h>

#include <QApplication>
#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Bench;

namespace {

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

// The indexes of the workspace's view table of the charts measured: CIE,
// Spectrum, Trend, L*a*b*, CRI and Gamma. The Data view's slot, the first,
// is kept with nothing built in it: it is the page in front.
int const chartIndexes[] = { 1, 2, 3, 4, 5, 6 };
int const chartCount = 6;

// A shown workspace whose charts have each been shown once, then hidden.
class Session
{
public:
    explicit Session(Pexaro::PexaroApplication *application)
    {
        Pexaro::WorkspaceComponents &components = Pexaro::workspaceComponents();
        Pexaro::WorkspaceComponents const kept = components;
        for (int index = 0; index < Pexaro::WorkspaceComponents::ViewCount; ++index) {
            bool const chart = std::find(std::begin(chartIndexes), std::end(chartIndexes), index)
                != std::end(chartIndexes);
            if (!chart)
                components.views[index] = {};
        }
        components.views[0].create
            = [](Application::IWorkspaceWidget *) -> Application::IViewWidget * { return nullptr; };
        m_workspace.reset(new Pexaro::ColorimeterWorkspace(application));
        components = kept;
        m_workspace->resize(1200, 800);
        m_workspace->show();
        // The workspace's pages in order: the empty one, then the charts.
        for (int page = 1; page <= chartCount; ++page) {
            m_workspace->switchView(page);
            QCoreApplication::processEvents();
        }
        m_workspace->switchView(0);
        QCoreApplication::processEvents();
    }

    // Makes the next `count` readings, as the meter's driver would; outside
    // the timed turns, the meter's work is not the program's.
    void prepare(int count)
    {
        m_readings.clear();
        for (int i = 0; i < count; ++i)
            m_readings.push_back(kv900Reading(m_taken + i));
    }

    // Takes the prepared readings; the processor time per capture.
    double take()
    {
        double const start = processNs();
        for (Meter::IReadingPtr &reading : m_readings) {
            m_workspace->addReading(reading, QString());
            reading.reset();
            QCoreApplication::processEvents();
            ++m_taken;
        }
        return (processNs() - start) / double(m_readings.size());
    }

    // Whether the six charts are built and out of sight behind the empty
    // page.
    bool chartsHidden() const
    {
        QList<Application::IView *> const views = m_workspace->views(0);
        if (views.size() != chartCount || m_workspace->currentViewIndex() != 0)
            return false;
        for (Application::IView *view : views) {
            auto const *widget = dynamic_cast<QWidget const *>(view);
            if (!widget || widget->isVisible())
                return false;
        }
        return true;
    }

    int kept() const { return m_workspace->project()->count(); }
    int taken() const { return m_taken; }

private:
    std::unique_ptr<Pexaro::ColorimeterWorkspace> m_workspace;
    std::vector<Meter::IReadingPtr> m_readings;
    int m_taken = 0;
};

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
        QStringLiteral("Times captures with every chart built and hidden, last 1,000 beside a "
                       "new session's first."));
    parser.addHelpOption();
    QCommandLineOption const count(
        QStringLiteral("captures"),
        QStringLiteral("Captures in the session, a multiple of 1,000 (default 10,000); fewer "
                       "make a run under a profiler short."),
        QStringLiteral("count"), QString::number(Bench::sized(10000, 200)));
    parser.addOption(count);
    parser.process(app);
    bool ok = false;
    int const captureCount = parser.value(count).toInt(&ok);
    int const unit = Bench::sized(1000, 100);
    if (!ok || captureCount < unit || captureCount % unit != 0) {
        std::fprintf(stderr, "--captures takes a multiple of %d.\n", unit);
        return 2;
    }
    int const turn = Bench::sized(50, 10);
    int const window = captureCount / 10;

    Session session(&services);
    if (!session.chartsHidden()) {
        std::printf("the charts are not built and hidden\n");
        return 1;
    }
    std::vector<double> windows;
    double sum = 0.0;
    while (session.taken() < captureCount - window) {
        session.prepare(turn);
        sum += session.take();
        if (session.taken() % window == 0) {
            windows.push_back(sum / (window / turn));
            sum = 0.0;
        }
    }
    std::vector<double> last;
    std::vector<double> first;
    {
        Session fresh(&services);
        while (fresh.taken() < window) {
            fresh.prepare(turn);
            session.prepare(turn);
            first.push_back(fresh.take());
            last.push_back(session.take());
        }
        if (fresh.kept() != fresh.taken()) {
            std::printf("captures lost: %d of %d\n", fresh.kept(), fresh.taken());
            return 1;
        }
    }
    if (session.kept() != session.taken()) {
        std::printf("captures lost: %d of %d\n", session.kept(), session.taken());
        return 1;
    }
    std::printf("processor time per capture, each window of %d up to the last (ms, mean):", window);
    for (double each : windows)
        std::printf(" %.3f", each / 1e6);
    std::printf("\n");
    printChunks("the last window's turns", last);
    printChunks("a new session's first window's turns", first);
    double const lastNs = median(last);
    double const firstNs = median(first);
    report("hidden charts, capture inserted first, last 1,000 of 10,000", lastNs,
           "a new session's first 1,000", firstNs);
    bool const met = lastNs <= 1.1 * firstNs;
    std::printf("within 1.1: %s\n", met ? "yes" : "no");
    return goalMet(met) ? 0 : 1;
}
