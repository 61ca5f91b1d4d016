// The workspace files of the main window as an unlucky user meets them: an
// archive it cannot use, a save that cannot be completed, a session that
// ends without a quit. The measurements on screen are never dropped
// silently.
#include "vistrelappmainwindow.h"
#include "windowtesting.h"
#include <startup/startup.h>

#include <pexarotesting.h>

#include <colorimeter/readings.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/workspace/iviewwidget.h>
#include <pexaro/core/workspacedialogs.h>
#include <pexaro/core/zipdataserializer.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>

#include <memory>

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cerrno>
#include <cmath>
#include <cstring>

using namespace WindowTesting;

namespace {

// Another window of the program in a process of its own, on the data
// folder and settings of the test's windows: the real window, driven by
// the test-only launcher.
class OtherWindow
{
public:
    explicit OtherWindow(Home const &home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(VISTREL_SESSION_PATH), QStringList());
    }
    ~OtherWindow() { end(); }

    // Waits for the line the window prints; false when it ended or took
    // longer than a minute.
    bool waitFor(QString const &line)
    {
        QDeadlineTimer const deadline(60000);
        for (;;) {
            while (m_process.canReadLine()) {
                QString const read = QString::fromUtf8(m_process.readLine()).trimmed();
                m_printed << read;
                if (read == line)
                    return true;
            }
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning
                || !m_process.waitForReadyRead(int(deadline.remainingTime())))
                return false;
        }
    }
    // Captures `count` readings and waits until its recovery copy holds
    // all `total` measurements.
    bool capture(int count, int total)
    {
        m_process.write(QStringLiteral("capture %1\n").arg(count).toLatin1());
        return waitFor(QStringLiteral("copied %1").arg(total));
    }
    // Ends the window without a quit, as a crash or a kill does.
    void end()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(30000);
    }
    QStringList printed() const { return m_printed; }

private:
    QProcess m_process;
    QStringList m_printed;
};

// The names M<last> down to M<first>: captures named by the workspace,
// newest first as the Data view lists them.
QStringList capturedNames(int last, int first = 1)
{
    QStringList names;
    for (int number = last; number >= first; --number)
        names << QStringLiteral("M%1").arg(number);
    return names;
}

// The files of a recovery copy with what each holds.
QMap<QString, QByteArray> copyFiles(QString const &archive)
{
    QMap<QString, QByteArray> files { { archive, contentOf(archive) } };
    QDir const parts(archive + QStringLiteral(".parts"));
    for (QString const &name : parts.entryList(QDir::Files))
        files.insert(parts.filePath(name), contentOf(parts.filePath(name)));
    return files;
}

} // namespace

class TestWorkspaceFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<Answering> m_answering;
    std::unique_ptr<HomeWithStandInCharts> m_home;

private slots:
    void initTestCase()
    {
        PexaroTesting::initializePlugin();
        Startup::setApplicationIdentity(QStringLiteral("Vistrel App"));
        m_answering.reset(new Answering);
    }
    void cleanupTestCase() { m_answering.reset(); }
    void init() { m_home.reset(new HomeWithStandInCharts); }
    void cleanup()
    {
        Pexaro::workspaceDialogs() = Pexaro::defaultWorkspaceDialogs();
        m_home.reset();
    }

    // A recovery file the workspace cannot open (not an archive, or one of
    // another version) is not taken for a restored session: it is kept
    // aside for another attempt and the user is told why.
    void unusableRecoveryFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not an archive") << QByteArray("text") << "not a readable archive";
        QTest::newRow("newer version") << QByteArray("version2") << "made by a newer version";
    }
    void unusableRecoveryFileIsKeptAside()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QString, reason);
        QString const recovery = VistrelAppMainWindow::getRecoveryWorkspace();
        if (kind == "text") {
            QVERIFY(writeFile(recovery, "not an archive"));
        } else {
            Pexaro::ZipDataSerializer archive(recovery);
            QVariantMap empty;
            QVERIFY(
                archive.openForWriting(QStringLiteral("measurements.data"), int(0xE71A7C5A), 2));
            QVERIFY(archive.writeVariantMap(empty));
            QVERIFY(archive.commit());
        }
        QByteArray const bytes = contentOf(recovery);
        VistrelAppMainWindow window(programServices());
        QVERIFY(shownWithTitle(QStringLiteral("Workspace Recovery")).isEmpty());
        QList<Shown> const told = shownWithTitle(QStringLiteral("Saved State"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().box.text.contains(reason)
                     && told.first().box.text.contains(
                         QStringLiteral("recoveredworkspace.data.damaged")),
                 qPrintable(told.first().box.text));
        QCOMPARE(contentOf(recovery + QStringLiteral(".damaged")), bytes);
        QVERIFY(!QFile::exists(recovery));
        QVERIFY(!workspaceOf(&window)->isModified());
    }

    // While the workspace holds unsaved measurements, a recovery copy is kept
    // current in the background, so an abnormal end (the window goes
    // without a quit, as in a crash or a kill) loses nothing; a save or a
    // clean quit removes it.
    void recoveryCopyIsKeptCurrent()
    {
        QString const recovery = data("workspaces/recoveredworkspace.data");
        QString const archive = m_home->filePath(QStringLiteral("saved.pexa"));
        {
            VistrelAppMainWindow window(programServices());
            Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
            for (QString const &name : { "C1", "C2", "C3" })
                workspace->addMeasurement(namedMeasurement(name));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recovery), 10000);
        }
        {
            VistrelAppMainWindow window(programServices());
            Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
            QCOMPARE(shownWithTitle(QStringLiteral("Workspace Recovery")).size(), 1);
            // Newest first, as the Data view shows them.
            QCOMPARE(measurementNames(workspace), (QStringList { "C3", "C2", "C1" }));
            QVERIFY(workspace->isModified());
            // Still unsaved: the file it came from stays until a new copy
            // replaces it, so an end right after the start loses nothing.
            QVERIFY(QFile::exists(recovery));
            fileChoosers->answerNext(archive);
            QVERIFY(window.saveWorkspace());
            QTRY_VERIFY_WITH_TIMEOUT(!window.isFileJobRunning(), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(recovery), 10000);
            workspace->addMeasurement(namedMeasurement(QStringLiteral("C4")));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recovery), 10000);
            // A clean quit without saving: the user dropped C4.
            answerNext(QMessageBox::No);
            QVERIFY(window.close());
            QVERIFY(!QFile::exists(recovery));
        }
        clearShown();
        VistrelAppMainWindow window(programServices());
        QVERIFY(shown().isEmpty());
        QVERIFY(workspaceOf(&window)->project()->measurements().isEmpty());
    }

    // Later copies write only what was captured since: the first copy stays
    // as it was and the new measurements go into parts beside it, from
    // which an abnormal end still restores everything, in the order shown.
    void recoveryCopyGrowsInParts()
    {
        QString const recovery = data("workspaces/recoveredworkspace.data");
        QString const parts = recovery + QStringLiteral(".parts");
        auto const partCount = [&] { return QDir(parts).entryList(QDir::Files).size(); };
        {
            VistrelAppMainWindow window(programServices());
            Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
            for (QString const &name : { "P1", "P2" })
                workspace->addMeasurement(namedMeasurement(name));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recovery), 10000);
            QByteArray const base = contentOf(recovery);
            workspace->addMeasurement(namedMeasurement(QStringLiteral("P3")));
            QTRY_COMPARE_WITH_TIMEOUT(partCount(), 1, 10000);
            for (QString const &name : { "P4", "P5" })
                workspace->addMeasurement(namedMeasurement(name));
            QTRY_COMPARE_WITH_TIMEOUT(partCount(), 2, 10000);
            QCOMPARE(contentOf(recovery), base);
        }
        {
            VistrelAppMainWindow window(programServices());
            Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
            QCOMPARE(shownWithTitle(QStringLiteral("Workspace Recovery")).size(), 1);
            QCOMPARE(measurementNames(workspace), (QStringList { "P5", "P4", "P3", "P2", "P1" }));
            QVERIFY(workspace->isModified());
            // The next copy starts afresh, with all five in one file.
            workspace->addMeasurement(namedMeasurement(QStringLiteral("P6")));
            QTRY_COMPARE_WITH_TIMEOUT(partCount(), 0, 10000);
            QVERIFY(QFile::exists(recovery));
            answerNext(QMessageBox::No);
            QVERIFY(window.close());
            QVERIFY(!QFile::exists(recovery));
            QVERIFY(!QFileInfo::exists(parts));
        }
    }

    // A part that was damaged after it was written fails the restore like a
    // damaged copy: nothing half restored, the files kept aside, the reason
    // shown.
    void damagedRecoveryPartIsKeptAside()
    {
        QString const recovery = data("workspaces/recoveredworkspace.data");
        QString const parts = recovery + QStringLiteral(".parts");
        {
            VistrelAppMainWindow window(programServices());
            Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
            workspace->addMeasurement(namedMeasurement(QStringLiteral("D1")));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recovery), 10000);
            workspace->addMeasurement(namedMeasurement(QStringLiteral("D2")));
            QTRY_COMPARE_WITH_TIMEOUT(QDir(parts).entryList(QDir::Files).size(), 1, 10000);
        }
        QString const part = QDir(parts).filePath(QDir(parts).entryList(QDir::Files).first());
        QByteArray bytes = contentOf(part);
        QVERIFY(bytes.size() > 100);
        bytes.truncate(bytes.size() / 2);
        QVERIFY(writeFile(part, bytes));
        VistrelAppMainWindow window(programServices());
        QVERIFY(shownWithTitle(QStringLiteral("Workspace Recovery")).isEmpty());
        QList<Shown> const told = shownWithTitle(QStringLiteral("Saved State"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().box.text.contains(QStringLiteral("recoveredworkspace.data.damaged")),
                 qPrintable(told.first().box.text));
        QVERIFY(workspaceOf(&window)->project()->measurements().isEmpty());
        QVERIFY(!QFile::exists(recovery));
        QVERIFY(!QFileInfo::exists(parts));
        QVERIFY(QFileInfo(parts + QStringLiteral(".damaged")).isDir());
    }

    // A second window beside a running one never takes the running
    // window's recovery copy for a crash: it restores nothing, says that
    // another window is open, and keeps a copy of its own, which its quit
    // removes; the first window's copy stays as it was. When the first
    // window is then killed, the next start restores all 89 of its captures.
    void secondWindowLeavesTheRunningCopy()
    {
        QString const first = data("workspaces/recoveredworkspace.data");
        OtherWindow running(*m_home);
        QVERIFY2(running.waitFor(QStringLiteral("ready")), qPrintable(running.printed().join('|')));
        // Two copies: the whole archive, then a part beside it.
        QVERIFY(running.capture(30, 30));
        QVERIFY(running.capture(30, 60));
        QMap<QString, QByteArray> const copy = copyFiles(first);
        QCOMPARE(copy.size(), 2);
        {
            VistrelAppMainWindow window(programServices());
            Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
            QVERIFY(shownWithTitle(QStringLiteral("Workspace Recovery")).isEmpty());
            QCOMPARE(shownWithTitle(QStringLiteral("Another Window")).size(), 1);
            QVERIFY(workspace->project()->measurements().isEmpty());
            QString const own = window.recoveryWorkspace();
            QVERIFY(!own.isEmpty() && own != first);
            workspace->addMeasurement(namedMeasurement(QStringLiteral("Second")));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(own), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(window.isRecoveryCopyIdle(), 10000);
            QCOMPARE(copyFiles(first), copy);
            answerNext(QMessageBox::No);
            QVERIFY(window.close());
            QVERIFY(!QFile::exists(own));
        }
        QCOMPARE(copyFiles(first), copy);
        QVERIFY(running.capture(29, 89));
        running.end();

        clearShown();
        VistrelAppMainWindow window(programServices());
        QCOMPARE(shownWithTitle(QStringLiteral("Workspace Recovery")).size(), 1);
        QVERIFY(shownWithTitle(QStringLiteral("Another Window")).isEmpty());
        QCOMPARE(window.recoveryWorkspace(), first);
        QCOMPARE(measurementNames(workspaceOf(&window)), capturedNames(89));
        answerNext(QMessageBox::No);
        QVERIFY(window.close());
    }

    // A window killed while another runs leaves its copy to the next start,
    // which restores it beside the running window; the running window's
    // copy comes back after its own end.
    void windowEndedBesideARunningOneIsRestored()
    {
        OtherWindow running(*m_home);
        QVERIFY(running.waitFor(QStringLiteral("ready")));
        QVERIFY(running.capture(3, 3));
        {
            OtherWindow ended(*m_home);
            QVERIFY(ended.waitFor(QStringLiteral("shown Another Window")));
            QVERIFY(ended.waitFor(QStringLiteral("ready")));
            QVERIFY(ended.capture(4, 4));
        }
        {
            VistrelAppMainWindow window(programServices());
            QCOMPARE(shownWithTitle(QStringLiteral("Workspace Recovery")).size(), 1);
            QCOMPARE(shownWithTitle(QStringLiteral("Another Window")).size(), 1);
            QCOMPARE(measurementNames(workspaceOf(&window)), capturedNames(4));
            answerNext(QMessageBox::No);
            QVERIFY(window.close());
        }
        running.end();
        clearShown();
        VistrelAppMainWindow window(programServices());
        QCOMPARE(shownWithTitle(QStringLiteral("Workspace Recovery")).size(), 1);
        QVERIFY(shownWithTitle(QStringLiteral("Another Window")).isEmpty());
        QCOMPARE(measurementNames(workspaceOf(&window)), capturedNames(3));
    }

    // A recovery copy that cannot be written (the file-size limit stands
    // for a full disk) is reported in the activity log, once.
    void failedRecoveryCopyIsReported()
    {
        VistrelAppMainWindow window(programServices());
        Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
        QVector<double> values(401);
        for (int j = 0; j < values.size(); ++j)
            values[j] = std::sin(j * 0.011) + 1.5;
        Testing::FileSizeLimit limit(4096);
        QVERIFY(limit.isActive());
        for (int i = 0; i < 5; ++i)
            workspace->addReading(
                Meter::IReadingPtr(new Colorimeter::SpectralReading(
                    Spectrane::Spectrum(380.0, 780.0, 1.0, values), QDateTime::currentDateTime())),
                QString());
        QTRY_COMPARE_WITH_TIMEOUT(
            activityReports(window, QStringLiteral("Workspace Recovery")).size(), 1, 10000);
        workspace->addMeasurement(namedMeasurement(QStringLiteral("More")));
        // Time must pass here: the recovery save is timer-driven, and what
        // is checked is that three of its periods bring no second report.
        QTest::qWait(3 * VistrelAppMainWindow::recoveryDelay());
        QCOMPARE(activityReports(window, QStringLiteral("Workspace Recovery")).size(), 1);
        QVERIFY(!QFile::exists(data("workspaces/recoveredworkspace.data")));
        answerNext(QMessageBox::No);
        QVERIFY(window.close());
    }

    // An archive of another version is refused with its reason;
    // the measurements on screen stay unsaved, so Quit still asks to save.
    void openOfAnotherVersionIsRefused()
    {
        QString const archive = m_home->filePath(QStringLiteral("future.pexa"));
        {
            Pexaro::ZipDataSerializer writer(archive);
            QVariantMap empty;
            QVERIFY(writer.openForWriting(QStringLiteral("measurements.data"), int(0xE71A7C5A), 2));
            QVERIFY(writer.writeVariantMap(empty));
            QVERIFY(writer.commit());
        }
        VistrelAppMainWindow window(programServices());
        Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
        workspace->addMeasurement(namedMeasurement(QStringLiteral("Unsaved")));
        answerNext(QMessageBox::No);
        fileChoosers->answerNext(archive);
        window.openWorkspace();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isFileJobRunning(), 10000);
        QList<Shown> const told = shownWithTitle(QStringLiteral("Open File"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().box.text.contains(QStringLiteral("made by a newer version")),
                 qPrintable(told.first().box.text));
        QCOMPARE(measurementNames(workspace), QStringList { "Unsaved" });
        QVERIFY(workspace->isModified());
        clearShown();
        answerNext(QMessageBox::Cancel);
        QVERIFY(!window.close());
        QCOMPARE(shownWithTitle(QStringLiteral("Save Changes")).size(), 1);
        answerNext(QMessageBox::No);
        QVERIFY(window.close());
    }

    // A save that fails at quit is shown and keeps the window open with the
    // measurements; one onto a full disk keeps the archive that was there.
    void failedSaveAtQuitKeepsTheWindowOpen()
    {
        QString const archive = m_home->filePath(QStringLiteral("kept.pexa"));
        VistrelAppMainWindow window(programServices());
        Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
        workspace->addMeasurement(namedMeasurement(QStringLiteral("First")));
        fileChoosers->answerNext(archive);
        QVERIFY(window.saveWorkspace());
        QTRY_VERIFY_WITH_TIMEOUT(!window.isFileJobRunning(), 10000);
        QByteArray const saved = contentOf(archive);

        QVector<double> values(401);
        for (int j = 0; j < values.size(); ++j)
            values[j] = std::cos(j * 0.013) + 1.5;
        for (int i = 0; i < 5; ++i)
            workspace->addReading(
                Meter::IReadingPtr(new Colorimeter::SpectralReading(
                    Spectrane::Spectrum(380.0, 780.0, 1.0, values), QDateTime::currentDateTime())),
                QString());
        answerNext(QMessageBox::Yes);
        fileChoosers->answerNext(m_home->filePath(QStringLiteral("no/such/folder/x.pexa")));
        QVERIFY(!window.close());
        QTRY_VERIFY_WITH_TIMEOUT(!window.isFileJobRunning(), 10000);
        QCOMPARE(shownWithTitle(QStringLiteral("Save File")).size(), 1);
        QVERIFY(shownWithTitle(QStringLiteral("Save File"))
                    .first()
                    .box.text.contains(QStringLiteral("x.pexa")));

        clearShown();
        answerNext(QMessageBox::Yes);
        fileChoosers->answerNext(archive);
        {
            Testing::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            QVERIFY(!window.close());
            QTRY_VERIFY_WITH_TIMEOUT(!window.isFileJobRunning(), 10000);
        }
        QCOMPARE(shownWithTitle(QStringLiteral("Save File")).size(), 1);
        // The system's reason for the failed write, as on a full disk.
        QString const told = shownWithTitle(QStringLiteral("Save File")).first().box.text;
        QVERIFY2(told.contains(QStringLiteral("The archive could not be written: %1")
                                   .arg(QString::fromLocal8Bit(std::strerror(EFBIG)))),
                 qPrintable(told));
        QCOMPARE(contentOf(archive), saved);
        QVERIFY(workspace->isModified());
        QCOMPARE(workspace->project()->measurements().size(), 6);
        answerNext(QMessageBox::No);
        QVERIFY(window.close());
    }

    // An open or a save leaves the window's thread free: with the reading or
    // the writing made to take 250 ms, a click on another view's button in
    // the view tool bar 100 ms in brings that view in front at once, while
    // the file is still read or written; the file is then read or written
    // whole, and the view clicked stays in front. A save asked for meanwhile
    // is refused at once, naming the file in use, and never runs later.
    void clickDuringAFileJobActsAtOnce_data()
    {
        QTest::addColumn<bool>("reading");
        QTest::newRow("open") << true;
        QTest::newRow("save") << false;
    }
    void clickDuringAFileJobActsAtOnce()
    {
        QFETCH(bool, reading);
        QString const archive = m_home->filePath(QStringLiteral("slow.pexa"));
        VistrelAppMainWindow window(programServices());
        window.resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
        workspace->addMeasurement(namedMeasurement(QStringLiteral("Slow 1")));
        workspace->addMeasurement(namedMeasurement(QStringLiteral("Slow 2")));
        QStringList const names = measurementNames(workspace);
        if (reading) {
            fileChoosers->answerNext(archive);
            QVERIFY(window.saveWorkspace());
            QTRY_VERIFY_WITH_TIMEOUT(!window.isFileJobRunning(), 10000);
            window.closeWorkspace();
            QVERIFY(measurementNames(workspace).isEmpty());
        }

        // The view the click brings in front: one that is not.
        QWidget *target = nullptr;
        for (Application::IView *view : workspace->views(0)) {
            auto *widget = dynamic_cast<QWidget *>(view);
            if (widget && !widget->isVisible())
                target = widget;
        }
        QVERIFY(target);
        auto *tools = workspace->findChild<QToolBar *>(QStringLiteral("ViewTools"));
        QVERIFY(tools);
        QWidget *button
            = tools->widgetForAction(dynamic_cast<Application::IViewWidget *>(target)->action());
        QVERIFY(button && button->isVisible());

        Pexaro::workspaceDialogs().fileDelay = 250;
        bool clicked = false;
        bool runningAtClick = false;
        bool inFrontAtOnce = false;
        // What the window says meanwhile, in its activity strip.
        QStringList said;
        QObject::connect(
            window.application()->activityManager(), &Application::ActivityManager::status, &window,
            [&said](Application::ActivityStatus const &status) { said << status.description(); });
        QStringList refusedAtOnce;
        int chooserAsked = 0;
        QTimer::singleShot(100, &window, [&] {
            runningAtClick = window.isFileJobRunning();
            QTest::mouseClick(button, Qt::LeftButton);
            inFrontAtOnce = target->isVisible();
            // A save asked for meanwhile is refused in words, at once.
            said.clear();
            chooserAsked = fileChoosers->count();
            window.application()->actionManager()->action("Varnelle.File.Save")->trigger();
            refusedAtOnce = said;
            clicked = true;
        });
        fileChoosers->answerNext(archive);
        if (reading)
            window.openWorkspace();
        else
            QVERIFY(window.saveWorkspace());
        QTRY_VERIFY_WITH_TIMEOUT(clicked, 10000);
        QVERIFY(runningAtClick);
        QVERIFY(inFrontAtOnce);
        QString const doing = reading ? QStringLiteral("slow.pexa is being read.")
                                      : QStringLiteral("slow.pexa is being written.");
        QVERIFY2(refusedAtOnce.size() == 1 && refusedAtOnce.first().startsWith(doing),
                 qPrintable(refusedAtOnce.join(QLatin1Char('|'))));
        QTRY_VERIFY_WITH_TIMEOUT(!window.isFileJobRunning(), 10000);
        // The refused save never ran: no file was asked for after the click.
        QCOMPARE(fileChoosers->count(), chooserAsked);
        QCOMPARE(shownWithTitle(reading ? QStringLiteral("Open File") : QStringLiteral("Save File"))
                     .size(),
                 0);
        QVERIFY(target->isVisible());
        QCOMPARE(measurementNames(workspace), names);
        QVERIFY(!workspace->isModified());
        QVERIFY(window.close());
    }
};

VISTREL_TEST(TestWorkspaceFiles)
#include "tst_workspacefiles.moc"
