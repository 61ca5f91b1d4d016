// The real main window, offscreen: its commands, menus and tool bar, the
// window settings and state files, workspace files, recovery and closing,
// command states, the sidebar toggle and the manual.
#include "startup.h"
#include "vistrelappmainwindow.h"

#include <pexarotesting.h>

#include <colorimeter/readings.h>
#include <core/dataserializer.h>
#include <core/statefile.h>
#include <corvane/actionmanager.h>
#include <corvane/activity.h>
#include <corvane/activitymanager.h>
#include <corvane/activitystatusmodel.h>
#include <corvane/iworkspace.h>
#include <corvane/measurementmanager.h>
#include <corvane/measurementproject.h>
#include <corvane/metermanager.h>
#include <corvane/metersetupwidget.h>
#include <corvane/reference.h>
#include <corvane/referencemanager.h>
#include <corvane/workspacemanager.h>
#include <filesizelimit.h>
#include <pexaro/colorimeterworkspace.h>
#include <pexaro/core/colorimetermeasurementtypefactory.h>
#include <pexaro/core/standardmeasurement.h>
#include <pexaro/core/workspacedialogs.h>
#include <pexaro/core/zipdataserializer.h>
#include <pexaro/pexaroapplication.h>
#include <testregistry.h>

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace {

struct Shown
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

QList<Shown> shown;
QList<QMessageBox::StandardButton> answers;
QStringList fileAnswers;
QStringList fileCaptions;
QList<QUrl> opened;
bool openSucceeds = true;

QString answerFile(QWidget *, QString const &caption, QString const &, QString const &)
{
    fileCaptions << caption;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QMessageBox::StandardButton answerMessage(QWidget *, QMessageBox::Icon icon, QString const &title,
                                          QString const &text, QMessageBox::StandardButtons,
                                          QMessageBox::StandardButton defaultButton)
{
    shown << Shown { icon, title, text };
    return answers.isEmpty() ? defaultButton : answers.takeFirst();
}

bool answerOpenUrl(QUrl const &url)
{
    opened << url;
    return openSucceeds;
}

QList<QPointer<QDialog>> dialogs;

// Shows the dialog as the window would and keeps it for the test to look at.
void keepDialog(QDialog *dialog)
{
    dialogs << dialog;
    dialog->show();
}

QPushButton *buttonWithText(QWidget *window, QString const &text)
{
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

bool saveScreenshot(QWidget *widget, QString const &name)
{
    QDir dir(QStringLiteral(TEST_BINARY_DIR));
    return dir.mkpath(QStringLiteral("screenshots"))
        && widget->grab().save(dir.filePath(QStringLiteral("screenshots/%1.png").arg(name)));
}

void workspaceMessage(QWidget *, QMessageBox::Icon icon, QString const &title, QString const &text)
{
    shown << Shown { icon, title, text };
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

Pexaro::ColorimeterWorkspace *workspaceOf(VistrelAppMainWindow *)
{
    return dynamic_cast<Pexaro::ColorimeterWorkspace *>(
        Pexaro::PexaroApplication::instance()->workspaceManager()->activeWorkspace());
}

Application::IMeasurementPtr namedMeasurement(QString const &name)
{
    auto m = QSharedPointer<Pexaro::StandardMeasurement>::create();
    m->setName(name);
    return m;
}

bool hasMagic(QString const &path, unsigned int magic)
{
    Core::DataSerializer serializer(path, magic, 1, 1);
    return serializer.openForReading();
}

QByteArray contentOf(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(QString const &path, QByteArray const &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// The messages shown with this title.
QList<Shown> shownWithTitle(QString const &title)
{
    QList<Shown> found;
    for (Shown const &each : shown)
        if (each.title == title)
            found << each;
    return found;
}

QStringList measurementNames(Pexaro::ColorimeterWorkspace *workspace)
{
    QStringList names;
    for (Application::IMeasurementPtr const &m : workspace->project()->measurements())
        names << m->name();
    return names;
}

// The rows of the activity log with this title.
QStringList activityReports(QString const &title)
{
    QStringList reports;
    Application::ActivityStatusModel *log
        = Pexaro::PexaroApplication::instance()->activityManager()->statusModel();
    for (int row = 0; row < log->rowCount(); ++row)
        if (log->status(row).title() == title)
            reports << log->status(row).description();
    return reports;
}

// A workspace state file of the earlier layout (no checksum) around these
// state bytes: the file reads, the workspace must refuse the bytes.
QByteArray workspaceStateFile(QByteArray const &state)
{
    QByteArray file;
    QDataStream stream(&file, QIODevice::WriteOnly);
    stream << quint32(0xFAC78189) << qint32(1) << qint32(1) << state;
    return file;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    MainWindowDialogs m_savedDialogs;
    Pexaro::WorkspaceDialogs m_savedWorkspaceDialogs;

    QString data(QString const &name) const
    {
        return VistrelAppMainWindow::dataLocation() + QLatin1Char('/') + name;
    }

private slots:
    void initTestCase()
    {
        PexaroTesting::initializePlugin();
        Startup::setApplicationIdentity();
        m_savedDialogs = mainWindowDialogs();
        mainWindowDialogs()
            = { &answerFile, &answerFile, &answerMessage, &answerOpenUrl, &keepDialog };
        m_savedWorkspaceDialogs = Pexaro::workspaceDialogs();
        Pexaro::workspaceDialogs().showMessage = &workspaceMessage;
    }
    void cleanupTestCase()
    {
        mainWindowDialogs() = m_savedDialogs;
        Pexaro::workspaceDialogs() = m_savedWorkspaceDialogs;
    }

    // A fresh home for every test: no settings, no state files.
    void init()
    {
        m_home.reset(new QTemporaryDir);
        qputenv("XDG_DATA_HOME", m_home->filePath(QStringLiteral("data")).toUtf8());
        // The state files go to this test's own home: the shared test-mode
        // folder would be written by other test programs running beside it.
        QStandardPaths::setTestModeEnabled(false);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           m_home->filePath(QStringLiteral("config")));
        QDir(VistrelAppMainWindow::dataLocation()).removeRecursively();
        // The plug-in registered its measurement types with the application
        // object of its initialize(); each window adopts a fresh one.
        Pexaro::PexaroApplication::instance()->measurementManager()->registerMeasurementTypeFactory(
            new Pexaro::ColorimeterMeasurementTypeFactory(Pexaro::PexaroApplication::instance()));
        shown.clear();
        answers.clear();
        fileAnswers.clear();
        fileCaptions.clear();
        opened.clear();
        openSucceeds = true;
        dialogs.clear();
    }

    void commandsMenusAndToolBar()
    {
        VistrelAppMainWindow window;
        QCOMPARE(window.objectName(), QStringLiteral("MeasurementWindow"));
        Application::ActionManager *actions
            = Pexaro::PexaroApplication::instance()->actionManager();
        QCOMPARE(Pexaro::PexaroApplication::instance()->parent(), &window);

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
        Application::MeasurementManager *types
            = Pexaro::PexaroApplication::instance()->measurementManager();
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
    void virtualMeterCommandFollowsTheManager()
    {
        VistrelAppMainWindow window;
        Application::MeterManager *meters = Pexaro::PexaroApplication::instance()->meterManager();
        QAction *command = Pexaro::PexaroApplication::instance()->actionManager()->action(
            "Varnelle.Meter.Virtual");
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
        VistrelAppMainWindow window;
        auto *actions = Pexaro::PexaroApplication::instance()->actionManager();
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
        VistrelAppMainWindow window;
        window.show();
        Application::MeterManager *meters = Pexaro::PexaroApplication::instance()->meterManager();
        QAction *command = Pexaro::PexaroApplication::instance()->actionManager()->action(
            "Varnelle.Meter.Setup");
        Meter::MeterPtr meter = meters->addMeter(model, Meter::IChannel::ChannelPtr(), open, true);
        QVERIFY(meter);
        QTRY_COMPARE(meter->isOpen(), open);
        QCOMPARE(meters->selectedMeter(), meter);
        QVERIFY(command->isEnabled());

        command->trigger();
        QCOMPARE(dialogs.size(), 1);
        QDialog *dialog = dialogs.first();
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
        QVERIFY(saveScreenshot(
            dialog, QStringLiteral("vistrel-metersetup-%1").arg(QString::fromLatin1(model))));

        // Each command makes a new dialog; a finished one goes away and lets
        // go of the meter.
        command->trigger();
        QCOMPARE(dialogs.size(), 2);
        QVERIFY(dialogs.at(1) != dialogs.at(0));
        box->button(QDialogButtonBox::Cancel)->click();
        QTRY_VERIFY(dialogs.first().isNull());
        dialogs.at(1)->reject();
        QTRY_VERIFY(dialogs.at(1).isNull());
        QVERIFY(meters->removeMeter(meter));
        QWeakPointer<Meter::IMeter> const released = meter;
        meter.reset();
        QVERIFY(released.isNull());
    }

    // Without a meter there is nothing to set up.
    void meterSetupWithoutMeterShowsNothing()
    {
        VistrelAppMainWindow window;
        window.showSetup(Meter::MeterPtr());
        window.meterSetup();
        QVERIFY(dialogs.isEmpty());
        QVERIFY(window.findChildren<QDialog *>().isEmpty());
    }

    // Acceptance: an accepted close writes the settings, the five manager
    // state files and the workspace's, each with its magic number; the next
    // window takes the geometry and the sidebar flag back.
    void acceptedCloseWritesSettingsAndStateFiles()
    {
        {
            VistrelAppMainWindow window;
            QCOMPARE(window.size(), QSize(800, 600));
            QCOMPARE(window.pos(), QPoint(200, 200));
            QVERIFY(!window.sidebar()->isHidden());
            window.resize(700, 500);
            window.move(120, 80);
            Pexaro::PexaroApplication::instance()
                ->actionManager()
                ->action("Varnelle.Window.SideBar")
                ->trigger();
            QVERIFY(window.sidebar()->isHidden());
            QVERIFY(window.close());
            QVERIFY(shown.isEmpty());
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

        VistrelAppMainWindow again;
        QCOMPARE(again.size(), QSize(700, 500));
        QCOMPARE(again.pos(), QPoint(120, 80));
        QVERIFY(again.sidebar()->isHidden());
        QCOMPARE(Pexaro::PexaroApplication::instance()
                     ->actionManager()
                     ->action("Varnelle.Window.SideBar")
                     ->data(),
                 QVariant(false));
    }

    // A stored flag comes back. A state file that cannot be used changes
    // nothing: it is kept aside under a ".damaged" name, the user is told
    // once, the manager starts with its defaults and the next quit writes a
    // fresh file beside the kept one.
    void damagedStateFilesAreKeptAside_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("allowVirtual");
        QTest::newRow("intact") << "" << false;
        QTest::newRow("wrong magic") << "magic" << true;
        QTest::newRow("truncated") << "truncated" << true;
        QTest::newRow("huge length") << "huge" << true;
        QTest::newRow("header only") << "header" << true;
        QTest::newRow("bit flipped in the state") << "flipped" << true;
        QTest::newRow("bytes of another state") << "foreign" << true;
        QTest::newRow("a folder in its place") << "folder" << true;
    }
    void damagedStateFilesAreKeptAside()
    {
        QFETCH(QString, damage);
        QFETCH(bool, allowVirtual);
        {
            VistrelAppMainWindow window;
            Pexaro::PexaroApplication::instance()->meterManager()->setAllowVirtualMeter(false);
            QVERIFY(window.saveState());
        }
        QString const path = data("metermanager.data");
        QByteArray bytes = contentOf(path);
        QVERIFY(bytes.size() > 16);
        if (damage == "magic") {
            bytes[0] = char(bytes[0] ^ 0x5A);
        } else if (damage == "truncated") {
            bytes.chop(3);
        } else if (damage == "huge") {
            // The length of the byte array after the 12-byte header.
            bytes = bytes.left(12) + QByteArray::fromHex("7ffffff0") + bytes.mid(16, 8);
        } else if (damage == "header") {
            bytes = bytes.left(12);
        } else if (damage == "flipped") {
            bytes[20] = char(bytes[20] ^ 0x01);
        } else if (damage == "foreign") {
            bytes = Core::StateFile::compose(0xF9388A7E, QByteArray("not a state"));
        }
        if (damage == "folder") {
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        } else {
            QVERIFY(writeFile(path, bytes));
        }

        {
            VistrelAppMainWindow window;
            QCOMPARE(Pexaro::PexaroApplication::instance()->meterManager()->allowVirtualMeter(),
                     allowVirtual);
            QCOMPARE(Pexaro::PexaroApplication::instance()
                         ->actionManager()
                         ->action("Varnelle.Meter.Virtual")
                         ->isChecked(),
                     allowVirtual);
            QList<Shown> const told = shownWithTitle(QStringLiteral("Saved State"));
            if (damage.isEmpty()) {
                QVERIFY(shown.isEmpty());
                QVERIFY(window.startupProblems().isEmpty());
                return;
            }
            QCOMPARE(told.size(), 1);
            QCOMPARE(shown.size(), 1);
            QVERIFY2(told.first().text.contains(QStringLiteral("metermanager.data.damaged")),
                     qPrintable(told.first().text));
            QCOMPARE(told.first().icon, QMessageBox::Warning);
            if (damage == "folder")
                QVERIFY(QFileInfo(path + QStringLiteral(".damaged/inside")).isDir());
            else
                QCOMPARE(contentOf(path + QStringLiteral(".damaged")), bytes);
            QVERIFY(!QFileInfo::exists(path));
            QVERIFY(window.close());
        }
        // The quit wrote a fresh file; the kept one is as it was.
        QVERIFY(hasMagic(path, 0xF9388A7E));
        if (damage != "folder")
            QCOMPARE(contentOf(path + QStringLiteral(".damaged")), bytes);
        shown.clear();
        VistrelAppMainWindow again;
        QVERIFY(shown.isEmpty());
    }

    // A number changed by one bit is caught by the checksum: the reference
    // of Y = 42 is not loaded as another value, and the file is kept.
    void flippedBitInAReferenceIsNoticed()
    {
        {
            VistrelAppMainWindow window;
            Application::ReferenceManager *references
                = Pexaro::PexaroApplication::instance()->referenceManager();
            QVERIFY(references->addReference(
                Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                    Spectrane::Tristimulus(40.0, 42.0, 44.0), Spectrane::CIE1931_2Degree,
                    QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)))),
                QStringLiteral("Forty-two")));
            QVERIFY(window.close());
        }
        QString const path = data("referencemanager.data");
        QByteArray bytes = contentOf(path);
        // 42.0 as a big-endian double.
        int const at = bytes.indexOf(QByteArray::fromHex("4045000000000000"));
        QVERIFY(at > 0);
        bytes[at + 2] = char(bytes[at + 2] | 0x02);
        QVERIFY(writeFile(path, bytes));

        VistrelAppMainWindow window;
        QVERIFY(Pexaro::PexaroApplication::instance()->referenceManager()->references().isEmpty());
        QCOMPARE(shownWithTitle(QStringLiteral("Saved State")).size(), 1);
        QVERIFY(shown.first().text.contains(QStringLiteral("checksum")));
        QCOMPARE(contentOf(path + QStringLiteral(".damaged")), bytes);
    }

    // A state file that cannot even be set aside (its folder is a file) is
    // never written over by the defaults.
    void stateFileThatCannotBeSetAsideIsNotOverwritten()
    {
        {
            VistrelAppMainWindow window;
            QVERIFY(window.close());
        }
        QString const path = data("metermanager.data");
        QByteArray bytes = contentOf(path);
        bytes.chop(1);
        QVERIFY(writeFile(path, bytes));
        // A name taken by a folder the renaming cannot replace, for every
        // free name it would try.
        for (int i = 1; i < 1000; ++i)
            QVERIFY(QDir().mkpath(i == 1 ? path + QStringLiteral(".damaged/x")
                                         : path + QStringLiteral(".damaged-%1/x").arg(i)));
        {
            VistrelAppMainWindow window;
            QCOMPARE(shownWithTitle(QStringLiteral("Saved State")).size(), 1);
            QVERIFY(shown.first().text.contains(QStringLiteral("not saved over")));
            QVERIFY(window.close());
        }
        QCOMPARE(contentOf(path), bytes);
    }

    // Acceptance of the crash at start: the workspace state was read without
    // a check, so a 33-byte file (a polygon claiming 0x47474769 points) or a
    // 43-byte one (a view list claiming 0x7FFFFFFF items) broke every start.
    // Now the program starts with its default views and says so.
    void damagedWorkspaceStateStartsWithDefaultViews_data()
    {
        QTest::addColumn<QByteArray>("state");
        QByteArray polygon = QByteArray::fromHex("00000001"
                                                 "00000002"
                                                 "0041"
                                                 "00000047"
                                                 "00"
                                                 "47474769");
        polygon += QByteArray(33 - polygon.size(), 'G');
        QByteArray list = QByteArray::fromHex("00000001"
                                              "0000000a"
                                              "00560069006500770073"
                                              "00000009"
                                              "00"
                                              "7fffffff");
        list += QByteArray(43 - list.size(), '\0');
        QTest::newRow("33-byte polygon") << polygon;
        QTest::newRow("43-byte list") << list;
        QTest::newRow("empty") << QByteArray();
    }
    void damagedWorkspaceStateStartsWithDefaultViews()
    {
        QFETCH(QByteArray, state);
        QString const path = data("workspaces/Colorimeter.Workspace.data");
        {
            VistrelAppMainWindow window;
            workspaceOf(&window)->switchView(3);
            QVERIFY(window.close());
        }
        QVERIFY(writeFile(path, workspaceStateFile(state)));
        VistrelAppMainWindow window;
        QCOMPARE(workspaceOf(&window)->currentViewIndex(), 0);
        QCOMPARE(shownWithTitle(QStringLiteral("Saved State")).size(), 1);
        QVERIFY2(shown.first().text.contains(QStringLiteral("Colorimeter.Workspace.data")),
                 qPrintable(shown.first().text));
        QCOMPARE(contentOf(path + QStringLiteral(".damaged")), workspaceStateFile(state));
    }

    // A data folder and a settings file that cannot be written are reported
    // at the start; the quit that cannot save says so too.
    void unwritableLocationsAreReported()
    {
        // A file where the folders would have to be: nothing can be made
        // there, whoever runs the test.
        QString const blocker = m_home->filePath(QStringLiteral("blocker"));
        QVERIFY(writeFile(blocker, "a file, not a folder"));
        qputenv("XDG_DATA_HOME", (blocker + QStringLiteral("/data")).toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           blocker + QStringLiteral("/config"));
        VistrelAppMainWindow window;
        QList<Shown> const told = shownWithTitle(QStringLiteral("Saved State"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().text.contains(QStringLiteral("data folder"))
                     && told.first().text.contains(QStringLiteral("settings file")),
                 qPrintable(told.first().text));
        shown.clear();
        QVERIFY(window.close());
        QList<Shown> const quit = shownWithTitle(QStringLiteral("Saving Settings"));
        QCOMPARE(quit.size(), 1);
        QVERIFY(quit.first().text.contains(QStringLiteral("could not be")));
    }

    // The file-size limit stands for a full disk at quit: a state file that
    // does not fit keeps its earlier contents byte for byte and is named in
    // a message; the ones that fit are written.
    void quitOnAFullDiskKeepsTheOldStateFiles()
    {
        {
            VistrelAppMainWindow window;
            // Spectral references make the reference library larger than
            // the limit.
            QVector<double> values(401);
            for (int j = 0; j < values.size(); ++j)
                values[j] = std::sin(j * 0.017) + 1.5;
            for (int i = 0; i < 3; ++i)
                QVERIFY(Pexaro::PexaroApplication::instance()->referenceManager()->addReference(
                    Meter::IReadingPtr(new Colorimeter::SpectralReading(
                        Spectrane::Spectrum(380.0, 780.0, 1.0, values),
                        QDateTime(QDate(2021, 3, 4), QTime(5, 6, i)))),
                    QStringLiteral("Lamp %1").arg(i)));
            QVERIFY(window.close());
        }
        QByteArray const references = contentOf(data("referencemanager.data"));
        QVERIFY(references.size() > 4096);
        VistrelAppMainWindow window;
        QCOMPARE(Pexaro::PexaroApplication::instance()->referenceManager()->references().size(), 3);
        Pexaro::PexaroApplication::instance()->meterManager()->setAllowVirtualMeter(false);
        {
            Testing::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            QVERIFY(window.close());
        }
        QCOMPARE(contentOf(data("referencemanager.data")), references);
        QList<Shown> const told = shownWithTitle(QStringLiteral("Saving Settings"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().text.contains(QStringLiteral("referencemanager.data")),
                 qPrintable(told.first().text));
        QVERIFY(!told.first().text.contains(QStringLiteral("metermanager.data")));
        QVERIFY(
            QDir(data(QString())).entryList({ "*.data.*" }, QDir::Files | QDir::Hidden).isEmpty());
        // The references are all there at the next start, and what fitted
        // was written: the small meter state holds the new flag.
        shown.clear();
        VistrelAppMainWindow again;
        QVERIFY(shown.isEmpty());
        QCOMPARE(Pexaro::PexaroApplication::instance()->referenceManager()->references().size(), 3);
        QVERIFY(!Pexaro::PexaroApplication::instance()->meterManager()->allowVirtualMeter());
    }

    // Acceptance: a modified workspace rescued as main does comes back once,
    // modified, with the "Workspace Recovery" box; the file is gone.
    void recoveryAfterAbnormalEnd()
    {
        {
            VistrelAppMainWindow window;
            workspaceOf(&window)->addMeasurement(namedMeasurement(QStringLiteral("Rescued")));
            QVERIFY(workspaceOf(&window)->isModified());
            QVERIFY(window.backupWorkspace());
            window.saveState();
        }
        QString const recovery = data("workspaces/recoveredworkspace.data");
        QCOMPARE(VistrelAppMainWindow::getRecoveryWorkspace(), recovery);
        QVERIFY(QFile::exists(recovery));
        {
            VistrelAppMainWindow window;
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().title, QStringLiteral("Workspace Recovery"));
            QCOMPARE(shown.first().text,
                     QStringLiteral("We detected that the your last session quit unexpectedly "
                                    "without saving. \n\nYour session has been restored."));
            Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
            QVERIFY(workspace->isModified());
            QCOMPARE(workspace->project()->measurements().size(), 1);
            QCOMPARE(workspace->project()->measurements().first()->name(),
                     QStringLiteral("Rescued"));
            QVERIFY(!QFile::exists(recovery));
            // Closing now asks first; No drops the measurements and closes.
            answers << QMessageBox::No;
            QVERIFY(window.close());
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown.last().title, QStringLiteral("Save Changes"));
        }
        shown.clear();
        {
            VistrelAppMainWindow window;
            QVERIFY(!window.backupWorkspace());
        }
        QVERIFY(!QFile::exists(recovery));
        VistrelAppMainWindow window;
        QVERIFY(shown.isEmpty());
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
        VistrelAppMainWindow window;
        QVERIFY(shownWithTitle(QStringLiteral("Workspace Recovery")).isEmpty());
        QList<Shown> const told = shownWithTitle(QStringLiteral("Saved State"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(
            told.first().text.contains(reason)
                && told.first().text.contains(QStringLiteral("recoveredworkspace.data.damaged")),
            qPrintable(told.first().text));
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
            VistrelAppMainWindow window;
            Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
            for (QString const &name : { "C1", "C2", "C3" })
                workspace->addMeasurement(namedMeasurement(name));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recovery), 10000);
        }
        {
            VistrelAppMainWindow window;
            Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
            QCOMPARE(shownWithTitle(QStringLiteral("Workspace Recovery")).size(), 1);
            // Newest first, as the Data view shows them.
            QCOMPARE(measurementNames(workspace), (QStringList { "C3", "C2", "C1" }));
            QVERIFY(workspace->isModified());
            // Still unsaved: the copy comes back.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recovery), 10000);
            fileAnswers << archive;
            QVERIFY(window.saveWorkspace());
            QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(recovery), 10000);
            workspace->addMeasurement(namedMeasurement(QStringLiteral("C4")));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recovery), 10000);
            // A clean quit without saving: the user dropped C4.
            answers << QMessageBox::No;
            QVERIFY(window.close());
            QVERIFY(!QFile::exists(recovery));
        }
        shown.clear();
        VistrelAppMainWindow window;
        QVERIFY(shown.isEmpty());
        QVERIFY(workspaceOf(&window)->project()->measurements().isEmpty());
    }

    // A recovery copy that cannot be written (the file-size limit stands
    // for a full disk) is reported in the activity log, once.
    void failedRecoveryCopyIsReported()
    {
        VistrelAppMainWindow window;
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
        QTRY_COMPARE_WITH_TIMEOUT(activityReports(QStringLiteral("Workspace Recovery")).size(), 1,
                                  10000);
        workspace->addMeasurement(namedMeasurement(QStringLiteral("More")));
        QTest::qWait(3 * VistrelAppMainWindow::recoveryDelay());
        QCOMPARE(activityReports(QStringLiteral("Workspace Recovery")).size(), 1);
        QVERIFY(!QFile::exists(data("workspaces/recoveredworkspace.data")));
        answers << QMessageBox::No;
        QVERIFY(window.close());
    }

    // Acceptance: an archive of another version is refused with its reason;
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
        VistrelAppMainWindow window;
        Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
        workspace->addMeasurement(namedMeasurement(QStringLiteral("Unsaved")));
        answers << QMessageBox::No;
        fileAnswers << archive;
        window.openWorkspace();
        QList<Shown> const told = shownWithTitle(QStringLiteral("Open File"));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().text.contains(QStringLiteral("made by a newer version")),
                 qPrintable(told.first().text));
        QCOMPARE(measurementNames(workspace), QStringList { "Unsaved" });
        QVERIFY(workspace->isModified());
        shown.clear();
        answers << QMessageBox::Cancel;
        QVERIFY(!window.close());
        QCOMPARE(shownWithTitle(QStringLiteral("Save Changes")).size(), 1);
        answers << QMessageBox::No;
        QVERIFY(window.close());
    }

    // A save that fails at quit is shown and keeps the window open with the
    // measurements; one onto a full disk keeps the archive that was there.
    void failedSaveAtQuitKeepsTheWindowOpen()
    {
        QString const archive = m_home->filePath(QStringLiteral("kept.pexa"));
        VistrelAppMainWindow window;
        Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
        workspace->addMeasurement(namedMeasurement(QStringLiteral("First")));
        fileAnswers << archive;
        QVERIFY(window.saveWorkspace());
        QByteArray const saved = contentOf(archive);

        QVector<double> values(401);
        for (int j = 0; j < values.size(); ++j)
            values[j] = std::cos(j * 0.013) + 1.5;
        for (int i = 0; i < 5; ++i)
            workspace->addReading(
                Meter::IReadingPtr(new Colorimeter::SpectralReading(
                    Spectrane::Spectrum(380.0, 780.0, 1.0, values), QDateTime::currentDateTime())),
                QString());
        answers << QMessageBox::Yes;
        fileAnswers << m_home->filePath(QStringLiteral("no/such/folder/x.pexa"));
        QVERIFY(!window.close());
        QCOMPARE(shownWithTitle(QStringLiteral("Save File")).size(), 1);
        QVERIFY(shownWithTitle(QStringLiteral("Save File"))
                    .first()
                    .text.contains(QStringLiteral("x.pexa")));

        shown.clear();
        answers << QMessageBox::Yes;
        fileAnswers << archive;
        {
            Testing::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            QVERIFY(!window.close());
        }
        QCOMPARE(shownWithTitle(QStringLiteral("Save File")).size(), 1);
        QCOMPARE(contentOf(archive), saved);
        QVERIFY(workspace->isModified());
        QCOMPARE(workspace->project()->measurements().size(), 6);
        answers << QMessageBox::No;
        QVERIFY(window.close());
    }

    // Save and Open through the dialogs; the last file is remembered; Open
    // and Close ask before unsaved measurements go, and a cancelled save
    // keeps the window open with nothing written.
    void workspaceFilesAndClosing()
    {
        QString const archive = m_home->filePath(QStringLiteral("readings.pexa"));
        VistrelAppMainWindow window;
        Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
        workspace->addMeasurement(namedMeasurement(QStringLiteral("M1")));
        workspace->addMeasurement(namedMeasurement(QStringLiteral("M2")));

        // Close: Yes, then the Save dialog is cancelled: nothing happens.
        answers << QMessageBox::Yes;
        QVERIFY(!window.close());
        QCOMPARE(shown.last().title, QStringLiteral("Save Changes"));
        QVERIFY(!QFile::exists(data("workspaces/Colorimeter.Workspace.data")));
        QVERIFY(!QSettings().contains(QStringLiteral("MainWindow/size")));
        QCOMPARE(workspace->project()->measurements().size(), 2);

        QStringList saved;
        for (Application::IMeasurementPtr const &m : workspace->project()->measurements())
            saved << m->name();
        QCOMPARE(saved.size(), 2);
        fileAnswers << archive;
        QVERIFY(window.saveWorkspace());
        QVERIFY(QFile::exists(archive));
        QVERIFY(!workspace->isModified());
        QCOMPARE(QSettings().value(QStringLiteral("WorkspaceDefaultPath")).toString(), archive);

        workspace->addMeasurement(namedMeasurement(QStringLiteral("M3")));
        // Close the workspace: asked first; Cancel keeps everything.
        answers << QMessageBox::Cancel;
        window.closeWorkspace();
        QCOMPARE(workspace->project()->measurements().size(), 3);
        answers << QMessageBox::No;
        window.closeWorkspace();
        QCOMPARE(workspace->project()->measurements().size(), 0);

        // Open reads the archive back.
        fileAnswers << archive;
        window.openWorkspace();
        QCOMPARE(fileCaptions.last(), QStringLiteral("Open File"));
        QStringList names;
        for (Application::IMeasurementPtr const &m : workspace->project()->measurements())
            names << m->name();
        QCOMPARE(names, saved);
        QVERIFY(!workspace->isModified());
        QVERIFY(window.close());
    }

    // Acceptance: the manual is the exact version's, else the greatest name,
    // and only from the installation's doc folder.
    void manual_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact version") << QStringList { "1.4.0", "1.5.13" } << "1.5.13";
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
        VistrelAppMainWindow window;
        Pexaro::PexaroApplication::instance()
            ->actionManager()
            ->action("Varnelle.Help.Help")
            ->trigger();
        if (expected.isEmpty()) {
            QVERIFY(opened.isEmpty());
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().title, QStringLiteral("Help"));
            QCOMPARE(shown.first().text, QStringLiteral("Help file was not found."));
        } else {
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened.first().toLocalFile(),
                     folder.filePath(QStringLiteral("Vistrel App Manual_%1.pdf").arg(expected)));
            QVERIFY(shown.isEmpty());
        }
        folder.removeRecursively();
    }
};

VISTREL_TEST(TestMainWindow)
#include "tst_mainwindow.moc"
