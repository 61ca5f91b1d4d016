// Whole captures in the measuring program's window, as a user takes them:
// the window as the program builds it (its style sheet, plug-ins and the
// simulated KV-900 it offers when no port is found), the capture settings
// at "Repeat continuously", and Capture. The meter's driver, the capture
// activity, the side bar, the recovery copy and the ten views all do their
// share of each capture.
//
// The figure is the processor time of the whole program per capture with
// the Data view in front, beside the same captures with the Gamma view in
// front, the view whose captures cost the least. The two take turns, chunk
// by chunk, in the one window (the front view is switched between chunks),
// so that a change in the machine's speed reaches both alike; each is the
// median of its chunks. The goal: a capture with the Data view in front
// costs at most 1.2 times one with the Gamma view in front.

#include <benchsupport.h>

#include "vistrelappmainwindow.h"
#include "vistrelplugins.h"

#include <startup/settingsfile.h>
#include <startup/startup.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/model/measurementproject.h>
#include <corvane/workspace/workspacemanager.h>
#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/pexaroapplication.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <vector>

using namespace Bench;

namespace {

// The indexes of the workspace's view table.
int const dataViewIndex = 0;
int const gammaViewIndex = 6;

// Runs the event loop until `condition` holds, checked as each measurement
// arrives; false when it does not within `seconds`.
template<typename Condition>
bool waitFor(Application::MeasurementProject *project, Condition condition, int seconds)
{
    if (condition())
        return true;
    QEventLoop loop;
    QObject::connect(project, &Application::MeasurementProject::added, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

// Processor time per capture of `count` captures taken with the view at
// `front` in front, after two captures that let the switch settle; a
// negative figure when the captures stopped.
double takeChunk(Pexaro::ColorimeterWorkspace *workspace, int front, int count)
{
    Application::MeasurementProject *project = workspace->project().data();
    workspace->switchView(front);
    int const settled = project->count() + 2;
    if (!waitFor(
            project, [&] { return project->count() >= settled; }, 30))
        return -1.0;
    int const first = project->count();
    double const start = processNs();
    if (!waitFor(
            project, [&] { return project->count() >= first + count; }, 60))
        return -1.0;
    return (processNs() - start) / double(project->count() - first);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's settings, data folder and recovery copy in a home of
    // the benchmark's own.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "no temporary folder for the program's home\n");
        return 2;
    }
    qputenv("HOME", home.path().toLocal8Bit());
    for (char const *name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        qunsetenv(name);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times whole captures in the program's window with the Data view in front beside "
        "the Gamma view in front."));
    parser.addHelpOption();
    QCommandLineOption const rounds(QStringLiteral("rounds"),
                                    QStringLiteral("Chunks of each view (default 10)."),
                                    QStringLiteral("count"), QString::number(Bench::sized(10, 1)));
    parser.addOption(rounds);
    parser.process(app);
    bool ok = false;
    int const roundCount = parser.value(rounds).toInt(&ok);
    if (!ok || roundCount < 1) {
        std::fprintf(stderr, "--rounds takes a whole number of at least 1.\n");
        return 2;
    }
    int const chunk = Bench::sized(20, 3);

    Startup::setApplicationIdentity(QStringLiteral("Vistrel App"));
    Startup::SettingsFile::guard();
    Startup::applyStyleSheet(app, QStringLiteral(":/vistrel.css"));
    if (app.styleSheet().isEmpty()) {
        std::fprintf(stderr, "the program's style sheet was not found\n");
        return 2;
    }
    // As the program does: one services object, handed to the plug-ins and
    // to the window, which adopts it.
    auto *const application = new Pexaro::PexaroApplication;
    VistrelPlugins const plugins(*application);
    VistrelAppMainWindow window(application);
    Application::MeterManager *meters = application->meterManager();
    Startup::offerMeters(meters, {});
    window.show();
    application->launch();
    auto *workspace = dynamic_cast<Pexaro::ColorimeterWorkspace *>(
        application->workspaceManager()->activeWorkspace());
    if (!workspace) {
        std::fprintf(stderr, "the window has no measurement workspace\n");
        return 2;
    }
    QElapsedTimer opening;
    opening.start();
    while (meters->openMeters().isEmpty() && opening.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (meters->openMeters().isEmpty()) {
        std::fprintf(stderr, "the simulated KV-900 did not open\n");
        return 2;
    }

    // "Repeat continuously", "do not wait", then Capture.
    meters->setTimerEnabled(true);
    meters->setRepeat(-1);
    meters->setDelay(0.0);
    workspace->capture();

    std::vector<double> data;
    std::vector<double> gamma;
    for (int round = 0; round < roundCount; ++round) {
        data.push_back(takeChunk(workspace, dataViewIndex, chunk));
        gamma.push_back(takeChunk(workspace, gammaViewIndex, chunk));
        if (data.back() < 0 || gamma.back() < 0) {
            std::printf("the captures stopped after %d\n", workspace->project()->count());
            return 1;
        }
    }
    application->activityManager()->stop();

    std::printf("processor time per capture, chunks of %d (ms)\n", chunk);
    printChunks("Data view in front", data);
    printChunks("Gamma view in front", gamma);
    double const dataNs = median(data);
    double const gammaNs = median(gamma);
    Bench::report("whole capture, Data view in front", dataNs, "the same, Gamma in front", gammaNs);
    bool const met = dataNs <= 1.2 * gammaNs;
    std::printf("Data view in front at most 1.2 times Gamma in front: %s\n",
                met ? "met" : "NOT met");
    return Bench::goalMet(met) ? 0 : 1;
}
