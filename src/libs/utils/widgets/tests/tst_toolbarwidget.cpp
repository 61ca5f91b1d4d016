/*
 * Exercises the titled strip, its spacer and the clickable label that serves as its arrow. The
 * strip tests go through the public calls and then look into the inner tool bar and the main
 * layout to see where actions and content ended up. Folding is followed along its whole path: a
 * click on the arrow reaches arrowClicked, which toggles setCollapsed, which moves the content
 * layout, swaps the arrow's picture and emits collapsed.
 */
#include <testsupport/testregistry.h>
#include <utils/widgets/clickablelabel.h>
#include <utils/widgets/toolbarspacer.h>
#include <utils/widgets/toolbarwidget.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

using Utils::ToolBarSpacer;
using Utils::ToolBarWidget;

class TestToolBarWidget : public QObject
{
    Q_OBJECT

private:
    // Looks the arrow up among the tool bar's children, as the strip has no accessor for it. The
    // result is null for a strip that is not collapsible, because the constructor makes no arrow
    // then.
    static ClickableLabel *arrowOf(ToolBarWidget &widget)
    {
        return widget.toolbar()->findChild<ClickableLabel *>();
    }

private slots:
    void buildsTheStrip()
    {
        ToolBarWidget widget(nullptr, QStringLiteral("MEASUREMENTS"), 24, false);
        QToolBar *bar = widget.toolbar();
        QCOMPARE(bar->height(), 24);
        QCOMPARE(bar->minimumHeight(), 24);
        QCOMPARE(bar->iconSize(), QSize(18, 12));
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(widget.title(), QStringLiteral("MEASUREMENTS"));
        // With no arrow in the bar, the title is the label that the search below finds.
        QVERIFY(!arrowOf(widget));
        auto *title = bar->findChild<QLabel *>();
        QVERIFY(title);
        QCOMPARE(title->font().weight(), 75);
        // The constructor takes three points off the strip's own font, so 9 points give a title of
        // 6. It leaves sizes of 3 or less as they are.
        QCOMPARE(title->font().pointSize(), widget.font().pointSize() - 3);
        QVERIFY(widget.styleSheet().contains(QStringLiteral("border-top: 1px solid darkgray")));

        widget.setTitle(QStringLiteral("OTHER"));
        QCOMPARE(widget.title(), QStringLiteral("OTHER"));
        widget.setHeight(30);
        QCOMPARE(bar->height(), 30);
    }

    // Under an application style sheet, as in the programs: a strip made in
    // place in its window and one made elsewhere, polished, then moved there
    // lay out their bars alike (the bar made apart from its strip kept the
    // margins of a bar without the strip's borders when the strip was made
    // in place, and its buttons were squeezed).
    void stripLooksTheSameWhereverItIsMade()
    {
        // The style sheet belongs to the whole application, so the old one is kept and put back
        // for the tests that follow.
        QString const previous = qApp->styleSheet();
        qApp->setStyleSheet(QStringLiteral("QListView { show-decoration-selected: 1; }"));
        {
            // The inner block destroys the window and both strips before the old style sheet
            // returns.
            QWidget window;
            auto *layout = new QVBoxLayout(&window);
            auto *inPlace = new ToolBarWidget(&window, QStringLiteral("IN PLACE"), 24, false);
            layout->addWidget(inPlace);
            auto *elsewhere = new QWidget(&window);
            auto *moved = new ToolBarWidget(elsewhere, QStringLiteral("MOVED"), 24, false);
            // Polishing applies the style while the strip still sits under its first parent;
            // adding it to the layout then moves it into the window.
            moved->ensurePolished();
            layout->addWidget(moved);
            layout->addWidget(elsewhere);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(inPlace->toolbar()->layout()->contentsMargins(),
                     moved->toolbar()->layout()->contentsMargins());
            QCOMPARE(inPlace->toolbar()->findChild<QLabel *>()->height(),
                     moved->toolbar()->findChild<QLabel *>()->height());
        }
        qApp->setStyleSheet(previous);
    }

    void actionsGoToTheToolBar()
    {
        ToolBarWidget widget(nullptr, QStringLiteral("T"), 24, false);
        // The actions have no parent and are declared after the strip, so they are destroyed
        // first; a QAction takes itself off its widgets when it goes.
        QAction first(QStringLiteral("first"));
        QAction second(QStringLiteral("second"));
        QAction before(QStringLiteral("before"));
        widget.addAction(&first);
        widget.addActions({ &second });
        widget.insertAction(&first, &before);
        QList<QAction *> actions = widget.actions();
        // Only the last three are compared, because the title was added to the bar as a widget and
        // so has an action of its own in front.
        QCOMPARE(actions.mid(actions.size() - 3), (QList<QAction *> { &before, &first, &second }));
        widget.removeAction(&first);
        QVERIFY(!widget.actions().contains(&first));
        auto *spacer = new ToolBarSpacer;
        QVERIFY(widget.addWidget(spacer));
        // The tool bar becomes the spacer's parent and therefore deletes it.
        QCOMPARE(spacer->parentWidget(), widget.toolbar());
    }

    void notCollapsibleIgnoresCollapsing()
    {
        ToolBarWidget widget(nullptr, QStringLiteral("T"), 24, false);
        auto *content = new QVBoxLayout;
        // A content layout is set so that the collapsible flag alone can be what stops the
        // folding.
        widget.setWidgetLayout(content);
        QSignalSpy spy(&widget, &ToolBarWidget::collapsed);
        widget.setCollapsed(true);
        // There is no arrow to click on this strip, so the slot is called directly.
        widget.arrowClicked();
        QVERIFY(!widget.isCollapsed());
        QCOMPARE(spy.count(), 0);
    }

    void collapsibleWithoutContentStaysExpanded()
    {
        ToolBarWidget widget(nullptr, QStringLiteral("T"), 24, true);
        QSignalSpy spy(&widget, &ToolBarWidget::collapsed);
        // The strip may fold, but setCollapsed returns early while there is no content layout, so
        // neither the state nor the signal count changes.
        widget.setCollapsed(true);
        QVERIFY(!widget.isCollapsed());
        QCOMPARE(spy.count(), 0);
    }

    void arrowClickCollapsesAndExpands()
    {
        ToolBarWidget widget(nullptr, QStringLiteral("T"), 24, true);
        auto *content = new QVBoxLayout;
        auto *label = new QLabel(QStringLiteral("content"));
        content->addWidget(label);
        widget.setWidgetLayout(content);
        widget.resize(300, 200);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));

        ClickableLabel *arrow = arrowOf(widget);
        QVERIFY(arrow);
        // Keeps the open arrow's picture, to be compared after folding and again after unfolding.
        const QImage expanded = arrow->pixmap(Qt::ReturnByValue).toImage();
        QSignalSpy spy(&widget, &ToolBarWidget::collapsed);

        QTest::mouseClick(arrow, Qt::LeftButton);
        QVERIFY(widget.isCollapsed());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.last().at(0).toBool(), true);
        // Folding takes the content out of the main layout's items but keeps it as a child object,
        // which is how the second click can put the same layout back.
        QCOMPARE(widget.layout()->indexOf(content), -1);
        QVERIFY(arrow->pixmap(Qt::ReturnByValue).toImage() != expanded);

        // A second request for the same state changes nothing.
        widget.setCollapsed(true);
        QCOMPARE(spy.count(), 1);

        QTest::mouseClick(arrow, Qt::LeftButton);
        QVERIFY(!widget.isCollapsed());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.last().at(0).toBool(), false);
        QVERIFY(widget.layout()->indexOf(content) >= 0);
        QCOMPARE(arrow->pixmap(Qt::ReturnByValue).toImage(), expanded);
    }

    void secondLayoutReplacesTheFirst()
    {
        ToolBarWidget widget(nullptr, QStringLiteral("T"), 24, false);
        // The QPointer turns null if the layout is deleted, which lets the test tell a layout that
        // was taken out from one that was destroyed.
        QPointer<QVBoxLayout> first = new QVBoxLayout;
        auto *second = new QVBoxLayout;
        widget.setWidgetLayout(first);
        widget.setWidgetLayout(second);
        // The replaced layout stays alive as a child of the main layout, though it is no longer
        // one of its items.
        QVERIFY(first);
        QCOMPARE(widget.layout()->indexOf(first), -1);
        QVERIFY(widget.layout()->indexOf(second) >= 0);
    }

    void spacerTakesTheSpareRoom()
    {
        ToolBarSpacer spacer;
        QVERIFY(spacer.testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(spacer.focusPolicy(), Qt::NoFocus);
        QCOMPARE(spacer.sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
        QCOMPARE(spacer.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

        QToolBar bar;
        auto *left = new QAction(QStringLiteral("L"), &bar);
        bar.addAction(left);
        // Without the filler both buttons would sit side by side at the left of the bar.
        bar.addWidget(new ToolBarSpacer);
        auto *right = new QAction(QStringLiteral("R"), &bar);
        bar.addAction(right);
        bar.resize(400, 30);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // A right edge beyond 350 of the 400 pixels means that the button was pushed to the far
        // end. The check is retried because the layout may settle only after some events.
        QTRY_VERIFY(bar.widgetForAction(right)->geometry().right() > 350);
    }

    void clickableLabelReportsReleaseAndMove()
    {
        ClickableLabel label(QStringLiteral("click me"));
        label.resize(100, 20);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QSignalSpy clicked(&label, &ClickableLabel::clicked);
        QSignalSpy hovered(&label, &ClickableLabel::hover);
        QTest::mousePress(&label, Qt::LeftButton);
        // A press alone does not count as a click; the signal comes with the release.
        QCOMPARE(clicked.count(), 0);
        QTest::mouseRelease(&label, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QTest::mouseMove(&label, QPoint(20, 5));
        QTRY_VERIFY(hovered.count() >= 1);
        // Moving the mouse reports hover and must not add a click to the one already counted.
        QCOMPARE(clicked.count(), 1);

        // Enter and leave are sent directly, so the cursor checks do not depend on where the real
        // pointer is.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&label, &enter);
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&label, &leave);
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
    }
};

VISTREL_TEST(TestToolBarWidget)
#include "tst_toolbarwidget.moc"
