// The meter utility's window while its meter hangs (the served meter's
// process stopped, its connection standing): the window's thread never
// waits for the meter (no exchange is made on it), the user's clicks act at
// once or are refused, never executed later, and a box that must not be cut
// short stays open.

#include "toolvanehome.h"
#include "toolvanemainwindow.h"

#include <sondreltesting.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/devicejobs.h>
#include <corvane/devices/metermanager.h>
#include <corvane/testing/jobssettled.h>
#include <meter/imetersetup.h>
#include <meter/tcpchannel.h>
#include <sondrel/toolvaneapplication.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/filechooseranswers.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/pacewatch.h>
#include <testsupport/postedinput.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>
#include <testsupport/windowthreadexchanges.h>
#include <tovani/firmware/kvfirmwarepackage.h>
#include <utils/widgets/panewidget.h>

#include <qpa/qwindowsysteminterface.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

QToolBar *paneBar(ToolvaneMainWindow &window)
{
    return window.paneWidget()->toolBar();
}

QWidget *paneButton(ToolvaneMainWindow &window, QString const &title)
{
    for (QAction *action : paneBar(window)->actions())
        if (action->text() == title)
            return paneBar(window)->widgetForAction(action);
    return nullptr;
}

// The title of the pane shown.
QString shownPane(ToolvaneMainWindow &window)
{
    return window.paneWidget()->paneText(window.paneWidget()->currentIndex());
}

// The visible top-level window of that type other than `not`.
template<typename T> T *shownWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<T *>(widget))
            if (found->isVisible())
                return found;
    return nullptr;
}

// The progress box on the screen now that was opened beside the window
// through the dialog seam, or null.
QProgressDialog *openedProgress(TestSupport::DialogAnswers const &dialogs)
{
    for (TestSupport::DialogAnswers::Asked const &asked : dialogs.asked())
        if (auto *box = qobject_cast<QProgressDialog *>(asked.dialog))
            if (!asked.run && box->isVisible())
                return box;
    return nullptr;
}

// The control of `pane` named `name` (its object name, or the text of a
// button that has none).
QWidget *paneControl(QWidget *pane, QString const &name)
{
    if (auto *named = pane->findChild<QWidget *>(name))
        return named;
    for (QAbstractButton *button : pane->findChildren<QAbstractButton *>())
        if (button->text() == name)
            return button;
    return nullptr;
}

// What a press of a pane's control could start: a file or folder chooser,
// a box, a dialog.
struct Asked
{
    int choosers = 0;
    int boxes = 0;
    int dialogs = 0;

    bool operator==(Asked const &other) const
    {
        return choosers == other.choosers && boxes == other.boxes && dialogs == other.dialogs;
    }
    QString text() const
    {
        return QStringLiteral("%1 choosers, %2 boxes, %3 dialogs asked")
            .arg(choosers)
            .arg(boxes)
            .arg(dialogs);
    }
};

// Whether a visible label of the window says that it waits for the meter
// named `meter`.
bool saysItWaits(QWidget *window, QString const &meter)
{
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->isVisible() && label->text().startsWith(QStringLiteral("Waiting for "))
            && label->text().contains(meter))
            return true;
    return false;
}

} // namespace

class TestToolvaneHungMeter : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    static Application::MeterManager *meters(ToolvaneMainWindow &window)
    {
        return window.application()->meterManager();
    }

    static bool settle(ToolvaneMainWindow &window)
    {
        return CorvaneTesting::jobsSettled(window.application()->activityManager(), 60000);
    }

    // What the end of the program does once its window and meter registry
    // went: it waits for the closes they left under way, at most the bound
    // and as long again once it let go of the meters that still waited, and
    // each has ended then (true), far below the 30 s a changed setup's
    // sending waits for a meter that hangs.
    static void quitsWithinTheBound() { QVERIFY(Application::MeterManager::finishClosings()); }

private slots:
    void initTestCase() { SondrelTesting::initialize(); }

    void init() { m_home = ToolvaneTesting::freshHome(); }

    // The served KV-610 hangs, then the user turns to a pane or starts a
    // transfer. For the first seconds: the window's thread never pauses over
    // 200 ms (a 50 ms timer on it), the pane says which meter it waits for,
    // and a click on another pane 1 s in acts at once; behind the box of a
    // transfer the click is refused (the box is modal) and Escape and the
    // box's close button leave the box open. A pane that waits refuses a
    // press of its controls, which are off: the pane of the job, or (for a
    // pane that shows what it read when the meter was opened, or what the
    // driver holds) the Maintenance pane, opened first after the hang and
    // waiting for the meter's list of backup items. Then the meter answers again: the job
    // ends and nothing the user did meanwhile is executed late (the refused
    // press, its control on again, has opened no chooser, box or dialog and
    // changed nothing; the click refused behind the box has shown no pane).
    // No exchange with the meter is made on the window's thread.
    void windowAnswersWhileTheMeterHangs_data()
    {
        QTest::addColumn<QString>("job");
        // Whether the pane reads its meter each time it is shown (the others
        // show what they read when the meter was opened).
        QTest::addColumn<bool>("reads");
        // The pane that waits for the hung meter and the control of it
        // pressed while it is off (none for a transfer, whose refused click
        // is the one behind its box). The Setup pane shows the setup the
        // driver holds: its wait is over before the meter could answer.
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<QString>("refused");
        QString const maintenance = QStringLiteral("Maintenance");
        QString const backup = QStringLiteral("pushButtonBackup");
        for (char const *job : { "Connection", "Calibration", "CMF" })
            QTest::newRow(job) << QString::fromLatin1(job) << false << maintenance << backup;
        for (char const *job : { "backup", "recover", "upgrade" })
            QTest::newRow(job) << QString::fromLatin1(job) << false << QString() << QString();
        QTest::newRow("Maintenance") << maintenance << true << maintenance << backup;
        QTest::newRow("Network") << QStringLiteral("Network") << true << QStringLiteral("Network")
                                 << QStringLiteral("Apply");
        QTest::newRow("Setup") << QStringLiteral("Setup") << true << maintenance << backup;
    }

    void windowAnswersWhileTheMeterHangs()
    {
        QFETCH(QString, job);
        QFETCH(bool, reads);
        QFETCH(QString, waiting);
        QFETCH(QString, refused);
        bool const transfer = job.at(0).isLower();
        // A pane that shows what it read: the Maintenance pane waits for the
        // hung meter instead, opened first.
        bool const elsewhere = !transfer && waiting != job;
        TestSupport::ServedMeter served;
        QString const address
            = served.start(QStringLiteral(KVSIMULATOR_SERVE),
                           { QStringLiteral("--model"), QStringLiteral("KV-610") });
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));
        QTemporaryDir work;
        // Boxes are answered with their default button; the question before
        // a recovery or an upgrade is left on the screen, answered below.
        TestSupport::MessageBoxAnswers boxes(TestSupport::MessageBoxAnswers::DefaultButton,
                                             TestSupport::MessageBoxAnswers::ShowOpened);
        TestSupport::FileChooserAnswers files;
        // The transfers' progress boxes, opened beside the window.
        TestSupport::DialogAnswers dialogs;

        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        window.resize(1100, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Until the test closes the meter itself.
        auto exchanges = std::make_unique<TestSupport::NoExchangeOnWindowThread>();
        Meter::MeterPtr const meter
            = meters(window)->addMeter("KV-610", Meter::TcpChannel::create(address), true, true);
        QTRY_VERIFY_WITH_TIMEOUT(meter && meter->isOpen(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(paneButton(window, QStringLiteral("Setup")), 10000);
        QVERIFY(settle(window));

        // Where the user starts from, and the pane the click 1 s in goes to.
        QString const start = job == QLatin1String("Connection") ? QStringLiteral("Calibration")
            : transfer                                           ? QStringLiteral("Maintenance")
                                                                 : QStringLiteral("Connection");
        QString const other = job == QLatin1String("Maintenance") || transfer
            ? QStringLiteral("Connection")
            : QStringLiteral("Maintenance");
        // The pane the click goes to shown once before: its first showing
        // (built, polished, laid out) is not what is measured here. The
        // Maintenance pane that is to wait is first shown after the hang,
        // before the measuring.
        if (!elsewhere) {
            QTest::mouseClick(paneButton(window, other), Qt::LeftButton);
            QVERIFY(settle(window));
        }
        QTest::mouseClick(paneButton(window, start), Qt::LeftButton);
        QVERIFY(settle(window));
        // The controls of the pane shown (a pane of the meter before it
        // opened may still be on its way out).
        QWidget *const pane = window.paneWidget()->currentWidget();
        auto *backup = pane->findChild<QPushButton *>(QStringLiteral("pushButtonBackup"));
        QVERIFY(backup || !transfer);
        QString chosen;
        if (job == QLatin1String("recover") || job == QLatin1String("upgrade")) {
            auto *tabs = pane->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
            QVERIFY(tabs);
            int const tab = job == QLatin1String("recover") ? 1 : 2;
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                              tabs->tabBar()->tabRect(tab).center());
            QCOMPARE(tabs->currentIndex(), tab);
        }
        if (job == QLatin1String("recover")) {
            // A backup of the meter to recover from, made while it answers.
            files.answerNext(work.path());
            QTest::mouseClick(backup, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(boxes.count(), 1, 60000);
            QVERIFY(settle(window));
            QStringList const saved
                = QDir(work.path()).entryList({ QStringLiteral("*.archive") }, QDir::Files);
            QCOMPARE(saved.size(), 1);
            chosen = QDir(work.path()).filePath(saved.first());
            files.answerNext(chosen);
            QTest::mouseClick(pane->findChild<QPushButton *>(
                                  QStringLiteral("pushButtonSelectFilesDropZoneRecover")),
                              Qt::LeftButton);
        } else if (job == QLatin1String("upgrade")) {
            Tovani::KVFirmwarePackage package;
            package.setMajorVersion(1);
            package.setMinorVersion(7);
            QVERIFY(package.setPayload(QByteArray(70000, '\x5a'), false));
            chosen = work.filePath(QStringLiteral("firmware.kvos"));
            QFile file(chosen);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(package.data()), qint64(package.data().size()));
            file.close();
            files.answerNext(chosen);
            QTest::mouseClick(pane->findChild<QPushButton *>(
                                  QStringLiteral("pushButtonSelectFilesDropZoneUpgrade")),
                              Qt::LeftButton);
        }
        QVERIFY(settle(window));

        QVERIFY(served.stop());
        if (elsewhere) {
            // The Maintenance pane reads the meter's list of backup items.
            QTest::mouseClick(paneButton(window, other), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(saysItWaits(&window, QStringLiteral("KV-610")), 30000);
        }
        // The user's clicks that start the job return at once: the window
        // builds and draws what was asked for (slow under the sanitizers,
        // so given a second) but never waits out the hung meter's timeout.
        qint64 slowestClick = 0;
        auto click = [&slowestClick](QWidget *target) {
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(target, Qt::LeftButton);
            slowestClick = qMax(slowestClick, clock.elapsed());
        };
        if (!transfer) {
            click(paneButton(window, job));
            QCOMPARE(shownPane(window), job);
        } else if (job == QLatin1String("backup")) {
            files.answerNext(work.path());
            click(backup);
        } else {
            QPushButton *const button = pane->findChild<QPushButton *>(
                job == QLatin1String("recover") ? QStringLiteral("pushButtonRecover")
                                                : QStringLiteral("pushButtonUpgrade"));
            QVERIFY(button);
            QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled() && button->isVisible(), 10000);
            click(button);
            // The question whether to go on, answered as a user does.
            QTRY_VERIFY(shownWindow<QMessageBox>());
            click(shownWindow<QMessageBox>()->button(QMessageBox::Ok));
        }
        QVERIFY2(slowestClick < 1000, qPrintable(QString::number(slowestClick)));
        QPointer<QProgressDialog> box;
        if (transfer) {
            QTRY_VERIFY_WITH_TIMEOUT((box = openedProgress(dialogs)), 5000);
            QVERIFY(box->labelText().contains(QStringLiteral("DO NOT unplug")));
        } else if (reads) {
            // The pane reads its meter each time it is shown, and says so.
            QTRY_VERIFY_WITH_TIMEOUT(saysItWaits(&window, QStringLiteral("KV-610")), 30000);
        }
        // The control that is off while its pane waits, pressed as a user
        // does (the job's pane now, the Maintenance pane once shown again).
        QWidget *off = nullptr;
        Asked asked;
        bool offChecked = false;
        auto const pressOff = [&] {
            off = paneControl(window.paneWidget()->currentWidget(), refused);
            QVERIFY2(off && off->isVisible(), qPrintable(refused));
            QVERIFY2(!off->isEnabled() && saysItWaits(&window, QStringLiteral("KV-610")),
                     qPrintable(refused));
            asked = { files.count(), boxes.count(), dialogs.count() };
            auto *button = qobject_cast<QAbstractButton *>(off);
            offChecked = button && button->isChecked();
            TestSupport::postClick(off);
            TestSupport::deliverPostedInput();
            QVERIFY2(!off->isEnabled(), qPrintable(refused));
        };
        if (!transfer && !elsewhere) {
            pressOff();
            if (QTest::currentTestFailed())
                return;
        }
        // From here on the window's thread has nothing but the wait. Not
        // drawn meanwhile: under the sanitizers on a loaded machine one
        // repaint of the window takes hundreds of milliseconds, which tells
        // nothing of a wait for the meter.
        window.setUpdatesEnabled(false);
        TestSupport::PaceWatch ticks;

        // 1 s in, a click on another pane.
        QElapsedTimer posted;
        QTimer::singleShot(1000, &window, [&] {
            posted.start();
            TestSupport::postClick(paneButton(window, other));
        });
        QTRY_VERIFY(posted.isValid());
        if (transfer) {
            // Refused by the box, which stays.
            QTest::qWait(300);
            QCOMPARE(shownPane(window), start);
            QTest::keyClick(box, Qt::Key_Escape);
            QTest::qWait(100);
            QVERIFY(box && box->isVisible());
            QWindowSystemInterface::handleCloseEvent(box->windowHandle());
            QTest::qWait(100);
            QVERIFY(box && box->isVisible());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(shownPane(window), other, 200);
            QVERIFY2(posted.elapsed() < 1000, qPrintable(QString::number(posted.elapsed())));
            if (elsewhere) {
                pressOff();
                if (QTest::currentTestFailed())
                    return;
            }
        }
        QTest::qWait(1500);
        QVERIFY2(ticks.longestGap() <= TestSupport::PaceWatch::LongestPause,
                 qPrintable(QStringLiteral("the window stood still for %1 ms while it waited")
                                .arg(ticks.longestGap())));
        window.setUpdatesEnabled(true);

        QVERIFY(served.resume());
        QVERIFY(settle(window));
        if (transfer)
            QTRY_VERIFY_WITH_TIMEOUT(!box, 60000);
        QTest::qWait(300);
        // Nothing done late: the click refused behind the box stays refused,
        // the pane the user went to stays shown.
        QCOMPARE(shownPane(window), transfer ? start : other);
        if (off) {
            // The refused control is on again, its pane answered: a press
            // kept until now would be taken now, and has not been.
            QTRY_VERIFY_WITH_TIMEOUT(off->isEnabled(), 60000);
            QVERIFY(settle(window));
            TestSupport::deliverPostedInput();
            Asked const now { files.count(), boxes.count(), dialogs.count() };
            QVERIFY2(now == asked,
                     qPrintable(QStringLiteral("%1 pressed while off: %2, before %3")
                                    .arg(refused, now.text(), asked.text())));
            auto *button = qobject_cast<QAbstractButton *>(off);
            QCOMPARE(button && button->isChecked(), offChecked);
            QVERIFY(meter->isOpen());
        }
        exchanges.reset();
        meter->close();
        QVERIFY(settle(window));
    }

    // A normal quit with an idle KV-610 that answers, its setup changed by
    // the user (its name): the program's meter registry goes, alone or with
    // the window, without an event loop, and once the end of the program
    // has waited for what it left under way the meter holds the changed
    // setup (a close sends it back, then the closing command).
    void aNormalQuitSendsTheChangedSetupBack_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("registry destroyed") << QStringLiteral("registry");
        QTest::newRow("window closed") << QStringLiteral("window");
    }

    void aNormalQuitSendsTheChangedSetupBack()
    {
        QFETCH(QString, how);
        TestSupport::ServedMeter served;
        QString const address
            = served.start(QStringLiteral(KVSIMULATOR_SERVE),
                           { QStringLiteral("--model"), QStringLiteral("KV-610") });
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));

        ToolvaneMainWindow *window = nullptr;
        Application::MeterManager *registry = nullptr;
        if (how == QLatin1String("window")) {
            window = new ToolvaneMainWindow(new Sondrel::ToolvaneApplication);
            window->resize(1100, 700);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            registry = meters(*window);
        } else {
            registry = new Application::MeterManager;
        }
        QObject *const doomed = window ? static_cast<QObject *>(window) : registry;
        Meter::MeterPtr meter
            = registry->addMeter("KV-610", Meter::TcpChannel::create(address), true, true);
        QTRY_VERIFY_WITH_TIMEOUT(meter && meter->isOpen(), 30000);
        if (window) {
            QTRY_VERIFY_WITH_TIMEOUT(paneButton(*window, QStringLiteral("Setup")), 10000);
            QVERIFY(settle(*window));
        }
        QTRY_COMPARE_WITH_TIMEOUT(Application::DeviceJobs::pending(), 0, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!meter->isBusy(), 30000);
        QString const name = QStringLiteral("Named before the quit");
        QVERIFY(meter->setup()->alias() != name);
        meter->setup()->setAlias(name);
        QPointer<QObject> const alive(meter.data());
        meter.reset();

        int wakes = 0;
        QObject counter;
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &counter,
                [&wakes] { ++wakes; });
        delete doomed;
        QCOMPARE(wakes, 0);
        // The close of a meter that answers is waited for whole, however
        // slow the machine: the bound is for meters that do not answer.
        QVERIFY(Application::MeterManager::finishClosings(120000));
        QVERIFY(!alive);

        // The meter opened again, as the next start of a program does, reads
        // back the setup it holds.
        auto *const next = new Application::MeterManager;
        meter = next->addMeter("KV-610", Meter::TcpChannel::create(address), true, true);
        QTRY_VERIFY_WITH_TIMEOUT(meter && meter->isOpen(), 30000);
        QCOMPARE(meter->setup()->alias(), name);
        meter.reset();
        delete next;
        QVERIFY(Application::MeterManager::finishClosings());
    }

    // The served KV-610 hangs with a changed setup, which a close sends back
    // before its closing command: waiting for the meter, that close would
    // take the setup's three attempts of 10 s. The user closes the window
    // (the meter idle, or while a Disconnect waits for it), the program lets
    // its meter registry go, or the user presses Disconnect twice (the
    // second press while the close waits). Each returns within a few
    // seconds, nothing running an event loop of its own meanwhile (no wake
    // of the window thread's dispatcher inside the window's or the
    // registry's destructor). A meter held by a close is let go at once; an
    // idle one (not yet seen silent) is closed off the window's thread as
    // usual, and the end of the program waits for that close a bounded time
    // only, then lets the meter go.
    void lettingGoOfAHungMeterWaitsForNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("window closed") << QStringLiteral("window");
        QTest::newRow("window closed while disconnecting") << QStringLiteral("disconnect window");
        QTest::newRow("registry destroyed") << QStringLiteral("registry");
        QTest::newRow("Disconnect pressed twice") << QStringLiteral("disconnect");
    }

    void lettingGoOfAHungMeterWaitsForNothing()
    {
        QFETCH(QString, how);
        // Far below the 30 s the changed setup's sending waits, and far
        // above what letting go costs on a slow machine.
        constexpr qint64 Bound = 8000;
        TestSupport::ServedMeter served;
        QString const address
            = served.start(QStringLiteral(KVSIMULATOR_SERVE),
                           { QStringLiteral("--model"), QStringLiteral("KV-610") });
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));

        int wakes = 0;
        QObject counter;
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &counter,
                [&wakes] { ++wakes; });
        QElapsedTimer clock;
        // Deletes `doomed` and checks that it took no local event loop and
        // far less than the meter's waits.
        auto destroy = [&wakes, &clock](QObject *doomed) {
            wakes = 0;
            clock.start();
            delete doomed;
            qint64 const took = clock.elapsed();
            QCOMPARE(wakes, 0);
            QVERIFY2(took < Bound, qPrintable(QString::number(took)));
        };

        if (how == QLatin1String("registry")) {
            auto *registry = new Application::MeterManager;
            Meter::MeterPtr meter
                = registry->addMeter("KV-610", Meter::TcpChannel::create(address), true, true);
            QTRY_VERIFY_WITH_TIMEOUT(meter && meter->isOpen(), 30000);
            QTRY_COMPARE_WITH_TIMEOUT(Application::DeviceJobs::pending(), 0, 30000);
            meter->setup()->setChanged(0);
            QPointer<QObject> const alive(meter.data());
            meter.reset();
            QVERIFY(served.stop());
            destroy(registry);
            if (QTest::currentTestFailed())
                return;
            quitsWithinTheBound();
            // The close held the meter's last reference: it went too.
            QVERIFY(!alive);
            QVERIFY(served.resume());
            return;
        }

        auto *window = new ToolvaneMainWindow(new Sondrel::ToolvaneApplication);
        window->resize(1100, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        Meter::MeterPtr const meter
            = meters(*window)->addMeter("KV-610", Meter::TcpChannel::create(address), true, true);
        QTRY_VERIFY_WITH_TIMEOUT(meter && meter->isOpen(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(paneButton(*window, QStringLiteral("Setup")), 10000);
        QVERIFY(settle(*window));
        QTest::mouseClick(paneButton(*window, QStringLiteral("Connection")), Qt::LeftButton);
        QVERIFY(settle(*window));
        meter->setup()->setChanged(0);
        QVERIFY(served.stop());
        auto *button = window->findChild<QPushButton *>(QStringLiteral("pushButtonConnect"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Disconnect"));
        if (how == QLatin1String("window")) {
            destroy(window);
            if (QTest::currentTestFailed())
                return;
            quitsWithinTheBound();
            QVERIFY(!meter->isOpen() && !meter->isBusy());
            QVERIFY(served.resume());
            return;
        }
        clock.start();
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(meter->isBusy(), 5000);
        if (how == QLatin1String("disconnect window")) {
            destroy(window);
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY_WITH_TIMEOUT(!meter->isOpen() && !meter->isBusy(), Bound);
            QVERIFY(served.resume());
            return;
        }
        // The close waits for the meter: the button still acts, and the
        // words beside it say so.
        auto *why = window->findChild<QLabel *>(QStringLiteral("labelConnectState"));
        QVERIFY(why);
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled() && why->isVisible()
                                     && why->text().contains(QStringLiteral("Waiting")),
                                 5000);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!meter->isOpen() && !meter->isBusy(), Bound);
        QVERIFY2(clock.elapsed() < Bound, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(button->text(), QStringLiteral("Connect"), 5000);
        QVERIFY(settle(*window));
        delete window;
        QVERIFY(served.resume());
    }
};

VISTREL_TEST(TestToolvaneHungMeter)
#include "tst_toolvanehungmeter.moc"
