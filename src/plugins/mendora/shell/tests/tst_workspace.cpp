/*
 * Drives the calibration workspace and its services object through Qt Test slots, from the plugin
 * entry up to a full verify run against a simulated meter. Each test starts from the home and
 * application that init() builds; some drop that application and make their own to see what a new
 * one reads from the settings. Tests that open editors first register a factory for TestEditor,
 * then launch through the calibrate mode or the status list, and look in m_editors for what was
 * built. Window tests put the workspace in a Host, whose commands stand for the program's menu.
 */
#include "calibrationhost.h"
#include "mendoratesting.h"

#include <mendora/base/calibrationeditortypes.h>
#include <mendora/calibrate/calibratemode.h>
#include <mendora/calibrate/calibrationstatus.h>
#include <mendora/shell/calibrationmeasurementtypefactory.h>
#include <mendora/shell/calibrationworkspace.h>
#include <mendora/shell/calibratorplugin.h>
#include <mendora/sidebar/activitynotifierwidget.h>

#include <testsupport/filechooseranswers.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/testregistry.h>

#include <mensurix/standardmeasurement.h>
#include <sondrel/kvcolorimeterfactory.h>

#include <colorimeter/lampdata.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/measurementtypes/measurementtypefactory.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/workspace/workspacemanager.h>
#include <utils/widgets/elidedlabel.h>
#include <utils/widgets/elidedtextframe.h>

#include <QAction>
#include <QDesktopServices>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

using namespace MendoraTest;

// Catches what the desktop services are asked to open.
class WorkspaceUrlCatcher : public QObject
{
    Q_OBJECT

public:
    // QDesktopServices finds the slot by its name, so the text "open" and the slot below must keep
    // matching. The handler is process-wide for the scheme: while this object lives, file URLs end
    // in the list and no file manager starts.
    WorkspaceUrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~WorkspaceUrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // In the order of the requests, so a test can compare the whole list and notice a second
    // opening as well as a wrong one.
    QList<QUrl> opened;

public slots:
    void open(QUrl const &url) { opened.append(url); }
};

class WorkspaceTest : public QObject
{
    Q_OBJECT

private:
    // Declared before m_application, so that even without cleanup() the application is destroyed
    // while its home still stands.
    std::unique_ptr<IsolatedHome> m_home;
    // Optional so that a test can end the application early and make another one with different
    // stored settings.
    std::optional<Calibrator::CalibrationApplication> m_application;
    // Filled by the registered factories in the order of opening, so index 0 is the first editor
    // of the test. The entries are guarded pointers: one whose editor has been deleted reads as
    // null.
    QList<QPointer<TestEditor>> m_editors;

    // There is no check for an empty optional: not to be called once a test has reset
    // m_application.
    Calibrator::CalibrationApplication *application() { return &*m_application; }

    // Makes launching the given type build a TestEditor and note it in m_editors. Call it before
    // the launch; lightSource tells the editor whether to ask for the selected lamp.
    void registerTestEditor(int type, bool lightSource = false)
    {
        // The registry is static and keeps the lambda after this call, and the lambda holds this
        // test object. cleanup() therefore puts a null factory in its place.
        Calibrator::CalibrationEditorTypes::registerEditor(
            Colorimeter::CalibrationType(type),
            [this, type, lightSource](Application::IApplication *app, QWidget *parent) {
                auto *editor = new TestEditor(app, parent, type);
                editor->lightSource = lightSource;
                m_editors.append(editor);
                return editor;
            });
    }

private slots:
    // The home comes before the application, which reads its stored folder while it is being made.
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        m_editors.clear();
    }

    void cleanup()
    {
        // Clears the factories a test may have left, so a launch in the next test cannot reach
        // them. A type registered outside this range would stay behind.
        for (int type = Colorimeter::DarkCalibration; type <= Colorimeter::AbsoluteCalibration;
             ++type)
            Calibrator::CalibrationEditorTypes::registerEditor(Colorimeter::CalibrationType(type),
                                                               nullptr);
        // The reverse of init(): the application goes while the home it was made in still exists.
        // Resetting is harmless when the test has already emptied the optional.
        m_application.reset();
        m_home.reset();
    }

    // The entry registers the standard measurement type with the services
    // object it is handed, which has the managers the program has. Without
    // one it says so and registers nothing.
    void entryAndApplication()
    {
        Calibrator::CalibrationApplication *first = application();
        {
            Calibrator::CalibratorPlugin plugin;
            QString error;
            QVERIFY(!plugin.initialize(QStringList(), &error));
            QVERIFY2(error.contains(QStringLiteral("services")), qPrintable(error));
            // The refused entry must leave no trace, or the count of one factory below would be
            // reached for the wrong reason.
            QVERIFY(first->measurementManager()->measurementTypeFactories().isEmpty());
            // A null error pointer is allowed here, as the entry succeeds and has nothing to tell.
            QVERIFY(plugin.initialize(*first, QStringList(), nullptr));
            QList<Application::MeasurementTypeFactory *> const factories
                = first->measurementManager()->measurementTypeFactories();
            QCOMPARE(factories.size(), 1);
            QCOMPARE(factories.at(0)->types().size(), 1);
            QVERIFY(qobject_cast<Measurements::StandardMeasurementType *>(
                factories.at(0)->types().at(0)));
            // A name that was not registered gives UnknownType. Queued connections look up
            // argument types by name, so the spelling with its namespace counts.
            QVERIFY(QMetaType::type("Meter::CalibrationStepPtr") != QMetaType::UnknownType);
            QVERIFY(QMetaType::type("Meter::IReadingPtr") != QMetaType::UnknownType);
        }
        {
            auto *factory = new Calibrator::CalibrationMeasurementTypeFactory;
            // value(0) gives null for an empty list, which the next check reports instead of an
            // assertion in at(0).
            QPointer<Application::MeasurementType> type = factory->types().value(0);
            QVERIFY(type);
            delete factory;
            // The factory owns its type: deleting the factory deletes the type, and the guarded
            // pointer goes null. A caller must not keep a type longer than its factory.
            QVERIFY(type.isNull());
        }
        // These four managers are null in this application, so code that runs in it has to check
        // before using them, while the lamp and colour filter managers are there.
        QVERIFY(!first->userCorrectionManager());
        QVERIFY(!first->loggingManager());
        QVERIFY(!first->daqManager());
        QVERIFY(!first->editorManager());
        QVERIFY(first->lampManager());
        QVERIFY(first->colorFilterManager());
        // Both scopes answer with the same settings, so a value written for one is seen through
        // the other.
        QCOMPARE(first->settings(QSettings::SystemScope), first->settings(QSettings::UserScope));
        QVERIFY(!first->canCapture());
    }

    // The storage folder set on one services object is stored; a fresh one
    // made after the first has gone reads the stored folder as it is now
    // and keeps nothing of the one before.
    void freshAfterTheTestsApplication()
    {
        QString const storage = Calibrator::CalibrationApplication::storageName();
        QString const key = QStringLiteral("CalibrationDefaultPath");
        // Set first to show that a path under another name lives in the object alone: the fresh
        // application at the end knows nothing of it.
        m_application->setNamedPath(QStringLiteral("OtherStorage"), QStringLiteral("/x"));
        m_application->setNamedPath(storage, QStringLiteral("/data/first"));
        m_application.reset();
        QCOMPARE(QSettings().value(key).toString(), QStringLiteral("/data/first"));
        // Changed while no application exists. A fresh one answering "/data/first" would show that
        // a value had been kept outside the object.
        QSettings().setValue(key, QStringLiteral("/data/second"));
        Calibrator::CalibrationApplication const fresh;
        QCOMPARE(fresh.namedPath(storage), QStringLiteral("/data/second"));
        QCOMPARE(fresh.namedPath(QStringLiteral("OtherStorage")), QString());
    }

    // The storage path at start: the stored folder when it is one, else
    // the default, which never lies at the file-system root.
    void storageAtStart_data()
    {
        QTest::addColumn<bool>("documents");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected"); // "documents", "data" or a folder
        // An invalid variant means that the key is not written at all, unlike the row "empty",
        // which writes a text of no length.
        QTest::newRow("nothing stored") << true << QVariant() << "documents";
        QTest::newRow("no documents folder") << false << QVariant() << "data";
        QTest::newRow("empty") << true << QVariant(QString()) << "documents";
        QTest::newRow("relative") << true << QVariant(QStringLiteral("cal/files")) << "documents";
        QTest::newRow("root") << true << QVariant(QStringLiteral("/")) << "documents";
        QTest::newRow("not a text") << true << QVariant(42) << "documents";
        QTest::newRow("stored folder")
            << true << QVariant(QStringLiteral("/srv/calibration")) << "/srv/calibration";
    }

    void storageAtStart()
    {
        QFETCH(bool, documents);
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        // The application reads the stored folder as it is made: the
        // fixture's goes, and this test makes its own once one is stored.
        m_application.reset();
        // Takes the place of the fixture's home for this row, with or without a documents folder.
        // It is declared before the application below and so outlives it.
        IsolatedHome home(documents);
        if (stored.isValid())
            QSettings().setValue(QStringLiteral("CalibrationDefaultPath"), stored);
        Calibrator::CalibrationApplication const madeAfterStoring;
        QString const path
            = madeAfterStoring.namedPath(Calibrator::CalibrationApplication::storageName());
        // The two words stand for folders known only once the home exists, which is why the table
        // cannot hold the paths themselves.
        if (expected == QLatin1String("documents"))
            QCOMPARE(path, home.path() + QStringLiteral("/Documents/Brenvale"));
        else if (expected == QLatin1String("data"))
            QCOMPARE(
                path,
                QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
        else
            QCOMPARE(path, expected);
        // Checked for each row: an empty documents folder joined with "/Brenvale" would give just
        // this path, which is absolute and would pass the next check.
        QVERIFY(path != QStringLiteral("/Brenvale"));
        QVERIFY(path.startsWith(QLatin1Char('/')));
    }

    // Every change of the named path is stored; an equal value or another
    // name writes nothing.
    void storageWrittenBack()
    {
        Calibrator::CalibrationApplication *app = application();
        QSignalSpy changes(app, &Application::IApplication::namedPathChanged);
        QString const key = QStringLiteral("CalibrationDefaultPath");
        QVERIFY(!QSettings().contains(key));
        // Sets the path to the value it already has, so neither a signal nor a stored key may
        // result.
        app->setNamedPath(Calibrator::CalibrationApplication::storageName(),
                          app->namedPath(Calibrator::CalibrationApplication::storageName()));
        QCOMPARE(changes.count(), 0);
        // Another name does change here, but the key belongs to the calibration storage alone and
        // must stay unwritten.
        app->setNamedPath(QStringLiteral("OtherStorage"), QStringLiteral("/x"));
        QVERIFY(!QSettings().contains(key));
        app->setNamedPath(Calibrator::CalibrationApplication::storageName(),
                          QStringLiteral("/data/cal"));
        QCOMPARE(QSettings().value(key).toString(), QStringLiteral("/data/cal"));
    }

    void confirmOnCancel_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("confirm");
        // The fallback is to ask: a missing value or a text that is no flag gives true, while
        // false is accepted as a flag or as the text "false".
        QTest::newRow("never written") << QVariant() << true;
        QTest::newRow("off") << QVariant(false) << false;
        QTest::newRow("off as text") << QVariant(QStringLiteral("false")) << false;
        QTest::newRow("not a flag") << QVariant(QStringLiteral("maybe")) << true;
    }

    void confirmOnCancel()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, confirm);
        // The application was made in init(), before this write, so the row passes only if the
        // flag is not fixed at construction.
        if (stored.isValid())
            QSettings().setValue(QStringLiteral("ConfirmOnCancel"), stored);
        QCOMPARE(application()->confirmOnCancel(), confirm);
    }

    // The mode commands switch the stack by position; the type numbers
    // answer isModeActive().
    void modes()
    {
        Host host(application());
        host.show();
        Calibrator::CalibrationWorkspace *workspace = host.workspace;
        QCOMPARE(workspace->identifier(), QByteArray("Calibration.Workspace"));
        QVERIFY(!workspace->open(QStringLiteral("/tmp/x"), nullptr, false));
        QCOMPARE(workspace->modeCount(), 4);
        // Positions 0, 1, 2 and 3 hold the type numbers 0, 3, 1 and 2. Past the first, position
        // and number differ, so the two must not be mixed up.
        QCOMPARE(workspace->mode(0)->number(), 0);
        QCOMPARE(workspace->mode(1)->number(), 3);
        QCOMPARE(workspace->mode(2)->number(), 1);
        QCOMPARE(workspace->mode(3)->number(), 2);
        QVERIFY(host.command("Calibration.Mode.Calibrate")->isChecked());
        QVERIFY(workspace->isModeActive(Calibrator::CalibrationModeCalibrate));
        QVERIFY(!host.command("Varnelle.Meter.Setup")->isVisible());

        host.command("Calibration.Mode.Test")->trigger();
        QCOMPARE(workspace->currentMode(), workspace->mode(2));
        // The mode commands exclude each other: after the switch exactly the Test command may be
        // checked.
        for (char const *id : MendoraTest::workspaceModeCommands)
            QCOMPARE(host.command(id)->isChecked(), QByteArray(id) == "Calibration.Mode.Test");
        // Test sits at position 2 but has the number 1. Were isModeActive() to compare positions,
        // 2 would be answered with true and 1 with false.
        QVERIFY(workspace->isModeActive(Calibrator::CalibrationModeType(1)));
        QVERIFY(!workspace->isModeActive(Calibrator::CalibrationModeType(2)));
        QVERIFY(!workspace->canCapture());
        screenshot(&host, QStringLiteral("mendora-workspace-test-mode.png"));
        host.command("Calibration.Mode.Calibrate")->trigger();
        QVERIFY(workspace->isModeActive(Calibrator::CalibrationModeCalibrate));
    }

    // Only the mode shown first is built with the workspace; another is
    // built when it is first shown or asked for, and what the program adds
    // to its modes reaches each once, built early or late.
    void modesAreBuiltWhenFirstShown()
    {
        // Counts the widgets below the workspace that are modes, without asking the workspace for
        // them: mode(n) would build the very thing being counted.
        auto const built = [](QWidget *workspace) {
            int count = 0;
            for (QWidget *child : workspace->findChildren<QWidget *>())
                count += qobject_cast<Application::IMode *>(child) ? 1 : 0;
            return count;
        };
        Host host(application());
        host.show();
        Calibrator::CalibrationWorkspace *workspace = host.workspace;
        QCOMPARE(built(workspace), 1);
        QVERIFY(workspace->findChild<Calibrator::CalibrateMode *>());
        QList<int> setUp;
        workspace->setModeSetup([&setUp](Application::IMode *mode) { setUp << mode->number(); });
        // The setup runs at once for the mode that was already built, so a caller may install it
        // after the workspace has been made.
        QCOMPARE(setUp, QList<int> { Calibrator::CalibrationModeCalibrate });
        host.command("Calibration.Mode.Inspect")->trigger();
        QCOMPARE(built(workspace), 2);
        QCOMPARE(workspace->currentMode()->number(), int(Calibrator::CalibrationModeInspect));
        QCOMPARE(setUp,
                 (QList<int> { Calibrator::CalibrationModeCalibrate,
                               Calibrator::CalibrationModeInspect }));
        QVERIFY(workspace->canClose());
        // Asking for position 3 builds the third mode and sets it up, but the current mode stays
        // Inspect: building a mode must not show it.
        QCOMPARE(workspace->mode(3)->number(), int(Calibrator::CalibrationModeTools));
        QCOMPARE(built(workspace), 3);
        QCOMPARE(setUp.size(), 3);
        QCOMPARE(workspace->currentMode()->number(), int(Calibrator::CalibrationModeInspect));
    }

    // Editors: opened by type in calibrate or verify mode with the storage
    // folder, the meter and the light source; while one is open the
    // workspace cannot close and captures follow it; done() brings the
    // status list back.
    void editorLifecycle()
    {
        // Type 8 asks for a light source and type 5 does not, so the two launches below cover both
        // cases.
        registerTestEditor(8, true);
        registerTestEditor(5);
        auto lamp = QSharedPointer<Colorimeter::LampData>::create(
            QStringLiteral("Lamp A"), Spectrane::RadiometricType(1),
            Spectrane::Spectrum(380, 780, 5, 1.0));
        application()->lightSourceManager()->addLampData(lamp);
        // Selected before an editor opens, so the editor has to be given the lamp as it is built.
        application()->lightSourceManager()->setSelectedLampData(lamp);
        Host host(application());
        host.show();
        Calibrator::CalibrateMode *mode = host.calibrateMode();
        QVERIFY(mode);
        // Types 0, 10 and 3 have no factory in this test. A launch without one must open nothing
        // and leave the workspace free to close.
        mode->launchCalibration(0);
        mode->launchCalibration(10);
        mode->launchCalibration(3); // no editor of that type
        QVERIFY(!mode->openEditor());
        QVERIFY(host.workspace->canClose());

        mode->launchCalibration(8);
        QCOMPARE(m_editors.size(), 1);
        TestEditor *range = m_editors.at(0);
        QCOMPARE(mode->openEditor(), range);
        QCOMPARE(range->mode(), Colorimeter::CalibrateMode);
        QVERIFY(range->isVisible());
        QVERIFY(!mode->statusPanel()->isVisible());
        // No meter is selected yet: an editor may open without one and has to cope with a null
        // meter until one is chosen.
        QVERIFY(range->meter().isNull());
        QCOMPARE(range->lampData(), lamp);
        QCOMPARE(range->storageLocation(),
                 application()->namedPath(Calibrator::CalibrationApplication::storageName()));
        QVERIFY(!host.workspace->canClose());
        // The flag belongs to the editor. Flipping it both ways shows that the workspace asks the
        // open editor at each call and keeps no answer of its own.
        range->capturing = false;
        QVERIFY(!host.workspace->canCapture());
        range->capturing = true;
        QVERIFY(host.workspace->canCapture());

        // A meter selected afterwards reaches the editor and the panel.
        SimulatedMeter kv(KVImages::kv410("12345"));
        // The simulator has to be listening before the meter can be opened through it.
        QVERIFY(kv.listening);
        QVERIFY(kv.meter->open());
        application()->meterManager()->setSelectedMeter(kv.meter);
        QCOMPARE(range->meter(), kv.meter);
        QCOMPARE(mode->statusPanel()->meter(), kv.meter);

        emit range->done();
        QVERIFY(!mode->openEditor());
        QVERIFY(host.workspace->canClose());
        // The editor's own flag is still true from above; the answer is false because no editor is
        // open any more.
        QVERIFY(!host.workspace->canCapture());
        QVERIFY(mode->statusPanel()->isVisible());
        // This uses the editor after its first done(), so the workspace must not delete it while
        // that signal is being handled.
        emit range->done(); // a late done() of the same editor changes nothing
        QVERIFY(mode->statusPanel()->isVisible());

        mode->launchVerification(5);
        QCOMPARE(m_editors.size(), 2);
        QCOMPARE(m_editors.at(1)->mode(), Colorimeter::VerifyMode);
        QVERIFY(m_editors.at(1)->lampData().isNull()); // needs no light source
        QCOMPARE(m_editors.at(1)->meter(), kv.meter);
        // The second way out: cancelling also has to release the workspace, just as done() did for
        // the first editor.
        m_editors.at(1)->cancel(false);
        QVERIFY(host.workspace->canClose());
        // The simulated meter is a local and goes at the end of this test, while the manager lives
        // until cleanup(), so the selection is dropped first.
        application()->meterManager()->setSelectedMeter(Meter::MeterPtr());
    }

    // The storage folder: chosen in the sheet, stored, shown and handed to
    // the status list and to editors opened later; a relative folder or a
    // root is refused with a message; "Go to Folder..." opens the folder
    // that would hold a folder not made yet.
    void storageFolder()
    {
        registerTestEditor(9);
        QTemporaryDir storage;
        Host host(application());
        host.show();
        Calibrator::CalibrationWorkspace *workspace = host.workspace;
        QAction *update = nullptr;
        QAction *goTo = nullptr;
        // The two actions are found by their visible text; a changed caption makes the check below
        // fail.
        for (QAction *action : workspace->findChildren<QAction *>()) {
            if (action->text() == QStringLiteral("Update Folder"))
                update = action;
            if (action->text() == QStringLiteral("Go to Folder..."))
                goTo = action;
        }
        QVERIFY(update && goTo);
        // The folder "bench" is named but not created, which the last step of this test depends
        // on.
        QString const chosen = storage.filePath(QStringLiteral("bench"));
        {
            TestSupport::FileChooserAnswers files;
            // The answer has to be queued before the action is triggered, as the trigger is what
            // asks for it.
            files.answerNext(chosen);
            update->trigger();
            // A folder chooser opened beside the window (window modal).
            QCOMPARE(files.count(), 1);
            QCOMPARE(files.last().request.kind, Utils::FileChooserRequest::ExistingFolder);
            QVERIFY(files.last().beside);
            QCOMPARE(files.last().parent.data(), workspace);
            // The chooser does not block, so the path may change only after the event loop has
            // run; hence the wait instead of a plain comparison.
            QTRY_COMPARE(
                application()->namedPath(Calibrator::CalibrationApplication::storageName()),
                chosen);
        }
        QString const storageName = Calibrator::CalibrationApplication::storageName();
        QCOMPARE(application()->namedPath(storageName), chosen);
        QCOMPARE(QSettings().value(QStringLiteral("CalibrationDefaultPath")).toString(), chosen);
        // The label may show a shortened path, so its full text is compared.
        QCOMPARE(workspace->pathLabel()->fullText(), chosen);
        QCOMPARE(host.calibrateMode()->statusPanel()->storageLocation(), chosen);
        host.calibrateMode()->launchCalibration(9);
        QCOMPARE(m_editors.value(0)->storageLocation(), chosen);
        // Closes the editor, so the refusals below meet a workspace with none open.
        emit m_editors.value(0)->done();

        for (QString const &refused : { QStringLiteral("cal"), QStringLiteral("/") }) {
            // The refusal is held open until the test answers it.
            TestSupport::MessageBoxAnswers held(TestSupport::MessageBoxAnswers::Declined,
                                                TestSupport::MessageBoxAnswers::HoldOpened);
            // Called by name with a QString argument, so the method has to stay known to the
            // meta-object system under this name. It skips the chooser and hands over the refused
            // text as it is.
            QMetaObject::invokeMethod(workspace, "changeCalibrationFolder",
                                      Q_ARG(QString, refused));
            // Compared while the message is still waiting: the old folder must hold from the
            // start, not be put back after the answer.
            QCOMPARE(application()->namedPath(storageName), chosen);
            auto const *box = held.waitingOver(workspace);
            QVERIFY(box);
            QCOMPARE(box->box.objectName, QStringLiteral("storageFolderRefused"));
            QVERIFY(box->box.text.contains(refused));
            // Answered within each round, so that the next refused folder does not meet a message
            // still open over the workspace.
            QVERIFY(held.answerWaiting(workspace, QMessageBox::Ok));
        }

        // Has to exist before the action is triggered, otherwise the desktop would really open the
        // folder.
        WorkspaceUrlCatcher urls;
        goTo->trigger();
        // As "bench" does not exist, the folder above it is expected, which is the temporary
        // directory itself.
        QCOMPARE(urls.opened, QList<QUrl>() << QUrl::fromLocalFile(storage.path()));
        screenshot(&host, QStringLiteral("mendora-workspace-storage.png"));
    }

    // The road a user takes: the simulated KV-610 selected and open shows
    // its seven rows; Verify on Offset opens the editor, Ctrl+R verifies
    // through the capture activity, ACTIVITY shows the run and the step
    // gets its reading.
    void verifyThroughCtrlR()
    {
        // Comes before addMeter(), which is asked for the KV-610 by its name.
        KVColorimeterFactory::LoadMeterFactory();
        registerTestEditor(3);
        Host host(application());
        host.show();
        // Shortcuts reach only an active window, so Ctrl+R further down would do nothing without
        // this and the wait after it.
        QApplication::setActiveWindow(&host);
        QVERIFY(QTest::qWaitForWindowActive(&host));
        KVSimulator simulator(KVImages::kv610("12345"));
        KVImages::loadCalibrationImages(simulator, KVImages::kv610("12345"));
        QVERIFY(simulator.listenTcp());
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1:%1").arg(simulator.port()));
        Meter::MeterPtr const meter
            = application()->meterManager()->addMeter("KV-610", channel, false, true);
        QVERIFY(meter);
        QVERIFY(meter->open());
        Calibrator::CalibrationStatus *panel = host.calibrateMode()->statusPanel();
        // The rows appear after the meter has opened and the event loop has run, so their number
        // is polled for up to five seconds.
        QVERIFY(QTest::qWaitFor([&] { return panel->rows().size() == 7; }, 5000));
        Calibrator::ICalibrationProcessStatus *offset = nullptr;
        for (Calibrator::ICalibrationProcessStatus *row : panel->rows()) {
            if (row->processTitle() == QStringLiteral("Offset Calibration"))
                offset = row;
        }
        QVERIFY(offset);
        // Lets pending layout work finish, so the button is in its place when the click is sent to
        // its centre.
        QCoreApplication::processEvents();
        // The second button of the row is the one that verifies, as the editor's mode confirms
        // below.
        QTest::mouseClick(offset->titleStrip()->action2(), Qt::LeftButton);
        QCOMPARE(m_editors.size(), 1);
        TestEditor *editor = m_editors.at(0);
        QCOMPARE(editor->mode(), Colorimeter::VerifyMode);
        QCOMPARE(editor->meter(), meter);
        QVERIFY(editor->process());
        // A step has to be current before the capture, since the reading is counted on that step.
        editor->setCurrentStepIndex(0);
        QVERIFY(editor->currentStep());
        int readings = 0;
        connect(editor->currentStep().data(), &Meter::ICalibrationStep::readingChanged, this,
                [&readings](int index) {
                    // A negative index stands for no single reading and is not counted.
                    if (index >= 0)
                        ++readings;
                });
        // Slows the measurement so that the short-lived "Capturing..." text is still there when
        // the polling below looks for it.
        simulator.setMeasureDelay(600);
        auto *message = host.activity->findChild<Utils::ElidedTextFrame *>();
        QVERIFY(message);
        QTest::keyClick(&host, Qt::Key_R, Qt::ControlModifier);
        // The strip names the run while the meter measures (600 ms).
        QTRY_COMPARE_WITH_TIMEOUT(message->text(), QStringLiteral("Capturing..."), 20000);
        QVERIFY(QTest::qWaitFor([&] { return readings > 0; }, 20000));
        // A reading can arrive before its activity has ended, so the test also waits for the run
        // to be over before it closes the meter.
        QVERIFY(QTest::qWaitFor(
            [&] { return !application()->activityManager()->runningActivity(); }, 10000));
        QVERIFY(meter->reading());
        screenshot(&host, QStringLiteral("mendora-workspace-verified.png"));
        // Taken down from the top: the editor lets go of the meter, then the meter is closed and
        // leaves the manager, all while the simulator still answers.
        emit editor->done();
        meter->close();
        application()->meterManager()->removeMeter(meter);
    }
};

// Both Q_OBJECT classes are declared in this source file, so their moc output has to be included
// here for the slots to be found.
VISTREL_TEST(WorkspaceTest)
#include "tst_workspace.moc"
