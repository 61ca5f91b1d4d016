// The calibration program: which meter its start-up offers on the listed
// ports, the window's first geometry, closing (accepted or refused while
// busy) and what it leaves behind, the command set and its keys, following
// activities, and the light-source library's state file, good or damaged.
#include "architecture.h"
#include "calibrationmainwindow.h"
#include "verilabhome.h"
#include "verilabprogram.h"

#include <core/statefile.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/lampmanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/itool.h>
#include <corvane/workspace/iworkspace.h>
#include <corvane/workspace/workspacemanager.h>
#include <lamp/ilamp.h>
#include <lumentor/lampconnectwidget.h>
#include <lumentor/lampsetupdialog.h>
#include <lumentor/lightsourcecalibrationtool.h>
#include <mendora/base/calibrationapplication.h>
#include <mendora/shell/calibrationworkspace.h>
#include <mendora/sidebar/sidebarwidget.h>
#include <mendora/tools/toolsmode.h>
#include <meter/tcpchannel.h>
#include <sondrel/connect/recentmeterswidget.h>
#include <sondreltesting.h>
#include <startup/testing/unwritablesettings.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/programwindow.h>
#include <testsupport/testregistry.h>
#include <utils/dialogs/dialogseam.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <kvsimulator.h>

#include <memory>

namespace {

// A listed serial port, by its USB vendor identifier; it answers nothing.
class VerilabPortChannel : public Meter::IChannel
{
public:
    explicit VerilabPortChannel(QString vendor)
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

QList<QPointer<QDialog>> verilabDialogs;

QStringList verilabWarnings;
void recordVerilabWarning(QtMsgType type, QMessageLogContext const &, QString const &text)
{
    if (type == QtWarningMsg)
        verilabWarnings << text;
}

// The 26 commands, as the user finds them by identifier.
char const *const verilabCommandIds[] = {
    "Calibration.Mode.Calibrate",
    "Calibration.Mode.Inspect",
    "Calibration.Mode.Test",
    "Calibration.Mode.Tools",
    "Varnelle.Meter.Read",
    "Varnelle.Meter.Add",
    "Varnelle.Meter.Remove",
    "Varnelle.Meter.Abort",
    "Varnelle.Meter.Link",
    "Varnelle.Meter.Setup",
    "Varnelle.Lamp.Setup",
    "Varnelle.Window.SideBar",
    "Varnelle.Window.Inspector",
    "Varnelle.View.ActivityLog",
    "Varnelle.View.MetersSelector",
    "Varnelle.View.ReferenceSelector",
    "Varnelle.View.ColorProfileSelector",
    "Varnelle.File.Open",
    "Varnelle.File.Save",
    "Varnelle.File.Close",
    "Varnelle.File.Export",
    "Varnelle.File.Import",
    "Varnelle.Help.About",
    "Varnelle.Exit",
    "Varnelle.Tools.Options",
    "Varnelle.Tools.Illuminants",
};

// A workspace that counts the captures handed to it and can hold unsaved
// measurements.
class VerilabCountingWorkspace : public Application::IWorkspace
{
public:
    explicit VerilabCountingWorkspace(Application::IApplication *application)
        : Application::IWorkspace(application)
    { }
    void serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const override { }
    void deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) override { }
    void capture() override { ++captures; }
    int captures = 0;
};

QString verilabDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DataLocation);
}

} // namespace

class TestVerilab : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    // The window's dialogs; its boxes, each answered with its default
    // button unless the test set up another answer.
    std::unique_ptr<TestSupport::DialogAnswers> m_answers;
    TestSupport::MessageBoxAnswers *m_boxes = nullptr;
    std::unique_ptr<VerilabProgram::Plugins> m_plugins;

    // The services of the window the test made last.
    static inline VerilabServices s_services;
    static Calibrator::CalibrationApplication *application() { return s_services.last(); }
    static QAction *command(char const *identifier)
    {
        return application()->actionManager()->action(QByteArray(identifier));
    }
    static bool settle(Application::ActivityManager *activities)
    {
        return QTest::qWaitFor([activities] { return !activities->runningActivity(); }, 30000);
    }

private slots:
    void initTestCase()
    {
        m_answers.reset(
            new TestSupport::DialogAnswers(TestSupport::MessageBoxAnswers::DefaultButton,
                                           TestSupport::MessageBoxAnswers::ShowOpened));
        m_boxes = &m_answers->boxes();
        // The setup dialogs are the window's own, opened through the seam.
        m_answers->onOpened([](QDialog *dialog) { verilabDialogs << dialog; });
    }

    void cleanupTestCase()
    {
        m_boxes = nullptr;
        m_answers.reset();
    }

    // The calibration application object goes with each window: the
    // plug-ins bring a fresh one to life, as at start-up.
    void cleanup() { m_plugins.reset(); }

    // A home of its own for every case: settings and state files.
    void init()
    {
        m_home.reset(new QTemporaryDir);
        useVerilabHome(*m_home);
        m_boxes->clearAsked();
        verilabDialogs.clear();
        m_plugins = verilabPlugins();
    }

    // A build whose pointers take 8 bytes is a 64-bit build, and only a
    // 64-bit host runs one.
    void architectureNames()
    {
        QCOMPARE(isBuild64Bit(), sizeof(void *) == 8);
        if (sizeof(void *) == 8)
            QVERIFY(isHost64Bit());
    }

    // Only the first listed port becomes a meter, always a "KV-410", even
    // when the outside spectroradiometer maker's 6155 comes first; no
    // virtual meter in any case. The title replaces the form's, the window
    // shows and the loop's code comes back.
    void startupMeters_data()
    {
        QTest::addColumn<QStringList>("vendors");
        QTest::addColumn<QStringList>("models");
        QTest::newRow("no port") << QStringList() << QStringList();
        QTest::newRow("6155 first")
            << QStringList { "6155", "1027" } << QStringList { "KV-410 on 6155" };
        QTest::newRow("1027 first")
            << QStringList { "1027", "6155" } << QStringList { "KV-410 on 1027" };
        QTest::newRow("no vendor") << QStringList { "0" } << QStringList { "KV-410 on 0" };
    }

    void startupMeters()
    {
        QFETCH(QStringList, vendors);
        QFETCH(QStringList, models);
        VerilabProgram::Surroundings surroundings;
        surroundings.ports = [vendors] {
            QList<Meter::IChannel::ChannelPtr> list;
            for (QString const &vendor : vendors)
                list << Meter::IChannel::ChannelPtr(new VerilabPortChannel(vendor));
            return list;
        };
        QStringList offered;
        bool anyOpen = false;
        QString title;
        bool shown = false;
        bool sidebarShown = false;
        // The window's frame on the screen, and the frame's width and height
        // around the 800 x 600 the window asks for.
        QPair<QRect, QSize> placed;
        QTimer::singleShot(0, [&] {
            auto *window = TestSupport::programWindow<CalibrationMainWindow>();
            if (!window) {
                QCoreApplication::exit(8);
                return;
            }
            title = window->windowTitle();
            shown = window->isVisible();
            sidebarShown = window->sidebar()->isVisible() && window->workspace()->isVisible();
            placed = { window->frameGeometry(),
                       QSize(800, 600) + window->frameGeometry().size() - window->size() };
            for (Meter::MeterPtr const &meter : window->application()->meterManager()->meters()) {
                offered << QStringLiteral("%1 on %2")
                               .arg(QString::fromLatin1(meter->model()),
                                    meter->channel() ? meter->channel()->identifier()
                                                     : QStringLiteral("none"));
                anyOpen = anyOpen || meter->isOpen();
            }
            settle(window->application()->activityManager());
            QCoreApplication::exit(7);
        });
        QCOMPARE(VerilabProgram::run(*qApp, surroundings), 7);
        QCOMPARE(offered, models);
        QVERIFY(!anyOpen);
        QVERIFY(shown);
        // The first geometry, 800 x 600 at (200, 200), is moved wholly onto
        // the screen (the test screen is 800 x 600): every button at the
        // window's foot can be reached.
        QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(area.contains(placed.first),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(placed.first.x())
                                .arg(placed.first.y())
                                .arg(placed.first.width())
                                .arg(placed.first.height())));
        QCOMPARE(placed.first.size(), placed.second.boundedTo(area.size()));
        QVERIFY(sidebarShown);
        QCOMPARE(
            title,
            QStringLiteral("Verilab | Copyright %1 2020 Brenvale Instruments").arg(QChar(0xA9)));
    }

    // Settings that cannot be written when the program quits (their folder
    // or the whole home read-only, a full disk) are named in the quit's box,
    // as the other programs name them, and the file that was there stays.
    void unwritableSettingsAreToldAtQuit_data() { Testing::addUnwritableSettingsRows(); }
    void unwritableSettingsAreToldAtQuit()
    {
        QFETCH(QString, condition);
        Testing::QuitSettings settings(condition, m_home->path());
        QVERIFY(settings.isReady());
        CalibrationMainWindow window(s_services.forWindow());
        window.show();
        // The window's size is among the settings the quit writes.
        window.resize(760, 560);
        QVERIFY(settings.makeUnwritable());
        QVERIFY(window.close());
        QVERIFY(settings.keptEarlierFile());
        QCOMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->asked().first().box.title, QStringLiteral("Saving Settings"));
        QVERIFY2(m_boxes->asked().first().box.text.contains(settings.shownPath()),
                 qPrintable(m_boxes->asked().first().box.text));
    }

    // Fresh settings: 800 x 600 at (200, 200). An accepted close writes the
    // size and place, the light-source library (magic 0xa5536ca0) and makes
    // the workspaces folder; the next window comes back where it was left.
    void firstStartAndAcceptedClose()
    {
        QString const stateFile = verilabDataFolder() + QStringLiteral("/lightsourcemanager.data");
        {
            CalibrationMainWindow window(s_services.forWindow());
            QCOMPARE(window.size(), QSize(800, 600));
            QCOMPARE(window.pos(), QPoint(200, 200));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(m_boxes->asked().isEmpty());
            // The tool bar offers Capture and the four modes.
            auto *toolBar = window.findChild<QToolBar *>(QStringLiteral("toolBar"));
            QVERIFY(toolBar);
            for (char const *identifier :
                 { "Varnelle.Meter.Read", "Calibration.Mode.Calibrate", "Calibration.Mode.Inspect",
                   "Calibration.Mode.Test", "Calibration.Mode.Tools" }) {
                QWidget *button = toolBar->widgetForAction(command(identifier));
                QVERIFY2(button && button->isVisible(), identifier);
            }
            QDir().mkpath(QStringLiteral(VISTREL_BUILD_DIR "/screenshots"));
            QVERIFY(window.grab().save(
                QStringLiteral(VISTREL_BUILD_DIR "/screenshots/verilab-window.png")));
            window.resize(640, 480);
            window.move(150, 120);
            QVERIFY(window.close());
        }
        QSettings settings;
        QCOMPARE(settings.value(QStringLiteral("MainWindow/size")).toSize(), QSize(640, 480));
        QVERIFY(settings.contains(QStringLiteral("MainWindow/pos")));
        QByteArray state;
        QCOMPARE(Core::StateFile::read(stateFile, 0xa5536ca0, &state), Core::StateFile::Read);
        Application::LightSourceManager fresh;
        QVERIFY(fresh.restoreState(state));
        QVERIFY(QFileInfo(verilabDataFolder() + QStringLiteral("/workspaces")).isDir());

        CalibrationMainWindow next(s_services.forWindow());
        QCOMPARE(next.size(), QSize(640, 480));
        QVERIFY(m_boxes->asked().isEmpty());
    }

    // With a stoppable activity the close is refused, the busy message is
    // shown (and freed once answered) and nothing is written.
    void closingWhileBusy()
    {
        CalibrationMainWindow window(s_services.forWindow());
        window.show();
        Application::ActivityManager *activities = application()->activityManager();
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
                 QStringLiteral("Verilab is busy! Please let the application finish "
                                "pending tasks before closing."));
        QCOMPARE(box->box.icon, QMessageBox::Critical);
        QVERIFY(
            !QFileInfo::exists(verilabDataFolder() + QStringLiteral("/lightsourcemanager.data")));
        QVERIFY(!QFileInfo::exists(verilabDataFolder() + QStringLiteral("/workspaces")));
        QVERIFY(!QSettings().contains(QStringLiteral("MainWindow/size")));
        // Escape presses its OK.
        QCOMPARE(box->box.escapeButton, QMessageBox::Ok);
        QVERIFY(held.answerWaiting(&window, QMessageBox::Ok));
        QVERIFY(held.waiting().isEmpty());

        activities->setCanStop(false);
        QVERIFY(window.close());
        QVERIFY(
            QFileInfo::exists(verilabDataFolder() + QStringLiteral("/lightsourcemanager.data")));
    }

    // The 26 commands are registered, no key sits on two of them, the
    // About command names the program, and the enabled states follow the
    // activities: before any, Capture and Meter Setup on and Stop off;
    // Started turns both off, Finished on again; Stop follows whether it
    // can stop.
    void commandSet()
    {
        CalibrationMainWindow window(s_services.forWindow());
        QSet<QAction *> actions;
        QHash<QString, QByteArray> owners;
        for (char const *identifier : verilabCommandIds) {
            QAction *action = command(identifier);
            QVERIFY2(action, identifier);
            actions.insert(action);
            for (QKeySequence const &key : action->shortcuts()) {
                QString const text = key.toString(QKeySequence::PortableText);
                QVERIFY2(!owners.contains(text),
                         qPrintable(QStringLiteral("%1 on %2 and %3")
                                        .arg(text, QString::fromLatin1(owners.value(text)),
                                             QString::fromLatin1(identifier))));
                owners.insert(text, identifier);
            }
        }
        QCOMPARE(actions.size(), 26);
        QCOMPARE(command("Varnelle.Help.About")->text(), QStringLiteral("About Verilab"));
        QVERIFY(!command("Varnelle.View.ColorProfileSelector")->isVisible());
        QCOMPARE(command("Calibration.Mode.Calibrate")->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+0")));
        QCOMPARE(command("Varnelle.Window.SideBar")->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+Alt+0")));

        // The calibration workspace hides Meter Setup and Lamp Setup (a
        // hidden command is never enabled), so Capture and Stop show the
        // activity states.
        QAction *capture = command("Varnelle.Meter.Read");
        QAction *stop = command("Varnelle.Meter.Abort");
        QVERIFY(capture->isEnabled());
        QVERIFY(!stop->isEnabled());
        Application::ActivityManager *activities = application()->activityManager();
        emit activities->stateChanged(Application::Activity::Started);
        QVERIFY(!capture->isEnabled());
        activities->setCanStop(true);
        emit activities->stateChanged(Application::Activity::Started);
        QVERIFY(stop->isEnabled());
        activities->setCanStop(false);
        emit activities->stateChanged(Application::Activity::Finished);
        QVERIFY(capture->isEnabled());
        QVERIFY(!stop->isEnabled());

        // Meter Setup follows the same states; it shows the window's
        // enabling whenever it is made visible again.
        QAction *setup = command("Varnelle.Meter.Setup");
        QVERIFY(!setup->isVisible());
        setup->setVisible(true);
        QVERIFY(setup->isEnabled());
        emit activities->stateChanged(Application::Activity::Started);
        QVERIFY(!setup->isEnabled());
        QVERIFY(!capture->isEnabled());
        emit activities->stateChanged(Application::Activity::Finished);
        QVERIFY(setup->isEnabled());
        // A start while it is hidden still counts.
        setup->setVisible(false);
        emit activities->stateChanged(Application::Activity::Started);
        setup->setVisible(true);
        QVERIFY(!setup->isEnabled());
        emit activities->stateChanged(Application::Activity::Finished);
        QVERIFY(setup->isEnabled());
    }

    // The network meters of this session are listed under RECENT METERS in
    // the Add Meter dialog, last opened last; the calibration program keeps
    // no meter registry between runs (only the light-source library), so a
    // new session starts with an empty list.
    void recentMetersOfTheSession()
    {
        QList<std::shared_ptr<SondrelTesting::SimulatedKV>> served;
        for (char const *serial : { "SIM00511", "SIM00512", "SIM00513" }) {
            KVImages::Meter description = SondrelTesting::kv510();
            description.serialNumber = serial;
            served << std::make_shared<SondrelTesting::SimulatedKV>(description);
            QVERIFY(served.last()->isListening());
        }
        auto const shownRecentMeters = [](CalibrationMainWindow &window) {
            command("Varnelle.Meter.Add")->trigger();
            QDialog *dialog = window.findChild<QDialog *>(QStringLiteral("AddMeterDialog"));
            QStringList rows;
            if (!dialog)
                return QStringList { QStringLiteral("no Add Meter dialog") };
            QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("toolButton")),
                              Qt::LeftButton);
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                // The pop-up itself, not the windows it lies in.
                auto *list = widget->findChild<Sondrel::RecentMeterListWidget *>();
                if (!list || list->window() != widget || !widget->isVisible())
                    continue;
                auto *view = list->findChild<QListView *>(QStringLiteral("listView"));
                for (int row = 0; view && row < view->model()->rowCount(); ++row)
                    rows << view->model()->index(row, 0).data().toString();
                widget->close();
            }
            dialog->reject();
            return rows;
        };
        {
            CalibrationMainWindow window(s_services.forWindow());
            window.show();
            Application::MeterManager *meters = application()->meterManager();
            QStringList serials;
            for (auto const &kv : served) {
                Meter::MeterPtr const meter = meters->addMeter(
                    "KV-510", Meter::TcpChannel::create(kv->address()), true, true);
                QTRY_VERIFY_WITH_TIMEOUT(meter && meter->isOpen(), 30000);
                QVERIFY(settle(application()->activityManager()));
                serials << QString::fromLatin1(meter->serialNumber());
            }
            QStringList const rows = shownRecentMeters(window);
            QVERIFY2(rows.size() == 3, qPrintable(rows.join(QLatin1Char('|'))));
            for (int i = 0; i < 3; ++i)
                QVERIFY2(!serials.at(i).isEmpty() && rows.at(i).contains(serials.at(i))
                             && rows.at(i).endsWith(served.at(i)->address()),
                         qPrintable(rows.at(i)));
            for (Meter::MeterPtr const &meter : meters->meters())
                meter->close();
            QVERIFY(window.close());
        }
        m_plugins = verilabPlugins();
        CalibrationMainWindow next(s_services.forWindow());
        next.show();
        QCOMPARE(shownRecentMeters(next), QStringList());
    }

    // Open and Save cannot work here, the calibration workspace keeps no
    // workspace files: the File menu does not offer them, their keys do
    // nothing, and reached all the same (a close that offers to save) they
    // say why, never with a sentence cut at a colon.
    void fileMenuOffersWhatWorks()
    {
        CalibrationMainWindow window(s_services.forWindow());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMenu *file = nullptr;
        for (QAction *entry : window.menuBar()->actions())
            if (entry->text() == QStringLiteral("&File"))
                file = entry->menu();
        QVERIFY(file);
        QStringList entries;
        for (QAction *action : file->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(entries, (QStringList { "&Close...", "-", "E&xit" }));
        QVERIFY(!command("Varnelle.File.Open")->isEnabled());
        QVERIFY(!command("Varnelle.File.Save")->isEnabled());
        QTest::keySequence(&window, QKeySequence::Save);
        QTest::keySequence(&window, QKeySequence::Open);
        QVERIFY(m_boxes->asked().isEmpty());
        QVERIFY(verilabDialogs.isEmpty());

        QVERIFY(!window.saveWorkspace());
        window.openWorkspace();
        QCOMPARE(m_boxes->count(), 2);
        QCOMPARE(m_boxes->asked().at(0).box.title, QStringLiteral("Save File"));
        QCOMPARE(m_boxes->asked().at(1).box.title, QStringLiteral("Open File"));
        for (auto const &told : m_boxes->asked()) {
            QVERIFY2(told.box.text.contains(QStringLiteral("keeps no workspace files")),
                     qPrintable(told.box.text));
            QVERIFY(!told.box.text.trimmed().endsWith(QLatin1Char(':')));
        }
    }

    // The keys a user presses: Ctrl+0..3 switch the workspace's mode, and
    // Ctrl+Alt+0 hides and shows the sidebar.
    void modeKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mode");
        QTest::newRow("Ctrl+1 Inspect")
            << int(Qt::Key_1) << int(Calibrator::CalibrationModeInspect);
        QTest::newRow("Ctrl+2 Test") << int(Qt::Key_2) << int(Calibrator::CalibrationModeTest);
        QTest::newRow("Ctrl+3 Tools") << int(Qt::Key_3) << int(Calibrator::CalibrationModeTools);
    }

    void modeKeys()
    {
        QFETCH(int, key);
        QFETCH(int, mode);
        CalibrationMainWindow window(s_services.forWindow());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(window.workspace()->isModeActive(Calibrator::CalibrationModeCalibrate));
        QTest::keyClick(&window, Qt::Key(key), Qt::ControlModifier);
        QTRY_VERIFY(window.workspace()->isModeActive(Calibrator::CalibrationModeType(mode)));
        QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
        QTRY_VERIFY(window.workspace()->isModeActive(Calibrator::CalibrationModeCalibrate));

        QVERIFY(window.sidebar()->isVisible());
        QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!window.sidebar()->isVisible());
        QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(window.sidebar()->isVisible());
        QCOMPARE(QSettings().value(QStringLiteral("Sidebar/IsVisible")).toBool(), true);
        QVERIFY(window.close());
    }

    // The commands on the tool bar and in the View menu show their
    // pictures: every icon the command table names is in the resources.
    void commandIcons_data()
    {
        QTest::addColumn<QByteArray>("identifier");
        QTest::addColumn<QString>("icon");
        QTest::newRow("Calibrate") << QByteArray("Calibration.Mode.Calibrate")
                                   << ":/calibrator/images/calibrate_64x64.png";
        QTest::newRow("Inspect") << QByteArray("Calibration.Mode.Inspect")
                                 << ":/calibrator/images/binoculars_128x128.png";
        QTest::newRow("Test") << QByteArray("Calibration.Mode.Test")
                              << ":/calibrator/images/compass_128x128.png";
        QTest::newRow("Tools") << QByteArray("Calibration.Mode.Tools")
                               << ":/calibrator/images/tools_128x128.png";
        QTest::newRow("Capture") << QByteArray("Varnelle.Meter.Read")
                                 << ":/calibrator/images/capture_light_64x64.png";
        QTest::newRow("Stop") << QByteArray("Varnelle.Meter.Abort")
                              << ":/calibrator/images/delete_128x128.png";
        QTest::newRow("Meter Setup") << QByteArray("Varnelle.Meter.Setup")
                                     << ":/calibrator/images/camera-settings_gray_256x256.png";
        QTest::newRow("Inspector") << QByteArray("Varnelle.Window.Inspector")
                                   << ":/calibrator/images/information_256x256.png";
        QTest::newRow("Show Activity")
            << QByteArray("Varnelle.View.ActivityLog") << ":/calibrator/images/status_14x14.png";
        QTest::newRow("Select Meters") << QByteArray("Varnelle.View.MetersSelector")
                                       << ":/calibrator/images/meter_selector_15x15.png";
        QTest::newRow("Select References") << QByteArray("Varnelle.View.ReferenceSelector")
                                           << ":/calibrator/images/light_bulb_15x15.png";
        QTest::newRow("Select Color Profiles") << QByteArray("Varnelle.View.ColorProfileSelector")
                                               << ":/calibrator/images/icc_15x15.png";
        QTest::newRow("Export") << QByteArray("Varnelle.File.Export")
                                << ":/calibrator/images/file_export_32x32.png";
    }

    void commandIcons()
    {
        QFETCH(QByteArray, identifier);
        QFETCH(QString, icon);
        CalibrationMainWindow window(s_services.forWindow());
        QVERIFY2(!QImage(icon).isNull(), qPrintable(icon));
        QAction *action = command(identifier.constData());
        QVERIFY(action);
        QVERIFY(!action->icon().isNull());
        // The button draws the picture: not a blank square.
        QImage const drawn = action->icon().pixmap(32, 32).toImage();
        QVERIFY(!drawn.isNull());
        int opaque = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                opaque += qAlpha(drawn.pixel(x, y)) > 0;
        QVERIFY(opaque > 0);
    }

    // Ctrl+Alt+2 shows the activity list of the sidebar's ACTIVITY panel;
    // Inspector and Select Meters, which nothing in the calibration program
    // takes up, are shown disabled rather than doing nothing.
    void windowCommandKeys()
    {
        CalibrationMainWindow window(s_services.forWindow());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_2, Qt::ControlModifier | Qt::AltModifier);
        QWidget *popup = nullptr;
        QTRY_VERIFY((popup = window.findChild<QWidget *>(QStringLiteral("ActivityLogPopup")))
                    && popup->isVisible());
        popup->close();
        QVERIFY(window.workspace()->isModeActive(Calibrator::CalibrationModeCalibrate));

        QAction *inspector = command("Varnelle.Window.Inspector");
        QVERIFY(!inspector->isEnabled());
        auto *toolBar = window.findChild<QToolBar *>(QStringLiteral("toolBar"));
        QWidget *button = toolBar->widgetForAction(inspector);
        QVERIFY(button && button->isVisible() && !button->isEnabled());
        QVERIFY(!command("Varnelle.View.MetersSelector")->isEnabled());
        // Finishing an activity does not bring them back.
        emit application()->activityManager()->stateChanged(Application::Activity::Finished);
        QVERIFY(!inspector->isEnabled());
        QVERIFY(window.close());
    }

    // The Tools mode offers its three tools and, fourth, the calibration of a
    // lamp as a light source.
    void toolsModeTools()
    {
        CalibrationMainWindow window(s_services.forWindow());
        Calibrator::ToolsMode *tools = nullptr;
        for (int position = 0; position < 4 && !tools; ++position)
            tools = dynamic_cast<Calibrator::ToolsMode *>(window.workspace()->mode(position));
        QVERIFY(tools);
        QList<QSharedPointer<Application::ITool>> const registered = tools->tools();
        QCOMPARE(registered.size(), 4);
        QVERIFY(qobject_cast<Lumentor::LightSourceCalibrationTool *>(registered.at(3).data()));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!qobject_cast<Lumentor::LightSourceCalibrationTool *>(registered.at(i).data()));
    }

    // Meter Setup with no selected meter shows nothing. Lamp Setup opens
    // the selected lamp's setup dialog (its connect page while the lamp is
    // closed) and, with no lamp, the form that adds one.
    void setupCommands_data()
    {
        QTest::addColumn<QByteArray>("lampModel");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("lampDialog");
        QTest::newRow("no lamp") << QByteArray() << QStringLiteral("Lamp Setup") << false;
        QTest::newRow("closed OL-400CS")
            << QByteArray("OL-400CS") << QStringLiteral("OL-400CS Setup") << true;
    }

    void setupCommands()
    {
        QFETCH(QByteArray, lampModel);
        QFETCH(QString, title);
        QFETCH(bool, lampDialog);
        CalibrationMainWindow window(s_services.forWindow());
        window.show();
        command("Varnelle.Meter.Setup")->trigger();
        QVERIFY(verilabDialogs.isEmpty());
        Application::LampManager *lamps = application()->lampManager();
        if (!lampModel.isEmpty()) {
            Lamp::LampPtr const lamp = lamps->addLamp(lampModel);
            QVERIFY(lamp);
            lamps->setSelectedLamp(lamp);
        }
        command("Varnelle.Lamp.Setup")->trigger();
        QCOMPARE(verilabDialogs.size(), 1);
        QDialog *dialog = verilabDialogs.first();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), title);
        QCOMPARE(bool(qobject_cast<Lumentor::LampSetupDialog *>(dialog)), lampDialog);
        QVERIFY(dialog->findChild<Lumentor::LampConnectWidget *>());
        dialog->reject();
        QTRY_VERIFY(verilabDialogs.first().isNull());
    }

    // Ctrl+R hands a capture to the active workspace.
    void captureKeyReachesTheWorkspace()
    {
        CalibrationMainWindow window(s_services.forWindow());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        VerilabCountingWorkspace workspace(application());
        application()->workspaceManager()->activateWorkspace(&workspace);
        QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(workspace.captures, 1);
        application()->workspaceManager()->activateWorkspace(window.workspace());
    }

    // Unsaved measurements: No closes and writes the state, Cancel keeps
    // the window open and writes nothing.
    void closingWithUnsavedMeasurements_data()
    {
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("closes");
        QTest::newRow("No") << int(QMessageBox::No) << true;
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false;
    }

    void closingWithUnsavedMeasurements()
    {
        QFETCH(int, reply);
        QFETCH(bool, closes);
        CalibrationMainWindow window(s_services.forWindow());
        window.show();
        VerilabCountingWorkspace workspace(application());
        workspace.setModified(true);
        application()->workspaceManager()->activateWorkspace(&workspace);
        m_boxes->answerNext(QMessageBox::StandardButton(reply));
        QCOMPARE(window.close(), closes);
        QCOMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->asked().first().box.title, QStringLiteral("Save Changes"));
        QCOMPARE(m_boxes->asked().first().box.text,
                 QStringLiteral("There are new measurements in the workspace, do you want to "
                                "save them?"));
        QCOMPARE(
            QFileInfo::exists(verilabDataFolder() + QStringLiteral("/lightsourcemanager.data")),
            closes);
        application()->workspaceManager()->activateWorkspace(window.workspace());
    }

    // With two or more meters the meter-setup command carries a menu of
    // them; an entry makes its meter the selected one and opens its setup.
    // With one meter left the menu goes.
    void perMeterSetupMenu()
    {
        CalibrationMainWindow window(s_services.forWindow());
        window.show();
        Application::MeterManager *meters = application()->meterManager();
        Meter::MeterPtr const first = meters->addMeter(
            "KV-410", Meter::IChannel::ChannelPtr(new VerilabPortChannel("1027")), false, false);
        QVERIFY(first);
        QVERIFY(!window.setupMenu());
        Meter::MeterPtr const second = meters->addMeter(
            "KV-410", Meter::IChannel::ChannelPtr(new VerilabPortChannel("1027")), false, false);
        QVERIFY(second);
        QVERIFY(window.setupMenu());
        QCOMPARE(command("Varnelle.Meter.Setup")->menu(), window.setupMenu());
        QList<QAction *> const entries = window.setupMenu()->actions();
        QCOMPARE(entries.size(), 2);
        QVERIFY(entries.at(1)->text().startsWith(QLatin1String("KV-410 - ")));
        entries.at(1)->trigger();
        QCOMPARE(meters->selectedMeter(), second);
        QCOMPARE(verilabDialogs.size(), 1);
        QCOMPARE(verilabDialogs.first()->windowTitle(), QStringLiteral("KV-410 Setup"));
        verilabDialogs.first()->close();
        QTRY_VERIFY(verilabDialogs.first().isNull());

        QVERIFY(meters->removeMeter(second));
        QVERIFY(!window.setupMenu());
        QVERIFY(!command("Varnelle.Meter.Setup")->menu());
    }

    // A damaged light-source file: the defaults, a warning in the log, the
    // user told, the file kept aside as it was; the window starts.
    void damagedLightSourceFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QByteArray good;
        {
            Application::LightSourceManager manager;
            good = Core::StateFile::compose(0xa5536ca0, manager.saveState());
        }
        QTest::newRow("truncated") << good.left(good.size() / 2);
        QTest::newRow("wrong magic") << Core::StateFile::compose(0x12345678, QByteArray("x"));
        QTest::newRow("garbage") << QByteArray("\x01\x02not a state file at all", 25);
        QTest::newRow("oversized") << QByteArray(int(Core::StateFile::maximumSize()) + 1, 'a');
    }

    void damagedLightSourceFile()
    {
        QFETCH(QByteArray, contents);
        QString const path = verilabDataFolder() + QStringLiteral("/lightsourcemanager.data");
        QVERIFY(QDir().mkpath(verilabDataFolder()));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(contents), qint64(contents.size()));
        }
        verilabWarnings.clear();
        QtMessageHandler const previous = qInstallMessageHandler(&recordVerilabWarning);
        {
            CalibrationMainWindow window(s_services.forWindow());
            window.show();
            QVERIFY(window.isVisible());
            // Told over the window once it is on the screen.
            QTRY_COMPARE(m_boxes->count(), 1);
            QCOMPARE(m_boxes->asked().first().parent.data(), &window);
        }
        qInstallMessageHandler(previous);
        QVERIFY2(verilabWarnings.join(QLatin1Char('\n'))
                     .contains(QLatin1String("lightsourcemanager.data")),
                 qPrintable(verilabWarnings.join(QLatin1Char('\n'))));
        QCOMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->asked().first().box.icon, QMessageBox::Warning);
        QVERIFY(
            m_boxes->asked().first().box.text.contains(QLatin1String("lightsourcemanager.data")));
        QStringList const kept
            = QDir(verilabDataFolder())
                  .entryList({ QStringLiteral("lightsourcemanager.data.damaged*") });
        QCOMPARE(kept.size(), 1);
        QFile keptFile(verilabDataFolder() + QLatin1Char('/') + kept.first());
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        QCOMPARE(keptFile.readAll(), contents);
    }
};

VISTREL_TEST(TestVerilab)
#include "tst_verilab.moc"
