// The real main window, offscreen: its commands, menus and tool bar, the
// window settings and state files, workspace files, recovery and closing,
// command states, the sidebar toggle and the manual.
#include "vistrelappmainwindow.h"
#include "windowtesting.h"
#include <startup/startup.h>

#include <pexarotesting.h>

#include <core/dataserializer.h>
#include <corvane/activities/activity.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/devices/metersetupwidget.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/workspace/iworkspace.h>
#include <corvane/workspace/workspacemanager.h>
#include <meter/tcpchannel.h>
#include <pexaro/core/colorimetermeasurementtypefactory.h>
#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/core/standardmeasurement.h>
#include <pexaro/core/workspacedialogs.h>
#include <pexaro/pexaroapplication.h>
#include <pexaro/sidebar/activitywidgets.h>
#include <projectversion.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace WindowTesting;

namespace {

QPushButton *buttonWithText(QWidget *window, QString const &text)
{
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

bool mainWindowSaveScreenshot(QWidget *widget, QString const &name)
{
    QDir dir(QStringLiteral(TEST_BINARY_DIR));
    return dir.mkpath(QStringLiteral("screenshots"))
        && widget->grab().save(dir.filePath(QStringLiteral("screenshots/%1.png").arg(name)));
}

QStringList entries(QList<QAction *> const &actions)
{
    QStringList names;
    for (QAction *action : actions) {
        if (action->isSeparator())
            names << QString();
        else if (!action->objectName().isEmpty())
            names << action->objectName();
        else
            names << action->text();
    }
    return names;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<Answering> m_answering;
    std::unique_ptr<Home> m_home;

private slots:
    void initTestCase()
    {
        PexaroTesting::initializePlugin();
        Startup::setApplicationIdentity(QStringLiteral("Vistrel App"));
        m_answering.reset(new Answering);
    }
    void cleanupTestCase() { m_answering.reset(); }

    // A fresh home for every test: no settings, no state files.
    void init() { m_home.reset(new Home); }
    void cleanup() { m_home.reset(); }

    void commandsMenusAndToolBar()
    {
        VistrelAppMainWindow window(programServices());
        QCOMPARE(window.objectName(), QStringLiteral("MeasurementWindow"));
        Application::ActionManager *actions = window.application()->actionManager();
        QCOMPARE(window.application()->parent(), &window);

        QStringList const ids = { "Varnelle.Meter.Read",
                                  "Varnelle.Meter.Add",
                                  "Varnelle.Meter.Remove",
                                  "Varnelle.Meter.Abort",
                                  "Varnelle.Meter.Link",
                                  "Varnelle.Meter.Virtual",
                                  "Varnelle.Meter.Setup",
                                  "Varnelle.Window.SideBar",
                                  "Varnelle.Window.ToolBar",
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
                                  "Varnelle.File.DataLog",
                                  "Varnelle.Help.Help",
                                  "Varnelle.Help.About",
                                  "Varnelle.Exit",
                                  "Varnelle.Tools.Options",
                                  "Varnelle.Tools.Illuminants",
                                  "Varnelle.Tools.AuthenticateFile" };
        for (QString const &id : ids)
            QVERIFY2(actions->action(id.toLatin1()), qPrintable(id));

        QAction *read = actions->action("Varnelle.Meter.Read");
        QCOMPARE(read->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
        QCOMPARE(read->text(), QStringLiteral("&Capture"));
        QVERIFY(read->toolTip().startsWith(QStringLiteral("Capture readings")));
        QVERIFY(!actions->action("Varnelle.Meter.Abort")->isEnabled());
        QVERIFY(actions->action("Varnelle.Meter.Virtual")->isCheckable());
        QVERIFY(actions->action("Varnelle.Meter.Virtual")->isChecked());
        QVERIFY(!actions->action("Varnelle.View.ColorProfileSelector")->isVisible());
        QCOMPARE(actions->action("Varnelle.Tools.Options")->menuRole(), QAction::PreferencesRole);
        QCOMPARE(actions->action("Varnelle.Help.About")->text(),
                 QStringLiteral("About Vistrel App"));
        QCOMPARE(actions->action("Varnelle.File.Open")->shortcut(),
                 QKeySequence(QKeySequence::Open));

        QList<QMenu *> const menus
            = window.menuBar()->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
        QStringList titles;
        for (QAction *action : window.menuBar()->actions())
            titles << action->text();
        QCOMPARE(titles, (QStringList { "&File", "&View", "&Device", "&Tools", "&Help" }));
        auto const menu
            = [&](int i) { return entries(window.menuBar()->actions().at(i)->menu()->actions()); };
        QCOMPARE(menu(0),
                 (QStringList { "Varnelle.File.Open", "Varnelle.File.Save", "",
                                "Varnelle.File.Close", "", "Varnelle.File.Import",
                                "Varnelle.File.Export", "", "Varnelle.Exit" }));
        QCOMPARE(menu(1),
                 (QStringList { "Varnelle.Window.SideBar", "Varnelle.Window.Inspector",
                                "Varnelle.View.ActivityLog", "Varnelle.Window.ToolBar" }));
        QCOMPARE(
            menu(2),
            (QStringList { "Varnelle.Meter.Read", "Varnelle.Meter.Setup", "Varnelle.Meter.Abort",
                           "", "Varnelle.Meter.Link", "Varnelle.Meter.Add", "Varnelle.Meter.Remove",
                           "", "Varnelle.Meter.Virtual" }));
        QCOMPARE(menu(3), QStringList { "Varnelle.Tools.AuthenticateFile" });
        QCOMPARE(menu(4), (QStringList { "Varnelle.Help.Help", "Varnelle.Help.About" }));
        Q_UNUSED(menus)

        // Tool bar: capture, the type button, setup, separator, stop, spacer,
        // import, export, data log, spacer, inspector.
        QStringList bar = entries(window.toolBar()->actions());
        QCOMPARE(bar.size(), 11);
        QCOMPARE(bar.at(0), QStringLiteral("Varnelle.Meter.Read"));
        QCOMPARE(bar.at(2), QStringLiteral("Varnelle.Meter.Setup"));
        QCOMPARE(bar.at(3), QString());
        QCOMPARE(bar.at(4), QStringLiteral("Varnelle.Meter.Abort"));
        QCOMPARE(bar.mid(6, 3),
                 (QStringList { "Varnelle.File.Import", "Varnelle.File.Export",
                                "Varnelle.File.DataLog" }));
        QCOMPARE(bar.at(10), QStringLiteral("Varnelle.Window.Inspector"));

        // The measurement types, Standard first and the default.
        Application::MeasurementManager *types = window.application()->measurementManager();
        QToolButton *button = window.measurementTypeButton();
        QVERIFY(!types->measurementTypes().isEmpty());
        QCOMPARE(button->defaultAction(), types->measurementTypes().first()->action());
        QCOMPARE(button->menu()->actions().size(), types->measurementTypes().size());
        // Picking another type through its command makes it current and the
        // button's default.
        Application::MeasurementType *second = types->measurementTypes().value(1);
        QVERIFY(second);
        second->action()->trigger();
        QCOMPARE(types->measurementType(), second);
        QCOMPARE(button->defaultAction(), second->action());
    }

    // The check mark always shows the meter manager's flag.
    // Help > About asks the dialog seam for Qt's About box: the program's
    // name, version and icon, with OK.
    void aboutNamesTheProgramAndItsVersion()
    {
        VistrelAppMainWindow window(programServices());
        TestSupport::MessageBoxAnswers boxes;
        QString text;
        QString title;
        boxes.answerNext(QMessageBox::Ok, &text, &title);
        window.application()->actionManager()->action("Varnelle.Help.About")->trigger();
        QTRY_COMPARE(boxes.count(), 1);
        QCOMPARE(title, QStringLiteral("About"));
        QVERIFY2(text.startsWith(QCoreApplication::applicationName() + QStringLiteral(" ("))
                     && text.contains(QStringLiteral("Version ")
                                      + QCoreApplication::applicationVersion()),
                 qPrintable(text));
        QCOMPARE(boxes.last().box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(boxes.last().box.iconImage.cacheKey(), QApplication::windowIcon().cacheKey());
        // Its markup (the link to the maker's site) is drawn as such.
        QCOMPARE(boxes.last().box.textFormat, Qt::RichText);
        QVERIFY2(text.contains(QStringLiteral("<a href=")), qPrintable(text));
    }

    // The program applies ":/vistrel.css" before it builds its window, and
    // the window shows the program's icon: both must be in every program
    // that builds the window, from its start.
    void styleSheetAndIconAreBuiltIn()
    {
        QFile styleSheet(QStringLiteral(":/vistrel.css"));
        QVERIFY2(styleSheet.open(QIODevice::ReadOnly), "the program's style sheet is missing");
        QByteArray const rules = styleSheet.readAll();
        QVERIFY(rules.contains("QListView::item:alternate"));
        QVERIFY(rules.contains("#EEEEEE"));
        VistrelAppMainWindow window(programServices());
        QVERIFY(!window.windowIcon().availableSizes().isEmpty());
    }

    void virtualMeterCommandFollowsTheManager()
    {
        VistrelAppMainWindow window(programServices());
        Application::MeterManager *meters = window.application()->meterManager();
        QAction *command = window.application()->actionManager()->action("Varnelle.Meter.Virtual");
        command->trigger();
        QVERIFY(!meters->allowVirtualMeter());
        QVERIFY(!command->isChecked());
        command->trigger();
        QVERIFY(meters->allowVirtualMeter());
        QVERIFY(command->isChecked());
        meters->setAllowVirtualMeter(false);
        QVERIFY(!command->isChecked());
    }

    // Capturing closes capture, setup and the type choice until the
    // activity reports finished; setup also needs a selected meter.
    void commandStatesFollowActivityAndMeter()
    {
        VistrelAppMainWindow window(programServices());
        auto *actions = window.application()->actionManager();
        QAction *read = actions->action("Varnelle.Meter.Read");
        QAction *setup = actions->action("Varnelle.Meter.Setup");
        window.activityStateChanged(Application::Activity::Started);
        QVERIFY(!read->isEnabled());
        QVERIFY(!setup->isEnabled());
        QVERIFY(!window.measurementTypeButton()->isEnabled());
        window.activityStateChanged(Application::Activity::Finished);
        QVERIFY(read->isEnabled());
        QVERIFY(window.measurementTypeButton()->isEnabled());
        QVERIFY(!setup->isEnabled()); // no meter selected
    }

    // Meter Setup opens the selected meter's page framed by the setup dialog,
    // blocking only the main window: the page itself while the meter is open,
    // the connect form while it is closed.
    void meterSetupShowsTheSelectedMetersPage_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<bool>("open");
        QTest::newRow("open KV-900") << QByteArray("KV-900") << true;
        QTest::newRow("closed KV-410") << QByteArray("KV-410") << false;
    }
    void meterSetupShowsTheSelectedMetersPage()
    {
        QFETCH(QByteArray, model);
        QFETCH(bool, open);
        VistrelAppMainWindow window(programServices());
        window.show();
        Application::MeterManager *meters = window.application()->meterManager();
        QAction *command = window.application()->actionManager()->action("Varnelle.Meter.Setup");
        Meter::MeterPtr meter = meters->addMeter(model, Meter::IChannel::ChannelPtr(), open, true);
        QVERIFY(meter);
        QTRY_COMPARE(meter->isOpen(), open);
        QCOMPARE(meters->selectedMeter(), meter);
        QVERIFY(command->isEnabled());

        command->trigger();
        QCOMPARE(openedDialogs().size(), 1);
        QDialog *dialog = openedDialogs().first();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("%1 Setup").arg(QString::fromLatin1(model)));
        QCOMPARE(dialog->parentWidget(), &window);
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QVERIFY(dialog->isModal());
        auto *page = dialog->findChild<Application::MeterSetupWidget *>();
        QVERIFY(page);
        QCOMPARE(page->meter(), meter);
        QCOMPARE(page->isVisible(), open);
        auto *box = dialog->findChild<QDialogButtonBox *>();
        QCOMPARE(box->button(QDialogButtonBox::Ok)->isVisible(), open);
        QVERIFY(box->button(QDialogButtonBox::Cancel)->isVisible());
        QPushButton *connect = buttonWithText(dialog, open ? "Disconnect" : "Connect");
        QVERIFY(connect);
        QVERIFY(connect->isVisible());
        QVERIFY(mainWindowSaveScreenshot(
            dialog, QStringLiteral("vistrel-metersetup-%1").arg(QString::fromLatin1(model))));

        // Each command makes a new dialog; a finished one goes away and lets
        // go of the meter.
        command->trigger();
        QCOMPARE(openedDialogs().size(), 2);
        QVERIFY(openedDialogs().at(1) != openedDialogs().at(0));
        box->button(QDialogButtonBox::Cancel)->click();
        QTRY_VERIFY(openedDialogs().first().isNull());
        openedDialogs().at(1)->reject();
        QTRY_VERIFY(openedDialogs().at(1).isNull());
        QVERIFY(meters->removeMeter(meter));
        QWeakPointer<Meter::IMeter> const released = meter;
        meter.reset();
        // A removed open meter is closed off the window's thread, then let go.
        QTRY_VERIFY(released.isNull());
    }

    // Without a meter there is nothing to set up.
    void meterSetupWithoutMeterShowsNothing()
    {
        VistrelAppMainWindow window(programServices());
        window.showSetup(Meter::MeterPtr());
        window.meterSetup();
        QVERIFY(openedDialogs().isEmpty());
        QVERIFY(window.findChildren<QDialog *>().isEmpty());
    }

    // An accepted close writes the settings, the five manager
    // state files and the workspace's, each with its magic number; the next
    // window takes the geometry and the sidebar flag back.
    void acceptedCloseWritesSettingsAndStateFiles()
    {
        {
            // 800 x 600 at (200, 200), kept on the screen it opens on.
            VistrelAppMainWindow window(programServices());
            QRect const placed = VistrelAppMainWindow::fitOnScreen(QRect(200, 200, 800, 600));
            QCOMPARE(window.size(), placed.size());
            QCOMPARE(window.pos(), placed.topLeft());
            QVERIFY(!window.sidebar()->isHidden());
            // A geometry that fits the test screen (800 x 600) comes back as it was.
            window.resize(600, 400);
            window.move(120, 80);
            window.application()->actionManager()->action("Varnelle.Window.SideBar")->trigger();
            QVERIFY(window.sidebar()->isHidden());
            QVERIFY(window.close());
            QVERIFY(shown().isEmpty());
        }
        QDir const folder(VistrelAppMainWindow::dataLocation());
        QVERIFY2(folder.path().endsWith(QStringLiteral("/Brenvale/Vistrel App")),
                 qPrintable(folder.path()));
        QVERIFY(hasMagic(data("referencemanager.data"), 0x40A8C993));
        QVERIFY(hasMagic(data("colorprofilemanager.data"), 0xD4991695));
        QVERIFY(hasMagic(data("measurementmanager.data"), 0xF0DFD2E5));
        QVERIFY(hasMagic(data("loggingmanager.data"), 0xF9388A7E));
        QVERIFY(hasMagic(data("metermanager.data"), 0xF9388A7E));
        QVERIFY(hasMagic(data("workspaces/Colorimeter.Workspace.data"), 0xFAC78189));
        QVERIFY(!hasMagic(data("metermanager.data"), 0x40A8C993));

        VistrelAppMainWindow again(programServices());
        QCOMPARE(again.size(), QSize(600, 400));
        QCOMPARE(again.pos(), QPoint(120, 80));
        QVERIFY(again.sidebar()->isHidden());
        QCOMPARE(again.application()->actionManager()->action("Varnelle.Window.SideBar")->data(),
                 QVariant(false));
    }

    // A meter the user added over the network is offered again at the next
    // start: the Add Meter form's recent meters list it by its address, and
    // picked there it fills the form, which adds it on that address (a
    // served KV-610 had to be typed again after a restart).
    void addedMeterIsOfferedAfterARestart()
    {
        TestSupport::ServedMeter served;
        QString const address
            = served.start(QStringLiteral(KVSIMULATOR_SERVE),
                           { QStringLiteral("--model"), QStringLiteral("KV-610") });
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));
        {
            VistrelAppMainWindow window(programServices());
            window.show();
            Meter::MeterPtr const meter = window.application()->meterManager()->addMeter(
                "KV-610", Meter::TcpChannel::create(address), true, true);
            QVERIFY(meter);
            QTRY_VERIFY_WITH_TIMEOUT(meter->isOpen(), 30000);
            Application::ActivityManager *activities = window.application()->activityManager();
            QTRY_VERIFY_WITH_TIMEOUT(!activities->runningActivity(), 30000);
            meter->close();
            QVERIFY(window.close());
        }

        VistrelAppMainWindow again(programServices());
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        Application::MeterManager *meters = again.application()->meterManager();
        QVERIFY(meters->meters().isEmpty());
        int const asked = dialogAnswers->count();
        again.application()->actionManager()->action("Varnelle.Meter.Add")->trigger();
        QCOMPARE(dialogAnswers->count(), asked + 1);
        QPointer<QDialog> const dialog = dialogAnswers->last().dialog;
        QVERIFY(dialog && dialog->isVisible());
        auto *history = dialog->findChild<QToolButton *>(QStringLiteral("toolButton"));
        QVERIFY(history && history->isVisible() && history->isEnabled());
        QTest::mouseClick(history, Qt::LeftButton);
        auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
        QVERIFY2(list && list->isVisible(), "no list of recent meters showed");
        QAbstractItemModel const *listed = list->model();
        QStringList rows;
        for (int row = 0; row < listed->rowCount(); ++row)
            rows << listed->index(row, 0).data().toString();
        QVERIFY2(rows.size() == 1 && rows.first().contains(address),
                 qPrintable(rows.join(QStringLiteral(" | "))));
        auto *select = dialog->findChild<QPushButton *>(QStringLiteral("pushButtonSelect"));
        QVERIFY(select);
        list->setCurrentIndex(listed->index(0, 0));
        QTest::mouseClick(select, Qt::LeftButton);
        auto *channel = dialog->findChild<QComboBox *>(QStringLiteral("comboBoxChannel"));
        QCOMPARE(channel->currentText(), address);
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("comboBoxModel"))->currentText(),
                 QStringLiteral("KV-610"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(meters->meters().size(), 1);
        Meter::MeterPtr const added = meters->meters().first();
        QCOMPARE(added->model(), QByteArray("KV-610"));
        QCOMPARE(added->channel()->channelName(), address);
        QTRY_VERIFY_WITH_TIMEOUT(!again.application()->activityManager()->runningActivity(), 30000);
        added->close();
    }

    // With a stoppable activity a close is refused with the busy box, a
    // sheet of the window it goes on beside; answered, the box is freed, and
    // once idle the window closes.
    void closingWhileBusyIsRefused()
    {
        VistrelAppMainWindow window(programServices());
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
                 QCoreApplication::applicationName()
                     + QStringLiteral(" is busy! Please let the application finish pending "
                                      "tasks before closing."));
        QCOMPARE(box->box.icon, QMessageBox::Critical);
        QVERIFY(box->box.flags.testFlag(Qt::Sheet));
        QCOMPARE(box->box.modality, Qt::WindowModal);
        // Opened beside the window, not run to its end: the only box asked.
        QCOMPARE(held.count(), 1);
        // Escape presses its OK; answered, nothing is left open.
        QCOMPARE(box->box.escapeButton, QMessageBox::Ok);
        QVERIFY(held.answerWaiting(&window, QMessageBox::Ok));
        QVERIFY(held.waiting().isEmpty());

        activities->setCanStop(false);
        QVERIFY(window.close());
    }

    // A modified workspace rescued as main does comes back once,
    // modified, with the "Workspace Recovery" box; the file stays until a
    // newer copy or a clean quit replaces it, so that an end right after the
    // start cannot lose the rescued measurements.
    void recoveryAfterAbnormalEnd()
    {
        {
            VistrelAppMainWindow window(programServices());
            workspaceOf(&window)->addMeasurement(namedMeasurement(QStringLiteral("Rescued")));
            QVERIFY(workspaceOf(&window)->isModified());
            QVERIFY(window.backupWorkspace());
            window.saveState();
        }
        QString const recovery = data("workspaces/recoveredworkspace.data");
        QCOMPARE(VistrelAppMainWindow::getRecoveryWorkspace(), recovery);
        QVERIFY(QFile::exists(recovery));
        {
            VistrelAppMainWindow window(programServices());
            QCOMPARE(shown().size(), 1);
            QCOMPARE(shown().first().box.title, QStringLiteral("Workspace Recovery"));
            QCOMPARE(shown().first().box.text,
                     QStringLiteral("We detected that the your last session quit unexpectedly "
                                    "without saving. \n\nYour session has been restored."));
            Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
            QVERIFY(workspace->isModified());
            QCOMPARE(workspace->project()->measurements().size(), 1);
            QCOMPARE(workspace->project()->measurements().first()->name(),
                     QStringLiteral("Rescued"));
            QVERIFY(QFile::exists(recovery));
            // Closing now asks first; No drops the measurements and closes.
            answerNext(QMessageBox::No);
            QVERIFY(window.close());
            QCOMPARE(shown().size(), 2);
            QCOMPARE(shown().last().box.title, QStringLiteral("Save Changes"));
        }
        clearShown();
        {
            VistrelAppMainWindow window(programServices());
            QVERIFY(!window.backupWorkspace());
        }
        QVERIFY(!QFile::exists(recovery));
        VistrelAppMainWindow window(programServices());
        QVERIFY(shown().isEmpty());
    }

    // Save and Open through the dialogs; the last file is remembered; Open
    // and Close ask before unsaved measurements go, and a cancelled save
    // keeps the window open with nothing written.
    void workspaceFilesAndClosing()
    {
        QString const archive = m_home->filePath(QStringLiteral("readings.pexa"));
        VistrelAppMainWindow window(programServices());
        Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
        workspace->addMeasurement(namedMeasurement(QStringLiteral("M1")));
        workspace->addMeasurement(namedMeasurement(QStringLiteral("M2")));

        // Close: Yes, then the Save dialog is cancelled: nothing happens.
        answerNext(QMessageBox::Yes);
        fileChoosers->cancelNext();
        QVERIFY(!window.close());
        QCOMPARE(shown().last().box.title, QStringLiteral("Save Changes"));
        QVERIFY(!QFile::exists(data("workspaces/Colorimeter.Workspace.data")));
        QVERIFY(!QSettings().contains(QStringLiteral("MainWindow/size")));
        QCOMPARE(workspace->project()->measurements().size(), 2);

        QStringList saved;
        for (Application::IMeasurementPtr const &m : workspace->project()->measurements())
            saved << m->name();
        QCOMPARE(saved.size(), 2);
        fileChoosers->answerNext(archive);
        QVERIFY(window.saveWorkspace());
        QTRY_VERIFY_WITH_TIMEOUT(!window.isFileJobRunning(), 10000);
        QVERIFY(QFile::exists(archive));
        QVERIFY(!workspace->isModified());
        QCOMPARE(QSettings().value(QStringLiteral("WorkspaceDefaultPath")).toString(), archive);

        workspace->addMeasurement(namedMeasurement(QStringLiteral("M3")));
        // Close the workspace: asked first; Cancel keeps everything.
        answerNext(QMessageBox::Cancel);
        window.closeWorkspace();
        QCOMPARE(workspace->project()->measurements().size(), 3);
        answerNext(QMessageBox::No);
        window.closeWorkspace();
        QCOMPARE(workspace->project()->measurements().size(), 0);

        // Open reads the archive back.
        fileChoosers->answerNext(archive);
        window.openWorkspace();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isFileJobRunning(), 10000);
        QCOMPARE(fileChoosers->last().request.caption, QStringLiteral("Open File"));
        QStringList names;
        for (Application::IMeasurementPtr const &m : workspace->project()->measurements())
            names << m->name();
        QCOMPARE(names, saved);
        QVERIFY(!workspace->isModified());
        QVERIFY(window.close());
    }

    // On a 1366 x 768 screen the whole window is reachable: it can be made
    // as small as the screen's free area, the panels and views scroll
    // inside it, and a geometry saved on a larger screen is brought back
    // onto this one.
    void fitsASmallScreen()
    {
        {
            VistrelAppMainWindow window(programServices());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QSize const minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
            QVERIFY2(
                minimum.width() <= 1366 && minimum.height() <= 740,
                qPrintable(QStringLiteral("%1 x %2").arg(minimum.width()).arg(minimum.height())));
            window.resize(1000, 600);
            QCoreApplication::processEvents();
            QCOMPARE(window.size(), QSize(1000, 600));
            // Every part of the central area can be scrolled into sight.
            auto *scroll = window.findChild<QScrollArea *>(QStringLiteral("CentralScrollArea"));
            QVERIFY(scroll);
            QWidget *content = scroll->widget();
            QVERIFY(content->height() >= content->minimumSizeHint().height());
            QVERIFY(scroll->verticalScrollBar()->maximum()
                    >= content->height() - scroll->viewport()->height());
            QVERIFY(window.close());
        }
        QCOMPARE(VistrelAppMainWindow::fitOnScreen(QRect(200, 200, 832, 805)).height(),
                 qMin(805, QGuiApplication::primaryScreen()->availableGeometry().height()));
        QRect const big = QGuiApplication::primaryScreen()->availableGeometry();
        QRect const placed = VistrelAppMainWindow::fitOnScreen(
            QRect(big.right() - 100, big.bottom() - 50, big.width() + 400, big.height() + 300));
        QVERIFY2(big.contains(placed),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(placed.x())
                                .arg(placed.y())
                                .arg(placed.width())
                                .arg(placed.height())));
        QCOMPARE(placed.size(), big.size());
    }

    // At its first size (800 x 600, kept on the screen) nothing of the
    // window scrolls and the ACTIVITY panel shows whole: the views not in
    // front ask for no room. A view that needs more (the RGB chart) scrolls.
    void firstSizeShowsTheWholeContent()
    {
        VistrelAppMainWindow window(programServices());
        QCOMPARE(window.size(),
                 VistrelAppMainWindow::fitOnScreen(QRect(200, 200, 800, 600)).size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        auto *scroll = window.findChild<QScrollArea *>(QStringLiteral("CentralScrollArea"));
        QVERIFY(scroll);
        QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        QWidget *activity = window.sidebar()->findChild<Pexaro::ActivityNotifierWidget *>();
        QVERIFY(activity && activity->isVisible());
        QRect const shown(activity->mapTo(scroll->viewport(), QPoint(0, 0)), activity->size());
        QVERIFY2(scroll->viewport()->rect().contains(shown),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(shown.width())
                                .arg(shown.height())));
        // The whole window fits a 1366 x 768 screen with the view in front.
        QSize const minimum
            = scroll->widget()->minimumSizeHint() + window.size() - scroll->viewport()->size();
        QVERIFY2(minimum.width() <= 1366 && minimum.height() <= 768,
                 qPrintable(QStringLiteral("%1 x %2").arg(minimum.width()).arg(minimum.height())));
        QVERIFY(window.close());
    }

    // A name typed without a suffix is saved as a workspace archive that
    // Open lists (".pexa" added); a name with a suffix stays as typed.
    void savedNameGetsTheArchiveSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix") << "session1"
                                   << "session1.pexa";
        QTest::newRow("archive suffix") << "session2.pexa"
                                        << "session2.pexa";
        QTest::newRow("other suffix") << "session3.bak"
                                      << "session3.bak";
    }

    void savedNameGetsTheArchiveSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        VistrelAppMainWindow window(programServices());
        Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
        workspace->addMeasurement(namedMeasurement(QStringLiteral("M1")));
        fileChoosers->answerNext(m_home->filePath(typed));
        QVERIFY(window.saveWorkspace());
        QTRY_VERIFY_WITH_TIMEOUT(!window.isFileJobRunning(), 10000);
        QVERIFY(QFile::exists(m_home->filePath(written)));
        QCOMPARE(QDir(m_home->path()).entryList(QDir::Files), QStringList { written });
        QCOMPARE(QSettings().value(QStringLiteral("WorkspaceDefaultPath")).toString(),
                 m_home->filePath(written));
        QVERIFY(window.close());
    }

    // The manual is the exact version's, else the greatest name,
    // and only from the installation's doc folder.
    void manual_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact version")
            << QStringList { "1.4.0", VISTREL_PROJECT_VERSION } << VISTREL_PROJECT_VERSION;
        QTest::newRow("greatest name") << QStringList { "1.4.0", "1.6" } << "1.6";
        QTest::newRow("none") << QStringList() << "";
    }
    void manual()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QDir folder(VistrelAppMainWindow::manualFolder());
        QVERIFY(folder.removeRecursively() || !folder.exists());
        QVERIFY(QDir().mkpath(folder.path()));
        for (QString const &version : files) {
            QFile file(folder.filePath(QStringLiteral("Vistrel App Manual_%1.pdf").arg(version)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                | QFile::ReadOther);
        }
        VistrelAppMainWindow window(programServices());
        window.application()->actionManager()->action("Varnelle.Help.Help")->trigger();
        if (expected.isEmpty()) {
            QVERIFY(opened.isEmpty());
            QCOMPARE(shown().size(), 1);
            QCOMPARE(shown().first().box.title, QStringLiteral("Help"));
            QCOMPARE(shown().first().box.text, QStringLiteral("Help file was not found."));
        } else {
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened.first().toLocalFile(),
                     folder.filePath(QStringLiteral("Vistrel App Manual_%1.pdf").arg(expected)));
            QVERIFY(shown().isEmpty());
        }
        folder.removeRecursively();
    }
};

VISTREL_TEST(TestMainWindow)
#include "tst_mainwindow.moc"
