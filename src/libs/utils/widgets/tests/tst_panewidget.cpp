/*
 * Checks a widget that pairs a stack of pages with a tool bar holding a button for each page.
 * Tests fill it, then either click a button or call the widget, and compare the current index, the
 * pages, the buttons and the signals, which must stay in step. A recording subclass notes the
 * calls made on insertion and removal. A table-driven test compares a very tall page added plainly
 * with one added inside a scroll area, and a short one covers the separate line frame.
 */
#include <testsupport/testregistry.h>
#include <utils/widgets/lineframe.h>
#include <utils/widgets/panewidget.h>

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using Utils::PaneWidget;

// Overrides the two protected hooks to note each index in the order of the calls, so that a test
// can check both how often they ran and with what.
class RecordingPaneWidget : public PaneWidget
{
public:
    QList<int> inserted;
    QList<int> removed;

protected:
    void paneInserted(int index) override { inserted << index; }
    void paneRemoved(int index) override { removed << index; }
};

class TestPaneWidget : public QObject
{
    Q_OBJECT

private:
    // Finds a pane's button through the action that bears the same text. The first match wins, so
    // the panes need different texts. Returns null if no action matches or if the bar shows it
    // with something other than a tool button.
    static QToolButton *buttonOf(PaneWidget &panes, int index)
    {
        const QList<QAction *> actions = panes.toolBar()->actions();
        for (QAction *action : actions) {
            if (action->text() == panes.paneText(index))
                return qobject_cast<QToolButton *>(panes.toolBar()->widgetForAction(action));
        }
        return nullptr;
    }

    // Adds pages named page0, page1 and so on, titled "Pane 0", "Pane 1". It expects an empty
    // widget, as each returned index must equal the loop counter.
    static void addPanes(PaneWidget &panes, int count)
    {
        for (int i = 0; i < count; ++i) {
            auto *page = new QLabel(QStringLiteral("page %1").arg(i));
            page->setObjectName(QStringLiteral("page%1").arg(i));
            // A failed comparison leaves only this helper; the test that called it runs on, though
            // it is marked as failed.
            QCOMPARE(panes.addPane(page, QStringLiteral("Pane %1").arg(i)), i);
        }
    }

private slots:
    void buildsStackAndToolBar()
    {
        PaneWidget panes;
        QVERIFY(panes.findChild<QStackedWidget *>(QStringLiteral("ts_panewidget_stackedwidget")));
        QCOMPARE(panes.toolBar()->objectName(), QStringLiteral("ts_panewidget_toolbar"));
        // Focus given to the widget goes on to the tool bar, so the keyboard reaches the buttons.
        QCOMPARE(panes.focusProxy(), panes.toolBar());
        QCOMPARE(panes.sizePolicy().controlType(), QSizePolicy::TabWidget);
        QCOMPARE(panes.iconSize(), QSize(-1, -1));
        panes.setIconSize(QSize(32, 32));
        QCOMPARE(panes.iconSize(), QSize(-1, -1));
        QVERIFY(panes.autoSizeEnabled());
    }

    void nullPaneIsRefused()
    {
        PaneWidget panes;
        // A refusal is reported as -1 and leaves neither a page nor a button behind.
        QCOMPARE(panes.addPane(nullptr, QStringLiteral("none")), -1);
        QCOMPARE(panes.count(), 0);
        QVERIFY(panes.toolBar()->actions().isEmpty());
    }

    void pressingButtonsSwitchesPanes()
    {
        RecordingPaneWidget panes;
        addPanes(panes, 3);
        // The hook ran once for each pane, with the index the pane was given.
        QCOMPARE(panes.inserted, (QList<int> { 0, 1, 2 }));
        panes.resize(400, 300);
        panes.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panes));
        QCOMPARE(panes.currentIndex(), 0);

        // Only the shown pane expands; the others are ignored by the layout.
        QCOMPARE(panes.widget(0)->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(panes.widget(1)->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);

        QSignalSpy spy(&panes, &PaneWidget::currentChanged);
        QToolButton *second = buttonOf(panes, 1);
        QVERIFY(second);
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(panes.currentIndex(), 1);
        QCOMPARE(spy.count(), 1);
        // The signal's argument is the index of the pane now shown.
        QCOMPARE(spy.last().at(0).toInt(), 1);
        QVERIFY(second->isChecked());
        QVERIFY(panes.widget(1)->isVisible());
        QCOMPARE(panes.widget(1)->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(panes.widget(0)->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);

        // Pressing the shown pane's button keeps it checked and says nothing.
        QTest::mouseClick(second, Qt::LeftButton);
        QVERIFY(second->isChecked());
        QCOMPARE(spy.count(), 1);

        QToolButton *third = buttonOf(panes, 2);
        QTest::mouseClick(third, Qt::LeftButton);
        QCOMPARE(panes.currentIndex(), 2);
        // The buttons exclude one another: checking the third releases the second.
        QVERIFY(!second->isChecked());
        QVERIFY(third->isChecked());
        QCOMPARE(spy.count(), 2);

        // Switching by program neither checks buttons nor signals.
        panes.setCurrentIndex(0);
        QCOMPARE(panes.currentIndex(), 0);
        QCOMPARE(spy.count(), 2);
        panes.setCurrentWidget(panes.widget(1));
        QCOMPARE(panes.currentIndex(), 1);
    }

    void removingAPaneRemovesExactlyOne()
    {
        RecordingPaneWidget panes;
        addPanes(panes, 4);
        // A guarded pointer turns null when its page is deleted, so the check further down shows
        // that removal hides the page but keeps it alive.
        QPointer<QWidget> removed = panes.widget(1);
        panes.removePane(1);
        QCOMPARE(panes.count(), 3);
        QCOMPARE(panes.toolBar()->actions().size(), 3);
        // The panes behind the gap move down by one: page2, once at index 2, now answers at index
        // 1, and its text moves with it.
        QCOMPARE(panes.widget(1)->objectName(), QStringLiteral("page2"));
        QCOMPARE(panes.paneText(1), QStringLiteral("Pane 2"));
        QCOMPARE(panes.removed, (QList<int> { 1 }));
        QVERIFY(removed);
        QVERIFY(removed->isHidden());

        // One at a time, as the meter utility does.
        panes.removePane(panes.widget(1));
        // Pane 2 stood at index 1 and is gone, so Pane 3 takes its place there.
        QCOMPARE(panes.count(), 2);
        QCOMPARE(panes.paneText(1), QStringLiteral("Pane 3"));

        QLabel stranger;
        // A widget that is no pane and an index past the end, 7 with two panes, are both ignored.
        panes.removePane(&stranger);
        panes.removePane(7);
        QCOMPARE(panes.count(), 2);

        panes.clear();
        QCOMPARE(panes.count(), 0);
        QVERIFY(panes.toolBar()->actions().isEmpty());
    }

    void perPaneProperties()
    {
        PaneWidget panes;
        addPanes(panes, 2);
        panes.setPaneEnabled(1, false);
        QVERIFY(!panes.isPaneEnabled(1));
        // Disabling a pane disables its page too, not just the button.
        QVERIFY(!panes.widget(1)->isEnabled());
        panes.setPaneVisible(1, false);
        QVERIFY(!panes.isPaneVisible(1));
        panes.setPaneText(0, QStringLiteral("Renamed"));
        QCOMPARE(panes.paneText(0), QStringLiteral("Renamed"));
        QPixmap pixmap(8, 8);
        // A new pixmap holds undefined pixels until it is filled.
        pixmap.fill(Qt::red);
        panes.setPaneIcon(0, QIcon(pixmap));
        QVERIFY(!panes.paneIcon(0).isNull());
        panes.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        QCOMPARE(panes.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }

    void insertKeepsButtonsInPaneOrder()
    {
        PaneWidget panes;
        addPanes(panes, 2);
        QCOMPARE(panes.insertPane(1, new QLabel, QStringLiteral("Middle")), 1);
        QCOMPARE(panes.paneText(1), QStringLiteral("Middle"));
        // The pane that stood at index 1 moves up to 2 to make room.
        QCOMPARE(panes.paneText(2), QStringLiteral("Pane 1"));
    }

    void setToolBarWithTheCurrentBarKeepsIt()
    {
        PaneWidget panes;
        QPointer<QToolBar> bar = panes.toolBar();
        // Passing the bar already in use must not delete it, as replacing a bar deletes the old
        // one.
        panes.setToolBar(bar);
        QVERIFY(bar);
        QCOMPARE(panes.toolBar(), bar.data());

        auto *other = new QToolBar;
        panes.setToolBar(other);
        // The old bar is gone as soon as the call returns, with no event loop run in between; the
        // new one becomes a child of the widget.
        QVERIFY(!bar);
        QCOMPARE(panes.toolBar(), other);
        QCOMPARE(other->parentWidget(), &panes);
    }

    void tallPane_data()
    {
        // The second column states the outcome: only the plain pane makes the widget grow.
        QTest::addColumn<bool>("scrolling");
        QTest::addColumn<bool>("grows");
        QTest::newRow("plain") << false << true;
        QTest::newRow("scrolling") << true << false;
    }

    // A pane taller than the others grows the widget when added plainly;
    // added as a scrolling pane it scrolls in its own panel at its whole
    // height, and the widget asks for the room it asked before. Either way
    // the pane is the one named by index, current and removal.
    void tallPane()
    {
        QFETCH(bool, scrolling);
        QFETCH(bool, grows);
        PaneWidget panes;
        // Every pane counts in the widget's size, the hidden ones too.
        panes.setAutoSizeEnabled(false);
        addPanes(panes, 1);
        panes.resize(400, 300);
        panes.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panes));
        // Taken before the tall pane is added, to compare with the size afterwards.
        QSize const opened = panes.size();
        auto *tall = new QLabel(QStringLiteral("tall"));
        // 2000 pixels is far above the window height of 300, so the two ways of adding must give
        // different results.
        tall->setMinimumHeight(2000);
        QCOMPARE(scrolling ? panes.addScrollingPane(tall, QIcon(), QStringLiteral("Tall"))
                           : panes.addPane(tall, QStringLiteral("Tall")),
                 1);
        // The widget must hand back the label itself, even when a scroll area stands between the
        // label and the stack.
        QCOMPARE(panes.widget(1), tall);
        QCOMPARE(panes.indexOf(tall), 1);
        panes.setCurrentWidget(tall);
        QCOMPARE(panes.currentIndex(), 1);
        QCOMPARE(panes.currentWidget(), tall);
        QTRY_VERIFY(tall->isVisible());
        // Laid out: the layouts' requests done.
        for (int round = 0; round < 3; ++round) {
            // Handling one layout request can post another for a parent, hence several rounds. A
            // null receiver means the requests of all objects.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        // Both sides are booleans: the minimum height reaches 2000 exactly when the row says that
        // the widget grows.
        QCOMPARE(panes.minimumSizeHint().height() >= 2000, grows);
        QCOMPARE(panes.size() == opened, !grows);
        QVERIFY(tall->height() >= 2000);
        // The content of a scroll area is a child of its viewport, and the viewport a child of the
        // area, so the area is two parents up. For the plain pane the cast gives null.
        auto *area = qobject_cast<QScrollArea *>(tall->parentWidget()->parentWidget());
        QCOMPARE(area != nullptr, scrolling);

        QPointer<QLabel> kept = tall;
        panes.removePane(tall);
        QCOMPARE(panes.count(), 1);
        QCOMPARE(panes.indexOf(tall), -1);
        QVERIFY(kept && kept->isHidden());
        // processEvents() may leave deferred deletions waiting, so they are sent here by hand;
        // after that no scroll area may remain.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(panes.findChildren<QScrollArea *>().isEmpty());
        // Removal left the label alive, so the test has to delete it.
        delete kept;
    }

    void lineFrameShapes()
    {
        LineFrame horizontal(Qt::Horizontal);
        LineFrame vertical(Qt::Vertical);
        // The orientation given to the constructor selects the shape of the line.
        QCOMPARE(horizontal.frameShape(), QFrame::HLine);
        QCOMPARE(vertical.frameShape(), QFrame::VLine);
        QCOMPARE(horizontal.frameShadow(), QFrame::Sunken);
    }
};

VISTREL_TEST(TestPaneWidget)
#include "tst_panewidget.moc"
