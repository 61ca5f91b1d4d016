// The meter utility on the smallest screen it is made for, 800 x 600 (the
// offscreen platform's screen; under Xvfb one of that size, also under a
// window manager): the window asks no more room than the screen has and
// lies on it, and on every pane and page it shows, and in the dialogs it
// opens, each button, field and the meter's picture lies whole inside its
// window, uncovered by any other control or text, at no less than the
// room it needs; the meter list and the picture keep their fixed sizes.
#include "toolvanemainwindow.h"
#include "toolvanetesting.h"

#include <sondreltesting.h>

#include <corvane/devices/metermanager.h>
#include <meter/tcpchannel.h>
#include <sondrel/toolvaneapplication.h>
#include <startup/windowplacement.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/screenfit.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>
#include <testsupport/windowframe.h>
#include <utils/widgets/panewidget.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

QSize const smallestToolvaneScreen(800, 600);

// A control a user works or reads, judged on its own: not a part of a
// combo box, number box, tab bar or scroll bar (judged with its whole).
bool partOfAWholeControl(QWidget const *widget, QWidget const *window)
{
    for (QWidget const *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        if (qobject_cast<QComboBox const *>(up) || qobject_cast<QAbstractSpinBox const *>(up)
            || qobject_cast<QTabBar const *>(up) || qobject_cast<QScrollBar const *>(up)
            || qobject_cast<QMenu const *>(up))
            return true;
    return false;
}

bool isJudgedControl(QWidget const *widget)
{
    auto const *label = qobject_cast<QLabel const *>(widget);
    return qobject_cast<QAbstractButton const *>(widget) || qobject_cast<QComboBox const *>(widget)
        || qobject_cast<QAbstractSpinBox const *>(widget) || qobject_cast<QLineEdit const *>(widget)
        || (label && !label->pixmap(Qt::ReturnByValue).isNull());
}

// What of a shown window does not fit the smallest screen, or is cut,
// covered or squeezed in it, one line each, led by `where`.
QStringList notWholeAt800(QString const &where, QWidget *window)
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QStringList faults;
    QString const name = TestSupport::describe(window);
    QSize const least = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (least.width() > smallestToolvaneScreen.width()
        || least.height() > smallestToolvaneScreen.height())
        faults << QStringLiteral("%1: %2 needs at least %3x%4, more than %5x%6")
                      .arg(where, name)
                      .arg(least.width())
                      .arg(least.height())
                      .arg(smallestToolvaneScreen.width())
                      .arg(smallestToolvaneScreen.height());
    if (window->width() > smallestToolvaneScreen.width()
        || window->height() > smallestToolvaneScreen.height())
        faults << QStringLiteral("%1: %2 is %3x%4, larger than %5x%6")
                      .arg(where, name)
                      .arg(window->width())
                      .arg(window->height())
                      .arg(smallestToolvaneScreen.width())
                      .arg(smallestToolvaneScreen.height());
    // The controls and texts shown outside a scroll area (one that scrolls
    // brings its own into view, judged by the screen walks).
    QList<QWidget *> shown;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() != window || !widget->isVisibleTo(window)
            || partOfAWholeControl(widget, window) || TestSupport::scrollingArea(widget, window))
            continue;
        auto *label = qobject_cast<QLabel *>(widget);
        if (isJudgedControl(widget) || (label && !label->text().isEmpty()))
            shown << widget;
    }
    for (QWidget *widget : shown) {
        if (!isJudgedControl(widget))
            continue;
        QRect const place = TestSupport::rectIn(widget, window);
        // Inside the window and inside every widget it lies in.
        for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
            QRect const room = up == window ? window->rect() : TestSupport::rectIn(up, window);
            if (!room.contains(place)) {
                faults << QStringLiteral("%1: %2 at %3 is cut by %4 at %5")
                              .arg(where, TestSupport::describe(widget),
                                   TestSupport::rectText(place), TestSupport::describe(up),
                                   TestSupport::rectText(room));
                break;
            }
            if (up == window)
                break;
        }
        // Less than a control's own least size, unless it is held smaller
        // on purpose (the meter list's tool buttons at most 20 x 20).
        QSize const needed = widget->minimumSizeHint().boundedTo(widget->maximumSize());
        bool const fixedPicture = qobject_cast<QLabel *>(widget) != nullptr;
        if (!fixedPicture && needed.isValid()
            && (widget->width() < needed.width() || widget->height() < needed.height()))
            faults << QStringLiteral("%1: %2 has %3x%4, it needs %5x%6")
                          .arg(where, TestSupport::describe(widget))
                          .arg(widget->width())
                          .arg(widget->height())
                          .arg(needed.width())
                          .arg(needed.height());
        for (QWidget *other : shown) {
            if (other == widget || other->isAncestorOf(widget) || widget->isAncestorOf(other))
                continue;
            QRect const overlap = place & TestSupport::rectIn(other, window);
            if (!overlap.isEmpty())
                faults << QStringLiteral("%1: %2 at %3 is covered by %4 at %5")
                              .arg(where, TestSupport::describe(widget),
                                   TestSupport::rectText(place), TestSupport::describe(other),
                                   TestSupport::rectText(TestSupport::rectIn(other, window)));
        }
    }
    // The meter list and the meter's picture keep their sizes.
    for (QListView *list : window->findChildren<QListView *>(QStringLiteral("listViewMeters")))
        if (list->isVisibleTo(window) && list->width() < 225)
            faults << QStringLiteral("%1: the meter list is %2 wide, less than 225")
                          .arg(where)
                          .arg(list->width());
    for (QLabel *picture : window->findChildren<QLabel *>(QStringLiteral("labelIcon")))
        if (picture->isVisibleTo(window) && picture->size() != QSize(200, 200))
            faults << QStringLiteral("%1: the meter's picture is %2x%3, not 200x200")
                          .arg(where)
                          .arg(picture->width())
                          .arg(picture->height());
    // And what the screen walks judge: every window on the screen (under a
    // window manager with its frame), its texts whole.
    faults << TestSupport::windowFaults(where);
    return faults;
}

void showPaneOf(ToolvaneMainWindow &window, QString const &title)
{
    QToolBar *bar = window.paneWidget()->toolBar();
    for (QAction *action : bar->actions())
        if (action->text() == title)
            QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
}

} // namespace

class TestToolvaneSmallScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    QFont m_font;

    // Adds the served KV-610 on TCP, open (with the panes it brings) or
    // closed.
    static Meter::MeterPtr addMeter(ToolvaneMainWindow &window, TestSupport::ServedMeter &served,
                                    bool open)
    {
        QString const address
            = served.start(QStringLiteral(KVSIMULATOR_SERVE),
                           { QStringLiteral("--model"), QStringLiteral("KV-610") });
        if (address.isEmpty()) {
            qWarning("%s", qPrintable(served.error()));
            return Meter::MeterPtr();
        }
        Meter::MeterPtr const meter = ToolvaneTesting::meters(window)->addMeter(
            "KV-610", Meter::TcpChannel::create(address), open, true);
        // Open, its panes there and its setup read and listed on the
        // Connection pane, Disconnect on.
        auto const shown = [&] {
            auto *rows = window.findChild<QFormLayout *>(QStringLiteral("formLayoutSetup"));
            auto *disconnect = window.findChild<QWidget *>(QStringLiteral("pushButtonConnect"));
            return meter->isOpen() && window.paneWidget()->count() == 6 && rows
                && rows->rowCount() > 0 && disconnect && disconnect->isEnabled();
        };
        if (open && meter && !QTest::qWaitFor(shown, 30000))
            return Meter::MeterPtr();
        return meter;
    }

    static bool showWindow(ToolvaneMainWindow &window)
    {
        // Placed as the program places it: again once shown, with the frame
        // the window system gave it.
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        Startup::placeOnScreen(&window);
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return true;
        TestSupport::WindowFrame frame;
        return TestSupport::waitForFrame(
            &window, [](TestSupport::WindowFrame const &) { return true; }, &frame);
    }

private slots:
    void initTestCase()
    {
        SondrelTesting::initialize();
        // The offscreen platform writes in 12 points; a Qt program on an X
        // desktop that sets no font of its own writes in Qt's default
        // there, "Sans Serif" at 9 points, as the walks under Xvfb do.
        m_font = QApplication::font();
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    }

    void cleanupTestCase() { QApplication::setFont(m_font); }

    void init() { m_home = ToolvaneTesting::freshHome(); }

    void cleanup() { m_home.reset(); }

    void panes_data()
    {
        QTest::addColumn<QString>("pane");
        // The tab of the pane's pages, when it has them.
        QTest::addColumn<QString>("page");
        // No meter, the KV-610 closed or open.
        QTest::addColumn<QString>("meter");
        // The interface the user picks on the Connection pane, if any.
        QTest::addColumn<QString>("interface");
        QTest::newRow("Connection, no meter") << "Connection" << QString() << "none" << QString();
        // The network interface shows its group list and the Scan button
        // beside the channel.
        QTest::newRow("Connection, no meter, network") << "Connection" << QString() << "none"
                                                       << "Network";
        QTest::newRow("Connection, a closed meter")
            << "Connection" << QString() << "closed" << QString();
        QTest::newRow("Connection, a closed meter, network")
            << "Connection" << QString() << "closed"
            << "Network";
        QTest::newRow("Connection, the open meter's setup")
            << "Connection" << QString() << "open" << QString();
        QTest::newRow("Maintenance, no meter") << "Maintenance"
                                               << "Backup"
                                               << "none" << QString();
        for (char const *page : { "Backup", "Recover", "Upgrade" })
            QTest::newRow(qPrintable(QStringLiteral("Maintenance > %1").arg(QLatin1String(page))))
                << "Maintenance" << page << "open" << QString();
        for (char const *pane : { "Calibration", "CMF", "Network", "Setup" })
            QTest::newRow(pane) << pane << QString() << "open" << QString();
    }

    void panes()
    {
        QFETCH(QString, pane);
        QFETCH(QString, page);
        QFETCH(QString, meter);
        QFETCH(QString, interface);
        QSize const screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY2(screen.width() <= smallestToolvaneScreen.width()
                     && screen.height() <= smallestToolvaneScreen.height(),
                 "The test needs a screen of 800 x 600 (the offscreen platform's)");
        TestSupport::ServedMeter served;
        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        QVERIFY(showWindow(window));
        Meter::MeterPtr held;
        if (meter != QLatin1String("none")) {
            held = addMeter(window, served, meter == QLatin1String("open"));
            QVERIFY(held);
        }
        showPaneOf(window, pane);
        QCOMPARE(window.paneWidget()->paneText(window.paneWidget()->currentIndex()), pane);
        QWidget *shown = window.paneWidget()->currentWidget();
        QVERIFY(SondrelTesting::settled(60000));
        if (!interface.isEmpty()) {
            auto *interfaces = shown->findChild<QComboBox *>(QStringLiteral("comboBoxInterface"));
            QVERIFY(interfaces && interfaces->isVisible());
            int const index = interfaces->findText(interface);
            QVERIFY(index >= 0);
            // Picked as a user picks it: the list opened, the entry chosen.
            interfaces->setFocus();
            interfaces->showPopup();
            QTRY_VERIFY(interfaces->view()->isVisible());
            interfaces->view()->setCurrentIndex(interfaces->model()->index(index, 0));
            QTest::keyClick(interfaces->view(), Qt::Key_Return);
            QTRY_COMPARE(interfaces->currentText(), interface);
            QTRY_VERIFY(shown->findChild<QWidget *>(QStringLiteral("pushButtonScan"))->isVisible());
        }
        if (!page.isEmpty()) {
            auto *tabs = shown->findChild<QTabWidget *>();
            QVERIFY(tabs);
            int index = -1;
            for (int tab = 0; tab < tabs->count(); ++tab)
                if (tabs->tabText(tab).remove(QLatin1Char('&')) == page)
                    index = tab;
            QVERIFY2(index >= 0, qPrintable(page));
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                              tabs->tabBar()->tabRect(index).center());
            QCOMPARE(tabs->currentIndex(), index);
            QVERIFY(SondrelTesting::settled(60000));
        }
        QString const where = QString::fromLatin1(QTest::currentDataTag());
        QStringList const faults = notWholeAt800(where, &window);
        TestSupport::keepScreen(QStringLiteral(VISTREL_BUILD_DIR "/screenshots"),
                                QStringLiteral("toolvane-800"), QStringLiteral("shown"));
        QVERIFY(TestSupport::noFaults(faults));
        if (held && held->isOpen()) {
            held->close();
            QVERIFY(ToolvaneTesting::settle(window));
        }
    }

    void dialogs_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("title");
        QTest::newRow("add meter") << "toolButtonAdd"
                                   << "Colorimeter Setup";
        QTest::newRow("About") << "About Toolvane"
                               << "About";
    }

    // The dialog lies whole on the screen, as do its controls: the add-meter
    // form opens beside the window, the About box is run to its end.
    void dialogs()
    {
        QFETCH(QString, opener);
        QFETCH(QString, title);
        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        QVERIFY(showWindow(window));
        QStringList faults;
        QString shownTitle;
        auto judge = [&faults, &shownTitle](QDialog *dialog) {
            if (!dialog->isVisible())
                dialog->show();
            if (!QTest::qWaitForWindowExposed(dialog))
                faults << QStringLiteral("the dialog did not show");
            shownTitle = dialog->windowTitle();
            QString const where = QString::fromLatin1(QTest::currentDataTag());
            faults << notWholeAt800(where, dialog);
            TestSupport::keepScreen(QStringLiteral(VISTREL_BUILD_DIR "/screenshots"),
                                    QStringLiteral("toolvane-800"), QStringLiteral("shown"));
            dialog->reject();
        };
        TestSupport::DialogAnswers answers;
        answers.takeBoxes();
        answers.onOpened(judge);
        if (auto *button = window.findChild<QAbstractButton *>(opener)) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            answers.actOnNext([&judge](QDialog *dialog) { judge(dialog); });
            QAction *about = nullptr;
            for (QAction *action : window.findChildren<QAction *>())
                if (action->text() == opener)
                    about = action;
            QVERIFY2(about, qPrintable(opener));
            about->trigger();
        }
        QTRY_COMPARE(shownTitle, title);
        QVERIFY(TestSupport::noFaults(faults));
    }
};

VISTREL_TEST(TestToolvaneSmallScreen)
#include "tst_toolvanesmallscreen.moc"
