/*
 * Exercises the docking window through its public interface and the two dynamic properties it
 * reads from its docks. Each test builds its own window and fills it with labelled panels; the
 * floating and teardown tests also show it, because they depend on real visibility notices. Checks
 * on visibility poll with QTRY macros where the change may arrive through the event loop. The
 * settings test passes values through an ini file from one window to a second one holding a dock
 * of the same name.
 */
#include <testsupport/testregistry.h>
#include <utils/application/dockingmainwindow.h>

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sets the two things addDockForWidget() reads: the object name, which the dock's name is built
// from, and the window title. The label has no parent until the dock takes it over.
QLabel *panel(const QString &name, const QString &title)
{
    auto *label = new QLabel(title);
    label->setObjectName(name);
    label->setWindowTitle(title);
    return label;
}

} // namespace

class TestDockingMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void newWindowIsLockedWithItsMenu()
    {
        DockingMainWindow window;
        QVERIFY(window.isLocked());
        // Added in reverse alphabetical order, so the menu passes only if it sorts its entries.
        window.addDockForWidget(panel(QStringLiteral("b"), QStringLiteral("beta")));
        window.addDockForWidget(panel(QStringLiteral("a"), QStringLiteral("Alpha")));
        QMenu *menu = window.createPopupMenu();
        const QList<QAction *> actions = menu->actions();
        // Two dock entries, two separators, the lock action and the reset action.
        QCOMPARE(actions.size(), 6);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Alpha"));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("beta"));
        QVERIFY(actions.at(2)->isSeparator());
        QCOMPARE(actions.at(3)->text(), QStringLiteral("Locked"));
        QVERIFY(actions.at(3)->isChecked());
        QVERIFY(actions.at(4)->isSeparator());
        QCOMPARE(actions.at(5)->text(), QStringLiteral("Reset to Default Layout"));
        delete menu;

        QSignalSpy reset(&window, &DockingMainWindow::resetLayout);
        window.resetLayoutAction()->trigger();
        QCOMPARE(reset.count(), 1);
    }

    void docksAreNamedAfterTheirWidgets()
    {
        DockingMainWindow window;
        QDockWidget *named
            = window.addDockForWidget(panel(QStringLiteral("Chart"), QStringLiteral("Chart")));
        QCOMPARE(named->objectName(), QStringLiteral("ChartDockWidget"));
        QCOMPARE(named->windowTitle(), QStringLiteral("Chart"));
        QDockWidget *anonymous = window.addDockForWidget(new QLabel);
        // The second dock is already a child when the count is taken, so the number is 2 + 1.
        QCOMPARE(anonymous->objectName(), QStringLiteral("dockWidget3"));
        // A dock starts out as open even though the window was never shown.
        QCOMPARE(named->property("DockWidgetActiveState"), QVariant(true));
        QCOMPARE(window.dockWidgets().size(), 2);
    }

    void lockingControlsTitleBarsAndMoving()
    {
        DockingMainWindow window;
        QDockWidget *dock
            = window.addDockForWidget(panel(QStringLiteral("p"), QStringLiteral("P")));
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        QDockWidget *managed
            = window.addDockForWidget(panel(QStringLiteral("m"), QStringLiteral("M")));
        // The mark comes after addDockForWidget(), which has already given the dock an empty title
        // bar because the window starts locked. That widget is what must survive the unlocking
        // below.
        managed->setProperty("managed_dockwidget", true);
        window.setLocked(true);
        QVERIFY(dock->titleBarWidget());
        QVERIFY(!(dock->features() & QDockWidget::DockWidgetMovable));
        QWidget *managedTitle = managed->titleBarWidget();

        // Goes through the action rather than setLocked(), so the toggled connection is covered
        // too.
        window.toggleLockedAction()->setChecked(false);
        QVERIFY(!window.isLocked());
        QVERIFY(!dock->titleBarWidget());
        // The window leaves a managed dock's title bar alone.
        QCOMPARE(managed->titleBarWidget(), managedTitle);
        QVERIFY(dock->features() & QDockWidget::DockWidgetMovable);

        QMenu *menu = window.createPopupMenu();
        // The managed dock's title must not turn up among the entries.
        for (QAction *action : menu->actions())
            QVERIFY(action->text() != QStringLiteral("M"));
        delete menu;
    }

    void floatingDocksFollowTheWindow()
    {
        DockingMainWindow window;
        QDockWidget *open
            = window.addDockForWidget(panel(QStringLiteral("o"), QStringLiteral("Open")));
        QDockWidget *closed
            = window.addDockForWidget(panel(QStringLiteral("c"), QStringLiteral("Closed")));
        window.addDockWidget(Qt::LeftDockWidgetArea, open);
        window.addDockWidget(Qt::LeftDockWidgetArea, closed);
        window.resize(400, 300);
        // Tracking records real visibility, so the window has to be on screen before docks are
        // floated and closed.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        open->setFloating(true);
        closed->setFloating(true);
        open->show();
        closed->hide();
        // Closing a dock while the window is visible is recorded as closed.
        QTRY_COMPARE(closed->property("DockWidgetActiveState"), QVariant(false));
        QTRY_VERIFY(open->isVisible());

        window.hide();
        QTRY_VERIFY(!open->isVisible());
        // The dock vanished with its window, not by the user's choice, so it still counts as open.
        QCOMPARE(open->property("DockWidgetActiveState"), QVariant(true));
        window.show();
        QTRY_VERIFY(open->isVisible());
        // Showing the window brings back just those floating docks that were open before.
        QVERIFY(!closed->isVisible());
    }

    void settingsRoundTrip()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Declared after the directory, so it is destroyed first and can still write its file.
        QSettings settings(dir.filePath(QStringLiteral("layout.ini")), QSettings::IniFormat);
        {
            // The inner scope destroys the first window before the second is built, so the
            // settings are the only link between them.
            DockingMainWindow window;
            QDockWidget *dock
                = window.addDockForWidget(panel(QStringLiteral("Log"), QStringLiteral("Log")));
            window.addDockWidget(Qt::BottomDockWidgetArea, dock);
            // Set by hand, as the window is never shown and the state would otherwise remain true.
            dock->setProperty("DockWidgetActiveState", false);
            window.setLocked(false);
            const QHash<QString, QVariant> values = window.saveSettings();
            QVERIFY(values.contains(QStringLiteral("State")));
            QCOMPARE(values.value(QStringLiteral("Locked")), QVariant(false));
            QCOMPARE(values.value(QStringLiteral("LogDockWidget")), QVariant(false));
            window.saveSettings(&settings);
        }
        settings.sync();

        DockingMainWindow restored;
        // Same panel name, hence the same "LogDockWidget" key; it has to exist before the restore.
        QDockWidget *dock
            = restored.addDockForWidget(panel(QStringLiteral("Log"), QStringLiteral("Log")));
        restored.addDockWidget(Qt::BottomDockWidgetArea, dock);
        restored.restoreSettings(&settings);
        QVERIFY(!restored.isLocked());
        QVERIFY(!restored.toggleLockedAction()->isChecked());
        QVERIFY(!dock->titleBarWidget());
        // Compared through toBool(), because an ini file may return the text "false" instead of a
        // bool.
        QCOMPARE(dock->property("DockWidgetActiveState").toBool(), false);

        // Without "Locked" the window locks; without a dock's entry it counts as closed.
        restored.restoreSettings(QHash<QString, QVariant>());
        // The action goes from unchecked to checked here, and its toggled signal gives the dock
        // its empty title bar back.
        QVERIFY(restored.isLocked());
        QVERIFY(dock->titleBarWidget());
    }

    void destroyingAShownWindowIgnoresItsDyingDocks()
    {
        // On the heap, so the moment of destruction is under the test's control.
        auto *window = new DockingMainWindow;
        QDockWidget *dock
            = window->addDockForWidget(panel(QStringLiteral("d"), QStringLiteral("D")));
        window->addDockWidget(Qt::LeftDockWidgetArea, dock);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(dock->isVisible());
        // The docks hide while the base class tears them down; the sanitizers
        // catch any of their notices reaching the half-destroyed window.
        delete window;
    }

    void dockActionsCanBeHidden()
    {
        DockingMainWindow window;
        QDockWidget *dock
            = window.addDockForWidget(panel(QStringLiteral("x"), QStringLiteral("X")));
        window.setDockActionsVisible(false);
        // Even without a docking area, the dock is a child of the window and its action is
        // reached.
        QVERIFY(!dock->toggleViewAction()->isVisible());
        QVERIFY(!window.toggleLockedAction()->isVisible());
        window.setToolBarDockWidget(dock);
        QCOMPARE(window.toolBarDockWidget(), dock);
    }
};

VISTREL_TEST(TestDockingMainWindow)
#include "tst_dockingmainwindow.moc"
