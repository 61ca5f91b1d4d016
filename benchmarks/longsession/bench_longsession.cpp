// A long capture session in the measurement workspace: 10,000 spectral
// captures, one per event-loop turn, with the recovery copy written the way
// the main program writes it (taken on this thread after every five
// captures, about a second of a KV-900's captures, and written on the thread
// pool). The figure is the processor time of the whole program per capture
// over the last 1,000 captures beside the first 1,000, the baseline: a
// session whose cost does not grow gives 1.0. (Each "1,000" is the whole
// cycles of the recovery copy nearest to it.) It is given twice: beside the
// session's own first 1,000, and beside the first 1,000 of a new session
// taken in turns with the last 1,000, which a change in the machine's speed
// cannot tell apart. The memory the program grew by per kept measurement is
// printed beside the bytes of its spectrum, the least a measurement can
// keep.
//
// A second figure opens the same small archive 1,000 times in one
// workspace, the processor time of the last 100 opens beside the first 100.

#include <benchsupport.h>

#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/core/recoveryjournal.h>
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
        for (int i = 0; i < count; ++i)
            m_readings.push_back(spectralReading(m_taken + i));
    }

    // Takes the prepared readings and gives the processor time per capture,
    // the last recovery copy included.
    double take()
    {
        double const start = processNs();
        for (Meter::IReadingPtr &reading : m_readings) {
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
        return (processNs() - start) / double(m_readings.size());
    }

    int taken() const { return m_taken; }
    Pexaro::ColorimeterWorkspace &workspace() { return m_workspace; }

private:
    Pexaro::ColorimeterWorkspace m_workspace;
    QString m_copy;
    bool m_recovery;
    std::vector<Meter::IReadingPtr> m_readings;
    QFuture<bool> m_writing;
    int m_taken = 0;
};

int captures(Pexaro::PexaroApplication *application, QString const &folder, bool recovery,
             int count)
{
    // Timed in chunks; a window's figure is the median of its chunks, so
    // that a moment of a loaded machine does not decide. A chunk is one
    // whole cycle of the recovery copy, the copies up to and including the
    // one that writes the parts before it again as one: chunks of another
    // size hold that costlier copy or not, and the median of a window then
    // fell on either side by chance, by up to a fifth. A window is the whole
    // cycles nearest to a tenth of the session.
    int const chunk = (Pexaro::RecoveryJournal::mergeCount() + 1) * capturesPerCopy;
    int const perWindow = std::max(1, int(std::lround(count / 10.0 / chunk)));
    int const window = perWindow * chunk;
    Session session(application, folder + QStringLiteral("/recoveredworkspace.data"), recovery);
    std::vector<double> chunks;
    // Memory is measured from the end of the first window to the start of
    // the last: what the program made once (its window's backing store,
    // fonts, the views' first layouts) is not a measurement's.
    double residentFrom = 0.0;
    while (session.taken() < count - window) {
        session.prepare(chunk);
        chunks.push_back(session.take());
        if (session.taken() == window)
            residentFrom = residentBytes();
    }
    double const residentTo = residentBytes();
    double const kept = session.taken() - window;

    // The last window is taken in turns with the first window of a second,
    // new session, chunk by chunk: a change in the machine's speed while
    // they run reaches both alike. Without the turns, this machine's speed
    // alone moves a window by a third.
    std::vector<double> fresh;
    {
        Session second(application, folder + QStringLiteral("/second.data"), recovery);
        for (int i = 0; i < perWindow; ++i) {
            second.prepare(chunk);
            fresh.push_back(second.take());
            session.prepare(chunk);
            chunks.push_back(session.take());
        }
    }
    if (session.workspace().project()->count() != session.taken()) {
        std::printf("captures lost: %d of %d\n", session.workspace().project()->count(),
                    session.taken());
        return 1;
    }
    std::vector<double> windows;
    for (size_t from = 0; from + size_t(perWindow) <= chunks.size(); from += size_t(perWindow))
        windows.push_back(median(std::vector<double>(chunks.begin() + long(from),
                                                     chunks.begin() + long(from) + perWindow)));
    std::printf("%s: processor time per capture, each window of %d of %d captures (ms, median "
                "of its chunks of %d):",
                recovery ? "captures with recovery copy" : "captures without recovery copy", window,
                session.taken(), chunk);
    for (double each : windows)
        std::printf(" %.3f", each / 1e6);
    std::printf("\n");
    report(recovery ? "capture, last tenth (recovery copy on)" : "capture, last tenth (no copy)",
           windows.back(), "the first tenth", windows.front());
    report(recovery ? "capture, last tenth in turns (copy on)" : "capture, last tenth in turns",
           windows.back(), "a new session's first, in turns", median(fresh));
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
                    (processNs() - before) / windows.back());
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
    static Application::Internal::Corvane framework;
    framework.initialize(QStringList(), nullptr);
    static Pexaro::Internal::PexaroPlugin plugin;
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
