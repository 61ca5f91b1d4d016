// Frame-change intervals of the on/off pattern surface at 10 ms on and
// 10 ms off, beside a bare chain of precise single-shot timers of the same
// period measured in the same run. The surface paints through OpenGL, so the
// program runs itself under Xvfb when no display is set.
#include "benchsupport.h"

#include <tessellon/onoffpattern.h>
#include <tessellon/onoffpatternwidget.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Period = 10; // milliseconds
int const Intervals = Bench::sized(400, 40); // per measurement
// Intervals at the start of each run that are left out of the figures.
constexpr int WarmUp = 20;

// Records the moment of every frame change.
class TimedWidget : public Tessellon::OnOffPatternWidget
{
public:
    std::vector<qint64> changes;
    // Must be started before the widget is, since each entry in changes is read from it.
    QElapsedTimer clock;

    // The moment is taken before the base class does its work, so an interval runs from one entry
    // to the next. With 400 intervals and 20 for warm-up the surface stops itself at the 421st
    // change.
    void nextFrame() override
    {
        changes.push_back(clock.nsecsElapsed());
        Tessellon::OnOffPatternWidget::nextFrame();
        if (changes.size() > std::size_t(Intervals + WarmUp))
            stop();
    }
};

// Gives the intervals in nanoseconds, sorted as percentile() needs them. The first one kept lies
// between times 20 and 21, so 421 times give 400 intervals; 21 times or fewer give none.
std::vector<double> intervals(std::vector<qint64> const &times)
{
    std::vector<double> result;
    for (size_t i = WarmUp + 1; i < times.size(); ++i)
        result.push_back(double(times[i] - times[i - 1]));
    std::sort(result.begin(), result.end());
    return result;
}

double percentile(std::vector<double> const &sorted, double p)
{
    if (sorted.empty())
        return 0;
    // The nearest rank, with no interpolation. For 400 values the median is index 200 (199.5 +
    // 0.5) and the 99th percentile index 395 (395.51 cut down), with four larger values above it.
    size_t const index = std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5));
    return sorted[index];
}

std::vector<double> baselineChain(QApplication &app)
{
    std::vector<qint64> times;
    QElapsedTimer clock;
    clock.start();
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    // The timer is started again only after its time is recorded, so a late shot pushes back all
    // that follow instead of shortening the next interval. At the last shot it is not restarted,
    // and nothing of this chain runs on into the surface's event loop.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        times.push_back(clock.nsecsElapsed());
        if (times.size() > std::size_t(Intervals + WarmUp))
            app.quit();
        else
            timer.start(Period);
    });
    timer.start(Period);
    app.exec();
    return intervals(times);
}

std::vector<double> surface(QApplication &app)
{
    auto *pattern = new Tessellon::OnOffPattern;
    pattern->setOnTimeout(Period);
    pattern->setOffTimeout(Period);
    TimedWidget widget;
    widget.resize(320, 240);
    widget.setPattern(Tessellon::PatternPtr(pattern));
    widget.show();
    // Runs inside app.exec() below, which gives the window 200 ms to appear before the clock and
    // the pattern start together.
    QTimer::singleShot(200, [&] {
        widget.clock.start();
        widget.start();
    });
    QTimer watcher;
    // Not running is also true before the delayed start, so the number of changes is checked as
    // well. The 50 ms between checks only delay the end; the recorded times are not touched.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!widget.isRunning() && widget.changes.size() > std::size_t(Intervals + WarmUp))
            app.quit();
    });
    watcher.start(50);
    app.exec();
    return intervals(widget.changes);
}

} // namespace

int main(int argc, char **argv)
{
    // A smoke run only shows that the program runs: any platform will do.
    if (!Bench::smoke() && qEnvironmentVariableIsEmpty("DISPLAY")
        && !qEnvironmentVariableIsSet("VISTREL_BENCH_XVFB")) {
        // The wrapper's own arguments, then this program's name and arguments unchanged, then the
        // null pointer execvp needs at the end. With -a the wrapper looks for a free display
        // number.
        std::vector<char *> args { const_cast<char *>("xvfb-run"), const_cast<char *>("-a") };
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        // Set before the switch so that the new process inherits it and does not start itself
        // again.
        setenv("VISTREL_BENCH_XVFB", "1", 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Replaces this process when it succeeds, so the next line is reached only on failure.
        execvp("xvfb-run", args.data());
        std::fprintf(stderr, "xvfb-run not found; measuring on the current platform\n");
    }
    QApplication app(argc, argv);
    std::vector<double> const bare = baselineChain(app);
    std::vector<double> const frames = surface(app);
    double const bareMedian = percentile(bare, 0.5);
    double const frameMedian = percentile(frames, 0.5);
    double const bare99 = percentile(bare, 0.99);
    double const frame99 = percentile(frames, 0.99);
    std::printf("platform %s, %zu intervals each, period %d ms\n",
                qPrintable(QGuiApplication::platformName()), frames.size(), Period);
    Bench::report("on/off frame interval, median", frameMedian, "precise timer chain", bareMedian);
    Bench::report("on/off frame interval, 99th percentile", frame99, "precise timer chain", bare99);
    // Both goals are relative to the bare timer of this run. A bare median of 10.1 ms allows 11.11
    // ms; the tail may be 2e6 ns, or 2 ms, longer than the bare one.
    bool const medianOk = frameMedian <= 1.1 * bareMedian;
    bool const tailOk = frame99 <= bare99 + 2e6;
    std::printf("median within 1.1x of the baseline: %s; 99th percentile at most 2 ms above "
                "it: %s\n",
                medianOk ? "yes" : "no", tailOk ? "yes" : "no");
    return Bench::goalMet(medianOk && tailOk) ? 0 : 1;
}
