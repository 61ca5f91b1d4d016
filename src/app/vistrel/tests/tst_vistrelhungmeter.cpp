// The main program's window while its meter hangs (the served meter's
// process stopped, its connection standing) or answers slowly: a capture,
// a timed series and the meter's setup wait for the meter off the window's
// thread, none of their exchanges on it. The window keeps its pace, says
// what it waits for, takes a click elsewhere at once (or refuses it behind
// the setup box, which Cancel and Escape close at once), refuses a control
// that is off meanwhile, and nothing the user did meanwhile is executed
// later.
#include "vistrelappmainwindow.h"
#include "windowtesting.h"
#include <startup/startup.h>

#include <pexarotesting.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/devicejobs.h>
#include <corvane/devices/capturesettings.h>
#include <corvane/devices/metermanager.h>
#include <corvane/devices/metersetupwidget.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/testing/activitiesstarted.h>
#include <corvane/testing/jobssettled.h>
#include <corvane/workspace/iviewwidget.h>
#include <meter/tcpchannel.h>
#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/pexaroapplication.h>
#include <testsupport/pacewatch.h>
#include <testsupport/postedinput.h>
#include <testsupport/programwindow.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>
#include <testsupport/windowthreadexchanges.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>

using namespace WindowTesting;

namespace {

// The services of the program's window under test.
Pexaro::PexaroApplication *application()
{
    VistrelAppMainWindow *const window = TestSupport::programWindow<VistrelAppMainWindow>();
    return window ? window->application() : nullptr;
}

QAction *command(char const *id)
{
    return application()->actionManager()->action(id);
}

// The view shown in the workspace.
QWidget *shownView(Pexaro::ColorimeterWorkspace *workspace)
{
    for (Application::IView *view : workspace->views(0))
        if (auto *widget = dynamic_cast<QWidget *>(view))
            if (widget->isVisible())
                return widget;
    return nullptr;
}

// The button of the workspace's view bar that shows `view`.
QWidget *viewButton(Pexaro::ColorimeterWorkspace *workspace, QWidget *view)
{
    auto *iview = dynamic_cast<Application::IViewWidget *>(view);
    if (!iview || !iview->action())
        return nullptr;
    auto *bar = workspace->findChild<QToolBar *>(QStringLiteral("ViewTools"));
    return bar ? bar->widgetForAction(iview->action()) : nullptr;
}

// The visible setup box, if one is shown.
QDialog *shownSetup()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(top))
            if (dialog->isVisible() && dialog->findChild<Application::MeterSetupWidget *>())
                return dialog;
    return nullptr;
}

// The box's push button of that text, or null.
QPushButton *buttonOf(QWidget *box, QString const &text)
{
    for (QPushButton *button : box->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// What the METERS panel says under the meter's name.
QString meterDetail(VistrelAppMainWindow &window)
{
    auto *list = window.findChild<QListView *>(QStringLiteral("MeterListView"));
    if (!list || list->model()->rowCount() == 0)
        return QString();
    return list->model()->index(0, 0).data(Qt::ToolTipRole).toString();
}

} // namespace

class TestVistrelHungMeter : public WindowTest
{
    Q_OBJECT

    static bool settle()
    {
        return CorvaneTesting::jobsSettled(application()->activityManager(), 60000);
    }

private slots:
    // A capture, a timed series or the meter's setup started while the
    // served KV-610 says nothing (its process stopped) or holds every reply
    // 300 ms (within its driver's shortest wait, half a second). The click
    // that started the job comes back at once, the window's thread never
    // pauses over a second, the window says what it waits for, and a click
    // on another view acts at once; behind the setup box the click is
    // refused, and while the page only waits Escape or Cancel closes the
    // box at once. A press of the control that is off while the job waits
    // (Read, or the box's OK) is refused. Then the meter answers (again):
    // the job ends and nothing the user did meanwhile is executed late: no
    // capture starts, the refused view stays unshown. No exchange with the
    // meter is made on the window's thread.
    void windowAnswersWhileTheMeterWaits_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<bool>("silent");
        for (char const *job : { "capture", "series", "Setup" }) {
            QTest::newRow(QByteArray(job).append(", silent").constData())
                << QString::fromLatin1(job) << true;
            QTest::newRow(QByteArray(job).append(", slow").constData())
                << QString::fromLatin1(job) << false;
        }
    }

    void windowAnswersWhileTheMeterWaits()
    {
        QFETCH(QString, job);
        QFETCH(bool, silent);
        bool const setup = job == QLatin1String("Setup");
        Home home;
        TestSupport::ServedMeter served;
        QStringList arguments { QStringLiteral("--model"), QStringLiteral("KV-610") };
        if (!silent)
            arguments << QStringLiteral("--reply-delay") << QStringLiteral("300")
                      << QStringLiteral("--slow-on-signal");
        QString const address = served.start(QStringLiteral(KVSIMULATOR_SERVE), arguments);
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));

        VistrelAppMainWindow window(programServices());
        window.resize(1200, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Until the test closes the meter itself.
        auto exchanges = std::make_unique<TestSupport::NoExchangeOnWindowThread>();
        Application::MeterManager *meters = application()->meterManager();
        Meter::MeterPtr const meter
            = meters->addMeter("KV-610", Meter::TcpChannel::create(address), true, true);
        QVERIFY(meter);
        // The meter opens at full speed and turns slow before the job.
        QTRY_VERIFY_WITH_TIMEOUT(meter->isOpen(), 120000);
        QVERIFY(settle());
        if (job == QLatin1String("series")) {
            // Three captures a second apart.
            meters->setDelay(1.0);
            meters->setRepeat(3);
            meters->setTimerEnabled(true);
            QVERIFY(meters->captureSettings()->timerSettingsTaken());
        }
        auto *workspace = workspaceOf(&window);
        QVERIFY(workspace);
        QWidget *const start = shownView(workspace);
        QWidget *other = nullptr;
        for (Application::IView *view : workspace->views(0))
            if (dynamic_cast<QWidget *>(view) != start && !other)
                other = dynamic_cast<QWidget *>(view);
        QVERIFY(start && other && viewButton(workspace, other));
        // The other view shown once before: its first showing (its polish
        // and layout) is not what is measured here.
        QTest::mouseClick(viewButton(workspace, other), Qt::LeftButton);
        QTRY_COMPARE(shownView(workspace), other);
        QTest::mouseClick(viewButton(workspace, start), Qt::LeftButton);
        QTRY_COMPARE(shownView(workspace), start);
        int const measurements = workspace->project()->measurements().size();

        if (silent)
            QVERIFY(served.stop());
        else
            QVERIFY(served.slowDown());
        // The click that starts the job returns at once: the window never
        // waits out the meter's silence or its slow replies.
        QWidget *const starter = window.toolBar()->widgetForAction(
            command(setup ? "Varnelle.Meter.Setup" : "Varnelle.Meter.Read"));
        QVERIFY(starter && starter->isEnabled());
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(starter, Qt::LeftButton);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        TestSupport::PaceWatch pace;
        // The pace while the job waits, from when the window says so: the
        // box built and shown before is the window's own work.
        std::unique_ptr<TestSupport::PaceWatch> waiting;

        // The window says what it waits for.
        QPointer<QDialog> box;
        auto const pageWaits = [&box] {
            auto *notice
                = box ? box->findChild<QLabel *>(QStringLiteral("MeterWaitNotice")) : nullptr;
            return notice && notice->isVisible()
                && notice->text().startsWith(QStringLiteral("Waiting for KV-610 12345"));
        };
        if (setup) {
            QTRY_VERIFY_WITH_TIMEOUT((box = shownSetup()), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(pageWaits(), 30000);
        } else {
            // The meter is shown busy, and Read, which needs it, is off.
            QTRY_VERIFY_WITH_TIMEOUT(meter->isBusy(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(!command("Varnelle.Meter.Read")->isEnabled(), 30000);
        }
        // The control that is off while the job waits, pressed as a user
        // does: refused, and so never executed later.
        QWidget *const refused
            = setup ? static_cast<QWidget *>(buttonOf(box, QStringLiteral("OK"))) : starter;
        QVERIFY(refused && refused->isVisible());
        QVERIFY(!refused->isEnabled());
        CorvaneTesting::ActivitiesStarted started(application()->activityManager());
        TestSupport::postClick(refused);
        TestSupport::deliverPostedInput();
        QVERIFY(!refused->isEnabled());
        QVERIFY(!setup || (box && box->isVisible()));
        // Not drawn meanwhile: under the sanitizers on a loaded machine one
        // repaint of the window takes hundreds of milliseconds, which tells
        // nothing of a wait for the meter.
        window.setUpdatesEnabled(false);
        if (box)
            box->setUpdatesEnabled(false);
        waiting.reset(new TestSupport::PaceWatch);

        // A click on another view: once the METERS panel says the silent
        // meter has not answered for a second, at once while it is slow
        // (its job may soon be over).
        if (silent)
            QTRY_VERIFY2_WITH_TIMEOUT(
                meterDetail(window).contains(QStringLiteral(" - not answering for ")),
                qPrintable(meterDetail(window)), 10000);
        QElapsedTimer posted;
        posted.start();
        TestSupport::postClick(viewButton(workspace, other));
        if (setup) {
            // Refused behind the box.
            TestSupport::deliverPostedInput();
            QCOMPARE(shownView(workspace), start);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(shownView(workspace), other, 1000);
            QVERIFY2(posted.elapsed() <= 1000, qPrintable(QString::number(posted.elapsed())));
        }
        if (silent) {
            // The meter still says nothing: all this happened while the
            // job waited for it.
            QVERIFY(setup ? pageWaits() : meter->isBusy());
        }
        if (setup) {
            // A box that only waits for its meter's answer is left at once:
            // Cancel is on, and Escape (the silent meter) or Cancel (the
            // slow one) closes it (it stood, every control off, until the
            // meter's wait ran out).
            QPushButton *cancel = buttonOf(box, QStringLiteral("Cancel"));
            QVERIFY(cancel && cancel->isEnabled());
            if (silent)
                TestSupport::postKey(box, Qt::Key_Escape);
            else
                TestSupport::postClick(cancel);
            TestSupport::deliverPostedInput();
            QTRY_VERIFY_WITH_TIMEOUT(!box || !box->isVisible(), 1000);
        }
        QVERIFY2(waiting->longestGap() <= TestSupport::PaceWatch::LongestPause,
                 qPrintable(QStringLiteral("the window stood still for %1 ms while it waited")
                                .arg(waiting->longestGap())));
        window.setUpdatesEnabled(true);
        if (box)
            box->setUpdatesEnabled(true);

        if (silent)
            QVERIFY(served.resume());
        if (setup) {
            // The answer the closed box waited for goes nowhere; the next
            // Setup reads the meter, which answers again, and Cancel
            // closes it.
            QVERIFY(settle());
            QVERIFY(!shownSetup());
            QTest::mouseClick(starter, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT((box = shownSetup()), 1000);
            QTRY_VERIFY_WITH_TIMEOUT(!pageWaits(), 60000);
            QPushButton *cancel = buttonOf(box, QStringLiteral("Cancel"));
            QVERIFY(cancel && cancel->isEnabled());
            if (silent) {
                // OK stores the setup while the meter says nothing: that
                // wait is the store's, which Cancel and Escape wait for.
                QPushButton *ok = buttonOf(box, QStringLiteral("OK"));
                QVERIFY(ok && ok->isEnabled());
                // A name the meter is to keep: the store writes it.
                auto *alias = box->findChild<QLineEdit *>(QStringLiteral("lineEditAlias"));
                QVERIFY(alias && alias->isEnabled());
                alias->setFocus();
                alias->selectAll();
                QTest::keyClicks(alias, QStringLiteral("Bench"));
                QTest::keyClick(alias, Qt::Key_Tab);
                QVERIFY(served.stop());
                QTest::mouseClick(ok, Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(pageWaits(), 1000);
                QVERIFY(!cancel->isEnabled());
                TestSupport::postKey(box, Qt::Key_Escape);
                TestSupport::deliverPostedInput();
                QVERIFY(box && box->isVisible());
                QVERIFY(served.resume());
                // Stored once the meter answers again, the dialog closes.
                QTRY_VERIFY_WITH_TIMEOUT(!box || !box->isVisible(), 60000);
            } else {
                QTest::mouseClick(cancel, Qt::LeftButton);
                QTRY_VERIFY(!box || !box->isVisible());
            }
        } else if (silent && job == QLatin1String("series")) {
            command("Varnelle.Meter.Abort")->trigger();
        }
        // Read on again once the job is over: a press kept until now would
        // be taken now.
        QTRY_VERIFY_WITH_TIMEOUT(command("Varnelle.Meter.Read")->isEnabled(), 60000);
        QVERIFY(settle());
        QVERIFY2(
            pace.longestGap() <= 1000,
            qPrintable(QStringLiteral("the window stood still for %1 ms").arg(pace.longestGap())));
        TestSupport::deliverPostedInput();
        // Nothing done late: the click refused behind the box stays
        // refused, the view the user went to stays shown, and Read, on
        // again, has started nothing since its press was refused.
        QCOMPARE(shownView(workspace), setup ? start : other);
        QVERIFY2(started.lines().isEmpty(), qPrintable(started.lines().join(QLatin1Char('\n'))));
        QVERIFY(command("Varnelle.Meter.Read")->isEnabled());
        // A slow meter's capture ends with its reading.
        if (!silent && !setup)
            QVERIFY(workspace->project()->measurements().size() > measurements);
        exchanges.reset();
        meter->close();
        QVERIFY(settle());
    }
};

VISTREL_TEST(TestVistrelHungMeter)
#include "tst_vistrelhungmeter.moc"
