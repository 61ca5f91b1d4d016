// The meter utility: which meters its start-up offers on the listed ports,
// with and without the optional plug-in; the panes that follow the
// selected meter; the activity in the status bar; closing, busy or not; and
// the meter registry's state file across runs, good or damaged.
#include "toolvanemainwindow.h"
#include "toolvaneprogram.h"
#include "toolvanetesting.h"

#include <sondreltesting.h>

#include <core/statefile.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatus.h>
#include <corvane/devices/meterinfo.h>
#include <corvane/devices/metermanager.h>
#include <corvane/testing/jobssettled.h>
#include <kvsimulator.h>
#include <meter/serialchannel.h>
#include <meter/tcpchannel.h>
#include <sondrel/toolvaneapplication.h>
#include <startup/testing/unwritablesettings.h>
#include <testsupport/filechooseranswers.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/programwindow.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>
#include <utils/widgets/panewidget.h>

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using ToolvaneTesting::meters;
using ToolvaneTesting::settle;

namespace {

// A listed serial port, by its USB vendor identifier; it answers nothing.
class ToolvanePortChannel : public Meter::IChannel
{
public:
    explicit ToolvanePortChannel(QString vendor)
        : m_vendor(std::move(vendor))
    { }
    QString identifier() const override { return m_vendor; }
    Meter::ChannelCommunicationType type() const override { return Meter::SerialFast; }
    bool supportsAutoConnect() const override { return false; }
    bool executeMessage(Meter::IMessage *, short) override { return false; }
    bool requiresInitialization() override { return false; }

private:
    QString m_vendor;
};

QStringList toolvaneWarnings;
void recordToolvaneWarning(QtMsgType type, QMessageLogContext const &, QString const &text)
{
    if (type == QtWarningMsg)
        toolvaneWarnings << text;
}

QStringList toolvanePaneTitles(ToolvaneMainWindow &window)
{
    QStringList titles;
    for (int index = 0; index < window.paneWidget()->count(); ++index)
        titles << window.paneWidget()->paneText(index);
    return titles;
}

KVImages::Meter toolvaneKV610()
{
    KVImages::Meter meter;
    meter.model = "KV-610";
    meter.modelNumber = 610;
    meter.serialNumber = "SIM00610";
    meter.meterTypeCode = 2;
    meter.accessories = { { "Lens", 1, 0 } };
    meter.ranges = { { "Normal", 10 } };
    return meter;
}

KVImages::Meter toolvaneKV410()
{
    KVImages::Meter meter = SondrelTesting::kv510();
    meter.model = "KV-410";
    meter.modelNumber = 410;
    meter.serialNumber = "SIM00410";
    meter.meterTypeCode = 0;
    return meter;
}

// What the program left in the data location.
QString toolvaneStateFile()
{
    return ToolvaneMainWindow::stateFilePath();
}

QStringList toolvaneRecentConnections(Application::MeterManager *meters)
{
    QStringList connections;
    for (Application::MeterInfo const &info : meters->recentMeters())
        connections << info.connection();
    return connections;
}

// Clicks the button of the pane with that title in the window's pane bar.
bool clickPane(ToolvaneMainWindow &window, QString const &title)
{
    QToolBar *bar = window.paneWidget()->toolBar();
    for (QAction *action : bar->actions()) {
        QWidget *button = action->text() == title ? bar->widgetForAction(action) : nullptr;
        if (button) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

} // namespace

class TestToolvane : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    // The window's boxes, each answered with its default button.
    std::unique_ptr<TestSupport::MessageBoxAnswers> m_boxes;

private slots:
    void initTestCase()
    {
        SondrelTesting::initialize();
        m_boxes.reset(
            new TestSupport::MessageBoxAnswers(TestSupport::MessageBoxAnswers::DefaultButton,
                                               TestSupport::MessageBoxAnswers::ShowOpened));
    }

    void cleanupTestCase() { m_boxes.reset(); }

    // A home of its own for every case: settings and state files.
    void init()
    {
        m_home = ToolvaneTesting::freshHome();
        m_boxes->clearAsked();
    }

    // The ports become meters of the model their vendor names: 6155 the
    // outside maker's "PR-670" only when its plug-in serves that model.
    // No virtual meter in any case.
    void startupMeters_data()
    {
        QTest::addColumn<QStringList>("vendors");
        QTest::addColumn<bool>("plugin");
        QTest::addColumn<QStringList>("models");
        // Without the plug-in first: once loaded, its factory stays.
        QTest::newRow("no port") << QStringList() << false << QStringList();
        QTest::newRow("6155 and 1027, no plug-in")
            << QStringList { "6155", "1027" } << false << QStringList { "KV-410" };
        QTest::newRow("6155 and 1027 with the plug-in")
            << QStringList { "6155", "1027" } << true << QStringList { "PR-670", "KV-410" };
    }

    void startupMeters()
    {
        QFETCH(QStringList, vendors);
        QFETCH(bool, plugin);
        QFETCH(QStringList, models);
        QTemporaryDir programFolder;
        if (plugin) {
            QString const path = programFolder.filePath(QStringLiteral("libVelmora.so"));
            QVERIFY(QFile::copy(QStringLiteral(FAKE_VELMORA_PATH), path));
            QVERIFY(QFile::setPermissions(path,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                              | QFile::ReadGroup | QFile::ExeGroup
                                              | QFile::ReadOther | QFile::ExeOther));
        }
        ToolvaneProgram::Surroundings surroundings;
        surroundings.pluginFolder = programFolder.path();
        surroundings.ports = [vendors] {
            QList<Meter::IChannel::ChannelPtr> list;
            for (QString const &vendor : vendors)
                list << Meter::IChannel::ChannelPtr(new ToolvanePortChannel(vendor));
            return list;
        };
        QStringList offered;
        QString selected;
        QString title;
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto *window = TestSupport::programWindow<ToolvaneMainWindow>();
            if (!window) {
                QCoreApplication::exit(8);
                return;
            }
            title = window->windowTitle();
            shown = window->isVisible();
            for (Meter::MeterPtr const &meter : meters(*window)->meters())
                offered << QString::fromLatin1(meter->model());
            if (Meter::MeterPtr const meter = meters(*window)->selectedMeter())
                selected = QString::fromLatin1(meter->model());
            settle(*window);
            QCoreApplication::exit(7);
        });
        QCOMPARE(ToolvaneProgram::run(*qApp, surroundings), 7);
        QCOMPARE(offered, models);
        QCOMPARE(selected, models.value(0));
        QVERIFY(shown);
        QCOMPARE(
            title,
            QStringLiteral("Toolvane | Copyright %1 2020 Brenvale Instruments").arg(QChar(0xA9)));
        if (plugin) {
            Application::MeterManager::unregisterFactory(
                "PR-670", Application::MeterManager::factory("PR-670"));
        }
    }

    // The panes suit the selected meter: a spectroradiometer on TCP with
    // user colour-matching functions gets all six, a type-100 colorimeter
    // on a serial port no CMF and no Network. Opening a meter other than
    // the selected one changes nothing; the panes taken away are freed.
    void panesFollowTheSelectedMeter()
    {
        // The KV-610 as a person trying the program meets it: the serving
        // program in a process of its own.
        QProcess served;
        served.start(QStringLiteral(KVSIMULATOR_SERVE),
                     { QStringLiteral("--model"), QStringLiteral("KV-610") });
        QVERIFY(served.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(served.canReadLine(), 20000);
        QString const line = QString::fromLatin1(served.readLine()).trimmed();
        QVERIFY2(line.startsWith(QLatin1String("KV meter on 127.0.0.1:")), qPrintable(line));
        QString const address = line.section(QLatin1Char(' '), -1);
        SondrelTesting::SimulatedKV colorimeter(toolvaneKV410(), "KV-410");
        QVERIFY(colorimeter.simulator->openPty());
        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        window.show();
        QCOMPARE(toolvanePaneTitles(window), QStringList({ "Connection", "Maintenance" }));

        Meter::MeterPtr const tcp
            = meters(window)->addMeter("KV-610", Meter::TcpChannel::create(address), true, true);
        QVERIFY(tcp);
        QTRY_VERIFY_WITH_TIMEOUT(tcp->isOpen(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(
            toolvanePaneTitles(window),
            QStringList({ "Connection", "Maintenance", "Calibration", "CMF", "Network", "Setup" }),
            10000);
        // Every pane follows the meter.
        for (int index = 0; index < window.paneWidget()->count(); ++index) {
            auto *pane = dynamic_cast<ContainsMeter *>(window.paneWidget()->widget(index));
            QVERIFY(pane);
            QCOMPARE(pane->meter(), tcp);
        }
        QPointer<QWidget> cmf = window.paneWidget()->widget(3);

        Meter::MeterPtr const serial = meters(window)->addMeter(
            "KV-410", Meter::SerialChannel::create(colorimeter.simulator->ptyPath(), true), false,
            false);
        QVERIFY(serial);
        QVERIFY(serial->open());
        QTRY_VERIFY(meters(window)->openMeters().contains(serial));
        // The window hears of the new meter through queued signals: deliver
        // them, then check that the panes stayed those of the selected one.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(toolvanePaneTitles(window).size(), 6);
        QCOMPARE(window.paneWidget()->widget(3), cmf.data());

        meters(window)->setSelectedMeter(serial);
        QCOMPARE(toolvanePaneTitles(window),
                 QStringList({ "Connection", "Maintenance", "Calibration", "Setup" }));
        QTRY_VERIFY(cmf.isNull());
        auto *selector = dynamic_cast<ContainsMeter *>(window.paneWidget()->widget(0));
        QCOMPARE(selector->meter(), serial);

        serial->close();
        tcp->close();
        QVERIFY(settle(window));
        served.kill();
        served.waitForFinished(5000);
    }

    // The served KV-610 goes away around a backup. The outcome is told in a
    // box the user can answer (never one inside the pane the meter's
    // closing disables), the window works on afterwards, and nothing that
    // was not read from a meter that still answers is passed off as a
    // backup. A backup into a folder gone since it was chosen fails with
    // the reason and strews no image files around it; the next backup
    // starts in the folder chosen last.
    void backupAroundALostMeter_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("archives");
        QTest::newRow("meter there") << "never"
                                     << "All selected items were backed up successfully." << 1;
        // Lost: found by the backup's own question to the meter, or, when
        // the link check of the pane switch got there first, already shown
        // as not connected.
        // A killed server refuses the new connection: the reason the
        // channel knows.
        QString const lost = QStringLiteral(
            "(was lost: it refuses a new connection\\. Nothing was written to|is not "
            "connected: nothing was backed up to)");
        QTest::newRow("killed while idle") << "idle" << lost << 0;
        QTest::newRow("killed with the folder dialog open") << "dialog" << lost << 0;
        QTest::newRow("folder removed after choosing") << "folder"
                                                       << "does not exist" << 0;
    }

    void backupAroundALostMeter()
    {
        QFETCH(QString, when);
        QFETCH(QString, told);
        QFETCH(int, archives);
        TestSupport::ServedMeter served;
        QString const address
            = served.start(QStringLiteral(KVSIMULATOR_SERVE),
                           { QStringLiteral("--model"), QStringLiteral("KV-610") });
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));
        QTemporaryDir work;
        // A folder whose name looks like markup: the messages show it as it is.
        QString const folder = work.filePath(QStringLiteral("<b>backups</b>/today"));
        QVERIFY(QDir().mkpath(folder));

        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        window.show();
        Meter::MeterPtr const meter
            = meters(window)->addMeter("KV-610", Meter::TcpChannel::create(address), true, true);
        QTRY_VERIFY_WITH_TIMEOUT(meter && meter->isOpen(), 30000);
        QVERIFY(settle(window));
        QVERIFY(clickPane(window, QStringLiteral("Maintenance")));
        auto *backup = window.findChild<QPushButton *>(QStringLiteral("pushButtonBackup"));
        QVERIFY(backup);
        QTRY_VERIFY_WITH_TIMEOUT(backup->isEnabled() && backup->isVisible(), 10000);
        if (when == QLatin1String("idle"))
            served.kill();

        TestSupport::FileChooserAnswers files;
        files.answerNext(folder);
        TestSupport::MessageBoxAnswers boxes;
        boxes.answerNext(QMessageBox::Ok);
        QTest::mouseClick(backup, Qt::LeftButton);
        // Open over the window, which takes the user's clicks; the folder
        // comes from the event loop.
        QCOMPARE(files.count(), 1);
        QVERIFY(files.last().beside);
        QCOMPARE(files.last().parent.data(), &window);
        QVERIFY(files.last().parentEnabled);
        if (when == QLatin1String("dialog"))
            served.kill();
        // Gone after it was chosen, before the backup got to it.
        if (when == QLatin1String("folder"))
            QVERIFY(QDir(folder).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(boxes.count(), 1, 20000);
        QCOMPARE(boxes.last().box.title, QStringLiteral("Backup"));
        QString const shownText = boxes.last().box.text;
        QVERIFY2(shownText.contains(QRegularExpression(told)), qPrintable(shownText));
        QCOMPARE(boxes.last().box.textFormat, Qt::PlainText);
        // Asked over the window, which takes the user's clicks.
        QCOMPARE(boxes.last().parent.data(), &window);
        QVERIFY(boxes.last().parentEnabled);
        QVERIFY(window.isEnabled());
        QVERIFY(backup->isVisible());

        QStringList const written
            = QDir(folder).entryList({ QStringLiteral("*.archive") }, QDir::Files);
        QCOMPARE(written.size(), archives);
        QCOMPARE(QDir(QFileInfo(folder).absolutePath())
                     .entryList({ QStringLiteral("*.kv*") }, QDir::Files),
                 QStringList());
        QCOMPARE(QSettings().value(QStringLiteral("BackupDefaultPath")).toString(),
                 QFileInfo(folder).absoluteFilePath());
        if (when == QLatin1String("idle") || when == QLatin1String("dialog")) {
            // The meter and the folder are named; what was not saved too,
            // when the images were still listed. The meter shows itself gone.
            QVERIFY2(shownText.contains(
                         QRegularExpression(QStringLiteral("^(The connection to )?KV-610 "))),
                     qPrintable(shownText));
            QVERIFY2(shownText.contains(QDir::toNativeSeparators(folder)), qPrintable(shownText));
            if (shownText.contains(QStringLiteral("was lost")))
                QVERIFY2(shownText.contains(QStringLiteral("Not backed up: Configuration")),
                         qPrintable(shownText));
            QTRY_VERIFY_WITH_TIMEOUT(!meter->isOpen(), 1000);
            auto *connect = window.findChild<QPushButton *>(QStringLiteral("pushButtonConnect"));
            QVERIFY(connect);
            QTRY_COMPARE(connect->text(), QStringLiteral("Connect"));
        } else if (when == QLatin1String("never")) {
            // The next backup starts where this one went.
            files.cancelNext();
            QTest::mouseClick(backup, Qt::LeftButton);
            QCOMPARE(files.count(), 2);
            QCOMPARE(QFileInfo(files.last().request.folder).canonicalFilePath(),
                     QFileInfo(folder).canonicalFilePath());
        }
        QVERIFY(settle(window));
    }

    // A meter killed while nothing talks to it shows as gone within a second
    // of the user turning to another pane.
    void lostLinkShowsOnPaneSwitch()
    {
        TestSupport::ServedMeter served;
        QString const address
            = served.start(QStringLiteral(KVSIMULATOR_SERVE),
                           { QStringLiteral("--model"), QStringLiteral("KV-610") });
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));
        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        window.show();
        Meter::MeterPtr const meter
            = meters(window)->addMeter("KV-610", Meter::TcpChannel::create(address), true, true);
        QTRY_VERIFY_WITH_TIMEOUT(meter && meter->isOpen(), 30000);
        QVERIFY(settle(window));
        auto *connect = window.findChild<QPushButton *>(QStringLiteral("pushButtonConnect"));
        QVERIFY(connect);
        QTRY_COMPARE(connect->text(), QStringLiteral("Disconnect"));

        served.kill();
        QVERIFY(clickPane(window, QStringLiteral("Maintenance")));
        QTRY_COMPARE_WITH_TIMEOUT(connect->text(), QStringLiteral("Connect"), 1000);
        QVERIFY(!meter->isOpen());
        QVERIFY(clickPane(window, QStringLiteral("Connection")));
        QVERIFY(connect->isVisible());
        QVERIFY(window.isEnabled());
    }

    // No meter: only the two fixed panes.
    void noMeterTwoPanes()
    {
        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        QCOMPARE(toolvanePaneTitles(window), QStringList({ "Connection", "Maintenance" }));
        QVERIFY(!meters(window)->selectedMeter());
        QVERIFY(meters(window)->meters().isEmpty());
        QCOMPARE(window.size(), window.size().boundedTo(QSize(4000, 4000)));
        auto *file = window.menuBar()->actions().value(0);
        auto *help = window.menuBar()->actions().value(1);
        QVERIFY(file && help);
        QCOMPARE(file->text(), QStringLiteral("&File"));
        QCOMPARE(help->menu()->actions().value(0)->text(), QStringLiteral("About Toolvane"));
        QVERIFY(window.windowFlags() & Qt::Dialog);
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    // Clicking from pane to pane leaves the window as it is: it neither
    // shrinks to the smaller pane nor grows back (the buttons stay under
    // the pointer).
    void switchingPanesKeepsTheWindowSize()
    {
        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *bar
            = window.paneWidget()->findChild<QToolBar *>(QStringLiteral("ts_panewidget_toolbar"));
        QVERIFY(bar);
        auto button = [bar](QString const &title) -> QWidget * {
            for (QAction *action : bar->actions())
                if (action->text() == title)
                    return bar->widgetForAction(action);
            return nullptr;
        };
        QWidget *connection = button(QStringLiteral("Connection"));
        QWidget *maintenance = button(QStringLiteral("Maintenance"));
        QVERIFY(connection && maintenance);
        QCoreApplication::processEvents();
        QSize const first = window.size();
        for (QWidget *pane : { maintenance, connection, maintenance, connection }) {
            QTest::mouseClick(pane, Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(window.size(), first);
        }
        // The two panes do need different room: a window fitted to each
        // would have changed.
        QVERIFY(window.paneWidget()->widget(0)->minimumSizeHint()
                != window.paneWidget()->widget(1)->minimumSizeHint());
    }

    // A warning or an error keeps the warning icon after its activity
    // finished, until the next activity starts; a plain status goes when
    // its activity finishes.
    void statusBar_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("kept");
        QTest::newRow("information") << int(Application::ActivityStatus::Information) << false;
        QTest::newRow("warning") << int(Application::ActivityStatus::Warning) << true;
        QTest::newRow("error") << int(Application::ActivityStatus::Error) << true;
    }

    void statusBar()
    {
        QFETCH(int, type);
        QFETCH(bool, kept);
        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        window.show();
        Application::ActivityManager *activities = window.application()->activityManager();
        QImage const statusIcon = window.statusButton()->icon().pixmap(14, 14).toImage();
        QDateTime const when(QDate(2026, 3, 4), QTime(5, 6, 7));
        emit activities->stateChanged(Application::Activity::Started);
        emit activities->status(Application::ActivityStatus(
            Application::ActivityStatus::Type(type), 1, QStringLiteral("Backup"),
            QStringLiteral("Reading the flash"), when));
        QString const message
            = QStringLiteral("Reading the flash - ") + when.toString(Qt::TextDate);
        QCOMPARE(window.statusBar()->currentMessage(), message);
        QCOMPARE(window.statusBar()->toolTip(), message);
        QCOMPARE(window.statusButton()->icon().pixmap(14, 14).toImage() == statusIcon, !kept);

        emit activities->stateChanged(Application::Activity::Finished);
        QCOMPARE(window.statusBar()->currentMessage(), kept ? message : QString());
        QCOMPARE(window.statusButton()->icon().pixmap(14, 14).toImage() == statusIcon, !kept);

        emit activities->stateChanged(Application::Activity::Started);
        QVERIFY(window.statusButton()->icon().pixmap(14, 14).toImage() == statusIcon);
    }

    // A meter that could not connect (no channel to it) leaves its error in
    // the status bar with the warning icon; the next meter that connects
    // ends both.
    void connectClearsAStaleError()
    {
        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        window.show();
        QImage const statusIcon = window.statusButton()->icon().pixmap(14, 14).toImage();
        Meter::MeterPtr const unreachable
            = meters(window)->addMeter("KV-410", Meter::IChannel::ChannelPtr(), true, true);
        QVERIFY(unreachable && !unreachable->isOpen());
        QTRY_VERIFY(window.statusBar()->currentMessage().startsWith(
            QStringLiteral("Communication channel is not available - ")));
        QVERIFY(window.statusButton()->icon().pixmap(14, 14).toImage() != statusIcon);

        SondrelTesting::SimulatedKV kv(SondrelTesting::kv510());
        QVERIFY(kv.isListening());
        Meter::MeterPtr const meter = meters(window)->addMeter(
            "KV-510", Meter::TcpChannel::create(kv.address()), true, true);
        QTRY_VERIFY_WITH_TIMEOUT(meter && meter->isOpen(), 30000);
        QTRY_COMPARE(window.statusBar()->currentMessage(), QString());
        QVERIFY(window.statusButton()->icon().pixmap(14, 14).toImage() == statusIcon);
        QVERIFY(settle(window));
        QVERIFY(meters(window)->removeMeter(meter));
        QVERIFY(meters(window)->removeMeter(unreachable));
    }

    // The status button shows the activity log beside the window, the same
    // pop-up each time.
    void activityPopup()
    {
        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.statusButton(), Qt::LeftButton);
        QPointer<QWidget> popup = window.activityPopup();
        QVERIFY(popup && popup->isVisible());
        QPoint const corner = window.mapToGlobal(QPoint(window.width() - 1, window.height() - 1));
        // Beside the window's right edge, its bottom level with the
        // window's (a frame's width aside).
        QVERIFY2((popup->pos() - QPoint(corner.x(), corner.y() - popup->height())).manhattanLength()
                     <= 4,
                 qPrintable(QStringLiteral("%1,%2").arg(popup->x()).arg(popup->y())));
        popup->close();
        QVERIFY(!popup.isNull());
        QTest::mouseClick(window.statusButton(), Qt::LeftButton);
        QCOMPARE(window.activityPopup(), popup.data());
        QVERIFY(popup->isVisible());
    }

    // With a stoppable activity a close is refused with the message box;
    // nothing is written. Once idle, closing writes the state file.
    void closingWhileBusy()
    {
        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        window.show();
        Application::ActivityManager *activities = window.application()->activityManager();
        activities->setCanStop(true);
        // The busy message is held open until the test answers it.
        TestSupport::MessageBoxAnswers held(TestSupport::MessageBoxAnswers::Declined,
                                            TestSupport::MessageBoxAnswers::HoldOpened);
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        auto const *box = held.waitingOver(&window);
        QVERIFY(box);
        QCOMPARE(box->box.title, QStringLiteral("Closing Workspace"));
        QCOMPARE(box->box.text,
                 QStringLiteral("Toolvane is busy! Please let the application "
                                "finish pending tasks before closing."));
        QCOMPARE(box->box.icon, QMessageBox::Critical);
        QVERIFY(!QFileInfo::exists(toolvaneStateFile()));
        // Escape presses its OK; answered, nothing is left open.
        QCOMPARE(box->box.escapeButton, QMessageBox::Ok);
        QVERIFY(held.answerWaiting(&window, QMessageBox::Ok));
        QVERIFY(held.waiting().isEmpty());

        activities->setCanStop(false);
        QVERIFY(window.close());
        QVERIFY(QFileInfo::exists(toolvaneStateFile()));
    }

    // A state file that cannot be written: the window still closes, and the
    // user is told what was not kept instead of losing it silently.
    void unwritableStateFile()
    {
        QString const folder = QFileInfo(toolvaneStateFile()).absolutePath();
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        {
            // A file where the data folder belongs.
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        window.show();
        QVERIFY(m_boxes->asked().isEmpty());
        QVERIFY(window.close());
        QCOMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->asked().first().box.icon, QMessageBox::Warning);
        QVERIFY2(m_boxes->asked().first().box.text.contains(QLatin1String("metermanager.data")),
                 qPrintable(m_boxes->asked().first().box.text));
    }

    // Settings that cannot be written when the utility quits (their folder
    // or the whole home read-only, a full disk) are named in the quit's box,
    // as the other programs name them, and the file that was there stays.
    void unwritableSettingsAreToldAtQuit_data() { Testing::addUnwritableSettingsRows(); }
    void unwritableSettingsAreToldAtQuit()
    {
        QFETCH(QString, condition);
        Testing::QuitSettings settings(condition, m_home->path());
        QVERIFY(settings.isReady());
        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        window.show();
        // A folder the maintenance pane remembers for the next backup.
        QSettings().setValue(QStringLiteral("BackupDefaultPath"), m_home->path());
        QVERIFY(settings.makeUnwritable());
        QVERIFY(window.close());
        QVERIFY(settings.keptEarlierFile());
        QCOMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->asked().first().box.title, QStringLiteral("Saving Settings"));
        QVERIFY2(m_boxes->asked().first().box.text.contains(settings.shownPath()),
                 qPrintable(m_boxes->asked().first().box.text));
    }

    // Exit ends the program with status 0 even when the window's thread,
    // between the window's closing and the program's end, waits in an event
    // loop of its own, as an exchange with a meter on that thread waits for
    // the answer. Such a loop used to throw away the quit that the closing
    // window had posted, and the program ran on with no window.
    void exitEndsTheProgram_data()
    {
        QTest::addColumn<bool>("waitAfterClose");
        QTest::newRow("nothing waits") << false;
        QTest::newRow("a wait queued before the exit") << true;
    }

    void exitEndsTheProgram()
    {
        QFETCH(bool, waitAfterClose);
        QTemporaryDir programFolder;
        ToolvaneProgram::Surroundings surroundings;
        surroundings.pluginFolder = programFolder.path();
        bool waited = false;
        bool closed = false;
        QObject waiter;
        QTimer::singleShot(0, [&] {
            ToolvaneMainWindow *window = nullptr;
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *found = qobject_cast<ToolvaneMainWindow *>(widget))
                    window = found;
            // File > Exit (Ctrl+Q where the platform names that key).
            QAction *exit = nullptr;
            if (window)
                for (QAction *menu : window->menuBar()->actions())
                    if (menu->text() == QLatin1String("&File") && menu->menu())
                        for (QAction *action : menu->menu()->actions())
                            if (action->text() == QLatin1String("E&xit"))
                                exit = action;
            if (!exit)
                return;
            if (waitAfterClose) {
                QMetaObject::invokeMethod(
                    &waiter,
                    [&waited] {
                        QEventLoop wait;
                        QTimer::singleShot(0, &wait, &QEventLoop::quit);
                        wait.exec();
                        waited = true;
                    },
                    Qt::QueuedConnection);
            }
            exit->trigger();
            closed = !window->isVisible();
        });
        // A program that does not end by itself is ended with another status.
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        stillRunning.start(30000);
        int const status = ToolvaneProgram::run(*qApp, surroundings);
        QVERIFY2(closed, "Exit did not close the window");
        QCOMPARE(status, 0);
        QVERIFY(waited || !waitAfterClose);
        QVERIFY(QFileInfo::exists(toolvaneStateFile()));
    }

    // The meter that opened is remembered across runs in metermanager.data
    // (magic 0xf9388a7e), under "RecentMeters" with its address.
    void recentMetersAcrossRuns()
    {
        SondrelTesting::SimulatedKV spectro(toolvaneKV610(), "KV-610");
        QVERIFY(spectro.isListening());
        {
            ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
            window.show();
            Meter::MeterPtr const tcp = meters(window)->addMeter(
                "KV-610", Meter::TcpChannel::create(spectro.address()), true, true);
            QTRY_VERIFY_WITH_TIMEOUT(tcp && tcp->isOpen(), 30000);
            QVERIFY(settle(window));
            tcp->close();
            QVERIFY(window.close());
        }
        QByteArray state;
        QCOMPARE(Core::StateFile::read(toolvaneStateFile(), 0xf9388a7e, &state),
                 Core::StateFile::Read);
        QVariant record;
        QDataStream stream(state);
        stream.setVersion(12);
        stream >> record;
        QVERIFY(record.toMap().contains(QStringLiteral("RecentMeters")));
        QVERIFY(record.toMap().contains(QStringLiteral("AllowVirtualMeter")));

        ToolvaneMainWindow next(new Sondrel::ToolvaneApplication);
        QCOMPARE(toolvaneRecentConnections(meters(next)), QStringList { spectro.address() });
        QVERIFY(m_boxes->asked().isEmpty());
    }

    // A damaged state file: the defaults, a warning in the log, the user
    // told, the file kept aside; the program starts.
    void damagedStateFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QByteArray good;
        {
            Application::MeterManager manager(nullptr);
            good = Core::StateFile::compose(0xf9388a7e, manager.saveState());
        }
        QTest::newRow("truncated") << good.left(good.size() / 2);
        QTest::newRow("wrong magic") << Core::StateFile::compose(0x12345678, QByteArray("x"));
        QTest::newRow("garbage") << QByteArray("\x01\x02not a state file at all", 25);
        QTest::newRow("oversized") << QByteArray(int(Core::StateFile::maximumSize()) + 1, 'a');
    }

    void damagedStateFile()
    {
        QFETCH(QByteArray, contents);
        QString const path = toolvaneStateFile();
        QDir().mkpath(QFileInfo(path).absolutePath());
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(contents), qint64(contents.size()));
        }
        toolvaneWarnings.clear();
        QtMessageHandler const previous = qInstallMessageHandler(&recordToolvaneWarning);
        // Told over the window once it shows (a box asked while the window
        // was still being made opened at the screen's corner).
        bool overShownWindow = false;
        m_boxes->onAsked([&overShownWindow](TestSupport::MessageBoxAnswers::Asked const &asked) {
            overShownWindow = asked.parent && asked.parent->window()->isVisible();
        });
        {
            ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
            window.show();
            QVERIFY(window.isVisible());
            QVERIFY(toolvaneRecentConnections(meters(window)).isEmpty());
            QTRY_COMPARE(m_boxes->count(), 1);
            QCOMPARE(m_boxes->asked().first().parent.data(), &window);
        }
        m_boxes->onAsked(nullptr);
        QVERIFY(overShownWindow);
        qInstallMessageHandler(previous);
        QVERIFY2(
            toolvaneWarnings.join(QLatin1Char('\n')).contains(QLatin1String("metermanager.data")),
            qPrintable(toolvaneWarnings.join(QLatin1Char('\n'))));
        QCOMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->asked().first().box.icon, QMessageBox::Warning);
        QVERIFY(m_boxes->asked().first().box.text.contains(QLatin1String("metermanager.data")));
        QStringList const kept = QDir(QFileInfo(path).absolutePath())
                                     .entryList({ QStringLiteral("metermanager.data.damaged*") });
        QCOMPARE(kept.size(), 1);
        QFile keptFile(QFileInfo(path).absolutePath() + QLatin1Char('/') + kept.first());
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        QCOMPARE(keptFile.readAll(), contents);
    }
};

VISTREL_TEST(TestToolvane)
#include "tst_toolvane.moc"
