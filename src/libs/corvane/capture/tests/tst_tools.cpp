/*
 * Drives a fake meter tool through a real activity manager and compares the states and reports
 * that its capture activity leaves behind; other tests look at the tool's log, its folder and the
 * frame around its text. CountingTool keeps its counters in atomics, because process() works on
 * another thread while the test thread polls them. ToolRun joins one tool to an activity, a
 * recorder and an application, and the tests wait for gone() before they compare the recorded
 * states. The activity keeps a reference to the tool, so a test declares the tool before the
 * ToolRun and it is destroyed after it.
 */
#include <corvane/testing/shelltesting.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/capture/metertoolcaptureactivity.h>
#include <corvane/devices/imetertool.h>

#include <kvsimulator.h>
#include <tovani/kvcolorimeter.h>

#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace Application;
using namespace ShellTesting;

namespace {

// A meter tool that processes a chosen number of cycles, each taking a
// chosen time, and writes its log under a chosen folder.
class CountingTool : public IMeterTool
{
    Q_OBJECT

public:
    // With cyclesNeeded 0 the tool does not complete by itself, so something else has to end the
    // run: a stop, a lost meter or abort on capture error.
    explicit CountingTool(int cyclesNeeded = 1, int cycleMs = 0)
        : IMeterTool(nullptr)
        , m_needed(cyclesNeeded)
        , m_cycleMs(cycleMs)
    { }

    IApplication *application() override { return nullptr; }
    bool isSupported() const override { return true; }
    bool isAvailable() const override { return true; }
    QString id() const override { return QStringLiteral("Test.Tool"); }
    QString displayName() const override { return QStringLiteral("Counting tool"); }
    void setDisplayName(QString const &) override { }
    bool supportsLogging() const override { return true; }
    QString logFileName() const override { return QStringLiteral("tool.log"); }
    QWidget *createStatus(QWidget *) override { return nullptr; }
    void destroyStatus(int) override { }
    QWidget *createEditor(int, QWidget *) override { return nullptr; }
    void destroyEditor(int) override { }
    QString storageLocation() const override { return location; }
    bool canCapture() const override { return true; }
    void capture() override { }
    // Counted, so that a test can tell one abort from several.
    void abort() override { ++aborts; }
    bool canAbort() const override { return true; }
    // The cycle is counted after the sleep, so cycles holds finished work. Completion and success
    // are separate answers: with m_needed 3 three calls set completed to false, false and true,
    // whatever succeed says, and a failing call counts as a cycle too.
    bool process(bool &completed) override
    {
        poolThread.store(QThread::currentThread());
        if (m_cycleMs > 0)
            QThread::msleep(static_cast<unsigned long>(m_cycleMs));
        // The increment returns this call's own count, so the test below does not depend on a
        // second read of the atomic.
        int const done = ++cycles;
        completed = m_needed > 0 && done >= m_needed;
        return succeed;
    }

    // Stays empty unless a test sets it, and an empty location means no log.
    QString location;
    std::atomic<int> cycles { 0 };
    std::atomic<int> aborts { 0 };
    std::atomic<QThread *> poolThread { nullptr };
    // May be changed by the test thread; process() reads it at the end of each cycle.
    std::atomic<bool> succeed { true };

private:
    int m_needed;
    int m_cycleMs;
};

using ToolsStates = QList<Activity::ActivityState>;

// Runs the tool's capture through an activity manager.
struct ToolRun
{
    // The recorder is attached before the activity is added to the manager. The other way round it
    // could miss the Started state that the tests expect first.
    explicit ToolRun(CountingTool &tool, bool abortOnError = false)
        : activity(new MeterToolCaptureActivity(tool))
    {
        activity->setAbortOnCaptureError(abortOnError);
        recorder.reset(new StateRecorder(activity));
        application.activityManager()->addActivity(activity);
    }
    ShellApplication application;
    // Not deleted here. The tests use it only until gone() is true and then read the recorder and
    // the tool instead.
    MeterToolCaptureActivity *activity;
    // Declared after the application, so it is destroyed before it.
    std::unique_ptr<StateRecorder> recorder;
    bool gone() const { return recorder->isGone(); }
};

// Lists files only, at any depth and relative to root, such as "storage/510SIM0001/tool.log". An
// empty folder does not show up in the result.
QStringList filesUnder(QString const &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    return files;
}

} // namespace

class tst_Tools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initializeFramework(); }

    void reportFrames()
    {
        CountingTool tool;
        QString const rule = QString(79, '-');
        QCOMPARE(tool.formatHeader("a\nb"), rule + "\n| a\n| b\n" + rule + "\n");
        // An empty text still gets one line with its bar, so the header does not shrink to two
        // rules.
        QCOMPARE(tool.formatHeader(QString()), rule + "\n| \n" + rule + "\n");
        QCOMPARE(tool.formatFooter("w"), QString("\nw\n\n****\n\n"));
    }

    // Takes one tool through three situations: no meter, a closed meter and the virtual meter.
    // None of them may give a storage path or a file.
    void noFolderWithoutAnOpenMeter()
    {
        QTemporaryDir root;
        CountingTool tool;
        tool.location = root.path();
        QVERIFY(tool.meterFileName().isEmpty());
        QVERIFY(tool.storagePath(root.path()).isEmpty());
        tool.setMeter(kv900(false));
        QVERIFY(tool.meterFileName().isEmpty());
        // The return value does not matter here, only that no file appears under root.
        tool.appendLog("text");
        QVERIFY(filesUnder(root.path()).isEmpty());
        // The virtual meter has no configuration.
        tool.setMeter(kv900(true));
        QVERIFY(tool.storagePath(root.path()).isEmpty());
    }

    // A meter's folder is named by its model number and its serial number,
    // which comes from the instrument: cleaned like every name made of a
    // serial number, it always names a folder inside the storage location.
    void serialNumbersNameFoldersInside_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << QByteArray("SIM0001") << "510SIM0001";
        // Each dot and each slash becomes one underscore: "../x" has three such characters, which
        // gives "___x" after the model number 510.
        QTest::newRow("parent") << QByteArray("../x") << "510___x";
        QTest::newRow("two parents") << QByteArray("../../x") << "510______x";
        QTest::newRow("dots only") << QByteArray("..") << "510__";
        // The backslash is replaced as well, so the name stays a single folder where that
        // character separates paths.
        QTest::newRow("separators") << QByteArray("a/b\\c") << "510a_b_c";
        QTest::newRow("absolute") << QByteArray("/etc") << "510_etc";
    }

    void serialNumbersNameFoldersInside()
    {
        QFETCH(QByteArray, serial);
        QFETCH(QString, folder);
        KVImages::Meter identity;
        identity.serialNumber = serial;
        SimulatedKV kv(identity);
        QVERIFY(kv.isListening());
        QVERIFY(kv.meter()->open());
        // The meter hands the serial number back unchanged, so the replacement seen below happens
        // on the way from the meter to the folder name.
        QCOMPARE(kv.meter()->serialNumber(), serial);
        QTemporaryDir root;
        CountingTool tool;
        // The storage folder lies one level below root, so a file written beside it would still
        // turn up in filesUnder(root).
        tool.location = root.path() + "/storage";
        tool.setMeter(kv.meterPtr());
        QCOMPARE(tool.meterFileName(), folder);
        QString const path = tool.storagePath(tool.location);
        QCOMPARE(path, tool.location + "/" + folder);
        // A relative path that begins with ".." would lead out of the storage location.
        QVERIFY(!QDir(tool.location).relativeFilePath(path).startsWith(".."));

        tool.appendLog(tool.formatHeader("first").toUtf8());
        tool.appendLog(tool.formatFooter("second").toUtf8());
        // An empty append must leave the log as it is; the comparison of the whole content below
        // would show any extra byte.
        tool.appendLog(QByteArray());
        QCOMPARE(filesUnder(root.path()), QStringList { "storage/" + folder + "/tool.log" });
        QFile log(path + "/tool.log");
        QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(QString::fromUtf8(log.readAll()),
                 tool.formatHeader("first") + tool.formatFooter("second"));
    }

    // A report that cannot be written whole says why, for a folder that
    // cannot be made and for a disk that fills up (the file-size limit
    // stands for it); the next report is tried again.
    void logThatCannotBeWrittenIsReported()
    {
        SimulatedKV kv;
        QVERIFY(kv.isListening());
        QVERIFY(kv.meter()->open());
        QTemporaryDir root;
        // A plain file takes the place where a folder is needed, so no folder can be made beneath
        // it.
        QFile blocker(root.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        CountingTool tool;
        tool.setMeter(kv.meterPtr());
        tool.location = root.filePath("blocker/storage");
        QVERIFY(!tool.appendLog("first"));
        QVERIFY2(tool.logError().contains("cannot be made"), qPrintable(tool.logError()));

        tool.location = root.filePath("storage");
        // The same tool recovers once the location is usable, and a successful append clears the
        // earlier error.
        QVERIFY(tool.appendLog("second\n"));
        QVERIFY(tool.logError().isEmpty());
        // Starts as true, so the check after the block passes only if appendLog() really returned
        // false.
        bool written = true;
        {
            // The log already holds the 7 bytes of "second\n"; 5000 more would make 5007, beyond
            // the limit of 4096. The block ends the limit's lifetime before the result is checked
            // and the third report is written.
            Testing::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            written = tool.appendLog(QByteArray(5000, 'x'));
        }
        QVERIFY(!written);
        QVERIFY2(tool.logError().contains("tool.log"), qPrintable(tool.logError()));
        QVERIFY(tool.appendLog("third\n"));
        QVERIFY(tool.logError().isEmpty());
    }

    // A tool with no storage location writes no log at all.
    void noLocationNoLog()
    {
        SimulatedKV kv;
        QVERIFY(kv.isListening());
        QVERIFY(kv.meter()->open());
        CountingTool tool;
        tool.setMeter(kv.meterPtr());
        // The meter does give a folder name, so the empty path below comes from the missing
        // location alone.
        QVERIFY(!tool.meterFileName().isEmpty());
        QVERIFY(tool.storagePath(QString()).isEmpty());
        QString const before = QDir::currentPath();
        tool.appendLog("nowhere");
        // An empty location joined to the folder name by a slash would point into the root of the
        // file system, so the test looks there.
        QVERIFY(!QFile::exists("/" + tool.meterFileName()));
        QCOMPARE(QDir::currentPath(), before);
    }

    void captureUntilDone()
    {
        CountingTool tool(3);
        tool.setMeter(kv900());
        ToolRun run(tool);
        QCOMPARE(run.activity->toString(), QString("Capturing..."));
        QCOMPARE(&run.activity->tool(), static_cast<IMeterTool *>(&tool));
        QTRY_VERIFY_WITH_TIMEOUT(run.gone(), 10000);
        QCOMPARE(tool.cycles.load(), 3);
        // The work must not run on the test's own thread, which has to stay free for events.
        QVERIFY(tool.poolThread.load() != QThread::currentThread());
        // A run that completes by itself goes from StoppableOff straight to Finished, without
        // Stopped.
        QCOMPARE(run.recorder->states(),
                 ToolsStates({ Activity::Started, Activity::StoppableOn, Activity::StoppableOff,
                               Activity::Finished }));
    }

    void longCyclesSkipTicksSilently()
    {
        // Two cycles of 1200 ms take about 2.4 s, well within the 10 s wait. A count of exactly 2
        // shows that no extra cycle was started, and the empty list of reports that the user was
        // told nothing meanwhile.
        CountingTool tool(2, 1200);
        tool.setMeter(kv900());
        ToolRun run(tool);
        QTRY_VERIFY_WITH_TIMEOUT(run.gone(), 10000);
        QCOMPARE(tool.cycles.load(), 2);
        QVERIFY(run.recorder->reports().isEmpty());
    }

    void nothingToCaptureWith_data()
    {
        QTest::addColumn<int>("meter"); // -1 none, 0 closed
        QTest::addColumn<QString>("report");
        QTest::newRow("no meter") << -1 << "Meter is not available";
        QTest::newRow("closed meter") << 0 << "Meter is not open";
    }

    void nothingToCaptureWith()
    {
        QFETCH(int, meter);
        QFETCH(QString, report);
        CountingTool tool;
        // For -1 the tool is left without any meter.
        if (meter == 0)
            tool.setMeter(kv900(false));
        ToolRun run(tool);
        QTRY_VERIFY(run.gone());
        // The run ends before it becomes stoppable, so neither StoppableOn nor StoppableOff is
        // recorded.
        QCOMPARE(run.recorder->states(),
                 ToolsStates({ Activity::Started, Activity::Stopped, Activity::Finished }));
        QCOMPARE(run.recorder->reports().size(), 1);
        QCOMPARE(run.recorder->reports().first().description(), report);
        QCOMPARE(run.recorder->reports().first().number(), qint64(0));
        QCOMPARE(tool.cycles.load(), 0);
    }

    // A failing tool goes on trying without abort on capture error; a stop
    // ends the run once, with the tool and the meter aborted.
    void failingToolUntilStopped()
    {
        CountingTool tool(0, 20);
        tool.succeed = false;
        tool.setMeter(kv900());
        ToolRun run(tool);
        // Three failed cycles show that a failure alone does not end the run.
        QTRY_VERIFY_WITH_TIMEOUT(tool.cycles.load() >= 3, 10000);
        run.application.activityManager()->stop();
        QTRY_VERIFY(run.gone());
        QCOMPARE(tool.aborts.load(), 1);
        QCOMPARE(run.recorder->count(Activity::Finished), 1);
        // Skips the two opening states and compares only what the stop brought about.
        QCOMPARE(run.recorder->states().mid(2),
                 ToolsStates({ Activity::StoppableOff, Activity::Stopped, Activity::Finished }));
    }

    // The tool's meter closes in the middle of the run (its link gone):
    // with abort on capture error on or off, the run stops, names the meter
    // once as the user knew it at the start, and the tool works no more.
    void lostMeterStopsTheRun_data()
    {
        QTest::addColumn<bool>("abortOnError");
        QTest::newRow("abort on error off") << false;
        QTest::newRow("abort on error on") << true;
    }

    void lostMeterStopsTheRun()
    {
        QFETCH(bool, abortOnError);
        // The tool succeeds and does not complete, so only the closing meter can end this run.
        CountingTool tool(0, 20);
        auto const meter = kv900();
        // Read while the meter is still open, because the expected report names it as it was at
        // the start.
        QString const serial = QString::fromLatin1(meter->serialNumber());
        tool.setMeter(meter);
        ToolRun run(tool, abortOnError);
        QTRY_VERIFY_WITH_TIMEOUT(tool.cycles.load() >= 3, 10000);
        // close() is called again until it returns true, so a first refusal does not fail the
        // test.
        QTRY_VERIFY(meter->close());
        QTRY_VERIFY_WITH_TIMEOUT(run.gone(), 10000);
        // Without a serial number the label has no trailing space.
        QString const label
            = serial.isEmpty() ? QStringLiteral("KV-900") : QStringLiteral("KV-900 ") + serial;
        QString const lost = label
            + QStringLiteral(" is not connected: nothing was captured and the series stopped. "
                             "Connect it again or select another meter.");
        QStringList descriptions;
        for (ActivityStatus const &report : run.recorder->reports())
            descriptions << report.description();
        // Other reports may come along, but this one must appear exactly once.
        QCOMPARE(descriptions.count(lost), 1);
        QVERIFY(!descriptions.contains(QStringLiteral("The meter is not available")));
        QCOMPARE(run.recorder->states(),
                 ToolsStates({ Activity::Started, Activity::StoppableOn, Activity::StoppableOff,
                               Activity::Stopped, Activity::Finished }));
    }

    void failingToolWithAbortOnError()
    {
        // Completion is ruled out by the 0, so the single cycle counted below means that the first
        // failure ended the run.
        CountingTool tool(0);
        tool.succeed = false;
        tool.setMeter(kv900());
        ToolRun run(tool, true);
        QTRY_VERIFY_WITH_TIMEOUT(run.gone(), 10000);
        QCOMPARE(tool.cycles.load(), 1);
        QCOMPARE(run.recorder->states(),
                 ToolsStates({ Activity::Started, Activity::StoppableOn, Activity::StoppableOff,
                               Activity::Stopped, Activity::Finished }));
    }
};

// The include that follows is needed because CountingTool and tst_Tools carry Q_OBJECT inside a
// source file.
VISTREL_TEST(tst_Tools)
#include "tst_tools.moc"
