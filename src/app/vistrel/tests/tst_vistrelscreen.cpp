// The main program on a small laptop's screen (1366 x 768), its window
// filling the screen as a maximised one does, with the
// KV-900 and with the served meters: every view, with and without the Data
// Log panel, before and after a capture, lies inside the screen, asks for
// no more room than it has, keeps its buttons in sight (the view bar and
// the status strip among them, never scrolled off by the window's content)
// and shows each label's text whole (or whole in its tool tip), each
// chart its title and axis labels whole; so do the
// dialogs of Meter Setup, Add Meter and Preferences; under a window
// manager, with the frames it puts around them. A refused text in any typed
// field shown there moves and resizes nothing, and its reason shows whole.
// At the first start the window's whole frame lies on the screen, and a
// window maximised at its close comes back maximised. Nothing of it talks to
// a served meter on the window's thread.
#include "vistrelappmainwindow.h"
#include "windowtesting.h"
#include <startup/startup.h>

#include <chartfit.h>
#include <pexarotesting.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/workspace/iviewwidget.h>
#include <meter/tcpchannel.h>
#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/pexaroapplication.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/screenfit.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>
#include <testsupport/typedfieldwalk.h>
#include <testsupport/windowframe.h>
#include <testsupport/windowthreadexchanges.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace WindowTesting;

class TestVistrelScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<Answering> m_answering;
    QStringList m_faults;

    // `chart`: a view that shows a chart (every view but the Data view and
    // the CRI view, which shows its table until the user switches to the
    // chart), which must show it whole with its title and two axes.
    void look(VistrelAppMainWindow &window, QString const &where, bool chart = false)
    {
        m_faults << TestSupport::windowFaults(where);
        TestSupport::keepScreen(QStringLiteral(VISTREL_BUILD_DIR "/screenshots"),
                                QStringLiteral("vistrel"), where);
        // The window's content scrolls only when it needs more room than
        // the window has: then the view bar and the status strip go.
        auto *content = window.findChild<QScrollArea *>(QStringLiteral("CentralScrollArea"));
        if (content
            && (content->horizontalScrollBar()->isVisible()
                || content->verticalScrollBar()->isVisible()))
            m_faults << QStringLiteral("%1: the window's content needs %2x%3 and scrolls in %4x%5")
                            .arg(where)
                            .arg(content->widget()->minimumSizeHint().width())
                            .arg(content->widget()->minimumSizeHint().height())
                            .arg(content->viewport()->width())
                            .arg(content->viewport()->height());
        ViewsTesting::ChartTexts const charts = ViewsTesting::chartTexts(&window);
        for (QString const &fault : charts.faults + charts.incomplete())
            m_faults << QStringLiteral("%1: %2").arg(where, fault);
        if (chart && charts.charts.isEmpty())
            m_faults << QStringLiteral("%1: no chart shows").arg(where);
    }

    static bool showsChart(QString const &view)
    {
        return view != QLatin1String("Data") && view != QLatin1String("CRI");
    }

    // Shows or hides the Data Log panel as a user does. The Data Log
    // command switches logging on and off (it is no check box): switched on,
    // it shows the panel; the panel goes with the Inspector command.
    static void showDataLog(VistrelAppMainWindow &window, bool shown)
    {
        Application::ActionManager *actions = window.application()->actionManager();
        QAction *dataLog = actions->action("Varnelle.File.DataLog");
        QAction *inspector = actions->action("Varnelle.Window.Inspector");
        QVERIFY(dataLog && inspector);
        Application::LoggingManager *logging = window.application()->loggingManager();
        QVERIFY(logging);
        // The inspector builds its tabs when first shown or asked for.
        auto *workspace = window.findChild<Pexaro::ColorimeterWorkspace *>();
        QVERIFY(workspace && workspace->inspector());
        QWidget *panel = workspace->inspector()->dataLogger();
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), QStringLiteral("tabDataLogger"));
        if (logging->isDataLoggingEnabled() != shown)
            dataLog->trigger();
        if (!shown && panel->isVisibleTo(&window))
            inspector->trigger();
        QCOMPARE(panel->isVisibleTo(&window), shown);
    }

    enum class SidePanels { None, Inspector, DataLog, Both };

    static QString sidePanelsText(SidePanels panels)
    {
        switch (panels) {
        case SidePanels::Inspector:
            return QStringLiteral(" with the Inspector");
        case SidePanels::DataLog:
            return QStringLiteral(" with the Data Log");
        case SidePanels::Both:
            return QStringLiteral(" with the Inspector and the Data Log");
        case SidePanels::None:
            break;
        }
        return QString();
    }

    // Opens the side panels as a user does: the Inspector command shows
    // the panel on its Properties tab, the Data Log command (logging on)
    // brings the Data Log tab in front; with both, the Properties tab is
    // clicked again.
    static void showSidePanels(VistrelAppMainWindow &window, SidePanels panels)
    {
        bool const logging = panels == SidePanels::DataLog || panels == SidePanels::Both;
        showDataLog(window, logging);
        if (QTest::currentTestFailed())
            return;
        auto *workspace = window.findChild<Pexaro::ColorimeterWorkspace *>();
        QWidget *inspector = workspace->inspector()->widget();
        QAction *command
            = window.application()->actionManager()->action("Varnelle.Window.Inspector");
        bool const shown = panels != SidePanels::None;
        if (inspector->isVisibleTo(&window) != shown)
            command->trigger();
        QCOMPARE(inspector->isVisibleTo(&window), shown);
        auto *tabs = inspector->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QVERIFY(tabs);
        if (panels == SidePanels::Inspector || panels == SidePanels::Both) {
            QWidget *properties = inspector->findChild<QWidget *>(QStringLiteral("tabProperties"));
            QVERIFY(properties && tabs->indexOf(properties) >= 0);
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                              tabs->tabBar()->tabRect(tabs->indexOf(properties)).center());
            QCOMPARE(tabs->currentWidget(), properties);
        }
    }

    // Where the view bar's buttons lie in the window, by their texts (the
    // one that folds the others away among them).
    static QMap<QString, QRect> viewBarButtons(VistrelAppMainWindow &window)
    {
        QMap<QString, QRect> buttons;
        auto *bar = window.findChild<QToolBar *>(QStringLiteral("ViewTools"));
        if (!bar)
            return buttons;
        for (QToolButton *button : bar->findChildren<QToolButton *>())
            if (button->isVisible())
                buttons.insert(button->text().isEmpty() ? button->objectName() : button->text(),
                               QRect(button->mapTo(&window, QPoint()), button->size()));
        return buttons;
    }

    static QString buttonsText(QMap<QString, QRect> const &buttons)
    {
        QStringList texts;
        for (auto it = buttons.cbegin(); it != buttons.cend(); ++it)
            texts << QStringLiteral("%1 %2").arg(it.key(), TestSupport::rectText(it.value()));
        return texts.join(QStringLiteral(", "));
    }

    // The view's shown command of that text; null when it has none.
    static QAction *viewAction(QWidget *view, QString const &text)
    {
        if (!view)
            return nullptr;
        for (QToolBar *bar : view->findChildren<QToolBar *>())
            for (QAction *action : bar->actions())
                if (action->text() == text && bar->isVisible() && bar->widgetForAction(action)
                    && bar->widgetForAction(action)->isVisible())
                    return action;
        return nullptr;
    }

    // The channel of a served meter of the model, started now; none for the
    // simulated KV-900 (or when the meter could not be served).
    static Meter::IChannel::ChannelPtr servedChannel(TestSupport::ServedMeter &served,
                                                     QByteArray const &model)
    {
        if (model == "KV-900")
            return Meter::IChannel::ChannelPtr();
        QString const address
            = served.start(QStringLiteral(KVSIMULATOR_SERVE), { QStringLiteral("--model"), model });
        return address.isEmpty() ? Meter::IChannel::ChannelPtr()
                                 : Meter::TcpChannel::create(address);
    }

    // Shows the window as it starts and waits until it is framed.
    static bool showFramed(VistrelAppMainWindow &window, TestSupport::WindowFrame *frame)
    {
        window.show();
        return TestSupport::waitForFrame(
            &window, [](TestSupport::WindowFrame const &) { return true; }, frame);
    }

private slots:
    void initTestCase()
    {
        PexaroTesting::initializePlugin();
        Startup::setApplicationIdentity(QStringLiteral("Vistrel App"));
        m_answering.reset(new Answering);
    }

    void cleanupTestCase() { m_answering.reset(); }

    void views_data()
    {
        QTest::addColumn<QByteArray>("model");
        for (char const *model : { "KV-900", "KV-410", "KV-510", "KV-550", "KV-610" })
            QTest::newRow(model) << QByteArray(model);
    }

    void views()
    {
        if (!TestSupport::onSmallScreen())
            QFAIL("The walk cannot run: it needs a 1366 x 768 screen (an X server of that size).");
        QFETCH(QByteArray, model);
        m_faults.clear();
        Home home;
        TestSupport::ServedMeter served;
        Meter::IChannel::ChannelPtr const channel = servedChannel(served, model);
        QVERIFY2(channel || model == "KV-900", qPrintable(served.error()));
        // Filling the screen: a smaller window scrolls its content by
        // design (the views need more room than 800 x 600).
        VistrelAppMainWindow window(programServices());
        QVERIFY(TestSupport::showFillingScreen(&window));
        // No exchange with the meter on the window's thread, until the test
        // closes it.
        auto exchanges = std::make_unique<TestSupport::NoExchangeOnWindowThread>();
        Meter::MeterPtr const meter
            = window.application()->meterManager()->addMeter(model, channel, true, true);
        QVERIFY(meter);
        QTRY_VERIFY_WITH_TIMEOUT(meter->isOpen(), 30000);
        auto *workspace = workspaceOf(&window);
        QVERIFY(workspace);
        QList<QWidget *> views;
        for (Application::IView *view : workspace->views(0))
            views << dynamic_cast<QWidget *>(view);
        QVERIFY(views.size() >= 9);
        // The quick walk of the typed fields: the long text and 1e39 in
        // each field shown, once.
        TestSupport::TypedFieldWalk fields;
        fields.texts = TestSupport::typedFieldLayoutTexts();
        fields.onlyRuled = true;
        fields.once = true;

        for (int captures = 0; captures < 2; ++captures) {
            for (bool const logShown : { false, true }) {
                showDataLog(window, logShown);
                if (QTest::currentTestFailed())
                    return;
                for (QWidget *view : views) {
                    auto *iview = dynamic_cast<Application::IViewWidget *>(view);
                    QVERIFY(iview && iview->action());
                    iview->action()->trigger();
                    look(window,
                         QStringLiteral("%1 view%2%3")
                             .arg(iview->action()->text(),
                                  logShown ? QStringLiteral(" with the Data Log") : QString(),
                                  captures ? QStringLiteral(", a capture made") : QString()),
                         showsChart(iview->action()->text()));
                    fields.walk(&window);
                }
            }
            if (captures == 0) {
                Application::ActivityManager *activities = window.application()->activityManager();
                // A read asked while the meter's opening still runs, or
                // before the command is offered, is refused: on a loaded
                // machine the opening can outlast the walk of the views.
                QAction *read
                    = window.application()->actionManager()->action("Varnelle.Meter.Read");
                QTRY_VERIFY_WITH_TIMEOUT(!activities->runningActivity() && read->isEnabled(),
                                         30000);
                read->trigger();
                QTRY_COMPARE_WITH_TIMEOUT(workspace->project()->measurements().size(), 1, 30000);
                QTRY_VERIFY_WITH_TIMEOUT(!activities->runningActivity(), 30000);
            }
        }
        // The dialogs of the meter's and the program's commands, each looked
        // at and closed.
        TestSupport::DialogAnswers &dialogs = m_answering->answers();
        auto lookAt = [&](QDialog *dialog) {
            look(window, dialog->windowTitle());
            fields.walk(dialog);
            dialog->reject();
        };
        // A dialog run to its end is looked at while it runs, one opened
        // beside the window once the command has opened it.
        dialogs.answerEach([&](QDialog *dialog) {
            dialog->show();
            if (QTest::qWaitForWindowExposed(dialog))
                lookAt(dialog);
            return int(QDialog::Rejected);
        });
        for (char const *command :
             { "Varnelle.Meter.Setup", "Varnelle.Meter.Add", "Varnelle.Tools.Options" }) {
            int const asked = dialogs.count();
            window.application()->actionManager()->action(command)->trigger();
            QVERIFY2(dialogs.count() == asked + 1, command);
            if (!dialogs.last().run) {
                QVERIFY2(dialogs.last().dialog, command);
                QVERIFY(QTest::qWaitForWindowExposed(dialogs.last().dialog));
                lookAt(dialogs.last().dialog);
            }
            QVERIFY2(dialogs.last().dialog.isNull() || !dialogs.last().dialog->isVisible(),
                     command);
        }
        dialogs.answerEach(nullptr);
        // The zones' limits and the meter's setup each refused what was typed.
        QStringList const refusing = QStringList { QStringLiteral("doubleSpinBoxZoneLowerLimit"),
                                                   QStringLiteral("doubleSpinBoxZoneUpperLimit") }
            + TestSupport::setupFieldsRefusingQuickWalk(QString::fromLatin1(model));
        QStringList const unrefused = fields.unrefused(refusing);
        QVERIFY2(unrefused.isEmpty(),
                 qPrintable(QStringLiteral("nothing typed was refused by ")
                            + unrefused.join(QStringLiteral(", "))));
        m_faults << fields.problems;
        QVERIFY(TestSupport::noFaults(m_faults));
        exchanges.reset();
        meter->close();
    }

    // Every view at the window's first-start size (800 x 600) and filling
    // the small screen, three captures made, the capture settings shown,
    // with no side panel, with the Inspector, with the Data Log and with
    // both: the window's content needs no more room than the window has
    // (the Spectrum view's put a scroll bar across the whole window and cut
    // its results at the right edge; beside the Inspector the sidebar was
    // squeezed to "On co" and the Inspector cut to "Dominant Wavelengt";
    // the Data Log panel beside the widest views was squeezed to "Enable
    // Data Loggi"), every label and check box shows whole, and every chart
    // its title and axis labels (beside the Data Log the Spectrum chart
    // read "pectrur" over labels run together). The sidebar keeps its width
    // and the view bar its buttons whichever view is in front (the RGB view
    // narrowed the sidebar from 256 to 117 pixels and moved Flicker to
    // where Response Time stood).
    void viewsAtFirstSize_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<bool>("fillingScreen");
        QTest::newRow("800x600 KV-900") << QByteArray("KV-900") << false;
        QTest::newRow("800x600 KV-610") << QByteArray("KV-610") << false;
        QTest::newRow("1366x768 KV-610") << QByteArray("KV-610") << true;
    }

    void viewsAtFirstSize()
    {
        if (!TestSupport::onSmallScreen())
            QFAIL("The walk cannot run: it needs a 1366 x 768 screen (an X server of that size).");
        QFETCH(QByteArray, model);
        QFETCH(bool, fillingScreen);
        m_faults.clear();
        Home home;
        TestSupport::ServedMeter served;
        Meter::IChannel::ChannelPtr const channel = servedChannel(served, model);
        QVERIFY2(channel || model == "KV-900", qPrintable(served.error()));
        VistrelAppMainWindow window(programServices());
        TestSupport::WindowFrame frame;
        if (fillingScreen) {
            QVERIFY(TestSupport::showFillingScreen(&window));
        } else {
            QVERIFY2(showFramed(window, &frame), qPrintable(frame.text()));
            QCOMPARE(window.size(), QSize(800, 600));
        }
        QSize const size = window.size();
        auto *sidebar = window.findChild<QWidget *>(QStringLiteral("SidebarWidget"));
        QVERIFY(sidebar);
        int const sidebarWidth = sidebar->width();
        Application::MeterManager *meters = window.application()->meterManager();
        Meter::MeterPtr const meter = meters->addMeter(model, channel, true, true);
        QTRY_VERIFY_WITH_TIMEOUT(meter && meter->isOpen(), 30000);
        auto *workspace = workspaceOf(&window);
        QVERIFY(workspace);
        Application::ActivityManager *activities = window.application()->activityManager();
        QAction *read = window.application()->actionManager()->action("Varnelle.Meter.Read");
        for (int capture = 1; capture <= 3; ++capture) {
            QTRY_VERIFY_WITH_TIMEOUT(!activities->runningActivity() && read->isEnabled(), 30000);
            read->trigger();
            QTRY_COMPARE_WITH_TIMEOUT(workspace->project()->measurements().size(), capture, 30000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!activities->runningActivity(), 30000);
        // The capture settings show in the sidebar.
        meters->setTimerEnabled(true);
        for (SidePanels const panels :
             { SidePanels::None, SidePanels::Inspector, SidePanels::DataLog, SidePanels::Both }) {
            showSidePanels(window, panels);
            if (QTest::currentTestFailed())
                return;
            QMap<QString, QRect> firstBar;
            QString firstView;
            for (Application::IView *view : workspace->views(0)) {
                auto *iview = dynamic_cast<Application::IViewWidget *>(view);
                QVERIFY(iview && iview->action());
                iview->action()->trigger();
                QString const where = QStringLiteral("%1 view%2")
                                          .arg(iview->action()->text(), sidePanelsText(panels));
                look(window, where, showsChart(iview->action()->text()));
                // The sidebar and the view bar stay as they were.
                if (sidebar->width() != sidebarWidth)
                    m_faults << QStringLiteral("%1: the sidebar is %2 pixels wide, not %3")
                                    .arg(where)
                                    .arg(sidebar->width())
                                    .arg(sidebarWidth);
                QMap<QString, QRect> const bar = viewBarButtons(window);
                if (firstView.isEmpty()) {
                    firstView = iview->action()->text();
                    firstBar = bar;
                } else if (bar != firstBar) {
                    m_faults << QStringLiteral("%1: the view bar's buttons lie at %2, in the %3 "
                                               "view at %4")
                                    .arg(where, buttonsText(bar), firstView, buttonsText(firstBar));
                }
                // A view's data page, as "Switch to data" shows it.
                if (QAction *toData
                    = viewAction(dynamic_cast<QWidget *>(view), QStringLiteral("Switch to data"))) {
                    toData->trigger();
                    look(window, where + QStringLiteral(", its data"));
                    QAction *toChart = viewAction(dynamic_cast<QWidget *>(view),
                                                  QStringLiteral("Switch to chart"));
                    QVERIFY(toChart);
                    toChart->trigger();
                }
            }
        }
        QCOMPARE(window.size(), size);
        meters->setTimerEnabled(false);
        QVERIFY(TestSupport::noFaults(m_faults));
        meter->close();
    }

    // The program's first start (800 x 600 at 200, 200 asked for): the
    // whole frame (title bar and foot) of its window lies on the screen, the
    // window at the size it asked for.
    void firstStartFrameOnScreen()
    {
        if (!TestSupport::onSmallScreen())
            QFAIL("The test cannot run: it needs a 1366 x 768 screen (an X server of that size).");
        Home home;
        VistrelAppMainWindow window(programServices());
        TestSupport::WindowFrame frame;
        QVERIFY2(showFramed(window, &frame), qPrintable(frame.text()));
        QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(area.contains(frame.frame), qPrintable(frame.text()));
        QCOMPARE(frame.client.size(), QSize(800, 600));
    }

    // A window maximised when it was closed comes back maximised in the
    // next run, and un-maximised it takes the frame it had before it was
    // maximised (it came back as a normal window over the whole screen).
    void restartKeepsMaximised()
    {
        TESTSUPPORT_NEED_WINDOW_MANAGER();
        Home home;
        QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
        auto const fillsArea = [&area](TestSupport::WindowFrame const &frame) {
            return frame.maximised && frame.frame == area;
        };
        TestSupport::WindowFrame normal;
        TestSupport::WindowFrame frame;
        {
            VistrelAppMainWindow window(programServices());
            window.show();
            QVERIFY2(TestSupport::waitForFrame(
                         &window,
                         [](TestSupport::WindowFrame const &shown) { return !shown.maximised; },
                         &normal),
                     qPrintable(normal.text()));
            // Maximised as a user does, with the title bar's button.
            QVERIFY(TestSupport::maximiseThroughWindowManager(&window));
            QVERIFY2(TestSupport::waitForFrame(&window, fillsArea, &frame),
                     qPrintable(frame.text()));
            // Closed once the program has heard of it too.
            QTRY_VERIFY(window.isMaximized());
            QVERIFY(window.close());
        }
        VistrelAppMainWindow again(programServices());
        again.show();
        QVERIFY2(TestSupport::waitForFrame(&again, fillsArea, &frame), qPrintable(frame.text()));
        QVERIFY(again.isMaximized());
        again.showNormal();
        QVERIFY2(TestSupport::waitForFrame(
                     &again,
                     [&normal](TestSupport::WindowFrame const &shown) {
                         return !shown.maximised && shown.frame == normal.frame
                             && shown.client == normal.client;
                     },
                     &frame),
                 qPrintable(QStringLiteral("%1, before %2").arg(frame.text(), normal.text())));
    }
};

VISTREL_TEST(TestVistrelScreen)
#include "tst_vistrelscreen.moc"
