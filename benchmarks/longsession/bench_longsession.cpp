// A long capture session in the measurement workspace: 10,000 spectral
// captures, one per event-loop turn, with the recovery copy written the way
// the main program writes it (taken on this thread after every five
// captures, about a second of a KV-900's captures, and written on the thread
// pool). The figure is the processor time of the whole program per capture
// over the last 1,000 captures beside the first 1,000 of a new session, the
// baseline: a session whose cost does not grow gives 1.0. (Each "1,000" is
// the whole cycles of the recovery copy nearest to it.) The two are taken in
// turns, five captures of one session and five of the other, so that a
// change in the machine's speed reaches both alike: timed one after the
// other, this machine's speed alone moved a window by a third, and turns of
// half a second each still by a tenth. Each window's figure is the median of
// its cycles, and the figure the ratio of the two medians. The windows of
// the session up to its last tenth are printed beside it, and the memory the
// program grew by per kept measurement beside the bytes of its spectrum, the
// least a measurement can keep.
//
// A second figure opens the same small archive 1,000 times in one
// workspace, the processor time of the last 100 opens beside the first 100.

#include <benchsupport.h>

#include <pexaro/core/archive/recoveryjournal.h>
#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/pexaroapplication.h>
#include <pexaro/pexaroplugin.h>

#include <colorimeter/readings.h>
#include <corvane/corvane.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/spectra/spectrum.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QFuture>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <unistd.h>

using namespace Bench;

namespace {

// Resident memory in bytes.
double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    QList<QByteArray> const fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : 0.0;
}

// Made as the meter's driver makes its readings: the reading and its shared
// pointer's count in one allocation.
Meter::IReadingPtr spectralReading(int i)
{
    QVector<double> values(401);
    for (int j = 0; j < values.size(); ++j)
        values[j] = 1.0 + 0.5 * std::sin(i * 0.013 + j * 0.021);
    return QSharedPointer<Colorimeter::SpectralReading>::create(
        Spectrane::Spectrum(380.0, 780.0, 1.0, values), QDateTime::currentDateTime());
}

// Captures between two recovery copies: about a second of a KV-900's
// captures.
constexpr int capturesPerCopy = 5;

// One capture session: a shown workspace that takes readings one per
// event-loop turn and writes its recovery copy as the main program does.
class Session
{
public:
    Session(Pexaro::PexaroApplication *application, QString const &copy, bool recovery)
        : m_workspace(application)
        , m_copy(copy)
        , m_recovery(recovery)
    {
        m_workspace.resize(1200, 800);
        m_workspace.show();
        QCoreApplication::processEvents();
    }

    ~Session() { m_writing.waitForFinished(); }

    // Makes the next `count` readings, as the meter's driver would. Called
    // outside the timed chunks: the meter's work is not the program's.
    void prepare(int count)
    {
        m_readings.clear();
        m_next = 0;
        for (int i = 0; i < count; ++i)
            m_readings.push_back(spectralReading(m_taken + i));
    }

    // Takes the prepared readings and gives the processor time per capture,
    // the last recovery copy included.
    double take() { return take(int(m_readings.size())) / double(m_readings.size()); }

    // Takes `count` of the prepared readings (the first not yet taken) and
    // gives their processor time, the recovery copies they started
    // included.
    double take(int count)
    {
        double const start = processNs();
        for (int i = 0; i < count; ++i) {
            Meter::IReadingPtr &reading = m_readings.at(m_next++);
            m_workspace.addReading(reading, QString());
            reading.reset();
            QCoreApplication::processEvents();
            ++m_taken;
            if (m_recovery && m_taken % capturesPerCopy == 0) {
                // As the main program: a copy still being written delays
                // the next.
                m_writing.waitForFinished();
                Application::IWorkspace::SaveTask const task
                    = m_workspace.prepareRecoveryCopy(m_copy);
                m_writing = QtConcurrent::run([task] { return task(nullptr); });
            }
        }
        m_writing.waitForFinished();
        return processNs() - start;
    }

    int taken() const { return m_taken; }
    Pexaro::ColorimeterWorkspace &workspace() { return m_workspace; }

private:
    Pexaro::ColorimeterWorkspace m_workspace;
    QString m_copy;
    bool m_recovery;
    std::vector<Meter::IReadingPtr> m_readings;
    size_t m_next = 0;
    QFuture<bool> m_writing;
    int m_taken = 0;
};

int captures(Pexaro::PexaroApplication *application, QString const &folder, bool recovery,
             int count)
{
    // A cycle is one whole cycle of the recovery copy, the copies up to and
    // including the one that writes the parts before it again as one: a
    // stretch of another length holds that costlier copy or not, and the
    // median of a window then fell on either side by chance, by up to a
    // fifth. A window is the whole cycles nearest to a tenth of the
    // session.
    int const cycle = (Pexaro::RecoveryJournal::mergeCount() + 1) * capturesPerCopy;
    int const perWindow = std::max(1, int(std::lround(count / 10.0 / cycle)));
    int const window = perWindow * cycle;
    Session session(application, folder + QStringLiteral("/recoveredworkspace.data"), recovery);
    std::vector<double> cycles;
    // Memory is measured from the end of the first window to the start of
    // the last: what the program made once (its window's backing store,
    // fonts, the views' first layouts) is not a measurement's.
    double residentFrom = 0.0;
    while (session.taken() < count - window) {
        session.prepare(cycle);
        cycles.push_back(session.take());
        if (session.taken() == window)
            residentFrom = residentBytes();
    }
    double const residentTo = residentBytes();
    double const kept = session.taken() - window;

    // The last window and the first window of a second, new session, in
    // turns of one recovery copy's captures each. Both sessions stand at
    // the same point of the copy's cycle (a whole number of cycles taken),
    // so each cycle of one holds the same copies as the cycle of the other
    // it is taken with.
    std::vector<double> last;
    std::vector<double> first;
    {
        Session fresh(application, folder + QStringLiteral("/second.data"), recovery);
        for (int i = 0; i < perWindow; ++i) {
            fresh.prepare(cycle);
            session.prepare(cycle);
            double freshNs = 0.0;
            double sessionNs = 0.0;
            for (int taken = 0; taken < cycle; taken += capturesPerCopy) {
                freshNs += fresh.take(capturesPerCopy);
                sessionNs += session.take(capturesPerCopy);
            }
            first.push_back(freshNs / cycle);
            last.push_back(sessionNs / cycle);
        }
    }
    if (session.workspace().project()->count() != session.taken()) {
        std::printf("captures lost: %d of %d\n", session.workspace().project()->count(),
                    session.taken());
        return 1;
    }
    std::vector<double> windows;
    for (size_t from = 0; from + size_t(perWindow) <= cycles.size(); from += size_t(perWindow))
        windows.push_back(median(std::vector<double>(cycles.begin() + long(from),
                                                     cycles.begin() + long(from) + perWindow)));
    std::printf("%s: processor time per capture, each window of %d captures up to the last "
                "tenth (ms, median of its cycles of %d):",
                recovery ? "captures with recovery copy" : "captures without recovery copy", window,
                cycle);
    for (double each : windows)
        std::printf(" %.3f", each / 1e6);
    std::printf("\n");
    printChunks("the last tenth's cycles, in turns", last);
    printChunks("a new session's first tenth's cycles, in turns", first);
    report(recovery ? "capture, last tenth (copy on), in turns" : "capture, last tenth, in turns",
           median(last), "a new session's first tenth", median(first));
    // Measured in the first run only: memory the run before freed is
    // reused by the next without growing the program.
    if (recovery) {
        std::printf("%-44s %12.0f B    baseline %-32s %10.0f B    ratio %8.2f\n",
                    "memory grown per kept measurement", (residentTo - residentFrom) / kept,
                    "its 401 spectral values", 401.0 * sizeof(double),
                    (residentTo - residentFrom) / kept / (401.0 * sizeof(double)));
    }
    if (recovery) {
        // What the copy the program wrote before this one cost: the whole
        // workspace again.
        double const before = processNs();
        Application::IWorkspace::SaveTask const whole
            = session.workspace().prepareSave(folder + QStringLiteral("/whole.data"));
        whole(nullptr);
        std::printf("one whole copy of the %d measurements: %.1f ms (%.0f captures' worth "
                    "at the last tenth's cost)\n",
                    session.taken(), (processNs() - before) / 1e6,
                    (processNs() - before) / median(last));
    }
    return 0;
}

int opens(Pexaro::PexaroApplication *application, QString const &folder)
{
    QString const file = folder + QStringLiteral("/small.pexa");
    {
        Pexaro::ColorimeterWorkspace workspace(application);
        QList<Meter::IReadingPtr> readings;
        for (int i = 0; i < 3; ++i)
            readings << spectralReading(i);
        workspace.addReadings(readings);
        QCoreApplication::processEvents();
        if (!workspace.save(file, nullptr))
            return 1;
    }
    Pexaro::ColorimeterWorkspace workspace(application);
    int const count = Bench::sized(1000, 50);
    int const window = count / 10;
    std::vector<double> each;
    double const residentBefore = residentBytes();
    for (int i = 0; i < count; ++i) {
        double const start = processNs();
        QString error;
        if (!workspace.open(file, &error, false)) {
            std::printf("open failed: %s\n", qPrintable(error));
            return 1;
        }
        each.push_back(processNs() - start);
    }
    double const grown = residentBytes() - residentBefore;
    std::vector<double> const first(each.begin(), each.begin() + window);
    std::vector<double> const last(each.end() - window, each.end());
    report("open of a small archive, last 100 of 1,000", median(last), "the first 100 (medians)",
           median(first));
    std::printf("%-44s %12.0f B\n", "memory grown per open", grown / count);
    return 0;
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
    Pexaro::PexaroApplication *application = &services;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times a long capture session and repeated opens in the measurement workspace."));
    parser.addHelpOption();
    QCommandLineOption const opensOnly(QStringLiteral("opens"), QStringLiteral("Only the opens."));
    QCommandLineOption const noCopy(
        QStringLiteral("no-copy"),
        QStringLiteral("The captures once more without the recovery copy: what the views cost."));
    QCommandLineOption const count(
        QStringLiteral("captures"),
        QStringLiteral("Captures in the session, a multiple of 1,000 (default 10,000); fewer make "
                       "a run under a profiler short."),
        QStringLiteral("count"), QString::number(Bench::sized(10000, 200)));
    parser.addOptions({ opensOnly, noCopy, count });
    parser.process(app);
    bool ok = false;
    int const captureCount = parser.value(count).toInt(&ok);
    int const unit = Bench::sized(1000, 100);
    if (!ok || captureCount < unit || captureCount % unit != 0) {
        std::fprintf(stderr, "--captures takes a multiple of %d.\n", unit);
        return 2;
    }
    QTemporaryDir folder;
    if (!parser.isSet(opensOnly) && captures(application, folder.path(), true, captureCount) != 0)
        return 1;
    if (parser.isSet(noCopy) && captures(application, folder.path(), false, captureCount) != 0)
        return 1;
    return opens(application, folder.path());
}
